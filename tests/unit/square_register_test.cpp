/*
 * Tests the register of dealt squares and the stream scrambling under its file. Save writes each
 * key as a line ending in CRLF, compresses the text with bzip2 and scrambles the result. Load
 * undoes these steps in reverse order and replaces whatever the register held. A file that fails
 * to read leaves the register empty, and the next Save overwrites it. Copies and moves must keep
 * lookups of their own.
 */
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <numeric>
#include <string>

#include "engine/board/latin_square.h"
#include "engine/base/file_io.h"
#include "engine/formats/square_register.h"
#include "engine/base/streams.h"
#include "test_support.h"

namespace pexo {
namespace {

// Rows 12345, 23451, 34512, 45123, 51234.
constexpr Grid kSquare{1, 2, 3, 4, 5, 2, 3, 4, 5, 1, 3, 4, 5, 1, 2, 4, 5, 1, 2, 3, 5, 1, 2, 3, 4};
// The 25 digits of kSquare, read row by row as the register keys them.
constexpr const char* kSquareKey = "1234523451345124512351234";

Bytes BytesOf(std::string_view text) { return Bytes(text.begin(), text.end()); }

TEST(ScrambleStream, MatchesTheIndependentVector) {
  // tests/unit/make_vectors.py, scrambling bytes 0..69.
  Bytes data(70);
  std::iota(data.begin(), data.end(), 0);
  ScrambleStream(data);
  // Pins the exact scrambled bytes, so any change to the scrambling fails here and not only in
  // round trips.
  EXPECT_EQ(test::Hex(data),
            "5e763ba1aaa6eceff2d925487056dbf38368c320df2256f6cb6372c399e3aba0b48e67ce011ad946918eda73b038801b81105a8c47fd"
            "d11bce4bb02cdad379be40350db13311");
}

TEST(ScrambleStream, UnscrambleGivesBackEveryByte) {
  // Sizes just under, at and over 32. Only from 32 bytes on must the scrambled data differ from
  // the plain data; shorter inputs are checked only for the round trip.
  for (std::size_t n : {0u, 1u, 31u, 32u, 33u, 1000u}) {
    Bytes plain(n);
    for (std::size_t i = 0; i < n; ++i) plain[i] = static_cast<std::uint8_t>(i * 37 + 11);
    Bytes data = plain;
    ScrambleStream(data);
    ASSERT_EQ(data.size(), n);
    if (n >= 32) {
      EXPECT_NE(data, plain) << n;
    }
    UnscrambleStream(data);
    EXPECT_EQ(data, plain) << n;
  }
}

TEST(SquareRegister, KeyIsTheDigitsRowByRow) {
  EXPECT_EQ(SquareRegister::KeyOf(kSquare), kSquareKey);
  SquareRegister squares;
  EXPECT_FALSE(squares.Contains(kSquare));
  squares.Add(kSquare);
  EXPECT_TRUE(squares.Contains(kSquare));
  EXPECT_TRUE(squares.ContainsKey(kSquareKey));
  EXPECT_EQ(squares.LatinSquareCount(), 1u);
}

TEST(SquareRegister, OneSquareIsSavedAsItsScrambledCompressedLine) {
  test::TempDir dir;
  const auto path = dir.path() / "stvorce.dat";
  SquareRegister squares;
  squares.Add(kSquare);
  squares.Save(path);

  // The file is unscrambled first and decompressed second, the reverse of the order in which Save
  // wrote it.
  Bytes content = *ReadWholeFile(path, 1 << 20);
  UnscrambleStream(content);
  EXPECT_EQ(content[0], 'B');  // a bzip2 stream under the scrambling
  DecompressStream(content);
  EXPECT_EQ(content, BytesOf(std::string(kSquareKey) + "\r\n"));
}

TEST(SquareRegister, SaveAndLoadKeepTheOrderOfTheLines) {
  test::TempDir dir;
  const auto path = SquareRegisterPath(Folders::Portable(dir.path()));
  EXPECT_EQ(path, dir.path() / "DAT" / "stvorce.dat");
  std::filesystem::create_directory(path.parent_path());

  SquareRegister squares;
  const auto& all = LatinSquares::All();
  // 161279 is the last of the 161,280 squares, so both ends of the index range are saved.
  for (std::size_t i : {900u, 5u, 161279u, 70000u}) squares.Add(all.Square(i));
  squares.Add(all.Square(5));  // lines repeat as they were written
  squares.Save(path);

  SquareRegister loaded;
  // A key present before Load must vanish: Load replaces the register's contents rather than
  // merging with them.
  loaded.AddKey("stale");
  ASSERT_TRUE(loaded.Load(path));
  EXPECT_EQ(loaded.Keys(), squares.Keys());
  EXPECT_FALSE(loaded.ContainsKey("stale"));
  EXPECT_TRUE(loaded.Contains(all.Square(70000)));
  EXPECT_FALSE(loaded.Contains(all.Square(6)));
  // Five lines were written with square 5 twice. Keys keeps all five in order, but the count of
  // squares is 4.
  EXPECT_EQ(loaded.LatinSquareCount(), 4u);

  // An empty register writes an empty file, which reads back empty.
  SquareRegister().Save(path);
  EXPECT_EQ(std::filesystem::file_size(path), 0u);
  ASSERT_TRUE(loaded.Load(path));
  EXPECT_EQ(loaded.Size(), 0u);
}

TEST(SquareRegister, LinesEndAtCrLfLfOrCrAndTheLastNeedsNoEnd) {
  // Each ending style appears once, and the last line has no ending at all.
  Bytes content = BytesOf("11111\r\n22222\n33333\r44444");
  CompressStream(content);
  ScrambleStream(content);
  SquareRegister squares;
  squares.FromFileBytes(content);
  EXPECT_EQ(squares.Keys(), (std::deque<std::string>{"11111", "22222", "33333", "44444"}));
  // None of these lines is the key of a Latin square, so they are kept as keys but not counted as
  // squares.
  EXPECT_EQ(squares.LatinSquareCount(), 0u);
}

TEST(SquareRegister, UnreadableFilesLoadEmptyAndAreReplacedAtTheNextSave) {
  test::TempDir dir;
  const auto path = dir.path() / "stvorce.dat";
  SquareRegister full;
  for (std::size_t i = 0; i < 200; ++i) full.Add(LatinSquares::All().Square(i * 800));
  const Bytes good = full.ToFileBytes();

  Bytes flipped = good;
  // Flips a single bit in the middle of a valid file.
  flipped[flipped.size() / 2] ^= 0x10;
  Bytes truncated(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2));
  Bytes unscrambled = BytesOf(std::string(kSquareKey) + "\r\n");
  CompressStream(unscrambled);
  Bytes text = BytesOf(std::string(kSquareKey) + "\r\n");
  ScrambleStream(text);
  Bytes junk(5000);
  for (std::size_t i = 0; i < junk.size(); ++i) junk[i] = static_cast<std::uint8_t>(i * i + 7);

