/*
 * Shows a frameless, always-on-top modal window over the board for the length of a pause. Each
 * showing translates the window once, restarts the pause meter from the clock and starts a 600 ms
 * timer. Each tick asks the meter for the current length, shows it and hands it to a screen
 * reader. Closing the window by any route stops the timer, and takenOffMs then reads the meter.
 * The cover method resizes the window to hide a given area and keeps the picture, label and
 * buttons centred as one block.
 */
#include "ui/game/pause_window.h"

#include <algorithm>

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

#include "ui/app/accessibility.h"
#include "ui/app/fonts.h"
#include "ui/app/handler_guard.h"
#include "ui/app/qt_text.h"
#include "ui/app/object_names.h"

namespace pexo::ui {

namespace names = object_name::pause_window;
namespace {

// The picture of the pause window: a clock face with a pause sign, drawn
// with a transparent background.
QPixmap PausePicture(int size) {
  // The pixmap is square and filled transparent, so only the clock face and its bars are painted
  // and the panel shows around them.
  QPixmap picture(size, size);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  // For size 249, the face is about 159 px across and starts at about (44.8, 39.8), so its centre
  // is near (124.5, 119.5).
  const QRectF face(size * 0.18, size * 0.16, size * 0.64, size * 0.64);
  p.setPen(QPen(QColor(0x40, 0x40, 0x60), 6));
  p.setBrush(QColor(0xf4, 0xf1, 0xe8));
  p.drawEllipse(face);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x40, 0x40, 0x60));
  // For size 249, a bar is about 17.4 px wide and 64.7 px tall. The left bar spans 1.6 to 0.6 bar
  // widths left of centre and the right bar spans 0.6 to 1.6 to the right, leaving a 1.2-width gap
  // centred on the face.
  const qreal barW = size * 0.07, barH = size * 0.26;
  const QPointF c = face.center();
  p.drawRoundedRect(QRectF(c.x() - barW * 1.6, c.y() - barH / 2, barW, barH), 3, 3);
  p.drawRoundedRect(QRectF(c.x() + barW * 0.6, c.y() - barH / 2, barW, barH), 3, 3);
  return picture;
}

}  // namespace

PauseWindow::PauseWindow(const Clock& clock, std::function<void(QWidget*)> translate, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      clock_(clock),
      translate_(std::move(translate)) {
  setObjectName(names::kPauseWindow);
  // The window shows no title bar; a screen reader says its title.
  setWindowTitle(QStringLiteral("Pauzicka~17"));
  // This is the design size only; cover may enlarge it, and the panel and content follow.
  setFixedSize(kWidth, kHeight);
  setWindowOpacity(251.0 / 255.0);
  setFont(PixelFont(11));
  setModal(true);

  panel_ = new QFrame(this);
  panel_->setObjectName(names::kFramePanel);
  panel_->setFrameStyle(QFrame::Panel | QFrame::Raised);
  panel_->setGeometry(0, 0, kWidth, kHeight);
  // The picture, the length and the buttons keep their places in the middle
  // of a window that grows over a larger board.
  content_ = new QWidget(panel_);
  content_->setGeometry(0, 0, kWidth, kHeight);
  // Every control is parented to content_, so cover can recentre them all with a single move.
  QWidget* panel = content_;

  picture_ = new QLabel(panel);
  picture_->setObjectName(names::kPausePicture);
  // The picture fills almost the whole design area; the length label (y 229) and the OK button (y
  // 221) are laid over its lower edge.
  picture_->setGeometry(0, 0, 249, 249);
  picture_->setPixmap(PausePicture(249));

  pauseLengthLabel_ = new QLabel(panel);
  pauseLengthLabel_->setObjectName(names::kPauseLengthLabel);
  pauseLengthLabel_->setGeometry(5, 229, 73, 13);

  auto* ok = new QPushButton(QStringLiteral("OK"), panel);
  ok->setObjectName(names::kOkButton);
  ok->setGeometry(214, 221, 33, 25);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);

  auto* minimise = new QPushButton(QStringLiteral("Minimalizuj program~174"), panel);
  minimise->setObjectName(names::kMinimiseButton);
  minimise->setGeometry(24, 4, 211, 19);
  // Minimises every visible top-level window of the application, not only this dialog.
  connect(minimise, &QPushButton::clicked, this, [] {
    for (QWidget* window : QApplication::topLevelWidgets())
      if (window->isVisible()) window->showMinimized();
  });

  pauseTimer_ = new QTimer(this);
  pauseTimer_->setObjectName(names::kPauseTimer);
  pauseTimer_->setInterval(600);
  connect(pauseTimer_, &QTimer::timeout, this, Guarded(this, &PauseWindow::onPauseTick));
}

void PauseWindow::cover(const QRect& area) {
  // Example: an area of 400×300 gives a 400×300 window with the content at (72, 22). A 200×200
  // area keeps the 256×255 design size, so the window, centred on the area, overhangs it.
  const QSize size(std::max(kWidth, area.width()), std::max(kHeight, area.height()));
  setFixedSize(size);
  panel_->setGeometry(0, 0, size.width(), size.height());
  content_->move((size.width() - kWidth) / 2, (size.height() - kHeight) / 2);
  move(area.center() - QPoint(size.width() / 2, size.height() / 2));
}

void PauseWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  RunGuarded([this] {
    // translated_ is set even when no translate function was given, so translation is tried only
    // on the first showing.
    if (!translated_ && translate_) translate_(this);
    translated_ = true;
    picture_->setAccessibleName(windowTitle());
    // The meter restarts on every showing, so each pause counts from its own start. The label is
    // blanked until the first tick 600 ms later, so the previous pause's length never shows.
    meter_.Begin(clock_.Now());
    pauseLengthLabel_->clear();
    pauseTimer_->start();
  });
}

void PauseWindow::onPauseTick() {
  // Tick updates the length that takenOffMs later returns; the spoken value pairs the label with
  // the window title.
  pauseLengthLabel_->setText(ToQString(meter_.Tick(clock_.Now())));
  SetSpokenValue(pauseLengthLabel_, windowTitle(), pauseLengthLabel_->text());
  // The label is painted at once rather than waiting for a queued update.
  pauseLengthLabel_->repaint();
}

void PauseWindow::keyPressEvent(QKeyEvent* event) {
  // Only OK (the pause is not counted) or the window's close command end a
  // pause; Esc would end it and count the pause as play.
  if (event->key() == Qt::Key_Escape) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void PauseWindow::done(int result) {
  // done handles accept, reject and close alike, so the timer stops however the pause ends.
  pauseTimer_->stop();
  QDialog::done(result);
}

}  // namespace pexo::ui
