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

#include "engine/app/clock.h"
#include "engine/core/game.h"
#include "engine/core/latin_square.h"
#include "engine/data/definition_container.h"
#include "engine/data/file_io.h"
#include "engine/data/game_state.h"
#include "engine/data/history.h"
#include "engine/data/settings_store.h"
#include "engine/data/square_register.h"
#include "engine/data/streams.h"
#include "fuzz_game.h"
#include "engine/gametypes/gametype_source.h"
#include "engine/language/language.h"
#include "engine/update/manifest.h"
#include "engine/update/rich_text.h"
#include "engine/update/zip_archive.h"

using namespace pexo;
namespace fs = std::filesystem;

namespace {

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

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

void GameTypeSeeds(SeedWriter& out, const fs::path& assets, std::vector<GameDefinition>& definitions) {
  std::vector<fs::path> sources;
  for (const auto& entry : fs::directory_iterator(assets / "gametypes"))
    if (entry.path().extension() == ".txt" && entry.path().filename() != "CMakeLists.txt")
      sources.push_back(entry.path());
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

void SettingsSeeds(SeedWriter& out) {
  const DateTime now = EncodeDateTime({2026, 5, 1, 8, 30, 0, 0});
  Settings settings = DefaultSettings(now);
  settings.meno = "Ľubomír";
  settings.bestTime = EncodeTime(0, 4, 17);
  settings.fileHashCache = {"texty_svk.ini;0123456789ABCDEF0123456789ABCDEF", "help.chm;FEDCBA9876543210FEDCBA9876543210"};
  settings.prvyKrat = true;
  settings.refusedUpdates = {"PEXO_OXEP.EXE"};
  out.PutMode("settings", "file", 0, EncodeSettings(settings, now));
  Bytes text = SettingsToIni(settings, now).EmitBytes();
  out.PutMode("settings", "ini_text_comma", 3, SettingsToIni(settings, now, ',').EmitBytes());
  out.PutMode("settings", "ini_text", 2, text);
  CompressStream(text);
  out.PutMode("settings", "bzip2_stream", 1, text);
}

void RegisterSeeds(SeedWriter& out) {
  SquareRegister squares;
  for (std::size_t i : {0u, 1u, 80000u, 161279u}) squares.Add(LatinSquares::All().Square(i));
  squares.AddKey("1234512345123451234512345");  // no Latin square
  out.PutMode("square_register", "file", 0, squares.ToFileBytes());
  Bytes text;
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
  out.Put("language", "texty_svk.ini", BuildLanguageFile(ReadText(assets / "lang" / "svk.txt")));
  out.Put("language", "small.ini",
          BuildLanguageFile("[text]\n0=Hra\n1=Riadok #1: #2 krát #3\n2=Áno\n\n"
                            "[sign]\nauthor=A\nversion=1\ndate=2026\nlanguage=Slovenčina\n"));
  // A single-byte manifest-like file, quoted values and a cut-off section.
  out.Put("language", "cp1250.ini",
          std::string_view("[text]\r\n0 = \"Hra\"\r\n1='x'\r\n[sign\r\nsign=00\r\n[Sign]\r\nSIGN=\xC8\r\n"));
}

void UpdateSeeds(SeedWriter& out, const fs::path& scratch) {
  update::Manifest manifest;
  manifest.info.verInf = "Nová verzia";
  manifest.files = {{"pexo_oxep", std::string(32, 'A'), true, "Program"},
                    {"INI\\texty_eng.ini", "", false, ""},
                    {"..\\x.ini", std::string(32, 'B'), false, ""}};
  const Bytes text = update::ManifestText(manifest);
  out.PutMode("update", "manifest", 0, text);
  const fs::path zip = scratch / "upd.zip";
  update::WriteZipArchive(zip, {{"upd.ini", text}, {"../upd.ini", text}});
  out.PutMode("update", "archive", 1, *ReadWholeFile(zip, 1 << 20));
  fs::remove(zip);
  const std::string rtf = update::TextToRtf("Novinky:\nČaj {a} \\ b") + "{\\fonttbl{\\f0 Arial;}}\\b x\\'e8\\u268?";
  out.PutMode("update", "notes", 2, Bytes(rtf.begin(), rtf.end()));
  const std::string list = "pexo_oxep\r\nINI\\texty_eng.ini\r\n\r\n";
  out.PutMode("update", "list", 3, Bytes(list.begin(), list.end()));
}

void SavedGameSeeds(SeedWriter& out, const GameDefinition& definition) {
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
  clock.AdvanceMs(65000);
  game.ClockTick();
  game.CheckTick();
  const GameState& state = game.PrepareSave({"poznámka", "druhý riadok"});
  out.Put("game_state", "saved.sav", state.Data());
  out.Put("game_state", "head", std::span(state.Data()).first(1024));
}

void HistorySeeds(SeedWriter& out) {
  Bytes file;
  const HistoryRecord records[] = {
      {1001, "Riadky", "Peter", EncodeDateTime({2026, 1, 2, 10, 0, 0, 0}), EncodeTime(0, 3, 2), 0},
      {1005, "Malé klietky", "Ľubomír", EncodeDateTime({2026, 1, 3, 0, 0, 0, 0}), EncodeTime(0, 12, 40), 3},
      {1001, "RIADKY", "Eva", EncodeDateTime({2026, 2, 1, 23, 59, 59, 0}), EncodeTime(1, 0, 0), 12},
  };
  for (const HistoryRecord& r : records) {
    const HistoryRecordBytes bytes = EncodeHistoryRecord(r);
    file.insert(file.end(), bytes.begin(), bytes.end());
  }
  out.Put("history", "three", file);
  file.resize(file.size() - 30);  // a record cut short at the end
  out.Put("history", "cut", file);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_seeds OUTPUT_FOLDER\n");
    return 2;
  }
  try {
    SeedWriter out(argv[1]);
    const fs::path assets = PEXO_ASSETS_DIR;
    std::vector<GameDefinition> definitions;
    GameTypeSeeds(out, assets, definitions);
    SettingsSeeds(out);
    RegisterSeeds(out);
    LanguageSeeds(out, assets);
    SavedGameSeeds(out, definitions.front());
    HistorySeeds(out);
    UpdateSeeds(out, fs::path(argv[1]));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "fuzz_seeds: %s\n", e.what());
    return 1;
  }
  return 0;
}
