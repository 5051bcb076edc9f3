#include "app/artwork.h"

namespace pexo::ui {

QIcon ProgramIcon() {
  QIcon icon;
  for (int size : {16, 24, 32, 48, 64, 128, 256})
    icon.addFile(QStringLiteral(":/art/icon-%1.png").arg(size), QSize(size, size));
  return icon;
}

QPixmap ProductLogo() { return QPixmap(QStringLiteral(":/art/logo.png")); }

}  // namespace pexo::ui
