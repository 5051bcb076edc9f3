/*
 * Builds the about dialog and handles its web link. The constructor places every child by fixed
 * pixel geometry, with no layout, inside a 585 x 304 window. The version text, the translation,
 * the centring and the starting focus are all set in showEvent, on each show. eventFilter turns a
 * left-click release, or Enter, Return or Space on the link, into onWebLinkClicked, which opens
 * the web page.
 */
#include "ui/help/about_window.h"

#include <QAction>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>

#include "ui/app/artwork.h"
#include "ui/app/fonts.h"
#include "engine/base/global.h"
#include "ui/app/help_popup.h"
#include "ui/app/qt_text.h"
#include "engine/base/version.h"
#include "ui/game/board_colours.h"
#include "ui/help/web_page.h"
#include "ui/app/object_names.h"
#include "ui/app/widgets.h"

namespace pexo::ui {

namespace names = object_name::about_window;

AboutWindow::AboutWindow(std::function<void(QWidget*)> translate, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), translate_(std::move(translate)) {
  setObjectName(names::kAboutWindow);
  setWindowTitle(QStringLiteral("O programe ...~8"));
  setFixedSize(585, 304);
  setModal(true);
  setFont(PixelFont(11));

  // Children of the panel take coordinates inside it, so the labels at x 152 sit right of the
  // 128-pixel icon placed at x 8.
  auto* panel = new QFrame(this);
  panel->setObjectName(names::kInfoPanel);
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  panel->setLineWidth(2);
  panel->setGeometry(8, 8, 289, 193);

  auto* icon = new QLabel(panel);
  icon->setObjectName(names::kProgramIcon);
  icon->setGeometry(8, 8, 128, 128);
  icon->setScaledContents(true);
  icon->setPixmap(ProgramIconPicture());

  QLabel* product = MakeLabel(panel, names::kProductNameLabel, QStringLiteral("PEXO - OXEP"), 152, 16);
  // The icon is the program's: a screen reader says its name.
  icon->setAccessibleName(product->text());
  QFont arial(QStringLiteral("Arial"));
  arial.setPixelSize(13);
  arial.setBold(true);
  product->setFont(arial);
  // Called after the bold 13-pixel font is set, so the label's size fits the larger text.
  product->adjustSize();
  MakeLabel(panel, names::kSubtitleLabel, QStringLiteral("Ciselny hlavolam~82"), 152, 40)->setFixedWidth(130);
  MakeLabel(panel, names::kVersionCaption, QStringLiteral("Verzia:~13"), 152, 86)->setFixedWidth(130);
  // Starts empty; showEvent fills it on every show.
  versionLabel_ = MakeLabel(panel, names::kVersionLabel, QString(), 152, 100);
  versionLabel_->setFixedWidth(130);

  webLinkLabel_ = MakeLabel(panel, names::kWebLinkLabel, ToQString(constants::WebPageAddress), 8, 169);
  webLinkLabel_->setCursor(Qt::PointingHandCursor);
  // The link takes the keyboard's focus too (Tab, then Enter or Space), shown
  // in the yellow of the board's focused cell.
  webLinkLabel_->setFocusPolicy(Qt::TabFocus);
  webLinkLabel_->setStyleSheet(QStringLiteral("QLabel { color: #0b4fa8; text-decoration: underline; }"
                                              "QLabel:focus { background: %1; }")
                                   .arg(LightBoardColours().focus.name()));
  // A QLabel has no clicked signal, so clicks and keys on the link are caught in eventFilter.
  webLinkLabel_->installEventFilter(this);

  // Kept so that showEvent can give the button the focus.
  auto* ok = okButton_ = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(names::kOkButton);
  ok->setGeometry(504, 276, 75, 25);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  // Tab goes from OK to the link; OK has the focus when the window opens
  // (showEvent), so Enter still closes it.
  QWidget::setTabOrder(ok, webLinkLabel_);

  // The help action sends the same topic, 6, as the signal's default.
  connect(AddHelpPopup(this), &QAction::triggered, this, [this] { emit helpRequested(6); });
}

void AboutWindow::showEvent(QShowEvent* event) {
  // The translation runs on every show, before the version label is filled.
  if (translate_) translate_(this);
  versionLabel_->setText(ToQString(VersionText(ProgramFileVersion())));
  versionLabel_->adjustSize();
  // Centred on the screen.
  if (const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
  QDialog::showEvent(event);
  // Set after the base showEvent so that OK holds the focus once the window is open.
  okButton_->setFocus(Qt::ActiveWindowFocusReason);
}

bool AboutWindow::eventFilter(QObject* watched, QEvent* event) {
  // Acting on the release rather than the press; returning true keeps the label from seeing the
  // click.
  if (watched == webLinkLabel_ && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    onWebLinkClicked();
    return true;
  }
  if (watched == webLinkLabel_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
      onWebLinkClicked();
      return true;
    }
  }
  // Every other event goes on to the base filter.
  return QDialog::eventFilter(watched, event);
}

void AboutWindow::onWebLinkClicked() { OpenWebPage(); }

}  // namespace pexo::ui
