// What a start of the program maps: not the libraries of the features that a
// start does not use (sound, with libsndfile's codecs and ALSA, the mail
// login's GNU SASL, TLS's OpenSSL, HTTP's libcurl, with its Kerberos, and
// the router questions' libminiupnpc and libnatpmp, the password store's
// libsodium come with their modules on first use; the program uses no Qt
// Network), nor what the first window does not need: no image plugin, icon
// engine, Qt SVG or libjpeg (the icons are compiled in as pixels), no gconv
// module (CP932 converts by tables).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/instance.h"
#include "support/modal.h"
#include "support/program_instance.h"
#include "support/temp_dir.h"

namespace {

TEST(Start, MapsNoModuleNorItsLibrariesNorWhatTheWindowDoesNotNeed) {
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
                            "libproxy", "libminiupnpc", "libnatpmp", "libsodium", "libtavek-", "/imageformats/",
                            "/iconengines/", "libQt6Svg", "libjpeg"}) {
      EXPECT_EQ(line.find(lib), std::string::npos) << line;
    }
    // A gconv module (the cache, gconv-modules.cache, is glibc's setlocale's).
    EXPECT_FALSE(line.find("/gconv/") != std::string::npos && line.ends_with(".so")) << line;
  }
  EXPECT_TRUE(sawQt);  // the maps were those of the running program
}

}  // namespace
