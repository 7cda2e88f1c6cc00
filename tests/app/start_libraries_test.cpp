// What a start of the program maps: not the libraries of the features that a
// start does not use (sound, with libsndfile's codecs and ALSA, the mail
// login's GNU SASL, TLS's OpenSSL, HTTP's libcurl, with its Kerberos, and
// the router questions' libminiupnpc and libnatpmp come with their modules on
// first use; the program uses no Qt Network).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/instance.h"
#include "support/modal.h"
#include "support/program_instance.h"
#include "support/temp_dir.h"

namespace {

TEST(Start, MapsNoModuleNorItsLibrariesNorQtNetwork) {
  tests::TempDir runtime, work;
  tests::ProgramInstance program(tests::ProgramPath(), runtime, work);
  setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
  const std::string socket = platform::SingleInstance("tavek", work.path()).SocketPath();
  // The socket comes once the window is being made; the window is up a moment later.
  ASSERT_TRUE(tests::WaitFor([&] { return std::filesystem::exists(socket); }, 20000));
  tests::WaitFor([] { return false; }, 500);
  ASSERT_TRUE(program.Running());

  std::ifstream maps("/proc/" + std::to_string(program.Pid()) + "/maps");
  ASSERT_TRUE(maps.is_open());
  std::string line;
  bool sawQt = false;
  while (std::getline(maps, line)) {
    sawQt = sawQt || line.find("libQt6Widgets") != std::string::npos;
    for (const char* lib : {"libsndfile", "libasound", "libgsasl", "libssl", "libQt6Network", "libcurl", "libgssapi_krb5",
                            "libproxy", "libminiupnpc", "libnatpmp", "libtavek-"}) {
      EXPECT_EQ(line.find(lib), std::string::npos) << line;
    }
  }
  EXPECT_TRUE(sawQt);  // the maps were those of the running program
}

}  // namespace
