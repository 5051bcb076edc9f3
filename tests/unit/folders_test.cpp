// Where a copy keeps the player's files: beside itself when it can write
// there, else in the player's XDG base folders.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "engine/base/folders.h"
#include "test_support.h"

namespace pexo {
namespace {

TEST(XdgBaseFolders, TakeAbsoluteValuesAndFallBackUnderTheHome) {
  struct Case {
    const char* home;
    const char* data;
    const char* state;
    const char* cache;
    XdgBaseFolders expected;
  };
  const Case cases[] = {
      {"/home/jana", "", "", "", {"/home/jana/.local/share", "/home/jana/.local/state", "/home/jana/.cache"}},
      {"/home/jana", "/d", "/s", "/c", {"/d", "/s", "/c"}},
      // A relative value is no value; a relative home is no home.
      {"/home/jana", "data", "", "./c", {"/home/jana/.local/share", "/home/jana/.local/state", "/home/jana/.cache"}},
      {"jana", "", "/s", "", {"", "/s", ""}},
      {"", "", "", "", {"", "", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.home) + "|" + c.data + "|" + c.state + "|" + c.cache);
    const XdgBaseFolders found = XdgBaseFoldersFrom(c.home, c.data, c.state, c.cache);
    EXPECT_EQ(found.data, c.expected.data);
    EXPECT_EQ(found.state, c.expected.state);
    EXPECT_EQ(found.cache, c.expected.cache);
  }
}

TEST(Folders, PortableKeepsAllBesideTheProgramAndInstalledInTheHome) {
  const Folders portable = Folders::Portable("/hry/pexo");
  EXPECT_FALSE(portable.IsInstalled());
  EXPECT_EQ(portable.Def(), "/hry/pexo/DEF");
  EXPECT_EQ(portable.Sav(), "/hry/pexo/SAV");
  EXPECT_EQ(portable.Tmp(), "/hry/pexo/TMP");
  EXPECT_EQ(portable.DefinitionFolders(), std::vector<std::filesystem::path>{"/hry/pexo/DEF"});
  EXPECT_EQ(portable.DataFolders(), (std::vector<std::filesystem::path>{"/hry/pexo/SAV", "/hry/pexo/DAT",
                                                                         "/hry/pexo/TMP", "/hry/pexo/LOG"}));

  const Folders installed = Folders::Installed("/usr/lib/pexo-oxep", {"/h/data", "/h/state", "/h/cache"});
  EXPECT_TRUE(installed.IsInstalled());
  EXPECT_EQ(installed.Program(), "/usr/lib/pexo-oxep");
  EXPECT_EQ(installed.Ini(), "/usr/lib/pexo-oxep/INI");
  EXPECT_EQ(installed.Hlp(), "/usr/lib/pexo-oxep/HLP");
  EXPECT_EQ(installed.Sav(), "/h/data/pexo-oxep/SAV");
  EXPECT_EQ(installed.Dat(), "/h/data/pexo-oxep/DAT");
  EXPECT_EQ(installed.Log(), "/h/state/pexo-oxep/LOG");
  EXPECT_EQ(installed.Tmp(), "/h/cache/pexo-oxep/TMP");
  EXPECT_EQ(installed.DefinitionFolders(),
            (std::vector<std::filesystem::path>{"/usr/lib/pexo-oxep/DEF", "/h/data/pexo-oxep/DEF"}));
  EXPECT_EQ(installed.DataFolders().back(), "/h/data/pexo-oxep/DEF");

  // Without a home the copy keeps what it can beside itself.
  const Folders homeless = Folders::Installed("/usr/lib/pexo-oxep", {"", "/s", ""});
  EXPECT_FALSE(homeless.IsInstalled());
  EXPECT_EQ(homeless.Dat(), "/usr/lib/pexo-oxep/DAT");
}

// The way to run follows the program folder: one that can be written is a
// portable copy; one marked read-only, missing, or under /usr an installed one
// (the last even for root, who could write there).
TEST(Folders, TheProgramFolderChoosesTheWayToRun) {
  test::TempDir dir;
  const std::filesystem::path program = dir.path() / "pexo";
  std::filesystem::create_directory(program);
  EXPECT_TRUE(FolderWritable(program));
  EXPECT_FALSE(RunsInstalled(program));
  EXPECT_FALSE(Folders::OfProgram(program).IsInstalled());

  ASSERT_EQ(::chmod(program.c_str(), 0555), 0);
  EXPECT_FALSE(FolderWritable(program));
  EXPECT_TRUE(RunsInstalled(program));
  ::chmod(program.c_str(), 0755);

  EXPECT_FALSE(FolderWritable(dir.path() / "nie"));
  EXPECT_TRUE(RunsInstalled(dir.path() / "nie"));
  EXPECT_TRUE(RunsInstalled("/usr/lib/pexo-oxep"));
  EXPECT_TRUE(RunsInstalled("/usr/games"));
}

TEST(Folders, UnwritableDataFoldersAreNamed) {
  test::TempDir dir;
  const Folders copy = Folders::Portable(dir.path());
  for (const char* name : {"SAV", "DAT", "LOG"}) std::filesystem::create_directory(dir.path() / name);
  ASSERT_EQ(::chmod((dir.path() / "DAT").c_str(), 0555), 0);
  EXPECT_EQ(UnwritableDataFolders(copy), (std::vector<std::filesystem::path>{copy.Dat(), copy.Tmp()}));
  ::chmod((dir.path() / "DAT").c_str(), 0755);
}

}  // namespace
}  // namespace pexo
