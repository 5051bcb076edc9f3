/*
 * Shows the report for an exception that reached the top. showException describes the error,
 * records the control that had the focus, fills the notice and the report header, and runs the
 * dialog modally. Once shown, Send and Save stay disabled while a queued call to buildDetails adds
 * the stacks, the screen and the chain of controls, writes the report to the day's log, and then
 * enables them. Details toggles the lower box by changing the dialog's height, and resizeEvent
 * keeps the controls anchored to the right edge. The focus history kept for this lives at file
 * scope and is shared by every dialog.
 */
#include "ui/errors/error_report_dialog.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QFrame>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTextCursor>
#include <QTimer>
#include <stdexcept>

#include "ui/app/app_context.h"
#include "engine/base/global.h"
#include "ui/app/dialog_folder.h"
#include "ui/app/handler_guard.h"
#include "ui/app/qt_text.h"
#include "ui/errors/exception_handler.h"
#include "engine/base/folders.h"
#include "engine/errors/exception_log.h"
#include "engine/language/text_ids.h"
#include "ui/app/object_names.h"

namespace pexo::ui {

namespace names = object_name::error_report_dialog;
namespace {

// The client area as laid out; controls keep their distances to the edges
// they are anchored to.
constexpr int kDesignWidth = 483;
constexpr int kDesignHeight = 283;
// kDetailsTop is the y at which the details box starts; the bottom gap is what it leaves below
// itself once it is stretched.
constexpr int kDetailsTop = 129;
constexpr int kDetailsBottomGap = 3;

// Every button has the same x and size, so only y tells them apart; placeControls later shifts x
// by however much the width exceeds the design.
QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, int y, const QString& hint) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setGeometry(403, y, 75, 25);
  button->setToolTip(hint);
  return button;
}

QPlainTextEdit* MakeMemo(QWidget* parent, const char* name) {
  auto* memo = new QPlainTextEdit(parent);
  memo->setObjectName(QString::fromLatin1(name));
  memo->setReadOnly(true);
  // The background of the window, not of an edit box.
  QPalette palette = memo->palette();
  palette.setColor(QPalette::Base, palette.color(QPalette::Window));
  memo->setPalette(palette);
  return memo;
}

// An empty vector gives an empty string; lines are joined with '\n' and never end with one.
QString Lines(const std::vector<std::string>& lines) {
  QStringList list;
  for (const std::string& line : lines) list << ToQString(line);
  return list.join(QLatin1Char('\n'));
}

const Clock& ReportClock() {
  static const SystemClock system;
  // A clock given in the report setup wins; otherwise a function-local SystemClock is used.
  return ReportSetup().clock ? *ReportSetup().clock : system;
}

std::string ExecutableFileName() { return ReportSetup().executablePath.filename().string(); }

// The folder of the day's log files.
std::filesystem::path LogFolder() {
  const std::filesystem::path& given = ReportSetup().logFolder;
  // An empty log folder in the setup means the program's own Log folder.
  return given.empty() ? Folders::OfThisProgram().Log() : given;
}

// The controls that had the focus, the latest last; one destroyed drops out.
std::vector<QPointer<QWidget>> focusHistory;
// Held so followFocus can drop the previous connection before making a new one.
QMetaObject::Connection focusFollower;

void NoteFocus(QWidget* now) {
  // A few are enough to get past the dialogs that have closed since.
  constexpr std::size_t kKept = 16;
  if (!now) return;
  // This drops destroyed controls (null pointers) and any earlier entry for `now`, so each control
  // appears once, at its latest place: [A, B, C] with the focus moving to A becomes [B, C, A].
  std::erase_if(focusHistory, [now](const QPointer<QWidget>& control) { return !control || control == now; });
  // At 16 entries the oldest is dropped first, so the history never grows past 16.
  if (focusHistory.size() == kKept) focusHistory.erase(focusHistory.begin());
  focusHistory.emplace_back(now);
}

// The control with the focus in the active window; when none has it, the
// one that had it last in a window still shown.
QWidget* FocusedControl() {
  QWidget* active = QApplication::activeWindow();
  // Without an active window the application-wide focus widget is asked instead.
  if (QWidget* focused = active ? active->focusWidget() : QApplication::focusWidget()) return focused;
  for (auto control = focusHistory.rbegin(); control != focusHistory.rend(); ++control)
    if (*control && (*control)->window()->isVisible()) return *control;
  return nullptr;
}

