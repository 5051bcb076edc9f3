/*
 * Holds the state of one puzzle session: the game type, the board (solution, givens, entries), the
 * cell texts, undo and redo moves, pencil marks, captions, the clock and the check results. A
 * session runs in order: load a game type (which applies it and picks a difficulty), deal a puzzle
 * through NewGame and TakeDeal, start it with BeginStart then FinishStart, change cells, and let
 * CheckTick report findings until Win. Saving goes through PrepareSave and SaveTo; LoadSaved takes
 * a file back in through TakeOverSaved. While gameRunning_ is set, the type, the difficulty and
 * new games are refused, and only then do cell changes become moves.
 */
#include "engine/game/game.h"

#include <algorithm>
#include <cstdio>

#include "engine/base/global.h"
#include "engine/base/text_codec.h"
#include "engine/board/dealing.h"
#include "engine/board/reveal.h"
#include "engine/formats/marks_file.h"
#include "engine/formats/square_register.h"
#include "engine/gametypes/definition_scan.h"
#include "engine/language/language.h"
#include "engine/solver/hint_text.h"
#include "engine/game/new_puzzle.h"
#include "engine/solver/solver.h"

namespace pexo {
namespace {

// Player names are cut, by Utf8Left, to the same capacity as a saved name.
constexpr std::size_t kPlayerNameCapacity = kSavedNameCapacity;
// A cell text that is no number stands above every highest digit, so leaving
// the cell caps it like a digit too large.
constexpr long long kNotADigit = 1111;

// Reports and error-list lines are compared without regard to case.
bool Holds(const std::vector<std::string>& lines, std::string_view line) {
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return SameTextIgnoringCase(l, line); });
}

// Seconds shown by a clock caption "H:MM:SS"; -1 when it is not one.
long long ClockSeconds(std::string_view caption) {
  // Fields are the parts of the caption between colons, so "0:01:05" gives 0*3600 + 1*60 + 5 = 65.
  // Any field that is not an integer makes the result -1.
  const std::string h = Field(caption, ':', 1), m = Field(caption, ':', 2), s = Field(caption, ':', 3);
  long long hv = 0, mv = 0, sv = 0;
  if (!ParseInt(h, hv) || !ParseInt(m, mv) || !ParseInt(s, sv)) return -1;
  return hv * 3600 + mv * 60 + sv;
}

}  // namespace

Game::Game(const Clock& clock, TextLookup texts) : clock_(clock), texts_(std::move(texts)) {}


// ---------------------------------------------------------------- game types

GameTypeSetup GameTypeSetup::FromDefinition(const GameDefinition& definition, std::string definitionPath) {
  // The rules and difficulty tags are derived from the definition; the path is kept so a saved
  // game can find its type again.
  GameTypeSetup setup;
  setup.name = definition.name;
  setup.gameTypeId = definition.gameTypeId;
  setup.definitionPath = std::move(definitionPath);
  setup.rules = ToPuzzleRules(definition);
  setup.difficultyTags = ParseDifficulties(definition.difficulties);
  return setup;
}

GameTypeLoad Game::LoadGameType(const GameDefinition& definition, const std::filesystem::path& path) {
  // ApplyGameType refuses while a game runs, and the board dressing changes only when the type was
  // applied.
  if (!ApplyGameType(GameTypeSetup::FromDefinition(definition, path.string()))) return GameTypeLoad::Running;
  dressing_ = DressBoard(definition);
  return GameTypeLoad::Loaded;
}

GameTypeLoad Game::LoadGameType(const std::filesystem::path& path) {
  // Checked before reading, so a refused load leaves the definition path of the running type
  // untouched.
  if (gameRunning_) return GameTypeLoad::Running;
  const ReadResult<GameDefinition> definition = ReadGameDefinition(path);
  if (!definition) {
    // The applied type stays, but no longer names a file it came from.
    gameType_.definitionPath.clear();
    return GameTypeLoad::Unreadable;
  }
  return LoadGameType(*definition, path);
}

bool Game::ApplyGameType(GameTypeSetup setup) {
  if (gameRunning_) return false;
  // The type must be in place before ChooseDifficulty below, which reads its difficulty tags and
  // its formula labels.
  gameType_ = std::move(setup);
  ClearCells();
  gameTypeLoaded_ = true;
  progressPercent_ = 0;
  // The side captions of the previous type go; the diagonal captions stay
  // until the next New game.
  for (auto it = captions_.begin(); it != captions_.end();) {
    if (it->first != kDiagonal1Label && it->first != kDiagonal2Label)
      it = captions_.erase(it);
    else
      ++it;
  }
  // Resets the board entries, the moves, the marks and the new type's formula captions along with
  // the level.
  ChooseDifficulty(kMediumDifficulty);
  puzzleReady_ = false;
  return true;
}

