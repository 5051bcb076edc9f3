/*
 * Builds the error report. DescribeError turns a caught exception into a type, a message, an
 * address, a thread and the stack recorded at its throw. NoticeText writes the notice for the
 * player. ReportHeader gives the detail lines shown at once, and ComposeReport gives the slower
 * ones: threads, stacks, system, modules and controls. ReportAsText joins the notice and the
 * detail lines with CR LF, and SaveReport appends that text through the log writer, then checks
 * how much the file grew.
 */
#include "engine/errors/exception_report.h"

#include <cctype>
#include <cxxabi.h>
#include <typeinfo>

#include "engine/base/global.h"
#include "engine/errors/exception_log.h"
#include "engine/errors/system_info.h"

namespace pexo {
namespace {

constexpr std::string_view kCrLf = "\r\n";
// The indentation of the module list's second lines.
const std::string kIndent(11, ' ');

// Turns CR LF, a lone CR and a lone LF into CR LF each; "a", CR, "b", LF, "c", CR LF, "d" becomes
// four CR LF-ended lines.
std::string WithCrLf(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      out += kCrLf;
      // Skips the LF of a CR LF pair so the break is not doubled.
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else if (text[i] == '\n') {
      out += kCrLf;
    } else {
      out += text[i];
    }
  }
  return out;
}

// Each stack block holds the title, a generation stamp, one FrameLine per address with the
// innermost first, and a separator.
void AddStack(std::vector<std::string>& lines, const char* title, const StackTrace& trace) {
  lines.push_back(title);
  lines.push_back("Stack list, generated " + ReportStamp(trace.stamp));
  for (CodeAddress frame : trace.frames) lines.push_back(FrameLine(frame));
  lines.push_back(BlockSeparator());
}

}  // namespace

ReportedError DescribeError(std::exception_ptr error) {
  ReportedError reported;
  reported.threadId = CurrentThreadId();
  const void* object = nullptr;
  try {
    // Rethrowing is how the object inside an exception_ptr is reached; the handlers below read its
    // type and message.
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    // dynamic_cast to const void* gives the address of the most-derived object, the same form
    // ThrowRecord stores, so the two can be compared by identity.
    object = dynamic_cast<const void*>(&e);
    reported.details.className = DemangledTypeName(typeid(e).name());
    reported.details.message = e.what();
  } catch (...) {
    // For throws not derived from std::exception, the ABI call names the type currently being
    // handled.
    const std::type_info* type = abi::__cxa_current_exception_type();
    reported.details.className = type ? DemangledTypeName(type->name()) : "unknown";
  }
  // Other thrown objects cannot be told apart by address: the latest throw
  // of their type is theirs.
  const std::optional<ThrowRecord> record = RecordedThrow(object);
  // The record is used only when it belongs to this error: the same object address for
  // std::exception types, otherwise the same type name. Without a match, the thread stays the
  // catching one, the address stays 0 and there is no stack.
  if (record && (object ? record->object == object : record->typeName == reported.details.className)) {
    reported.details.address = record->address;
    reported.threadId = record->threadId;
    reported.stack = record->trace;
  }
  return reported;
}

std::string EnsureFullStop(std::string_view message) {
  std::string text(message);
  if (text.empty() || text.back() != '.') text += '.';
  return text;
}

std::string PlainErrorText(std::string_view message) {
  std::string text(message);
  // Unlike EnsureFullStop, empty text stays empty. "Saved." and "Done!" stay as they are, while
  // "Disk full" becomes "Disk full.".
  if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
  return text;
}

std::string ApplicationTitle(std::string_view executableFileName) {
  // Without a dot, find returns npos and substr takes the whole name. The first character keeps
  // its case, so "PEXO.exe" gives "Pexo".
  std::string title(executableFileName.substr(0, executableFileName.find('.')));
  for (std::size_t i = 1; i < title.size(); ++i)
    title[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(title[i])));
  return title;
}

std::string NoticeText(const ExceptionDetails& error) {
  std::string text;
  text.append("There was an error during the execution of this program.").append(kCrLf);
  text.append("The application might become unstable and even useless.").append(kCrLf);
  text.append("It's recommended that you save your work and close this application.").append(kCrLf);
  text.append(kCrLf);
  // A std::exception's message gets a full stop and its own line breaks become CR LF; a thrown
  // object without a message is named by its class.
  text += WithCrLf(error.message ? EnsureFullStop(*error.message) : error.className);
  return text;
}

std::string BlockSeparator() { return std::string(kReportColumns, '-'); }

