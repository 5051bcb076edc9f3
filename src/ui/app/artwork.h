// The program's own artwork, compiled into the program from assets/art: the
// icon (also every window's icon) and the splash logo.
#pragma once

#include <QIcon>
#include <QPixmap>

namespace pexo::ui {

QIcon ProgramIcon();
// The icon as a 128-pixel picture, for the about window.
QPixmap ProgramIconPicture();
QPixmap ProductLogo();

}  // namespace pexo::ui
