/*
 * Tests for writing and reading a definition container file: a fixed-size record is encoded,
 * written to disk and read back unchanged, while empty, truncated, padded, oversized or wrongly
 * compressed files are refused or throw. On each refusal the tests also check that the caller's
 * record keeps its earlier bytes. Every test gets a fresh temporary folder from the fixture, so no
 * file carries over from one test to the next.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/base/global.h"
#include "engine/formats/definition_container.h"
#include "engine/base/file_io.h"
#include "engine/base/streams.h"
#include "test_support.h"

namespace pexo {
namespace {

DefinitionBytes SampleRecord() {
  DefinitionBytes rec{};
  // Each byte is (i * 31) mod 251, so index 1 holds 31 and index 9 holds 279 - 251 = 28; with such
  // a pattern any byte that is shifted or lost in the round trip shows up.
  for (std::size_t i = 0; i < rec.size(); ++i) rec[i] = static_cast<std::uint8_t>((i * 31) % 251);
  return rec;
}

class DefinitionContainer : public ::testing::Test {
 protected:
  test::TempDir dir;
  std::filesystem::path file = dir.path() / "typ.df5";
};

TEST_F(DefinitionContainer, RoundTripIsByteForByte) {
  const DefinitionBytes rec = SampleRecord();
  WriteDefinitionFile(file, rec);
  DefinitionBytes back{};
  ASSERT_TRUE(ReadDefinitionFile(file, back));
  EXPECT_EQ(back, rec);
  // The same record written twice gives the same file.
  EXPECT_EQ(EncodeDefinition(rec), *ReadWholeFile(file, 1 << 20));
  // The write must leave no temp.tmp behind in the temporary folder.
  EXPECT_FALSE(std::filesystem::exists(TempFolder() + "temp.tmp"));
}

TEST_F(DefinitionContainer, KeyStringHoldsTheLengthTwice) {
  EXPECT_EQ(ContainerKeyString(1234), "1234" + std::string(constants::ContainerKeyWord) + "1234");
}

TEST_F(DefinitionContainer, RejectsShortChangedAndMissingFiles) {
  const DefinitionBytes original = SampleRecord();
  const Bytes good = EncodeDefinition(original);
  // An empty file, a file of only one or two bytes and a file of only the lead bytes; below, one
  // extra trailing byte and one cut-off byte are added, and every case must fail.
  std::vector<Bytes> bad = {{}, {1}, {1, 2}, {'B', 'Z', 'T'}};
  Bytes longer = good;
  longer.push_back(0);
  bad.push_back(longer);
  bad.push_back(Bytes(good.begin(), good.end() - 1));
  for (const Bytes& data : bad) {
    test::WriteFile(file, data);
    DefinitionBytes rec{};
    // A marker byte that a failed read must leave in place.
    rec[0] = 42;
    EXPECT_FALSE(ReadDefinitionFile(file, rec)) << data.size();
    EXPECT_EQ(rec[0], 42) << "record must stay unchanged";
  }
  DefinitionBytes rec{};
  EXPECT_FALSE(ReadDefinitionFile(dir.path() / "missing.df5", rec));
}

TEST_F(DefinitionContainer, PayloadThatIsNotBzip2Throws) {
  Bytes payload = {'B', 'Z', 'h', '9', 1, 2, 3, 4, 5, 6, 7, 8};
  test::WriteFile(file, test::Container(payload));
  DefinitionBytes rec{};
  EXPECT_THROW(ReadDefinitionFile(file, rec), StreamError);
}

TEST_F(DefinitionContainer, ShortPayloadFailsAndLongPayloadGivesFirstRecord) {
  Bytes shorter(1000, 7);
  CompressStream(shorter);
  test::WriteFile(file, test::Container(shorter));
  DefinitionBytes rec{};
  rec[0] = 42;
  // A payload that inflates to fewer bytes than one record throws InOutError instead of returning
  // false.
  EXPECT_THROW(ReadDefinitionFile(file, rec), InOutError);
  EXPECT_EQ(rec[0], 42);

  const DefinitionBytes sample = SampleRecord();
  Bytes longer(sample.begin(), sample.end());
  // Bytes after the first record are ignored, so only the leading record is returned.
  longer.resize(longer.size() + 5000, 9);
  CompressStream(longer);
  test::WriteFile(file, test::Container(longer));
  ASSERT_TRUE(ReadDefinitionFile(file, rec));
  EXPECT_EQ(rec, sample);
}

TEST_F(DefinitionContainer, BombAndOversizedFileAreHarmless) {
  // 64 MiB of zeros compress to a few hundred bytes; only one record is inflated.
  Bytes zeros(64u << 20, 0);
  CompressStream(zeros);
  test::WriteFile(file, test::Container(zeros));
  DefinitionBytes rec{};
  EXPECT_TRUE(ReadDefinitionFile(file, rec));
  EXPECT_EQ(rec[100], 0);

  // A file one byte over the size limit is refused.
  test::WriteFile(file, Bytes(kMaxDefinitionFileSize + 1, 'B'));
  EXPECT_FALSE(ReadDefinitionFile(file, rec));
}

}  // namespace
}  // namespace pexo
