/*
 * Builds and runs the modal error report dialog. ShowException describes the error, records the
 * control that had the focus, fills the notice and the header of the details, then runs the
 * dialog. Once it is shown, FormShow disables Send and Save and queues BuildDetails, which appends
 * the rest of the report and writes it to the log. The notice_ text and the details_ lines, kept
 * next to the memos, are what ReportAsText joins for copying, saving and mailing. A file-wide
 * focus history, fed only while FollowFocus is on, lets a report name the last focused control
 * when none has the focus now.
 */
#include "ui/errors/exc_f.h"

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
#include "engine/errors/exception_log.h"
#include "engine/language/text_ids.h"

namespace pexo::ui {
namespace {

// The client area as laid out; controls keep their distances to the edges
// they are anchored to.
constexpr int kDesignWidth = 483;
constexpr int kDesignHeight = 283;
constexpr int kDetailsTop = 129;
constexpr int kDetailsBottomGap = 3;

// Every button is 75 by 25 at x 403 in the design layout; placeControls later shifts x by how much
// wider the dialog is than kDesignWidth.
QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, int y, const QString& hint) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setGeometry(403, y, 75, 25);
  button->setToolTip(hint);
  return button;
}

// The new memo is read-only, and its parent takes ownership of it.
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

// Joins with '\n' and no trailing newline, so each line becomes one paragraph of the memo.
QString Lines(const std::vector<std::string>& lines) {
  QStringList list;
  for (const std::string& line : lines) list << ToQString(line);
  return list.join(QLatin1Char('\n'));
}

// A clock set in the report setup wins; otherwise a function-local SystemClock is used, created on
// first use.
const Clock& ReportClock() {
  static const SystemClock system;
  return ReportSetup().clock ? *ReportSetup().clock : system;
}

// Only the last component of the configured executable path; it goes into the window title and the
// log file names.
std::string ExecutableFileName() { return ReportSetup().executablePath.filename().string(); }

// The controls that had the focus, the latest last; one destroyed drops out.
std::vector<QPointer<QWidget>> focusHistory;
// The focusChanged connection made by FollowFocus; it is disconnected before each new one, so at
// most one follower is active.
QMetaObject::Connection focusFollower;

// Moves `now` to the end of the history. It first drops entries whose widget is gone and any
// earlier entry for `now`, then the oldest one once 16 are kept, so each widget appears once. For
// example, with 16 live entries and a new widget, the first entry is erased and the new one
// becomes the 16th.
void NoteFocus(QWidget* now) {
  // A few are enough to get past the dialogs that have closed since.
  constexpr std::size_t kKept = 16;
  // A null `now` means the focus left the program's widgets, and it changes nothing.
  if (!now) return;
  std::erase_if(focusHistory, [now](const QPointer<QWidget>& control) { return !control || control == now; });
  if (focusHistory.size() == kKept) focusHistory.erase(focusHistory.begin());
  focusHistory.emplace_back(now);
}

// The control with the focus in the active window; when none has it, the
// one that had it last in a window still shown.
QWidget* FocusedControl() {
  QWidget* active = QApplication::activeWindow();
  // Without an active window, the application-wide focus widget is asked instead.
  if (QWidget* focused = active ? active->focusWidget() : QApplication::focusWidget()) return focused;
  // Newest first. Entries whose widget was destroyed are null and skipped, and a control whose
  // window is hidden (a closed dialog) is passed over.
  for (auto control = focusHistory.rbegin(); control != focusHistory.rend(); ++control)
    if (*control && (*control)->window()->isVisible()) return *control;
  return nullptr;
}

// The mail hand-over leaves the program's windows as they were.
class ActiveWindowKeeper {
 public:
  // A QPointer, so a window destroyed while the mail client runs is not reactivated.
  ActiveWindowKeeper() : window_(QApplication::activeWindow()) {}
  ~ActiveWindowKeeper() {
    // Being a local of SendBtnClick, this also runs when that handler throws.
    if (window_) window_->activateWindow();
  }

 private:
  QPointer<QWidget> window_;
};

}  // namespace

