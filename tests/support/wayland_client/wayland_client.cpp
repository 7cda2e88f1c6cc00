// A small Wayland client for the tests under a real compositor.
//   wayland_client window APP_ID  maps a toplevel with that app_id (a plain
//                                 shared-memory buffer), prints "mapped" and
//                                 stays until it is ended.
//   wayland_client token          asks the compositor for an activation token
//                                 (xdg-activation-v1) and prints it.
// Exits 2 when the compositor lacks what the mode needs.
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include <wayland-client.h>

#include "xdg-activation-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace {

struct Globals {
  wl_compositor* compositor = nullptr;
  wl_shm* shm = nullptr;
  xdg_wm_base* wmBase = nullptr;
  xdg_activation_v1* activation = nullptr;
};

void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
  auto* g = static_cast<Globals*>(data);
  if (std::strcmp(interface, wl_compositor_interface.name) == 0) {
    g->compositor = static_cast<wl_compositor*>(wl_registry_bind(registry, name, &wl_compositor_interface, 1));
  } else if (std::strcmp(interface, wl_shm_interface.name) == 0) {
    g->shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
  } else if (std::strcmp(interface, xdg_wm_base_interface.name) == 0) {
    g->wmBase = static_cast<xdg_wm_base*>(wl_registry_bind(registry, name, &xdg_wm_base_interface, 1));
  } else if (std::strcmp(interface, xdg_activation_v1_interface.name) == 0) {
    g->activation = static_cast<xdg_activation_v1*>(wl_registry_bind(registry, name, &xdg_activation_v1_interface, 1));
  }
}

void OnGlobalRemove(void*, wl_registry*, uint32_t) {}

const wl_registry_listener kRegistryListener = {OnGlobal, OnGlobalRemove};

void OnPing(void*, xdg_wm_base* wmBase, uint32_t serial) { xdg_wm_base_pong(wmBase, serial); }

const xdg_wm_base_listener kWmBaseListener = {OnPing};

// One buffer of a single colour, drawn once: the window never redraws.
wl_buffer* MakeBuffer(wl_shm* shm, int width, int height) {
  const int stride = width * 4;
  const int size = stride * height;
  const int fd = memfd_create("wayland-client-buffer", MFD_CLOEXEC);
  if (fd < 0 || ftruncate(fd, size) != 0) return nullptr;
  void* pixels = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (pixels == MAP_FAILED) {
    close(fd);
    return nullptr;
  }
  auto* p = static_cast<uint32_t*>(pixels);
  for (int i = 0; i < width * height; ++i) p[i] = 0xff3060a0;
  munmap(pixels, size);
  wl_shm_pool* pool = wl_shm_create_pool(shm, fd, size);
  wl_buffer* buffer = wl_shm_pool_create_buffer(pool, 0, width, height, stride, WL_SHM_FORMAT_ARGB8888);
  wl_shm_pool_destroy(pool);
  close(fd);
  return buffer;
}

struct Window {
  wl_surface* surface = nullptr;
  wl_buffer* buffer = nullptr;
  bool mapped = false;
};

void OnSurfaceConfigure(void* data, xdg_surface* xdgSurface, uint32_t serial) {
  auto* w = static_cast<Window*>(data);
  xdg_surface_ack_configure(xdgSurface, serial);
  if (w->mapped) return;
  wl_surface_attach(w->surface, w->buffer, 0, 0);
  wl_surface_damage(w->surface, 0, 0, INT32_MAX, INT32_MAX);
  wl_surface_commit(w->surface);
  w->mapped = true;
  std::printf("mapped\n");
  std::fflush(stdout);
}

const xdg_surface_listener kSurfaceListener = {OnSurfaceConfigure};

void OnToplevelConfigure(void*, xdg_toplevel*, int32_t, int32_t, wl_array*) {}
void OnToplevelClose(void*, xdg_toplevel*) {}
void OnToplevelBounds(void*, xdg_toplevel*, int32_t, int32_t) {}
void OnToplevelCapabilities(void*, xdg_toplevel*, wl_array*) {}

const xdg_toplevel_listener kToplevelListener = {OnToplevelConfigure, OnToplevelClose, OnToplevelBounds,
                                                 OnToplevelCapabilities};

int RunWindow(wl_display* display, const Globals& g, const char* appId) {
  if (g.compositor == nullptr || g.shm == nullptr || g.wmBase == nullptr) {
    std::fprintf(stderr, "wayland_client: the compositor offers no xdg-shell\n");
    return 2;
  }
  xdg_wm_base_add_listener(g.wmBase, &kWmBaseListener, nullptr);
  Window w;
  w.surface = wl_compositor_create_surface(g.compositor);
  w.buffer = MakeBuffer(g.shm, 320, 200);
  if (w.buffer == nullptr) return 1;
  xdg_surface* xdgSurface = xdg_wm_base_get_xdg_surface(g.wmBase, w.surface);
  xdg_surface_add_listener(xdgSurface, &kSurfaceListener, &w);
  xdg_toplevel* toplevel = xdg_surface_get_toplevel(xdgSurface);
  xdg_toplevel_add_listener(toplevel, &kToplevelListener, nullptr);
  xdg_toplevel_set_app_id(toplevel, appId);
  xdg_toplevel_set_title(toplevel, appId);
  wl_surface_commit(w.surface);
  while (wl_display_dispatch(display) != -1) {
  }
  return 0;
}

void OnTokenDone(void* data, xdg_activation_token_v1*, const char* token) {
  *static_cast<std::string*>(data) = token;
}

const xdg_activation_token_v1_listener kTokenListener = {OnTokenDone};

int RunToken(wl_display* display, const Globals& g) {
  if (g.activation == nullptr) {
    std::fprintf(stderr, "wayland_client: the compositor offers no xdg-activation-v1\n");
    return 2;
  }
  std::string token;
  xdg_activation_token_v1* request = xdg_activation_v1_get_activation_token(g.activation);
  xdg_activation_token_v1_add_listener(request, &kTokenListener, &token);
  xdg_activation_token_v1_commit(request);
  while (token.empty() && wl_display_dispatch(display) != -1) {
  }
  xdg_activation_token_v1_destroy(request);
  if (token.empty()) return 1;
  std::printf("%s\n", token.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (!(mode == "window" && argc == 3) && !(mode == "token" && argc == 2)) {
    std::fprintf(stderr, "usage: wayland_client window APP_ID | wayland_client token\n");
    return 64;
  }
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "wayland_client: no Wayland display\n");
    return 2;
  }
  Globals g;
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &kRegistryListener, &g);
  wl_display_roundtrip(display);
  const int status = mode == "window" ? RunWindow(display, g, argv[2]) : RunToken(display, g);
  if (g.activation != nullptr) xdg_activation_v1_destroy(g.activation);
  if (g.wmBase != nullptr) xdg_wm_base_destroy(g.wmBase);
  if (g.shm != nullptr) wl_shm_destroy(g.shm);
  if (g.compositor != nullptr) wl_compositor_destroy(g.compositor);
  wl_registry_destroy(registry);
  wl_display_disconnect(display);
  return status;
}