// The mail hand-over leaves the program's windows as they were.
class ActiveWindowKeeper {
 public:
  // QPointer keeps a window destroyed in the meantime from being activated again.
  ActiveWindowKeeper() : window_(QApplication::activeWindow()) {}
  ~ActiveWindowKeeper() {
    if (window_) window_->activateWindow();
  }

 private:
  QPointer<QWidget> window_;
};

}  // namespace

ErrorReportDialog::ErrorReportDialog(QWidget* parent) : QDialog(parent) {
  // FormCreate
  setObjectName(names::kErrorReportDialog);
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  setWindowModality(Qt::ApplicationModal);
  // MS Sans Serif is a narrow face: the notice's sentences fit on one line
  // each only in a condensed stand-in.
  QFont font(QStringLiteral("DejaVu Sans Condensed"));
  font.setPixelSize(11);
  setFont(font);
  setMinimumWidth(200);
  resize(kDesignWidth, kDesignHeight);

  // The four buttons stack on the right, 28 pixels apart, at y 4, 32, 60 and 88.
  okButton_ = MakeButton(this, names::kOkButton, QStringLiteral("&OK"), 4, QString());
  okButton_->setDefault(true);
  connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);
  sendButton_ = MakeButton(this, names::kSendButton, QStringLiteral("&Send"), 32,
                       QStringLiteral("Send bug report using default mail client"));
  connect(sendButton_, &QPushButton::clicked, this, Guarded(this, &ErrorReportDialog::onSendClicked));
  saveButton_ = MakeButton(this, names::kSaveButton, QStringLiteral("&Save"), 60, QStringLiteral("Save bug report"));
  connect(saveButton_, &QPushButton::clicked, this, Guarded(this, &ErrorReportDialog::onSaveClicked));
  detailsButton_ = MakeButton(this, names::kDetailsButton, QStringLiteral("&Details"), 88,
                          QStringLiteral("Show or hide additional information"));
  // Details stays disabled until buildDetails has finished, when its Finally enables it.
  detailsButton_->setEnabled(false);
  connect(detailsButton_, &QPushButton::clicked, this, Guarded(this, &ErrorReportDialog::onDetailsClicked));

  noticeBox_ = MakeMemo(this, names::kNoticeBox);
  // The notice starts at x 56, which leaves room on its left for the icon drawn in paintEvent.
  noticeBox_->setGeometry(56, 8, 332, 105);
  noticeBox_->setFrameShape(QFrame::NoFrame);
  noticeBox_->setToolTip(QStringLiteral("Use Ctrl+C to copy the report to the clipboard"));
  noticeBox_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

  detailsLine_ = new QFrame(this);
  detailsLine_->setObjectName(names::kDetailsLine);
  detailsLine_->setFrameStyle(QFrame::HLine | QFrame::Sunken);
  // The first time the details are hidden, the dialog's height is set to this line's y, so the
  // collapsed dialog ends just above the line.
  detailsLine_->setGeometry(3, 119, 473, 9);

  detailsBox_ = MakeMemo(this, names::kDetailsBox);
  detailsBox_->setGeometry(4, kDetailsTop, 472, 147);
  QFont courier(QStringLiteral("Courier New"));
  courier.setStyleHint(QFont::TypeWriter);
  courier.setPixelSize(11);
  detailsBox_->setFont(courier);
  detailsBox_->setLineWrapMode(QPlainTextEdit::NoWrap);
  detailsBox_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  detailsBox_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

  setTabOrder(saveButton_, noticeBox_);
  setTabOrder(noticeBox_, okButton_);
  setTabOrder(okButton_, detailsButton_);
  setTabOrder(detailsButton_, detailsBox_);
  setTabOrder(detailsBox_, sendButton_);
  // Ctrl+C copies the report from whichever control has the focus.
  for (QWidget* control : {static_cast<QWidget*>(okButton_), static_cast<QWidget*>(sendButton_),
                           static_cast<QWidget*>(saveButton_), static_cast<QWidget*>(detailsButton_),
                           static_cast<QWidget*>(noticeBox_), static_cast<QWidget*>(detailsBox_)})
    control->installEventFilter(this);
  // The dialog itself also filters, so Ctrl+C works when none of its controls holds the focus.
  installEventFilter(this);

  // fullHeight_ begins at the design height; the call below records height() into it and then
  // collapses the dialog, so it opens with the details hidden.
  fullHeight_ = kDesignHeight;
  setDetailsVisible(false);
  setWindowTitle(ToQString(ApplicationTitle(ExecutableFileName())) + QStringLiteral(" - application error"));
  // The boxes have no captions beside them; a screen reader names them.
  noticeBox_->setAccessibleName(QStringLiteral("Error"));
  detailsBox_->setAccessibleName(QStringLiteral("Details"));
}

