// The course of one game: New game, Start, Stop, Pause, the clock, cell
// input, the once-a-second board check and the win. The window calls one
// operation per event and shows the state it reads back.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/clock.h"
#include "engine/base/global.h"
#include "engine/board/board.h"
#include "engine/board/pencil_marks.h"
#include "engine/board/puzzle_rules.h"
#include "engine/formats/game_state.h"
#include "engine/game/board_check.h"
#include "engine/game/given_puzzle.h"
#include "engine/formats/history.h"
#include "engine/gametypes/game_definition.h"
#include "engine/solver/deductions.h"
#include "engine/language/text_ids.h"

namespace pexo {

class SquareRegister;

// The five difficulty levels, in menu order: Lahka1, Stredna1, Tazka1,
// Velmitazka1, Ultratazka1.
inline constexpr int kDifficultyCount = kDifficultyLevels;
inline constexpr int kMediumDifficulty = 1;

// What applying a game type hands to the game.
struct GameTypeSetup {
  std::string name;
  std::int64_t gameTypeId = 0;
  std::string definitionPath;
  PuzzleRules rules;
  // Cells each level reveals; 0 = the level is not offered.
  DifficultyTags difficultyTags{};

  // The game type of a definition read from `definitionPath`.
  static GameTypeSetup FromDefinition(const GameDefinition& definition, std::string definitionPath);
};

// How loading a game type went.
enum class GameTypeLoad {
  Loaded,      // applied: the board shows its dressing
  Running,     // refused while the clock runs
  Unreadable,  // the file is missing or not a definition
};

// One cell as the window shows it.
struct CellView {
  std::string text;
  bool enabled = false;
};

struct FileMenuState {
  bool newGame = false;
  bool saveGame = false;
  bool loadGame = false;
  bool showSolution = false;
};

struct ButtonsState {
  bool start = false;
  bool stop = false;
  bool pause = false;
};

struct TimersState {
  bool clock = false;  // Timer1, 250 ms
  bool blink = false;  // Timer2, 500 ms
  bool check = false;  // Timer3, 1000 ms
};

// Extras beyond the classic game; the defaults keep the classic behaviour.
struct GameOptions {
  // New game deals until the revealed cells and the sums leave one square
  // (within a bound of deals; then it deals as usual).
  bool singleSolution = false;
  // The board check also compares every shown sum with the player's digits:
  // each mismatch is reported and counted, and the win needs them all right.
  bool strictCheck = false;
};

// The next step a person can take, from what the player sees: the revealed
// cells, the sums and the player's entries. A hint never fills a cell.
struct GameHint {
  enum class Kind {
    None,        // no puzzle on the board
    Step,        // `steps` end with a placement in `cell`; eliminations it needs come first
    WrongEntry,  // the entry in `cell` fits no square with the revealed cells and sums
    BoardFull,   // every cell holds a digit
    NoStep,      // nothing follows without guessing
  };
  Kind kind = Kind::None;
  int cell = 0;  // the cell code to mark, 0 = none
  std::vector<solver::Deduction> steps;
  std::string text;  // the reason, in the language of the texts
};

// Where the focus goes on the board from the keyboard.
enum class CellStep { Left, Right, Up, Down, Next, Previous, First, Last };

// The time of a game is measured on full date-time values, not on the time of
// day, so a game played across midnight keeps a right, positive time.
class Game {
 public:
  Game(const Clock& clock, TextLookup texts);

  // --- game types and difficulty
  // Applies a game type; ignored (false) while the clock runs.
  bool ApplyGameType(GameTypeSetup setup);
  // Applies the game type of a definition the DEF scan already read from
  // `path`, and keeps how it dresses the board.
  GameTypeLoad LoadGameType(const GameDefinition& definition, const std::filesystem::path& path);
  // Reads the definition file `path` and applies its game type. A file that
  // cannot be read leaves the applied type but empties its definition path.
  GameTypeLoad LoadGameType(const std::filesystem::path& path);
  // The sum labels, wall segments and difficulty Tags of the type loaded last.
  const BoardDressing& Dressing() const { return dressing_; }
  // Chooses a difficulty level 0..4; ignored (false) while the clock runs.
  bool ChooseDifficulty(int level);
  int Difficulty() const { return difficulty_; }
  bool DifficultyOffered(int level) const;
  const GameTypeSetup& GameType() const { return gameType_; }
  std::string WindowCaption() const;

