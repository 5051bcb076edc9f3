/*
 * Builds a frameless, stay-on-top black window with the product logo, name, a progress bar and a
 * status line, centred on the primary screen when created. The update check drives it through
 * setStatus, AppendDot and URL_OnDownloadProgress; setStatus and AppendDot repaint at once and the
 * progress handler pumps events, because their callers block the event loop. Alt+F4 is swallowed
 * in both key handlers, and closeEvent turns down every close request sent by the window system,
 * so only the program can close the window.
 */
#include "ui/windows/splash_f.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QScreen>

#include "ui/app/app_context.h"
#include "ui/app/artwork.h"
#include "ui/app/fonts.h"
#include "ui/app/qt_text.h"
#include "engine/update/download_progress.h"
#include "engine/language/text_ids.h"

namespace pexo::ui {
namespace {

bool IsAltF4(const QKeyEvent* event) {
  // Only the Alt flag is tested, so Alt+F4 held with other modifiers counts too.
  return event->key() == Qt::Key_F4 && event->modifiers().testFlag(Qt::AltModifier);
}

}  // namespace

TForm_splash::TForm_splash(std::function<std::string(int)> texts, QWidget* owner)
    : QWidget(owner, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), texts_(std::move(texts)) {
  setObjectName(QStringLiteral("Form_splash"));
  setFixedSize(289, 336);
  setFont(PixelFont(13));
  setAutoFillBackground(true);
  QPalette black = palette();
  black.setColor(QPalette::Window, Qt::black);
  black.setColor(QPalette::WindowText, Qt::white);
  setPalette(black);

  auto* logo = new QLabel(this);
  logo->setObjectName(QStringLiteral("Image1"));
  logo->setGeometry(8, 8, 273, 236);
  logo->setAlignment(Qt::AlignCenter);
  logo->setPixmap(ProductLogo());

  auto* name = new QLabel(QStringLiteral("PEXO - OXEP"), this);
  name->setObjectName(QStringLiteral("Label2"));
  name->setGeometry(8, 245, 273, 42);
  name->setAlignment(Qt::AlignCenter);
  name->setFont(PixelFont(35, true));

  PG1 = new QProgressBar(this);
  PG1->setObjectName(QStringLiteral("PG1"));
  PG1->setGeometry(8, 288, 273, 17);
  PG1->setTextVisible(false);
  PG1->setRange(0, 100);
  PG1->setValue(0);

  Label1 = new QLabel(this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setGeometry(8, 312, 273, 18);
  Label1->setAlignment(Qt::AlignCenter);
  Label1->setWordWrap(true);
  Label1->setFont(PixelFont(13, true));

  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
}

void TForm_splash::URL_OnDownloadProgress(std::uint32_t received, std::uint32_t total) {
  // The bar counts in int; sizes above 2 GiB are shown in kilobytes.
  const bool large = total > 0x7FFFFFFFu || received > 0x7FFFFFFFu;
  // A total of 3,000,000,000 bytes gives a maximum of 2,929,687 and a value of received / 1024. A
  // total of 0 gives the range 0 to 0, which QProgressBar shows as a busy bar.
  PG1->setMaximum(static_cast<int>(large ? total / 1024 : total));
  PG1->setValue(static_cast<int>(large ? received / 1024 : received));
  downloadTotal_ = total;
  // Without a texts function the label is empty; the decimal separator follows the user's locale.
  const std::string label = texts_ ? texts_(text_id::DownloadProgress) : std::string();
  Label1->setText(ToQString(DownloadProgressText(label, received, total, UserDecimalSeparator())));
  // Downloads block the event loop; let the window repaint meanwhile.
  QApplication::processEvents();
}

void TForm_splash::setStatus(const QString& text) {
  Label1->setText(text);
  // Repainted at once because callers may not return to the event loop before the next status.
  Label1->repaint();
}

QString TForm_splash::status() const { return Label1->text(); }

void TForm_splash::AppendDot(int count) {
  // Count 0 leaves the text unchanged.
  Label1->setText(Label1->text() + QString(count, QLatin1Char('.')));
  Label1->repaint();
}

void TForm_splash::keyPressEvent(QKeyEvent* event) {
  if (IsAltF4(event)) {
    event->accept();
    return;
  }
  QWidget::keyPressEvent(event);
}

void TForm_splash::keyReleaseEvent(QKeyEvent* event) {
  if (IsAltF4(event)) {
    event->accept();
    return;
  }
  QWidget::keyReleaseEvent(event);
}

void TForm_splash::closeEvent(QCloseEvent* event) {
  // Alt+F4 reaches a window as the window manager's close request; only the
  // program closes the splash.
  if (event->spontaneous()) {
    event->ignore();
    return;
  }
  QWidget::closeEvent(event);
}

}  // namespace pexo::ui