void ErrorReportDialog::showException(std::exception_ptr error) {
  // The error is described first, before the dialog or any of its controls exists.
  const ReportedError reported = DescribeError(error);
  ErrorReportDialog dialog;
  // This is taken before exec, while the new dialog is not shown yet, so the control recorded
  // belongs to the program's own windows.
  dialog.lastActiveControl_ = FocusedControl();
  dialog.fillReport(reported);
  // The dialog lives on the stack, so it is destroyed as soon as exec returns.
  dialog.exec();
}

void ErrorReportDialog::followFocus(bool follow) {
  // Every call first drops any old connection and the history, so calling with true twice never
  // connects twice, and false stops following and forgets. Without a QApplication, nothing is
  // followed.
  QObject::disconnect(focusFollower);
  focusHistory.clear();
  if (follow && qApp)
    focusFollower = QObject::connect(qApp, &QApplication::focusChanged, qApp,
                                     [](QWidget*, QWidget* now) { NoteFocus(now); });
}

void ErrorReportDialog::fillReport(const ReportedError& error) {
  threadId_ = MainThreadId();
  // Resetting data_ makes a second fillReport start from a fresh report rather than mixing old
  // fields in.
  data_ = ReportData();
  data_.generatedOn = ReportClock().Now();
  data_.applicationTitle = ApplicationTitle(ExecutableFileName());
  data_.applicationFile = ReportSetup().executablePath.string();
  data_.programVersion = std::string(constants::ProgramVersion);
  data_.programDescription = std::string(constants::ProgramTitle);
  data_.error = error.details;
  data_.mainThreadId = MainThreadId();
  data_.exceptionThreadId = error.threadId;
  data_.exceptionStack = error.stack;

  notice_ = NoticeText(error.details);
  // notice_ keeps its CR LF line ends for the text report, while the box shows plain '\n' line
  // breaks.
  noticeBox_->setPlainText(ToQString(notice_).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  fitNoticeScrollBars();
  details_.clear();
  detailsBox_->clear();
  // Only the header goes in now; buildDetails appends the rest of the report after the dialog
  // appears.
  addLines(ReportHeader(data_));
}

// Every line goes to both details_ and the box, which keeps the two in step.
void ErrorReportDialog::addLines(const std::vector<std::string>& lines) {
  details_.insert(details_.end(), lines.begin(), lines.end());
  detailsBox_->appendPlainText(Lines(lines));
}

// The text is built from notice_ and details_, not read back from the boxes.
QString ErrorReportDialog::reportAsText() const { return ToQString(pexo::ReportAsText(notice_, details_)); }

void ErrorReportDialog::copyReportToClipboard() { QApplication::clipboard()->setText(reportAsText()); }

// ---------------------------------------------------------------- showing

void ErrorReportDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The base class handles the show first; onShown then runs guarded.
  RunGuarded([this] { onShown(); });
}