  // --- extras
  void SetOptions(const GameOptions& options) { options_ = options; }
  const GameOptions& Options() const { return options_; }
  // The next step from what the player sees; asking changes nothing.
  GameHint Hint() const;
  // The hint the player asked for: one that points at a cell counts as help
  // taken in this game.
  GameHint TakeHint();
  // The solution the player asked to see; the game counts as helped.
  const Board& ShowSolution();
  std::uint32_t HintsTaken() const { return hintsTaken_; }
  bool SolutionShown() const { return solutionShown_; }
  // Whether a win now would set the best time: the puzzle has been played in
  // one run of its clock from its first Start, without a hint, without the
  // solution shown, and has not been won before.
  bool WinCanSetBestTime() const;

  // --- the course of a game
  // Deals a new puzzle. Asking whether to save a changed game comes first and
  // belongs to the caller.
  void NewGame(SquareRegister& squares, Random& random, bool uniqueSquares);
  // Deals a puzzle given whole (a puzzle code's, the puzzle of the day) the
  // way NewGame deals: its game type must be applied (the low 32 bits of the
  // ids agree) and its level chosen first; otherwise, and while the clock
  // runs, nothing changes (false). Under `uniqueSquares` its square goes into
  // the register when it is not there yet, as a fresh deal's does. The win of
  // the puzzle of the day says so in its history entry.
  bool NewGame(const GivenPuzzle& given, SquareRegister& squares, bool uniqueSquares);
  // Whether the puzzle on the board is the puzzle of the day.
  bool IsDailyPuzzle() const { return dailyPuzzle_; }
  // The code of the puzzle on the board (engine/board/puzzle_code.h); empty
  // when there is none.
  std::string PuzzleCode() const;

  struct StartRequest {
    bool askName = false;      // show the name prompt with `proposedName`
    std::string proposedName;  // the default of the prompt
  };
  enum class StartResult { Started, EmptyName };
  // Start, before the name prompt: the game counts as running and the empty
  // cells open. `settingsName` is the name of the settings.
  StartRequest BeginStart(std::string_view settingsName, Random& random);
  // Start, after the prompt: `answer` is the name typed, nullopt when the
  // prompt was cancelled or not shown.
  StartResult FinishStart(std::optional<std::string> answer);
  void Stop();
  void BeginPause();
  // Ends the pause; `takenOffMs` is the pause length to keep out of the
  // solving time (0 when the pause window was not closed with OK).
  void EndPause(std::int64_t takenOffMs);

  // Timer1: returns true when the clock caption changed.
  bool ClockTick();
  // Timer2.
  void BlinkTick() { clockVisible_ = !clockVisible_; }

  // --- cell input
  // The text of a cell changed (typed, deleted, or written by the program).
  void CellChanged(int code, std::string_view text);
  // The focus left a cell: a digit above the highest becomes the highest.
  // Returns true when the cell was changed and the focus should stay there.
  bool CellLeft(int code);

  // --- moves: every change of a cell's text the player made during this
  // game, in order. Undo and redo write the cell again through CellChanged,
  // so progress and the board check follow as if it were typed; a report the
  // board check has counted stays counted. New game, loading, the win and a
  // new type or level start the history afresh; typing drops what could be
  // redone. Both work only while the clock runs and return the cell changed
  // (0 when there was nothing to do).
  int Undo();
  int Redo();
  bool CanUndo() const { return gameRunning_ && !undo_.empty(); }
  bool CanRedo() const { return gameRunning_ && !redo_.empty(); }

  // --- keyboard play: cells the player can type into are the enabled ones.
  // The cell the focus moves to from `code` by `step`; `code` itself when
  // there is none in that direction. Arrows pass over revealed cells and stop
  // at the edge; Next and Previous go in row order and wrap; First and Last
  // ignore `code`.
  int FocusTarget(int code, CellStep step) const;
  // The first enterable cell without a digit, else the first enterable cell;
  // 0 when no cell can be entered.
  int FirstEmptyCell() const;
  // --- pencil marks: candidate digits in empty cells, apart from the
  // entries. A digit placed in a cell clears the cell's marks and, when
  // `marksFollowEntries` is on, that digit's marks in its row and column.
  // Toggles `digit` in the empty cell `code` while the clock runs; false
  // when the cell or the digit cannot take a mark.
  bool ToggleMark(int code, int digit);
  const MarkGrid& Marks() const { return marks_; }
  // Marks read beside a saved game: kept only in empty, unrevealed cells and
  // for digits up to the highest of the type.
  void SetMarks(const MarkGrid& marks);
  void SetMarksFollowEntries(bool on) { marksFollowEntries_ = on; }

  // The cells in conflict on the board (ConflictCells); none before a deal.
  std::array<bool, kCellCount> Conflicts() const;
  // The cells (codes) that the shown sum of `label` adds up, each once; none
  // for a label that shows no sum.
  std::vector<int> SumCells(std::string_view label) const;
  // The cells of the smallest shown sum that cell `code` belongs to (its
  // cage rather than a whole line); none when no shown sum holds it.
  std::vector<int> CageOf(int code) const;

