// The record of the game in progress, `GameState`: exactly 80000 bytes, the
// same bytes in memory and in a saved game (SAV/*.sav), with no compression
// or ciphering. Every field is read and written at its offset.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/datetime.h"
#include "engine/base/folders.h"
#include "engine/board/board.h"
#include "engine/base/read_result.h"
#include "engine/base/record_io.h"

namespace pexo {

inline constexpr std::size_t kGameStateSize = 80000;
// A text area: the text's bytes with CR LF after each line, zero-filled.
inline constexpr std::size_t kTextAreaSize = 4096;
inline constexpr std::size_t kAidSlotCount = 6000;
inline constexpr std::size_t kAidSlotLength = 10;
// What an unused aid slot holds.
inline constexpr std::string_view kEmptyAidSlot = "0000000000";
inline constexpr std::size_t kSavedNameCapacity = 32;
inline constexpr std::size_t kSavedPathCapacity = 255;
// Every byte of the head filler is 2, of the tail filler 4, after New game.
inline constexpr std::uint8_t kHeadFillByte = 2;
inline constexpr std::uint8_t kTailFillByte = 4;
// Where the 52-character notice text of every saved game lies.
inline constexpr std::array<std::size_t, 6> kNoticeOffsets = {10, 100, 410, 79483, 79703, 79871};

namespace game_state_offset {
inline constexpr std::size_t HeadFiller = 0;  // 512 bytes
inline constexpr std::size_t PlayerName = 512;
inline constexpr std::size_t StartTime = 552;
inline constexpr std::size_t CurrentTime = 560;
inline constexpr std::size_t ElapsedTime = 568;
inline constexpr std::size_t GameTypeId = 576;
inline constexpr std::size_t SavedAt = 584;
inline constexpr std::size_t NotesText = 592;
inline constexpr std::size_t MessagesText = 4688;
inline constexpr std::size_t Givens = 8784;
inline constexpr std::size_t DefinitionPath = 8809;
inline constexpr std::size_t Solution = 9065;
inline constexpr std::size_t SavePath = 9090;
inline constexpr std::size_t Entries = 9346;
inline constexpr std::size_t ErrorCount = 9372;
inline constexpr std::size_t AidLines = 9376;  // 6000 slots of 11 bytes
inline constexpr std::size_t ErrorListText = 75376;
inline constexpr std::size_t ProgressPercent = 79472;
inline constexpr std::size_t GameRunning = 79480;
inline constexpr std::size_t TailFiller = 79481;  // 512 bytes
inline constexpr std::size_t FillerSize = 512;
// The help taken in the game (`Assistance`), in six of the seven bytes of
// padding at the end, so other copies read the record unchanged.
inline constexpr std::size_t Assistance = 79993;
}  // namespace game_state_offset

class GameState {
 public:
  using Record = std::array<std::uint8_t, kGameStateSize>;

  // All bytes zero, as before the first game of a run.
  GameState() : data_{} {}
  // The first 80000 bytes; nullopt when there are fewer.
  static std::optional<GameState> FromBytes(std::span<const std::uint8_t> bytes);
  const Record& Data() const { return data_; }

  // New game: fillers 2 and 4 (which also wipes the notice texts), NotesText
  // zero-filled, the game type and the three grids copied, SavePath emptied,
  // ErrorCount 0. The other fields keep what they hold.
  void NewGame(std::int64_t gameTypeId, const Board& board);

  // The filling of the record that saving does: SavedAt, GameRunning off, the
  // three text areas, the notice texts, the three grids, the aid slots. The
  // other fields are the live values, set through their setters.
  struct SaveContent {
    Board board;
    std::vector<std::string> notes;      // lines of the notes box
    std::vector<std::string> messages;   // lines of the error box
    std::vector<std::string> errorList;  // the distinct error reports
    std::vector<std::string> aidLines;   // lines of the aids box
  };
  void PrepareSave(const SaveContent& content, DateTime now);

  // The notice text at all six places.
  void WriteNotice();
  bool HasNotice() const;

  // string[32]; longer names are cut.
  std::string PlayerName() const;
  void SetPlayerName(std::string_view name);
  // Times of day of the game's clock (days as a double).
  DateTime StartTime() const;
  void SetStartTime(DateTime value);
  DateTime CurrentTime() const;
  void SetCurrentTime(DateTime value);
  DateTime ElapsedTime() const;
  void SetElapsedTime(DateTime value);
  std::int64_t GameTypeId() const;
  void SetGameTypeId(std::int64_t id);
  DateTime SavedAt() const;
  void SetSavedAt(DateTime value);

