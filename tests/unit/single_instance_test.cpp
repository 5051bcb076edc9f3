// The single-instance guard, with the copies of one process standing for
// separate processes (each guard holds its own open record file).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <optional>

#include "engine/instance/single_instance.h"
#include "test_support.h"

namespace pexo {
namespace {

constexpr std::string_view kExe = "/opt/hry/pexo/pexo_oxep";

TEST(InstanceGuard, AdmitsOneCopyAndRefusesTheNext) {
  test::TempDir runtime;
  InstanceGuard first(runtime.path());
  EXPECT_FALSE(first.IsAlreadyRunning(kExe, 0x1234, 1).alreadyRunning);
  EXPECT_EQ(first.Name(), "opthrypexopexo_oxep");
  EXPECT_EQ(first.Record().instanceCount, 1);
  first.SetOwnerWindow(0x00A00007);

  InstanceGuard second(runtime.path());
  const InstanceAnswer refused = second.IsAlreadyRunning(kExe, 0x9999, 1);
  EXPECT_TRUE(refused.alreadyRunning);
  EXPECT_EQ(refused.ownerWindow, 0x00A00007u);
  EXPECT_FALSE(second.CountedHere());
  second.EndStep();  // a refused copy gives nothing back
  EXPECT_EQ(first.Record().instanceCount, 1);

  // Another executable file runs beside it.
  InstanceGuard elsewhere(runtime.path());
  EXPECT_FALSE(elsewhere.IsAlreadyRunning("/home/hrac/pexo/pexo_oxep", 1, 1).alreadyRunning);

  // After a normal end the next start is admitted and counted from one.
  first.EndStep();
  InstanceGuard third(runtime.path());
  EXPECT_FALSE(third.IsAlreadyRunning(kExe, 3, 1).alreadyRunning);
  EXPECT_EQ(third.Record().instanceCount, 1);
  EXPECT_EQ(third.Record().ownerWindow, 3u);
}

TEST(InstanceGuard, ACopyThatEndedWithoutItsEndStepBlocksNothing) {
  test::TempDir runtime;
  auto crashed = std::make_unique<InstanceGuard>(runtime.path());
  ASSERT_FALSE(crashed->IsAlreadyRunning(kExe, 7, 1).alreadyRunning);
  crashed.reset();  // the kernel drops its hold, the count in the file stays 1

  InstanceGuard next(runtime.path());
  EXPECT_FALSE(next.IsAlreadyRunning(kExe, 8, 1).alreadyRunning);
  EXPECT_EQ(next.Record().instanceCount, 1);
}

// The last copy to end removes the record's file; while another copy still
// runs, the file stays. A copy that opened the file just before it was
// removed opens it anew and is counted in the new one.
TEST(InstanceGuard, TheLastNormalEndLeavesNoFile) {
  test::TempDir runtime;
  const auto files = [&] {
    return std::distance(std::filesystem::directory_iterator(runtime.path()), std::filesystem::directory_iterator());
  };
  InstanceGuard a(runtime.path()), b(runtime.path());
  ASSERT_FALSE(a.IsAlreadyRunning(kExe, 1, 2).alreadyRunning);
  ASSERT_FALSE(b.IsAlreadyRunning(kExe, 2, 2).alreadyRunning);
  EXPECT_EQ(files(), 1);
  a.EndStep();
  EXPECT_EQ(files(), 1);
  b.EndStep();
  EXPECT_EQ(files(), 0);

  InstanceGuard c(runtime.path()), d(runtime.path());
  ASSERT_FALSE(c.IsAlreadyRunning(kExe, 3, 1).alreadyRunning);
  c.EndStep();
  EXPECT_FALSE(d.IsAlreadyRunning(kExe, 4, 1).alreadyRunning);
  EXPECT_EQ(files(), 1);
  InstanceGuard e(runtime.path());
  EXPECT_TRUE(e.IsAlreadyRunning(kExe, 5, 1).alreadyRunning);
}

TEST(InstanceGuard, CountsUpToTheMaximum) {
  test::TempDir runtime;
  InstanceGuard a(runtime.path()), b(runtime.path()), c(runtime.path());
  EXPECT_FALSE(a.IsAlreadyRunning(kExe, 1, 2).alreadyRunning);
  EXPECT_FALSE(b.IsAlreadyRunning(kExe, 2, 2).alreadyRunning);
  EXPECT_EQ(a.Record().instanceCount, 2);
  EXPECT_EQ(a.Record().ownerWindow, 2u);
  EXPECT_TRUE(c.IsAlreadyRunning(kExe, 3, 2).alreadyRunning);
  b.EndStep();
  EXPECT_EQ(a.Record().instanceCount, 1);
  EXPECT_FALSE(c.IsAlreadyRunning(kExe, 3, 2).alreadyRunning);
}

TEST(InstanceGuard, ARecordThatCannotBeMadeIsASystemError) {
  InstanceGuard guard("/nonexistent/runtime/folder");
  try {
    guard.IsAlreadyRunning(kExe, 1, 1);
    FAIL() << "no error";
  } catch (const SystemError& error) {
    EXPECT_EQ(error.code(), ENOENT);
    EXPECT_EQ(std::string(error.what()).rfind("System Error.  Code: 2.\n", 0), 0u) << error.what();
  }
}

// Where the record lives, with the user's folders in a scratch folder: no
// runtime folder, the home folder and the system's temporary folder inside it.
class RecordFolder : public ::testing::Test {
 protected:
  void SetUp() override { std::filesystem::create_directory(temp); }