  // Digit highlight: the cells that show the digit cell `code` shows, itself
  // included; none when it shows no digit from 1 up.
  std::array<bool, kCellCount> SameDigitCells(int code) const;

  // --- the board check (Timer3)
  struct CheckOutcome {
    bool won = false;
    std::optional<SolvedGame> solved;  // the history entry of a won game
    std::string winMessage;            // text 131 and the time
  };
  CheckOutcome CheckTick();

  // --- what the window shows
  const Board& GetBoard() const { return board_; }
  const std::array<CellView, kCellCount>& Cells() const { return cells_; }
  const CellView& Cell(int code) const { return cells_[static_cast<std::size_t>(CellIndex(code))]; }
  // Sum-label captions by label name ("Label25", "Label8"); absent = empty.
  std::string Caption(const std::string& label) const;
  const std::map<std::string, std::string>& Captions() const { return captions_; }
  const std::vector<std::string>& AidList() const { return aidList_; }
  const std::vector<std::string>& Messages() const { return messages_; }  // Memo4
  const std::vector<std::string>& ErrorList() const { return errorList_; }
  std::uint32_t ErrorCount() const { return errorCount_; }
  // The count `Label38` shows: taken at each check before the sum failures of
  // that check are added (they join through the error list at the next one),
  // so the number shown never jumps up and falls back; a loaded game shows
  // its saved count.
  std::uint32_t ShownErrorCount() const { return shownErrorCount_; }
  double ProgressPercent() const { return progressPercent_; }
  // "5.56 %", two decimals with the given decimal separator.
  std::string ProgressCaption(char decimalSeparator) const;
  const std::string& ClockCaption() const { return clockCaption_; }
  bool ClockVisible() const { return clockVisible_; }
  std::string BestTimeCaption() const;
  const std::string& PlayerLabel() const { return playerLabel_; }
  FileMenuState FileMenu() const;
  ButtonsState Buttons() const { return buttons_; }
  TimersState Timers() const { return timers_; }

  // --- the flags and values of the game
  bool GameRunning() const { return gameRunning_; }
  bool GameModified() const { return gameModified_; }
  bool PuzzleReady() const { return puzzleReady_; }
  bool GameTypeLoaded() const { return gameTypeLoaded_; }
  const std::string& PlayerName() const { return playerName_; }
  DateTime ElapsedTime() const { return elapsedTime_; }
  DateTime BestTime() const { return bestTime_; }
  int RevealCount() const { return revealCount_; }
  const std::string& DefinitionPath() const { return gameType_.definitionPath; }
  // The game type of the puzzle on the board, as its record keeps it.
  std::int64_t GameTypeId() const { return state_.GameTypeId(); }

  // --- saved games
  // The record of the game: its fields follow the game, and saving fills the
  // rest.
  const GameState& State() const { return state_; }
  // Stops the game and fills the record for writing, with the player's notes.
  const GameState& PrepareSave(const std::vector<std::string>& notes);
  // The name the save dialog proposes: where the game was last saved to or
  // loaded from, else a name of the type and player in `folder`.
  std::filesystem::path ProposedSavePath(const std::filesystem::path& folder, std::uint32_t tickCount) const;
  // Writes the record PrepareSave filled to `path`, exactly the file the
  // player chose, with the pencil marks beside it; the record keeps the path,
  // cut to what it holds, as where the game was saved. The game then counts
  // as unchanged. Throws InOutError when it cannot be written: the game stays
  // changed. A cancelled save dialog writes nothing and changes nothing: the
  // game stays changed, so the next close, New game or Load asks again.
  void SaveTo(const std::filesystem::path& path);
  // The recovery copy: the record as a save would fill it now, with the
  // player's notes, and the pencil marks, written to `path` without
  // stopping the game or counting it as saved. Throws InOutError when it
  // cannot be written.
  void WriteRecoveryCopy(const std::filesystem::path& path, const std::vector<std::string>& notes) const;
  // How a saved game comes back: from a file the player chose, or from the
  // recovery copy, whose game was never saved and so still counts as changed.
  enum class Resumed { FromSave, FromRecovery };
  // Takes over a saved game read and checked by ReadGameFile. Its game type
  // must have been applied first (ApplyGameType). The aid list is computed
  // again from the solution, since the record's 10-character slots cannot
  // hold the lines of large groups. The game is loaded stopped; its clock
  // ran before, so a win of it does not set the best time.
  void TakeOverSaved(const GameState& record, Resumed from = Resumed::FromSave);

