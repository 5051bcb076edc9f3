// The INI-style store of the settings file: an in-memory list of entries
// "section,key,value", kept sorted without regard to case, read and written
// as text with section headers and CR LF line ends.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/record_io.h"

namespace pexo {

class TSupraINI {
 public:
  struct Entry {
    std::string section;
    std::string key;
    std::string value;
    // "section,key,value": the text the entries are sorted by.
    std::string text;
  };

  // `decimalSeparator` is the user's decimal separator, used for reading and
  // writing floating-point values.
  explicit TSupraINI(char decimalSeparator = '.') : decimalSeparator_(decimalSeparator) {}

  // Adds the entries of INI text (UTF-8): blank lines are skipped, ";" opens
  // a comment, "[name]" opens a section (the line without its first and last
  // character), and "key=value" adds an entry, split at the first "=" and
  // neither trimmed nor unquoted. Other lines are ignored.
  void Parse(std::string_view text);
  // The same over the single-byte bytes of a file, in the ANSI code page.
  void ParseBytes(std::span<const std::uint8_t> bytes);

  // The entries as INI text (UTF-8): a "[section]" line whenever the section
  // changes, an empty line before every section but the first, every line
  // ended by CR LF.
  std::string Emit() const;
  // The same as single bytes in the ANSI code page, as the file holds them.
  Bytes EmitBytes() const;

  // The value of the first entry, in sorted order, whose section and key
  // equal the given ones exactly (letter case matters).
  std::optional<std::string> Find(std::string_view section, std::string_view key) const;

  std::string ReadString(std::string_view section, std::string_view key, std::string_view fallback) const;
  // A signed decimal 32-bit integer; `fallback` when the entry is missing or
  // its value is not such a number, so a damaged value never stops a start.
  int ReadInteger(std::string_view section, std::string_view key, int fallback) const;
  // Booleans are stored as integers: any non-zero number is true.
  bool ReadBool(std::string_view section, std::string_view key, bool fallback) const;
  // A value in decimal notation with the user's separator; "." and "," are
  // taken as well, so a file written under another locale reads the same.
  // `fallback` when the entry is missing, 0.0 when its value does not parse.
  double ReadFloat(std::string_view section, std::string_view key, double fallback) const;

  // Replaces the value of the entry that Find would give, or adds one.
  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  void WriteInteger(std::string_view section, std::string_view key, long long value);
  void WriteBool(std::string_view section, std::string_view key, bool value);
  // General format with up to 18 significant digits and the user's separator.
  void WriteFloat(std::string_view section, std::string_view key, double value);

  // The entries in sorted order.
  const std::vector<Entry>& Entries() const { return entries_; }
  std::size_t Count() const { return entries_.size(); }
  char DecimalSeparator() const { return decimalSeparator_; }

  // Floating-point text as WriteFloat writes it and as ReadFloat reads it.
  static std::string FormatFloat(double value, char decimalSeparator);
  static std::optional<double> ParseFloat(std::string_view text, char decimalSeparator);

 private:
  void Sort();
  std::vector<Entry>::const_iterator FindEntry(std::string_view section, std::string_view key) const;

  char decimalSeparator_;
  std::vector<Entry> entries_;
};

}  // namespace pexo
