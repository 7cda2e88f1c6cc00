/*
 * Finds a shared object by name, loads it with dlopen and asks its entry point for a table of
 * functions. LoadInterface looks in its map first and calls Open only for a name not yet there;
 * Open tries the directories in turn. The map keeps the outcome, nullptr included, so a failed
 * name is neither tried nor reported again.
 */
#include "platform/system/module_loader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <mutex>
#include <vector>

#ifndef TAVEK_MODULE_DIR
#error "TAVEK_MODULE_DIR is set by the build"
#endif

namespace platform::modules {
namespace {

std::string ExecutableDirectory() {
  std::vector<char> buf(4096);
  const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
  if (n <= 0) return {};
  // readlink writes no terminating zero, so its result n bounds the string.
  const std::string path(buf.data(), static_cast<std::size_t>(n));
  return path.substr(0, path.rfind('/'));
}

const void* Open(const std::string& name) {
  using Entry = const void* (*)(const char*);
  const std::string file = "libtavek-" + name + ".so";
  std::string failures;
  for (const std::string& dir : {ExecutableDirectory(), std::string(TAVEK_MODULE_DIR)}) {
    if (dir.empty()) continue;
    const std::string path = dir + "/" + file;
    // An absent file adds nothing to failures, so "not installed" means no candidate reached
    // dlopen.
    if (::access(path.c_str(), F_OK) != 0) continue;
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
      failures += std::string("; ") + ::dlerror();
      continue;
    }
    const std::string symbol = "tavek_module_" + name;
    auto entry = reinterpret_cast<Entry>(::dlsym(handle, symbol.c_str()));
    const void* table = entry != nullptr ? entry(TAVEK_MODULE_ABI) : nullptr;
    if (table != nullptr) return table;  // kept loaded: its code is in use from now on
    failures += "; " + path + " is of another version";
    ::dlclose(handle);
  }
  std::fprintf(stderr, "tavek: the %s module (%s) cannot be loaded%s\n", name.c_str(), file.c_str(),
               failures.empty() ? ": not installed" : failures.c_str());
  return nullptr;
}

}  // namespace

const void* LoadInterface(const std::string& name) {
  // Never destroyed: a module may be asked for while the process ends.
  static auto* mutex = new std::mutex;
  static auto* loaded = new std::map<std::string, const void*>;
  // Held through Open too, so threads asking for one name load it once; code that dlopen runs must
  // not call back here.
  std::lock_guard lock(*mutex);
  auto it = loaded->find(name);
  if (it == loaded->end()) it = loaded->emplace(name, Open(name)).first;
  return it->second;
}

}  // namespace platform::modules
