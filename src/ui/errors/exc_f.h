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

class TForm_exc : public QDialog {
  Q_OBJECT

 public:
  static constexpr int ReportColumns = kReportColumns;
  static constexpr char BlockSeparatorChar = '-';

  explicit TForm_exc(QWidget* parent = nullptr);

  // Creates, fills and shows the dialog for `error`, modally.
  static void ShowException(std::exception_ptr error);
  // Follows the focus through the program's windows (until called with
  // false), so that a report made while no control has the focus (after a
  // menu click, or a file dialog just closed) names the one that had it last.
  static void FollowFocus(bool follow);

  bool DetailsVisible() const { return FDetailsVisible; }
  void SetDetailsVisible(bool visible);
  QString ReportAsText() const;
  void CopyReportToClipboard();

  // Fills the notice and the header of the details for `error`.
  void Fill(const ReportedError& error);

 signals:
  // The details are built and the log is written.
  void detailsBuilt();

 protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormShow();
  void BuildDetails();
  void FitTextMemoScrollbars();
  void AddLines(const std::vector<std::string>& lines);
  void DisableReportActions();
  void EnableReportActions();
  void DetailsBtnClick();
  void SaveBtnClick();
  void SendBtnClick();
  void placeControls();

  QPushButton* OkBtn = nullptr;
  QPushButton* SendBtn = nullptr;
  QPushButton* SaveBtn = nullptr;
  QPushButton* DetailsBtn = nullptr;
  QPlainTextEdit* TextMemo = nullptr;
  QFrame* BevelDetails = nullptr;
  QPlainTextEdit* DetailsMemo = nullptr;

  bool FDetailsVisible = false;
  long FThreadID = 0;
  QPointer<QWidget> FLastActiveControl;
  // Client height with the details hidden (0 until first measured), and with them shown.
  int FNonDetailsHeight = 0;
  int FFullHeight = 0;
  ReportData data_;
  // The report as the memos show it: the notice with CR LF line ends, and
  // the lines of the details.
  std::string notice_;
  std::vector<std::string> details_;
};

}  // namespace pexo::ui
