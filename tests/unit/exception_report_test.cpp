// The error report's texts, the stack recorded where an error is thrown, and
// the report saved to a file the player chose.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <stdexcept>

#include "engine/base/global.h"
#include "engine/base/file_io.h"
#include "engine/errors/exception_log.h"
#include "engine/errors/exception_report.h"
#include "engine/errors/stack_trace.h"
#include "test_support.h"

namespace pexo {
namespace {

TEST(ExceptionReportTest, FullStopsAndTitle) {
  struct Case {
    const char* message;
    const char* ensured;  // the dialog and the report
    const char* plain;    // the plain message box of a second error
  };
  // The ensured text adds a full stop unless the message already ends in one, so "Really!" becomes
  // "Really!." and an empty message becomes "."; the plain text does the same for "Disk full" but
  // leaves "Really!" and the empty message as they are.
  for (const Case& c : {Case{"Disk full", "Disk full.", "Disk full."}, Case{"Done.", "Done.", "Done."},
                        Case{"", ".", ""}, Case{"Really!", "Really!.", "Really!"}}) {
    EXPECT_EQ(EnsureFullStop(c.message), c.ensured) << c.message;
    EXPECT_EQ(PlainErrorText(c.message), c.plain) << c.message;
  }
  EXPECT_EQ(ApplicationTitle("pexo_oxep"), "pexo_oxep");
  // An upper-case name such as PEXO_OXEP.EXE loses its extension and comes out as Pexo_oxep, while
  // a lower-case name without an extension is kept as it is.
  EXPECT_EQ(ApplicationTitle("PEXO_OXEP.EXE"), "Pexo_oxep");
}

TEST(ExceptionReportTest, NoticeEndsWithTheMessageInCrLfLines) {
  // The third field is the exception address, here zero; the LF in the message turns into CR LF,
  // and the message gets its full stop.
  ExceptionDetails error{"pexo::InOutError", "Cannot create\nthe file", 0};
  EXPECT_EQ(NoticeText(error),
            "There was an error during the execution of this program.\r\n"
            "The application might become unstable and even useless.\r\n"
            "It's recommended that you save your work and close this application.\r\n"
            "\r\n"
            "Cannot create\r\nthe file.");
  // A thrown object that is no std::exception is named by its class.
  error.message.reset();
  // The last line of the notice is then the class name alone.
  const std::string notice = NoticeText(error);
  EXPECT_EQ(notice.substr(notice.rfind("\r\n") + 2), "pexo::InOutError");
}

TEST(ExceptionReportTest, ReportAsTextJoinsNoticeAndDetails) {
  // The notice gets a CR LF unless it already ends in one; then comes an empty line, then each
  // detail line with its own CR LF.
  EXPECT_EQ(ReportAsText("a\r\nb", {"x", "y"}), "a\r\nb\r\n\r\nx\r\ny\r\n");
  EXPECT_EQ(ReportAsText("a\r\n", {"x"}), "a\r\n\r\nx\r\n");
}

// Set by ThrowingStep to the number of its throwing line, to compare with the line in the recorded
// frame.
int throwLine = 0;

// noipa keeps the function from being inlined into its caller or merged with it, so it shows as a
// frame of its own in the trace.
[[gnu::noipa]] void ThrowingStep() {
  throwLine = __LINE__ + 1;
  throw std::runtime_error("thrown here");
}

TEST(ExceptionReportTest, TheStackIsRecordedWhereTheErrorIsThrown) {
  // Recording must be on before the throw, and it is turned off afterwards so that it does not
  // stay on for the tests that follow.
  SetThrowRecording(true);
  std::optional<ThrowRecord> record;
  try {
    ThrowingStep();
  } catch (const std::exception& error) {
    // The record is looked up by the address of the most-derived thrown object, which the
    // dynamic_cast to const void* yields.
    record = RecordedThrow(dynamic_cast<const void*>(&error));
  }
  SetThrowRecording(false);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->typeName, "std::runtime_error");
  EXPECT_EQ(record->threadId, MainThreadId());
  ASSERT_FALSE(record->trace.frames.empty());
  // The innermost frame is the function that threw, with its source line.
  const std::string first = FrameLine(record->trace.frames.front());
  EXPECT_NE(first.find("ThrowingStep()"), std::string::npos) << first;
  EXPECT_NE(first.find("(Line " + std::to_string(throwLine) + ", \"exception_report_test.cpp\")"),
            std::string::npos)
      << first;
  // A frame line begins with "(" and holds the module name padded inside braces, followed by "["
  // and the address.
  EXPECT_EQ(first.rfind("(", 0), 0u);
  EXPECT_NE(first.find("{unit_tests  } ["), std::string::npos) << first;
}

TEST(ExceptionReportTest, TheReportHoldsItsSectionsInOrder) {
  ReportData data;
  data.applicationTitle = "pexo_oxep";
  data.applicationFile = "/nowhere/pexo_oxep";
  // The address 0x1234ABCD must print as upper-case hexadecimal without a prefix.
  data.error = {"pexo::InOutError", "Cannot create x", 0x1234ABCD};
  data.mainThreadId = 10;
  data.exceptionThreadId = 10;
  data.mainStack = CurrentStack();
  data.display = {1280, 800, 24};
  data.activeControls = {
      {"QLineEdit", "M1_R11"}, {"QWidget", "JvStandardPage2"}, {"pexo::ui::TForm_main", "Form_main"}};

  // The header opens with a rule of 78 dashes; the title, class, message (with its full stop) and
  // address sit on fixed lines.
  std::vector<std::string> lines = ReportHeader(data);
  EXPECT_EQ(lines[0], std::string(78, '-'));
  EXPECT_EQ(lines[3], " Application title: pexo_oxep");
  EXPECT_EQ(lines[6], "Exception class: pexo::InOutError");
  EXPECT_EQ(lines[7], "Exception message: Cannot create x.");
  EXPECT_EQ(lines[8], "Exception address: 1234ABCD");

  lines = ComposeReport(data);
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  const std::vector<std::string> order = {"Main thread ID = 10\nException thread ID = 10\n",
                                          "Call stack for main thread\nStack list, generated ",
                                          "\nSystem   : ",
                                          "\nProcessor: ",
                                          "\nMemory: ",
                                          "\nDisplay  : 1280x800 pixels, 24 bpp\n",
                                          "\nList of loaded modules:\n[",
                                          "\n           (no module version info)\n",
                                          "\nActive Controls hierarchy:\nQLineEdit \"M1_R11\"\n"
                                          "QWidget \"JvStandardPage2\"\npexo::ui::TForm_main \"Form_main\"\n"};
  // Each part is searched for only after the end of the part before it, so the test checks the
  // order of the sections and not just that they are there.
  std::size_t at = 0;
  for (const std::string& part : order) {
    const std::size_t found = text.find(part, at);
    ASSERT_NE(found, std::string::npos) << part << "\n" << text;
    at = found + part.size();
  }
  // No recorded trace: the section is left out.
  EXPECT_EQ(text.find("Exception stack"), std::string::npos);
  // The test's own frame is in the main thread's stack.
  EXPECT_NE(text.find("TheReportHoldsItsSectionsInOrder"), std::string::npos);
}

TEST(ExceptionReportTest, TheProgramsOwnModuleShowsTheBuildsFourNumbers) {
  ReportData data;
  data.applicationFile = ExecutablePath().string();
  data.programVersion = "1.0.0.3";
  data.programDescription = "Ciselna hra PEXO - OXEP";
  std::string text;
  for (const std::string& line : ComposeReport(data)) text += line + "\n";
  // The program's own module entry gives the path, then the version twice joined by " - ", then
  // the description, with each further line indented by eleven spaces.
  const std::string entry =
      "] " + data.applicationFile + "\n           1.0.0.3 - 1.0.0.3\n           Ciselna hra PEXO - OXEP\n";
  EXPECT_NE(text.find(entry), std::string::npos) << text;
}

TEST(ExceptionReportTest, SavingTellsWhetherTheWholeReportWasWritten) {
  test::TempDir dir;
  // A fixed moment, so LogEntry can rebuild the exact expected text.
  const DateTime now = EncodeDateTime({2026, 5, 4, 10, 30, 0, 0});
  const std::filesystem::path kept = dir.path() / "kept.log";
  EXPECT_TRUE(SaveReport(kept, "first\r\n", now));
  EXPECT_TRUE(SaveReport(kept, "second\r\n", now));
  const ReadResult<Bytes> saved = ReadWholeFile(kept, 1 << 20);
  ASSERT_TRUE(saved);
  // Only the first entry has the mark in front of it; the LogEntry flag is false for the first
  // entry and true for the one that follows.
  EXPECT_EQ(std::string(saved->begin(), saved->end()),
            "\xEF\xBB\xBF" + LogEntry("first\r\n", now, false) + LogEntry("second\r\n", now, true));

  // A file another writer holds gets nothing, and saying so is the point.
  const int holder = ::open(kept.c_str(), O_WRONLY);
  ASSERT_GE(holder, 0);
  ASSERT_EQ(::flock(holder, LOCK_EX), 0);
  // While another descriptor holds an exclusive flock on the file, the save must report failure.
  EXPECT_FALSE(SaveReport(kept, "third", now));
  ::close(holder);

  // A missing folder, a folder named in place of a file and a device that refuses writes must each
  // make the save return false; for /dev/full the file opens but the write fails, so opening the
  // file alone is not enough for true.
  for (const std::filesystem::path& refused : {dir.path() / "missing" / "x.log",      // no such folder
                                               dir.path(),                            // a folder
                                               std::filesystem::path("/dev/full")})  // takes no byte
    EXPECT_FALSE(SaveReport(refused, "report", now)) << refused;
}

}  // namespace
}  // namespace pexo
