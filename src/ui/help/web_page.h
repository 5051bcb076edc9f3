// The product's web page, opened in the desktop's default browser.
#pragma once

namespace pexo::ui {

// Asks the desktop to open the web page; whether it could is not reported.
void OpenWebPage();

}  // namespace pexo::ui
