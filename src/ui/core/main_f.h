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
#include "engine/game/game.h"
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
};

class Shape;
class TForm_riesenie5x5;
class TForm_pauzicka;

class TForm_main : public QMainWindow {
  Q_OBJECT

 public:
  explicit TForm_main(AppContext& context, QWidget* parent = nullptr);
  ~TForm_main() override;

  Game& game() { return game_; }
  // The game types the start's check of DEF has just read, for the menu
  // built when the window is first shown (without them it reads DEF itself).
  void useCheckedGameTypes(std::vector<GameTypeItem> types) { checkedTypes_ = std::move(types); }
  // The solution and pause windows, made when first opened.
  TForm_riesenie5x5* solutionWindow();
  TForm_pauzicka* pauseWindow();

  // The handlers, callable by name from tests as the player's actions.
  void Novahra21Click();
  void Button1Click();
  void Button2Click();
  void Button3Click();
  void Subor11Click();
  void Ukazriesenie261Click();
  void Lahka1Click(int level);
  void Timer1Timer();
  void Timer2Timer();
  void Timer3Timer();
  // Applies the game type of a `TypHry` item: the record the DEF scan read
  // when given, else the item's file read again.
  void x1Click(QAction* item, const GameDefinition* scanned = nullptr);
  // Save game; returns whether the game was written.
  bool Ulozithru31Click();
  void Nacitathru41Click();
  void Timer4Timer();
  // The hint: marks the cell of the next step, tells its reason and notes it.
  void Napoveda1991Click();
  // The hint's mark goes a few seconds after its message.
  void Timer5Timer();
  // Makes the language of a `Jazyk` item current.
  void x2Click(QAction* item);
  // Asks whether to save a changed game: Yes saves it, No lets it go (and
  // its recovery copy). Returns whether the caller may go on: false after
  // Cancel, Esc, or Yes with the save dialog cancelled, and the game stays
  // as it was.
  bool OfferToSave();
  // The recovery copy of a game with unsaved progress (RecoveryTimer, every
  // 30 seconds, and once more when the program is ended from outside).
  // Never throws: a copy that cannot be written waits for the next turn.
  void KeepRecoveryCopy();
  // At the start: a recovery copy left by a session that ended without
  // saving its game is offered; Yes continues that game, No removes the
  // copy. A copy that cannot be read is removed without a word.
  void OfferRecoveryCopy();
  // Shows an undone or redone move and puts the focus on its cell.
  void MoveClick(int code);
  // Takes the settings to play by; the digit highlight is redrawn by them.
  void applySettings(const PlaySettings& settings);

 signals:
  // What the player asked for that the program answers: the settings, the
  // solved puzzles, the about window, help on a topic, the update check.
  void settingsRequested();
  void historyRequested();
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
  void FormShow();
  void buildGameTypeMenu();
  void buildLanguageMenu();

  void M1_R11Change(QLineEdit* cell, const QString& text);
  void M1_R11Exit(QLineEdit* cell);
  // Keyboard play in a cell: moving the focus, entering and clearing.
  // Returns true when the key was used.
  bool CellKey(QLineEdit* cell, QKeyEvent* key);
  void focusCell(int code);
  // The digit highlight follows the focused cell when the setting is on.
  void refreshHighlight();
  // The pencil marks of the empty cells.
  void refreshMarks();

  // Shows what the game holds.
  void refreshCells();
  void refreshCaptions();
  void refreshAids();
  void refreshStatus();
  void refreshMessages();
  void refreshAll();
  QString decimalProgress() const;
  void hideSolution();
  void clearHintMark();
  // Reads a saved game and takes it over; false when it was refused.
  bool loadGameFile(const std::filesystem::path& path, Game::Resumed from);
  std::filesystem::path recoveryPath() const;
  // The lines of the notes box, as a saved game keeps them.
  std::vector<std::string> noteLines() const;
  // Where a saved game's type is in the game-type menu.
  std::optional<std::size_t> savedGameType(const std::string& definitionPath) const;
  void removeRecoveryCopy();

  QString text(int id) const;
  void message(int textId, int captionId, int icon);

  AppContext& context_;
  Game game_;
  PlaySettings settings_;

  QStackedWidget* JvPageList1 = nullptr;
  QWidget* JvStandardPage2 = nullptr;
  std::array<QLineEdit*, kCellCount> cells_{};
  // A cell's colours, and those of a cell holding the highlighted digit.
  QPalette plainCell_;
  QPalette highlightedCell_;
  std::map<QString, QLabel*> sumLabels_;
  std::map<QString, Shape*> walls_;
  QLabel* Label39 = nullptr;
  std::array<QLabel*, kCellCount> marks_{};
  // "Pencil" under the board while digits go into the marks.
  QLabel* Label40 = nullptr;

  QPushButton* Button1 = nullptr;
  QPushButton* Button2 = nullptr;
  QPushButton* Button3 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label4 = nullptr;
  QLabel* Label6 = nullptr;
  QLabel* Label7 = nullptr;
  QLabel* Label38 = nullptr;
  QPlainTextEdit* Memo2 = nullptr;
  QPlainTextEdit* Memo3 = nullptr;
  QPlainTextEdit* Memo4 = nullptr;

  QMenu* Subor11 = nullptr;
  QAction* Novahra21 = nullptr;
  QAction* Ulozithru31 = nullptr;
  QAction* Nacitathru41 = nullptr;
  QAction* Ukazriesenie261 = nullptr;
  QAction* Napoveda1991 = nullptr;
  QAction* Ukazvyriesenehlavolamy1391 = nullptr;
  QAction* Koniecprogramu51 = nullptr;
  QMenu* TypHry = nullptr;
  QActionGroup* gameTypeGroup_ = nullptr;
  QAction* appliedType_ = nullptr;
  std::optional<std::vector<GameTypeItem>> checkedTypes_;
  QMenu* Obtiaznost301 = nullptr;
  std::array<QAction*, kDifficultyCount> difficultyItems_{};
  QAction* Spat1 = nullptr;
  QAction* Znova1 = nullptr;
  QAction* Ceruzka1 = nullptr;
  QMenu* Jazyk = nullptr;
  QActionGroup* languageGroup_ = nullptr;

  QTimer* Timer1 = nullptr;
  QTimer* Timer2 = nullptr;
  QTimer* Timer3 = nullptr;
  QTimer* Timer4 = nullptr;
  QTimer* Timer5 = nullptr;
  QTimer* RecoveryTimer = nullptr;
  // The frame around the cell a hint points at.
  Shape* HintMark = nullptr;

  TForm_riesenie5x5* solution_ = nullptr;
  TForm_pauzicka* pause_ = nullptr;
  bool shownOnce_ = false;
  // The saved game named on the command line has been opened (once per run).
  bool commandLineGameLoaded_ = false;
  // The cell the focus last came to, whose digit the highlight follows.
  int highlightCode_ = 0;
};

}  // namespace pexo::ui