TForm_exc::TForm_exc(QWidget* parent) : QDialog(parent) {
  // FormCreate
  setObjectName(QStringLiteral("Form_exc"));
  // Title bar, system menu and close button only: no minimise or maximise.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  // Blocks input to every other window of the program while shown.
  setWindowModality(Qt::ApplicationModal);
  // MS Sans Serif is a narrow face: the notice's sentences fit on one line
  // each only in a condensed stand-in.
  QFont font(QStringLiteral("DejaVu Sans Condensed"));
  font.setPixelSize(11);
  setFont(font);
  setMinimumWidth(200);
  // Starts at the design size, which placeControls treats as an offset of zero.
  resize(kDesignWidth, kDesignHeight);

  OkBtn = MakeButton(this, "OkBtn", QStringLiteral("&OK"), 4, QString());
  // Enter triggers OK, which accepts and ends exec().
  OkBtn->setDefault(true);
  connect(OkBtn, &QPushButton::clicked, this, &QDialog::accept);
  SendBtn = MakeButton(this, "SendBtn", QStringLiteral("&Send"), 32,
                       QStringLiteral("Send bug report using default mail client"));
  connect(SendBtn, &QPushButton::clicked, this, Guarded(this, &TForm_exc::SendBtnClick));
  SaveBtn = MakeButton(this, "SaveBtn", QStringLiteral("&Save"), 60, QStringLiteral("Save bug report"));
  connect(SaveBtn, &QPushButton::clicked, this, Guarded(this, &TForm_exc::SaveBtnClick));
  DetailsBtn = MakeButton(this, "DetailsBtn", QStringLiteral("&Details"), 88,
                          QStringLiteral("Show or hide additional information"));
  // Disabled until BuildDetails finishes, so the details cannot be toggled while they are being
  // built.
  DetailsBtn->setEnabled(false);
  connect(DetailsBtn, &QPushButton::clicked, this, Guarded(this, &TForm_exc::DetailsBtnClick));

  TextMemo = MakeMemo(this, "TextMemo");
  // The 56-pixel left margin leaves room for the icon paintEvent draws.
  TextMemo->setGeometry(56, 8, 332, 105);
  TextMemo->setFrameShape(QFrame::NoFrame);
  TextMemo->setToolTip(QStringLiteral("Use Ctrl+C to copy the report to the clipboard"));
  // Notice lines wrap and never scroll sideways; FitTextMemoScrollbars manages only the vertical
  // bar.
  TextMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

  BevelDetails = new QFrame(this);
  BevelDetails->setObjectName(QStringLiteral("BevelDetails"));
  BevelDetails->setFrameStyle(QFrame::HLine | QFrame::Sunken);
  // Its top, 119, becomes the collapsed dialog height in SetDetailsVisible, so the dialog ends
  // just above this line.
  BevelDetails->setGeometry(3, 119, 473, 9);

  DetailsMemo = MakeMemo(this, "DetailsMemo");
  // The height set here is replaced by SetDetailsVisible and placeControls, which derive it from
  // the dialog height.
  DetailsMemo->setGeometry(4, kDetailsTop, 472, 147);
  QFont courier(QStringLiteral("Courier New"));
  courier.setStyleHint(QFont::TypeWriter);
  courier.setPixelSize(11);
  DetailsMemo->setFont(courier);
  // Report lines keep their columns: long ones scroll sideways instead of wrapping.
  DetailsMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
  DetailsMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  DetailsMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

  // Tab runs Save, notice, OK, Details, details memo, Send.
  setTabOrder(SaveBtn, TextMemo);
  setTabOrder(TextMemo, OkBtn);
  setTabOrder(OkBtn, DetailsBtn);
  setTabOrder(DetailsBtn, DetailsMemo);
  setTabOrder(DetailsMemo, SendBtn);
  // Ctrl+C copies the report from whichever control has the focus.
  for (QWidget* control : {static_cast<QWidget*>(OkBtn), static_cast<QWidget*>(SendBtn),
                           static_cast<QWidget*>(SaveBtn), static_cast<QWidget*>(DetailsBtn),
                           static_cast<QWidget*>(TextMemo), static_cast<QWidget*>(DetailsMemo)})
    control->installEventFilter(this);
  // The dialog itself is watched too, for key presses that no child takes.
  installEventFilter(this);

  FFullHeight = kDesignHeight;
  // Starts collapsed: stores the current height as the expanded one, measures FNonDetailsHeight
  // and fixes the height to it.
  SetDetailsVisible(false);
  setWindowTitle(ToQString(ApplicationTitle(ExecutableFileName())) + QStringLiteral(" - application error"));
}