  static mode_t Mode(const std::filesystem::path& path) {
    struct stat status {};
    EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
    return status.st_mode & 07777;
  }
  // The folder admits a copy: the start goes on.
  static void Admits(const std::filesystem::path& folder) {
    InstanceGuard guard(folder);
    EXPECT_FALSE(guard.IsAlreadyRunning(kExe, 1, 1).alreadyRunning) << folder;
    guard.EndStep();
  }
  // The last resort: a new folder of mkdtemp, open to the user alone.
  void ExpectFreshTemporaryFolder(const std::filesystem::path& folder) const {
    EXPECT_EQ(folder.parent_path(), temp);
    EXPECT_EQ(Mode(folder), 0700u);
  }

  test::TempDir scratch;
  const std::filesystem::path home = scratch.path() / "home";
  const std::filesystem::path temp = scratch.path() / "tmp";
  const std::filesystem::path own = home / ".cache" / "pexo-oxep";
  test::ScopedEnvironment runtimeVariable{"XDG_RUNTIME_DIR", std::nullopt};
  test::ScopedEnvironment cacheVariable{"XDG_CACHE_HOME", std::nullopt};
  test::ScopedEnvironment homeVariable{"HOME", home.string()};
  test::ScopedEnvironment tempVariable{"TMPDIR", temp.string()};
};

TEST_F(RecordFolder, WithoutARuntimeFolderAFolderOfTheUsersOwnIsMade) {
  const std::filesystem::path cache = scratch.path() / "xdg" / "cache";
  const struct {
    std::optional<std::string> cacheHome;
    std::filesystem::path folder;
    std::filesystem::path madeAbove;  // a folder made on the way, also 0700
  } cases[] = {
      {std::nullopt, own, home},
      {"", own, home / ".cache"},
      {"relative/cache", own, home / ".cache"},
      {cache.string(), cache / "pexo-oxep", scratch.path() / "xdg"},
  };
  for (const auto& c : cases) {
    test::ScopedEnvironment cacheHome("XDG_CACHE_HOME", c.cacheHome);
    EXPECT_EQ(RuntimeFolder(), c.folder) << c.cacheHome.value_or("unset");
    EXPECT_EQ(Mode(c.folder), 0700u);
    EXPECT_EQ(Mode(c.madeAbove), 0700u);
    Admits(c.folder);
  }
}

TEST_F(RecordFolder, TheRuntimeFolderOnlyWhenItIsTheUsersAlone) {
  const std::filesystem::path runtime = scratch.path() / "run";
  const auto makeFolder = [&](mode_t mode) {
    std::filesystem::create_directory(runtime);
    ASSERT_EQ(::chmod(runtime.c_str(), mode), 0);
  };
  const struct {
    const char* what;
    std::function<void()> make;
    std::string variable;
    bool taken;
  } cases[] = {
      {"private folder", [&] { makeFolder(0700); }, runtime.string(), true},
      {"missing", [] {}, runtime.string(), false},
      {"empty", [] {}, "", false},
      {"open to the group", [&] { makeFolder(0770); }, runtime.string(), false},
      {"a file", [&] { test::WriteFile(runtime, std::string("x")); }, runtime.string(), false},
      {"a link to a private folder",
       [&] {
         std::filesystem::create_directory(scratch.path() / "target");
         ::chmod((scratch.path() / "target").c_str(), 0700);
         std::filesystem::create_directory_symlink(scratch.path() / "target", runtime);
       },
       runtime.string(), false},
      {"open to others", [&] { makeFolder(0755); }, runtime.string(), false},
  };
  for (const auto& c : cases) {
    std::filesystem::remove_all(runtime);
    c.make();
    test::ScopedEnvironment variable("XDG_RUNTIME_DIR", c.variable);
    EXPECT_EQ(RuntimeFolder(), c.taken ? runtime : own) << c.what;
  }
  // A runtime folder open to others (the last case) is not the program's to close.
  EXPECT_EQ(Mode(runtime), 0755u);
}

// Something planted where the folder belongs is never followed and never
// stops the start: the record goes to a fresh folder instead.
TEST_F(RecordFolder, APlantedLinkOrFileIsPassedOver) {
  const std::filesystem::path elsewhere = scratch.path() / "elsewhere";
  std::filesystem::create_directories(elsewhere);
  std::filesystem::create_directories(own.parent_path());
  for (const bool link : {true, false}) {
    std::filesystem::remove_all(own);
    if (link)
      std::filesystem::create_directory_symlink(elsewhere, own);
    else
      test::WriteFile(own, std::string("planted"));
    const std::filesystem::path folder = RuntimeFolder();
    ExpectFreshTemporaryFolder(folder);
    Admits(folder);
    EXPECT_TRUE(std::filesystem::is_empty(elsewhere));
    EXPECT_EQ(std::filesystem::is_symlink(own), link);
  }
}

TEST_F(RecordFolder, AFolderOpenToOthersIsClosedToThem) {
  std::filesystem::create_directories(own);
  ASSERT_EQ(::chmod(own.c_str(), 0777), 0);
  EXPECT_EQ(RuntimeFolder(), own);
  EXPECT_EQ(Mode(own), 0700u);
}

TEST_F(RecordFolder, AFolderOfAnotherUserIsNotTaken) {
  if (::geteuid() != 0) GTEST_SKIP() << "only the superuser can give a folder to another user";
  constexpr uid_t kNobody = 65534;
  std::filesystem::create_directories(own);
  ASSERT_EQ(::chmod(own.c_str(), 0700), 0);
  ASSERT_EQ(::chown(own.c_str(), kNobody, kNobody), 0);
  const std::filesystem::path folder = RuntimeFolder();
  ExpectFreshTemporaryFolder(folder);
  Admits(folder);

  // Nor a runtime folder of another user.
  const std::filesystem::path runtime = scratch.path() / "run";
  std::filesystem::create_directory(runtime);
  ASSERT_EQ(::chmod(runtime.c_str(), 0700), 0);
  ASSERT_EQ(::chown(runtime.c_str(), kNobody, kNobody), 0);
  test::ScopedEnvironment variable("XDG_RUNTIME_DIR", runtime.string());
  EXPECT_NE(RuntimeFolder(), runtime);
}

}  // namespace
}  // namespace pexo
