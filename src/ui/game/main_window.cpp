/*
 * The game's main window, in a fixed 785 x 400 client area under the menu bar: the board page on
 * the left (cells, pencil-mark labels, wall segments, sum labels, sum outlines and a hint frame),
 * and on the right the buttons, clock, best time, player name, aid list, notes and error list.
 * Handlers pass each action to game_ and then call refreshView, which reads cells, captions, aids,
 * messages, button and timer states and spoken texts back from the game into the widgets. The
 * constructor builds menus, board, right side and timers in that order. Game types and languages
 * are only filled in on the first show. Keys, focus and pointer events on cells, sum labels and
 * boxes reach the window through eventFilter.
 */
#include "ui/game/main_window.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDateTime>
#include <QFileDialog>
#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>
#include <QTimer>
#include <algorithm>

#include "ui/app/accessibility.h"
#include "ui/app/ansi_text.h"
#include "ui/app/dialog_folder.h"
#include "ui/app/fonts.h"
#include "ui/app/handler_guard.h"
#include "ui/app/help_popup.h"
#include "ui/app/qt_text.h"
#include "ui/game/board_layout.h"
#include "ui/game/solution_window.h"
#include "ui/game/shape.h"
#include "engine/base/text_codec.h"
#include "engine/base/file_io.h"
#include "engine/formats/game_state.h"
#include "engine/formats/marks_file.h"
#include "engine/game/spoken_board.h"
#include "engine/gametypes/definition_scan.h"
#include "engine/gametypes/game_definition.h"
#include "engine/board/puzzle_code.h"
#include "ui/language/translate_window.h"
#include "engine/language/language_menu.h"
#include "ui/language/qt_translations.h"
#include "engine/language/accelerators.h"
#include "engine/language/language.h"
#include "ui/game/pause_window.h"
#include "ui/print/print_puzzles_dialog.h"
#include "ui/help/web_page.h"
#include "ui/language/menu_accelerators.h"
#include "ui/app/object_names.h"
#include "ui/app/widgets.h"

