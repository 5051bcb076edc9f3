// The day's exception log: names, byte-order mark, entry layout, and files
// that cannot be written.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "engine/base/clock.h"
#include "engine/errors/exception_log.h"
#include "test_support.h"

namespace pexo {
namespace {

// The rule line of 78 '=' that frames the stamp line of each entry.
const std::string kRule(78, '=');

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Builds the expected stamp line: "= " and the stamp, padded with spaces to 76 characters, then "
// =" and CR LF, which makes 80 bytes; a stamp longer than 74 characters would be cut short.
std::string Stamp(DateTime now) {
  std::string stamp = "= " + ReportStamp(now);
  stamp.resize(76, ' ');
  return stamp + " =\r\n";
}

class ExceptionLogTest : public ::testing::Test {
 protected:
  test::TempDir dir_;
  // A clock the tests set and advance by hand from a fixed moment, so that stamps and file names
  // can be predicted.
  ManualClock clock_{EncodeDateTime({2011, 1, 18, 9, 5, 7, 0})};
  std::filesystem::path file_ = dir_.path() / "day.log";
};

TEST_F(ExceptionLogTest, AutomaticNameHoldsTheDate) {
  // The name is the folder, then the program file name with its ".exe" kept, then "-vynimka-", the
  // date as YYYY-MM-DD and ".log".
  EXPECT_EQ(AutomaticLogFileName("/p/LOG", "pexo_oxep.exe", clock_.Now()),
            std::filesystem::path("/p/LOG/pexo_oxep.exe-vynimka-2011-01-18.log"));
}

TEST_F(ExceptionLogTest, FirstReportStartsTheFileWithTheMarkAndTheSecondFollowsAfterAnEmptyLine) {
  const DateTime now = clock_.Now();
  WriteReportToLog(file_, "first\r\nsecond line", now);
  // A new file starts with the UTF-8 byte-order mark, then a rule, the stamp, a second rule and
  // the report, whose last line also gets a CR LF.
  const std::string first = "\xEF\xBB\xBF" + kRule + "\r\n" + Stamp(now) + kRule + "\r\nfirst\r\nsecond line\r\n";
  EXPECT_EQ(ReadAll(file_), first);
  EXPECT_EQ(Stamp(now).size(), 80u);  // "= " + 74 + " =" + CR LF

  // A later entry in the same file comes after an empty CR LF line and gets no second mark.
  WriteReportToLog(file_, "again\r\n", now);
  EXPECT_EQ(ReadAll(file_), first + "\r\n" + kRule + "\r\n" + Stamp(now) + kRule + "\r\nagain\r\n");
}

TEST_F(ExceptionLogTest, AnEmptyExistingFileGetsNeitherMarkNorEmptyLine) {
  // A file that exists but is empty gets no mark and no leading empty line.
  test::WriteFile(file_, std::string());
  WriteReportToLog(file_, "x", clock_.Now());
  EXPECT_EQ(ReadAll(file_), kRule + "\r\n" + Stamp(clock_.Now()) + kRule + "\r\nx\r\n");
}

TEST_F(ExceptionLogTest, LinesAreSplitAtEveryBreakAndLoseTrailingBlanksOnly) {
  const std::string report =
      "message line one\nline two\rline three\r\n"
      "[00400000] /usr/bin/pexo_oxep   \t\r\n"
      "           (no module version info)  \r\n"
      "\r\n"
      "Ž last  ";
  const std::string entry = LogEntry(report, clock_.Now(), false);
  // Skips the first rule, finds the second one, and steps past it and its CR LF to reach the
  // report body.
  const std::string body = entry.substr(entry.find(kRule, kRule.size()) + kRule.size() + 2);
  // LF, CR and CR LF each end a line and come out as CR LF; trailing spaces and tabs are dropped,
  // leading ones and empty lines stay.
  EXPECT_EQ(body,
            "message line one\r\nline two\r\nline three\r\n"
            "[00400000] /usr/bin/pexo_oxep\r\n"
            "           (no module version info)\r\n"
            "\r\n"
            "Ž last\r\n");
}

TEST_F(ExceptionLogTest, ReportsBeforeAndAfterMidnightGoToTwoFiles) {
  test::TempDir program;
  std::filesystem::create_directory(program.path() / "LOG");
  // 400 ms before midnight; 800 ms later the clock is 400 ms into the next day, so the second
  // report goes to the next day's file.
  clock_.Set(EncodeDateTime({2026, 3, 31, 23, 59, 59, 600}));
  auto write = [&](const char* report) {
    WriteReportToLog(AutomaticLogFileName(program.path() / "LOG", "pexo_oxep", clock_.Now()), report, clock_.Now());
  };
  write("before");
  clock_.AdvanceMs(800);
  write("after");
  const std::string before = ReadAll(program.path() / "LOG" / "pexo_oxep-vynimka-2026-03-31.log");
  const std::string after = ReadAll(program.path() / "LOG" / "pexo_oxep-vynimka-2026-04-01.log");
  EXPECT_NE(before.find("before\r\n"), std::string::npos);
  EXPECT_EQ(before.find("after"), std::string::npos);
  // The next day's file is new, so it must begin with the mark.
  EXPECT_EQ(after.rfind("\xEF\xBB\xBF", 0), 0u);
  EXPECT_NE(after.find("after\r\n"), std::string::npos);
}

TEST_F(ExceptionLogTest, AFileThatCannotBeWrittenIsLeftAloneSilently) {
  // A missing LOG folder, and a "folder" that is a file.
  const std::filesystem::path missing = dir_.path() / "LOG" / "x.log";
  EXPECT_NO_THROW(WriteReportToLog(missing, "r", clock_.Now()));
  EXPECT_FALSE(std::filesystem::exists(missing));
  test::WriteFile(dir_.path() / "plain", std::string("data"));
  EXPECT_NO_THROW(WriteReportToLog(dir_.path() / "plain" / "x.log", "r", clock_.Now()));
  EXPECT_EQ(ReadAll(dir_.path() / "plain"), "data");

  // A file another writer holds: nothing is added, and it is not replaced.
  test::WriteFile(file_, std::string("held"));
  // Takes an exclusive flock through another descriptor, so the log finds the file held.
  const int holder = ::open(file_.c_str(), O_WRONLY);
  ASSERT_GE(holder, 0);
  ASSERT_EQ(::flock(holder, LOCK_EX), 0);
  // Must return without adding to the held file or replacing it.
  WriteReportToLog(file_, "r", clock_.Now());
  ::close(holder);
  EXPECT_EQ(ReadAll(file_), "held");
}

}  // namespace
}  // namespace pexo
