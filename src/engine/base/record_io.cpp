/*
 * Reads and writes two kinds of field at given offsets of a record's bytes. Short strings pass
 * through the code-page conversion, their length byte clamped to the field's capacity. The
 * six-byte help record carries a marker and a Fletcher-style check, so padding that older copies
 * leave zero or unset reads as a game without help.
 */
#include "engine/base/record_io.h"

#include <algorithm>


namespace pexo {

std::string ReadShortString(std::span<const std::uint8_t> data, std::size_t offset, std::size_t capacity,
                            CodePage page) {
  // A length byte above the capacity is clamped, so the read never runs past its field: length 40
  // with capacity 30 gives 30 characters. The caller keeps offset + 1 + capacity inside data.
  const std::size_t length = std::min<std::size_t>(data[offset], capacity);
  const auto* first = reinterpret_cast<const char*>(data.data() + offset + 1);
  return CodePageToUtf8(std::string_view(first, length), page);
}

void WriteShortString(std::span<std::uint8_t> data, std::size_t offset, std::size_t capacity,
                      std::string_view text, CodePage page) {
  std::string bytes = Utf8ToCodePage(text, page);
  // The cut comes after conversion, so the capacity counts bytes of the page, not UTF-8 bytes.
  if (bytes.size() > capacity) bytes.resize(capacity);
  data[offset] = static_cast<std::uint8_t>(bytes.size());
  std::copy(bytes.begin(), bytes.end(), data.begin() + static_cast<std::ptrdiff_t>(offset + 1));
}

namespace {

constexpr std::uint8_t kAssistanceMarker = 0xA7;
constexpr std::uint8_t kSolutionShownFlag = 0x01;
constexpr std::size_t kAssistanceCheck = 4;  // where the check starts in the six bytes

// Fletcher's two sums over the marker, flags and hint count, started off
// zero so that zero padding never checks out.
std::uint16_t AssistanceCheckOf(std::span<const std::uint8_t> data, std::size_t offset) {
  std::uint32_t low = 0x5A, high = 0xC3;
  for (std::size_t i = offset; i < offset + kAssistanceCheck; ++i) {
    low = (low + data[i]) % 255;
    high = (high + low) % 255;
  }
  // Both sums are taken modulo 255, so neither byte of the check is ever 0xFF.
  return static_cast<std::uint16_t>(high << 8 | low);
}

}  // namespace

Assistance ReadAssistance(std::span<const std::uint8_t> data, std::size_t offset) {
  // A wrong marker or check gives the default Assistance: no hints, solution not shown.
  if (data[offset] != kAssistanceMarker ||
      ReadLE<std::uint16_t>(data, offset + kAssistanceCheck) != AssistanceCheckOf(data, offset))
    return {};
  // Only bit 0 of the flags byte is read; the other bits are ignored.
  return {ReadLE<std::uint16_t>(data, offset + 2), (data[offset + 1] & kSolutionShownFlag) != 0};
}

void WriteAssistance(std::span<std::uint8_t> data, std::size_t offset, const Assistance& assistance) {
  // Zeroed first, so a game without help leaves six zero bytes, which fail the marker test when
  // read.
  std::fill_n(data.begin() + static_cast<std::ptrdiff_t>(offset), kAssistanceSize, std::uint8_t{0});
  if (assistance == Assistance{}) return;
  data[offset] = kAssistanceMarker;
  data[offset + 1] = assistance.solutionShown ? kSolutionShownFlag : 0;
  // The count is clamped to what 16 bits hold: 70000 hints are written as 65535.
  WriteLE<std::uint16_t>(data, offset + 2, static_cast<std::uint16_t>(std::min(assistance.hintsTaken, kMaxHintsKept)));
  // Written last, because the check covers the marker, flags and count just stored.
  WriteLE<std::uint16_t>(data, offset + kAssistanceCheck, AssistanceCheckOf(data, offset));
}

}  // namespace pexo
