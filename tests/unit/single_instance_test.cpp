// The single-instance guard, with the copies of one process standing for
// separate processes (each guard holds its own open record file).
#include <gtest/gtest.h>

#include <memory>

#include "engine/app/single_instance.h"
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

}  // namespace
}  // namespace pexo
