// The object names the controls carry, each under the name of its role.
// The names come from the game's first version and never change: the
// language files' captions, the translation pass and the tests find controls
// by them, while the code names the controls after what they are for. Cells,
// pencil marks, sum labels and wall segments take their names from the
// board's own tables (the cells "M1_R<row><column>", the sums and walls as
// the game type names them).
#pragma once

namespace pexo::ui::object_name {

// Every window: the context menu with its one item, Help (text 162, F1).
namespace every_window {
inline constexpr char kHelpPopupMenu[] = "PopupMenu1";
inline constexpr char kHelpPopupAction[] = "Pomoc1621";
}  // namespace every_window

// MainWindow
namespace main_window {
inline constexpr char kMainWindow[] = "Form_main";  // the window itself; title text 0 (+ game type)
inline constexpr char kMenuBar[] = "MainMenu1";  // main menu bar
inline constexpr char kClientArea[] = "client";  // central widget, 785 x 400
inline constexpr char kBoardPages[] = "JvPageList1";  // pages holding the board
inline constexpr char kBoardPage[] = "JvStandardPage2";  // the board page
inline constexpr char kBoardBevel[] = "Bevel1";  // sunken frame around the board
inline constexpr char kBoardOutline[] = "Shape1";  // outline of the 5x5 grid
inline constexpr char kMainDiagonalSum[] = "Label8";  // main diagonal sum, top left (engine kDiagonal1Label)
inline constexpr char kAntiDiagonalSum[] = "Label9";  // anti-diagonal sum, top right (engine kDiagonal2Label)
inline constexpr char kProgressLabel[] = "Label39";  // filled cells in per cent, "0.00 %"
inline constexpr char kHintMark[] = "HintMark";  // orange frame around the hinted cell
inline constexpr char kPencilLabel[] = "Label40";  // "Ceruzka" while pencil mode is on (text 212)
inline constexpr char kStartButton[] = "Button1";  // Start game (text 15)
inline constexpr char kStopButton[] = "Button2";  // Stop game (text 16)
inline constexpr char kPauseButton[] = "Button3";  // Pause (text 17)
inline constexpr char kClockCaption[] = "Label1";  // "Game time:" (text 18)
inline constexpr char kClockLabel[] = "Label2";  // game clock value, blinks
inline constexpr char kBestTimeCaption[] = "Label3";  // "Best time:" (text 19)
inline constexpr char kBestTimeLabel[] = "Label4";  // best time value
inline constexpr char kPlayerNameCaption[] = "Label5";  // "Your name:" (text 20)
inline constexpr char kPlayerNameLabel[] = "Label6";  // player name value
inline constexpr char kAidList[] = "Memo3";  // aids box
inline constexpr char kAidsTitleLabel[] = "Label7";  // "Aids:" (text 21; text 161 while computing)
inline constexpr char kNotesCaption[] = "Label10";  // "Your notes:" (text 22)
inline constexpr char kNotesEdit[] = "Memo2";  // player's notes, saved with the game
inline constexpr char kErrorListCaption[] = "Label36";  // "Errors while solving:" (text 167)
inline constexpr char kErrorCountCaption[] = "Label37";  // "Error count:" (text 168)
inline constexpr char kErrorCountLabel[] = "Label38";  // error count value
inline constexpr char kErrorList[] = "Memo4";  // error reports of the board check
inline constexpr char kFileMenu[] = "Subor11";  // File (text 1)
inline constexpr char kNewGameAction[] = "Novahra21";  // New game, Ctrl+N (text 2)
inline constexpr char kSaveGameAction[] = "Ulozithru31";  // Save game (text 3)
inline constexpr char kLoadGameAction[] = "Nacitathru41";  // Load game (text 4)
inline constexpr char kPuzzleCodeAction[] = "Kodhlavolamu2731";  // Puzzle code: shown and copied (text 273)
inline constexpr char kPlayCodeAction[] = "Hratpodlakodu2741";  // Play from a code (text 274)
inline constexpr char kDailyPuzzleAction[] = "Hlavolamdna2751";  // The puzzle of the day (text 275)
inline constexpr char kStatisticsAction[] = "Statistika2771";  // Statistics, StatisticsWindow (text 277)
inline constexpr char kShowSolutionAction[] = "Ukazriesenie261";  // Show solution (text 26)
inline constexpr char kHintAction[] = "Napoveda1991";  // Hint, Ctrl+H (text 199)
inline constexpr char kSolvedPuzzlesAction[] = "Ukazvyriesenehlavolamy1391";  // Show solved puzzles (text 139)
inline constexpr char kPrintPuzzlesAction[] = "Tlacithlavolamy2631";  // Print puzzles..., PrintPuzzlesDialog (text 263)
inline constexpr char kExitAction[] = "Koniecprogramu51";  // Exit (text 5)
inline constexpr char kGameTypeMenu[] = "TypHry";  // Game type (text 6); items made at run time, unnamed
inline constexpr char kDifficultyMenu[] = "Obtiaznost301";  // Difficulty (text 30)
inline constexpr char kEasyAction[] = "Lahka1";  // Easy (text 31)
inline constexpr char kMediumAction[] = "Stredna1";  // Medium (text 32)
inline constexpr char kHardAction[] = "Tazka1";  // Hard (text 33)
inline constexpr char kVeryHardAction[] = "Velmitazka1";  // Very hard (text 34)
inline constexpr char kUltraHardAction[] = "Ultratazka1";  // Ultra hard (text 12)
inline constexpr char kMovesMenu[] = "Tahy1";  // Moves (text 207)
inline constexpr char kUndoAction[] = "Spat1";  // Undo, Ctrl+Z (text 208)
inline constexpr char kRedoAction[] = "Znova1";  // Redo, Ctrl+Y / Ctrl+Shift+Z (text 209)
inline constexpr char kPencilAction[] = "Ceruzka1";  // Pencil marks mode, F2 (text 211)
inline constexpr char kProgramMenu[] = "Program71";  // Program (text 7)
inline constexpr char kAboutAction[] = "Oprograme81";  // About (text 8)
inline constexpr char kSettingsAction[] = "nastavenia101";  // Settings (text 10)
inline constexpr char kGameTypeManagerAction[] = "Manazertypovhier1";  // Game type manager (text 72)
inline constexpr char kCheckForUpdatesAction[] =
    "Kontrolaaktualnostiverzieprogramu811";  // Check for a new version (text 81)
inline constexpr char kLanguageMenu[] = "Jazyk";  // Language (text 11); items made at run time, Tag 1000+index
inline constexpr char kHelpMenu[] = "Pomoc131";  // Help (text 14)
inline constexpr char kProgramHelpAction[] = "Pomockprogramu791";  // Program help (text 79)
inline constexpr char kWebPageAction[] = "WWWstrankaprogramu801";  // Web page (text 80)
inline constexpr char kHiddenMenu[] = "N2";  // hidden menu
inline constexpr char kHiddenAction[] = "N3";  // item of the hidden menu
inline constexpr char kClockTimer[] = "Timer1";  // game clock
inline constexpr char kBlinkTimer[] = "Timer2";  // clock blink
inline constexpr char kCheckTimer[] = "Timer3";  // board check, win
inline constexpr char kCommandLineTimer[] = "Timer4";  // opens the saved game named on the command line
inline constexpr char kHintMarkTimer[] = "Timer5";  // removes the hint frame
inline constexpr char kRecoveryTimer[] = "RecoveryTimer";  // writes the recovery copy
}  // namespace main_window

// Dialogs and message boxes over the main window
namespace main_dialogs {
inline constexpr char kNamePrompt[] = "NamePrompt";  // asks the player's name at Start (text 63)
inline constexpr char kPuzzleCodeMessage[] = "PuzzleCodeMessage";  // the puzzle's code, copied (texts 273, 278)
inline constexpr char kPuzzleCodePrompt[] = "PuzzleCodePrompt";  // asks for a code to play (texts 273, 280)
inline constexpr char kSaveDialog[] = "SD1";  // save game dialog
inline constexpr char kOpenDialog[] = "OD1";  // load game dialog
inline constexpr char kWinMessage[] = "WinMessage";  // puzzle solved (texts 131/132)
inline constexpr char kHintMessage[] = "HintMessage";  // the hint's reason (text 199 caption)
inline constexpr char kSaveNameRefusedMessage[] = "SaveNameRefused";  // name not usable as file name (text 222)
inline constexpr char kSaveQuestion[] = "SaveQuestion";  // save the game in progress? (texts 64/65)
inline constexpr char kRecoveryQuestion[] = "RecoveryQuestion";  // continue last session's game? (texts 215/216)
inline constexpr char kLanguageMissingMessage[] = "LanguageMissing";  // language file missing
inline constexpr char kLanguageDamagedMessage[] = "LanguageDamaged";  // language file damaged (text 218)
inline constexpr char kLanguageWarningMessage[] = "LanguageWarning";  // language signature mismatch (texts 157/158)
inline constexpr char kLanguageQuestion[] = "LanguageQuestion";  // close the program now? (texts 159/160)
inline constexpr char kLanguageFallbackMessage[] =
    "LanguageFallback";  // Program: settings' language unusable (text 217)
inline constexpr char kUpdateOutcomeMessage[] = "UpdateOutcome";  // Program: what the updater did (texts 224-229)
inline constexpr char kUpdateNotOfferedMessage[] = "UpdateNotOffered";  // Program: an installed copy (text 242)
inline constexpr char kUnwritableFoldersMessage[] =
    "UnwritableFolders";  // StartUp: data folders not writable (text 214)
inline constexpr char kStartErrorMessage[] = "StartError";  // StartUp: already running / INIT error
inline constexpr char kUpdateCheckResultMessage[] =
    "UpdateCheckResult";  // UpdateCheck from the menu: nothing new / no server (233/234)
inline constexpr char kUpdateNotSignedMessage[] = "UpdateNotSigned";  // UpdateCheck: signature refused (text 223)
}  // namespace main_dialogs

// SolutionWindow
namespace solution_window {
inline constexpr char kSolutionWindow[] = "Form_riesenie5x5";  // title text 25
inline constexpr char kGridOutline[] = "Shape1";  // outline of the grid (the thin lines are unnamed)
}  // namespace solution_window

// HistoryWindow
namespace history_window {
inline constexpr char kHistoryWindow[] = "Form_hry";  // title text 138
inline constexpr char kTopPanel[] = "Panel1";  // panel with the filter controls
inline constexpr char kGameTypeLabel[] = "Label1";  // "Game type:" (text 140), buddy of the combo
inline constexpr char kGameTypeBox[] = "ComboBox1";  // game type to list
inline constexpr char kFilterButton[] = "Button1";  // "Filter!" (text 141; 142 while reading)
inline constexpr char kOrderLabel[] = "Label2";  // "Order:" (text 143)
inline constexpr char kAscendingButton[] = "RadioButton1";  // A..Z
inline constexpr char kDescendingButton[] = "RadioButton2";  // Z..A (checked)
inline constexpr char kSortHintLabel[] = "Label3";  // how to sort (text 144)
inline constexpr char kRecordList[] = "ListView1";  // solved puzzles; headers texts 133-137, 219
}  // namespace history_window

// StatisticsWindow
namespace statistics_window {
inline constexpr char kStatisticsWindow[] = "Form_statistika";  // title text 243
inline constexpr char kTopPanel[] = "Panel1";  // panel with the two boxes
inline constexpr char kGameTypeLabel[] = "Label1";  // "Game type:" (text 140), buddy of ComboBox1
inline constexpr char kGameTypeBox[] = "ComboBox1";  // game types of the history
inline constexpr char kLevelLabel[] = "Label2";  // "Difficulty:" (text 244), buddy of ComboBox2
inline constexpr char kLevelBox[] = "ComboBox2";  // all levels (245), the levels won (31-34, 12), not known (246)
inline constexpr char kFigureTable[] = "StringGrid1";  // one row per level; headers texts 30, 247-255
inline constexpr char kTimesChart[] = "Chart1";  // times over the dates of the wins (title text 256)
inline constexpr char kWinsSeries[] = "WinsSeries";  // the wins (text 247), thinned
inline constexpr char kDailySeries[] = "DailySeries";  // the puzzles of the day (text 255), thinned
inline constexpr char kMedianSeries[] = "MedianSeries";  // the running median (text 257), every win
inline constexpr char kWeeksChart[] = "Chart2";  // wins per ISO week (title text 259)
inline constexpr char kWeeksSeries[] = "WeeksSeries";  // its bars
inline constexpr char kWeeksOfTypeBox[] = "CheckBox1";  // weeks of the chosen type only (text 260)
}  // namespace statistics_window

// GameTypeEditor
namespace game_type_editor {
inline constexpr char kGameTypeEditor[] = "Form_manazer";  // title text 72
inline constexpr char kBoard[] = "Doska";  // the 5 x 5 cells (DesignBoard)
// The label boxes around the board: "Combo" + side (L, R, T, B) + row or column 1..5.
inline constexpr char kLabelBoxPrefix[] = "Combo";
inline constexpr char kDiagonal1Box[] = "CheckUhl1";  // main diagonal's sum shown (text 297)
inline constexpr char kDiagonal2Box[] = "CheckUhl2";  // anti-diagonal's sum shown (text 298)
inline constexpr char kKeysLabel[] = "LabelKlavesy";  // the board's keys (text 315)
inline constexpr char kDrawCagesRadio[] = "RadioKlietky";  // the board draws cages (text 295)
inline constexpr char kDrawPatternRadio[] = "RadioVzor";  // the board marks the pattern (text 296)
inline constexpr char kNameLabel[] = "LabelNazov";  // "Name:" (text 290), buddy of EditNazov
inline constexpr char kNameEdit[] = "EditNazov";
inline constexpr char kIdLabel[] = "LabelCislo";  // "Type number:" (text 291), buddy of EditCislo
inline constexpr char kIdEdit[] = "EditCislo";
inline constexpr char kRevealGroup[] = "GroupOdkryte";  // text 292
inline constexpr char kRandomRevealRadio[] = "RadioNahodne";  // text 293
inline constexpr char kPatternRevealRadio[] = "RadioVzorom";  // text 294
inline constexpr char kLevelsGroup[] = "GroupUrovne";  // text 299
inline constexpr char kLevelHeader[] = "LabelUroven";  // text 300
inline constexpr char kCellsHeader[] = "LabelPolicka";  // text 301
inline constexpr char kSingleHeader[] = "LabelJedno";  // text 302
inline constexpr char kGradesHeader[] = "LabelNarocnost";  // text 303
// Per level 1..5: "CheckUroven" + level (its name, texts 31-34, 12), "SpinUroven" + level (its cells),
// "LabelJedno" + level (the share with one solution), "Znamky" + level (the grades' bars).
inline constexpr char kLevelBoxPrefix[] = "CheckUroven";
inline constexpr char kLevelCellsPrefix[] = "SpinUroven";
inline constexpr char kLevelSinglePrefix[] = "LabelJedno";
inline constexpr char kLevelGradesPrefix[] = "Znamky";
inline constexpr char kProblemsGroup[] = "GroupChyby";  // text 306
inline constexpr char kProblemList[] = "ListChyby";  // the problems, or text 307
inline constexpr char kStatusLabel[] = "LabelStav";  // texts 316-319
inline constexpr char kNewButton[] = "ButtonNovy";  // text 308
inline constexpr char kOpenButton[] = "ButtonOtvorit";  // text 309, a menu of the installed types
inline constexpr char kOpenMenu[] = "MenuOtvorit";
inline constexpr char kSaveButton[] = "ButtonUlozit";  // text 310
inline constexpr char kSaveAsButton[] = "ButtonUlozitAko";  // text 311
inline constexpr char kCloseButton[] = "ButtonZavriet";  // text 312
inline constexpr char kMessage[] = "MessageManazer";  // the editor's messages (texts 320-323)
}  // namespace game_type_editor

// SettingsDialog
namespace settings_dialog {
inline constexpr char kSettingsDialog[] = "Form_konfiguracia";  // title text 27
inline constexpr char kUniqueSquaresBox[] = "CheckBox1";  // always generate a unique square (text 28)
inline constexpr char kCheckUpdatesBox[] = "CheckBox2";  // check for a new version at start (text 121)
inline constexpr char kNameLabel[] = "Label1";  // "Your name" (text 62), buddy of Edit1
inline constexpr char kNameEdit[] = "Edit1";  // player name, max 32
inline constexpr char kCloseButton[] = "Button1";  // Close (text 29)
inline constexpr char kExtrasLine[] = "Bevel1";  // line above the extras
inline constexpr char kSingleSolutionBox[] = "CheckBox3";  // only single-solution puzzles (text 197)
inline constexpr char kStrictCheckBox[] = "CheckBox4";  // strict check of every shown sum (text 198)
inline constexpr char kDigitHighlightBox[] = "CheckBox5";  // highlight the same digits (text 210)
inline constexpr char kMarksFollowEntriesBox[] = "CheckBox6";  // digit clears pencil marks in row/column (text 213)
inline constexpr char kMarkConflictsBox[] = "CheckBox7";  // conflicts marked on the board (text 240)
inline constexpr char kWindowScaleLabel[] = "Label2";  // "Window size (from the next start):" (text 241)
inline constexpr char kWindowScaleBox[] = "ComboBox1";  // 100 % to 200 %
}  // namespace settings_dialog

// PrintPuzzlesDialog
namespace print_puzzles_dialog {
inline constexpr char kPrintPuzzlesDialog[] = "Form_tlac";  // title: text 263 without its ellipsis
inline constexpr char kGameTypeLabel[] = "LabelTyp";  // the game type and level printed
inline constexpr char kCountLabel[] = "LabelPocet";  // "Number of puzzles:" (text 264), buddy of SpinPocet
inline constexpr char kCountBox[] = "SpinPocet";  // 1 .. 60
inline constexpr char kPerPageLabel[] = "LabelNaStranu";  // "Puzzles per page:" (text 265), buddy of ComboNaStranu
inline constexpr char kPerPageBox[] = "ComboNaStranu";  // 4 or 6
inline constexpr char kPaperLabel[] = "LabelPapier";  // "Paper:" (text 266), buddy of ComboPapier
inline constexpr char kPaperBox[] = "ComboPapier";  // A4 or Letter, the locale's by default
inline constexpr char kPrintButton[] = "ButtonTlacit";  // Print... (text 267): the system's print dialog
inline constexpr char kPdfButton[] = "ButtonPdf";  // Save as PDF... (text 268)
inline constexpr char kCloseButton[] = "ButtonZavriet";  // Close (text 29)
inline constexpr char kPrintDialog[] = "PDTlac";  // the system's print dialog
inline constexpr char kSaveDialog[] = "SDPdf";  // the PDF file's save dialog
inline constexpr char kRefusedMessage[] = "MessageTlac";  // not written (text 271), no puzzle (text 272)
}  // namespace print_puzzles_dialog

// ErrorReportDialog
namespace error_report_dialog {
inline constexpr char kErrorReportDialog[] = "Form_exc";  // "<exe> - application error"
inline constexpr char kOkButton[] = "OkBtn";  // &OK
inline constexpr char kSendButton[] = "SendBtn";  // &Send (mail client)
inline constexpr char kSaveButton[] = "SaveBtn";  // &Save (append to a log file)
inline constexpr char kDetailsButton[] = "DetailsBtn";  // &Details >> / << &Details
inline constexpr char kNoticeBox[] = "TextMemo";  // short notice
inline constexpr char kDetailsLine[] = "BevelDetails";  // line above the details
inline constexpr char kDetailsBox[] = "DetailsMemo";  // technical report
inline constexpr char kSaveDialog[] = "SaveDialog";  // "Save log as..." (local `dialog`)
inline constexpr char kSaveFailedMessage[] = "SaveFailed";  // report could not be written
}  // namespace error_report_dialog

// NewVersionWindow
namespace new_version_window {
inline constexpr char kNewVersionWindow[] = "Form_nv";  // title text 103
inline constexpr char kChangeNotesCaption[] = "Label1";  // "Change notes:" (text 104)
inline constexpr char kChangeNotes[] = "RichEdit1";  // change notes (RTF shown as HTML, or text 115)
inline constexpr char kFilesCaption[] = "Label9";  // "Will be updated:" (text 105)
inline constexpr char kFileList[] = "CheckListBox1";  // offered files
inline constexpr char kFileDescription[] = "Memo1";  // description of the selected file
inline constexpr char kVersionInfoLabel[] = "Label3";  // VerInf line, red for an important update
inline constexpr char kVersionNumberCaption[] = "Label6";  // "New version number:" (text 106)
inline constexpr char kVersionNumberLabel[] = "Label7";  // new version number
inline constexpr char kMinimalVersionCaption[] = "Label2";  // "Minimal required version:" (text 107)
inline constexpr char kMinimalVersionLabel[] = "Label8";  // minimal version
inline constexpr char kOkButton[] = "SpeedButton1";  // OK, enabled after 5 s
inline constexpr char kUnlockTimer[] = "Timer1";  // unlocks OK, Esc and the close box
}  // namespace new_version_window

// AboutWindow
namespace about_window {
inline constexpr char kAboutWindow[] = "Form_about";  // title text 8
inline constexpr char kInfoPanel[] = "Panel1";  // raised panel
inline constexpr char kProgramIcon[] = "ProgramIcon";  // program icon
inline constexpr char kProductNameLabel[] = "ProductName";  // "PEXO - OXEP"
inline constexpr char kSubtitleLabel[] = "Label2";  // "Number puzzle" (text 82)
inline constexpr char kVersionCaption[] = "Label8";  // "Version:" (text 13)
inline constexpr char kVersionLabel[] = "Version";  // program version
inline constexpr char kWebLinkLabel[] = "Label1";  // web page address; click opens it
inline constexpr char kOkButton[] = "OKButton";  // OK
}  // namespace about_window

// PauseWindow
namespace pause_window {
inline constexpr char kPauseWindow[] = "Form_pauzicka";  // pause
inline constexpr char kFramePanel[] = "Panel1";  // raised panel
inline constexpr char kPausePicture[] = "Image1";  // clock face with pause sign
inline constexpr char kPauseLengthLabel[] = "Label1";  // how long the pause lasts
inline constexpr char kOkButton[] = "Button1";  // OK: ends the pause, not counted
inline constexpr char kMinimiseButton[] = "Button2";  // Minimise the program (text 174)
inline constexpr char kPauseTimer[] = "Timer1";  // refreshes the pause length
}  // namespace pause_window

// SplashWindow
namespace splash_window {
inline constexpr char kSplashWindow[] = "Form_splash";  // start-up and download splash
inline constexpr char kLogo[] = "Image1";  // product logo
inline constexpr char kProductNameLabel[] = "Label2";  // "PEXO - OXEP"
inline constexpr char kProgressBar[] = "PG1";  // download progress
inline constexpr char kStatusLabel[] = "Label1";  // status line / start-up dots / progress (text 102)
}  // namespace splash_window

// UpdaterWindow (the updater)
namespace updater_window {
inline constexpr char kUpdaterWindow[] = "Form_updater";  // title text 127
inline constexpr char kStep[] = "Label1";  // current step (texts 230-232)
inline constexpr char kBar[] = "PG1";  // progress in thousandths
}  // namespace updater_window

}  // namespace pexo::ui::object_name