void ErrorReportDialog::onShown() {
  disableReportActions();
  QApplication::beep();
  // Centres the frame on the available area of the screen: a 491 × 311 frame with the centre at
  // (960, 540) moves to (715, 385).
  if (QScreen* screen = this->screen())
    move(screen->availableGeometry().center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
  // The details are built once the dialog is on the screen.
  QMetaObject::invokeMethod(
      this,
      [this] {
        // Queued so it runs after the show has been handled; repaint draws the dialog before the
        // slow work begins.
        RunGuarded([this] {
          repaint();
          buildDetails();
        });
      },
      Qt::QueuedConnection);
}

void ErrorReportDialog::buildDetails() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  detailsBox_->setUpdatesEnabled(false);
  // Its destructor runs on every way out, a throw included, so the box repaints, OK and Details
  // become usable and the wait cursor goes away; Send and Save, though, are enabled only when
  // everything succeeds.
  struct Finally {
    ErrorReportDialog* form;
    ~Finally() {
      form->detailsBox_->setUpdatesEnabled(true);
      form->okButton_->setEnabled(true);
      form->detailsButton_->setEnabled(true);
      form->okButton_->setFocus();
      QApplication::restoreOverrideCursor();
    }
  } finally{this};

  data_.mainStack = CurrentStack();
  if (QScreen* screen = this->screen())
    data_.display = {screen->geometry().width(), screen->geometry().height(), screen->depth()};
  data_.activeControls.clear();
  // The chain goes from the last focused control up through its parents and ends with the first
  // window met, which is itself included; with no control recorded the list stays empty.
  for (QWidget* control = lastActiveControl_; control; control = control->parentWidget()) {
    data_.activeControls.push_back({control->metaObject()->className(), ToStdString(control->objectName())});
    if (control->isWindow()) break;
  }
  addLines(ComposeReport(data_));

  // The clock is read again here, and the log file's name follows from this time.
  const DateTime now = ReportClock().Now();
  WriteReportToLog(AutomaticLogFileName(LogFolder(), ExecutableFileName(), now),
                   ToStdString(reportAsText()), now);

  // The cursor moves to the start so the box shows the top of the report, not its last appended
  // line.
  QTextCursor start = detailsBox_->textCursor();
  start.movePosition(QTextCursor::Start);
  detailsBox_->setTextCursor(start);
  detailsBox_->ensureCursorVisible();
  enableReportActions();
  emit detailsBuilt();
}

void ErrorReportDialog::disableReportActions() {
  sendButton_->setEnabled(false);
  saveButton_->setEnabled(false);
}

void ErrorReportDialog::enableReportActions() {
  sendButton_->setEnabled(true);
  saveButton_->setEnabled(true);
}

// ---------------------------------------------------------------- layout

void ErrorReportDialog::setDetailsVisible(bool visible) {
  detailsVisible_ = visible;
  QString caption = detailsButton_->text();
  // Dropping the arrows before adding new ones stops them piling up: "Details >>" becomes
  // "Details" and then "<< Details".
  caption.remove(QLatin1Char('<')).remove(QLatin1Char('>'));
  caption = caption.trimmed();
  if (visible) {
    // While the details are shown, the dialog is at least 100 pixels taller than when collapsed
    // and at most as tall as the screen.
    setMinimumHeight(nonDetailsHeight_ + 100);
    setMaximumHeight(screen() ? screen()->geometry().height() : QWIDGETSIZE_MAX);
    caption = QStringLiteral("<< ") + caption;
    resize(width(), fullHeight_);
    // The box then fills the height down to the gap: with fullHeight_ 283 it is 283 − 129 − 3 =
    // 151 high.
    detailsBox_->resize(detailsBox_->width(), fullHeight_ - detailsBox_->y() - kDetailsBottomGap);
  } else {
    // Hiding records the current height, so showing the details again restores the size the user
    // left.
    fullHeight_ = height();
    caption += QStringLiteral(" >>");
    if (nonDetailsHeight_ == 0) {
      nonDetailsHeight_ = detailsLine_->y();
    }
    setMinimumHeight(nonDetailsHeight_);
    // Equal minimum and maximum lock the height while the details are hidden.
    setMaximumHeight(nonDetailsHeight_);
    resize(width(), nonDetailsHeight_);
  }
  detailsButton_->setText(caption);
  // Disabled while hidden, the box cannot take the focus.
  detailsBox_->setEnabled(visible);
}

void ErrorReportDialog::placeControls() {
  // right is the width added beyond the design: at a width of 583 it is 100, and the buttons move
  // to x 503.
  const int right = width() - kDesignWidth;
  for (QPushButton* button : {okButton_, sendButton_, saveButton_, detailsButton_})
    button->move(403 + right, button->y());
  noticeBox_->resize(332 + right, noticeBox_->height());
  detailsLine_->resize(473 + right, detailsLine_->height());
  // Only the shown box follows the dialog's height; the hidden one keeps the height it had.
  if (detailsVisible_)
    detailsBox_->resize(472 + right, height() - kDetailsTop - kDetailsBottomGap);
  else
    detailsBox_->resize(472 + right, detailsBox_->height());
}

void ErrorReportDialog::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  placeControls();
  fitNoticeScrollBars();
}