// A parentless local: exec() returns when the user closes it, and it is destroyed on return.
void TForm_exc::ShowException(std::exception_ptr error) {
  const ReportedError reported = DescribeError(error);
  TForm_exc dialog;
  // Taken before exec() shows the dialog and moves the focus into it; BuildDetails walks up from
  // this control.
  dialog.FLastActiveControl = FocusedControl();
  dialog.Fill(reported);
  dialog.exec();
}

// Always drops the old connection and the history first, so calling it twice with true leaves one
// connection and an empty history. Without a QApplication, nothing is followed.
void TForm_exc::FollowFocus(bool follow) {
  QObject::disconnect(focusFollower);
  focusHistory.clear();
  if (follow && qApp)
    focusFollower = QObject::connect(qApp, &QApplication::focusChanged, qApp,
                                     [](QWidget*, QWidget* now) { NoteFocus(now); });
}

void TForm_exc::Fill(const ReportedError& error) {
  FThreadID = MainThreadId();
  // Resets all report data, so a second Fill starts clean.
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
  // notice_ keeps CR LF for the report text, while the memo gets LF line ends only.
  TextMemo->setPlainText(ToQString(notice_).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  // Runs after the new text is set, so it measures that text.
  FitTextMemoScrollbars();
  details_.clear();
  DetailsMemo->clear();
  // The details start over with just the header; BuildDetails appends the rest.
  AddLines(ReportHeader(data_));
}

void TForm_exc::AddLines(const std::vector<std::string>& lines) {
  // details_ and the memo grow together, so the copied text matches what is shown.
  details_.insert(details_.end(), lines.begin(), lines.end());
  DetailsMemo->appendPlainText(Lines(lines));
}

// Built from notice_ and details_, not read back from the memos.
QString TForm_exc::ReportAsText() const { return ToQString(pexo::ReportAsText(notice_, details_)); }

void TForm_exc::CopyReportToClipboard() { QApplication::clipboard()->setText(ReportAsText()); }

// ---------------------------------------------------------------- showing

void TForm_exc::showEvent(QShowEvent* event) {
  // The base class runs first, so the dialog is on screen before FormShow runs.
  QDialog::showEvent(event);
  RunGuarded([this] { FormShow(); });
}

void TForm_exc::FormShow() {
  DisableReportActions();
  QApplication::beep();
  // Centres the frame on the available area. For example, a 1920x1040 area has its centre at (959,
  // 519), and a 489x150 frame then gets its top left at (715, 444).
  if (QScreen* screen = this->screen())
    move(screen->availableGeometry().center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
  // The details are built once the dialog is on the screen.
  QMetaObject::invokeMethod(
      this,
      [this] {
        // Queued, this runs after the show event returns. repaint() draws the dialog at once,
        // before the slow build keeps the event loop busy.
        RunGuarded([this] {
          repaint();
          BuildDetails();
        });
      },
      Qt::QueuedConnection);
}

void TForm_exc::BuildDetails() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  DetailsMemo->setUpdatesEnabled(false);
  // Its destructor runs on every exit from BuildDetails, a throw included, so repainting, the
  // cursor, OK and Details always come back. Send and Save come back only through
  // EnableReportActions on success.
  struct Finally {
    TForm_exc* form;
    ~Finally() {
      form->DetailsMemo->setUpdatesEnabled(true);
      form->OkBtn->setEnabled(true);
      form->DetailsBtn->setEnabled(true);
      form->OkBtn->setFocus();
      QApplication::restoreOverrideCursor();
    }
  } finally{this};

  // The main thread's stack at build time, beside the stack recorded with the error.
  data_.mainStack = CurrentStack();
  if (QScreen* screen = this->screen())
    data_.display = {screen->geometry().width(), screen->geometry().height(), screen->depth()};
  data_.activeControls.clear();
  // From the last focused control up through its parents, innermost first, stopping after its
  // top-level window. For example, a button in a group box in the main window gives three entries.
  for (QWidget* control = FLastActiveControl; control; control = control->parentWidget()) {
    data_.activeControls.push_back({control->metaObject()->className(), ToStdString(control->objectName())});
    if (control->isWindow()) break;
  }
  AddLines(ComposeReport(data_));

  const DateTime now = ReportClock().Now();
  // Uses the same time for the file name and the entry, and writes before Send and Save are
  // enabled.
  WriteReportToLog(AutomaticLogFileName(ReportSetup().programFolder, ExecutableFileName(), now),
                   ToStdString(ReportAsText()), now);

  // Moves the cursor back to the start, so the view shows the header first.
  QTextCursor start = DetailsMemo->textCursor();
  start.movePosition(QTextCursor::Start);
  DetailsMemo->setTextCursor(start);
  DetailsMemo->ensureCursorVisible();
  EnableReportActions();
  // Emitted only on success; a throw above skips it and leaves Send and Save disabled.
  emit detailsBuilt();
}

void TForm_exc::DisableReportActions() {
  SendBtn->setEnabled(false);
  SaveBtn->setEnabled(false);
}

void TForm_exc::EnableReportActions() {
  SendBtn->setEnabled(true);
  SaveBtn->setEnabled(true);
}

// ---------------------------------------------------------------- layout

void TForm_exc::SetDetailsVisible(bool visible) {
  FDetailsVisible = visible;
  QString caption = DetailsBtn->text();
  // Strips the earlier arrows so they never stack. "&Details" becomes "&Details >>" when hidden,
  // and "<< &Details" when shown.
  caption.remove(QLatin1Char('<')).remove(QLatin1Char('>'));
  caption = caption.trimmed();
  if (visible) {
    // Allows at least 100 pixels of details and at most the screen height.
    setMinimumHeight(FNonDetailsHeight + 100);
    setMaximumHeight(screen() ? screen()->geometry().height() : QWIDGETSIZE_MAX);
    caption = QStringLiteral("<< ") + caption;
    // Restores the height the dialog had when the details were last hidden.
    resize(width(), FFullHeight);
    // For example, 283 - 129 - 3 gives a memo height of 151.
    DetailsMemo->resize(DetailsMemo->width(), FFullHeight - DetailsMemo->y() - kDetailsBottomGap);
  } else {
    // Saved so that showing returns to it; on the constructor's call this is the design height.
    FFullHeight = height();
    caption += QStringLiteral(" >>");
    if (FNonDetailsHeight == 0) {
      // Measured only once: the bevel's top, 119 in the design.
      FNonDetailsHeight = BevelDetails->y();
    }
    setMinimumHeight(FNonDetailsHeight);
    // Equal minimum and maximum fix the height while collapsed.
    setMaximumHeight(FNonDetailsHeight);
    resize(width(), FNonDetailsHeight);
  }
  DetailsBtn->setText(caption);
  // Disabled while hidden, so it takes no focus from Tab.
  DetailsMemo->setEnabled(visible);
}

void TForm_exc::placeControls() {
  // How much wider than the design the dialog is: 583 gives 100, putting the buttons at x 503 and
  // making the notice 432 wide. At the minimum width of 200 it is -283.
  const int right = width() - kDesignWidth;
  for (QPushButton* button : {OkBtn, SendBtn, SaveBtn, DetailsBtn}) button->move(403 + right, button->y());
  TextMemo->resize(332 + right, TextMemo->height());
  BevelDetails->resize(473 + right, BevelDetails->height());
  // Only when the details are shown does their memo follow the dialog's height.
  if (FDetailsVisible)
    DetailsMemo->resize(472 + right, height() - kDetailsTop - kDetailsBottomGap);
  else
    DetailsMemo->resize(472 + right, DetailsMemo->height());
}

void TForm_exc::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  placeControls();
  // A new width changes the wrapping, so the need for a scrollbar is checked again.
  FitTextMemoScrollbars();
}

