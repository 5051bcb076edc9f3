// The settings file: the Blowfish cipher, the bounded inflate, the INI store
// and the values taken from it. The first byte chooses what the rest is:
//   0: a whole file as it lies in DAT;
//   1: the bzip2 stream, enciphered here;
//   2 and up: the INI text, compressed and enciphered here.
// Whatever the file holds, reading never throws, and the values read are
// written and read again unchanged.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/datetime.h"
#include "engine/base/text_codec.h"
#include "engine/formats/settings_store.h"
#include "engine/base/streams.h"
#include "engine/formats/supra_ini.h"
#include "fuzz_support.h"

using namespace pexo;

namespace {

Bytes Encipher(Bytes stream) {
  HashedKeyCipher(BlockCipherKind::Blowfish448, constants::SettingsKeyString).Encipher(stream);
  return stream;
}

// Floating-point values written and read back may differ in their last bits;
// NaN never equals itself. Compare them by what the file holds.
bool SameSettings(Settings a, Settings b, char separator) {
  const bool sameFloats = TSupraINI::FormatFloat(a.lastExit, separator) ==
                              TSupraINI::FormatFloat(b.lastExit, separator) &&
                          TSupraINI::FormatFloat(a.bestTime, separator) ==
                              TSupraINI::FormatFloat(b.bestTime, separator);
  a.lastExit = b.lastExit = 0;
  a.bestTime = b.bestTime = 0;
  return sameFloats && a == b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input input = fuzz::SplitInput(data, size);
  Bytes file;
  if (input.mode == 0) {
    file = std::move(input.payload);
  } else if (input.mode == 1) {
    file = Encipher(std::move(input.payload));
  } else {
    Bytes text = std::move(input.payload);
    CompressStream(text);
    file = Encipher(std::move(text));
  }

  const DateTime now = EncodeDateTime({2026, 3, 14, 15, 9, 26, 535});
  const char separator = (input.mode & 1) ? ',' : '.';
  const SettingsLoadResult loaded = DecodeSettings(std::move(file), now, separator);
  const Settings& s = loaded.settings;
  (void)DecodeDateTime(s.lastExit);
  (void)FormatLongTime(s.bestTime);
  (void)FormatShortDate(s.lastExit);

  // Saving what was read and reading it back keeps every value; PoslednyDatum
  // becomes the moment of the save.
  const SettingsLoadResult again = DecodeSettings(EncodeSettings(s, now, separator), now, separator);
  PEXO_FUZZ_CHECK(again.state == SettingsFileState::Read);
  // The file holds Windows-1250: a byte without a character reads as U+FFFD
  // and is written as "?".
  Settings expected = s;
  expected.lastExit = now;
  auto stored = [](const std::string& text) { return AnsiToUtf8(Utf8ToAnsi(text)); };
  expected.playerName = stored(expected.playerName);
  for (std::string& line : expected.fileHashCache) line = stored(line);
  for (std::string& line : expected.refusedUpdates) line = stored(line);
  PEXO_FUZZ_CHECK(SameSettings(again.settings, expected, separator));
  return 0;
}