  // What loading a saved game came to.
  struct SavedGameLoad {
    enum class Outcome {
      Loaded,              // the game, its type and its pencil marks are taken over
      NotASavedGame,       // the file was refused: `failure` says why
      GameTypeMissing,     // no listed game type is the one the game was saved with
      GameTypeUnreadable,  // its game type's file cannot be read now
      GameRunning,         // the clock runs: no other game type can be applied
    };
    Outcome outcome = Outcome::Loaded;
    ReadFailure failure = ReadFailure::Missing;
    // The index in `listed` of the game type applied (Loaded).
    std::size_t gameType = 0;
  };
  // The mirror of SaveTo: reads the saved game at `path`, finds its game
  // type among `listed` (the files of the game-type menu, in its order),
  // applies that type at the medium level, and takes over
  // the game and its pencil marks. The game in progress changes only once the
  // file and its type have been read. A recovered game proposes no save name
  // taken from the copy's own path. Throws InOutError when a file that is
  // there cannot be read.
  SavedGameLoad LoadSaved(const std::filesystem::path& path, const std::vector<std::filesystem::path>& listed,
                          Resumed from = Resumed::FromSave);

  void SetBestTime(DateTime best) { bestTime_ = best; }

 private:
  void ClearCells();
  void SetCellText(int index, std::string text);
  void UpdateProgress();
  void EmptyFormulaCaptions();
  // Notes a line once among the messages and the error list.
  void Report(const std::string& line);
  void Report(const BoardFinding& finding);
  void Win(CheckOutcome& outcome);
  // Puts a deal on the board as a new puzzle, the clock not yet started.
  void TakeDeal(DealtPuzzle dealt);
  // The checks of CheckTick, each reporting what it finds: repeated digits in
  // a line (returns whether the board is full), the shown sums against the
  // player's digits, the line sums, the diagonal captions (each returns
  // whether all is right).
  bool CheckRepeats();
  bool CheckShownSums();
  bool CheckLineSums();
  bool CheckDiagonals();
  void WriteCell(int code, std::string_view text);
  // The record as a save fills it, for a file or the recovery copy.
  GameState RecordForSave(const std::vector<std::string>& notes) const;
  // A new puzzle on the board: no run of its clock, no help, no win yet.
  void ResetRecordRules();
  void ClearMoves();
  bool Enterable(int index) const { return cells_[static_cast<std::size_t>(index)].enabled; }

  const Clock& clock_;
  TextLookup texts_;
  GameOptions options_;

  GameTypeSetup gameType_;
  BoardDressing dressing_;
  int difficulty_ = kMediumDifficulty;
  int revealCount_ = 0;
  bool dailyPuzzle_ = false;

  Board board_;
  std::array<CellView, kCellCount> cells_{};
  std::map<std::string, std::string> captions_;
  std::vector<std::string> aidList_;
  std::vector<std::string> messages_;
  std::vector<std::string> errorList_;
  std::uint32_t errorCount_ = 0;
  std::uint32_t shownErrorCount_ = 0;
  double progressPercent_ = 0;

  bool gameRunning_ = false;
  bool gameModified_ = false;
  bool puzzleReady_ = false;
  bool gameTypeLoaded_ = false;
  bool askPlayerName_ = false;
  std::string playerName_;
  std::string playerLabel_ = "-";

  DateTime startTime_ = 0;
  DateTime currentTime_ = 0;
  DateTime elapsedTime_ = 0;
  DateTime bestTime_ = NoBestTime();
  std::string clockCaption_ = "0:00:00";
  // The clock caption counts the time of this puzzle: New game and loading
  // leave the previous game's time on the clock until Start.
  bool clockOfThisPuzzle_ = false;
  bool clockVisible_ = true;

  ButtonsState buttons_;
  TimersState timers_;
  GameState state_;

  struct Move {
    int code = 0;
    std::string before, after;
  };
  std::vector<Move> undo_, redo_;
  MarkGrid marks_{};
  bool marksFollowEntries_ = true;

  // What decides whether a win may set the best time.
  int clockRuns_ = 0;  // Starts of the clock of this puzzle
  bool wonBefore_ = false;
  std::uint32_t hintsTaken_ = 0;
  bool solutionShown_ = false;
};

// The pause window's measure: the length shown is the one of the last refresh.
class PauseMeter {
 public:
  void Begin(DateTime now) { start_ = last_ = now; }
  // A refresh (every 600 ms): returns the length to show.
  std::string Tick(DateTime now);
  std::int64_t LengthMs() const { return DaysToMs(last_ - start_); }

 private:
  DateTime start_ = 0;
  DateTime last_ = 0;
};

}  // namespace pexo
