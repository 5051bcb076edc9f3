// The main window: the board on the left, the game's controls and
// information on the right, and the main menu.
#pragma once

#include <QMainWindow>
#include <QPalette>
#include <QPointer>
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "ui/app/app_context.h"
#include "ui/game/board_colours.h"
#include "engine/game/game.h"
#include "engine/game/given_puzzle.h"
#include "engine/gametypes/definition_scan.h"

class QAction;
class QActionGroup;
class QLabel;
class QKeyEvent;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTimer;

namespace pexo::ui {

// The settings the main window plays by, pushed by the program at the start
// and whenever the settings dialog changes one.
struct PlaySettings {
  // Never deal a square twice.
  bool uniqueSquares = true;
  std::string playerName;
  // The digit of the focused cell stands out in every cell holding it.
  bool digitHighlight = false;
  // A digit placed in a cell removes its pencil marks from the row and column.
  bool marksFollowEntries = true;
  // Repeated digits and cages that miss their sum are drawn in a colour of
  // their own.
  bool markConflicts = false;
};

class Shape;
class SolutionWindow;
class PauseWindow;

class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  explicit MainWindow(AppContext& context, QWidget* parent = nullptr);
  ~MainWindow() override;

  Game& game() { return game_; }
  // The game types the start's check of DEF has just read, for the menu
  // built when the window is first shown (without them it reads DEF itself).
  void useCheckedGameTypes(std::vector<GameTypeItem> types) { checkedTypes_ = std::move(types); }
  // The solution and pause windows, made when first opened.
  SolutionWindow* solutionWindow();
  PauseWindow* pauseWindow();

  // The handlers, callable by name from tests as the player's actions.
  void onNewGameTriggered();
  // File -> Puzzle code: shows the code of the puzzle on the board and
  // copies it to the clipboard.
  void onPuzzleCodeTriggered();
  // File -> Play from a code: asks for a code and deals its puzzle.
  void onPlayCodeTriggered();
  // File -> The puzzle of the day: deals today's puzzle.
  void onDailyPuzzleTriggered();
  // File -> Print puzzles: puzzles of the applied game type and level on
  // paper or in a PDF file.
  void onPrintPuzzlesTriggered();
  void onStartClicked();
  void onStopClicked();
  void onPauseClicked();
  void onFileMenuAboutToShow();
  void onShowSolutionTriggered();
  void onDifficultyTriggered(int level);
  void onClockTick();
  void onBlinkTick();
  void onCheckTick();
  // Applies the game type of a `gameTypeMenu_` item: the record the DEF scan read
  // when given, else the item's file read again.
  void onGameTypeTriggered(QAction* item, const GameDefinition* scanned = nullptr);
  // Save game; returns whether the game was written.
  bool onSaveGameTriggered();
  void onLoadGameTriggered();
  void onCommandLineTimeout();
  // The hint: marks the cell of the next step, tells its reason and notes it.
  void onHintTriggered();
  // The hint's mark goes a few seconds after its message.
  void onHintMarkTimeout();
  // Makes the language of a `languageMenu_` item current.
  void onLanguageTriggered(QAction* item);
  // Asks whether to save a changed game: Yes saves it, No lets it go (and
  // its recovery copy). Returns whether the caller may go on: false after
  // Cancel, Esc, or Yes with the save dialog cancelled, and the game stays
  // as it was.
  bool offerToSave();
  // Deals `given` in the menu's game type `typeIndex` at its level, as New
  // game deals: the save question first, then the type and level applied.
  void dealGiven(std::size_t typeIndex, const GivenPuzzle& given);
  // The recovery copy of a game with unsaved progress (recoveryTimer_, every
  // 30 seconds, and once more when the program is ended from outside).
  // Never throws: a copy that cannot be written waits for the next turn.
  void keepRecoveryCopy();
  // At the start: a recovery copy left by a session that ended without
  // saving its game is offered; Yes continues that game, No removes the
  // copy. A copy that cannot be read is removed without a word.
  void offerRecoveryCopy();
  // Shows an undone or redone move and puts the focus on its cell.
  void showMove(int code);
  // Takes the settings to play by; the digit highlight is redrawn by them.
  void applySettings(const PlaySettings& settings);
  // Lists the game types of the DEF folders again (a type was saved by the
  // editor); the type on the board stays applied and checked.
  void reloadGameTypes();

