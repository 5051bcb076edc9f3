// Links and special files planted in the program's folders: no write goes
// through a link to a file elsewhere, and no reader or writer waits on a FIFO.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include "engine/base/datetime.h"
#include "engine/formats/definition_container.h"
#include "engine/base/file_io.h"
#include "engine/formats/game_state.h"
#include "engine/formats/history.h"
#include "engine/formats/marks_file.h"
#include "engine/formats/settings_store.h"
#include "engine/formats/square_register.h"
#include "engine/errors/exception_log.h"
#include "engine/language/ini_reader.h"
#include "engine/help/help_pages.h"
#include "test_support.h"

namespace pexo {
namespace {

namespace fs = std::filesystem;

const std::string kVictimText = "a file of someone else's\n";
const DateTime kNow = EncodeDateTime({2026, 5, 4, 10, 20, 30, 0});
constexpr Grid kSquare{1, 2, 3, 4, 5, 2, 3, 4, 5, 1, 3, 4, 5, 1, 2, 4, 5, 1, 2, 3, 5, 1, 2, 3, 4};

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool IsPlainFile(const fs::path& path) { return fs::is_regular_file(fs::symlink_status(path)); }

// Runs `call`, which opens the FIFO `fifo`, on a thread of its own. A call
// still waiting after 10 s fails the test; the FIFO is then opened from both
// ends, so that the call, and with it the test binary, can end.
bool WithoutWaiting(const fs::path& fifo, const std::function<bool()>& call) {
  std::future<bool> done = std::async(std::launch::async, call);
  if (done.wait_for(std::chrono::seconds(10)) == std::future_status::ready) return done.get();
  ADD_FAILURE() << "waits on the FIFO " << fifo;
  // A reader waiting in open() sees a writer come and go and reads the end;
  // a writer finds a reader that takes what it writes until it is done.
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ::close(::open(fifo.c_str(), O_WRONLY | O_NONBLOCK));
  char buffer[65536];
  while (done.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready)
    if (reader >= 0) static_cast<void>(::read(reader, buffer, sizeof buffer));
  ::close(reader);
  return false;
}

// What is planted at a name the program uses.
enum class Planted { LinkToAFile, DanglingLink, Fifo };
constexpr Planted kPlanted[] = {Planted::LinkToAFile, Planted::DanglingLink, Planted::Fifo};

std::string Describe(Planted planted) {
  switch (planted) {
    case Planted::LinkToAFile: return "a link to a file elsewhere";
    case Planted::DanglingLink: return "a dangling link";
    case Planted::Fifo: return "a FIFO";
  }
  return {};
}

class PlantedFiles : public ::testing::Test {
 protected:
  test::TempDir program_;
  test::TempDir elsewhere_;
  const fs::path victim_ = elsewhere_.path() / "victim";
  const fs::path absent_ = elsewhere_.path() / "absent";

  void SetUp() override {
    for (const char* folder : {"DAT", "SAV", "DEF", "INI", "HLP", "LOG"}) fs::create_directory(program_.path() / folder);
  }

  // Each case starts from the same victim, so that one fault is reported once.
  void Plant(Planted planted, const fs::path& at) const {
    test::WriteFile(victim_, kVictimText);
    fs::remove(absent_);
    if (planted == Planted::Fifo)
      ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0);
    else
      fs::create_symlink(planted == Planted::LinkToAFile ? victim_ : absent_, at);
  }

