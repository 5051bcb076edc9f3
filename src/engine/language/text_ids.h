// The numbers of the language texts the program shows, all in one place,
// and the lookup through which they reach the engine. The windows translate
// their controls by object name; these are the texts that code asks for.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "engine/base/read_result.h"

namespace pexo {

// Fetches a language text by its number.
using TextLookup = std::function<std::string(int id)>;

namespace text_id {
inline constexpr int ProgramTitle = 0;
inline constexpr int AidsTitle = 21;
inline constexpr int NameCaption = 63;
inline constexpr int SaveQuestion = 64, SaveQuestionCaption = 65;
inline constexpr int EmptyName = 66, EmptyNameCaption = 67;
inline constexpr int GameTypeUnreadable = 57, GameTypeUnreadableCaption = 58;
inline constexpr int NoGameTypes = 155, NoGameTypesCaption = 156;
inline constexpr int DefinitionMissing = 68, DefinitionMissingCaption = 69;
inline constexpr int NotASavedGame = 70, NotASavedGameCaption = 71;
inline constexpr int RowRepeat = 73, ColumnRepeat = 74, RowSum = 75, ColumnSum = 76;
inline constexpr int Diagonal1Sum = 77, Diagonal2Sum = 78;
// The exception report's mail subject and the splash window's download
// progress ("Stiahnuté:").
inline constexpr int MailSubject = 101, DownloadProgress = 102;
inline constexpr int Solved = 131, SolvedCaption = 132;
// The history window's filter button, and its caption while it filters.
inline constexpr int HistoryFilter = 141, HistoryFiltering = 142;
// The language menu's warning about an unsigned file and its question after
// a change.
inline constexpr int LanguageUnsigned = 157, LanguageUnsignedCaption = 158;
inline constexpr int LanguageChanged = 159, LanguageChangedCaption = 160;
inline constexpr int AidsComputing = 161;
inline constexpr int DefaultPlayer = 166;
inline constexpr int RemarkMany = 169, RemarkLots = 170, RemarkSome = 171, RemarkFew = 172, RemarkNone = 173;
// Names of lines and sums as the board shows them, used inside other texts.
inline constexpr int RowName = 175, ColumnName = 176;
inline constexpr int SumLeftName = 177, SumRightName = 178, SumTopName = 179, SumBottomName = 180;
inline constexpr int MainDiagonalName = 181, AntiDiagonalName = 182;
// Hints: one text per kind of step.
inline constexpr int HintLastDigit = 183, HintOnlyPlace = 184, HintSumOneUnknown = 185, HintOnlyDigit = 186;
inline constexpr int HintSumCombinations = 187, HintNotInCell = 188, HintSumInLine = 189;
inline constexpr int HintNakedSubset = 190, HintHiddenSubset = 191, HintXWing = 192;
inline constexpr int HintWrongEntry = 193, HintNone = 194, HintBoardFull = 195;
// The strict check: a shown sum that the player's digits do not make.
inline constexpr int SumMismatch = 196;
// Settings, menu item and notes line of these extras.
inline constexpr int SettingSingleSolution = 197, SettingStrictCheck = 198, HintMenu = 199, HintNote = 200;
// Sums worked out from whole lines, inside hints.
inline constexpr int RowsName = 201, ColumnsName = 202, LinesInsideName = 203, LinesOutsideName = 204;
inline constexpr int HintContradiction = 205, HintSumOneCell = 206;
// Menu of moves: the menu and its Undo and Redo items.
inline constexpr int MovesMenu = 207, UndoMenu = 208, RedoMenu = 209;
// The start's warning that data folders cannot be written to (under the
// warning caption 58).
inline constexpr int UnwritableFolders = 214;
// The recovery copy of an unfinished game offered at the start.
inline constexpr int RecoveryQuestion = 215, RecoveryQuestionCaption = 216;
// A language file missing or damaged: at the start the program speaks
// another language, at the menu the language stays (both under caption 58).
inline constexpr int LanguageFallback = 217, LanguageDamaged = 218;
// The history's help column: the number of hints taken (#1) and the
// solution shown. (The column's header, text 219, is the window's.)
inline constexpr int HistoryHintsTaken = 220, HistorySolutionShown = 221;
// The save dialog's name is not one the file system can take (caption 65).
inline constexpr int SaveNameRefused = 222;

// The names of the five difficulty levels, in menu order (Lahka1 .. Ultratazka1).
inline constexpr std::array<int, 5> LevelNames = {31, 32, 33, 34, 12};

// Puzzles on paper: the menu item (its text without the ellipsis is the print
// dialog's caption), the caption over each puzzle (type, level, number), the
// heading of the solution pages, and the dialog's two refusals: the printer
// or file (#1) could not be written, and the type gives no puzzle with one
// solution at the level.
inline constexpr int PrintMenu = 263, PrintedPuzzleCaption = 269, PrintedSolutions = 270;
inline constexpr int PrintNotWritten = 271, PrintNoSingleSolution = 272;

// Why a file was refused, said after the message about it.
inline constexpr int ReadMissing = 235, ReadUnreadable = 236, ReadTooLarge = 237, ReadTooShort = 238;
inline constexpr int ReadDamaged = 239;

// The statistics window: its caption, the level box's caption and items, the
// table's headers, the charts' titles and axes, the check box of the weeks
// (the levels by the names of LevelNames).
namespace statistics {
inline constexpr int Caption = 243, LevelCaption = 244, AllLevels = 245, LevelNotKnown = 246;
inline constexpr int Wins = 247, BestTime = 248, MedianTime = 249, MeanTime = 250, Errors = 251;
inline constexpr int ErrorsPerWin = 252, WithHints = 253, WithSolution = 254, DailyPuzzles = 255;
inline constexpr int TimesTitle = 256, RunningMedian = 257, MinutesAxis = 258, WeeksTitle = 259;
inline constexpr int WeeksOfTypeOnly = 260, WeekAxis = 261, DateAxis = 262;
}  // namespace statistics

// The update check, the updater and its outcome.
namespace update {
inline constexpr int Caption = 58;
inline constexpr int ReceivedAnnounced = 110;
inline constexpr int TryLater = 111;
inline constexpr int CannotFinish = 113;
inline constexpr int FetchingNotes = 114;
inline constexpr int NotesUnavailable = 115;
inline constexpr int Preparing = 116;
inline constexpr int Downloading = 117;
inline constexpr int NotComplete = 118;
inline constexpr int FetchingManifest = 119;
inline constexpr int NotFetched = 120;
inline constexpr int Checking = 122;
inline constexpr int ServerUnavailable = 123;
inline constexpr int UpToDate = 124;
inline constexpr int ListMissing = 125;
inline constexpr int Question = 126;
inline constexpr int QuestionCaption = 127;
inline constexpr int UpdaterNotStarted = 128;
inline constexpr int ErrorCaption = 129;
// The update's signature is missing, damaged or not the publisher's.
inline constexpr int NotSigned = 223;
// What the updater did, shown once at the next start (caption 127).
inline constexpr int OutcomeInstalled = 224, OutcomeDownloadFailed = 225, OutcomeHashDiffered = 226;
inline constexpr int OutcomeSignatureRefused = 227, OutcomeInstallFailed = 228, OutcomeGameStillRunning = 229;
// The updater's own window.
inline constexpr int UpdaterWaiting = 230, UpdaterDownloading = 231, UpdaterInstalling = 232;
// A check from the menu that finds nothing new or no server (caption 127).
inline constexpr int NothingNew = 233, ServerUnreachable = 234;
// A copy installed by the package manager, which updates it: no check is
// offered (caption 127).
inline constexpr int NotOffered = 242;
}  // namespace update

// Puzzle codes and the puzzle of the day.
namespace code {
// The menu items: show the code, play from a code, the day's puzzle.
inline constexpr int ShowItem = 273, PlayItem = 274, DailyItem = 275;
// The caption of the code's messages and prompt.
inline constexpr int Caption = 276;
// The code shown and copied (#1 the code); no puzzle on the board to give one.
inline constexpr int Shown = 278, NoPuzzle = 279;
// The prompt for a code to play.
inline constexpr int Prompt = 280;
// Why a typed code was refused (BadCharacter: #1 the character, #2 its
// position), its game type (#1 its id) that is not installed.
inline constexpr int Empty = 281, BadCharacter = 282, WrongLength = 283, CheckFailed = 284, UnknownVersion = 285;
inline constexpr int OutOfRange = 286, GameTypeMissing = 287;
// The day's game type (#1 its file) is not installed.
inline constexpr int DailyTypeMissing = 288;
// The mark of the day's puzzles in the list of solved puzzles.
inline constexpr int DailyMark = 289;
}  // namespace code

// The game-type editor: its controls, messages and the problems it names.
namespace editor {
// Editor: the label of the name box
inline constexpr int NameLabel = 290;
// Editor: the label of the id box
inline constexpr int IdLabel = 291;
// Editor: the frame of the reveal
inline constexpr int RevealGroup = 292;
// Editor: random reveal
inline constexpr int RandomReveal = 293;
// Editor: pattern reveal
inline constexpr int PatternReveal = 294;
// Editor: the board draws cages
inline constexpr int DrawCages = 295;
// Editor: the board marks the pattern
inline constexpr int DrawPattern = 296;
// Editor: main diagonal shown
inline constexpr int Diagonal1 = 297;
// Editor: anti-diagonal shown
inline constexpr int Diagonal2 = 298;
// Editor: the frame of the levels
inline constexpr int LevelsGroup = 299;
// Editor: column of the level names
inline constexpr int LevelHeader = 300;
// Editor: column of the cells a level reveals
inline constexpr int CellsHeader = 301;
// Editor: column of the share of single-solution deals
inline constexpr int SingleHeader = 302;
// Editor: column of the grades of single-solution deals
inline constexpr int GradesHeader = 303;
// Editor: figures being counted
inline constexpr int Measuring = 304;
// Editor: a share (#1 the number)
inline constexpr int Percent = 305;
// Editor: the frame of the problems
inline constexpr int ProblemsGroup = 306;
// Editor: no problems
inline constexpr int NoProblems = 307;
// Editor: button New
inline constexpr int NewButton = 308;
// Editor: button Open (a menu of the installed types)
inline constexpr int OpenButton = 309;
// Editor: button Save
inline constexpr int SaveButton = 310;
// Editor: button Save as new
inline constexpr int SaveAsButton = 311;
// Editor: button Close
inline constexpr int CloseButton = 312;
// Editor: a label box that sums nothing
inline constexpr int NoSum = 313;
// Editor: a label box's cage (#1 its letter)
inline constexpr int CageItem = 314;
// Editor: the keys of the board
inline constexpr int KeysHint = 315;
// Editor: status of a new type
inline constexpr int NewTypeStatus = 316;
// Editor: status of a type from a file (#1 the file)
inline constexpr int FileStatus = 317;
// Editor: status of a shipped type (#1 the file)
inline constexpr int ShippedStatus = 318;
// Editor: saved (#1 the file)
inline constexpr int Saved = 319;
// Editor: the write failed (#1 the file)
inline constexpr int SaveFailed = 320;
// Editor: saving a type with problems
inline constexpr int NotReady = 321;
// Editor: closing or opening over unsaved changes
inline constexpr int DiscardQuestion = 322;
// Editor: a type the editor cannot draw (#1 its name)
inline constexpr int CannotOpen = 323;
// Editor: a sum's place (#1 the row)
inline constexpr int PlaceLeft = 324;
// Editor: a sum's place (#1 the row)
inline constexpr int PlaceRight = 325;
// Editor: a sum's place (#1 the column)
inline constexpr int PlaceTop = 326;
// Editor: a sum's place (#1 the column)
inline constexpr int PlaceBottom = 327;
// Editor problem: no name
inline constexpr int NameEmpty = 328;
// Editor problem: a control character in the name
inline constexpr int NameControl = 329;
// Editor problem: a character Windows-1250 lacks
inline constexpr int NameCharset = 330;
// Editor problem: the name too long (#1 its characters)
inline constexpr int NameTooLong = 331;
// Editor problem: id below 1
inline constexpr int IdNotPositive = 332;
// Editor problem: id taken (#1 the id)
inline constexpr int IdTaken = 333;
// Editor problem: low 32 bits taken (#1 the other id)
inline constexpr int IdLowBits = 334;
// Editor problem: a level outside 1-5 (#1 the level)
inline constexpr int LevelRange = 335;
// Editor problem: a level twice (#1 the level)
inline constexpr int LevelTwice = 336;
// Editor problem: cells of a random level (#1 the level's name)
inline constexpr int RandomCells = 337;
// Editor problem: cells of a pattern level (#1 the level's name)
inline constexpr int PatternCells = 338;
// Editor problem: a cage not connected (#1 letter, #2 cell)
inline constexpr int CageApart = 339;
// Editor problem: a place twice (#1 the place)
inline constexpr int LabelTwice = 340;
// Editor problem: a label pointing at nothing (#1 place, #2 letter)
inline constexpr int LabelNoCage = 341;
// Editor problem: a one-cell sum (#1 the place)
inline constexpr int LabelOneCell = 342;
// Editor problem: a sum's cells not outlined (#1 the place)
inline constexpr int LabelNotOutlined = 343;
// Editor problem: a sum away from its cage (#1 place, #2 cell)
inline constexpr int LabelNotTouching = 344;
// Editor problem: two sums of one cage (#1, #2 the places)
inline constexpr int LabelSameCells = 345;
// Editor problem: a cage without a label (#1 its letter)
inline constexpr int CageNoLabel = 346;
}  // namespace editor

// What a screen reader says of the board and of controls that show a value
// without a caption of their own.
namespace access {
// A cell: its row (#1), column (#2) and what it holds (#3), and in a cage
// also the cage's sum (#4). It holds a digit, nothing, or a revealed digit (#1).
inline constexpr int Cell = 347, CellInCage = 348, Empty = 349, Revealed = 350;
// A sum beside the board: its name (#1), its value (#2) and the cells it adds
// up (#3); before a deal only the name (#1) and the cells (#2).
inline constexpr int Sum = 351, SumNotDealt = 352;
// The cells a sum adds up: one cell (row #1, column #2), or a whole row or
// column (#1).
inline constexpr int Place = 353, WholeRow = 354, WholeColumn = 355;
// A cell's pencil marks (#1: the digits), its conflict on the board, and the
// hint's frame around it.
inline constexpr int Marks = 356, Conflict = 357, HintMarked = 358;
// The hint's message: the cell it frames (#1, as Place names it).
inline constexpr int HintCell = 359;
// The game's clock in whole minutes (#1), and the share of cells filled (#1).
inline constexpr int Minutes = 360, Progress = 361;
// The new-version window's box with the description of the chosen file.
inline constexpr int FileDescription = 362;
// The game-type editor's board: a cell in no cage, a cell the pattern reveals.
inline constexpr int EditorNoCage = 363, EditorPatternCell = 364;
}  // namespace access

}  // namespace text_id

// The text that says why a reader refused a file.
constexpr int ReadFailureText(ReadFailure failure) {
  switch (failure) {
    case ReadFailure::Missing: return text_id::ReadMissing;
    case ReadFailure::Unreadable: return text_id::ReadUnreadable;
    case ReadFailure::TooLarge: return text_id::ReadTooLarge;
    case ReadFailure::TooShort: return text_id::ReadTooShort;
    case ReadFailure::Damaged: break;
  }
  return text_id::ReadDamaged;
}

}  // namespace pexo
