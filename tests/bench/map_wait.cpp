/* Starts a command and prints, in milliseconds, how long it took until the
 * X server mapped its window whose title contains a given text (other
 * windows, such as a splash, do not count), then the command's resident
 * memory in kB once that window has been shown for a moment. The command is
 * ended with SIGTERM afterwards.
 *
 *   map_wait TITLE_PART SETTLE_MS COMMAND [ARGS...]
 * prints: "<ms> <rss_kb>"
 */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double NowMs(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

static int TitleHas(Display* display, Window window, const char* part) {
  Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
  Atom type;
  int format;
  unsigned long items, after;
  unsigned char* data = NULL;
  int found = 0;
  if (XGetWindowProperty(display, window, netName, 0, 1024, False, utf8, &type, &format, &items, &after, &data) ==
          Success &&
      data) {
    found = strstr((const char*)data, part) != NULL;
    XFree(data);
  }
  if (!found) {
    char* name = NULL;
    if (XFetchName(display, window, &name) && name) {
      found = strstr(name, part) != NULL;
      XFree(name);
    }
  }
  return found;
}

static long ResidentKb(pid_t pid) {
  char path[64], line[256];
  long kb = -1;
  snprintf(path, sizeof path, "/proc/%d/status", (int)pid);
  FILE* f = fopen(path, "r");
  if (!f) return -1;
  while (fgets(line, sizeof line, f))
    if (strncmp(line, "VmRSS:", 6) == 0) kb = strtol(line + 6, NULL, 10);
  fclose(f);
  return kb;
}

static int Ignore(Display* d, XErrorEvent* e) {
  (void)d;
  (void)e;
  return 0;
}

int main(int argc, char** argv) {
  if (argc < 4) {
    fprintf(stderr, "usage: map_wait TITLE_PART SETTLE_MS COMMAND [ARGS...]\n");
    return 2;
  }
  const char* part = argv[1];
  const int settle = atoi(argv[2]);
  Display* display = XOpenDisplay(NULL);
  if (!display) {
    fprintf(stderr, "no X display\n");
    return 2;
  }
  XSetErrorHandler(Ignore);
  Window root = DefaultRootWindow(display);
  XSelectInput(display, root, SubstructureNotifyMask);
  XSync(display, False);

  const double start = NowMs();
  pid_t child = fork();
  if (child == 0) {
    execvp(argv[3], argv + 3);
    _exit(127);
  }
  double mapped = -1;
  while (mapped < 0) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == MapNotify && TitleHas(display, event.xmap.window, part)) mapped = NowMs() - start;
    int status;
    if (waitpid(child, &status, WNOHANG) == child) {
      fprintf(stderr, "the command ended before its window appeared\n");
      return 1;
    }
  }
  usleep((useconds_t)settle * 1000);
  const long rss = ResidentKb(child);
  kill(child, SIGTERM);
  int status;
  waitpid(child, &status, 0);
  printf("%.1f %ld\n", mapped, rss);
  XCloseDisplay(display);
  return 0;
}
