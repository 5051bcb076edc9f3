#include "ui/app/splash_window.h"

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
#include "ui/app/object_names.h"

namespace pexo::ui {

namespace names = object_name::splash_window;
namespace {

bool IsAltF4(const QKeyEvent* event) {
  return event->key() == Qt::Key_F4 && event->modifiers().testFlag(Qt::AltModifier);
}

}  // namespace

SplashWindow::SplashWindow(std::function<std::string(int)> texts, QWidget* owner)
    : QWidget(owner, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), texts_(std::move(texts)) {
  setObjectName(names::kSplashWindow);
  setFixedSize(289, 336);
  setFont(PixelFont(13));
  setAutoFillBackground(true);
  QPalette black = palette();
  black.setColor(QPalette::Window, Qt::black);
  black.setColor(QPalette::WindowText, Qt::white);
  setPalette(black);

  auto* logo = new QLabel(this);
  logo->setObjectName(names::kLogo);
  logo->setGeometry(8, 8, 273, 236);
  logo->setAlignment(Qt::AlignCenter);
  logo->setPixmap(ProductLogo());

  auto* name = new QLabel(QStringLiteral("PEXO - OXEP"), this);
  name->setObjectName(names::kProductNameLabel);
  name->setGeometry(8, 245, 273, 42);
  name->setAlignment(Qt::AlignCenter);
  name->setFont(PixelFont(35, true));

  progressBar_ = new QProgressBar(this);
  progressBar_->setObjectName(names::kProgressBar);
  progressBar_->setGeometry(8, 288, 273, 17);
  progressBar_->setTextVisible(false);
  progressBar_->setRange(0, 100);
  progressBar_->setValue(0);
  // Without a caption on screen the window, its logo and its bar say the
  // program's name to a screen reader. Not as the window's title: the
  // desktop would list the splash under the main window's name.
  setAccessibleName(name->text());
  logo->setAccessibleName(name->text());
  progressBar_->setAccessibleName(name->text());

  statusLabel_ = new QLabel(this);
  statusLabel_->setObjectName(names::kStatusLabel);
  statusLabel_->setGeometry(8, 312, 273, 18);
  statusLabel_->setAlignment(Qt::AlignCenter);
  statusLabel_->setWordWrap(true);
  statusLabel_->setFont(PixelFont(13, true));

  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
}

void SplashWindow::onDownloadProgress(std::uint32_t received, std::uint32_t total) {
  // The bar counts in int; sizes above 2 GiB are shown in kilobytes.
  const bool large = total > 0x7FFFFFFFu || received > 0x7FFFFFFFu;
  progressBar_->setMaximum(static_cast<int>(large ? total / 1024 : total));
  progressBar_->setValue(static_cast<int>(large ? received / 1024 : received));
  downloadTotal_ = total;
  const std::string label = texts_ ? texts_(text_id::DownloadProgress) : std::string();
  statusLabel_->setText(ToQString(DownloadProgressText(label, received, total, UserDecimalSeparator())));
  // Downloads block the event loop; let the window repaint meanwhile.
  QApplication::processEvents();
}

void SplashWindow::setStatus(const QString& text) {
  statusLabel_->setText(text);
  statusLabel_->repaint();
}

QString SplashWindow::status() const { return statusLabel_->text(); }

void SplashWindow::appendDot(int count) {
  statusLabel_->setText(statusLabel_->text() + QString(count, QLatin1Char('.')));
  statusLabel_->repaint();
}

void SplashWindow::keyPressEvent(QKeyEvent* event) {
  if (IsAltF4(event)) {
    event->accept();
    return;
  }
  QWidget::keyPressEvent(event);
}

void SplashWindow::keyReleaseEvent(QKeyEvent* event) {
  if (IsAltF4(event)) {
    event->accept();
    return;
  }
  QWidget::keyReleaseEvent(event);
}

void SplashWindow::closeEvent(QCloseEvent* event) {
  // Alt+F4 reaches a window as the window manager's close request; only the
  // program closes the splash.
  if (event->spontaneous()) {
    event->ignore();
    return;
  }
  QWidget::closeEvent(event);
}

}  // namespace pexo::ui