void TForm_exc::FitTextMemoScrollbars() {
  // In a plain text edit the layout's document height counts lines. The larger of that count and
  // the paragraph count, times the line height, is compared with the viewport. For example, 8
  // lines of 13 pixels need 104, which fits a 105-pixel viewport without a bar.
  const int lineHeight = QFontMetrics(TextMemo->font()).height();
  const int lines = std::max(TextMemo->document()->blockCount(),
                             static_cast<int>(TextMemo->document()->documentLayout()->documentSize().height()));
  TextMemo->setVerticalScrollBarPolicy(TextMemo->viewport()->height() < lines * lineHeight ? Qt::ScrollBarAlwaysOn
                                                                                           : Qt::ScrollBarAlwaysOff);
}

void TForm_exc::paintEvent(QPaintEvent* event) {
  QDialog::paintEvent(event);
  // The system's icon size: 32 pixels, whatever the style's message boxes use.
  constexpr int size = 32;
  QPainter painter(this);
  // 15 pixels left of the notice and level with its top: (9, 8) in the design.
  painter.drawPixmap(TextMemo->x() - size - 15, TextMemo->y(),
                     style()->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, this).pixmap(size, size));
}

// ---------------------------------------------------------------- actions

bool TForm_exc::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // Ctrl+C, even with other modifiers, copies the whole report and is consumed, so the memos
    // never copy just their selection.
    if (key->key() == Qt::Key_C && (key->modifiers() & Qt::ControlModifier)) {
      RunGuarded([this] {
        CopyReportToClipboard();
        QApplication::beep();
      });
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TForm_exc::DetailsBtnClick() { SetDetailsVisible(!FDetailsVisible); }

void TForm_exc::SaveBtnClick() {
  const DateTime now = ReportClock().Now();
  // Proposes the name BuildDetails used for the automatic log at this time.
  const std::filesystem::path proposed =
      AutomaticLogFileName(ReportSetup().programFolder, ExecutableFileName(), now);
  // The dialog opens in LOG beside the program, made again when it is gone.
  std::error_code ec;
  // Failure only sets ec; the dialog opens anyway.
  std::filesystem::create_directories(proposed.parent_path(), ec);
  const DialogFolder folder(proposed.parent_path());
  QFileDialog dialog(this, QStringLiteral("Save log as..."), folder.Text(),
                     QStringLiteral("Log Files (*.log);;All files (*)"));
  dialog.setObjectName(QStringLiteral("SaveDialog"));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  // A name typed without an extension gets ".log".
  dialog.setDefaultSuffix(QStringLiteral("log"));
  dialog.selectFile(folder.FileText(proposed));
  // Cancel, or no selected file, ends without a message.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  // Appends to an existing file, never replaces it.
  const std::filesystem::path chosen = folder.FromDialog(dialog.selectedFiles().constFirst());
  // A false result from SaveReport is the only path to the error box.
  if (SaveReport(chosen, ToStdString(ReportAsText()), now)) return;
  QMessageBox failed(QMessageBox::Critical, ToQString(ApplicationTitle(ExecutableFileName())),
                     QStringLiteral("The report could not be written to %1.").arg(ToQString(chosen.string())),
                     QMessageBox::Ok, this);
  failed.setObjectName(QStringLiteral("SaveFailed"));
  failed.exec();
}

void TForm_exc::SendBtnClick() {
  const TextLookup& texts = ReportSetup().texts;
  // Without a text lookup, the subject is the fixed placeholder.
  const QString subject = ToQString(texts ? texts(text_id::MailSubject) : std::string("-text-"));
  ActiveWindowKeeper keeper;
  // xdg-email opens the desktop's mail client with the message prepared; the
  // user sends it from there.
  QProcess mail;
  // The body is the full report; the last argument is the recipient.
  mail.start(QStringLiteral("xdg-email"), {QStringLiteral("--subject"), subject, QStringLiteral("--body"),
                                           ReportAsText(), ToQString(std::string(constants::SupportAddress))});
  // Waits up to 10 seconds for the start and 60 for the end. A timeout, a crash or a non-zero exit
  // code throws out of the click handler.
  if (!mail.waitForStarted(10'000)) throw std::runtime_error("The mail client could not be started");
  if (!mail.waitForFinished(60'000) || mail.exitStatus() != QProcess::NormalExit || mail.exitCode() != 0)
    throw std::runtime_error("The mail client refused the message");
}

}  // namespace pexo::ui
