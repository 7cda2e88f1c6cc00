/* Start-up to the first mapped window, and the memory then.
 *
 *   startup_probe SETTLE_MS PROGRAM [ARGS...]
 *
 * Watches the X display's root window for the first window mapped on it,
 * starts PROGRAM, and prints one line:
 *
 *   mapped_ms=... cpu_ms=... rss_kb=... uss_kb=... libs=...
 *
 * mapped_ms is the time from the fork to the MapNotify, cpu_ms the CPU time
 * that the process's threads had used by then; the memory figures
 * (from /proc/PID/smaps_rollup) and the number of shared objects mapped are
 * read SETTLE_MS after it. PROGRAM is then ended with SIGTERM (SIGKILL after
 * a second). Exit status 1 when no window is mapped within 20 seconds. */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double NowMs(void) {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

static long SmapsField(pid_t pid, const char* field) {
  char path[64];
  snprintf(path, sizeof path, "/proc/%d/smaps_rollup", (int)pid);
  FILE* f = fopen(path, "r");
  if (!f) return -1;
  char line[256];
  long value = -1;
  const size_t n = strlen(field);
  while (fgets(line, sizeof line, f)) {
    if (strncmp(line, field, n) == 0 && line[n] == ':') {
      value = strtol(line + n + 1, NULL, 10);
      break;
    }
  }
  fclose(f);
  return value;
}

/* CPU time of all the process's threads so far (schedstat: nanoseconds on a CPU). */
static double CpuMs(pid_t pid) {
  char path[64];
  snprintf(path, sizeof path, "/proc/%d/task", (int)pid);
  DIR* dir = opendir(path);
  if (!dir) return -1;
  double total = 0;
  struct dirent* e;
  while ((e = readdir(dir)) != NULL) {
    if (e->d_name[0] == '.') continue;
    char stat[320];
    snprintf(stat, sizeof stat, "/proc/%d/task/%s/schedstat", (int)pid, e->d_name);
    FILE* f = fopen(stat, "r");
    if (!f) continue;
    unsigned long long ns = 0;
    if (fscanf(f, "%llu", &ns) == 1) total += ns / 1e6;
    fclose(f);
  }
  closedir(dir);
  return total;
}

/* The distinct shared objects (*.so*) in the process's mappings. */
static int SharedObjects(pid_t pid) {
  char path[64];
  snprintf(path, sizeof path, "/proc/%d/maps", (int)pid);
  FILE* f = fopen(path, "r");
  if (!f) return -1;
  char line[1024];
  char** names = NULL;
  int count = 0;
  while (fgets(line, sizeof line, f)) {
    char* name = strchr(line, '/');
    if (!name || !strstr(name, ".so")) continue;
    name[strcspn(name, "\n")] = 0;
    int known = 0;
    for (int i = 0; i < count && !known; ++i) known = strcmp(names[i], name) == 0;
    if (known) continue;
    names = realloc(names, sizeof(char*) * (size_t)(count + 1));
    names[count++] = strdup(name);
  }
  fclose(f);
  for (int i = 0; i < count; ++i) free(names[i]);
  free(names);
  return count;
}

int main(int argc, char** argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: %s SETTLE_MS PROGRAM [ARGS...]\n", argv[0]);
    return 2;
  }
  const int settleMs = atoi(argv[1]);
  Display* display = XOpenDisplay(NULL);
  if (!display) {
    fprintf(stderr, "startup_probe: no X display\n");
    return 2;
  }
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, False);

  const double start = NowMs();
  const pid_t pid = fork();
  if (pid == 0) {
    execvp(argv[2], argv + 2);
    _exit(127);
  }
  double mapped = -1;
  while (mapped < 0 && NowMs() - start < 20000) {
    while (XPending(display)) {
      XEvent e;
      XNextEvent(display, &e);
      if (e.type == MapNotify && mapped < 0) mapped = NowMs() - start;
    }
    if (mapped >= 0) break;
    struct pollfd p = {ConnectionNumber(display), POLLIN, 0};
    poll(&p, 1, 100);
  }
  int status = 1;
  if (mapped >= 0) {
    const double cpu = CpuMs(pid);
    usleep((useconds_t)settleMs * 1000);
    const long rss = SmapsField(pid, "Rss");
    const long uss = SmapsField(pid, "Private_Clean") + SmapsField(pid, "Private_Dirty");
    printf("mapped_ms=%.1f cpu_ms=%.1f rss_kb=%ld uss_kb=%ld libs=%d\n", mapped, cpu, rss, uss, SharedObjects(pid));
    status = 0;
  }
  kill(pid, SIGTERM);
  for (int i = 0; i < 100 && waitpid(pid, NULL, WNOHANG) == 0; ++i) usleep(10000);
  if (waitpid(pid, NULL, WNOHANG) == 0) {
    kill(pid, SIGKILL);
    waitpid(pid, NULL, 0);
  }
  XCloseDisplay(display);
  return status;
}
