// The error report dialog: a short notice that the program may now be
// unstable, and below it the technical report, which is built after the
// dialog has appeared and written to the day's log file at once. The report
// can be copied (Ctrl+C), saved (appended to a chosen file) and handed to the
// mail client. Its texts are fixed English texts, not translated.
#pragma once

#include <QDialog>
#include <QPointer>
#include <exception>
#include <string>
#include <vector>

#include "engine/errors/exception_log.h"
#include "engine/errors/exception_report.h"

class QFrame;
class QPlainTextEdit;
class QPushButton;

namespace pexo::ui {

class ErrorReportDialog : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kReportColumnCount = kReportColumns;
  static constexpr char kBlockSeparatorChar = '-';

  explicit ErrorReportDialog(QWidget* parent = nullptr);

  // Creates, fills and shows the dialog for `error`, modally.
  static void showException(std::exception_ptr error);
  // Follows the focus through the program's windows (until called with
  // false), so that a report made while no control has the focus (after a
  // menu click, or a file dialog just closed) names the one that had it last.
  static void followFocus(bool follow);

  bool detailsVisible() const { return detailsVisible_; }
  void setDetailsVisible(bool visible);
  QString reportAsText() const;
  void copyReportToClipboard();

  // Fills the notice and the header of the details for `error`.
  void fillReport(const ReportedError& error);

 signals:
  // The details are built and the log is written.
  void detailsBuilt();

 protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void onShown();
  void buildDetails();
  void fitNoticeScrollBars();
  void addLines(const std::vector<std::string>& lines);
  void disableReportActions();
  void enableReportActions();
  void onDetailsClicked();
  void onSaveClicked();
  void onSendClicked();
  void placeControls();

  QPushButton* okButton_ = nullptr;
  QPushButton* sendButton_ = nullptr;
  QPushButton* saveButton_ = nullptr;
  QPushButton* detailsButton_ = nullptr;
  QPlainTextEdit* noticeBox_ = nullptr;
  QFrame* detailsLine_ = nullptr;
  QPlainTextEdit* detailsBox_ = nullptr;

  bool detailsVisible_ = false;
  long threadId_ = 0;
  QPointer<QWidget> lastActiveControl_;
  // Client height with the details hidden (0 until first measured), and with them shown.
  int nonDetailsHeight_ = 0;
  int fullHeight_ = 0;
  ReportData data_;
  // The report as the memos show it: the notice with CR LF line ends, and
  // the lines of the details.
  std::string notice_;
  std::vector<std::string> details_;
};

}  // namespace pexo::ui
