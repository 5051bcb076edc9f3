// Where every error that escapes a window handler ends: the report dialog
// `ErrorReportDialog`, or the plain error message when a report is already showing.
#pragma once

#include <exception>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/base/clock.h"
#include "engine/game/game.h"

namespace pexo::ui {

// What the report needs from the program; set once at start.
struct ExceptionReportSetup {
  // Where the day's log files go: the copy's LOG; empty: the LOG of the copy
  // of the running executable, found when a log is written.
  std::filesystem::path logFolder;
  // The executable's full path, its file name ("pexo_oxep") naming the log
  // files; empty means the running executable.
  std::filesystem::path executablePath;
  // Language texts (101 is the mail subject); empty gives "-text-".
  TextLookup texts;
  // Where the date of the day's log file comes from.
  const Clock* clock = nullptr;
  // Keeps what can still be kept (the recovery copy of a game in progress)
  // when an error ends the program; it must not throw.
  std::function<void()> keepBeforeFatalEnd;
};

// Installs the report as the program's error handler: records the stack of
// every throw and follows the focus from now on, and shows an error that
// escapes `main` as the platform's "Application Error" box before ending with
// exit code 1.
void InstallExceptionHandler(ExceptionReportSetup setup);
// Stops recording and following, and gives uncaught errors back to the runtime.
void RemoveExceptionHandler();

const ExceptionReportSetup& ReportSetup();

// Shows `error` in the report dialog, or as the plain error message while a
// report dialog is already showing. Nothing happens for an empty pointer.
void ExceptionHandler(std::exception_ptr error);
// `ExceptionHandler` with the exception being handled; for catch blocks.
void ReportCurrentException() noexcept;

// True while a report dialog is shown.
bool DialogShowing();

}  // namespace pexo::ui