bool Game::ChooseDifficulty(int level) {
  // Refused while a game runs or for a level outside 0 to kDifficultyCount-1; nothing changes
  // then.
  if (gameRunning_ || level < 0 || level >= kDifficultyCount) return false;
  difficulty_ = level;
  // The level's tag is the reveal count used when the next puzzle is dealt.
  revealCount_ = gameType_.difficultyTags[static_cast<std::size_t>(level)];
  puzzleReady_ = false;
  dailyPuzzle_ = false;
  gameRunning_ = false;
  buttons_.start = false;
  progressPercent_ = 0;
  board_.entries.fill(0);
  gameModified_ = false;
  ClearCells();
  ClearMoves();
  EmptyFormulaCaptions();
  return true;
}

bool Game::DifficultyOffered(int level) const {
  // A level is offered only when its tag asks for at least one revealed digit.
  return level >= 0 && level < kDifficultyCount && gameType_.difficultyTags[static_cast<std::size_t>(level)] >= 1;
}

std::string Game::WindowCaption() const {
  if (!gameTypeLoaded_) return texts_(text_id::ProgramTitle);
  return texts_(text_id::ProgramTitle) + " --> " + gameType_.name;
}

void Game::EmptyFormulaCaptions() {
  // Only captions of side labels with a formula are removed; those without one keep their text.
  for (const SideLabel& label : gameType_.rules.sideLabels)
    if (!label.formula.empty()) captions_.erase(label.name);
}

// ---------------------------------------------------------------- course

void Game::NewGame(SquareRegister& squares, Random& random, bool uniqueSquares) {
  revealCount_ = EffectiveRevealCount(revealCount_);
  // The single-solution option deals through MakeSingleSolutionPuzzle and keeps the puzzle from
  // its result; otherwise MakePuzzle deals it.
  DealtPuzzle dealt =
      options_.singleSolution
          ? MakeSingleSolutionPuzzle(gameType_.rules, revealCount_, uniqueSquares, squares, random).puzzle
          : MakePuzzle(gameType_.rules, revealCount_, uniqueSquares, squares, random);
  dailyPuzzle_ = false;
  TakeDeal(std::move(dealt));
}

bool Game::NewGame(const GivenPuzzle& given, SquareRegister& squares, bool uniqueSquares) {
  // A given puzzle is taken only when no game runs, a type is loaded, its type tag matches the
  // loaded type's, and its level is the chosen difficulty.
  if (gameRunning_ || !gameTypeLoaded_ || GameTypeTag(given.gameTypeId) != GameTypeTag(gameType_.gameTypeId) ||
      given.level != difficulty_)
    return false;
  revealCount_ = EffectiveRevealCount(revealCount_);
  DealtPuzzle dealt = given.puzzle;
  // The square is fresh only when unique squares are wanted and the register does not yet hold
  // this solution.
  dealt.freshSquare = uniqueSquares && !squares.Contains(dealt.board.solution);
  RegisterDeal(dealt, squares);
  dailyPuzzle_ = given.daily;
  TakeDeal(std::move(dealt));
  return true;
}

std::string Game::PuzzleCode() const {
  if (!puzzleReady_) return {};
  return PuzzleCodeOf(state_.GameTypeId(), difficulty_, board_);
}

void Game::TakeDeal(DealtPuzzle dealt) {
  errorList_.clear();
  ClearMoves();
  board_.entries.fill(0);
  gameModified_ = false;
  progressPercent_ = 0;
  ClearCells();

  board_.solution = dealt.board.solution;
  board_.givens = dealt.board.givens;
  // Showing a revealed digit is a change of its cell, so it is recorded in
  // the entries too; Start clears those again.
  for (int i = 0; i < kCellCount; ++i)
    if (board_.givens[static_cast<std::size_t>(i)] != 0)
      CellChanged(CodeOfIndex(i), std::to_string(board_.givens[static_cast<std::size_t>(i)]));

  puzzleReady_ = true;
  // The same button state Stop leaves.
  buttons_ = {true, false, false};
  errorCount_ = 0;
  state_.NewGame(gameType_.gameTypeId, board_);
  // The first Start of each new puzzle asks for the player's name again.
  askPlayerName_ = true;
  // Stays false until FinishStart, so the solution cannot be offered for a puzzle whose clock has
  // not run.
  clockOfThisPuzzle_ = false;
  ResetRecordRules();

  // Captions of the previous puzzle's diagonals are replaced, or dropped
  // when the type shows none.
  captions_.clear();
  for (LabelCaption& c : dealt.sums.captions) captions_[c.name] = std::move(c.caption);
  aidList_ = std::move(dealt.sums.aidList);
  // A fresh deal is not offered for saving.
  gameModified_ = false;
}