 signals:
  // What the player asked for that the program answers: the settings, the
  // solved puzzles, the about window, help on a topic, the update check.
  void settingsRequested();
  void historyRequested();
  void statisticsRequested();
  void gameTypeEditorRequested();
  void aboutRequested();
  void helpRequested(int topic);
  void updateCheckRequested(bool fromMenu);
  // A game was won, for the history.
  void gameWon(const pexo::SolvedGame& solved);
  // The window is on screen for the first time: the files' hashes are taken
  // and the weekly update check is due or not.
  void firstShown();
  // The window closes: the help library keeps its rectangle and goes.
  void closing();

 protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void createBoard();
  void createRightSide();
  void createMenus();
  void createTimers();
  void onFirstShown();
  void buildGameTypeMenu();
  // One item of the game-type menu, at its end.
  QAction* addGameTypeItem(const GameTypeItem& found);
  void buildLanguageMenu();

  void onCellEdited(QLineEdit* cell, const QString& text);
  void onCellLeft(QLineEdit* cell);
  // Keyboard play in a cell: moving the focus, entering and clearing.
  // Returns true when the key was used.
  bool handleCellKey(QLineEdit* cell, QKeyEvent* key);
  void focusCell(int code);
  // Ctrl+Tab and Ctrl+Shift+Tab in a cell: the focus leaves the board for the
  // next or previous control beside it (Tab alone goes from cell to cell).
  void focusBesideBoard(bool forward);
  // The board cell `object` is, or null.
  QLineEdit* boardCell(const QObject* object) const;
  // Outlines the cells of `codes` (a sum's or a cage's) and no others.
  void outlineCells(const std::vector<int>& codes);
  // While a game runs, the focus goes back to the board cell it left after a
  // dialog or message over the window (the notes box keeps it when the
  // player was writing there).
  void returnFocusToBoard();
  // The digit highlight follows the focused cell when the setting is on.
  void refreshHighlight();
  // The pencil marks of the empty cells.
  void refreshMarks();

  // Shows what the game holds, after every call into it: cells, sums, aids,
  // messages, buttons, timers and labels, each control changed only where
  // what it shows has changed. The parts below are its steps.
  void refreshView();
  void refreshCells();
  void refreshCaptions();
  void refreshAids();
  void refreshStatus();
  void refreshMessages();
  // What a screen reader says of the board and of the values beside it: the
  // cells, the sums, the pencil marks, the clock (in whole minutes while it
  // runs, so that it speaks once a minute), the best time, the name, the
  // error count and the share of cells filled.
  void refreshSpoken();
  QString decimalProgress() const;
  void hideSolution();
  void clearHintMark();
  // Reads a saved game and takes it over; false when it was refused.
  bool loadGameFile(const std::filesystem::path& path, Game::Resumed from);
  std::filesystem::path recoveryPath() const;
  // The lines of the notes box, as a saved game keeps them.
  std::vector<std::string> noteLines() const;
  // The file names of the game-type menu's items, in menu order.
  std::vector<std::filesystem::path> listedGameTypes() const;
  // Shows the game type the game has just applied from `item`: the menu's
  // check, the title, the sum labels, the walls and the levels' Tags.
  void showGameType(QAction* item);
  void removeRecoveryCopy();

  QString text(int id) const;
  void message(int textId, int captionId, int icon);
  void message(const QString& text, int captionId, int icon);

  AppContext& context_;
  Game game_;
  PlaySettings settings_;
  // The board's colours, light or dark as the desktop's palette is.
  BoardColours colours_;

