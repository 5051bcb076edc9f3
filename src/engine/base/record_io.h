// Little-endian fields of fixed-layout records, read and written at their
// offsets, and short strings (a length byte followed by a fixed capacity of
// single-byte characters; UTF-8 inside the program).
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/text_codec.h"

namespace pexo {

using Bytes = std::vector<std::uint8_t>;

static_assert(std::endian::native == std::endian::little || std::endian::native == std::endian::big);

template <typename T>
T ReadLE(std::span<const std::uint8_t> data, std::size_t offset) {
  static_assert(std::is_trivially_copyable_v<T>);
  std::uint8_t raw[sizeof(T)];
  for (std::size_t i = 0; i < sizeof(T); ++i) {
    const std::size_t from = std::endian::native == std::endian::little ? i : sizeof(T) - 1 - i;
    raw[i] = data[offset + from];
  }
  T value;
  std::memcpy(&value, raw, sizeof(T));
  return value;
}

template <typename T>
void WriteLE(std::span<std::uint8_t> data, std::size_t offset, T value) {
  static_assert(std::is_trivially_copyable_v<T>);
  std::uint8_t raw[sizeof(T)];
  std::memcpy(raw, &value, sizeof(T));
  for (std::size_t i = 0; i < sizeof(T); ++i) {
    const std::size_t to = std::endian::native == std::endian::little ? i : sizeof(T) - 1 - i;
    data[offset + to] = raw[i];
  }
}

// A short string of `capacity` characters at `offset` (the length byte first).
// A length byte above the capacity is taken as the capacity. The characters
// are in `page`: the player's records use the ANSI page of the user's locale.
std::string ReadShortString(std::span<const std::uint8_t> data, std::size_t offset, std::size_t capacity,
                            CodePage page = AnsiCodePage());
// Writes `text` (UTF-8) as a short string, cut to `capacity` single-byte
// characters. Bytes after the text are left as they are.
void WriteShortString(std::span<std::uint8_t> data, std::size_t offset, std::size_t capacity,
                      std::string_view text, CodePage page = AnsiCodePage());

// The help a player took in a game, kept in six bytes of a record's padding,
// which older copies leave zero or unset: a marker byte, the flags (bit 0:
// the solution was shown), the number of hints (uint16) and a 16-bit check
// over these four bytes. Bytes whose marker or check do not match read as a
// game played without help; such a game writes six zero bytes.
struct Assistance {
  std::uint32_t hintsTaken = 0;  // at most kMaxHintsKept
  bool solutionShown = false;

  friend bool operator==(const Assistance&, const Assistance&) = default;
};
inline constexpr std::size_t kAssistanceSize = 6;
inline constexpr std::uint32_t kMaxHintsKept = 0xFFFF;
Assistance ReadAssistance(std::span<const std::uint8_t> data, std::size_t offset);
// More hints than the bytes hold are kept as kMaxHintsKept.
void WriteAssistance(std::span<std::uint8_t> data, std::size_t offset, const Assistance& assistance);

}  // namespace pexo