Game::StartRequest Game::BeginStart(std::string_view settingsName, Random& random) {
  // Both are set before the name is settled; FinishStart completes the start. The caller asks the
  // name when `askName` is set and passes the answer on.
  gameModified_ = true;
  gameRunning_ = true;
  for (int i = 0; i < kCellCount; ++i)
    if (board_.givens[static_cast<std::size_t>(i)] != 0) board_.entries[static_cast<std::size_t>(i)] = 0;
  // Only empty cells open for typing; revealed cells keep their text and stay closed.
  for (CellView& cell : cells_)
    if (cell.text.empty()) cell.enabled = true;

  playerName_ = Utf8Left(settingsName, kPlayerNameCapacity);
  if (playerName_.empty()) {
    // With no name in the settings, the default player text gets " #" and random.Below(1000) plus
    // one, padded by Pad to three places.
    playerName_ = texts_(text_id::DefaultPlayer) + " #" + Pad(std::to_string(random.Below(1000) + 1), 3);
  }
  StartRequest request;
  request.askName = askPlayerName_;
  request.proposedName = playerName_;
  return request;
}

Game::StartResult Game::FinishStart(std::optional<std::string> answer) {
  if (askPlayerName_) {
    // A missing answer keeps the proposed name.
    if (answer) playerName_ = Utf8Left(*answer, kPlayerNameCapacity);
    askPlayerName_ = false;
  }
  // Blank means empty or made only of bytes up to the space character. The name is then cleared
  // and the clock does not start.
  const bool blank = std::all_of(playerName_.begin(), playerName_.end(),
                                 [](char c) { return static_cast<unsigned char>(c) <= ' '; });
  if (blank) {
    playerName_.clear();
    return StartResult::EmptyName;
  }
  playerLabel_ = playerName_;
  buttons_ = {false, true, true};
  timers_ = {true, false, true};
  clockVisible_ = true;
  startTime_ = clock_.Now();
  currentTime_ = startTime_;
  clockCaption_ = FormatLongTime(0);
  clockOfThisPuzzle_ = true;
  // WinCanSetBestTime needs exactly one run, so a second Start of the same puzzle, after a Stop,
  // rules out a best time.
  ++clockRuns_;
  return StartResult::Started;
}

void Game::Stop() {
  // Empty cells close again; cells with text keep their enabled state.
  for (CellView& cell : cells_)
    if (cell.text.empty()) cell.enabled = false;
  buttons_ = {true, false, false};
  timers_ = {false, false, false};
  clockVisible_ = true;
  gameRunning_ = false;
}

void Game::BeginPause() {
  // The blink timer runs instead of the clock during the pause.
  timers_.blink = true;
  timers_.clock = false;
  buttons_.pause = false;
}

void Game::EndPause(std::int64_t takenOffMs) {
  // The start moves forward by the paused time, so elapsed time leaves the pause out. A 90000 ms
  // pause shifts it by 90 seconds, and a negative value shifts nothing.
  startTime_ = MsToDays(DaysToMs(startTime_) + std::max<std::int64_t>(takenOffMs, 0));
  // Pausing again, and the clock, resume only if the game still runs.
  buttons_.pause = gameRunning_;
  timers_.blink = false;
  clockVisible_ = true;
  timers_.clock = gameRunning_;
}

bool Game::ClockTick() {
  currentTime_ = clock_.Now();
  const DateTime elapsed = currentTime_ - startTime_;
  const std::string caption = FormatLongTime(elapsed);
  elapsedTime_ = elapsed;
  // True only when the shown text changed, so the caller redraws at most once per change; the
  // elapsed time updates on every tick.
  if (caption == clockCaption_) return false;
  clockCaption_ = caption;
  return true;
}

std::string Game::BestTimeCaption() const {
  // A best time whose hour is kNoBestTimeHour means none has been set.
  if (DecodeDateTime(bestTime_).hour == kNoBestTimeHour) return "-";
  return FormatLongTime(bestTime_);
}

FileMenuState Game::FileMenu() const {
  FileMenuState menu;
  menu.newGame = gameTypeLoaded_ && !gameRunning_;
  // Saving needs unsaved changes.
  menu.saveGame = gameTypeLoaded_ && puzzleReady_ && gameModified_;
  menu.loadGame = !gameRunning_;
  // The solution is offered only after this puzzle's clock ran in this session and shows at least
  // 30 seconds; an unreadable caption gives -1 and keeps it off.
  menu.showSolution = gameTypeLoaded_ && puzzleReady_ && clockOfThisPuzzle_ && ClockSeconds(clockCaption_) >= 30;
  return menu;
}

// ---------------------------------------------------------------- cells

void Game::ClearCells() {
  for (CellView& cell : cells_) cell = CellView{};
}

void Game::SetCellText(int index, std::string text) { cells_[static_cast<std::size_t>(index)].text = std::move(text); }

