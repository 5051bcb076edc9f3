// Puzzle codes: a puzzle as short text that a player can read out, type or
// send, and the same on every copy of the program (nothing of the locale,
// the clock or the C library's random numbers goes into it).
//
// A code is 20 characters of Crockford's base 32, the digits and the capital
// letters without I, L, O and U: 0123456789ABCDEFGHJKMNPQRSTVWXYZ. Each
// character carries 5 bits, the first character the highest; the 100 bits
// are, from the top:
//
//   bits  what
//      3  version, 1 (kPuzzleCodeVersion)
//      3  level 0..4, as Game::ChooseDifficulty takes it
//     18  the square: its index 0..161279 among LatinSquares::All()
//     25  the revealed cells: bit i (i = 0 the lowest) is the cell of index i,
//         row by row from the top left
//     32  the game type: the low 32 bits of its id (GameTypeTag)
//     19  the check: a CRC of the 81 bits above, polynomial
//         x^19 + x^6 + x^2 + x + 1, register starting at all ones
//
// Since the check's polynomial has 19 bits and a constant term, every change
// confined to 19 neighbouring bits is found: any one character mistyped, two
// neighbouring characters swapped, any two characters at most two apart; a
// random string passes the check once in 2^19 and is then still refused
// unless its version, level and square are all possible.
//
// Reading is lenient where it cannot mistake one code for another: lower
// case reads as upper case, O as 0, I and L as 1, and blanks and hyphens
// anywhere are left out (so "ABCDE-FGHJK-..." reads as the code). Anything
// else outside the alphabet, including U, is refused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/board/board.h"

namespace pexo {

inline constexpr std::size_t kPuzzleCodeLength = 20;
inline constexpr int kPuzzleCodeVersion = 1;
// The 32 characters of a code, each standing for its index.
inline constexpr std::string_view kPuzzleCodeAlphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
// Every cell revealed: the 25 low bits.
inline constexpr std::uint32_t kAllCellsMask = (std::uint32_t{1} << kCellCount) - 1;

// What a code holds.
struct PuzzleCode {
  std::int32_t gameTypeTag = 0;  // the low 32 bits of the game type's id (GameTypeTag)
  int level = 0;                 // 0..4
  Grid square{};                 // the solution, a Latin square
  std::uint32_t revealed = 0;    // bit i set: the cell of index i is revealed
  friend bool operator==(const PuzzleCode&, const PuzzleCode&) = default;
};

// Why a text is no puzzle code; the window words each kind.
enum class PuzzleCodeFailure {
  Empty,           // nothing but blanks and hyphens
  BadCharacter,    // a character that is not in the alphabet (`position` says which)
  WrongLength,     // more or fewer than 20 characters
  CheckFailed,     // the check does not match: a character mistyped or two swapped
  UnknownVersion,  // made by a later version of the program
  OutOfRange,      // a level above 4 or a square number above the last: no program makes it
};

// A code read: the puzzle, or why there is none.
struct PuzzleCodeRead {
  std::optional<PuzzleCode> code;
  PuzzleCodeFailure failure = PuzzleCodeFailure::Empty;  // meaningless when `code` holds one
  // BadCharacter: the byte offset of the character in the text read, from 0.
  std::size_t position = 0;
  explicit operator bool() const { return code.has_value(); }
};

// The revealed cells of `givens` (cells not 0) as a mask, and back: the
// digits of `square` at the cells of `revealed`.
std::uint32_t RevealedMask(const Grid& givens);
Grid GivensOf(const Grid& square, std::uint32_t revealed);

// The code of a puzzle: its game type's id (only its low 32 bits go into the
// code), the level 0..4, the square and the revealed cells (25 bits). Empty
// when a code cannot hold them: `square` is no Latin square, the level is
// outside 0..4 or the mask has bits above the 25 cells.
std::string EncodePuzzleCode(std::int64_t gameTypeId, int level, const Grid& square, std::uint32_t revealed);
std::string EncodePuzzleCode(const PuzzleCode& code);

// The fields of a code as they are packed, unchecked, each cut to its bits:
// what EncodePuzzleCode packs, and for tests the codes no puzzle gives (a
// later version, a level or square number out of range). The check is
// computed as for any code.
struct PuzzleCodeFields {
  int version = kPuzzleCodeVersion;
  int level = 0;
  std::uint32_t squareIndex = 0;  // among LatinSquares::All()
  std::uint32_t revealed = 0;
  std::uint32_t gameTypeBits = 0;  // the low 32 bits of the id
};
std::string PackPuzzleCode(const PuzzleCodeFields& fields);

// Reads a code typed or pasted by the player. The failures are checked in
// the order of the enum: a text that is empty, holds a character outside the
// alphabet, or has the wrong length is refused before its check is looked at.
PuzzleCodeRead DecodePuzzleCode(std::string_view text);

}  // namespace pexo
