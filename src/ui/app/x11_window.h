// What the X server knows of another program's window.
#pragma once

#include <cstdint>

namespace pexo::ui {

// Whether the top-level window with this X11 id is minimised (iconic) on
// the display of $DISPLAY. False without an X display or such a window.
bool X11WindowMinimised(std::uint32_t window);

}  // namespace pexo::ui