void Game::CellChanged(int code, std::string_view text) {
  if (!IsCellCode(code)) return;
  const auto k = static_cast<std::size_t>(CellIndex(code));
  // The program's own writing (revealed digits, a loaded game) happens while
  // the clock stands, so only the player's changes become moves.
  if (gameRunning_ && board_.givens[k] == 0 && cells_[k].text != text) {
    undo_.push_back({code, cells_[k].text, std::string(text)});
    redo_.clear();
  }
  WriteCell(code, text);
}

void Game::WriteCell(int code, std::string_view text) {
  const int index = CellIndex(code);
  SetCellText(index, std::string(text));
  long long v = 0;
  // Text that is not a number, or is negative, stores entry 0, while the cell keeps the text as
  // typed.
  if (!ParseInt(text, v) || v < 0) v = 0;
  board_.entries[static_cast<std::size_t>(index)] = static_cast<std::uint8_t>(v);
  if (v > 0) {
    // A filled cell loses its own marks.
    marks_[static_cast<std::size_t>(index)] = 0;
    // When marks follow entries, the digit's bit (bit v, so 7 clears 128) is removed from every
    // cell in the same row and column. Only digits 1 to 9 have mark bits.
    if (marksFollowEntries_ && v <= 9) {
      const auto bit = static_cast<std::uint16_t>(1U << v);
      for (int k = 1; k <= kBoardSize; ++k) {
        marks_[static_cast<std::size_t>(CellIndex(RowOf(code), k))] &= static_cast<std::uint16_t>(~bit);
        marks_[static_cast<std::size_t>(CellIndex(k, ColumnOf(code)))] &= static_cast<std::uint16_t>(~bit);
      }
    }
  }
  UpdateProgress();
  // Writing done while stopped, such as revealed digits or undo before Start, does not mark the
  // game as changed.
  if (gameRunning_) gameModified_ = true;
}

// Returns true when the cell's text was capped to the highest digit. With maxDigit 9, leaving "12"
// turns it into "9"; empty text is never capped.
bool Game::CellLeft(int code) {
  if (!IsCellCode(code)) return false;
  const std::string text = Cell(code).text;
  long long v = 0;
  if (!ParseInt(text, v)) v = kNotADigit;
  if (v > gameType_.rules.maxDigit && !text.empty()) {
    const std::string capped = std::to_string(gameType_.rules.maxDigit);
    // The capping finishes the move that typed the digit, so one undo takes
    // back both.
    if (!undo_.empty() && undo_.back().code == code && undo_.back().after == text) {
      undo_.back().after = capped;
      // When the cell held the capped value before typing, the move no longer changes anything and
      // is dropped.
      if (undo_.back().before == capped) undo_.pop_back();
      // WriteCell avoids a second move and keeps the redo list.
      WriteCell(code, capped);
    } else {
      // Otherwise the capping is a change of its own, recorded like any other.
      CellChanged(code, capped);
    }
    return true;
  }
  return false;
}

// ---------------------------------------------------------------- moves

void Game::ClearMoves() {
  undo_.clear();
  redo_.clear();
  // Marks belong to the same game as the moves.
  marks_.fill(0);
}

// Returns the code of the cell that changed, or 0 when there is nothing to undo. WriteCell is
// used, so undoing neither adds a move nor clears the redo list.
int Game::Undo() {
  if (!CanUndo()) return 0;
  Move move = std::move(undo_.back());
  undo_.pop_back();
  WriteCell(move.code, move.before);
  redo_.push_back(std::move(move));
  return redo_.back().code;
}

// The mirror of Undo: the move's `after` text is written back and the move returns to the undo
// list.
int Game::Redo() {
  if (!CanRedo()) return 0;
  Move move = std::move(redo_.back());
  redo_.pop_back();
  WriteCell(move.code, move.after);
  undo_.push_back(std::move(move));
  return undo_.back().code;
}

// ---------------------------------------------------------------- keyboard

int Game::FocusTarget(int code, CellStep step) const {
  switch (step) {
    case CellStep::First:
      for (int i = 0; i < kCellCount; ++i)
        if (Enterable(i)) return CodeOfIndex(i);
      return code;
    case CellStep::Last:
      for (int i = kCellCount - 1; i >= 0; --i)
        if (Enterable(i)) return CodeOfIndex(i);
      return code;
    case CellStep::Next:
    case CellStep::Previous: {
      // From outside the board, Next starts before the first cell and
      // Previous after the last.
      const int from = IsCellCode(code) ? CellIndex(code) : (step == CellStep::Next ? kCellCount - 1 : 0);
      // Adding kCellCount-1 steps back by one modulo kCellCount while keeping the index
      // non-negative: from 0, Previous reaches kCellCount-1.
      const int delta = step == CellStep::Next ? 1 : kCellCount - 1;
      // Each cell is tried once; if none is enterable, the code comes back unchanged.
      for (int k = 1, i = from; k <= kCellCount; ++k) {
        i = (i + delta) % kCellCount;
        if (Enterable(i)) return CodeOfIndex(i);
      }
      return code;
    }
    default: break;
  }
  // Arrow steps from outside the board do nothing.
  if (!IsCellCode(code)) return code;
  const int dr = step == CellStep::Up ? -1 : step == CellStep::Down ? 1 : 0;
  const int dc = step == CellStep::Left ? -1 : step == CellStep::Right ? 1 : 0;
  // Walks in the arrow's direction, skipping cells that cannot take input, until the board edge;
  // with no target the focus stays.
  for (int r = RowOf(code) + dr, c = ColumnOf(code) + dc; r >= 1 && r <= kBoardSize && c >= 1 && c <= kBoardSize;
       r += dr, c += dc)
    if (Enterable(CellIndex(r, c))) return CellCode(r, c);
  return code;
}

