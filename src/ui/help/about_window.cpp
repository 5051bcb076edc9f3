#include "ui/help/about_window.h"

#include <QAction>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>

#include "ui/app/artwork.h"
#include "ui/app/fonts.h"
#include "engine/base/global.h"
#include "ui/app/help_popup.h"
#include "ui/app/qt_text.h"
#include "engine/base/version.h"
#include "ui/help/web_page.h"
#include "ui/app/object_names.h"

namespace pexo::ui {
namespace {

QLabel* PlaceLabel(QWidget* parent, const char* name, const QString& text, int x, int y) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->move(x, y);
  label->adjustSize();
  return label;
}

}  // namespace

AboutWindow::AboutWindow(std::function<void(QWidget*)> translate, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), translate_(std::move(translate)) {
  setObjectName(object_name::about_window::kAboutWindow);
  setWindowTitle(QStringLiteral("O programe ...~8"));
  setFixedSize(585, 304);
  setModal(true);
  setFont(PixelFont(11));

  auto* panel = new QFrame(this);
  panel->setObjectName(object_name::about_window::kInfoPanel);
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  panel->setLineWidth(2);
  panel->setGeometry(8, 8, 289, 193);

  auto* icon = new QLabel(panel);
  icon->setObjectName(object_name::about_window::kProgramIcon);
  icon->setGeometry(8, 8, 128, 128);
  icon->setScaledContents(true);
  icon->setPixmap(ProgramIconPicture());

  QLabel* product = PlaceLabel(panel, object_name::about_window::kProductNameLabel, QStringLiteral("PEXO - OXEP"), 152, 16);
  QFont arial(QStringLiteral("Arial"));
  arial.setPixelSize(13);
  arial.setBold(true);
  product->setFont(arial);
  product->adjustSize();
  PlaceLabel(panel, object_name::about_window::kSubtitleLabel, QStringLiteral("Ciselny hlavolam~82"), 152, 40)->setFixedWidth(130);
  PlaceLabel(panel, object_name::about_window::kVersionCaption, QStringLiteral("Verzia:~13"), 152, 86)->setFixedWidth(130);
  versionLabel_ = PlaceLabel(panel, object_name::about_window::kVersionLabel, QString(), 152, 100);
  versionLabel_->setFixedWidth(130);

  webLinkLabel_ = PlaceLabel(panel, object_name::about_window::kWebLinkLabel, ToQString(std::string(constants::WebPageAddress)), 8, 169);
  webLinkLabel_->setCursor(Qt::PointingHandCursor);
  webLinkLabel_->setStyleSheet(QStringLiteral("color: #0b4fa8; text-decoration: underline;"));
  webLinkLabel_->installEventFilter(this);

  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(object_name::about_window::kOkButton);
  ok->setGeometry(504, 276, 75, 25);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);

  connect(AddHelpPopup(this), &QAction::triggered, this, [this] { emit helpRequested(6); });
}

void AboutWindow::showEvent(QShowEvent* event) {
  if (translate_) translate_(this);
  versionLabel_->setText(ToQString(VersionText(ProgramFileVersion())));
  versionLabel_->adjustSize();
  // Centred on the screen.
  if (const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
  QDialog::showEvent(event);
}

bool AboutWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == webLinkLabel_ && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    onWebLinkClicked();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void AboutWindow::onWebLinkClicked() { OpenWebPage(); }

}  // namespace pexo::ui
