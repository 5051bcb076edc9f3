// Puzzle codes and the puzzle of the day: the code's format against vectors
// computed apart (make_vectors.py), a round trip for every shipped game type
// and level, mistyped and hostile codes, and the day's puzzle.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <vector>

#include "engine/board/latin_square.h"
#include "engine/board/puzzle_code.h"
#include "engine/formats/square_register.h"
#include "engine/game/game.h"
#include "engine/game/given_puzzle.h"
#include "engine/game/new_puzzle.h"
#include "engine/solver/solver.h"
#include "shipped_types.h"

namespace pexo {
namespace {

// The shipped game types as the game-type menu lists them.
const std::vector<GameTypeItem>& ShippedItems() {
  static const std::vector<GameTypeItem> items = [] {
    std::vector<GameTypeItem> out;
    for (const Shipped& s : ShippedTypes()) {
      GameTypeItem item;
      item.name = s.definition.name;
      // The path is made up under a fixed /p/DEF folder from the source's stem plus .df5, so
      // lookups by file name such as "riadky.df5" work with no file on disk.
      item.path = std::filesystem::path("/p/DEF") / (s.source.stem().string() + ".df5");
      // The tag comes from the id; NamesTheIdOfAGameTypeNotInstalled shows that a code finds its
      // type through this tag by the id's low 32 bits.
      item.tag = GameTypeTag(s.definition.gameTypeId);
      item.definition = s.definition;
      out.push_back(item);
    }
    // Built once, on the first call, as a function-local static, so every test shares one list in
    // ShippedTypes order and an index returned by PuzzleOfCode or FindDailyGameType points into
    // this same list.
    return out;
  }();
  return items;
}

// Each row is the row above shifted left by one place, so every row and column holds 1 to 5 once.
const Grid kCyclic = {1, 2, 3, 4, 5, 2, 3, 4, 5, 1, 3, 4, 5, 1, 2, 4, 5, 1, 2, 3, 5, 1, 2, 3, 4};

// A valid code of a shipped type to mistype.
std::string SampleCode() { return EncodePuzzleCode(1005, 2, LatinSquares::All().Square(98765), 0x0A5F00Cu); }

// Expects the read to fail; if the text decodes after all, the test is marked failed and the
// returned failure is whatever the read holds.
PuzzleCodeFailure FailureOf(std::string_view text) {
  const PuzzleCodeRead read = DecodePuzzleCode(text);
  EXPECT_FALSE(read) << text;
  return read.failure;
}

// The Latin squares that hold the revealed cells and every shown sum, by
// trying all of them.
int BruteForceCount(const solver::ShownPuzzle& shown) {
  int count = 0;
  const LatinSquares& all = LatinSquares::All();
  // Fits gives a bool that adds as 0 or 1; every one of the all.Size() squares is tried, so the
  // count is exact but costs one pass over the whole enumeration.
  for (std::size_t i = 0; i < all.Size(); ++i) count += solver::Fits(shown, all.Square(i));
  return count;
}

TEST(LatinSquares, IndexOfIsTheInverseOfSquare) {
  const LatinSquares& all = LatinSquares::All();
  // Checked for every index, not a sample, so Square and IndexOf are inverse over the whole
  // enumeration.
  for (std::size_t i = 0; i < all.Size(); ++i) ASSERT_EQ(all.IndexOf(all.Square(i)), i);
  EXPECT_EQ(all.IndexOf(kCyclic), 76u);  // make_vectors.py
  Grid repeated = kCyclic;
  std::swap(repeated[0], repeated[1]);  // two rows now start 2 2: a column repeats
  EXPECT_FALSE(all.IndexOf(repeated));
  Grid foreign = kCyclic;
  foreign[0] = 6;
  // A 6 lies outside the digits 1 to 5, so no square of the enumeration matches.
  EXPECT_FALSE(all.IndexOf(foreign));
  EXPECT_FALSE(all.IndexOf(Grid{}));
}

TEST(PuzzleCode, MatchesTheVectorsComputedApart) {
  // make_vectors.py packs the same fields with its own enumeration and CRC.
  EXPECT_EQ(EncodePuzzleCode(1001, 2, kCyclic, 0b1000000010000000100000001u), "5004S040G20000FMVTQ8");
  // The last index of the enumeration, every cell revealed and a negative id: the largest square
  // index and the fullest mask.
  EXPECT_EQ(EncodePuzzleCode(-2, 4, LatinSquares::All().Square(161279), kAllCellsMask), "69TZZZZZZZZZZZZZ7S2M");
  const PuzzleCodeRead read = DecodePuzzleCode("5004S040G20000FMVTQ8");
  ASSERT_TRUE(read);
  EXPECT_EQ(read.code->gameTypeTag, 1001);
  EXPECT_EQ(read.code->level, 2);
  EXPECT_EQ(read.code->square, kCyclic);
  EXPECT_EQ(read.code->revealed, 0b1000000010000000100000001u);
  // The low 32 bits of any id: -2 comes back whole.
  EXPECT_EQ(DecodePuzzleCode("69TZZZZZZZZZZZZZ7S2M").code->gameTypeTag, -2);
}

TEST(PuzzleCode, HoldsOnlyLettersAndDigitsOfTheAlphabet) {
  const std::string code = SampleCode();
  ASSERT_EQ(code.size(), kPuzzleCodeLength);
  for (char c : code) EXPECT_NE(kPuzzleCodeAlphabet.find(c), std::string_view::npos) << c;
  for (char c : std::string_view("ILOU")) EXPECT_EQ(kPuzzleCodeAlphabet.find(c), std::string_view::npos);
}

TEST(PuzzleCode, EncodesNothingThatIsNoPuzzle) {
  // Level 0 is valid here, so the empty result comes from Grid{} not being a Latin square.
  EXPECT_EQ(EncodePuzzleCode(1001, 0, Grid{}, 1), "");
  EXPECT_EQ(EncodePuzzleCode(1001, 5, kCyclic, 1), "");
  EXPECT_EQ(EncodePuzzleCode(1001, -1, kCyclic, 1), "");
  // One past kAllCellsMask sets a bit beyond the last cell, and the code is refused for that
  // alone.
  EXPECT_EQ(EncodePuzzleCode(1001, 0, kCyclic, kAllCellsMask + 1), "");
  EXPECT_NE(EncodePuzzleCode(1001, 0, kCyclic, 0), "");  // nothing revealed is a puzzle a code holds
}

TEST(PuzzleCode, RoundTripsEveryShippedTypeAndLevel) {
  const std::vector<GameTypeItem>& items = ShippedItems();
  // Twelve shipped types; the total at the end of this test depends on this count.
  ASSERT_EQ(items.size(), 12u);
  int puzzles = 0;
  for (std::size_t t = 0; t < items.size(); ++t) {
    const GameDefinition& definition = items[t].definition;
    const PuzzleRules rules = ToPuzzleRules(definition);
    const DifficultyTags tags = ParseDifficulties(definition.difficulties);
    for (int level = 0; level < kDifficultyLevels; ++level) {
      // A tag of 0 means the type does not offer this level, and the level is skipped.
      if (tags[static_cast<std::size_t>(level)] == 0) continue;
      // The seed is fixed per type and level, for example 3002 for type 3 at level 2, so every
      // pair gets its own reproducible deals.
      Random random(static_cast<std::uint32_t>(1000 * t + static_cast<std::size_t>(level)));
      SquareRegister squares;
      // The register starts empty for each level, so MakePuzzle here deals without the squares of
      // earlier levels.
      for (int deal = 0; deal < 8; ++deal) {
        const DealtPuzzle dealt = MakePuzzle(rules, tags[static_cast<std::size_t>(level)], false, squares, random);
        const std::string code = PuzzleCodeOf(definition.gameTypeId, level, dealt.board);
        ASSERT_EQ(code.size(), kPuzzleCodeLength);
        const CodedPuzzle coded = PuzzleOfCode(code, items);
        ASSERT_EQ(coded.outcome, CodedPuzzle::Outcome::Found) << items[t].path << " " << code;
        // The type is found by its tag alone, and its index equals t because PuzzleOfCode searches
        // the same ShippedItems list.
        EXPECT_EQ(coded.gameType, t);
        EXPECT_EQ(coded.puzzle.gameTypeId, definition.gameTypeId);
        EXPECT_EQ(coded.puzzle.level, level);
        EXPECT_FALSE(coded.puzzle.daily);
        EXPECT_EQ(coded.puzzle.puzzle.board.solution, dealt.board.solution);
        EXPECT_EQ(coded.puzzle.puzzle.board.givens, dealt.board.givens);
        EXPECT_EQ(coded.puzzle.puzzle.sums.captions, dealt.sums.captions);
        EXPECT_EQ(coded.puzzle.puzzle.sums.aidList, dealt.sums.aidList);
        EXPECT_FALSE(coded.puzzle.puzzle.freshSquare);
        ++puzzles;
      }
    }
  }
  // Eight deals for each of the 40 levels the twelve types offer; a level skipped by mistake makes
  // the count fall short.
  EXPECT_EQ(puzzles, 8 * 40);  // the levels the twelve types offer
}

TEST(PuzzleCode, ReadsLowerCaseLookAlikesBlanksAndHyphensAsTheCode) {
  const std::string code = "5004S040G20000FMVTQ8";
  const PuzzleCode expected = *DecodePuzzleCode(code).code;
  // Lower case, the letter o for the digit 0, hyphens between groups, and blanks around and within
  // the text.
  for (std::string_view variant :
       {"5004s040g20000fmvtq8", "5oo4S04OG2OOOOFMVTQ8", "5004S-040G2-0000F-MVTQ8", "  5004S 040G2 0000F MVTQ8 "}) {
    const PuzzleCodeRead read = DecodePuzzleCode(variant);
    ASSERT_TRUE(read) << variant;
    EXPECT_EQ(*read.code, expected) << variant;
  }
  // Only blanks and hyphens are left out.
  EXPECT_EQ(FailureOf("5004S\t040G20000FMVTQ8"), PuzzleCodeFailure::BadCharacter);
  // I and L read as 1.
  std::string ones;
  // Tries squares from index 0 until the code has at least one '1' to replace; the loop runs at
  // least once because `ones` starts empty.
  for (std::size_t i = 0; ones.find('1') == std::string::npos; ++i)
    ones = EncodePuzzleCode(1001, 0, LatinSquares::All().Square(i), 0x1111111u);
  for (char look_alike : {'I', 'i', 'L', 'l'}) {
    std::string typed = ones;
    for (char& c : typed)
      if (c == '1') c = look_alike;
    // The optional codes are compared, so both decoding to nothing would also pass; the earlier
    // tests show that valid codes decode.
    EXPECT_EQ(DecodePuzzleCode(typed).code, DecodePuzzleCode(ones).code) << typed;
  }
}

TEST(PuzzleCode, RefusesEveryMistypedCharacterAndEverySwap) {
  for (const std::string& code :
       {SampleCode(), std::string("5004S040G20000FMVTQ8"), std::string("69TZZZZZZZZZZZZZ7S2M")}) {
    ASSERT_TRUE(DecodePuzzleCode(code)) << code;
    int changes = 0;
    // Every position is set to each of the 31 other letters of the 32-letter alphabet.
    for (std::size_t at = 0; at < code.size(); ++at)
      for (char c : kPuzzleCodeAlphabet) {
        if (c == code[at]) continue;
        std::string typed = code;
        typed[at] = c;
        EXPECT_EQ(FailureOf(typed), PuzzleCodeFailure::CheckFailed) << typed;
        ++changes;
      }
    // 20 positions times 31 other letters.
    EXPECT_EQ(changes, 20 * 31);
    for (std::size_t at = 0; at + 1 < code.size(); ++at) {
      // Swapping two equal neighbours leaves the text unchanged, so that pair is skipped.
      if (code[at] == code[at + 1]) continue;
      std::string swapped = code;
      std::swap(swapped[at], swapped[at + 1]);
      EXPECT_EQ(FailureOf(swapped), PuzzleCodeFailure::CheckFailed) << swapped;
    }
  }
}

TEST(PuzzleCode, RefusesHostileTextWithItsReason) {
  const std::string code = SampleCode();
  struct Case {
    std::string text;
    PuzzleCodeFailure failure;
    std::size_t position = 0;
  };
  // "ABC\0DEF" and code plus a newline are not 20 characters long, yet they fail as BadCharacter,
  // so characters are checked before length; a newline is not a blank and is not left out.
  const std::vector<Case> cases = {
      {"", PuzzleCodeFailure::Empty},
      {"   ", PuzzleCodeFailure::Empty},
      {"-- -", PuzzleCodeFailure::Empty},
      {code + "0", PuzzleCodeFailure::WrongLength},
      {code + code, PuzzleCodeFailure::WrongLength},
      {code.substr(0, 19), PuzzleCodeFailure::WrongLength},
      {"A", PuzzleCodeFailure::WrongLength},
      {std::string(1000, 'Z'), PuzzleCodeFailure::WrongLength},
      {"U" + code.substr(1), PuzzleCodeFailure::BadCharacter, 0},
      {code.substr(0, 5) + "u" + code.substr(6), PuzzleCodeFailure::BadCharacter, 5},
      {code.substr(0, 19) + "*", PuzzleCodeFailure::BadCharacter, 19},
      {code.substr(0, 10) + "\xC3\x89" + code.substr(11), PuzzleCodeFailure::BadCharacter, 10},  // É
      {std::string("ABC\0DEF", 7), PuzzleCodeFailure::BadCharacter, 3},
      {code + "\n", PuzzleCodeFailure::BadCharacter, 20},
      {"00000000000000000000", PuzzleCodeFailure::CheckFailed},
      {"ZZZZZZZZZZZZZZZZZZZZ", PuzzleCodeFailure::CheckFailed},
  };
  for (const Case& c : cases) {
    const PuzzleCodeRead read = DecodePuzzleCode(c.text);
    ASSERT_FALSE(read) << c.text;
    EXPECT_EQ(read.failure, c.failure) << c.text;
    // The position is compared only for BadCharacter; other failures carry no meaningful position
    // here.
    if (c.failure == PuzzleCodeFailure::BadCharacter) {
      EXPECT_EQ(read.position, c.position) << c.text;
    }
  }

  // Codes whose check is right but no program of this version makes.
  PuzzleCodeFields fields;
  // Fields are packed directly, without EncodePuzzleCode's checks, so values no encoder would
  // write can be given a correct check.
  fields.squareIndex = 5;
  fields.revealed = 0x1F;
  fields.gameTypeBits = 1001;
  // This baseline decodes, so each refusal below comes from the single field changed.
  ASSERT_TRUE(DecodePuzzleCode(PackPuzzleCode(fields)));
  // With the version left at its default the code decodes, while each of these versions is refused
  // even though its check is right.
  for (int version : {0, 2, 3, 7}) {
    PuzzleCodeFields later = fields;
    later.version = version;
    EXPECT_EQ(FailureOf(PackPuzzleCode(later)), PuzzleCodeFailure::UnknownVersion) << version;
  }
  // Levels 5 to 7 lie above the highest valid level, 4.
  for (int level : {5, 6, 7}) {
    PuzzleCodeFields high = fields;
    high.level = level;
    EXPECT_EQ(FailureOf(PackPuzzleCode(high)), PuzzleCodeFailure::OutOfRange) << level;
  }
  // 161280 is the first index past Square(161279), the last square used in the vector test above.
  for (std::uint32_t index : {161280u, 200000u, 262143u}) {
    PuzzleCodeFields beyond = fields;
    beyond.squareIndex = index;
    EXPECT_EQ(FailureOf(PackPuzzleCode(beyond)), PuzzleCodeFailure::OutOfRange) << index;
  }
}

TEST(PuzzleCode, RefusesRandomStrings) {
  // A fixed generator, so the run is the same every time: a random string
  // passes the check once in 2^19 and is then mostly out of range.
  Random random(20260504);
  // Counts strings that decode and strings refused by the check; a few may pass the check and fail
  // for another reason.
  int decoded = 0, check_failed = 0;
  constexpr int kStrings = 200000;
  for (int n = 0; n < kStrings; ++n) {
    std::string text;
    // Below(32) picks any letter of the alphabet, so only the check and the field ranges can
    // refuse a string.
    for (std::size_t k = 0; k < kPuzzleCodeLength; ++k) text += kPuzzleCodeAlphabet[random.Below(32)];
    const PuzzleCodeRead read = DecodePuzzleCode(text);
    decoded += read.code.has_value();
    check_failed += !read && read.failure == PuzzleCodeFailure::CheckFailed;
  }
  EXPECT_EQ(decoded, 0);
  // At most two of the 200000 strings may be refused for a reason other than the check; with about
  // one pass in 2^19, fewer than one string is expected to pass.
  EXPECT_GE(check_failed, kStrings - 2);
}

TEST(PuzzleCode, NamesTheIdOfAGameTypeNotInstalled) {
  // 4242 is the id of no shipped type, so the code is valid but finds no type.
  const std::string code = EncodePuzzleCode(4242, 1, kCyclic, 0x1F);
  const CodedPuzzle coded = PuzzleOfCode(code, ShippedItems());
  EXPECT_EQ(coded.outcome, CodedPuzzle::Outcome::GameTypeMissing);
  EXPECT_EQ(coded.missingGameType, 4242);
  // Nothing installed at all.
  EXPECT_EQ(PuzzleOfCode(SampleCode(), {}).outcome, CodedPuzzle::Outcome::GameTypeMissing);
  // A refused text says why.
  const CodedPuzzle refused = PuzzleOfCode("HELLO", ShippedItems());
  EXPECT_EQ(refused.outcome, CodedPuzzle::Outcome::NotACode);
  EXPECT_EQ(refused.failure, PuzzleCodeFailure::WrongLength);
  // An id above 32 bits is found by its low 32 bits, as the menu's Tag does.
  std::vector<GameTypeItem> items = ShippedItems();
  // Bits above 32 are set while the low 32 bits stay 4242, and the item is found by those low bits
  // alone.
  items[3].definition.gameTypeId = 0x700000000LL + 4242;
  const CodedPuzzle found = PuzzleOfCode(code, items);
  ASSERT_EQ(found.outcome, CodedPuzzle::Outcome::Found);
  EXPECT_EQ(found.gameType, 3u);
  // The puzzle carries the item's full 64-bit id, not the 32 bits the code holds.
  EXPECT_EQ(found.puzzle.gameTypeId, 0x700000000LL + 4242);
}

// ---------------------------------------------------------------- the puzzle of the day

const GameTypeItem& DailyItem(const DailyPuzzle& daily) {
  // Matches the daily puzzle's definition file name against the items' paths.
  const std::optional<std::size_t> found = FindDailyGameType(daily, ShippedItems());
  EXPECT_TRUE(found) << daily.definitionFile;
  // value_or(0) still returns a reference when the type is not found, a case already reported as a
  // failure above.
  return ShippedItems()[found.value_or(0)];
}

std::string DailyCode(int year, int month, int day) {
  const std::optional<DailyPuzzle> daily = DailyPuzzleFor(year, month, day);
  EXPECT_TRUE(daily);
  const DailyDeal deal = DealDailyPuzzle(*daily, DailyItem(*daily).definition);
  // single must hold, meaning the deal gave a puzzle the test then treats as having one solution.
  EXPECT_TRUE(deal.single);
  // The code is made from the dealt board, so any change in dealing changes the code.
  return PuzzleCodeOf(deal.puzzle.gameTypeId, deal.puzzle.level, deal.puzzle.puzzle.board);
}

TEST(DailyPuzzle, TheWeeklyTableNamesShippedTypesAtLevelsTheyOfferEasyToHard) {
  // Lowest level seen on the day before; each weekday's lowest level may not fall below it.
  int previous_lowest = 0;
  for (int weekday = 0; weekday < 7; ++weekday) {
    const std::span<const DailyChoice> choices = DailyChoices(weekday);
    ASSERT_FALSE(choices.empty());
    int lowest = kDifficultyLevels, highest = 0;
    for (const DailyChoice& choice : choices) {
      DailyPuzzle daily;
      daily.definitionFile = choice.definitionFile;
      const GameTypeItem& item = DailyItem(daily);
      // Each choice must name a level its type offers, that is, a nonzero difficulty tag.
      EXPECT_NE(ParseDifficulties(item.definition.difficulties)[static_cast<std::size_t>(choice.level)], 0)
          << choice.definitionFile << " level " << choice.level;
      lowest = std::min(lowest, choice.level);
      highest = std::max(highest, choice.level);
    }
    EXPECT_GE(lowest, previous_lowest) << weekday;
    previous_lowest = lowest;
    if (weekday == 0) {
      // Monday, weekday 0, offers only level 0.
      EXPECT_EQ(highest, 0);
    }
    if (weekday == 6) {
      // Sunday, weekday 6, offers only level 4.
      EXPECT_EQ(lowest, 4);
    }
  }
  // A weekday outside 0 to 6 gives an empty span.
  EXPECT_TRUE(DailyChoices(7).empty());
  EXPECT_TRUE(DailyChoices(-1).empty());
}

TEST(DailyPuzzle, TheDateAloneDecidesIt) {
  // Vectors of make_vectors.py: 2026-05-04 is a Monday; SplitMix64 picks
  // entry 0 and seed 1810097236.
  const std::optional<DailyPuzzle> daily = DailyPuzzleFor(2026, 5, 4);
  ASSERT_TRUE(daily);
  EXPECT_EQ(daily->weekday, 0);
  EXPECT_EQ(daily->definitionFile, "zaciatocnik.df5");
  EXPECT_EQ(daily->level, 0);
  EXPECT_EQ(daily->seed, 1810097236u);
  // Twice the same, and the same as the date-time value of any hour of the day.
  EXPECT_EQ(DailyCode(2026, 5, 4), DailyCode(2026, 5, 4));
  // The overload taking a date-time value must ignore the hour and minute.
  const std::optional<DailyPuzzle> evening = DailyPuzzleFor(EncodeDateTime({2026, 5, 4, 23, 59, 0, 0}));
  ASSERT_TRUE(evening);
  EXPECT_EQ(evening->seed, daily->seed);
  EXPECT_EQ(evening->definitionFile, daily->definitionFile);
  // The dealing is part of the day's puzzle: this pins it, so that a change
  // of the deal that would give copies different puzzles of the day shows.
  EXPECT_EQ(DailyCode(2026, 5, 4), "450TJJ954J0000FT0K5Q");
}

TEST(DailyPuzzle, HasExactlyOneSolutionByBruteForce) {
  // Three dates, one of them a Sunday, are checked.
  for (const auto& [year, month, day] : std::vector<std::array<int, 3>>{{2026, 5, 4}, {2026, 5, 10}, {2030, 2, 28}}) {
    const std::optional<DailyPuzzle> daily = DailyPuzzleFor(year, month, day);
    ASSERT_TRUE(daily);
    const GameTypeItem& item = DailyItem(*daily);
    const DailyDeal deal = DealDailyPuzzle(*daily, item.definition);
    ASSERT_TRUE(deal.single);
    EXPECT_TRUE(deal.puzzle.daily);
    EXPECT_EQ(deal.puzzle.level, daily->level);
    // ShownFrom builds what the player sees, the revealed cells and shown sums, without the
    // solution.
    const solver::ShownPuzzle shown = solver::ShownFrom(ToPuzzleRules(item.definition), deal.puzzle.puzzle);
    // The enumeration finds exactly one square fitting what is shown, independently of the deal's
    // own single flag.
    EXPECT_EQ(BruteForceCount(shown), 1) << year << "-" << month << "-" << day;
    EXPECT_TRUE(solver::Fits(shown, deal.puzzle.puzzle.board.solution));
  }
}

TEST(DailyPuzzle, DiffersOverAWeekAndGetsHarder) {
  std::set<std::string> codes;
  // weekday 0 is Monday, so day - 4 gives the expected weekday.
  for (int day = 4; day <= 10; ++day) {  // Monday 2026-05-04 to Sunday 2026-05-10
    const std::optional<DailyPuzzle> daily = DailyPuzzleFor(2026, 5, day);
    ASSERT_TRUE(daily);
    EXPECT_EQ(daily->weekday, day - 4);
    codes.insert(DailyCode(2026, 5, day));
  }
  // Seven distinct codes, so no two days of the week share a puzzle.
  EXPECT_EQ(codes.size(), 7u);
  EXPECT_EQ(DailyPuzzleFor(2026, 5, 4)->level, 0);
  EXPECT_EQ(DailyPuzzleFor(2026, 5, 10)->level, 4);
}

TEST(DailyPuzzle, EveryDayOfTwoYearsHasOneSolution) {
  std::set<std::uint32_t> seeds;
  int days = 0;
  for (int year : {2026, 2027})
    for (int month = 1; month <= 12; ++month)
      for (int day = 1; day <= 31; ++day) {
        const std::optional<DailyPuzzle> daily = DailyPuzzleFor(year, month, day);
        if (!daily) continue;
        const DailyDeal deal = DealDailyPuzzle(*daily, DailyItem(*daily).definition);
        ASSERT_TRUE(deal.single) << year << "-" << month << "-" << day;
        // The deal needs fewer than 64 attempts on every day checked.
        EXPECT_LT(deal.attempts, 64);
        seeds.insert(daily->seed);
        ++days;
      }
  // 2026 and 2027 are not leap years: 365 plus 365 days.
  EXPECT_EQ(days, 730);
  // Every day of the two years has its own seed.
  EXPECT_EQ(seeds.size(), 730u);
}

TEST(DailyPuzzle, OnlyDatesThatExist) {
  // The leap rules: 2028 is divisible by 4, 2100 is a century not divisible by 400, and 2000 is
  // divisible by 400.
  EXPECT_FALSE(DailyPuzzleFor(2026, 2, 29));
  EXPECT_TRUE(DailyPuzzleFor(2028, 2, 29));
  EXPECT_FALSE(DailyPuzzleFor(2100, 2, 29));
  EXPECT_TRUE(DailyPuzzleFor(2000, 2, 29));
  EXPECT_FALSE(DailyPuzzleFor(2026, 4, 31));
  EXPECT_FALSE(DailyPuzzleFor(2026, 13, 1));
  EXPECT_FALSE(DailyPuzzleFor(2026, 0, 1));
  EXPECT_FALSE(DailyPuzzleFor(2026, 1, 0));
  // Years 0 and 10000 fall outside the range 1 to 9999.
  EXPECT_FALSE(DailyPuzzleFor(0, 1, 1));
  EXPECT_FALSE(DailyPuzzleFor(10000, 1, 1));
  EXPECT_EQ(DailyPuzzleFor(1, 1, 1)->weekday, 0);        // 1 January of the year 1 was a Monday
  EXPECT_EQ(DailyPuzzleFor(1970, 1, 1)->weekday, 3);     // a Thursday
  EXPECT_EQ(DailyPuzzleFor(9999, 12, 31)->weekday, 4);   // a Friday
  EXPECT_EQ(DailyPuzzleFor(1899, 12, 30)->weekday, 5);   // a Saturday, day 0 of the date-time values
}

TEST(DailyPuzzle, FindsItsTypeByFileNameLetterCaseAside) {
  DailyPuzzle daily;
  daily.definitionFile = "riadky.df5";
  std::vector<GameTypeItem> items = ShippedItems();
  const std::optional<std::size_t> found = FindDailyGameType(daily, items);
  ASSERT_TRUE(found);
  EXPECT_EQ(items[*found].definition.gameTypeId, 1001);
  // The path's name is now in upper case, and the same item is still found.
  items[*found].path = "/q/DEF/RIADKY.DF5";
  EXPECT_EQ(FindDailyGameType(daily, items), found);
  // With the matching item removed, nothing else matches.
  items.erase(items.begin() + static_cast<std::ptrdiff_t>(*found));
  EXPECT_FALSE(FindDailyGameType(daily, items));
}

// ---------------------------------------------------------------- the game

std::string NoText(int) { return {}; }

class GivenPuzzleGame : public ::testing::Test {
 protected:
  // Applies the shipped type `file` at `level`.
  const GameTypeItem& Apply(std::string_view file, int level) {
    // Finds the type through the daily lookup by file name, then loads it and chooses the level,
    // expecting both to succeed.
    DailyPuzzle daily;
    daily.definitionFile = file;
    const GameTypeItem& item = DailyItem(daily);
    EXPECT_EQ(game.LoadGameType(item.definition, item.path), GameTypeLoad::Loaded);
    EXPECT_TRUE(game.ChooseDifficulty(level));
    return item;
  }

