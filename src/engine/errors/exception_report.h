// The text of the error report: the notice shown to the player and the
// technical details (error data, call stacks, system data, loaded modules,
// the chain of focused controls). The window supplies what only it knows
// (the display, the focused controls) as plain values.
#pragma once

#include <cstdint>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/datetime.h"
#include "engine/errors/stack_trace.h"

namespace pexo {

// The error as the report shows it.
struct ExceptionDetails {
  // The demangled C++ type of the thrown object.
  std::string className;
  // The message of a std::exception; other thrown objects have none and
  // their class name stands in for it.
  std::optional<std::string> message;
  CodeAddress address = 0;
};

// An error as caught, with what was recorded when it was thrown.
struct ReportedError {
  ExceptionDetails details;
  long threadId = 0;
  // The stack at the throw, when it was recorded.
  std::optional<StackTrace> stack;
};

// Names the error held by `error` (its type, message and the address it was
// thrown from) and finds its recorded stack.
ReportedError DescribeError(std::exception_ptr error);

struct DisplayInfo {
  int width = 0, height = 0, bitsPerPixel = 0;
};

struct ControlName {
  std::string className;
  std::string objectName;
};

// Everything the report is built from.
struct ReportData {
  DateTime generatedOn = 0;
  std::string applicationTitle;
  std::string applicationFile;
  // The four numbers of the build ("1.0.0.3"), shown beside the program's
  // own file in the module list.
  std::string programVersion;
  std::string programDescription;
  ExceptionDetails error;
  long mainThreadId = 0;
  long exceptionThreadId = 0;
  std::optional<StackTrace> exceptionStack;
  std::optional<StackTrace> mainStack;
  DisplayInfo display;
  // The focused control first, then its parents up to the window.
  std::vector<ControlName> activeControls;
};

// `message` with "." appended unless it already ends with one ("" gives ".").
std::string EnsureFullStop(std::string_view message);

// The text of the plain error message box: a full stop is appended when the
// last character's code is above that of "." (so "!" or "?" stay as they are).
std::string PlainErrorText(std::string_view message);

// The title the platform derives from the executable: its name up to the
// first ".", every character after the first in lower case.
std::string ApplicationTitle(std::string_view executableFileName);

// The notice at the top of the dialog, lines ended by CR LF: the three fixed
// sentences, an empty line and the message (or the class name).
std::string NoticeText(const ExceptionDetails& error);

// The details shown at once: header and the error's class, message and address.
std::vector<std::string> ReportHeader(const ReportData& data);

// The details built after the dialog has appeared: thread ids, stacks,
// system, processor, memory, display, modules and focused controls.
std::vector<std::string> ComposeReport(const ReportData& data);

// The whole report: the notice, an empty line and every detail line, each
// ended by CR LF.
std::string ReportAsText(std::string_view notice, const std::vector<std::string>& details);

// The Save button's writing: appends the report to `file` as the day's log
// takes it (`WriteReportToLog`), and tells whether the whole entry got there.
// A file that cannot be created or opened, one that another writer holds and
// a short write are false.
bool SaveReport(const std::filesystem::path& file, std::string_view report, DateTime now);

// A line of 78 "-".
std::string BlockSeparator();

}  // namespace pexo