int Game::FirstEmptyCell() const {
  for (int i = 0; i < kCellCount; ++i)
    if (Enterable(i) && cells_[static_cast<std::size_t>(i)].text.empty()) return CodeOfIndex(i);
  // With no empty enterable cell, the result is the first enterable cell, or 0 when there is none.
  return FocusTarget(0, CellStep::First);
}

bool Game::ToggleMark(int code, int digit) {
  // Only while running, and only for digits 1 to the smaller of maxDigit and 9, since marks hold
  // one bit per digit.
  if (!gameRunning_ || !IsCellCode(code) || digit < 1 || digit > std::min(gameType_.rules.maxDigit, 9)) return false;
  const auto k = static_cast<std::size_t>(CellIndex(code));
  // Marks go only into open, empty, unrevealed cells.
  if (!cells_[k].enabled || !cells_[k].text.empty() || board_.givens[k] != 0) return false;
  marks_[k] = static_cast<std::uint16_t>(marks_[k] ^ (1U << digit));
  return true;
}

void Game::SetMarks(const MarkGrid& marks) {
  const int top = std::clamp(gameType_.rules.maxDigit, 0, 9);
  // Keeps bits 1 to top. With top 6, (1<<7)-1 = 127, and clearing bit 0 leaves 126. With top 0
  // nothing is kept.
  const auto allowed = static_cast<std::uint16_t>(((1U << (top + 1)) - 1) & ~1U);
  for (std::size_t k = 0; k < marks_.size(); ++k)
    marks_[k] = board_.givens[k] == 0 && board_.entries[k] == 0 ? static_cast<std::uint16_t>(marks[k] & allowed) : 0;
}

namespace {

// The codes of a group's cells, each once, in grid order.
std::vector<int> CodesOf(const solver::SumGroup& group) {
  // The flags drop duplicate cells and give grid order.
  std::array<bool, kCellCount> in{};
  for (int cell : group.cells) in[static_cast<std::size_t>(cell)] = true;
  std::vector<int> codes;
  for (int i = 0; i < kCellCount; ++i)
    if (in[static_cast<std::size_t>(i)]) codes.push_back(CodeOfIndex(i));
  return codes;
}

}  // namespace

std::array<bool, kCellCount> Game::Conflicts() const {
  if (!puzzleReady_) return {};
  return ConflictCells(gameType_.rules, captions_, board_);
}

std::vector<int> Game::SumCells(std::string_view label) const {
  if (!puzzleReady_) return {};
  // The first group with this label wins; an unknown label gives no cells.
  for (const solver::SumGroup& group : solver::ShownFrom(gameType_.rules, captions_, board_.givens).groups)
    if (group.label == label) return CodesOf(group);
  return {};
}

std::vector<int> Game::CageOf(int code) const {
  if (!puzzleReady_ || !IsCellCode(code)) return {};
  const solver::ShownPuzzle shown = solver::ShownFrom(gameType_.rules, captions_, board_.givens);
  const solver::SumGroup* cage = solver::CageGroupOf(shown.groups, CellIndex(code));
  return cage ? CodesOf(*cage) : std::vector<int>{};
}

std::array<bool, kCellCount> Game::SameDigitCells(int code) const {
  std::array<bool, kCellCount> same{};
  if (!IsCellCode(code)) return same;
  const std::string& digit = Cell(code).text;
  long long v = 0;
  // Only a cell holding a positive number highlights. Cells then match by identical text, not by
  // numeric value.
  if (!ParseInt(digit, v) || v <= 0) return same;
  for (int i = 0; i < kCellCount; ++i)
    same[static_cast<std::size_t>(i)] = cells_[static_cast<std::size_t>(i)].text == digit;
  return same;
}

void Game::UpdateProgress() {
  int empty = 0, hidden = 0;
  for (int i = 0; i < kCellCount; ++i) {
    const auto k = static_cast<std::size_t>(i);
    if (board_.givens[k] == 0) {
      ++hidden;
      if (board_.entries[k] == 0) ++empty;
    }
  }
  // With every cell revealed there is nothing left to fill: the board is complete.
  progressPercent_ = hidden == 0 ? 100.0 : 100.0 - static_cast<double>(empty) / hidden * 100.0;
}