  void ExpectVictimUntouched() const {
    EXPECT_EQ(ReadAll(victim_), kVictimText);
    EXPECT_FALSE(fs::exists(fs::symlink_status(absent_)));
  }
};

// A file the program replaces whole: its own writer, and whether its own
// reader gets back what was written.
struct ReplacedFile {
  fs::path name;  // in the program's folder
  std::function<void(const fs::path&)> write;
  std::function<bool(const fs::path&)> readsBack;
};

std::vector<ReplacedFile> ReplacedFiles() {
  Settings settings = DefaultSettings(kNow);
  settings.playerName = "Planted";
  MarkGrid marks{};
  marks[3] = 1 << 4;
  DefinitionBytes definition{};
  definition[7] = 42;
  auto savedGame = [](const fs::path& marksFile) { return fs::path(marksFile).replace_extension(); };
  return {
      {"DAT/nastavenia.dat", [=](const fs::path& p) { SaveSettings(p, settings, kNow); },
       [=](const fs::path& p) { return LoadSettings(p, kNow).settings.playerName == settings.playerName; }},
      {"DAT/stvorce.dat",
       [](const fs::path& p) {
         SquareRegister squares;
         squares.Add(kSquare);
         squares.Save(p);
       },
       [](const fs::path& p) {
         SquareRegister squares;
         return squares.Load(p).value_or(0) == 1;
       }},
      {"SAV/hra.sav",
       [](const fs::path& p) {
         GameState state;
         state.WriteNotice();
         WriteGameFile(p, state);
       },
       [](const fs::path& p) { return ReadGameFile(p).has_value(); }},
      {"SAV/hra.sav.marks", [=](const fs::path& p) { WriteMarksFile(savedGame(p), marks); },
       [=](const fs::path& p) { return ReadMarksFile(savedGame(p)) == marks; }},
      {"DEF/typ.df5", [=](const fs::path& p) { WriteDefinitionFile(p, definition); },
       [=](const fs::path& p) { return ReadDefinitionRecord(p).value_or(DefinitionBytes{}) == definition; }},
  };
}

// Whatever lies at the temporary name is removed and the file created anew;
// whatever lies at the file's own name is replaced by the rename.
TEST_F(PlantedFiles, FilesReplacedWholeNeverWriteThroughWhatWasPlanted) {
  for (const ReplacedFile& file : ReplacedFiles()) {
    const fs::path path = program_.path() / file.name;
    fs::path temp = path;
    temp += ".tmp~";
    for (const fs::path& at : {temp, path}) {
      for (Planted planted : kPlanted) {
        SCOPED_TRACE(at.filename().string() + " is " + Describe(planted));
        Plant(planted, at);
        EXPECT_TRUE(WithoutWaiting(at, [&] {
          file.write(path);
          return true;
        }));
        ExpectVictimUntouched();
        EXPECT_TRUE(IsPlainFile(path));
        EXPECT_TRUE(file.readsBack(path));
        EXPECT_FALSE(fs::exists(fs::symlink_status(temp)));
        fs::remove(path);
      }
    }
  }
}

// The files the program appends to are refused when a link or a FIFO stands
// at their name: the history with an error, the log silently.
TEST_F(PlantedFiles, AppendedFilesRefuseALinkOrAFifoAtTheirName) {
  struct AppendedFile {
    fs::path path;
    std::function<void(const fs::path&)> append;
    bool throws;
  };
  const AppendedFile files[] = {
      {HistoryFilePath(Folders::Portable(program_.path())),
       [](const fs::path& p) { AppendHistoryRecord(p, HistoryRecord{7, "Riadky", "Hráč", kNow, 0.001, 0}); }, true},
      {AutomaticLogFileName(Folders::Portable(program_.path()).Log(), "pexo_oxep", kNow),
       [](const fs::path& p) { WriteReportToLog(p, "report", kNow); }, false},
  };
  for (const AppendedFile& file : files) {
    for (Planted planted : kPlanted) {
      SCOPED_TRACE(file.path.filename().string() + " is " + Describe(planted));
      Plant(planted, file.path);

      const bool threw = WithoutWaiting(file.path, [&] {
        try {
          file.append(file.path);
        } catch (const InOutError&) {
          return true;
        }
        return false;
      });
      EXPECT_EQ(threw, file.throws);
      ExpectVictimUntouched();
      fs::remove(file.path);
    }
    // With nothing planted, both are written.
    file.append(file.path);
    EXPECT_TRUE(IsPlainFile(file.path));
  }
}

TEST_F(PlantedFiles, ReadersRefuseAFifoAtOnce) {
  // Each reader's answer for a file it cannot read.
  struct ReadFile {
    fs::path path;
    std::function<bool(const fs::path&)> refuses;
  };
  const ReadFile files[] = {
      {SettingsFilePath(Folders::Portable(program_.path())),
       [](const fs::path& p) { return LoadSettings(p, kNow).state == SettingsFileState::Damaged; }},
      {SquareRegisterPath(Folders::Portable(program_.path())),
       [](const fs::path& p) { return SquareRegister().Load(p).Failure() == ReadFailure::Unreadable; }},
      {program_.path() / "INI" / "texty_svk.ini",
       [](const fs::path& p) { return LoadIniFile(p).state == IniFileState::Unreadable; }},
      {program_.path() / "DEF" / "typ.df5",
       [](const fs::path& p) { return ReadDefinitionRecord(p).Failure() == ReadFailure::Unreadable; }},
      {program_.path() / "SAV" / "hra.sav",
       [](const fs::path& p) { return ReadGameFile(p).Failure() == ReadFailure::Unreadable; }},
      {MarksFilePath(program_.path() / "SAV" / "hra.sav"),
       [](const fs::path& p) { return ReadMarksFile(fs::path(p).replace_extension()) == MarkGrid{}; }},
      {HistoryFilePath(Folders::Portable(program_.path())),
       [](const fs::path& p) {
         try {
           ReadHistory(p);
         } catch (const InOutError&) {
           return true;  // a history that exists but cannot be read
         }
         return false;
       }},
      {HelpFilePath(program_.path(), kHelpFallbackLanguage),
       [this](const fs::path&) { return !HelpLibraryPages(program_.path(), kHelpFallbackLanguage).Find(1); }},
  };
  // The FIFO in the file's place, or elsewhere behind a link.
  const fs::path outside = elsewhere_.path() / "fifo";
  ASSERT_EQ(::mkfifo(outside.c_str(), 0600), 0);
  for (const ReadFile& file : files) {
    for (bool behindLink : {false, true}) {
      SCOPED_TRACE(file.path.filename().string() + (behindLink ? " behind a link" : ""));
      if (behindLink)
        fs::create_symlink(outside, file.path);
      else
        ASSERT_EQ(::mkfifo(file.path.c_str(), 0600), 0);
      EXPECT_TRUE(WithoutWaiting(behindLink ? outside : file.path, [&] { return file.refuses(file.path); }));
      fs::remove(file.path);
    }
  }
}

}  // namespace
}  // namespace pexo
