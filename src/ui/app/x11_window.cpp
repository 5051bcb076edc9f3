/*
 * Asks the X server, over a connection of its own, whether another program's top-level window is
 * iconic by its WM_STATE property.
 */
#include "ui/app/x11_window.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <memory>

namespace pexo::ui {

bool X11WindowMinimised(std::uint32_t window) {
  if (window == 0) return false;
  const std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
  if (!display) return false;
  // A window that is gone must not end the program through Xlib's default
  // error handler.
  const auto previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  const Atom wmState = XInternAtom(display.get(), "WM_STATE", False);
  Atom type = None;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  bool iconic = false;
  // Two longs of WM_STATE are asked for; only the first, the state, is compared with IconicState.
  if (XGetWindowProperty(display.get(), window, wmState, 0, 2, False, wmState, &type, &format, &items, &after,
                         &data) == Success &&
      data) {
    iconic = format == 32 && items >= 1 && reinterpret_cast<long*>(data)[0] == IconicState;
    XFree(data);
  }
  // XSync makes any error of these requests reach the silent handler before the previous handler
  // comes back.
  XSync(display.get(), False);
  XSetErrorHandler(previous);
  return iconic;
}

}  // namespace pexo::ui