std::string Game::ProgressCaption(char decimalSeparator) const {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", progressPercent_);
  std::string text = buf;
  // Every '.' in the printed number becomes the given separator, so 75 shows as "75.00 %" or
  // "75,00 %".
  std::replace(text.begin(), text.end(), '.', decimalSeparator);
  return text + " %";
}

std::string Game::Caption(const std::string& label) const {
  auto it = captions_.find(label);
  return it == captions_.end() ? std::string() : it->second;
}

// ---------------------------------------------------------------- check

void Game::Report(const std::string& line) {
  // messages_ is cleared on every check, while errorList_ is cleared only by a new deal or a win.
  // The error list therefore gathers every distinct line over the game, compared without regard to
  // case.
  if (Holds(messages_, line)) return;
  messages_.push_back(line);
  if (!Holds(errorList_, line)) errorList_.push_back(line);
}

namespace {

// The remark on the count of errors: the text of the first bound the count
// does not pass; above the last bound there is none.
struct Remark {
  std::uint32_t upTo;
  int text;
};
// Bounds must stay ascending for the first-match rule: 5 errors pass 2 and stop at 7, giving
// RemarkSome; more than 1000 give no remark.
constexpr std::array<Remark, 5> kRemarks = {{{0, text_id::RemarkNone},
                                             {2, text_id::RemarkFew},
                                             {7, text_id::RemarkSome},
                                             {14, text_id::RemarkLots},
                                             {1000, text_id::RemarkMany}}};


}  // namespace

Game::CheckOutcome Game::CheckTick() {
  CheckOutcome outcome;
  messages_.clear();
  const bool full = CheckRepeats();
  // Without strict checking, shown sums count as right and are not reported.
  const bool shownSumsRight = !options_.strictCheck || CheckShownSums();

  // The count is the number of distinct error lines gathered so far, not only this tick's.
  errorCount_ = static_cast<std::uint32_t>(errorList_.size());
  shownErrorCount_ = errorCount_;
  for (const Remark& remark : kRemarks)
    if (errorCount_ <= remark.upTo) {
      const std::string line = texts_(remark.text);
      if (!Holds(messages_, line)) messages_.push_back(line);
      break;
    }

  // Line sums and diagonals are checked only on a full board, so partly filled lines never report
  // a sum.
  if (!full) return outcome;
  const bool sumsRight = CheckLineSums();
  const bool diagonalsRight = CheckDiagonals();
  if (sumsRight && diagonalsRight && shownSumsRight) Win(outcome);
  return outcome;
}

void Game::Report(const BoardFinding& finding) { Report(DescribeFinding(finding, texts_)); }

bool Game::CheckRepeats() {
  const RepeatFindings repeats = FindRepeats(board_);
  for (const BoardFinding& finding : repeats.findings) Report(finding);
  return repeats.full;
}

bool Game::CheckShownSums() {
  const std::vector<BoardFinding> misses = FindShownSumMisses(gameType_.rules, captions_, board_);
  for (const BoardFinding& finding : misses) Report(finding);
  return misses.empty();
}

bool Game::CheckLineSums() {
  const std::vector<BoardFinding> misses = FindLineSumMisses(board_);
  for (const BoardFinding& finding : misses) {
    // Each miss adds to errorCount_ beyond the list size, after the remark was chosen;
    // shownErrorCount_ keeps the list size.
    ++errorCount_;
    Report(finding);
  }
  return misses.empty();
}

bool Game::CheckDiagonals() {
  // The board counts as right when either diagonal is not shown or either
  // caption matches.
  const std::vector<BoardFinding> misses = FindDiagonalMisses(gameType_.rules, captions_, board_);
  auto missed = [&misses](BoardFinding::Kind kind) {
    return std::any_of(misses.begin(), misses.end(), [kind](const BoardFinding& f) { return f.kind == kind; });
  };
  for (const BoardFinding& finding : misses) {
    ++errorCount_;
    Report(finding);
  }
  const bool d1 = gameType_.rules.diagonal1Visible, d2 = gameType_.rules.diagonal2Visible;
  // False only when both diagonals are visible and both missed.
  return !d1 || !d2 || !missed(BoardFinding::Kind::Diagonal1Sum) || !missed(BoardFinding::Kind::Diagonal2Sum);
}

void Game::ResetRecordRules() {
  clockRuns_ = 0;
  wonBefore_ = false;
  hintsTaken_ = 0;
  solutionShown_ = false;
}

bool Game::WinCanSetBestTime() const {
  // A best time needs a single clock run, no earlier win of this puzzle, no hints and no shown
  // solution.
  return clockRuns_ == 1 && !wonBefore_ && hintsTaken_ == 0 && !solutionShown_;
}

