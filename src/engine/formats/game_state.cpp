/*
 * Maps every GameState field onto a fixed offset of its 80000-byte record, and checks at compile
 * time that the offsets tile the record as the header lays it out. NewGame and PrepareSave each
 * fill a fixed group of fields; the remaining fields are set one at a time by their setters.
 * ReadGameFile and WriteGameFile move the record whole, with only a length check and a notice
 * check on reading. The remaining functions build and check file names for saved games.
 */
#include "engine/formats/game_state.h"

#include <unistd.h>

#include <algorithm>
#include <climits>

#include "engine/base/global.h"
#include "engine/base/text_codec.h"
#include "engine/base/file_io.h"
#include "engine/formats/marks_file.h"

namespace pexo {
namespace {

namespace off = game_state_offset;

// Each slot takes its 10 characters plus one more byte, so slot i starts at AidLines + 11·i; slot
// 2, for example, starts at 9376 + 22 = 9398.
constexpr std::size_t kAidSlotSize = kAidSlotLength + 1;

// 9376 + 6000 · 11 = 75376, so the aid slots end exactly where the error list text begins.
static_assert(off::AidLines + kAidSlotCount * kAidSlotSize == off::ErrorListText);
// 79481 + 512 = 79993, and 7 more bytes reach 80000: the tail filler is followed only by the seven
// padding bytes.
static_assert(off::TailFiller + off::FillerSize + 7 == kGameStateSize);
// The assistance bytes start right after the tail filler and must still fit inside the record.
static_assert(off::Assistance == off::TailFiller + off::FillerSize &&
              off::Assistance + kAssistanceSize <= kGameStateSize);
// 410 + 52 = 462 ≤ 512, so the first three notices lie inside the head filler.
static_assert(kNoticeOffsets[2] + 52 <= off::FillerSize);
// 79871 + 52 = 79923 ≤ 79993, so the last three notices lie inside the tail filler, which starts
// at 79481.
static_assert(kNoticeOffsets[5] + 52 <= off::TailFiller + off::FillerSize);

}  // namespace

// Any bytes beyond the first 80000 are ignored.
std::optional<GameState> GameState::FromBytes(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kGameStateSize) return std::nullopt;
  GameState state;
  std::copy_n(bytes.begin(), kGameStateSize, state.data_.begin());
  return state;
}

// The notices are written again only by WriteNotice, which PrepareSave calls.
void GameState::NewGame(std::int64_t gameTypeId, const Board& board) {
  std::fill_n(data_.begin() + off::HeadFiller, off::FillerSize, kHeadFillByte);
  std::fill_n(data_.begin() + off::TailFiller, off::FillerSize, kTailFillByte);
  SetNotesText({});
  SetGameTypeId(gameTypeId);
  SetBoard(board);
  SetSavePath({});
  SetErrorCount(0);
  SetAssistanceTaken({});
}

// Each line list is joined with CR LF, as the text areas expect. Player name, times, error count,
// progress and assistance are not touched here, so their setters must run before the record is
// written.
void GameState::PrepareSave(const SaveContent& content, DateTime now) {
  SetSavedAt(now);
  SetGameRunning(false);
  SetNotesText(JoinLinesCrLf(content.notes));
  SetMessagesText(JoinLinesCrLf(content.messages));
  SetErrorListText(JoinLinesCrLf(content.errorList));
  WriteNotice();
  SetBoard(content.board);
  SetAidLines(content.aidLines);
}

// The same bytes are copied to each of the six offsets, overwriting whatever the fillers held
// there.
void GameState::WriteNotice() {
  for (std::size_t at : kNoticeOffsets)
    std::copy(constants::NoticeText.begin(), constants::NoticeText.end(), data_.begin() + at);
}

bool GameState::HasNotice() const {
  // Every offset must match byte for byte; one difference makes ReadGameFile report Damaged.
  return std::all_of(kNoticeOffsets.begin(), kNoticeOffsets.end(), [this](std::size_t at) {
    return std::equal(constants::NoticeText.begin(), constants::NoticeText.end(), data_.begin() + at,
                      [](char c, std::uint8_t b) { return static_cast<std::uint8_t>(c) == b; });
  });
}

std::string GameState::PlayerName() const { return ReadShortString(data_, off::PlayerName, kSavedNameCapacity); }
void GameState::SetPlayerName(std::string_view name) {
  WriteShortString(data_, off::PlayerName, kSavedNameCapacity, name);
}

