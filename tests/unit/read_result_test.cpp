// Every reader of outside bytes says why it refused a file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/base/file_io.h"
#include "engine/formats/history.h"
#include "engine/formats/square_register.h"
#include "engine/gametypes/game_definition.h"
#include "test_support.h"

namespace pexo {
namespace {

// Each reader is checked against the same prepared files. A missing path, a folder, 200 bytes of
// junk and a file too large must each yield their own ReadFailure.
TEST(ReadFailures, EveryReaderNamesWhyItRefusedAFile) {
  test::TempDir dir;
  const std::filesystem::path missing = dir.path() / "nic";
  const std::filesystem::path folder = dir.path() / "priecinok";
  std::filesystem::create_directory(folder);
  const std::filesystem::path junk = dir.path() / "zly";
  test::WriteFile(junk, std::string(200, 'x'));
  const std::filesystem::path huge = dir.path() / "velky";
  // One byte over kMaxDefinitionFileSize, so ReadGameDefinition must answer TooLarge rather than
  // Damaged.
  test::WriteFile(huge, std::string(kMaxDefinitionFileSize + 1, 'x'));

  EXPECT_EQ(ReadWholeFile(missing, 100).Failure(), ReadFailure::Missing);
  // The path exists but is a folder, which reads as Unreadable and not as Missing.
  EXPECT_EQ(ReadWholeFile(folder, 100).Failure(), ReadFailure::Unreadable);
  // A file exactly at the size limit, 200 of 200 bytes, is read whole.
  EXPECT_EQ(*ReadWholeFile(junk, 200), Bytes(200, 'x'));

  struct Case {
    std::filesystem::path file;
    ReadFailure failure;
  };
  for (const Case& c : {Case{missing, ReadFailure::Missing}, Case{folder, ReadFailure::Unreadable},
                        Case{junk, ReadFailure::Damaged}, Case{huge, ReadFailure::TooLarge}}) {
    const ReadResult<GameDefinition> definition = ReadGameDefinition(c.file);
    EXPECT_FALSE(definition) << c.file;
    EXPECT_EQ(definition.Failure(), c.failure) << c.file;
  }

  EXPECT_EQ(ReadHistory(missing).Failure(), ReadFailure::Missing);

  SquareRegister squares;
  EXPECT_EQ(squares.Load(missing).Failure(), ReadFailure::Missing);
  EXPECT_EQ(squares.Load(junk).Failure(), ReadFailure::Damaged);
  // Neither failed load adds any square to the register.
  EXPECT_EQ(squares.LatinSquareCount(), 0u);
}

}  // namespace
}  // namespace pexo
