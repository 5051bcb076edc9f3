// The pencil marks kept beside a saved game.
#include <gtest/gtest.h>

#include "engine/formats/marks_file.h"
#include "test_support.h"

namespace pexo {
namespace {

TEST(MarksFile, RoundTripAndNoFileForNoMarks) {
  test::TempDir dir;
  const std::filesystem::path saved = dir.path() / "hra.sav";
  EXPECT_EQ(MarksFilePath(saved), dir.path() / "hra.sav.marks");
  EXPECT_EQ(ReadMarksFile(saved), MarkGrid{});  // missing

  MarkGrid marks{};
  marks[0] = (1 << 1) | (1 << 5);
  marks[24] = 1 << 9;
  WriteMarksFile(saved, marks);
  EXPECT_EQ(MarksText(marks), "PEXO-MARKS 1\r\n15;;;;;;;;;;;;;;;;;;;;;;;;9\r\n");
  EXPECT_EQ(ReadMarksFile(saved), marks);

  // Saving a game without marks removes the old file.
  WriteMarksFile(saved, MarkGrid{});
  EXPECT_FALSE(std::filesystem::exists(MarksFilePath(saved)));
}

TEST(MarksFile, DamagedFilesGiveNoMarks) {
  const char* damaged[] = {
      "",
      "PEXO-MARKS 2\r\n;;;;;;;;;;;;;;;;;;;;;;;;\r\n",     // another version
      "PEXO-MARKS 1\r\n",                                 // no cells
      "PEXO-MARKS 1\r\n;;;;;;;;;;;;;;;;;;;;;;;\r\n",      // 24 cells
      "PEXO-MARKS 1\r\n;;;;;;;;;;;;;;;;;;;;;;;;;\r\n",    // 26 cells
      "PEXO-MARKS 1\r\n0;;;;;;;;;;;;;;;;;;;;;;;;\r\n",    // digit 0
      "PEXO-MARKS 1\r\n1a;;;;;;;;;;;;;;;;;;;;;;;\r\n",    // a letter
      "PEXO-MARKS 1\r\n;;;;;;;;;;;;;;;;;;;;;;;;\r\nmore",  // trailing text
  };
  for (const char* text : damaged) EXPECT_FALSE(ParseMarks(text)) << text;
  EXPECT_TRUE(ParseMarks("PEXO-MARKS 1\n;;;;;;;;;;;;;;;;;;;;;;;;"));  // bare LF, no last line end

  test::TempDir dir;
  const std::filesystem::path saved = dir.path() / "hra.sav";
  test::WriteFile(MarksFilePath(saved), std::string("PEXO-MARKS 1\r\n12;x\r\n"));
  EXPECT_EQ(ReadMarksFile(saved), MarkGrid{});
  test::WriteFile(MarksFilePath(saved), std::string(10000, '1'));  // too large
  EXPECT_EQ(ReadMarksFile(saved), MarkGrid{});
}

}  // namespace
}  // namespace pexo
