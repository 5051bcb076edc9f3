// Writes the seed inputs of the fuzzers: small valid files made with the
// engine itself, so that the fuzzers start past the format checks. Each
// fuzzer's seeds go into a folder named after it (definition, settings, ...)
// under the folder given on the command line; the inputs carry the mode byte
// their fuzzer expects.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/base/clock.h"
#include "engine/base/text_codec.h"
#include "engine/game/game.h"
#include "engine/board/latin_square.h"
#include "engine/board/puzzle_code.h"
#include "engine/formats/definition_container.h"
#include "engine/base/file_io.h"
#include "engine/formats/game_state.h"
#include "engine/formats/history.h"
#include "engine/formats/marks_file.h"
#include "engine/formats/settings_store.h"
#include "engine/formats/square_register.h"
#include "engine/base/streams.h"
#include "engine/base/clock.h"
#include "engine/game/game.h"
#include "engine/board/latin_square.h"
#include "engine/formats/definition_container.h"
#include "engine/base/file_io.h"
#include "engine/formats/game_state.h"
#include "engine/formats/history.h"
#include "engine/formats/settings_store.h"
#include "engine/formats/square_register.h"
#include "engine/base/streams.h"
#include "fuzz_game.h"
#include "engine/gametypes/gametype_source.h"
#include "engine/language/language.h"
#include "engine/update/manifest.h"
#include "engine/update/rich_text.h"
#include "engine/update/zip_archive.h"

using namespace pexo;
namespace fs = std::filesystem;

namespace {

// Opens in binary mode so CRLF line ends and non-UTF-8 bytes reach the seed exactly as stored;
// nothing here reports an unreadable file, which simply gives fewer or no bytes.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Places every seed at root/fuzzer/name, creating the fuzzer's folder on each Put; since files are
// written by replacement, running the tool again over the same folder overwrites seeds of the same
// name instead of failing.
class SeedWriter {
 public:
  explicit SeedWriter(fs::path root) : root_(std::move(root)) {}

