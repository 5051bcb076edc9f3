/*
 * Opens the program's web address through QDesktopServices in the desktop's handler.
 */
#include "ui/help/web_page.h"

#include <QDesktopServices>
#include <QUrl>

#include "engine/base/global.h"
#include "ui/app/qt_text.h"

namespace pexo::ui {

void OpenWebPage() { QDesktopServices::openUrl(QUrl(ToQString(constants::WebPageAddress))); }

}  // namespace pexo::ui
