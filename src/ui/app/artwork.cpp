#include "ui/app/artwork.h"

namespace pexo::ui {

QIcon ProgramIcon() {
  QIcon icon;
  // The sizes a window's icon is drawn at; every window shown hands all of
  // them to the display, so the large ones stay with the desktop file.
  for (int size : {16, 24, 32, 48, 64})
    icon.addFile(QStringLiteral(":/art/icon-%1.png").arg(size), QSize(size, size));
  return icon;
}

QPixmap ProgramIconPicture() { return QPixmap(QStringLiteral(":/art/icon-128.png")); }

QPixmap ProductLogo() { return QPixmap(QStringLiteral(":/art/logo.png")); }

}  // namespace pexo::ui