  void Put(const std::string& fuzzer, const std::string& name, std::span<const std::uint8_t> data) {
    fs::create_directories(root_ / fuzzer);
    WriteFileReplacing(root_ / fuzzer / name, data);
  }
  void Put(const std::string& fuzzer, const std::string& name, std::string_view text) {
    Put(fuzzer, name, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  }
  // An input of a fuzzer that reads a mode byte first.
  void PutMode(const std::string& fuzzer, const std::string& name, std::uint8_t mode, Bytes payload) {
    payload.insert(payload.begin(), mode);
    Put(fuzzer, name, payload);
  }

 private:
  fs::path root_;
};

// Collects the .txt sources beside the game types' build file, writes each one as a
// gametype_source seed and compiles it; a source that does not compile throws, which main turns
// into exit status 1. The compiled definitions are handed back for SavedGameSeeds.
void GameTypeSeeds(SeedWriter& out, const fs::path& assets, std::vector<GameDefinition>& definitions) {
  std::vector<fs::path> sources;
  for (const auto& entry : fs::directory_iterator(assets / "gametypes"))
    if (entry.path().extension() == ".txt" && entry.path().filename() != "CMakeLists.txt")
      sources.push_back(entry.path());
  // directory_iterator gives no fixed order; sorting keeps the file_N numbering and
  // definitions.front() the same on every run.
  std::sort(sources.begin(), sources.end());
  for (const fs::path& source : sources) {
    const std::string text = ReadText(source);
    const std::string name = source.stem().string();
    out.Put("gametype_source", name + ".txt", text);
    const CompiledGameType compiled = CompileGameTypeSource(text);
    if (!compiled.definition) throw std::runtime_error(source.string() + " does not compile");
    definitions.push_back(*compiled.definition);
  }
  // Whole files for a few types, the inner layers for one: the definition
  // fuzzer's inputs are larger than the others, so a few suffice.
  for (std::size_t i = 0; i < definitions.size(); i += 4) {
    const DefinitionBytes record = definitions[i].ToRecord();
    out.PutMode("definition", "file_" + std::to_string(i) + ".df5", 0, EncodeDefinition(record));
  }
  const DefinitionBytes record = definitions.front().ToRecord();
  // Mode 1 takes the record already compressed and mode 2 the bare record, so each mode's seed is
  // the same record at the layer that mode feeds.
  Bytes compressed(record.begin(), record.end());
  CompressStream(compressed);
  out.PutMode("definition", "bzip2_payload", 1, compressed);
  out.PutMode("definition", "record", 2, Bytes(record.begin(), record.end()));
  // Changes to the fuzzer's own game type: a maximum digit of 9, a label
  // with a long formula, and no changes at all.
  out.PutMode("definition", "changes", 3,
              Bytes{0xCC, 0x8D, 9, 0xC8, 0x01, 9, 0xC9, 0x01, '1', 0xCA, 0x01, '1', 0xCB, 0x01, '+'});
  out.PutMode("definition", "no_changes", 3, {});
}

// A fixed moment instead of the real clock, so the seeds are the same on every run; the same `now`
// goes to every encoder here.
void SettingsSeeds(SeedWriter& out) {
  const DateTime now = EncodeDateTime({2026, 5, 1, 8, 30, 0, 0});
  Settings settings = DefaultSettings(now);
  settings.playerName = "Ľubomír";
  settings.bestTime = EncodeTime(0, 4, 17);
  settings.fileHashCache = {"texty_svk.ini;0123456789ABCDEF0123456789ABCDEF", "help.chm;FEDCBA9876543210FEDCBA9876543210"};
  settings.hashCacheBuilt = true;
  settings.refusedUpdates = {"PEXO_OXEP.EXE"};
  out.PutMode("settings", "file", 0, EncodeSettings(settings, now));
  Bytes text = SettingsToIni(settings, now).EmitBytes();
  // Mode 3 is odd, and the settings fuzzer reads odd modes with ',' as the decimal separator, so
  // this text is emitted with ',' to match.
  out.PutMode("settings", "ini_text_comma", 3, SettingsToIni(settings, now, ',').EmitBytes());
  out.PutMode("settings", "ini_text", 2, text);
  // Compresses in place, so the plain mode 2 seed must be written before this line.
  CompressStream(text);
  out.PutMode("settings", "bzip2_stream", 1, text);
}

void RegisterSeeds(SeedWriter& out) {
  SquareRegister squares;
  // Four squares by their index in the list of all Latin squares.
  for (std::size_t i : {0u, 1u, 80000u, 161279u}) squares.Add(LatinSquares::All().Square(i));
  // A key that is no Latin square makes LatinSquareCount smaller than Size, the case the register
  // fuzzer compares.
  squares.AddKey("1234512345123451234512345");  // no Latin square
  out.PutMode("square_register", "file", 0, squares.ToFileBytes());
  Bytes text;
  // One key per CRLF-ended line, the text layer that mode 2 compresses and scrambles in the
  // fuzzer.
  for (const std::string& key : squares.Keys()) {
    text.insert(text.end(), key.begin(), key.end());
    text.push_back('\r');
    text.push_back('\n');
  }
  out.PutMode("square_register", "text", 2, text);
  CompressStream(text);
  out.PutMode("square_register", "bzip2_stream", 1, text);
}

void LanguageSeeds(SeedWriter& out, const fs::path& assets) {
  // The Slovak source is built into a language file with the engine's own builder; the second file
  // is small, with #1 to #3 placeholders and a [sign] section.
  out.Put("language", "texty_svk.ini", BuildLanguageFile(ReadText(assets / "lang" / "svk.txt")));
  out.Put("language", "small.ini",
          BuildLanguageFile("[text]\n0=Hra\n1=Riadok #1: #2 krát #3\n2=Áno\n\n"
                            "[sign]\nauthor=A\nversion=1\ndate=2026\nlanguage=Slovenčina\n"));
  // A single-byte manifest-like file, quoted values and a cut-off section.
  out.Put("language", "cp1250.ini",
          std::string_view("[text]\r\n0 = \"Hra\"\r\n1='x'\r\n[sign\r\nsign=00\r\n[Sign]\r\nSIGN=\xC8\r\n"));
}

// Text in UTF-16LE without a byte order mark, to follow a manifest.
Bytes Utf16Bytes(std::string_view text) {
  // Each UTF-16 unit as its low byte then its high byte; characters outside the 16-bit range come
  // as two units from Utf8ToUtf16.
  Bytes bytes;
  for (char16_t unit : Utf8ToUtf16(text)) {
    bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
  }
  return bytes;
}

void UpdateSeeds(SeedWriter& out, const fs::path& scratch) {
  update::Manifest manifest;
  manifest.info.verInf = "Nová verzia";
  manifest.info.verRel = 3;
  manifest.info.verMin = 0x20;
  // Names with backslashes, a forward slash and one climbing with "..", plus empty hashes, so the
  // manifest fuzzer's name checks and choice of files have each kind to work on.
  manifest.files = {{"pexo_oxep", std::string(32, 'A'), true, "Program"},
                    {"INI\\texty_eng.ini", "", false, ""},
                    {"DEF\\kriz.df5", std::string(32, 'C'), false, "Kríž"},
                    {"HLP/help_svk.ths", std::string(32, 'D'), false, ""},
                    {"..\\x.ini", std::string(32, 'B'), false, ""}};
  const Bytes text = update::ManifestText(manifest);
  out.Put("manifest", "upd.ini", text);
  // The same manifest with what the program holds: cached and local hashes
  // and a declined file.
  Bytes held = text;
  // The extra sections are encoded apart and appended after the manifest's own bytes.
  const Bytes extra = Utf16Bytes(
      "[cache]\r\n1=pexo_oxep;" + std::string(32, 'A') + "\r\n2=texty_eng.ini;0123\r\n"
      "[refused]\r\n1=HLP/HELP_SVK.THS\r\n"
      "[local]\r\nDEF\\kriz.df5=" + std::string(32, 'E') + "\r\nINI\\texty_eng.ini=-\r\n");
  held.insert(held.end(), extra.begin(), extra.end());
  out.Put("manifest", "upd_held.ini", held);

  // Archives as the publishing tool writes them, one for each entry the
  // fuzzer asks for, and one whose entry is above the small size limit.
  const fs::path zip = scratch / "upd.zip";
  // Each archive is written to the same scratch path, read back whole (up to 1 MiB) and removed,
  // so the next call starts from no file.
  auto archive = [&](const std::string& name, std::uint8_t mode,
                     const std::vector<std::pair<std::string, Bytes>>& entries) {
    update::WriteZipArchive(zip, entries);
    out.PutMode("zip_entry", name, mode, *ReadWholeFile(zip, 1 << 20));
    fs::remove(zip);
  };
  const std::string rtf = update::TextToRtf("Novinky:\nČaj {a} \\ b") + "{\\fonttbl{\\f0 Arial;}}\\b x\\'e8\\u268?";
  archive("manifest.zip", 0, {{"upd.ini", text}, {"../upd.ini", text}});
  archive("notes.zip", 1, {{"updi.rtf", Bytes(rtf.begin(), rtf.end())}});
  // A 300-byte program entry and an empty upd.ini.
  archive("program.zip", 2, {{"pexo_oxep", Bytes(300, 0x7F)}, {"upd.ini", {}}});
  archive("large.zip", 4, {{"upd.ini", text}});

  out.Put("rich_text", "notes.rtf", rtf);
  out.Put("rich_text", "styled.rtf",
          std::string_view("{\\rtf1\\ansi\\ansicpg1250{\\*\\generator x}{\\colortbl;\\red0;}\\uc2\\u-3913??"
                           "{\\i\\ul kurz\\ulnone\\b0}\\plain\\tab\\line\\~\\{\\}\\par}"));

  // The list is written with the engine's writer and read back, so the seed has exactly its
  // layout; odd.dat then adds empty, climbing, drive and non-ASCII lines by hand.
  const fs::path list = scratch / "update.dat";
  update::WriteUpdateList(list, {"pexo_oxep", "INI\\texty_eng.ini", "DEF/Kríž.df5"});
  out.Put("update_list", "update.dat", *ReadWholeFile(list, 1 << 20));
  fs::remove(list);
  out.Put("update_list", "odd.dat", std::string_view("\r\n..\\x\nINI\\\r\nC:\\a\n\xC8\x8A\n"));
}

void HelpSeeds(SeedWriter& out, const fs::path& assets) {
  // Both full help sources from the assets; small.ths adds a duplicate page 3, a page with a
  // non-numeric number and links with odd targets.
  for (const char* code : {"svk", "eng"})
    out.Put("help_pages", std::string("help_") + code + ".ths", ReadText(assets / "help" / (std::string(code) + ".txt")));
  out.Put("help_pages", "small.ths",
          std::string_view("; comment\r\n[words]\r\ntitle=Pomoc\r\nback=Späť\r\n[page 0] Obsah\r\n"
                           "## Hra\r\n- **tučné** [odkaz](3)\r\n- [web](https://example.org/?a=1&b=\"2\")\r\n\r\n"
                           "Odsek\r\npokračuje [zlý](x) **\r\n[page 3]\r\n[page 3] Znova\r\n[page x] Zlá\r\n"));
}

void MarksSeeds(SeedWriter& out, const fs::path& scratch) {
  MarkGrid marks{};
  // One bit mask per cell: 0x3FE sets bits 1 to 9, cell 7 has bit 3, cell 24 bits 1 and 5.
  marks[0] = 0x3FE;
  marks[7] = 1u << 3;
  marks[24] = (1u << 1) | (1u << 5);
  const fs::path saved = scratch / "game.sav";
  WriteMarksFile(saved, marks);
  // Only the marks file is written; its path is derived from game.sav, which itself is never
  // created.
  out.Put("marks", "game.sav.marks", *ReadWholeFile(MarksFilePath(saved), 1 << 20));
  fs::remove(MarksFilePath(saved));
  out.Put("marks", "unix.marks", std::string_view("PEXO-MARKS 1\n1;;;;;;;;;;;;;;;;;;;;;;;;9\n\n"));
}

void SavedGameSeeds(SeedWriter& out, const GameDefinition& definition) {
  // A manual clock and seed 7 make the dealt puzzle and the save the same on every run.
  ManualClock clock;
  Game game(clock, fuzz::FuzzText);
  Random random(7);
  SquareRegister squares;
  game.ApplyGameType(fuzz::SetupOf(definition));
  game.NewGame(squares, random, true);
  game.BeginStart("Hráč", random);
  game.FinishStart(std::string("Hráč"));
  game.CellChanged(11, "3");
  game.CellChanged(12, "3");
  // 65 seconds pass after two digits are typed, so the save holds a running time and entries past
  // the start.
  clock.AdvanceMs(65000);
  game.ClockTick();
  game.CheckTick();
  // Two note lines go into the save.
  const GameState& state = game.PrepareSave({"poznámka", "druhý riadok"});
  out.Put("game_state", "saved.sav", state.Data());
  out.Put("game_state", "head", std::span(state.Data()).first(1024));
}

void HistorySeeds(SeedWriter& out) {
  Bytes file;
  // Two records share the number 1001 with names differing only in case; the third also sets the
  // last field.
  const HistoryRecord records[] = {
      {1001, "Riadky", "Peter", EncodeDateTime({2026, 1, 2, 10, 0, 0, 0}), EncodeTime(0, 3, 2), 0},
      {1005, "Malé klietky", "Ľubomír", EncodeDateTime({2026, 1, 3, 0, 0, 0, 0}), EncodeTime(0, 12, 40), 3, 4},
      {1001, "RIADKY", "Eva", EncodeDateTime({2026, 2, 1, 23, 59, 59, 0}), EncodeTime(1, 0, 0), 12, 0, true},
  };
  for (const HistoryRecord& r : records) {
    const HistoryRecordBytes bytes = EncodeHistoryRecord(r);
    file.insert(file.end(), bytes.begin(), bytes.end());
  }
  out.Put("history", "three", file);
  // Dropping 30 bytes leaves the last record incomplete.
  file.resize(file.size() - 30);  // a record cut short at the end
  out.Put("history", "cut", file);
}

// Codes of the fuzzer's own game type (dealt there) and of a type it does
// not list, as typed, and the fields of a code.
void PuzzleCodeSeeds(SeedWriter& out) {
  // A square at index 123456, shared by the own-type and other-type codes.
  auto text = [](std::string_view code) { return Bytes(code.begin(), code.end()); };
  const Grid square = LatinSquares::All().Square(123456);
  const std::string own = EncodePuzzleCode(4242, 1, square, 0x0421084u);
  out.PutMode("puzzle_code", "own_type", 0, text(own));
  // Lower case, a hyphen after ten characters and surrounding blanks; the fuzzer's Canonical
  // strips these, so this reads as the same code as own_type.
  out.PutMode("puzzle_code", "typed", 0, text(" " + AsciiLower(own.substr(0, 10)) + "-" + own.substr(10) + " "));
  out.PutMode("puzzle_code", "other_type", 0, text(EncodePuzzleCode(1001, 4, square, kAllCellsMask)));
  // The fuzzer's Fields reads version 1&7 = 1, level 2&7 = 2, and square number from bytes 2 to 4
  // as 0x01E240 = 123456; byte 1 has bit 0x80 clear, so the game type is replaced by the listed
  // tag. Bytes 13 and 14 choose the mistyped position and its shift.
  out.PutMode("puzzle_code", "fields", 1,
              Bytes{1, 2, 0x40, 0xE2, 0x01, 0x84, 0x10, 0x42, 0x00, 0x92, 0x10, 0, 0, 7, 3});
}

}  // namespace

// Exits 2 on a wrong argument count and 1 when any step throws, after printing the reason.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_seeds OUTPUT_FOLDER\n");
    return 2;
  }
  try {
    SeedWriter out(argv[1]);
    // The assets folder is fixed when the tool is built.
    const fs::path assets = PEXO_ASSETS_DIR;
    std::vector<GameDefinition> definitions;
    // Must run before SavedGameSeeds, which plays the first definition it collects.
    GameTypeSeeds(out, assets, definitions);
    SettingsSeeds(out);
    RegisterSeeds(out);
    LanguageSeeds(out, assets);
    SavedGameSeeds(out, definitions.front());
    HistorySeeds(out);
    // The output folder also holds the temporary files of the update and marks seeds, each removed
    // once read back.
    UpdateSeeds(out, fs::path(argv[1]));
    HelpSeeds(out, assets);
    MarksSeeds(out, fs::path(argv[1]));
    PuzzleCodeSeeds(out);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "fuzz_seeds: %s\n", e.what());
    return 1;
  }
  return 0;
}