void ErrorReportDialog::fitNoticeScrollBars() {
  const int lineHeight = QFontMetrics(noticeBox_->font()).height();
  // For a plain text document the layout's height counts lines, wrapped lines included, so this is
  // the number of displayed lines.
  const int lines = std::max(noticeBox_->document()->blockCount(),
                             static_cast<int>(noticeBox_->document()->documentLayout()->documentSize().height()));
  // The scroll bar appears only when the lines need more room than the viewport has: 8 lines of 13
  // pixels need 104, which is more than a 100-pixel viewport.
  noticeBox_->setVerticalScrollBarPolicy(noticeBox_->viewport()->height() < lines * lineHeight ? Qt::ScrollBarAlwaysOn
                                                                                           : Qt::ScrollBarAlwaysOff);
}

void ErrorReportDialog::paintEvent(QPaintEvent* event) {
  QDialog::paintEvent(event);
  // The system's icon size: 32 pixels, whatever the style's message boxes use.
  constexpr int size = 32;
  QPainter painter(this);
  // The icon goes 15 pixels left of the notice, at x 56 − 32 − 15 = 9, level with the notice's
  // top.
  painter.drawPixmap(noticeBox_->x() - size - 15, noticeBox_->y(),
                     style()->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, this).pixmap(size, size));
}

// ---------------------------------------------------------------- actions

bool ErrorReportDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // Any other modifier held with Ctrl still matches. The key is consumed, so the boxes never
    // copy just a selection, and the whole report is copied instead.
    if (key->key() == Qt::Key_C && (key->modifiers() & Qt::ControlModifier)) {
      RunGuarded([this] {
        copyReportToClipboard();
        QApplication::beep();
      });
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void ErrorReportDialog::onDetailsClicked() { setDetailsVisible(!detailsVisible_); }

void ErrorReportDialog::onSaveClicked() {
  const DateTime now = ReportClock().Now();
  const std::filesystem::path proposed =
      AutomaticLogFileName(LogFolder(), ExecutableFileName(), now);
  // The dialog opens in LOG beside the program, made again when it is gone.
  std::error_code ec;
  // A failure to create the folder is ignored; the file dialog opens anyway.
  std::filesystem::create_directories(proposed.parent_path(), ec);
  const DialogFolder folder(proposed.parent_path());
  QFileDialog dialog(this, QStringLiteral("Save log as..."), folder.folderText(),
                     QStringLiteral("Log Files (*.log);;All files (*)"));
  dialog.setObjectName(names::kSaveDialog);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  // No overwrite question is asked, since saving appends to the file.
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setDefaultSuffix(QStringLiteral("log"));
  dialog.selectFile(folder.fileText(proposed));
  // Cancelling, or accepting with no file, leaves without writing anything.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  // Appends to an existing file, never replaces it.
  const std::filesystem::path chosen = folder.fromDialog(dialog.selectedFiles().constFirst());
  // Only a failed write reaches the message box below.
  if (SaveReport(chosen, ToStdString(reportAsText()), now)) return;
  QMessageBox failed(QMessageBox::Critical, ToQString(ApplicationTitle(ExecutableFileName())),
                     QStringLiteral("The report could not be written to %1.").arg(ToQString(chosen.string())),
                     QMessageBox::Ok, this);
  failed.setObjectName(names::kSaveFailedMessage);
  failed.exec();
}

void ErrorReportDialog::onSendClicked() {
  const TextLookup& texts = ReportSetup().texts;
  // Without a text lookup the subject is "-text-".
  const QString subject = ToQString(texts ? texts(text_id::MailSubject) : std::string("-text-"));
  // The keeper restores the active window when this function ends, by a throw as well.
  ActiveWindowKeeper keeper;
  // xdg-email opens the desktop's mail client with the message prepared; the
  // user sends it from there.
  QProcess mail;
  mail.start(QStringLiteral("xdg-email"), {QStringLiteral("--subject"), subject, QStringLiteral("--body"),
                                           reportAsText(), ToQString(constants::SupportAddress)});
  // The mail client gets 10 seconds to start and 60 to finish; a crash or a non-zero exit code is
  // reported as an exception.
  if (!mail.waitForStarted(10'000)) throw std::runtime_error("The mail client could not be started");
  if (!mail.waitForFinished(60'000) || mail.exitStatus() != QProcess::NormalExit || mail.exitCode() != 0)
    throw std::runtime_error("The mail client refused the message");
}

}  // namespace pexo::ui