  // The text areas: text in, cut to 4096 single bytes and zero-filled; text
  // out, the non-zero bytes of the area.
  std::string NotesText() const;
  void SetNotesText(std::string_view text);
  std::string MessagesText() const;
  void SetMessagesText(std::string_view text);
  std::string ErrorListText() const;
  void SetErrorListText(std::string_view text);

  Grid Givens() const;
  void SetGivens(const Grid& grid);
  Grid Solution() const;
  void SetSolution(const Grid& grid);
  Grid Entries() const;
  void SetEntries(const Grid& grid);
  Board GetBoard() const;
  void SetBoard(const Board& board);

  // string[255]: the definition file of the game type, and where the game
  // was last saved to or loaded from. Longer paths are cut.
  std::string DefinitionPath() const;
  void SetDefinitionPath(std::string_view path);
  std::string SavePath() const;
  void SetSavePath(std::string_view path);

  // The hints taken and whether the solution was shown; none after New game.
  pexo::Assistance AssistanceTaken() const;
  void SetAssistanceTaken(const pexo::Assistance& assistance);

  std::uint32_t ErrorCount() const;
  void SetErrorCount(std::uint32_t count);
  double ProgressPercent() const;
  void SetProgressPercent(double percent);
  bool GameRunning() const;
  void SetGameRunning(bool running);

  // One aid slot, 0 .. 5999: string[10], kEmptyAidSlot when unused.
  std::string AidSlot(std::size_t index) const;
  void SetAidSlot(std::size_t index, std::string_view line);
  // Every slot emptied, then line i into slot i, cut to 10 characters; lines
  // beyond the 6000 slots have no room.
  void SetAidLines(const std::vector<std::string>& lines);
  // The slots that are not empty, in slot order. Lines of groups of six or
  // more cells are cut here, so a loaded game recomputes its aids.
  std::vector<std::string> AidLines() const;

  friend bool operator==(const GameState&, const GameState&) = default;

 private:
  std::string TextArea(std::size_t offset) const;
  void SetTextArea(std::size_t offset, std::string_view text);
  Grid GridAt(std::size_t offset) const;
  void SetGridAt(std::size_t offset, const Grid& grid);

  Record data_;
};

// A saved game read and checked, so the record may be taken over; else
// Missing or Unreadable (no such file, or not a readable file), TooShort
// (fewer than 80000 bytes: not a saved game) or Damaged (the notice text
// differs at one of its places).
using GameFileResult = ReadResult<GameState>;

// Reads the first 80000 bytes of a saved game into a record of its own and
// checks it, so a refused file never touches the game in progress. A record
// without a SavePath gets `path`. Throws InOutError on a read failure.
GameFileResult ReadGameFile(const std::filesystem::path& path);
// Writes the record through a temporary file renamed over the old one.
// Throws InOutError when it cannot be written.
void WriteGameFile(const std::filesystem::path& path, const GameState& state);

// Whether `name` ends in ".sav" in any letter case: the one rule for a
// saved game's name, on the command line as in the dialogs.
bool IsSavedGameName(std::string_view name);

// The name the save dialog proposes, always inside `folder`: the file name
// of `savePath` when it has one (a saved game may come from another install
// or be crafted, so its folder is never taken), otherwise the game-type and
// player names with the characters file names cannot hold replaced by "_",
// then "_" and the tick count. No extension.
std::filesystem::path ProposedSaveName(std::string_view savePath, const std::filesystem::path& folder,
                                       std::string_view gameTypeName, std::string_view playerName,
                                       std::uint32_t tickCount);

// Whether the file system can take `path` as a saved game with its pencil
// marks beside it (`<name>.marks`, written through `<name>.marks.tmp~`): a
// file name that is not empty, "." or
// "..", short enough for the folder's file names, and a whole path within
// the system's limit.
bool SaveNameFits(const std::filesystem::path& path);

// The recovery copy of the game in progress, DAT/rozohrana_hra.sav: a saved
// game the program keeps by itself while a game runs, offered at the next
// start when the program ended without saving it.
std::filesystem::path RecoveryFilePath(const Folders& copy);

}  // namespace pexo
