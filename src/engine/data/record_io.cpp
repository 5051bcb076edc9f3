/*
 * Reads and writes length-prefixed strings in a byte record: the byte at `offset` holds the
 * length, and the text follows it, converted between the code page and UTF-8.
 */
#include "engine/data/record_io.h"

#include <algorithm>


namespace pexo {

std::string ReadShortString(std::span<const std::uint8_t> data, std::size_t offset, std::size_t capacity,
                            CodePage page) {
  // A stored length above `capacity` is clamped, so a prefix byte of 200 with capacity 30 reads 30
  // bytes.
  const std::size_t length = std::min<std::size_t>(data[offset], capacity);
  const auto* first = reinterpret_cast<const char*>(data.data() + offset + 1);
  return CodePageToUtf8(std::string_view(first, length), page);
}

void WriteShortString(std::span<std::uint8_t> data, std::size_t offset, std::size_t capacity,
                      std::string_view text, CodePage page) {
  std::string bytes = Utf8ToCodePage(text, page);
  // Truncation counts code-page bytes after conversion, not UTF-8 characters.
  if (bytes.size() > capacity) bytes.resize(capacity);
  data[offset] = static_cast<std::uint8_t>(bytes.size());
  std::copy(bytes.begin(), bytes.end(), data.begin() + static_cast<std::ptrdiff_t>(offset + 1));
}

}  // namespace pexo