void Game::Win(CheckOutcome& outcome) {
  errorList_.clear();
  ClearMoves();
  // Measured to the last clock tick, not to the moment of the check.
  const DateTime taken = currentTime_ - startTime_;
  if (WinCanSetBestTime() && taken < bestTime_) bestTime_ = taken;
  // Set after the comparison, so a later win of the same puzzle cannot set a best time.
  wonBefore_ = true;
  Stop();
  // A won game has nothing left to save.
  gameModified_ = false;
  outcome.won = true;
  outcome.winMessage = texts_(text_id::Solved) + " " + clockCaption_;
  SolvedGame solved;
  solved.gameTypeId = state_.GameTypeId();
  solved.gameName = Utf8Left(gameType_.name, kHistoryNameCapacity);
  solved.playerName = Utf8Left(playerName_, kHistoryNameCapacity);
  solved.finishedAt = clock_.Now();
  solved.elapsed = elapsedTime_;
  solved.errorCount = errorCount_;
  solved.hintsTaken = hintsTaken_;
  solved.solutionShown = solutionShown_;
  // Stored 1-based, while difficulty_ runs from 0.
  solved.level = difficulty_ + 1;
  solved.dailyPuzzle = dailyPuzzle_;
  outcome.solved = std::move(solved);
}

// ---------------------------------------------------------------- hint

GameHint Game::Hint() const {
  GameHint hint;
  if (!puzzleReady_) return hint;
  const solver::ShownPuzzle shown = solver::ShownFrom(gameType_.rules, captions_, board_.givens);
  // Before Start the entries still hold copies of the revealed digits.
  Grid entries = board_.entries;
  bool full = true;
  for (int i = 0; i < kCellCount; ++i) {
    const auto k = static_cast<std::size_t>(i);
    // Revealed cells count as givens only, so their copies in the entries do not pose as player
    // digits.
    if (board_.givens[k] != 0) entries[k] = 0;
    full = full && (board_.givens[k] != 0 || entries[k] != 0);
  }
  // A wrong entry is reported before anything else, then a full board, and only then a next
  // placement.
  if (const auto wrong = solver::FirstWrongEntry(shown, entries)) {
    hint.kind = GameHint::Kind::WrongEntry;
    hint.cell = CodeOfIndex(*wrong);
    hint.text = solver::DescribeWrongEntry(*wrong, entries[static_cast<std::size_t>(*wrong)], texts_);
    return hint;
  }
  if (full) {
    hint.kind = GameHint::Kind::BoardFull;
    hint.text = texts_(text_id::HintBoardFull);
    return hint;
  }
  hint.steps = solver::NextPlacement(shown, entries);
  if (hint.steps.empty()) {
    hint.kind = GameHint::Kind::NoStep;
    hint.text = texts_(text_id::HintNone);
    return hint;
  }
  hint.kind = GameHint::Kind::Step;
  // The hint points at the cell of the last deduction; the text joins all of them, separated by
  // spaces.
  hint.cell = CodeOfIndex(hint.steps.back().cell);
  for (const solver::Deduction& step : hint.steps) {
    if (!hint.text.empty()) hint.text += ' ';
    hint.text += solver::DescribeDeduction(step, shown, texts_);
  }
  return hint;
}

GameHint Game::TakeHint() {
  GameHint hint = Hint();
  // Counted only for hints that point at a cell; a full board or no step costs nothing.
  if (hint.cell != 0) ++hintsTaken_;
  return hint;
}

const Board& Game::ShowSolution() {
  // Asking before a puzzle is ready returns the board without marking the solution as shown.
  if (puzzleReady_) solutionShown_ = true;
  return board_;
}

// ---------------------------------------------------------------- saved games

GameState Game::RecordForSave(const std::vector<std::string>& notes) const {
  // A copy of the stored record brought up to date with the live name, times, counts, board and
  // texts; state_ itself stays as it is.
  GameState record = state_;
  record.SetPlayerName(playerName_);
  record.SetStartTime(startTime_);
  record.SetCurrentTime(currentTime_);
  record.SetElapsedTime(elapsedTime_);
  record.SetDefinitionPath(gameType_.definitionPath);
  record.SetErrorCount(errorCount_);
  record.SetProgressPercent(progressPercent_);
  record.SetAssistanceTaken({hintsTaken_, solutionShown_});
  GameState::SaveContent content;
  content.board = board_;
  content.notes = notes;
  content.messages = messages_;
  content.errorList = errorList_;
  content.aidLines = aidList_;
  record.PrepareSave(content, clock_.Now());
  return record;
}

const GameState& Game::PrepareSave(const std::vector<std::string>& notes) {
  // The game stops first, so the saved record and the live game agree that no clock runs.
  Stop();
  state_ = RecordForSave(notes);
  return state_;
}

