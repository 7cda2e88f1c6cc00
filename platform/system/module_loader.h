// Parts of the layer that need large libraries which a start does not (sound:
// libsndfile with its codecs, and ALSA) are built as modules of their own:
// shared objects loaded with dlopen the first time they are used, so the
// program starts without them.
//
// A module "NAME" is the file libtavek-NAME.so, looked for next to the
// executable (a build run in place) and then in the installed library folder
// (TAVEK_MODULE_DIR). It exports one entry point, made by
// TAVEK_MODULE_ENTRY(NAME, table), that hands out its interface: a struct of
// function pointers declared in a header that the module and its callers
// share. A module built by another version of the program is refused.
//
// The module's side, in one source file of the module:
//
//   static const SoundModule kTable{&OpenSoundFile, &PlayOnDefaultDevice, ...};
//   TAVEK_MODULE_ENTRY(sound, kTable)
//
// The caller's side:
//
//   const SoundModule* m = platform::modules::Load<SoundModule>("sound");
//   if (m == nullptr) ...  // not installed: the feature is not there
#pragma once

#include <cstring>
#include <string>

#ifndef TAVEK_MODULE_ABI
#error "TAVEK_MODULE_ABI is set by the build"
#endif

namespace platform::modules {

// The interface of module name, loaded on the first call (from any thread) and
// kept for the life of the process; nullptr when it cannot be found, loaded or
// is of another version, said once on standard error.
const void* LoadInterface(const std::string& name);

template <class Interface>
const Interface* Load(const std::string& name) {
  return static_cast<const Interface*>(LoadInterface(name));
}

}  // namespace platform::modules

#define TAVEK_MODULE_ENTRY(name, table)                                                        \
  extern "C" __attribute__((visibility("default"))) const void* tavek_module_##name(const char* abi) { \
    return std::strcmp(abi, TAVEK_MODULE_ABI) == 0 ? static_cast<const void*>(&(table)) : nullptr;   \
  }
