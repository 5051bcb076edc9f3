#include "ui/app/artwork.h"

#include <QImage>
#include <string_view>

#include "ui/app/art_pixels.h"

namespace pexo::ui {
namespace {

// One of the pictures the build wrote out, over its pixels without a copy.
QImage ArtPicture(std::string_view name) {
  for (const ArtPixels& picture : ArtPictures())
    if (name == picture.name)
      return QImage(reinterpret_cast<const uchar*>(picture.pixels), picture.width, picture.height,
                    picture.width * 4, QImage::Format_ARGB32_Premultiplied);
  return QImage();
}

}  // namespace

QIcon ProgramIcon() {
  QIcon icon;
  // The sizes a window's icon is drawn at; every window shown hands all of
  // them to the display, so the large ones stay with the desktop file.
  for (int size : {16, 24, 32, 48, 64})
    icon.addPixmap(QPixmap::fromImage(ArtPicture("icon-" + std::to_string(size))));
  return icon;
}

QPixmap ProgramIconPicture() { return QPixmap::fromImage(ArtPicture("icon-128")); }

QPixmap ProductLogo() { return QPixmap::fromImage(ArtPicture("logo")); }

}  // namespace pexo::ui
