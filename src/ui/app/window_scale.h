// The size every window is drawn at: the player's setting, in per cent,
// taken over through Qt's scale factor before the application object exists.
#pragma once

#include "engine/base/folders.h"

namespace pexo::ui {

// Reads the window size of the copy's settings file and, when it is not
// 100 %, has Qt draw every window at that size. A scale factor the user's
// environment already sets is left as it is.
void UseWindowScale(const Folders& copy);

}  // namespace pexo::ui
