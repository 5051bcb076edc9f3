// The exception log files: every report the error dialog builds is appended
// to a file of the day in LOG beside the program, and the dialog's Save
// button appends the same entry to a file the user chooses.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/base/datetime.h"

namespace pexo {

// Width of the report's separator lines; the log's stamp line is 4 narrower.
inline constexpr int kReportColumns = 78;

// <executable file name>-vynimka-<yyyy-mm-dd>.log in `logFolder` (the copy's
// LOG) for the date of `now`.
std::filesystem::path AutomaticLogFileName(const std::filesystem::path& logFolder,
                                           std::string_view executableFileName, DateTime now);

// The stamp of an entry and of the report's header: short date and long time.
std::string ReportStamp(DateTime now);

// The bytes one entry adds to a file: the empty line when the file already
// had content, the stamp block and every report line without trailing blanks
// or control characters, each ended by CR LF.
std::string LogEntry(std::string_view report, DateTime now, bool fileHadContent);

// Appends one entry for `report` (lines split at CR LF, CR or LF) to `file`.
// A new file starts with the UTF-8 byte-order mark. A file that cannot be
// opened or created, or that another writer holds, gets nothing and nothing
// is reported: the log must never turn one error into two.
void WriteReportToLog(const std::filesystem::path& file, std::string_view report, DateTime now) noexcept;

}  // namespace pexo