namespace pexo::ui {

namespace names = object_name::main_window;
namespace {

// One caption per difficulty level, indexed by level, read by createMenus when it names the
// difficulty items.
constexpr std::array<const char*, kDifficultyCount> kDifficultyCaptions = {
    "Lahka~31", "Stredne tazka~32", "Tazka~33", "Velmi tazka~34", "Ultra tazka~12"};

// Refills a read-only box only when its text changed, and then keeps where
// the player scrolled to and what they selected: the error box is refilled
// every second while the player may be reading its lower lines.
void SetTextKeepingView(QPlainTextEdit* box, const QString& text) {
  // The check ticks once a second bring the same lines again and again; returning early leaves the
  // cursor, selection and scroll position untouched for those ticks.
  if (box->toPlainText() == text) return;
  QScrollBar* bar = box->verticalScrollBar();
  const int scrolled = bar->value();
  // Anchor and position are read before setPlainText, which puts the cursor back at the start and
  // the view back at the top.
  const QTextCursor cursor = box->textCursor();
  const int anchor = cursor.anchor(), position = cursor.position();
  box->setPlainText(text);
  QTextCursor restored = box->textCursor();
  // Both ends are clamped to the new text's length: a selection from 40 to 55 in a text that
  // shrank to 30 characters becomes an empty cursor at 30.
  const int end = static_cast<int>(text.size());
  // The anchor is placed first and the position second with KeepAnchor, so a selection made
  // upwards stays upwards.
  restored.setPosition(std::min(anchor, end));
  restored.setPosition(std::min(position, end), QTextCursor::KeepAnchor);
  box->setTextCursor(restored);
  // The scroll bar's range has been recomputed for the new text, so the old value is clamped to
  // the new maximum.
  bar->setValue(std::min(scrolled, bar->maximum()));
}

// The object name comes from the fixed names table and stays the same whatever language the
// caption is later shown in.
QAction* MakeItem(QMenu* menu, const char* name, const QString& caption) {
  auto* item = menu->addAction(caption);
  item->setObjectName(QString::fromLatin1(name));
  return item;
}

}  // namespace

// colours_ is chosen once from the window's palette here, so a dark desktop palette gives the
// board its own set of colours.
MainWindow::MainWindow(AppContext& context, QWidget* parent)
    : QMainWindow(parent), context_(context), game_(*context.clock, context.texts), colours_(BoardColoursFor(palette())) {
  setObjectName(names::kMainWindow);
  setWindowTitle(QStringLiteral("Ciselna hra PEXO - OXEP~0"));
  setFont(PixelFont(15, false));
  // The hints leave out a maximize button; with the fixed sizes below the window keeps one size.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  // createBoard makes the central widget that createRightSide finds through centralWidget(), so
  // the board must come before the right side.
  createMenus();
  createBoard();
  createRightSide();
  createTimers();
  // The client area is 785 x 400 below the menu; the window cannot be resized.
  centralWidget()->setFixedSize(785, 400);
  // The window height adds the menu bar's preferred height to the 400 pixels of the client area.
  setFixedSize(785, 400 + menuBar()->sizeHint().height());
}

MainWindow::~MainWindow() = default;

// The solution window is made on first use; its closed signal unchecks the menu item so the check
// mark follows the window when it is closed by its own title bar.
SolutionWindow* MainWindow::solutionWindow() {
  if (!solution_) {
    solution_ = new SolutionWindow(context_.texts, this);
    connect(solution_, &SolutionWindow::closed, this, Guarded([this] { showSolutionAction_->setChecked(false); }));
  }
  return solution_;
}

// Made on first use and kept, so each pause reuses one window.
PauseWindow* MainWindow::pauseWindow() {
  if (!pause_) pause_ = new PauseWindow(*context_.clock, context_.translate, this);
  return pause_;
}

// Every fixed text of the window is fetched by number through context_.texts and converted to a
// QString.
QString MainWindow::text(int id) const { return ToQString(context_.texts(id)); }

void MainWindow::message(int textId, int captionId, int icon) { message(text(textId), captionId, icon); }

// A modal box with one OK button; callers pass a QMessageBox::Icon value as an int, which is cast
// back here.
void MainWindow::message(const QString& text, int captionId, int icon) {
  QMessageBox box(static_cast<QMessageBox::Icon>(icon), this->text(captionId), text, QMessageBox::Ok, this);
  box.exec();
}

// ---------------------------------------------------------------- layout

void MainWindow::createBoard() {
  // The client widget becomes the central widget; every control of both halves is placed on it in
  // fixed pixel positions.
  auto* client = new QWidget(this);
  client->setObjectName(names::kClientArea);
  setCentralWidget(client);

  // The stacked widget spans the left 367 pixels; the board page is its one page here and is made
  // current again on first show.
  boardPages_ = new QStackedWidget(client);
  boardPages_->setObjectName(names::kBoardPages);
  boardPages_->setGeometry(0, 0, 367, 400);
  boardPage_ = new QWidget(boardPages_);
  boardPage_->setObjectName(names::kBoardPage);
  boardPages_->addWidget(boardPage_);
  QWidget* page = boardPage_;

  // A sunken box frame around the board area, drawn under the cells that BuildCellGrid adds
  // afterwards.
  auto* bevel = new QFrame(page);
  bevel->setObjectName(names::kBoardBevel);
  bevel->setFrameStyle(QFrame::Box | QFrame::Sunken);
  bevel->setGeometry(3, 31, 361, 302);

  // The cells inside the outline and the thin lines between them (verticals
  // Shape2..5, horizontals Shape6..9).
  const CellGrid grid = BuildCellGrid(page, MainBoardLayout(), QStringLiteral("M1_R"), 39, colours_, true);
  // The digit highlight shows in every cell that holds the digit, revealed
  // ones too.
  plainCell_ = grid.cells[0]->palette();
  // The plain look is copied from the first cell BuildCellGrid made; the highlighted copy changes
  // only the Text colour, in all three colour groups, so revealed (disabled) cells take the
  // highlight too.
  highlightedCell_ = plainCell_;
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
    highlightedCell_.setColor(group, QPalette::Text, colours_.highlight);
  // i is the position in BuildCellGrid's row-by-row order, while cells_ and marks_ are filled at
  // CellIndex of the cell's code; refreshCells and refreshSpoken later read cells_ by that same
  // index.
  for (int i = 0; i < kCellCount; ++i) {
    const int code = CodeOfIndex(i);
    QLineEdit* cell = grid.cells[static_cast<std::size_t>(i)];
    // Every cell starts disabled; refreshCells enables each one as game_.Cells() says.
    cell->setEnabled(false);
    cell->installEventFilter(this);
    // textEdited fires only for the player's own editing, not for setText, so refreshCells writing
    // the game's text back never calls onCellEdited.
    connect(cell, &QLineEdit::textEdited, this,
            Guarded([this, cell](const QString& t) { onCellEdited(cell, t); }));
    cells_[static_cast<std::size_t>(CellIndex(code))] = cell;
    // The pencil marks, small in the cell's top left corner.
    auto* marks = new QLabel(cell);
    marks->setObjectName(QStringLiteral("Znacky%1").arg(code));
    marks->setFont(PixelFont(11, false));
    QPalette grey = marks->palette();
    grey.setColor(QPalette::WindowText, colours_.marks);
    marks->setPalette(grey);
    marks->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    marks->setWordWrap(true);
    marks->setGeometry(2, 1, cell->width() - 4, cell->height() - 2);
    // Mouse clicks on the marks pass through to the line edit underneath, so clicking a marked
    // cell still puts the cursor in it.
    marks->setAttribute(Qt::WA_TransparentForMouseEvents);
    marks->hide();
    marks_[static_cast<std::size_t>(CellIndex(code))] = marks;
  }

  // Wall segments: the engine names them, the board layout places them.
  for (const WallShape& place : WallShapes()) {
    // Horizontal wall segments are drawn 2 pixels thick, vertical ones 4; each is hidden until
    // showGameType finds it in walls_ by the engine's name and shows it for the game type.
    auto* wall = new Shape(Shape::Kind::Filled, place.horizontal ? 2 : 4, page, colours_.lines);
    wall->setObjectName(ToQString(place.name));
    wall->setTag(place.tag);
    wall->setGeometry(WallRect(place));
    wall->hide();
    walls_[wall->objectName()] = wall;
  }
  // The outline stays visible around the cells at the board's edge.
  grid.outline->raise();

  // The cells a sum adds up, outlined while the pointer rests on the sum or
  // the focus is in one of them; clicks go through to the cells.
  for (int i = 0; i < kCellCount; ++i) {
    // One outline per cell, 2 pixels inside the cell's rectangle; sumOutlines_ uses the same index
    // as cells_, which outlineCells relies on.
    auto* outline = new Shape(Shape::Kind::Outline, 2, page, colours_.highlight);
    outline->setObjectName(QStringLiteral("SumOutline%1").arg(CodeOfIndex(i)));
    outline->setGeometry(cells_[static_cast<std::size_t>(i)]->geometry().adjusted(2, 2, -2, -2));
    outline->setAttribute(Qt::WA_TransparentForMouseEvents);
    outline->hide();
    sumOutlines_[static_cast<std::size_t>(i)] = outline;
  }

  // Each sum label starts with the placeholder 00 and hidden; it is kept in sumLabels_ under its
  // engine name, which refreshCaptions and showGameType look up, and the event filter gets its
  // Enter and Leave events to outline the cells it adds up.
  auto addSumLabel = [&](std::string_view name, const QRect& place) {
    auto* label = new QLabel(QStringLiteral("00"), page);
    label->setObjectName(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
    label->setFont(PixelFont(21, true));
    label->setAlignment(Qt::AlignCenter);
    label->setGeometry(place);
    label->hide();
    label->installEventFilter(this);
    sumLabels_[label->objectName()] = label;
  };
  // Side labels are placed by side and item, the two diagonal labels by their own names.
  for (const SideLabelPlace& place : SideLabelPlaces()) addSumLabel(place.name, SideLabelRect(place.side, place.item));
  for (std::string_view diagonal : {kDiagonal1Label, kDiagonal2Label})
    addSumLabel(diagonal, DiagonalLabelRect(diagonal));

  // The progress text below the board, set by refreshCells from decimalProgress.
  progressLabel_ = MakeLabel(page, names::kProgressLabel, QStringLiteral("0.00 %"), 16, 358, PixelFont(16, false));
  progressLabel_->setFixedWidth(200);

  // A hint's frame lies over the cell, above the walls, and lets clicks through.
  hintMark_ = new Shape(Shape::Kind::Outline, 3, page, colours_.hint);
  // The hint frame has no place yet: onHintTriggered puts it over the hinted cell.
  hintMark_->setObjectName(names::kHintMark);
  hintMark_->hide();
  // Shown while digits go into the pencil marks.
  pencilLabel_ = MakeLabel(page, names::kPencilLabel, QStringLiteral("Ceruzka~212"), 200, 358, PixelFont(16, true));
  pencilLabel_->setFixedWidth(160);
  pencilLabel_->hide();
}

void MainWindow::createRightSide() {
  QWidget* client = centralWidget();
  // Every button starts disabled; refreshStatus enables each one from game_.Buttons().
  auto button = [&](const char* name, const QString& caption, int x, int y, int w, int h) {
    auto* b = new QPushButton(caption, client);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(x, y, w, h);
    b->setEnabled(false);
    return b;
  };
  startButton_ = button(names::kStartButton, QStringLiteral("Zacat hru~15"), 368, 3, 92, 42);
  stopButton_ = button(names::kStopButton, QStringLiteral("Skoncit hru~16"), 464, 3, 170, 42);
  pauseButton_ = button(names::kPauseButton, QStringLiteral("Pauzicka~17"), 368, 49, 266, 30);
  connect(startButton_, &QPushButton::clicked, this, Guarded(this, &MainWindow::onStartClicked));
  connect(stopButton_, &QPushButton::clicked, this, Guarded(this, &MainWindow::onStopClicked));
  connect(pauseButton_, &QPushButton::clicked, this, Guarded(this, &MainWindow::onPauseClicked));

  // The value labels sit right-aligned in fixed widths, so their right edges line up with the
  // boxes below.
  auto rightAligned = [](QLabel* label, int width) {
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setFixedWidth(width);
  };
  clockCaption_ = MakeLabel(client, names::kClockCaption, QStringLiteral("Cas hry:~18"), 368, 88, PixelFont(13, true));
  clockLabel_ = MakeLabel(client, names::kClockLabel, QStringLiteral("0:00:00"), 513, 88, PixelFont(13, true));
  rightAligned(clockLabel_, 121);
  bestTimeCaption_ =
      MakeLabel(client, names::kBestTimeCaption, QStringLiteral("Najlepsi cas:~19"), 368, 106, PixelFont(13, true));
  bestTimeLabel_ = MakeLabel(client, names::kBestTimeLabel, QStringLiteral("-"), 513, 106, PixelFont(13, true));
  rightAligned(bestTimeLabel_, 121);
  playerNameCaption_ =
      MakeLabel(client, names::kPlayerNameCaption, QStringLiteral("Vase meno:~20"), 368, 125, PixelFont(13, true));
  playerNameLabel_ = MakeLabel(client, names::kPlayerNameLabel, QStringLiteral("-"), 463, 125, PixelFont(13, true));
  rightAligned(playerNameLabel_, 171);

  // The boxes on the right are grey paper with black writing on any desktop
  // (light writing of a dark desktop would not read on it).
  QPalette grey = palette();
  // Base and Text are set in all three groups, so a disabled or unfocused box keeps the same grey
  // paper and black writing.
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    grey.setColor(group, QPalette::Base, QColor(0xd4, 0xd0, 0xc8));
    grey.setColor(group, QPalette::Text, Qt::black);
  }
  // Kept so that eventFilter can put the plain grey back when a box loses the focus.
  boxPalette_ = grey;
  aidList_ = new QPlainTextEdit(client);
  aidList_->setObjectName(names::kAidList);
  aidList_->setReadOnly(true);
  aidList_->setFont(PixelFont(16, false));
  aidList_->setPalette(grey);
  // The aid list keeps its scroll bar at all times and does not wrap; its lines stand
  // right-aligned.
  aidList_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  aidList_->setGeometry(637, 3, 143, 163);
  aidList_->setLineWrapMode(QPlainTextEdit::NoWrap);
  aidList_->document()->setDefaultTextOption(QTextOption(Qt::AlignRight));

  aidsTitleLabel_ =
      MakeLabel(client, names::kAidsTitleLabel, QStringLiteral("Pomocky:~21"), 547, 153, PixelFont(13, true));
  rightAligned(aidsTitleLabel_, 87);
  // The boxes are named by their captions, in whatever language these show.
  aidsTitleLabel_->setBuddy(aidList_);
  QLabel* notesCaption =
      MakeLabel(client, names::kNotesCaption, QStringLiteral("Vase poznamky:~22"), 368, 153, PixelFont(13, true));

  // The notes box goes into saved games and the recovery copy through noteLines.
  notesEdit_ = new AnsiPlainTextEdit(client);
  notesEdit_->setObjectName(names::kNotesEdit);
  notesEdit_->setFont(PixelFont(13, false));
  notesEdit_->setPalette(grey);
  notesEdit_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  notesEdit_->setGeometry(368, 170, 412, 132);
  notesCaption->setBuddy(notesEdit_);
  // Tab goes on to the next box, as everywhere else in the window: a player
  // without a mouse would otherwise be kept in the notes.
  notesEdit_->setTabChangesFocus(true);

  // The error list's caption, the error count's caption and the count itself share one row above
  // the list.
  QLabel* errorListCaption = MakeLabel(client, names::kErrorListCaption, QStringLiteral("Chyby pri rieseni:~167"),
                                       369, 303, PixelFont(13, true));
  errorCountCaption_ =
      MakeLabel(client, names::kErrorCountCaption, QStringLiteral("Počet chýb:~168"), 603, 303, PixelFont(13, true));
  rightAligned(errorCountCaption_, 133);
  errorCountLabel_ = MakeLabel(client, names::kErrorCountLabel, QStringLiteral("0"), 728, 303, PixelFont(13, true));
  rightAligned(errorCountLabel_, 52);

  // The error list is refreshed by SetTextKeepingView, so the player can scroll it while the check
  // ticks.
  errorList_ = new QPlainTextEdit(client);
  errorList_->setObjectName(names::kErrorList);
  errorList_->setReadOnly(true);
  errorList_->setFont(PixelFont(12, false));
  errorList_->setPalette(grey);
  errorList_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  errorList_->setGeometry(368, 320, 412, 76);
  errorListCaption->setBuddy(errorList_);
  // The read-only boxes take a text cursor from the keyboard, so that a
  // player without a mouse (and a screen reader) reads them line by line.
  for (QPlainTextEdit* box : {aidList_, errorList_})
    box->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  // The box with the focus takes the background of the board's focused cell.
  for (QPlainTextEdit* box : {aidList_, notesEdit_, errorList_}) box->installEventFilter(this);
}

// Menus are built before the board; game types and languages are added to their menus only on
// first show.
void MainWindow::createMenus() {
  QMenuBar* bar = menuBar();
  bar->setObjectName(names::kMenuBar);

  fileMenu_ = bar->addMenu(QStringLiteral("Subor~1"));
  fileMenu_->setObjectName(names::kFileMenu);
  newGameAction_ = MakeItem(fileMenu_, names::kNewGameAction, QStringLiteral("Nova hra~2"));
  saveGameAction_ = MakeItem(fileMenu_, names::kSaveGameAction, QStringLiteral("Ulozit hru~3"));
  loadGameAction_ = MakeItem(fileMenu_, names::kLoadGameAction, QStringLiteral("Nacitat hru~4"));
  showSolutionAction_ = MakeItem(fileMenu_, names::kShowSolutionAction, QStringLiteral("Ukaz riesenie~26"));
  showSolutionAction_->setCheckable(true);
  // The hint item starts disabled; refreshStatus and onFileMenuAboutToShow enable it only while a
  // game runs.
  hintAction_ = MakeItem(fileMenu_, names::kHintAction, QStringLiteral("Nápoveda~199"));
  hintAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
  hintAction_->setEnabled(false);
  connect(hintAction_, &QAction::triggered, this, Guarded(this, &MainWindow::onHintTriggered));
  solvedPuzzlesAction_ =
      MakeItem(fileMenu_, names::kSolvedPuzzlesAction, QStringLiteral("Ukaz vyriesene hlavolamy~139"));
  // Puzzles beyond the dealt one: below the items that were always here, so
  // their keys stay as they were.
  fileMenu_->addSeparator();
  // These five items come after the separator, below the older items of the menu.
  puzzleCodeAction_ = MakeItem(fileMenu_, names::kPuzzleCodeAction, QStringLiteral("Zobraziť kód hlavolamu~273"));
  playCodeAction_ = MakeItem(fileMenu_, names::kPlayCodeAction, QStringLiteral("Hrať podľa kódu~274"));
  dailyPuzzleAction_ = MakeItem(fileMenu_, names::kDailyPuzzleAction, QStringLiteral("Hlavolam dňa~275"));
  printPuzzlesAction_ = MakeItem(fileMenu_, names::kPrintPuzzlesAction, QStringLiteral("Tlačiť hlavolamy…~263"));
  statisticsAction_ = MakeItem(fileMenu_, names::kStatisticsAction, QStringLiteral("Štatistika~277"));
  // Each of these five items carries the kKeyAfterOthers property set to true.
  for (QAction* later : {puzzleCodeAction_, playCodeAction_, dailyPuzzleAction_, printPuzzlesAction_, statisticsAction_})
    later->setProperty(kKeyAfterOthers, true);
  fileMenu_->addSeparator();
  exitAction_ = MakeItem(fileMenu_, names::kExitAction, QStringLiteral("Koniec programu~5"));
  // The enabled state of the file menu's items is computed from the game each time the menu opens.
  connect(fileMenu_, &QMenu::aboutToShow, this, Guarded(this, &MainWindow::onFileMenuAboutToShow));
  connect(newGameAction_, &QAction::triggered, this, Guarded(this, &MainWindow::onNewGameTriggered));
  newGameAction_->setShortcut(QKeySequence::New);
  // onSaveGameTriggered returns whether it saved, for offerToSave; the lambda drops that result
  // for the menu item.
  connect(saveGameAction_, &QAction::triggered, this, Guarded([this] { onSaveGameTriggered(); }));
  connect(loadGameAction_, &QAction::triggered, this, Guarded(this, &MainWindow::onLoadGameTriggered));
  connect(puzzleCodeAction_, &QAction::triggered, this, Guarded(this, &MainWindow::onPuzzleCodeTriggered));
  connect(playCodeAction_, &QAction::triggered, this, Guarded(this, &MainWindow::onPlayCodeTriggered));
  connect(dailyPuzzleAction_, &QAction::triggered, this, Guarded(this, &MainWindow::onDailyPuzzleTriggered));
  connect(printPuzzlesAction_, &QAction::triggered, this, Guarded(this, &MainWindow::onPrintPuzzlesTriggered));
  // Statistics, solved puzzles, about, settings, the game type manager and the update check are
  // only signalled out of the window.
  connect(statisticsAction_, &QAction::triggered, this, &MainWindow::statisticsRequested);
  connect(showSolutionAction_, &QAction::triggered, this, Guarded(this, &MainWindow::onShowSolutionTriggered));
  // Exit goes through close(), so closeEvent still offers to save a changed game.
  connect(exitAction_, &QAction::triggered, this, &QWidget::close);
  connect(solvedPuzzlesAction_, &QAction::triggered, this, &MainWindow::historyRequested);

  gameTypeMenu_ = bar->addMenu(QStringLiteral("Typ hry~6"));
  gameTypeMenu_->setObjectName(names::kGameTypeMenu);
  // Exclusive: checking a game type unchecks the others, which is why onGameTypeTriggered has to
  // put the check back when a type fails to load.
  gameTypeGroup_ = new QActionGroup(this);
  gameTypeGroup_->setExclusive(true);

  difficultyMenu_ = bar->addMenu(QStringLiteral("Obtiaznost~30"));
  difficultyMenu_->setObjectName(names::kDifficultyMenu);
  auto* difficultyGroup = new QActionGroup(this);
  difficultyGroup->setExclusive(true);
  // One checkable item per level; its Tag starts at 0 and is replaced for each game type by
  // showGameType from the dressing's difficultyTags.
  for (int level = 0; level < kDifficultyCount; ++level) {
    const auto i = static_cast<std::size_t>(level);
    QAction* item = MakeItem(difficultyMenu_, kDifficultyItemNames[i].data(), ToQString(kDifficultyCaptions[i]));
    item->setCheckable(true);
    item->setProperty("Tag", 0);
    difficultyGroup->addAction(item);
    connect(item, &QAction::triggered, this, Guarded([this, level] { onDifficultyTriggered(level); }));
    difficultyItems_[i] = item;
  }
  // Medium is checked at the start; onFirstShown also chooses it in the game.
  difficultyItems_[kMediumDifficulty]->setChecked(true);
  // A level is offered when the game type gives it cells to reveal.
  connect(difficultyMenu_, &QMenu::aboutToShow, this, Guarded([this] {
    for (int level = 0; level < kDifficultyCount; ++level)
      difficultyItems_[static_cast<std::size_t>(level)]->setVisible(game_.DifficultyOffered(level));
  }));

  // Undo and redo of the player's entries; the cells pass these keys on.
  QMenu* moves = bar->addMenu(QStringLiteral("Tahy~207"));
  moves->setObjectName(names::kMovesMenu);
  undoAction_ = MakeItem(moves, names::kUndoAction, QStringLiteral("Späť~208"));
  // Undo is Ctrl+Z; redo takes both Ctrl+Y and Ctrl+Shift+Z.
  undoAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  redoAction_ = MakeItem(moves, names::kRedoAction, QStringLiteral("Znova~209"));
  redoAction_->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
  // Window context makes the shortcuts work while the focus is in a cell; eventFilter stops the
  // cell from claiming these keys for its own undo.
  for (QAction* item : {undoAction_, redoAction_}) item->setShortcutContext(Qt::WindowShortcut);
  moves->addSeparator();
  pencilAction_ = MakeItem(moves, names::kPencilAction, QStringLiteral("Ceruzka~211"));
  pencilAction_->setCheckable(true);
  pencilAction_->setShortcut(QKeySequence(Qt::Key_F2));
  // Only the pencil caption follows the toggle here; handleCellKey reads the item's check state
  // when a digit is typed.
  connect(pencilAction_, &QAction::toggled, this, Guarded([this](bool on) { pencilLabel_->setVisible(on); }));
  // Undo and Redo return the code of the cell they changed; showMove refreshes and focuses that
  // cell and does nothing for any other value.
  connect(undoAction_, &QAction::triggered, this, Guarded([this] { showMove(game_.Undo()); }));
  connect(redoAction_, &QAction::triggered, this, Guarded([this] { showMove(game_.Redo()); }));
  // Undo and redo are enabled from the game each time the moves menu opens.
  connect(moves, &QMenu::aboutToShow, this, Guarded([this] {
    undoAction_->setEnabled(game_.CanUndo());
    redoAction_->setEnabled(game_.CanRedo());
  }));

  QMenu* program = bar->addMenu(QStringLiteral("Program~7"));
  program->setObjectName(names::kProgramMenu);
  connect(MakeItem(program, names::kAboutAction, QStringLiteral("O programe~8")), &QAction::triggered, this,
          &MainWindow::aboutRequested);
  connect(MakeItem(program, names::kSettingsAction, QStringLiteral("nastavenia~10")), &QAction::triggered, this,
          &MainWindow::settingsRequested);
  connect(MakeItem(program, names::kGameTypeManagerAction, QStringLiteral("Manazer typov hier~72")),
          &QAction::triggered, this, &MainWindow::gameTypeEditorRequested);
  connect(MakeItem(program, names::kCheckForUpdatesAction,
                   QStringLiteral("Kontrola aktualnosti verzie programu~81")),
          &QAction::triggered, this, [this] { emit updateCheckRequested(true); });

  // The language menu stays empty until buildLanguageMenu runs on first show.
  languageMenu_ = bar->addMenu(QStringLiteral("jazyk~11"));
  languageMenu_->setObjectName(names::kLanguageMenu);

  QMenu* help = bar->addMenu(QStringLiteral("Pomoc~14"));
  help->setObjectName(names::kHelpMenu);
  // Both help items, and the help popup below, ask for help page 0.
  const auto showHelp = [this] { emit helpRequested(0); };
  connect(MakeItem(help, names::kProgramHelpAction, QStringLiteral("Pomoc k programu~79")), &QAction::triggered, this,
          showHelp);
  connect(MakeItem(help, names::kWebPageAction, QStringLiteral("WWW stranka programu~80")), &QAction::triggered,
          this, Guarded(&OpenWebPage));

  // A menu bar entry whose menu holds one item, both named from names::kHiddenMenu and
  // names::kHiddenAction, with the entry itself hidden.
  QMenu* hidden = bar->addMenu(QString::fromLatin1(names::kHiddenMenu));
  hidden->setObjectName(names::kHiddenMenu);
  MakeItem(hidden, names::kHiddenAction, QString::fromLatin1(names::kHiddenAction));
  hidden->menuAction()->setVisible(false);

  // The action AddHelpPopup returns also asks for the program's help.
  connect(AddHelpPopup(this), &QAction::triggered, this, showHelp);
  KeepMenuAccelerators(bar);
}

// The clock ticks every 250 ms, the blink every 500 ms, the check every second; refreshStatus
// starts and stops these three from game_.Timers().
void MainWindow::createTimers() {
  auto timer = [this](const char* name, int interval) {
    auto* t = new QTimer(this);
    t->setObjectName(QString::fromLatin1(name));
    t->setInterval(interval);
    return t;
  };
  clockTimer_ = timer(names::kClockTimer, 250);
  blinkTimer_ = timer(names::kBlinkTimer, 500);
  checkTimer_ = timer(names::kCheckTimer, 1000);
  // Single-shot, one second: changeEvent restarts it each time the window becomes active, and
  // onCommandLineTimeout then loads a saved game named on the command line.
  commandLineTimer_ = timer(names::kCommandLineTimer, 1000);
  commandLineTimer_->setSingleShot(true);
  connect(clockTimer_, &QTimer::timeout, this, Guarded(this, &MainWindow::onClockTick));
  connect(blinkTimer_, &QTimer::timeout, this, Guarded(this, &MainWindow::onBlinkTick));
  connect(checkTimer_, &QTimer::timeout, this, Guarded(this, &MainWindow::onCheckTick));
  connect(commandLineTimer_, &QTimer::timeout, this, Guarded(this, &MainWindow::onCommandLineTimeout));
  // Single-shot, five seconds: onHintTriggered starts it after the hint's message closes, and its
  // timeout takes the hint frame away.
  hintMarkTimer_ = timer(names::kHintMarkTimer, 5000);
  hintMarkTimer_->setSingleShot(true);
  connect(hintMarkTimer_, &QTimer::timeout, this, Guarded(this, &MainWindow::onHintMarkTimeout));
  // The recovery copy is never more than this old.
  recoveryTimer_ = timer(names::kRecoveryTimer, 30'000);
  connect(recoveryTimer_, &QTimer::timeout, this, Guarded(this, &MainWindow::keepRecoveryCopy));
  // The recovery timer is the only one started here; it runs for the window's whole life, and
  // keepRecoveryCopy writes only when the game changed.
  recoveryTimer_->start();
}

// ---------------------------------------------------------------- showing

void MainWindow::showEvent(QShowEvent* event) {
  // showEvent comes with every show; shownOnce_ lets onFirstShown run only on the first.
  QMainWindow::showEvent(event);
  if (shownOnce_) return;
  shownOnce_ = true;
  RunGuarded([this] { onFirstShown(); });
}

void MainWindow::onFirstShown() {
  // The window's texts are translated before the language and game type menus are filled.
  if (context_.translate) context_.translate(this);
  buildLanguageMenu();
  boardPages_->setCurrentWidget(boardPage_);
  // Walls and sum labels stay hidden until a game type is applied by buildGameTypeMenu below.
  for (auto& [name, wall] : walls_) wall->hide();
  for (auto& [name, label] : sumLabels_) label->hide();
  buildGameTypeMenu();
  // Language items are tagged kLanguageItemTagBase plus the language's index, so the item of the
  // language in use is found and checked.
  if (context_.language)
    for (QAction* item : languageMenu_->actions())
      if (item->property("Tag").toInt() == kLanguageItemTagBase + context_.language->LanguageIndex())
        item->setChecked(true);
  // firstShown is emitted after the game type menu exists and before the medium level is chosen.
  emit firstShown();
  onDifficultyTriggered(kMediumDifficulty);
  // Centred on the screen when first shown, its corner on the screen when
  // the window is drawn larger than the screen's free area.
  if (QScreen* screen = this->screen()) {
    // The frame, title bar included, is centred on the free area and then pushed right or down so
    // its top left corner is not above or left of the area: a frame 800 wide on an area 1920 wide
    // lands at left 560.
    const QRect area = screen->availableGeometry();
    QRect frame = frameGeometry();
    frame.moveCenter(area.center());
    frame.moveTopLeft(QPoint(std::max(frame.left(), area.left()), std::max(frame.top(), area.top())));
    // move() places the window without its frame, so the frame's offset from the widget's position
    // is added back.
    move(frame.topLeft() + pos() - frameGeometry().topLeft());
  }
}

// ---------------------------------------------------------------- refreshing

QString MainWindow::decimalProgress() const {
  // The progress caption uses the decimal separator of the player's locale.
  return ToQString(game_.ProgressCaption(UserDecimalSeparator()));
}

// refreshSpoken comes last: it reads the clock, best time and error count labels, the marks
// labels' visibility and the hint frame that the steps before it set.
void MainWindow::refreshView() {
  refreshCells();
  refreshCaptions();
  refreshAids();
  refreshMessages();
  refreshStatus();
  refreshSpoken();
}

// Cells are read from game_.Cells() by the same index as cells_.
void MainWindow::refreshCells() {
  for (int i = 0; i < kCellCount; ++i) {
    const CellView& view = game_.Cells()[static_cast<std::size_t>(i)];
    QLineEdit* cell = cells_[static_cast<std::size_t>(i)];
    const QString t = ToQString(view.text);
    // Unchanged text is not set again, so the cursor in the cell being typed in is not moved.
    if (cell->text() != t) cell->setText(t);
    // The game decides which cells take input; cells the game does not enable cannot be typed in.
    cell->setEnabled(view.enabled);
  }
  progressLabel_->setText(decimalProgress());
  // Marks come after the cell texts, because a marks label shows only over an empty cell.
  refreshMarks();
  refreshHighlight();
}

void MainWindow::refreshCaptions() {
  for (auto& [name, label] : sumLabels_) {
    // Each label's caption is asked from the game by the label's engine name.
    const QString caption = ToQString(game_.Caption(ToStdString(name)));
    if (label->text() != caption) label->setText(caption);
  }
}

// The aid list has no view to keep: a changed list is replaced and starts at its top.
void MainWindow::refreshAids() {
  QStringList lines;
  for (const std::string& line : game_.AidList()) lines << ToQString(line);
  const QString text = lines.join(QLatin1Char('\n'));
  // A new list starts at its top; the same list stays where it was scrolled.
  if (aidList_->toPlainText() != text) aidList_->setPlainText(text);
}

// The error list keeps the player's scroll position and selection through SetTextKeepingView.
void MainWindow::refreshMessages() {
  QStringList lines;
  for (const std::string& line : game_.Messages()) lines << ToQString(line);
  SetTextKeepingView(errorList_, lines.join(QLatin1Char('\n')));
  errorCountLabel_->setText(QString::number(game_.ShownErrorCount()));
  // The newest error is the box's description; a screen reader is alerted
  // when the running game's check has counted a new one.
  const std::vector<std::string>& errors = game_.ErrorList();
  // An empty error list clears the box's description.
  SetSpokenDescription(errorList_, errors.empty() ? QString() : ToQString(errors.back()));
  // spokenErrors_ is the error count last seen: with 2 seen and a running game's check adding a
  // third, the box is announced once and 3 is kept; a list that shrinks or grows while no game
  // runs is taken in silently.
  if (game_.GameRunning() && errors.size() > spokenErrors_) Announce(errorList_);
  spokenErrors_ = errors.size();
}

// Each cell gets a spoken name from SpeakBoard and a description of what else it shows: its marks
// only while their label is visible, a conflict only when conflicts are marked, the hint only
// while the frame is over that cell.
void MainWindow::refreshSpoken() {
  const SpokenBoard spoken = SpeakBoard(game_, context_.texts);
  const std::array<bool, kCellCount> conflicts =
      settings_.markConflicts ? game_.Conflicts() : std::array<bool, kCellCount>{};
  for (int i = 0; i < kCellCount; ++i) {
    const auto k = static_cast<std::size_t>(i);
    SetSpokenName(cells_[k], ToQString(spoken.cells[k]));
    // What the cell shows beside its digit: the marks, the conflict, the hint.
    QStringList shown;
    const QString marks = ToQString(SpokenMarks(game_.Marks()[k], context_.texts));
    if (!marks_[k]->isHidden()) shown << marks;
    // The marks label itself is always named with its marks, shown or not.
    SetSpokenName(marks_[k], marks);
    if (conflicts[k]) shown << text(text_id::access::Conflict);
    if (!hintMark_->isHidden() && hintCell_ == CodeOfIndex(i)) shown << text(text_id::access::HintMarked);
    SetSpokenDescription(cells_[k], shown.join(QStringLiteral(", ")));
  }
  for (auto& [name, label] : sumLabels_) {
    const auto said = spoken.sums.find(ToStdString(name));
    // A label the game type does not use says only where it stands.
    SetSpokenName(label, said != spoken.sums.end() ? ToQString(said->second) : label->text());
  }
  // While the clock runs it speaks in whole minutes, once a minute; standing,
  // it says the time it shows.
  SetSpokenValue(clockLabel_, clockCaption_->text(),
                 game_.GameRunning() ? ToQString(SpokenMinutes(game_.ElapsedTime(), context_.texts))
                                     : clockLabel_->text());
  // The best time, player name and error count speak their own captions with the text they show.
  SetSpokenValue(bestTimeLabel_, bestTimeCaption_->text(), bestTimeLabel_->text());
  SetSpokenValue(playerNameLabel_, playerNameCaption_->text(), playerNameLabel_->text());
  SetSpokenValue(errorCountLabel_, errorCountCaption_->text(), errorCountLabel_->text());
  // The progress is spoken through the Progress text with the same decimal caption the label
  // shows.
  SetSpokenName(progressLabel_,
                ToQString(FillPlaceholders(context_.texts(text_id::access::Progress), {ToStdString(decimalProgress())})));
}

// Buttons, timers, clock, best time and player label all follow the game's state here.
void MainWindow::refreshStatus() {
  const ButtonsState buttons = game_.Buttons();
  startButton_->setEnabled(buttons.start);
  stopButton_->setEnabled(buttons.stop);
  pauseButton_->setEnabled(buttons.pause);
  const TimersState timers = game_.Timers();
  // A timer is only started or stopped when its state has to change; starting an active QTimer
  // restarts its interval, and this runs from the clock tick itself every 250 ms.
  auto sync = [](QTimer* t, bool on) {
    if (on && !t->isActive()) t->start();
    if (!on && t->isActive()) t->stop();
  };
  sync(clockTimer_, timers.clock);
  sync(blinkTimer_, timers.blink);
  sync(checkTimer_, timers.check);
  clockLabel_->setText(ToQString(game_.ClockCaption()));
  clockLabel_->setVisible(game_.ClockVisible());
  bestTimeLabel_->setText(ToQString(game_.BestTimeCaption()));
  playerNameLabel_->setText(ToQString(game_.PlayerLabel()));
  // Hints belong to a running game; its end takes the mark away.
  hintAction_->setEnabled(game_.GameRunning());
  // Any refresh while no game runs takes the hint frame away and stops its timer.
  if (!game_.GameRunning()) clearHintMark();
}

// The solution window is hidden and the menu item unchecked; solutionWindow() makes the window if
// it does not exist yet.
void MainWindow::hideSolution() {
  if (solutionWindow()->isVisible()) solutionWindow()->hide();
  showSolutionAction_->setChecked(false);
}

// ---------------------------------------------------------------- game types

void MainWindow::buildGameTypeMenu() {
  // A list of game types already scanned in checkedTypes_ is used once and then dropped; otherwise
  // the definition folders are scanned now.
  std::vector<GameTypeItem> items =
      checkedTypes_ ? std::move(*checkedTypes_) : ScanDefinitionFolders(context_.folders.DefinitionFolders());
  checkedTypes_.reset();
  gameTypes_ = std::move(items);
  QAction* last = nullptr;
  const GameDefinition* lastRead = nullptr;
  {
    // The menu changes are batched for the time the items are added.
    const MenuChangeBatch menus;
    for (const GameTypeItem& found : gameTypes_) {
      last = addGameTypeItem(found);
      lastRead = &found.definition;
    }
  }
  // The last item listed becomes the game type, with the definition the scan already read passed
  // in so it is not read again; an empty list leaves the game without a type and warns.
  if (last)
    onGameTypeTriggered(last, lastRead);
  else
    message(text_id::NoGameTypes, text_id::NoGameTypesCaption, QMessageBox::Warning);
}

// Each item carries the definition file's path as raw bytes in its data and the type's tag in its
// Tag property.
QAction* MainWindow::addGameTypeItem(const GameTypeItem& found) {
  QAction* item = gameTypeMenu_->addAction(ToQString(found.name));
  item->setCheckable(true);
  // The file in its DEF folder, byte for byte: a folder's name need not be UTF-8.
  item->setData(QByteArray::fromStdString(found.path.native()));
  item->setProperty("Tag", found.tag);
  gameTypeGroup_->addAction(item);
  connect(item, &QAction::triggered, this, Guarded([this, item] { onGameTypeTriggered(item); }));
  return item;
}

// The applied type is remembered by its path bytes before the items are removed; after the rescan
// the item with the same bytes is checked again, and if none has them appliedType_ stays null.
void MainWindow::reloadGameTypes() {
  const QByteArray applied = appliedType_ ? appliedType_->data().toByteArray() : QByteArray();
  const MenuChangeBatch menus;
  for (QAction* item : gameTypeGroup_->actions()) {
    gameTypeGroup_->removeAction(item);
    gameTypeMenu_->removeAction(item);
    // Removed items are deleted by the event loop, not at once.
    item->deleteLater();
  }
  appliedType_ = nullptr;
  gameTypes_ = ScanDefinitionFolders(context_.folders.DefinitionFolders());
  for (const GameTypeItem& found : gameTypes_) {
    QAction* item = addGameTypeItem(found);
    if (!applied.isEmpty() && item->data().toByteArray() == applied) {
      appliedType_ = item;
      item->setChecked(true);
    }
  }
}

// The exclusive group has already moved the check mark to item; keepPrevious gives it back to the
// applied type, or unchecks item when no type was applied.
void MainWindow::onGameTypeTriggered(QAction* item, const GameDefinition* scanned) {
  QAction* previous = appliedType_;
  auto keepPrevious = [&] {
    if (previous)
      previous->setChecked(true);
    else
      item->setChecked(false);
  };
  const std::filesystem::path path = item->data().toByteArray().toStdString();
  // A definition already read by the scan is used as it is; otherwise the game reads the file at
  // the item's path.
  const GameTypeLoad load = scanned ? game_.LoadGameType(*scanned, path) : game_.LoadGameType(path);
  if (load != GameTypeLoad::Loaded) {
    keepPrevious();
    // Only an unreadable type is reported, and only while the window is visible; other failures
    // keep the previous type silently.
    if (load == GameTypeLoad::Unreadable && isVisible())
      message(text_id::GameTypeUnreadable, text_id::GameTypeUnreadableCaption, QMessageBox::Warning);
    return;
  }
  showGameType(item);
  // A new type always starts at the medium level.
  onDifficultyTriggered(kMediumDifficulty);
}

// The dressing names each label and wall the type uses and whether it shows; a side label also
// keeps its formula in kHintProperty.
void MainWindow::showGameType(QAction* item) {
  appliedType_ = item;
  item->setChecked(true);
  setWindowTitle(ToQString(game_.WindowCaption()));

  const BoardDressing& dressing = game_.Dressing();
  for (const LabelDressing& label : dressing.sideLabels) {
    QLabel* control = sumLabels_.at(QString::fromLatin1(label.name.data(), static_cast<qsizetype>(label.name.size())));
    control->setVisible(label.visible);
    control->setProperty(kHintProperty, ToQString(label.formula));
  }
  for (const LabelDressing* diagonal : {&dressing.diagonal1, &dressing.diagonal2})
    sumLabels_.at(QString::fromLatin1(diagonal->name.data(), static_cast<qsizetype>(diagonal->name.size())))
        ->setVisible(diagonal->visible);
  for (const WallDressing& wall : dressing.walls)
    walls_.at(QString::fromLatin1(wall.name.data(), static_cast<qsizetype>(wall.name.size())))
        ->setVisible(wall.visible);
  // Each level item's Tag is replaced by the tag the type gives that level.
  for (int level = 0; level < kDifficultyCount; ++level)
    difficultyItems_[static_cast<std::size_t>(level)]->setProperty(
        "Tag", dressing.difficultyTags[static_cast<std::size_t>(level)]);
}

void MainWindow::onDifficultyTriggered(int level) {
  // The group has already checked the clicked item; when the game refuses the level the check goes
  // back to the level the game still has.
  if (!game_.ChooseDifficulty(level)) {
    // While the clock runs the previous level stays chosen.
    difficultyItems_[static_cast<std::size_t>(game_.Difficulty())]->setChecked(true);
    return;
  }
  difficultyItems_[static_cast<std::size_t>(level)]->setChecked(true);
  refreshView();
}

// ---------------------------------------------------------------- languages

void MainWindow::buildLanguageMenu() {
  // The group belongs to the language menu; each item's Tag is the one LanguageMenuItems gives it.
  languageGroup_ = new QActionGroup(languageMenu_);
  languageGroup_->setExclusive(true);
  const MenuChangeBatch menus;
  for (const LanguageMenuItem& found : LanguageMenuItems(context_.folders.Program())) {
    QAction* item = languageMenu_->addAction(ToQString(found.caption));
    item->setCheckable(true);
    item->setProperty("Tag", found.tag);
    languageGroup_->addAction(item);
    connect(item, &QAction::triggered, this, Guarded([this, item] { onLanguageTriggered(item); }));
  }
}

// Without a language object nothing changes, not even the check mark the group already moved.
void MainWindow::onLanguageTriggered(QAction* item) {
  if (!context_.language) return;
  // The group has already moved the check mark; it stays only on success.
  QAction* current = nullptr;
  // The current language's item is found before ChooseLanguage can change the language index.
  for (QAction* other : languageMenu_->actions())
    if (other->property("Tag").toInt() == kLanguageItemTagBase + context_.language->LanguageIndex()) current = other;
  const LanguageChoice choice = ChooseLanguage(*context_.language, item->property("Tag").toInt());
  // Qt's own buttons follow the language the texts now come from.
  UseQtTranslations(context_.language->LanguageIndex());
  const auto keepPrevious = [&] {
    if (current)
      current->setChecked(true);
    else
      item->setChecked(false);
  };
  // An unusable language file leaves the language in use: a missing file gets a critical message
  // with the file name, a damaged one a warning.
  if (!choice.loaded.Usable()) {
    // The language in use stays, and the program goes on.
    keepPrevious();
    if (choice.loaded.file_missing) {
      QMessageBox box(QMessageBox::Critical, ToQString(kMissingLanguageFileCaption),
                      ToQString(MissingLanguageFileText(choice.loaded.file_name)), QMessageBox::Ok, this);
      box.setObjectName(object_name::main_dialogs::kLanguageMissingMessage);
      box.exec();
    } else {
      QMessageBox box(QMessageBox::Warning, text(text_id::GameTypeUnreadableCaption),
                      ToQString(FillPlaceholders(context_.texts(text_id::LanguageDamaged), {choice.loaded.file_name})),
                      QMessageBox::Ok, this);
      box.setObjectName(object_name::main_dialogs::kLanguageDamagedMessage);
      box.exec();
    }
    return;
  }
  // A language that loaded but was not verified gets its warning and the check goes back as on
  // failure.
  if (!choice.loaded.verified) {
    keepPrevious();
    QMessageBox box(QMessageBox::Warning, ToQString(choice.warning_caption), ToQString(choice.warning),
                    QMessageBox::Ok, this);
    box.setObjectName(object_name::main_dialogs::kLanguageWarningMessage);
    box.exec();
    return;
  }
  // On success the window is translated and refreshed, and the player is asked whether to close;
  // Yes goes through close(), so closeEvent may still offer to save.
  item->setChecked(true);
  if (context_.translate) context_.translate(this);
  // What a screen reader says follows the language too.
  refreshView();
  QMessageBox question(QMessageBox::Question, ToQString(choice.question_caption), ToQString(choice.question),
                       QMessageBox::Yes | QMessageBox::No, this);
  question.setObjectName(object_name::main_dialogs::kLanguageQuestion);
  if (question.exec() == QMessageBox::Yes) close();
}

// ---------------------------------------------------------------- the course

bool MainWindow::offerToSave() {
  if (!game_.GameModified()) return true;
  QMessageBox question(QMessageBox::Question, text(text_id::SaveQuestionCaption), text(text_id::SaveQuestion),
                       QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
  question.setObjectName(object_name::main_dialogs::kSaveQuestion);
  question.setEscapeButton(QMessageBox::Cancel);
  switch (question.exec()) {
    // Yes returns whether the save dialog actually saved; cancelling it returns false, as Cancel
    // does.
    case QMessageBox::Yes: return onSaveGameTriggered();
    // No lets the game go, so its recovery copy goes too.
    case QMessageBox::No: removeRecoveryCopy(); return true;
    // Cancel, Esc or a closed box return false, and callers stop what they were about to do.
    default: return false;
  }
}

std::filesystem::path MainWindow::recoveryPath() const { return RecoveryFilePath(context_.folders); }

// The error_code overloads report nothing: a copy that is not there, or cannot be removed, is
// passed over; the marks file beside the copy goes with it.
void MainWindow::removeRecoveryCopy() {
  std::error_code ignored;
  std::filesystem::remove(recoveryPath(), ignored);
  std::filesystem::remove(MarksFilePath(recoveryPath()), ignored);
}

// Runs every 30 seconds from the recovery timer; an unchanged game writes nothing, and the notes
// are written with the game.
void MainWindow::keepRecoveryCopy() {
  if (!game_.GameModified()) return;
  try {
    game_.WriteRecoveryCopy(recoveryPath(), noteLines());
  } catch (const InOutError&) {
    // A full disk or a folder that cannot be written: the next turn tries
    // again, and the game itself goes on.
  }
}

// An error while checking for the file counts as no file, and nothing is asked.
void MainWindow::offerRecoveryCopy() {
  const std::filesystem::path path = recoveryPath();
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return;
  // A read that throws leaves the result as Unreadable.
  GameFileResult read = ReadFailure::Unreadable;
  try {
    read = ReadGameFile(path);
  } catch (const InOutError&) {
  }
  std::optional<std::size_t> type;
  // A readable copy is playable only when its definition path is one of the game types in the
  // menu.
  if (read) type = FindSavedGameType(read->DefinitionPath(), listedGameTypes());
  if (!type) {
    // Nothing in it can be played again.
    removeRecoveryCopy();
    return;
  }
  // The saved time is shown in the system locale's short date and time format.
  const DateTimeParts at = DecodeDateTime(read->SavedAt());
  const QString when = QLocale::system().toString(
      QDateTime(QDate(at.year, at.month, at.day), QTime(at.hour, at.minute, at.second)), QLocale::ShortFormat);
  // The type is named as its menu item reads, without the accelerator mark.
  const std::string typeName =
      WithoutAccelerator(ToStdString(gameTypeGroup_->actions()[static_cast<qsizetype>(*type)]->text()));
  QMessageBox question(QMessageBox::Question, text(text_id::RecoveryQuestionCaption),
                       ToQString(FillPlaceholders(context_.texts(text_id::RecoveryQuestion),
                                                  {typeName, ToStdString(when)})),
                       QMessageBox::Yes | QMessageBox::No, this);
  question.setObjectName(object_name::main_dialogs::kRecoveryQuestion);
  // Only an explicit No lets the game go: Esc or the title bar continue it,
  // and a program ended while the question shows leaves the copy as it is.
  question.setEscapeButton(QMessageBox::Yes);
  const int answer = question.exec();
  if (answer == QMessageBox::No) {
    removeRecoveryCopy();
    return;
  }
  // Any answer other than Yes or No leaves the copy on disk untouched.
  if (answer != QMessageBox::Yes) return;
  // Kept until the game is saved, won or let go: it is still the only copy.
  if (!loadGameFile(path, Game::Resumed::FromRecovery)) removeRecoveryCopy();
}

// No new game without a game type or while one runs; a changed game is offered for saving first.
void MainWindow::onNewGameTriggered() {
  if (!game_.GameTypeLoaded() || game_.GameRunning()) return;
  if (!offerToSave()) return;
  hideSolution();
  aidsTitleLabel_->setText(text(text_id::AidsComputing));
  // The computing caption is painted at once, because NewGame blocks and no event is handled until
  // it returns.
  aidsTitleLabel_->repaint();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  game_.NewGame(*context_.squares, context_.random, settings_.uniqueSquares);
  QApplication::restoreOverrideCursor();
  aidsTitleLabel_->setText(text(text_id::AidsTitle));
  refreshView();
  // Start is the next step: Space or Enter presses it.
  startButton_->setFocus();
}

namespace {

// Why a typed code was refused, in the player's words.
int PuzzleCodeFailureText(PuzzleCodeFailure failure) {
  // OutOfRange, and any value outside the listed ones, falls through to the OutOfRange text after
  // the switch.
  switch (failure) {
    case PuzzleCodeFailure::Empty: return text_id::code::Empty;
    case PuzzleCodeFailure::BadCharacter: return text_id::code::BadCharacter;
    case PuzzleCodeFailure::WrongLength: return text_id::code::WrongLength;
    case PuzzleCodeFailure::CheckFailed: return text_id::code::CheckFailed;
    case PuzzleCodeFailure::UnknownVersion: return text_id::code::UnknownVersion;
    case PuzzleCodeFailure::OutOfRange: break;
  }
  return text_id::code::OutOfRange;
}

// A code in groups of five, easier to read out; the reader skips the hyphens.
std::string GroupedCode(const std::string& code) {
  // A hyphen goes before every fifth character except the first: a 12-character code ABCDEFGHIJKL
  // becomes ABCDE-FGHIJ-KL.
  std::string grouped;
  for (std::size_t i = 0; i < code.size(); ++i) {
    if (i > 0 && i % 5 == 0) grouped += '-';
    grouped += code[i];
  }
  return grouped;
}

}  // namespace

void MainWindow::onPuzzleCodeTriggered() {
  // An empty code means there is no puzzle to name, and the player is told so.
  const std::string code = game_.PuzzleCode();
  if (code.empty()) {
    message(text_id::code::NoPuzzle, text_id::code::Caption, QMessageBox::Information);
    return;
  }
  const std::string shown = GroupedCode(code);
  // The grouped form goes on the clipboard, where onPlayCodeTriggered can offer it again.
  QGuiApplication::clipboard()->setText(ToQString(shown));
  // The code is never broken at its hyphens when the message wraps.
  const QString marked = ToQString(FillPlaceholders(context_.texts(text_id::code::Shown), {"\x01"}));
  const qsizetype at = marked.indexOf(QChar(1));
  const QString html = at < 0 ? marked.toHtmlEscaped()
                              : marked.left(at).toHtmlEscaped() + QStringLiteral("<nobr><b>") + ToQString(shown) +
                                    QStringLiteral("</b></nobr>") + marked.mid(at + 1).toHtmlEscaped();
  QMessageBox box(QMessageBox::Information, text(text_id::code::Caption), html, QMessageBox::Ok, this);
  box.setTextFormat(Qt::RichText);
  box.setObjectName(object_name::main_dialogs::kPuzzleCodeMessage);
  // The code in the box can be selected with mouse or keyboard.
  box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  box.exec();
}

void MainWindow::onPlayCodeTriggered() {
  // A code deals a new game, so it is allowed only when New game is.
  if (!game_.FileMenu().newGame) return;
  QInputDialog prompt(this);
  prompt.setObjectName(object_name::main_dialogs::kPuzzleCodePrompt);
  prompt.setWindowTitle(text(text_id::code::Caption));
  prompt.setLabelText(text(text_id::code::Prompt));
  // A code on the clipboard (copied from a message or a mail) is offered.
  const QString copied = QGuiApplication::clipboard()->text().trimmed();
  // The clipboard's text is offered only when it decodes as a puzzle code.
  if (DecodePuzzleCode(ToStdString(copied)).code) prompt.setTextValue(copied);
  prompt.resize(360, prompt.sizeHint().height());
  if (prompt.exec() != QDialog::Accepted) return;
  const std::string typed = ToStdString(prompt.textValue());
  // The code is resolved against the scanned game types, in gameTypes_ order.
  const CodedPuzzle found = PuzzleOfCode(typed, gameTypes_);
  switch (found.outcome) {
    case CodedPuzzle::Outcome::Found: break;
    // The code names a game type that is not installed; the message gives its number.
    case CodedPuzzle::Outcome::GameTypeMissing:
      message(ToQString(FillPlaceholders(context_.texts(text_id::code::GameTypeMissing),
                                         {std::to_string(found.missingGameType)})),
              text_id::code::Caption, QMessageBox::Warning);
      return;
    case CodedPuzzle::Outcome::NotACode: {
      std::string reason = context_.texts(PuzzleCodeFailureText(found.failure));
      if (found.failure == PuzzleCodeFailure::BadCharacter) {
        // The character as the player typed it, whole even when it is not
        // ASCII, and its place counted in characters.
        const QString rest = ToQString(std::string_view(typed).substr(found.position));
        const std::string character = ToStdString(rest.left(rest.at(0).isHighSurrogate() ? 2 : 1));
        const std::string position =
            std::to_string(ToQString(std::string_view(typed).substr(0, found.position)).size() + 1);
        reason = FillPlaceholders(reason, {character, position});
      }
      message(ToQString(reason), text_id::code::Caption, QMessageBox::Warning);
      return;
    }
  }
  // A good code deals through the same path as the daily puzzle.
  dealGiven(found.gameType, found.puzzle);
}

void MainWindow::onDailyPuzzleTriggered() {
  if (!game_.FileMenu().newGame) return;
  // The day's puzzle is worked out from the clock's current time; no puzzle for that time does
  // nothing.
  const std::optional<DailyPuzzle> daily = DailyPuzzleFor(context_.clock->Now());
  if (!daily) return;
  const std::optional<std::size_t> type = FindDailyGameType(*daily, gameTypes_);
  // The day's puzzle needs a definition file that is not among the game types; the message names
  // the file.
  if (!type) {
    message(ToQString(FillPlaceholders(context_.texts(text_id::code::DailyTypeMissing),
                                       {std::string(daily->definitionFile)})),
            text_id::code::DailyItem, QMessageBox::Warning);
    return;
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The deal can take a while, so the wait cursor shows during it.
  const DailyDeal deal = DealDailyPuzzle(*daily, gameTypes_[*type].definition);
  QApplication::restoreOverrideCursor();
  dealGiven(*type, deal.puzzle);
}

void MainWindow::onPrintPuzzlesTriggered() {
  // The applied item's place in the group is also its index in gameTypes_, because both come from
  // the same list in the same order; no applied type gives -1 and nothing opens.
  const qsizetype type = gameTypeGroup_->actions().indexOf(appliedType_);
  if (type < 0 || static_cast<std::size_t>(type) >= gameTypes_.size()) return;
  PrintPuzzlesDialog dialog(gameTypes_[static_cast<std::size_t>(type)].definition, game_.Difficulty(),
                            context_.translate, context_.texts, this);
  // Help asked for in the print dialog is passed on as the window's own help request.
  connect(&dialog, &PrintPuzzlesDialog::helpRequested, this, &MainWindow::helpRequested);
  dialog.exec();
}

void MainWindow::dealGiven(std::size_t typeIndex, const GivenPuzzle& given) {
  // The player may save first; Cancel stops the deal.
  if (!offerToSave()) return;
  // value() returns null for an index outside the menu, and nothing is dealt.
  QAction* item = gameTypeGroup_->actions().value(static_cast<qsizetype>(typeIndex));
  if (!item) return;
  // Switching the game type checks the medium level and uses the definition already in gameTypes_.
  if (item != appliedType_) onGameTypeTriggered(item, &gameTypes_[typeIndex].definition);
  // appliedType_ unchanged means the type failed to load, and onGameTypeTriggered has already
  // spoken.
  if (item != appliedType_) return;  // the type could not be read; its message was shown
  // The puzzle's own level replaces the medium one the type switch chose.
  onDifficultyTriggered(given.level);
  hideSolution();
  // A level the type does not offer makes NewGame refuse the puzzle.
  if (!game_.NewGame(given, *context_.squares, settings_.uniqueSquares)) {
    // The level is one the type does not offer: a code of a changed type.
    message(text_id::code::OutOfRange, text_id::code::Caption, QMessageBox::Warning);
    refreshView();
    return;
  }
  refreshView();
  startButton_->setFocus();
}

// The start has two halves: BeginStart may ask for a name with a proposal, and FinishStart takes
// the answer, or nothing when no name was asked or the prompt was cancelled.
void MainWindow::onStartClicked() {
  const Game::StartRequest request =
      game_.BeginStart(settings_.playerName, context_.random);
  refreshView();
  std::optional<std::string> answer;
  if (request.askName) {
    QInputDialog prompt(this);
    prompt.setObjectName(object_name::main_dialogs::kNamePrompt);
    prompt.setWindowTitle(text(text_id::NameCaption));
    prompt.setLabelText(QString());
    prompt.setTextValue(ToQString(request.proposedName));
    if (auto* edit = prompt.findChild<QLineEdit*>()) {
      // The validator keeps the name to characters the AnsiTextValidator accepts.
      edit->setValidator(new AnsiTextValidator(edit));
      // The prompt has no caption beside its box; the box says what it asks.
      SetSpokenName(edit, prompt.windowTitle());
    }
    // Wide enough for its caption and a name of 32 characters.
    prompt.resize(320, prompt.sizeHint().height());
    // F1 in the prompt opens the help of the main window.
    auto* help = new QAction(&prompt);
    // The prompt's F1 asks for the main help page, as the window's own F1 does.
    help->setShortcut(QKeySequence(Qt::Key_F1));
    prompt.addAction(help);
    connect(help, &QAction::triggered, this, [this] { emit helpRequested(0); });
    if (prompt.exec() == QDialog::Accepted) answer = ToStdString(prompt.textValue());
  }
  // A started game closes an open pause window and the solution, and puts the focus on the first
  // empty cell.
  if (game_.FinishStart(answer) == Game::StartResult::Started) {
    if (pauseWindow()->isVisible()) pauseWindow()->reject();
    hideSolution();
    refreshView();
    focusCell(game_.FirstEmptyCell());
  } else {
    refreshView();
    // Any other result is reported as an empty name.
    message(text_id::EmptyName, text_id::EmptyNameCaption, QMessageBox::Warning);
  }
}

void MainWindow::onStopClicked() {
  // Stopping also closes the solution and any open pause window.
  game_.Stop();
  hideSolution();
  if (pauseWindow()->isVisible()) pauseWindow()->reject();
  refreshView();
}

// The game is paused before the pause window opens and resumed when it closes.
void MainWindow::onPauseClicked() {
  hideSolution();
  game_.BeginPause();
  refreshView();
  // The pause hides the whole board, walls and all.
  const QRect board = MainBoardLayout().frame.adjusted(-6, -6, 6, 6);
  pauseWindow()->cover(QRect(boardPage_->mapToGlobal(board.topLeft()), board.size()));
  const bool ok = pauseWindow()->exec() == QDialog::Accepted;
  // Only an accepted pause passes the time the pause window took off; a rejected one passes 0.
  game_.EndPause(ok ? pauseWindow()->takenOffMs() : 0);
  refreshView();
  // After the pause the focus goes back to a cell of a running game.
  returnFocusToBoard();
}

void MainWindow::onClockTick() {
  // The board is refreshed only when the tick changed something; repaint draws the clock at once,
  // not when the event loop next paints.
  if (game_.ClockTick()) {
    refreshView();
    clockLabel_->repaint();
  }
}

void MainWindow::onBlinkTick() {
  game_.BlinkTick();
  refreshView();
}

void MainWindow::onCheckTick() {
  // The check runs every second during a game; most ticks only refresh.
  Game::CheckOutcome outcome = game_.CheckTick();
  refreshView();
  if (!outcome.won) return;
  hideSolution();
  if (pauseWindow()->isVisible()) pauseWindow()->reject();
  QMessageBox box(QMessageBox::Information, text(text_id::SolvedCaption), ToQString(outcome.winMessage),
                  QMessageBox::Ok, this);
  box.setObjectName(object_name::main_dialogs::kWinMessage);
  box.exec();
  // A won game no longer needs its recovery copy.
  removeRecoveryCopy();
  // gameWon is emitted only when the outcome carries the solved puzzle.
  if (outcome.solved) emit gameWon(*outcome.solved);
}

void MainWindow::onFileMenuAboutToShow() {
  const FileMenuState menu = game_.FileMenu();
  newGameAction_->setEnabled(menu.newGame);
  saveGameAction_->setEnabled(menu.saveGame);
  loadGameAction_->setEnabled(menu.loadGame);
  // A code or the day's puzzle deals, as New game does.
  playCodeAction_->setEnabled(menu.newGame);
  dailyPuzzleAction_->setEnabled(menu.newGame);
  // Printing needs an applied game type.
  printPuzzlesAction_->setEnabled(appliedType_ != nullptr);
  showSolutionAction_->setEnabled(menu.showSolution);
  hintAction_->setEnabled(game_.GameRunning());
}

void MainWindow::onShowSolutionTriggered() {
  // The item's check mark has already flipped when this runs.
  if (!showSolutionAction_->isChecked()) {
    solutionWindow()->hide();
    return;
  }
  const QRect main = frameGeometry();
  const QSize size = solutionWindow()->frameGeometry().size();
  // The solution window's left edge goes a sixth of its width right of the main window's centre,
  // and it is centred vertically: a main frame at left 100 and 800 wide with a 300-wide solution
  // puts it at 550.
  solutionWindow()->move(main.left() + main.width() / 2 + size.width() / 6,
                  main.top() + main.height() / 2 - size.height() / 2);
  solutionWindow()->showBoard(game_.ShowSolution(), context_.translate);
}

// ---------------------------------------------------------------- hint

void MainWindow::onHintTriggered() {
  // Hints belong to a running game; a hint of kind None only refreshes.
  if (!game_.GameRunning()) return;
  const GameHint hint = game_.TakeHint();
  refreshView();
  if (hint.kind == GameHint::Kind::None) return;
  // The frame of an earlier hint and its timer go before a new one is placed.
  clearHintMark();
  // Cell 0 is a hint with no cell to frame.
  if (hint.cell != 0) {
    // The frame lies over the cell and is raised above walls and outlines.
    hintMark_->setGeometry(cells_[static_cast<std::size_t>(CellIndex(hint.cell))]->geometry());
    hintMark_->raise();
    hintMark_->show();
    hintCell_ = hint.cell;
    refreshSpoken();
  }
  // Each hint used is noted with the game's time; the notes keep only what a
  // saved game can hold.
  const std::string note = FillPlaceholders(context_.texts(text_id::HintNote), {game_.ClockCaption(), hint.text});
  notesEdit_->appendPlainText(KeepAnsiCharacters(ToQString(note)));

  QMessageBox box(QMessageBox::Information, text(text_id::HintMenu), ToQString(hint.text), QMessageBox::Ok, this);
  box.setObjectName(object_name::main_dialogs::kHintMessage);
  // The frame is seen; a screen reader says which cell it is around.
  if (hint.cell != 0)
    SetSpokenDescription(&box, ToQString(FillPlaceholders(context_.texts(text_id::access::HintCell),
                                                          {SpokenPlace(hint.cell, context_.texts)})));
  // Over the right part of the window, so the marked cell stays in sight.
  box.adjustSize();
  // The message goes 380 pixels right and 110 down from the frame's corner, clamped inside the
  // screen's free area.
  QPoint at(frameGeometry().left() + 380, frameGeometry().top() + 110);
  if (const QScreen* screen = this->screen()) {
    const QRect area = screen->availableGeometry();
    at.setX(std::max(area.left(), std::min(at.x(), area.right() - box.frameGeometry().width())));
    at.setY(std::max(area.top(), std::min(at.y(), area.bottom() - box.frameGeometry().height())));
  }
  box.move(at);
  box.exec();
  // The five seconds start after the message is closed, so the frame stays that long while the
  // player looks at the board.
  if (hintMark_->isVisible()) hintMarkTimer_->start();
}

void MainWindow::onHintMarkTimeout() {
  // The cell's spoken description loses its hint once the frame is gone.
  clearHintMark();
  refreshSpoken();
}

void MainWindow::clearHintMark() {
  // The timer is stopped too, so an older hint's timer cannot take away a newer frame.
  hintMarkTimer_->stop();
  hintMark_->hide();
}

// ---------------------------------------------------------------- saved games

std::vector<std::string> MainWindow::noteLines() const {
  // The notes as lines, for a saved game and the recovery copy.
  return SplitLines(ToStdString(notesEdit_->toPlainText()));
}

bool MainWindow::onSaveGameTriggered() {
  // The notes go into the game before the dialog; the solution and an open pause window close
  // first.
  game_.PrepareSave(noteLines());
  hideSolution();
  if (pauseWindow()->isVisible()) pauseWindow()->reject();
  refreshView();

  const std::filesystem::path folder = context_.folders.Sav();
  const DialogFolder dialogFolder(folder);
  // The proposed name comes from the game for the Sav folder and the clock's tick count.
  QString proposed = dialogFolder.fileText(game_.ProposedSavePath(folder, context_.clock->TickCount()));
  // A name the file system cannot take is refused before anything is
  // written, and the dialog comes again with it to be mended. Cancel writes
  // nothing: the game keeps its unsaved progress.
  for (;;) {
    QFileDialog saveDialog(this, QString(), dialogFolder.folderText(), QStringLiteral("(*.sav)"));
    saveDialog.setObjectName(object_name::main_dialogs::kSaveDialog);
    // Qt's own dialog is used, not the desktop's.
    saveDialog.setOption(QFileDialog::DontUseNativeDialog);
    saveDialog.setAcceptMode(QFileDialog::AcceptSave);
    saveDialog.setFileMode(QFileDialog::AnyFile);
    // A typed name without an extension is saved as .sav, so the open dialog lists it.
    saveDialog.setDefaultSuffix(QStringLiteral("sav"));
    saveDialog.selectFile(proposed);
    // Cancel, or no file chosen, writes nothing and returns false, and a closing window stays
    // open.
    if (saveDialog.exec() != QDialog::Accepted || saveDialog.selectedFiles().isEmpty()) return false;
    // The chosen name is kept, so a refused name comes back in the next dialog to be mended.
    proposed = saveDialog.selectedFiles().constFirst();
    const std::filesystem::path chosen = dialogFolder.fromDialog(proposed);
    // Only a name that fits is saved to; a saved game no longer needs its recovery copy.
    if (SaveNameFits(chosen)) {
      game_.SaveTo(chosen);
      refreshView();
      removeRecoveryCopy();
      return true;
    }
    // A refused name is reported with its file name, and the loop opens the dialog again.
    QMessageBox refused(QMessageBox::Warning, text(text_id::SaveQuestionCaption),
                        ToQString(FillPlaceholders(context_.texts(text_id::SaveNameRefused),
                                                   {chosen.filename().string()})),
                        QMessageBox::Ok, this);
    refused.setObjectName(object_name::main_dialogs::kSaveNameRefusedMessage);
    refused.exec();
  }
}

void MainWindow::onLoadGameTriggered() {
  // The player may save first; Cancel stops the load.
  if (!offerToSave()) return;
  if (QWidget* focused = focusWidget()) focused->clearFocus();
  hideSolution();

  const QString argument = context_.commandLineArgument;
  const bool named = IsSavedGameName(ToStdString(argument));
  // A saved game named on the command line is loaded at once the first time; after that the dialog
  // opens with that name selected.
  const bool pending = named && !commandLineGameLoaded_;
  std::filesystem::path path;
  if (pending) {
    path = ToStdString(argument);
  } else {
    const DialogFolder folder(context_.folders.Sav());
    QFileDialog openDialog(this, QString(), folder.folderText(), QStringLiteral("(*.sav)"));
    openDialog.setObjectName(object_name::main_dialogs::kOpenDialog);
    openDialog.setOption(QFileDialog::DontUseNativeDialog);
    openDialog.setAcceptMode(QFileDialog::AcceptOpen);
    openDialog.setFileMode(QFileDialog::ExistingFile);
    if (named) openDialog.selectFile(argument);
    if (openDialog.exec() != QDialog::Accepted || openDialog.selectedFiles().isEmpty()) return;
    path = folder.fromDialog(openDialog.selectedFiles().constFirst());
  }
  // The chosen file is loaded as a save, not as a recovery copy.
  loadGameFile(path, Game::Resumed::FromSave);
}

std::vector<std::filesystem::path> MainWindow::listedGameTypes() const {
  std::vector<std::filesystem::path> listed;
  // Paths in menu order, so the game type index LoadSaved gives back is the menu action's index.
  for (const QAction* item : gameTypeGroup_->actions()) listed.push_back(item->data().toByteArray().toStdString());
  return listed;
}

// Returns true only when the game loaded; each failure is reported by its own message.
bool MainWindow::loadGameFile(const std::filesystem::path& path, Game::Resumed from) {
  using Outcome = Game::SavedGameLoad::Outcome;
  const Game::SavedGameLoad load =
      game_.LoadSaved(path, listedGameTypes(), from);
  switch (load.outcome) {
    case Outcome::NotASavedGame:
      // The message says why the file was refused.
      message(text(text_id::NotASavedGame) + QStringLiteral("\n\n") + text(ReadFailureText(load.failure)),
              text_id::NotASavedGameCaption, QMessageBox::Critical);
      return false;
    case Outcome::GameTypeMissing:
      message(text_id::DefinitionMissing, text_id::DefinitionMissingCaption, QMessageBox::Critical);
      return false;
    case Outcome::GameTypeUnreadable:
      // The previous game type stays checked in the menu.
      if (appliedType_) appliedType_->setChecked(true);
      if (isVisible()) message(text_id::GameTypeUnreadable, text_id::GameTypeUnreadableCaption, QMessageBox::Warning);
      return false;
    // A running game refuses the load, with no message.
    case Outcome::GameRunning: return false;
    case Outcome::Loaded: break;
  }
  // The loaded type is shown and checked, the loaded level checked, and the saved notes replace
  // the notes box.
  showGameType(gameTypeGroup_->actions()[static_cast<qsizetype>(load.gameType)]);
  difficultyItems_[static_cast<std::size_t>(game_.Difficulty())]->setChecked(true);
  notesEdit_->setPlainText(ToQString(game_.State().NotesText()));
  refreshView();
  return true;
}

void MainWindow::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // Each time the window becomes active the command-line timer is armed.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
    // Each activation restarts the one-second command-line timer.
    commandLineTimer_->start();
    // Qt gives the focus back to the control that had it once this event is
    // through; then the board takes it, when the game runs.
    QTimer::singleShot(0, this, Guarded([this] { returnFocusToBoard(); }));
  }
}

void MainWindow::returnFocusToBoard() {
  // The focus moves only during a game, and not away from the notes box or a cell.
  if (!game_.GameRunning()) return;
  // The notes box keeps what the player was writing in, and a cell is the
  // board already; the window's own focus child counts, active or not.
  QWidget* focused = focusWidget();
  if (focused == notesEdit_ || boardCell(focused)) return;
  // The cell last focused gets the focus back while it is still enabled; otherwise the first empty
  // cell does.
  const bool open =
      IsCellCode(highlightCode_) && cells_[static_cast<std::size_t>(CellIndex(highlightCode_))]->isEnabled();
  focusCell(open ? highlightCode_ : game_.FirstEmptyCell());
}

void MainWindow::onCommandLineTimeout() {
  commandLineTimer_->stop();
  const QString argument = context_.commandLineArgument;
  if (!IsSavedGameName(ToStdString(argument)) || commandLineGameLoaded_) return;
  onLoadGameTriggered();
  // The flag is set after the load whatever its outcome, so the argument is opened without a
  // dialog at most once.
  commandLineGameLoaded_ = true;
}

void MainWindow::closeEvent(QCloseEvent* event) {
  try {
    // A changed game is offered for saving before the window closes.
    if (!offerToSave()) {
      // Cancel, Esc or a cancelled save dialog: the program stays open with
      // the game as it was.
      event->ignore();
      return;
    }
  } catch (...) {
    // The game could not be saved: the window stays open with the game
    // still counted as changed, and the error is shown.
    event->ignore();
    ReportCurrentException();
    return;
  }
  // closing is emitted only once the window is really closing.
  emit closing();
  QMainWindow::closeEvent(event);
}

// ---------------------------------------------------------------- cells

void MainWindow::onCellEdited(QLineEdit* cell, const QString& t) {
  // The cell's Tag property gives its code to the game.
  game_.CellChanged(cell->property("Tag").toInt(), ToStdString(t));
  // Typing in a cell takes the hint frame away.
  clearHintMark();
  refreshView();
  // The progress label is painted at once, not later with the event loop.
  progressLabel_->repaint();
}

void MainWindow::onCellLeft(QLineEdit* cell) {
  const int code = cell->property("Tag").toInt();
  // When the game answers true on leaving the cell, the focus is put back into it after the focus
  // change that was under way.
  if (game_.CellLeft(code)) {
    refreshView();
    QTimer::singleShot(0, cell, [cell] { cell->setFocus(); });
  }
}

// Returns true when the key was used up here; false leaves it to the line edit.
bool MainWindow::handleCellKey(QLineEdit* cell, QKeyEvent* key) {
  const int code = cell->property("Tag").toInt();
  // A Cyrillic keyboard without a Latin layout gives Я and Н on the keys of
  // Z and Y, which the Latin shortcuts never see: with Ctrl they undo and redo.
  // Qt names a Cyrillic key by its capital letter's code point.
  constexpr int kCyrillicYa = 0x042F, kCyrillicEn = 0x041D;
  // Ctrl+Я undoes, Ctrl+Shift+Я and Ctrl+Н redo.
  if (key->modifiers() & Qt::ControlModifier) {
    const bool shift = key->modifiers() & Qt::ShiftModifier;
    if (key->key() == kCyrillicYa) {
      (shift ? redoAction_ : undoAction_)->trigger();
      return true;
    }
    if (key->key() == kCyrillicEn && !shift) {
      redoAction_->trigger();
      return true;
    }
  }
  // Keypad and Shift are left out of the comparison, so a keypad digit or Shift+Tab still counts
  // as unmodified.
  const Qt::KeyboardModifiers modifiers = key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
  // Ctrl+Tab leaves the board forwards, Ctrl+Shift+Tab and Ctrl+Backtab backwards.
  if (modifiers == Qt::ControlModifier && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)) {
    focusBesideBoard(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
    return true;
  }
  // Any other modifier, Ctrl or Alt with any key, is left to the line edit and the shortcuts.
  if (modifiers != Qt::NoModifier) return false;
  static const std::map<int, CellStep> steps = {
      {Qt::Key_Left, CellStep::Left}, {Qt::Key_Right, CellStep::Right}, {Qt::Key_Up, CellStep::Up},
      {Qt::Key_Down, CellStep::Down}, {Qt::Key_Tab, CellStep::Next},    {Qt::Key_Backtab, CellStep::Previous},
      {Qt::Key_Home, CellStep::First}, {Qt::Key_End, CellStep::Last}};
  // Arrows, Tab, Backtab, Home and End move the focus to the cell the game picks for that step.
  if (const auto step = steps.find(key->key()); step != steps.end()) {
    // Shift only turns Tab around.
    const bool back = step->second == CellStep::Next && (key->modifiers() & Qt::ShiftModifier);
    focusCell(game_.FocusTarget(code, back ? CellStep::Previous : step->second));
    return true;
  }
  QString typed;
  // In pencil mode digits 1 to 9 in an empty cell toggle marks, and the key is used up even when
  // nothing changed; in a cell with a digit they replace it as usual.
  if (key->key() >= Qt::Key_1 && key->key() <= Qt::Key_9 && pencilAction_->isChecked() && cell->text().isEmpty()) {
    // In pencil mode a digit in an empty cell turns its mark on or off.
    if (game_.ToggleMark(code, key->key() - Qt::Key_0)) refreshView();
    return true;
  }
  // Digits 0 to 9 replace the cell's text; Backspace and Delete empty it; every other key goes to
  // the line edit.
  if (key->key() >= Qt::Key_0 && key->key() <= Qt::Key_9)
    typed = QString(QChar('0' + (key->key() - Qt::Key_0)));
  else if (key->key() != Qt::Key_Backspace && key->key() != Qt::Key_Delete)
    return false;
  // A digit replaces the one in the cell; Backspace and Delete empty it.
  if (cell->isReadOnly() || !cell->isEnabled() || cell->text() == typed) return true;
  cell->setText(typed);
  // setText does not emit textEdited, so the edit is passed on to the game here.
  onCellEdited(cell, typed);
  return true;
}

void MainWindow::refreshMarks() {
  for (int i = 0; i < kCellCount; ++i) {
    // A label shows only when it has marks and its cell is empty.
    const QString text = ToQString(MarkedDigits(game_.Marks()[static_cast<std::size_t>(i)]));
    QLabel* label = marks_[static_cast<std::size_t>(i)];
    label->setText(text);
    label->setVisible(!text.isEmpty() && cells_[static_cast<std::size_t>(i)]->text().isEmpty());
  }
}

void MainWindow::applySettings(const PlaySettings& settings) {
  // The settings are kept here and the game is told whether marks follow entries.
  settings_ = settings;
  game_.SetMarksFollowEntries(settings_.marksFollowEntries);
  refreshView();
}

void MainWindow::refreshHighlight() {
  const bool on = settings_.digitHighlight;
  // With the digit highlight off, the cells holding the focused cell's digit are asked for with
  // code 0.
  const std::array<bool, kCellCount> same = game_.SameDigitCells(on ? highlightCode_ : 0);
  const std::array<bool, kCellCount> conflicts =
      settings_.markConflicts ? game_.Conflicts() : std::array<bool, kCellCount>{};
  for (int i = 0; i < kCellCount; ++i) {
    QLineEdit* cell = cells_[static_cast<std::size_t>(i)];
    // The cell that has the focus shows it with a background of its own.
    QPalette palette = same[static_cast<std::size_t>(i)] ? highlightedCell_ : plainCell_;
    // A conflict overrides the text colour, highlighted or not.
    if (conflicts[static_cast<std::size_t>(i)])
      for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Text, colours_.conflict);
    // The focused cell takes the focus background over whichever palette it got.
    if (cell->hasFocus()) palette = WithFocusBackground(palette, colours_);
    // A palette the cell already has is not set again.
    if (cell->palette() != palette) cell->setPalette(palette);
  }
}

void MainWindow::outlineCells(const std::vector<int>& codes) {
  // Codes that are not cell codes are passed over.
  std::array<bool, kCellCount> on{};
  for (int code : codes)
    if (IsCellCode(code)) on[static_cast<std::size_t>(CellIndex(code))] = true;
  for (int i = 0; i < kCellCount; ++i) {
    Shape* outline = sumOutlines_[static_cast<std::size_t>(i)];
    // A shown outline is raised above walls and the hint frame.
    if (on[static_cast<std::size_t>(i)]) outline->raise();
    outline->setVisible(on[static_cast<std::size_t>(i)]);
  }
}

QLineEdit* MainWindow::boardCell(const QObject* object) const {
  // Returns the cell that is object, or null, which tells cells from the other watched objects.
  const auto found = std::find_if(cells_.begin(), cells_.end(), [object](const QLineEdit* c) { return c == object; });
  return found == cells_.end() ? nullptr : *found;
}

void MainWindow::focusCell(int code) {
  // Other values, such as codes that are not cells, move no focus.
  if (IsCellCode(code)) cells_[static_cast<std::size_t>(CellIndex(code))]->setFocus(Qt::TabFocusReason);
}

void MainWindow::focusBesideBoard(bool forward) {
  // Along the window's tab order from the board's last cell on, or back from
  // its first, to the first control that takes the focus from the keyboard.
  QWidget* from = forward ? cells_.back() : cells_.front();
  for (QWidget* next = from;;) {
    next = forward ? next->nextInFocusChain() : next->previousInFocusChain();
    // Coming back to the starting cell means no control beside the board takes the focus, and it
    // stays.
    if (next == from) return;
    // Only an enabled, visible control of this window that takes Tab focus and is not a cell takes
    // the focus.
    if (!boardCell(next) && next->window() == this && next->isEnabled() && next->isVisible() &&
        (next->focusPolicy() & Qt::TabFocus)) {
      next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
      return;
    }
  }
}

void MainWindow::showMove(int code) {
  // Undo and redo return a code that is not a cell when nothing was done.
  if (!IsCellCode(code)) return;
  refreshView();
  focusCell(code);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  // A focused box takes the focus background of the light board colours, because its paper is the
  // same grey on every desktop; losing the focus gives it the plain grey back.
  if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
    if (watched == aidList_ || watched == notesEdit_ || watched == errorList_)
      static_cast<QWidget*>(watched)->setPalette(event->type() == QEvent::FocusIn
                                                     ? WithFocusBackground(boxPalette_, LightBoardColours())
                                                     : boxPalette_);
  // A cell's own undo would bypass the game: its keys go to the menu items.
  if (event->type() == QEvent::ShortcutOverride)
    if (auto* key = static_cast<QKeyEvent*>(event); key->matches(QKeySequence::Undo) ||
                                                     key->matches(QKeySequence::Redo) ||
                                                     key->keyCombination() == (Qt::CTRL | Qt::Key_Y))
      if (boardCell(watched)) return true;
  // A focused cell becomes the highlight's cell, and its cage is outlined.
  if (event->type() == QEvent::FocusIn)
    if (QLineEdit* cell = boardCell(watched)) {
      highlightCode_ = cell->property("Tag").toInt();
      RunGuarded([this] {
        refreshHighlight();
        outlineCells(game_.CageOf(highlightCode_));
      });
    }
  // While the pointer rests on a sum label, the cells it adds up are outlined.
  if (event->type() == QEvent::Enter || event->type() == QEvent::Leave)
    if (auto* label = qobject_cast<QLabel*>(watched); label && sumLabels_.contains(label->objectName()))
      RunGuarded([this, label, entered = event->type() == QEvent::Enter] {
        // Leaving the sum shows the cage of the focused cell again.
        const QLineEdit* focused = boardCell(QApplication::focusWidget());
        outlineCells(entered   ? game_.SumCells(ToStdString(label->objectName()))
                     : focused ? game_.CageOf(focused->property("Tag").toInt())
                               : std::vector<int>{});
      });
  // Keys on a cell go to handleCellKey first; a key it used up goes no further.
  if (event->type() == QEvent::KeyPress)
    if (QLineEdit* cell = boardCell(watched)) {
      bool handled = false;
      RunGuarded([&] { handled = handleCellKey(cell, static_cast<QKeyEvent*>(event)); });
      if (handled) return true;
    }
  // Leaving a cell tells the game, refreshes the highlight and takes every outline away.
  if (event->type() == QEvent::FocusOut)
    if (QLineEdit* cell = boardCell(watched))
      RunGuarded([this, cell] {
        onCellLeft(cell);
        refreshHighlight();
        outlineCells({});
      });
  return QMainWindow::eventFilter(watched, event);
}

}  // namespace pexo::ui