std::vector<std::string> ReportHeader(const ReportData& data) {
  std::vector<std::string> lines;
  lines.push_back(BlockSeparator());
  lines.push_back("Exception log with detailed tech info. Generated on " + ReportStamp(data.generatedOn) + ".");
  lines.push_back("You may send it to the application vendor, helping him to understand what had happened.");
  lines.push_back(" Application title: " + data.applicationTitle);
  lines.push_back(" Application file: " + data.applicationFile);
  lines.push_back(BlockSeparator());
  lines.push_back("Exception class: " + data.error.className);
  if (data.error.message) lines.push_back("Exception message: " + EnsureFullStop(*data.error.message));
  lines.push_back("Exception address: " + HexNumber(data.error.address));
  lines.push_back(BlockSeparator());
  return lines;
}

std::vector<std::string> ComposeReport(const ReportData& data) {
  std::vector<std::string> lines;
  lines.push_back("Main thread ID = " + std::to_string(data.mainThreadId));
  lines.push_back("Exception thread ID = " + std::to_string(data.exceptionThreadId));
  lines.push_back(BlockSeparator());
  // A stack block appears only when that stack was recorded, the throw's first and then the main
  // thread's.
  if (data.exceptionStack) AddStack(lines, "Exception stack", *data.exceptionStack);
  if (data.mainStack) AddStack(lines, "Call stack for main thread", *data.mainStack);

  lines.push_back(SystemLine());
  lines.push_back(ProcessorLine(QueryProcessor()));
  lines.push_back(MemoryLine());
  // A 1920 by 1080 display at 32 bits gives "Display  : 1920x1080 pixels, 32 bpp".
  lines.push_back("Display  : " + std::to_string(data.display.width) + "x" + std::to_string(data.display.height) +
                  " pixels, " + std::to_string(data.display.bitsPerPixel) + " bpp");
  lines.push_back(BlockSeparator());

  const std::vector<LoadedModule> modules = LoadedModules();
  if (!modules.empty()) {
    lines.push_back("List of loaded modules:");
    for (const LoadedModule& module : modules) {
      lines.push_back("[" + HexNumber(module.base) + "] " + module.path);
      // Position-independent modules ask for no address of their own.
      const bool moved = module.preferredBase != 0 && module.preferredBase != module.base;
      // A moved module shows its preferred base in angle brackets; otherwise the second line
      // starts with 11 spaces. A position-independent library links at 0 and never counts as
      // moved.
      const std::string imageBase = moved ? "<" + HexNumber(module.preferredBase) + "> " : kIndent;
      // Version data exists only for the program's own file, matched by exact path; every other
      // module reads "(no module version info)".
      if (module.path == data.applicationFile && !data.programVersion.empty()) {
        lines.push_back(imageBase + data.programVersion + " - " + data.programVersion);
        if (!data.programDescription.empty()) lines.push_back(kIndent + data.programDescription);
      } else {
        lines.push_back(imageBase + "(no module version info)");
      }
    }
    lines.push_back(BlockSeparator());
  }

  // The block is left out when no control is focused; each control shows as its class name and its
  // quoted object name.
  if (!data.activeControls.empty()) {
    lines.push_back("Active Controls hierarchy:");
    for (const ControlName& control : data.activeControls)
      lines.push_back(control.className + " \"" + control.objectName + "\"");
    lines.push_back(BlockSeparator());
  }
  return lines;
}

bool SaveReport(const std::filesystem::path& file, std::string_view report, DateTime now) {
  std::error_code ec;
  std::uintmax_t had = std::filesystem::file_size(file, ec);
  // A missing or unreadable file counts as empty before the write.
  if (ec) had = 0;
  WriteReportToLog(file, report, now);
  // The log writer stays silent; what it wrote shows in the file's size (a
  // new file also got the byte-order mark).
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  // The entry is rebuilt with the same time and the same blank-line choice, so its size is what a
  // full write adds. A 100-byte file with a 500-byte entry must reach at least 600 bytes.
  return !ec && size >= had + LogEntry(report, now, had > 0).size();
}

std::string ReportAsText(std::string_view notice, const std::vector<std::string>& details) {
  std::string text(notice);
  // A notice not already ending in CR LF gets one, and one empty line follows, so "abc" becomes
  // "abc", CR LF, CR LF before the details.
  if (text.size() < 2 || text.compare(text.size() - 2, 2, kCrLf) != 0) text += kCrLf;
  text += kCrLf;
  for (const std::string& line : details) text.append(line).append(kCrLf);
  return text;
}

}  // namespace pexo