void Game::WriteRecoveryCopy(const std::filesystem::path& path, const std::vector<std::string>& notes) const {
  // Written from a fresh record without stopping the game or changing state_, so play can go on.
  WriteGameFile(path, RecordForSave(notes));
  WriteMarksFile(path, marks_);
}

std::filesystem::path Game::ProposedSavePath(const std::filesystem::path& folder, std::uint32_t tickCount) const {
  return ProposedSaveName(state_.SavePath(), folder, gameType_.name, playerName_, tickCount);
}

void Game::SaveTo(const std::filesystem::path& path) {
  // The record names where it was saved as far as its field holds; the file
  // is the one chosen, whatever its length.
  const std::string previous = state_.SavePath();
  state_.SetSavePath(Utf8Left(path.string(), kSavedPathCapacity));
  try {
    WriteGameFile(path, state_);
    WriteMarksFile(path, marks_);
  } catch (...) {
    // A failed write restores the previous save path and passes the error on; the game then stays
    // marked as changed.
    state_.SetSavePath(previous);
    throw;
  }
  gameModified_ = false;
}

Game::SavedGameLoad Game::LoadSaved(const std::filesystem::path& path, const std::vector<std::filesystem::path>& listed,
                                    Resumed from) {
  using Outcome = SavedGameLoad::Outcome;
  // The file is read and checked in a record of its own; the game in
  // progress changes only once everything needed to take it over is there.
  const GameFileResult read = ReadGameFile(path);
  // The failure reason is passed on to the caller.
  if (!read) return {.outcome = Outcome::NotASavedGame, .failure = read.Failure()};
  // The type is looked up by the definition path the file names, among the listed definition
  // files.
  const std::optional<std::size_t> found = FindSavedGameType(read->DefinitionPath(), listed);
  if (!found) return {.outcome = Outcome::GameTypeMissing};
  switch (LoadGameType(listed[*found])) {
    case GameTypeLoad::Loaded: break;
    case GameTypeLoad::Running: return {.outcome = Outcome::GameRunning};
    // Any other load result, such as an unreadable definition, counts as an unreadable type.
    default: return {.outcome = Outcome::GameTypeUnreadable};
  }

  GameState record = *read;
  // A recovered game was never saved: the copy's own place is no name to
  // propose for it.
  if (from == Resumed::FromRecovery && record.SavePath() == path.string()) record.SetSavePath({});
  TakeOverSaved(record, from);
  // Marks are read after the takeover, so SetMarks filters them against the loaded board and the
  // type's highest digit.
  SetMarks(ReadMarksFile(path));
  return {.outcome = Outcome::Loaded, .gameType = *found};
}

void Game::TakeOverSaved(const GameState& record, Resumed from) {
  state_ = record;
  dailyPuzzle_ = false;
  messages_ = SplitLines(record.MessagesText());
  errorList_ = SplitLines(record.ErrorListText());
  errorCount_ = record.ErrorCount();
  shownErrorCount_ = errorCount_;
  clockOfThisPuzzle_ = false;
  playerName_ = record.PlayerName();
  startTime_ = record.StartTime();
  currentTime_ = record.CurrentTime();
  elapsedTime_ = record.ElapsedTime();

  board_ = record.GetBoard();
  ClearCells();
  ClearMoves();
  // Revealed digits show in closed cells and entered digits in open ones; empty cells keep the
  // cleared default.
  for (int i = 0; i < kCellCount; ++i) {
    const auto k = static_cast<std::size_t>(i);
    if (board_.givens[k] != 0)
      cells_[k] = {std::to_string(board_.givens[k]), false};
    else if (board_.entries[k] != 0)
      cells_[k] = {std::to_string(board_.entries[k]), true};
  }
  UpdateProgress();

  // Captions and aid lines are computed again from the solution, not taken from the file.
  SumsAndAids sums = ComputeSumsAndAids(gameType_.rules, board_.solution);
  captions_.clear();
  for (LabelCaption& c : sums.captions) captions_[c.name] = std::move(c.caption);
  aidList_ = std::move(sums.aidList);

  gameRunning_ = false;
  puzzleReady_ = true;
  // A game taken back from recovery counts as unsaved, so it can be saved properly.
  gameModified_ = from == Resumed::FromRecovery;
  buttons_ = {true, false, false};
  timers_ = {};
  clockVisible_ = true;
  // The clock of a saved game ran before it was saved; the help taken then
  // still counts.
  ResetRecordRules();
  clockRuns_ = 1;
  hintsTaken_ = record.AssistanceTaken().hintsTaken;
  solutionShown_ = record.AssistanceTaken().solutionShown;
}

// ---------------------------------------------------------------- pause

std::string PauseMeter::Tick(DateTime now) {
  last_ = now;
  // Elapsed time since start_ as clock text.
  return FormatLongTime(last_ - start_);
}

}  // namespace pexo