  struct Case {
    const char* what;
    Bytes content;
  };
  // Each case writes bytes that are not a scrambled bzip2 stream of lines, or only a broken one.
  for (const Case& c : {Case{"damaged", flipped}, Case{"truncated", truncated}, Case{"one byte", Bytes{0x42}},
                        Case{"bzip2 not scrambled", unscrambled}, Case{"scrambled plain text", text},
                        Case{"junk", junk}}) {
    test::WriteFile(path, c.content);
    SquareRegister squares;
    squares.Add(kSquare);
    EXPECT_FALSE(squares.Load(path)) << c.what;
    // A failed Load still clears the square added before it.
    EXPECT_EQ(squares.Size(), 0u) << c.what;
    EXPECT_FALSE(squares.Contains(kSquare)) << c.what;

    // Saving over the unreadable file must leave one that loads back with exactly the one key.
    squares.Add(kSquare);
    squares.Save(path);
    SquareRegister again;
    ASSERT_TRUE(again.Load(path)) << c.what;
    EXPECT_EQ(again.Keys(), std::deque<std::string>{kSquareKey}) << c.what;
  }

  SquareRegister missing;
  EXPECT_FALSE(missing.Load(dir.path() / "absent.dat"));
  EXPECT_EQ(missing.Size(), 0u);
}

TEST(SquareRegister, CopiesAndMovesKeepTheirOwnLookup) {
  auto copy = std::make_unique<SquareRegister>();
  {
    SquareRegister original;
    original.Add(kSquare);
    original.AddKey("short");
    *copy = original;
    original.Clear();
    original.AddKey("other");
  }
  EXPECT_TRUE(copy->Contains(kSquare));
  EXPECT_TRUE(copy->ContainsKey("short"));
  EXPECT_FALSE(copy->ContainsKey("other"));

  SquareRegister moved = std::move(*copy);
  copy.reset();
  EXPECT_TRUE(moved.ContainsKey("short"));
  EXPECT_EQ(moved.LatinSquareCount(), 1u);
  SquareRegister assigned;
  assigned = std::move(moved);
  EXPECT_TRUE(assigned.Contains(kSquare));
  // A moved-from register is used again only after it is given a state.
  moved.Clear();
  moved.AddKey("again");
  EXPECT_FALSE(assigned.ContainsKey("again"));
  EXPECT_TRUE(assigned.ContainsKey("short"));
}

}  // namespace
}  // namespace pexo