  QStackedWidget* boardPages_ = nullptr;
  QWidget* boardPage_ = nullptr;
  std::array<QLineEdit*, kCellCount> cells_{};
  // A cell's colours, and those of a cell holding the highlighted digit.
  QPalette plainCell_;
  QPalette highlightedCell_;
  std::map<QString, QLabel*> sumLabels_;
  std::map<QString, Shape*> walls_;
  QLabel* progressLabel_ = nullptr;
  std::array<QLabel*, kCellCount> marks_{};
  // The frames that outline the cells a sum adds up.
  std::array<Shape*, kCellCount> sumOutlines_{};
  // "Pencil" under the board while digits go into the marks.
  QLabel* pencilLabel_ = nullptr;

  QPushButton* startButton_ = nullptr;
  QPushButton* stopButton_ = nullptr;
  QPushButton* pauseButton_ = nullptr;
  QLabel* clockCaption_ = nullptr;
  QLabel* clockLabel_ = nullptr;
  QLabel* bestTimeCaption_ = nullptr;
  QLabel* bestTimeLabel_ = nullptr;
  QLabel* playerNameCaption_ = nullptr;
  QLabel* playerNameLabel_ = nullptr;
  QLabel* aidsTitleLabel_ = nullptr;
  QLabel* errorCountCaption_ = nullptr;
  QLabel* errorCountLabel_ = nullptr;
  // The grey paper of the boxes on the right.
  QPalette boxPalette_;
  QPlainTextEdit* notesEdit_ = nullptr;
  QPlainTextEdit* aidList_ = nullptr;
  QPlainTextEdit* errorList_ = nullptr;

  QMenu* fileMenu_ = nullptr;
  QAction* newGameAction_ = nullptr;
  QAction* saveGameAction_ = nullptr;
  QAction* loadGameAction_ = nullptr;
  QAction* puzzleCodeAction_ = nullptr;
  QAction* playCodeAction_ = nullptr;
  QAction* dailyPuzzleAction_ = nullptr;
  QAction* printPuzzlesAction_ = nullptr;
  QAction* statisticsAction_ = nullptr;
  QAction* showSolutionAction_ = nullptr;
  QAction* hintAction_ = nullptr;
  QAction* solvedPuzzlesAction_ = nullptr;
  QAction* exitAction_ = nullptr;
  QMenu* gameTypeMenu_ = nullptr;
  QActionGroup* gameTypeGroup_ = nullptr;
  QAction* appliedType_ = nullptr;
  std::optional<std::vector<GameTypeItem>> checkedTypes_;
  // The game types of the menu, in its order: the codes and the day's
  // puzzle find theirs here.
  std::vector<GameTypeItem> gameTypes_;
  QMenu* difficultyMenu_ = nullptr;
  std::array<QAction*, kDifficultyCount> difficultyItems_{};
  QAction* undoAction_ = nullptr;
  QAction* redoAction_ = nullptr;
  QAction* pencilAction_ = nullptr;
  QMenu* languageMenu_ = nullptr;
  QActionGroup* languageGroup_ = nullptr;

  QTimer* clockTimer_ = nullptr;
  QTimer* blinkTimer_ = nullptr;
  QTimer* checkTimer_ = nullptr;
  QTimer* commandLineTimer_ = nullptr;
  QTimer* hintMarkTimer_ = nullptr;
  QTimer* recoveryTimer_ = nullptr;
  // The frame around the cell a hint points at, and that cell's code.
  Shape* hintMark_ = nullptr;
  int hintCell_ = 0;
  // The errors of the error list a screen reader has been alerted to.
  std::size_t spokenErrors_ = 0;

  SolutionWindow* solution_ = nullptr;
  PauseWindow* pause_ = nullptr;
  bool shownOnce_ = false;
  // The saved game named on the command line has been opened (once per run).
  bool commandLineGameLoaded_ = false;
  // The cell the focus last came to, whose digit the highlight follows.
  int highlightCode_ = 0;
};

}  // namespace pexo::ui