  Game::CheckOutcome PlayToWin() {
    // The puzzle must already be dealt; the start is begun and finished with no extra option.
    game.BeginStart("Eva", random);
    EXPECT_EQ(game.FinishStart(std::nullopt), Game::StartResult::Started);
    // Moves the manual clock 61000 ms on and lets the game see one tick, so the win is checked
    // with over a minute on the clock.
    clock.AdvanceMs(61000);
    game.ClockTick();
    // Every cell without a given gets its solution digit, typed as text through the cell's code.
    for (int i = 0; i < kCellCount; ++i)
      if (game.GetBoard().givens[static_cast<std::size_t>(i)] == 0)
        game.CellChanged(CodeOfIndex(i), std::to_string(game.GetBoard().solution[static_cast<std::size_t>(i)]));
    // CheckTick reports the outcome of the filled board.
    return game.CheckTick();
  }

  // A manual clock, so time moves only when a test advances it.
  ManualClock clock{EncodeDateTime({2026, 5, 4, 10, 0, 0, 0})};
  // The text lookup returns an empty string for every id.
  Game game{clock, NoText};
  SquareRegister squares;
  Random random{77};
};

TEST_F(GivenPuzzleGame, ACodeDealsItsPuzzleLikeNewGameAndGivesTheSameCodeBack) {
  // Before any puzzle is dealt there is no code.
  EXPECT_EQ(game.PuzzleCode(), "");
  const std::string code = EncodePuzzleCode(1005, 2, LatinSquares::All().Square(4321), 0x0421084u);
  const CodedPuzzle coded = PuzzleOfCode(code, ShippedItems());
  ASSERT_EQ(coded.outcome, CodedPuzzle::Outcome::Found);
  EXPECT_EQ(ShippedItems()[coded.gameType].path.filename(), "male_klietky.df5");

  // Refused until its type and level are applied.
  EXPECT_FALSE(game.NewGame(coded.puzzle, squares, true));
  Apply("riadky.df5", 2);
  // Refused under the wrong type, and on the next step at the right type but the wrong level; only
  // the coded type at the coded level is accepted.
  EXPECT_FALSE(game.NewGame(coded.puzzle, squares, true));
  Apply("male_klietky.df5", 1);
  EXPECT_FALSE(game.NewGame(coded.puzzle, squares, true));
  Apply("male_klietky.df5", 2);
  ASSERT_TRUE(game.NewGame(coded.puzzle, squares, true));

  EXPECT_TRUE(game.PuzzleReady());
  EXPECT_TRUE(game.Buttons().start);
  EXPECT_FALSE(game.IsDailyPuzzle());
  EXPECT_EQ(game.GetBoard().solution, LatinSquares::All().Square(4321));
  EXPECT_EQ(RevealedMask(game.GetBoard().givens), 0x0421084u);
  for (const LabelCaption& c : coded.puzzle.puzzle.sums.captions) EXPECT_EQ(game.Caption(c.name), c.caption);
  EXPECT_EQ(game.AidList(), coded.puzzle.puzzle.sums.aidList);
  EXPECT_EQ(game.GameTypeId(), 1005);
  EXPECT_EQ(game.PuzzleCode(), code);
  // Under "always a new square" the square enters the register once.
  EXPECT_EQ(squares.Size(), 1u);
  // With the flag true, the coded square is added to the register; dealing the same puzzle again
  // does not add it twice.
  EXPECT_TRUE(squares.Contains(LatinSquares::All().Square(4321)));
  ASSERT_TRUE(game.NewGame(coded.puzzle, squares, true));
  EXPECT_EQ(squares.Size(), 1u);
  // Without it the register is left alone.
  SquareRegister other;
  // With the flag false, a fresh register stays empty.
  ASSERT_TRUE(game.NewGame(coded.puzzle, other, false));
  EXPECT_EQ(other.Size(), 0u);

  // Not while the clock runs.
  game.BeginStart("Eva", random);
  game.FinishStart(std::nullopt);
  // Once the clock has started, a coded puzzle is refused.
  EXPECT_FALSE(game.NewGame(coded.puzzle, squares, true));

  const Game::CheckOutcome won = PlayToWin();
  ASSERT_TRUE(won.won);
  ASSERT_TRUE(won.solved);
  EXPECT_FALSE(won.solved->dailyPuzzle);
  // The level is reported one higher than the level chosen: 2 becomes 3.
  EXPECT_EQ(won.solved->level, 3);
}

TEST_F(GivenPuzzleGame, TheWinOfThePuzzleOfTheDaySaysSo) {
  const std::optional<DailyPuzzle> daily = DailyPuzzleFor(2026, 5, 6);
  ASSERT_TRUE(daily);
  Apply(daily->definitionFile, daily->level);
  const DailyDeal deal = DealDailyPuzzle(*daily, DailyItem(*daily).definition);
  // The daily deal is given like any coded puzzle, and the game marks itself as the puzzle of the
  // day.
  ASSERT_TRUE(game.NewGame(deal.puzzle, squares, false));
  EXPECT_TRUE(game.IsDailyPuzzle());
  EXPECT_EQ(game.PuzzleCode(), DailyCode(2026, 5, 6));
  const Game::CheckOutcome won = PlayToWin();
  ASSERT_TRUE(won.won);
  ASSERT_TRUE(won.solved);
  EXPECT_TRUE(won.solved->dailyPuzzle);
  // The daily win reports its level one higher, as an ordinary win does.
  EXPECT_EQ(won.solved->level, daily->level + 1);

  // The next New game is an ordinary puzzle again, and so is a new level.
  game.NewGame(squares, random, false);
  EXPECT_FALSE(game.IsDailyPuzzle());
  EXPECT_FALSE(PlayToWin().solved->dailyPuzzle);
  ASSERT_TRUE(game.NewGame(deal.puzzle, squares, false));
  // Choosing a level after dealing the daily puzzle clears both the daily flag and the puzzle
  // code.
  EXPECT_TRUE(game.ChooseDifficulty(daily->level));
  EXPECT_FALSE(game.IsDailyPuzzle());
  EXPECT_EQ(game.PuzzleCode(), "");
}

}  // namespace
}  // namespace pexo
