#include "ui/errors/exception_handler.h"

#include <QApplication>
#include <QMessageBox>
#include <cstdio>
#include <cstdlib>

#include "engine/base/global.h"
#include "ui/app/qt_text.h"
#include "ui/errors/error_report_dialog.h"
#include "engine/errors/exception_report.h"
#include "engine/errors/stack_trace.h"

namespace pexo::ui {
namespace {

bool dialogShowing = false;
std::terminate_handler previousTerminate = nullptr;

ExceptionReportSetup& Setup() {
  static ExceptionReportSetup setup = [] {
    // The copy's folders are the program's to give (InstallExceptionHandler);
    // without them the report looks for LOG when it writes one.
    ExceptionReportSetup defaults;
    defaults.executablePath = ExecutablePath();
    return defaults;
  }();
  return setup;
}

// An error that leaves `main` (for example while the windows are created):
// the platform's box for an uncaught error, then exit code 1.
[[noreturn]] void UncaughtError() {
  QString text = QStringLiteral("Unknown error");
  if (std::exception_ptr error = std::current_exception()) {
    const ReportedError reported = DescribeError(error);
    text = QStringLiteral("Exception %1 in module %2 at %3.\n%4\n")
               .arg(ToQString(reported.details.className), ToQString(ModuleFileName(reported.details.address)),
                    QString::asprintf("%08llX", static_cast<unsigned long long>(reported.details.address)),
                    ToQString(reported.details.message.value_or(reported.details.className)));
  }
  if (Setup().keepBeforeFatalEnd) {
    try {
      Setup().keepBeforeFatalEnd();
    } catch (...) {
      // Nothing more can be kept.
    }
  }
  if (qApp) QMessageBox::critical(nullptr, QStringLiteral("Application Error"), text);
  // No destructors: the state they would tear down is what just failed.
  std::fflush(nullptr);
  std::_Exit(1);
}

}  // namespace

void InstallExceptionHandler(ExceptionReportSetup setup) {
  if (setup.executablePath.empty()) setup.executablePath = ExecutablePath();
  Setup() = std::move(setup);
  SetThrowRecording(true);
  ErrorReportDialog::followFocus(true);
  std::terminate_handler previous = std::set_terminate(&UncaughtError);
  if (previous != &UncaughtError) previousTerminate = previous;
}

void RemoveExceptionHandler() {
  SetThrowRecording(false);
  ErrorReportDialog::followFocus(false);
  std::set_terminate(previousTerminate);
}

const ExceptionReportSetup& ReportSetup() { return Setup(); }

bool DialogShowing() { return dialogShowing; }

void ExceptionHandler(std::exception_ptr error) {
  if (!error) return;
  if (dialogShowing) {
    // No second report over the first: the plain error message instead.
    const ReportedError reported = DescribeError(error);
    const std::string title = ApplicationTitle(Setup().executablePath.filename().string());
    QMessageBox::critical(QApplication::activeWindow(), ToQString(title),
                          ToQString(PlainErrorText(reported.details.message.value_or(reported.details.className))));
    return;
  }
  dialogShowing = true;
  try {
    ErrorReportDialog::showException(error);
  } catch (...) {
    dialogShowing = false;
    throw;
  }
  dialogShowing = false;
}

void ReportCurrentException() noexcept {
  try {
    ExceptionHandler(std::current_exception());
  } catch (...) {
    // The report itself failed (out of memory, a broken display): there is
    // nothing left to tell the player with, and the program goes on.
  }
}

}  // namespace pexo::ui