// The clock fields are 8-byte little-endian doubles at 552, 560, 568 and 584; the game type id is
// an 8-byte integer at 576 between them.
DateTime GameState::StartTime() const { return ReadLE<double>(data_, off::StartTime); }
void GameState::SetStartTime(DateTime value) { WriteLE<double>(data_, off::StartTime, value); }
DateTime GameState::CurrentTime() const { return ReadLE<double>(data_, off::CurrentTime); }
void GameState::SetCurrentTime(DateTime value) { WriteLE<double>(data_, off::CurrentTime, value); }
DateTime GameState::ElapsedTime() const { return ReadLE<double>(data_, off::ElapsedTime); }
void GameState::SetElapsedTime(DateTime value) { WriteLE<double>(data_, off::ElapsedTime, value); }
std::int64_t GameState::GameTypeId() const { return ReadLE<std::int64_t>(data_, off::GameTypeId); }
void GameState::SetGameTypeId(std::int64_t id) { WriteLE<std::int64_t>(data_, off::GameTypeId, id); }
DateTime GameState::SavedAt() const { return ReadLE<double>(data_, off::SavedAt); }
void GameState::SetSavedAt(DateTime value) { WriteLE<double>(data_, off::SavedAt, value); }

// Zero bytes are skipped wherever they occur, not treated as an end mark. The remaining bytes are
// converted from the ANSI code page to UTF-8.
std::string GameState::TextArea(std::size_t offset) const {
  std::string bytes;
  for (std::size_t i = 0; i < kTextAreaSize; ++i)
    if (data_[offset + i] != 0) bytes += static_cast<char>(data_[offset + i]);
  return AnsiToUtf8(bytes);
}

void GameState::SetTextArea(std::size_t offset, std::string_view text) {
  // The text is converted first, so the 4096 limit counts converted single bytes; a 5000-byte text
  // keeps its first 4096.
  std::string bytes = Utf8ToAnsi(text);
  if (bytes.size() > kTextAreaSize) bytes.resize(kTextAreaSize);
  auto area = data_.begin() + static_cast<std::ptrdiff_t>(offset);
  // Zeroing the whole area first removes the tail of a longer earlier text.
  std::fill_n(area, kTextAreaSize, 0);
  std::copy(bytes.begin(), bytes.end(), area);
}

std::string GameState::NotesText() const { return TextArea(off::NotesText); }
void GameState::SetNotesText(std::string_view text) { SetTextArea(off::NotesText, text); }
std::string GameState::MessagesText() const { return TextArea(off::MessagesText); }
void GameState::SetMessagesText(std::string_view text) { SetTextArea(off::MessagesText, text); }
std::string GameState::ErrorListText() const { return TextArea(off::ErrorListText); }
void GameState::SetErrorListText(std::string_view text) { SetTextArea(off::ErrorListText, text); }

Grid GameState::GridAt(std::size_t offset) const {
  Grid grid;
  std::copy_n(data_.begin() + static_cast<std::ptrdiff_t>(offset), kCellCount, grid.begin());
  return grid;
}

void GameState::SetGridAt(std::size_t offset, const Grid& grid) {
  std::copy(grid.begin(), grid.end(), data_.begin() + static_cast<std::ptrdiff_t>(offset));
}

Grid GameState::Givens() const { return GridAt(off::Givens); }
void GameState::SetGivens(const Grid& grid) { SetGridAt(off::Givens, grid); }
Grid GameState::Solution() const { return GridAt(off::Solution); }
void GameState::SetSolution(const Grid& grid) { SetGridAt(off::Solution, grid); }
Grid GameState::Entries() const { return GridAt(off::Entries); }
void GameState::SetEntries(const Grid& grid) { SetGridAt(off::Entries, grid); }

// The board is assembled as solution, givens, entries, the same members SetBoard stores.
Board GameState::GetBoard() const { return Board{Solution(), Givens(), Entries()}; }
void GameState::SetBoard(const Board& board) {
  SetSolution(board.solution);
  SetGivens(board.givens);
  SetEntries(board.entries);
}

// The path area runs from 8809 to the Solution grid at 9065: 256 bytes for a 255-character
// capacity. SavePath spans 9090 to 9346 in the same way.
std::string GameState::DefinitionPath() const { return ReadShortString(data_, off::DefinitionPath, kSavedPathCapacity); }
void GameState::SetDefinitionPath(std::string_view path) {
  WriteShortString(data_, off::DefinitionPath, kSavedPathCapacity, path);
}
std::string GameState::SavePath() const { return ReadShortString(data_, off::SavePath, kSavedPathCapacity); }
void GameState::SetSavePath(std::string_view path) { WriteShortString(data_, off::SavePath, kSavedPathCapacity, path); }

Assistance GameState::AssistanceTaken() const { return ReadAssistance(data_, off::Assistance); }
void GameState::SetAssistanceTaken(const Assistance& assistance) { WriteAssistance(data_, off::Assistance, assistance); }

// The error count takes four bytes, 9372 to 9376, ending where the aid slots begin.
std::uint32_t GameState::ErrorCount() const { return ReadLE<std::uint32_t>(data_, off::ErrorCount); }
void GameState::SetErrorCount(std::uint32_t count) { WriteLE<std::uint32_t>(data_, off::ErrorCount, count); }
double GameState::ProgressPercent() const { return ReadLE<double>(data_, off::ProgressPercent); }
void GameState::SetProgressPercent(double percent) { WriteLE<double>(data_, off::ProgressPercent, percent); }
// Any non-zero byte reads as running; the setter writes only 0 or 1.
bool GameState::GameRunning() const { return data_[off::GameRunning] != 0; }
void GameState::SetGameRunning(bool running) { data_[off::GameRunning] = running ? 1 : 0; }

// The index is not checked here; it must stay below kAidSlotCount or the offset leaves the aid
// area.
std::string GameState::AidSlot(std::size_t index) const {
  return ReadShortString(data_, off::AidLines + index * kAidSlotSize, kAidSlotLength);
}

void GameState::SetAidSlot(std::size_t index, std::string_view line) {
  WriteShortString(data_, off::AidLines + index * kAidSlotSize, kAidSlotLength, line);
}

void GameState::SetAidLines(const std::vector<std::string>& lines) {
  // Slots past the end of `lines` get kEmptyAidSlot, so an earlier, longer list leaves nothing
  // behind.
  for (std::size_t i = 0; i < kAidSlotCount; ++i) SetAidSlot(i, i < lines.size() ? lines[i] : kEmptyAidSlot);
}

std::vector<std::string> GameState::AidLines() const {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < kAidSlotCount; ++i) {
    std::string slot = AidSlot(i);
    // A line equal to kEmptyAidSlot cannot be told from an unused slot and is dropped; gaps
    // between used slots close up.
    if (slot != kEmptyAidSlot) lines.push_back(std::move(slot));
  }
  return lines;
}

GameFileResult ReadGameFile(const std::filesystem::path& path) {
  const ReadResult<FileDescriptor> file = OpenRegularForReading(path);
  // Missing and Unreadable from opening pass through.
  if (!file) return file.Failure();
  // Only the record is read; a longer file keeps the rest to itself.
  const std::optional<Bytes> bytes = ReadUpTo(file->Get(), kGameStateSize);
  // A read error throws, while a merely short file is reported as TooShort below.
  if (!bytes) throw InOutError("Cannot read " + path.string());
  if (bytes->size() < kGameStateSize) return ReadFailure::TooShort;
  // The size check above guarantees that FromBytes returns a value here.
  GameState state = *GameState::FromBytes(*bytes);
  if (!state.HasNotice()) return ReadFailure::Damaged;
  // A file without a stored path takes its own path, cut to 255 characters by the setter.
  if (state.SavePath().empty()) state.SetSavePath(path.string());
  return state;
}

// The whole 80000-byte record is written, including fillers and padding.
void WriteGameFile(const std::filesystem::path& path, const GameState& state) { WriteFileReplacing(path, state.Data()); }

bool IsSavedGameName(std::string_view name) {
  static constexpr std::string_view kExtension = ".sav";
  return EndsWithIgnoringCase(name, kExtension);
}

std::filesystem::path ProposedSaveName(std::string_view savePath, const std::filesystem::path& folder,
                                       std::string_view gameTypeName, std::string_view playerName,
                                       std::uint32_t tickCount) {
  // Saved games written elsewhere separate folders with either slash.
  const std::string_view fileName = savePath.substr(savePath.find_last_of("/\\") + 1);
  // A path ending in a slash, or naming "." or "..", falls through to the generated name.
  if (!fileName.empty() && fileName != "." && fileName != "..") return folder / std::string(fileName);
  const std::string name = std::string(gameTypeName) + "_" + std::string(playerName);
  // For example, game type "Killer", player "Player" and tick count 1234 give "Killer_Player_1234"
  // when no characters need replacing.
  return folder / (SanitizeFileName(name, "_") + "_" + std::to_string(tickCount));
}

bool SaveNameFits(const std::filesystem::path& path) {
  const std::string name = path.filename().string();
  if (name.empty() || name == "." || name == "..") return false;
  // NAME_MAX stays in force when pathconf fails or returns no positive limit.
  long nameMax = NAME_MAX;
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  if (const long limit = ::pathconf(folder.c_str(), _PC_NAME_MAX); limit > 0) nameMax = limit;
  // The temporary file of the marks beside it has the longest name.
  const std::filesystem::path marks = ReplacingTemporary(MarksFilePath(path));
  // The marks' temporary file is checked because its name is longer than both the save name and
  // the marks name. The name must fit the folder's limit, and the whole path must be shorter than
  // PATH_MAX.
  return marks.filename().native().size() <= static_cast<std::size_t>(nameMax) && marks.native().size() < PATH_MAX;
}

std::filesystem::path RecoveryFilePath(const Folders& copy) {
  return copy.Dat() / "rozohrana_hra.sav";
}

}  // namespace pexo
