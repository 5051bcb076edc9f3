/*
 * The main game window: it builds its menus, a board of cells with pencil-mark labels, walls and
 * sum labels, a right-hand panel and its timers, then hands every player action to game_ and
 * redraws its controls from what game_ reports. Control runs one way: a menu item, button, key or
 * timer calls game_, then refresh methods copy cells, captions, aids, messages and status back
 * into the widgets. The first show translates the window and fills the language and game-type
 * menus; the type applied sets walls, sum labels and difficulty tags. Saved games, the recovery
 * copy and the command-line game all load through loadGameFile.
 */
#include "ui/core/main_f.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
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

#include "ui/app/ansi_text.h"
#include "ui/app/dialog_folder.h"
#include "ui/app/fonts.h"
#include "ui/app/handler_guard.h"
#include "ui/app/help_popup.h"
#include "ui/app/qt_text.h"
#include "ui/core/board_layout.h"
#include "ui/core/riesenie5x5_f.h"
#include "ui/core/shape.h"
#include "engine/base/text_codec.h"
#include "engine/base/file_io.h"
#include "engine/formats/game_state.h"
#include "engine/formats/marks_file.h"
#include "engine/gametypes/definition_scan.h"
#include "engine/gametypes/game_definition.h"
#include "ui/language/translate_window.h"
#include "engine/language/language_menu.h"
#include "ui/language/qt_translations.h"
#include "engine/language/accelerators.h"
#include "engine/language/language.h"
#include "ui/windows/pausicka_f.h"
#include "ui/windows/web_page.h"
#include "ui/language/menu_accelerators.h"

namespace pexo::ui {
namespace {

// One caption per difficulty level, in the order of the items of the difficulty menu;
// kMediumDifficulty indexes the items made from them.
constexpr std::array<const char*, kDifficultyCount> kDifficultyCaptions = {
    "Lahka~31", "Stredne tazka~32", "Tazka~33", "Velmi tazka~34", "Ultra tazka~12"};

// Always sets a pixel font, bold at 15 pixels unless told otherwise, and sizes the label to its
// caption in that font; callers that need a fixed width set it afterwards.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& caption, int x, int y, int pixels = 15,
                  bool bold = true) {
  auto* label = new QLabel(caption, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setFont(PixelFont(pixels, bold));
  label->move(x, y);
  label->adjustSize();
  return label;
}

// Refills a read-only box only when its text changed, and then keeps where
// the player scrolled to and what they selected: the error box is refilled
// every second while the player may be reading its lower lines.
void SetTextKeepingView(QPlainTextEdit* box, const QString& text) {
  // An equal text returns at once, so the refresh every second changes nothing on screen while the
  // messages stay the same.
  if (box->toPlainText() == text) return;
  QScrollBar* bar = box->verticalScrollBar();
  const int scrolled = bar->value();
  const QTextCursor cursor = box->textCursor();
  // Anchor and position are both kept, so a selection made upwards or downwards comes back the
  // same way round.
  const int anchor = cursor.anchor(), position = cursor.position();
  box->setPlainText(text);
  QTextCursor restored = box->textCursor();
  const int end = static_cast<int>(text.size());
  // Positions are clamped to the new text's length: a selection ending at 120 in a text now 80
  // long ends at 80 instead of outside the text.
  restored.setPosition(std::min(anchor, end));
  restored.setPosition(std::min(position, end), QTextCursor::KeepAnchor);
  box->setTextCursor(restored);
  // Clamped to the new maximum, the view stays at the same offset when the text grew and goes to
  // the bottom when the text shrank below that offset.
  bar->setValue(std::min(scrolled, bar->maximum()));
}

// The object name is what lookups by name, such as the translation pass, find the item by.
QAction* MakeItem(QMenu* menu, const char* name, const QString& caption) {
  auto* item = menu->addAction(caption);
  item->setObjectName(QString::fromLatin1(name));
  return item;
}

}  // namespace

// The context is held by reference and must outlive the window; game_ takes its clock and texts.
// createRightSide places its controls on the client widget createBoard sets as central widget, so
// that order must stay.
TForm_main::TForm_main(AppContext& context, QWidget* parent)
    : QMainWindow(parent), context_(context), game_(*context.clock, context.texts) {
  setObjectName(QStringLiteral("Form_main"));
  setWindowTitle(QStringLiteral("Ciselna hra PEXO - OXEP~0"));
  setFont(PixelFont(15, false));
  // No maximise button: the window has a title, a system menu, minimise and close only.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  createMenus();
  createBoard();
  createRightSide();
  createTimers();
  // The client area is 785 x 400 below the menu; the window cannot be resized.
  centralWidget()->setFixedSize(785, 400);
  // The fixed height adds the menu bar's own height, so the client area keeps its 400 pixels
  // whatever height the menu font gives the bar.
  setFixedSize(785, 400 + menuBar()->sizeHint().height());
}

TForm_main::~TForm_main() = default;

// Made on first use, owned by this window as its Qt parent; when it closes by itself its menu item
// loses its check, so the two agree.
TForm_riesenie5x5* TForm_main::solutionWindow() {
  if (!solution_) {
    solution_ = new TForm_riesenie5x5(this);
    connect(solution_, &TForm_riesenie5x5::closed, this, Guarded([this] { Ukazriesenie261->setChecked(false); }));
  }
  return solution_;
}

TForm_pauzicka* TForm_main::pauseWindow() {
  // Made on first use too; even a check of isVisible creates it when none exists yet.
  if (!pause_) pause_ = new TForm_pauzicka(*context_.clock, context_.translate, this);
  return pause_;
}

// Texts are looked up by number through the context at each call, so a language change shows at
// the next message.
QString TForm_main::text(int id) const { return ToQString(context_.texts(id)); }

void TForm_main::message(int textId, int captionId, int icon) {
  // `icon` is a QMessageBox::Icon passed as an int; the callers here pass Warning or Critical.
  QMessageBox box(static_cast<QMessageBox::Icon>(icon), text(captionId), text(textId), QMessageBox::Ok, this);
  box.exec();
}

// ---------------------------------------------------------------- layout

void TForm_main::createBoard() {
  // The central widget; every control of the board and of the right side is placed on it by pixel.
  auto* client = new QWidget(this);
  client->setObjectName(QStringLiteral("client"));
  setCentralWidget(client);

  // A stacked widget with a single page, which FormShow brings forward.
  JvPageList1 = new QStackedWidget(client);
  JvPageList1->setObjectName(QStringLiteral("JvPageList1"));
  JvPageList1->setGeometry(0, 0, 367, 400);
  JvStandardPage2 = new QWidget(JvPageList1);
  JvStandardPage2->setObjectName(QStringLiteral("JvStandardPage2"));
  JvPageList1->addWidget(JvStandardPage2);
  QWidget* page = JvStandardPage2;

  auto* bevel = new QFrame(page);
  bevel->setObjectName(QStringLiteral("Bevel1"));
  bevel->setFrameStyle(QFrame::Box | QFrame::Sunken);
  bevel->setGeometry(3, 31, 361, 302);

  // The cells inside the outline and the thin lines between them (verticals
  // Shape2..5, horizontals Shape6..9).
  const CellGrid grid =
      BuildCellGrid(page, MainBoardLayout(), QStringLiteral("M1_R"), 39, QColor(0x6d, 0x6d, 0x6d), true);
  // The digit highlight shows in every cell that holds the digit, revealed
  // ones too.
  plainCell_ = grid.cells[0]->palette();
  // Both palettes come from the first cell; the highlight changes only the text colour, and in all
  // three colour groups, so a disabled revealed cell shows it as well.
  highlightedCell_ = plainCell_;
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
    highlightedCell_.setColor(group, QPalette::Text, QColor(0x15, 0x60, 0xbd));
  // cells_ and marks_ are filled at the slot CellIndex gives for each cell's code; refreshCells
  // and refreshMarks read game_.Cells()[i] and game_.Marks()[i] against slot i, so these slots
  // must match the game's order.
  for (int i = 0; i < kCellCount; ++i) {
    const int code = CodeOfIndex(i);
    QLineEdit* cell = grid.cells[static_cast<std::size_t>(i)];
    // Cells start disabled; refreshCells enables them as game_ reports.
    cell->setEnabled(false);
    // The window's eventFilter sees every cell's keys, focus changes and undo shortcuts.
    cell->installEventFilter(this);
    // textEdited fires only for the player's typing, not for setText, so refreshes that write a
    // cell never call back into the game.
    connect(cell, &QLineEdit::textEdited, this,
            Guarded([this, cell](const QString& t) { M1_R11Change(cell, t); }));
    cells_[static_cast<std::size_t>(CellIndex(code))] = cell;
    // The pencil marks, small in the cell's top left corner.
    auto* marks = new QLabel(cell);
    marks->setObjectName(QStringLiteral("Znacky%1").arg(code));
    marks->setFont(PixelFont(11, false));
    QPalette grey = marks->palette();
    grey.setColor(QPalette::WindowText, QColor(0x60, 0x60, 0x60));
    marks->setPalette(grey);
    marks->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    marks->setWordWrap(true);
    // The marks label covers the cell less a 2-pixel margin, and clicks pass through it to the
    // cell.
    marks->setGeometry(2, 1, cell->width() - 4, cell->height() - 2);
    marks->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Hidden until refreshMarks finds marks for an empty cell.
    marks->hide();
    marks_[static_cast<std::size_t>(CellIndex(code))] = marks;
  }

  // Wall segments: the engine names them, the board layout places them.
  for (const WallShape& place : WallShapes()) {
    auto* wall = new Shape(Shape::Kind::Filled, place.horizontal ? 2 : 4, page);
    wall->setObjectName(ToQString(place.name));
    wall->setTag(place.tag);
    wall->setGeometry(WallRect(place));
    wall->hide();
    // Walls are kept by object name; x1Click finds each wall of the game type's dressing by that
    // name, and all start hidden.
    walls_[wall->objectName()] = wall;
  }
  // The outline stays visible around the cells at the board's edge.
  grid.outline->raise();

  // Sum labels are kept by object name too: refreshCaptions asks game_ for each caption by that
  // name, and x1Click's at() lookup throws for a name the dressing gives that was not made here.
  auto addSumLabel = [&](std::string_view name, const QRect& place) {
    auto* label = new QLabel(QStringLiteral("00"), page);
    label->setObjectName(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
    label->setFont(PixelFont(21, true));
    label->setAlignment(Qt::AlignCenter);
    label->setGeometry(place);
    label->hide();
    sumLabels_[label->objectName()] = label;
  };
  for (const SideLabelPlace& place : SideLabelPlaces()) addSumLabel(place.name, SideLabelRect(place.side, place.item));
  for (std::string_view diagonal : {kDiagonal1Label, kDiagonal2Label}) addSumLabel(diagonal, DiagonalLabelRect(diagonal));

  // Label39 shows the progress caption; the fixed width lets captions longer than "0.00 %" show,
  // since adjustSize sized it for that text only.
  Label39 = MakeLabel(page, "Label39", QStringLiteral("0.00 %"), 16, 358, 16, false);
  Label39->setFixedWidth(200);

  // A hint's frame lies over the cell, above the walls, and lets clicks through.
  HintMark = new Shape(Shape::Kind::Outline, 3, page, QColor(0xE8, 0x59, 0x0C));
  HintMark->setObjectName(QStringLiteral("HintMark"));
  // Napoveda1991Click places it over the hinted cell; clearHintMark hides it again.
  HintMark->hide();
  // Shown while digits go into the pencil marks.
  Label40 = MakeLabel(page, "Label40", QStringLiteral("Ceruzka~212"), 200, 358, 16, true);
  // Fixed width so the translated caption is not cut at the width of the Slovak one.
  Label40->setFixedWidth(160);
  Label40->hide();
}

void TForm_main::createRightSide() {
  QWidget* client = centralWidget();
  // Every button starts disabled; refreshStatus enables them from game_.Buttons().
  auto button = [&](const char* name, const QString& caption, int x, int y, int w, int h) {
    auto* b = new QPushButton(caption, client);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(x, y, w, h);
    b->setEnabled(false);
    return b;
  };
  // Button1 and Button2 share the top row and Button3 spans both below: 368 + 266 and 464 + 170
  // both end at x 634.
  Button1 = button("Button1", QStringLiteral("Zacat hru~15"), 368, 3, 92, 42);
  Button2 = button("Button2", QStringLiteral("Skoncit hru~16"), 464, 3, 170, 42);
  Button3 = button("Button3", QStringLiteral("Pauzicka~17"), 368, 49, 266, 30);
  connect(Button1, &QPushButton::clicked, this, Guarded(this, &TForm_main::Button1Click));
  connect(Button2, &QPushButton::clicked, this, Guarded(this, &TForm_main::Button2Click));
  connect(Button3, &QPushButton::clicked, this, Guarded(this, &TForm_main::Button3Click));

  // The right-aligned values end at one x: 513 + 121, 463 + 171 and 547 + 87 all reach 634, the
  // right edge of the buttons.
  auto rightAligned = [](QLabel* label, int width) {
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setFixedWidth(width);
  };
  MakeLabel(client, "Label1", QStringLiteral("Cas hry:~18"), 368, 88, 13);
  Label2 = MakeLabel(client, "Label2", QStringLiteral("0:00:00"), 513, 88, 13);
  rightAligned(Label2, 121);
  MakeLabel(client, "Label3", QStringLiteral("Najlepsi cas:~19"), 368, 106, 13);
  Label4 = MakeLabel(client, "Label4", QStringLiteral("-"), 513, 106, 13);
  rightAligned(Label4, 121);
  MakeLabel(client, "Label5", QStringLiteral("Vase meno:~20"), 368, 125, 13);
  Label6 = MakeLabel(client, "Label6", QStringLiteral("-"), 463, 125, 13);
  rightAligned(Label6, 171);

  QPalette grey = palette();
  grey.setColor(QPalette::Base, QColor(0xd4, 0xd0, 0xc8));
  // The aids box, read-only and right-aligned without wrapping; refreshAids replaces its whole
  // text.
  Memo3 = new QPlainTextEdit(client);
  Memo3->setObjectName(QStringLiteral("Memo3"));
  Memo3->setReadOnly(true);
  Memo3->setFont(PixelFont(16, false));
  Memo3->setPalette(grey);
  Memo3->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo3->setGeometry(637, 3, 143, 163);
  Memo3->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo3->document()->setDefaultTextOption(QTextOption(Qt::AlignRight));

  Label7 = MakeLabel(client, "Label7", QStringLiteral("Pomocky:~21"), 547, 153, 13);
  rightAligned(Label7, 87);
  MakeLabel(client, "Label10", QStringLiteral("Vase poznamky:~22"), 368, 153, 13);

  // The player's own notes; noteLines turns its text into the lines saved with a game and with the
  // recovery copy, and hints are appended to it.
  Memo2 = new AnsiPlainTextEdit(client);
  Memo2->setObjectName(QStringLiteral("Memo2"));
  Memo2->setFont(PixelFont(13, false));
  Memo2->setPalette(grey);
  Memo2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo2->setGeometry(368, 170, 412, 132);

  MakeLabel(client, "Label36", QStringLiteral("Chyby pri rieseni:~167"), 369, 303, 13);
  auto* label37 = MakeLabel(client, "Label37", QStringLiteral("Počet chýb:~168"), 603, 303, 13);
  // Label37 ends at 736 and Label38 at 780, the right edge of the two memos below (368 + 412).
  rightAligned(label37, 133);
  Label38 = MakeLabel(client, "Label38", QStringLiteral("0"), 728, 303, 13);
  rightAligned(Label38, 52);

  // The solving errors, refilled by refreshMessages through SetTextKeepingView so the player's
  // reading place survives.
  Memo4 = new QPlainTextEdit(client);
  Memo4->setObjectName(QStringLiteral("Memo4"));
  Memo4->setReadOnly(true);
  Memo4->setFont(PixelFont(12, false));
  Memo4->setPalette(grey);
  Memo4->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo4->setGeometry(368, 320, 412, 76);
}

void TForm_main::createMenus() {
  QMenuBar* bar = menuBar();
  bar->setObjectName(QStringLiteral("MainMenu1"));

  Subor11 = bar->addMenu(QStringLiteral("Subor~1"));
  Subor11->setObjectName(QStringLiteral("Subor11"));
  Novahra21 = MakeItem(Subor11, "Novahra21", QStringLiteral("Nova hra~2"));
  Ulozithru31 = MakeItem(Subor11, "Ulozithru31", QStringLiteral("Ulozit hru~3"));
  Nacitathru41 = MakeItem(Subor11, "Nacitathru41", QStringLiteral("Nacitat hru~4"));
  Ukazriesenie261 = MakeItem(Subor11, "Ukazriesenie261", QStringLiteral("Ukaz riesenie~26"));
  // Checkable: its check says whether the solution window is shown, and Ukazriesenie261Click reads
  // it.
  Ukazriesenie261->setCheckable(true);
  Napoveda1991 = MakeItem(Subor11, "Napoveda1991", QStringLiteral("Nápoveda~199"));
  Napoveda1991->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
  // Disabled until a game runs; refreshStatus and Subor11Click enable it from game_.GameRunning().
  Napoveda1991->setEnabled(false);
  connect(Napoveda1991, &QAction::triggered, this, Guarded(this, &TForm_main::Napoveda1991Click));
  Ukazvyriesenehlavolamy1391 =
      MakeItem(Subor11, "Ukazvyriesenehlavolamy1391", QStringLiteral("Ukaz vyriesene hlavolamy~139"));
  Subor11->addSeparator();
  Koniecprogramu51 = MakeItem(Subor11, "Koniecprogramu51", QStringLiteral("Koniec programu~5"));
  // The file items are enabled from game_.FileMenu() each time the menu opens, so their state is
  // not kept current anywhere else.
  connect(Subor11, &QMenu::aboutToShow, this, Guarded(this, &TForm_main::Subor11Click));
  connect(Novahra21, &QAction::triggered, this, Guarded(this, &TForm_main::Novahra21Click));
  Novahra21->setShortcut(QKeySequence::New);
  // A lambda drops Ulozithru31Click's bool result, which only OfferToSave uses.
  connect(Ulozithru31, &QAction::triggered, this, Guarded([this] { Ulozithru31Click(); }));
  connect(Nacitathru41, &QAction::triggered, this, Guarded(this, &TForm_main::Nacitathru41Click));
  connect(Ukazriesenie261, &QAction::triggered, this, Guarded(this, &TForm_main::Ukazriesenie261Click));
  // Ending the program goes through close(), so closeEvent's save question still runs.
  connect(Koniecprogramu51, &QAction::triggered, this, &QWidget::close);
  // The solved-puzzles, about, settings, update and help items only emit signals; whatever
  // connected to them answers.
  connect(Ukazvyriesenehlavolamy1391, &QAction::triggered, this, &TForm_main::historyRequested);

  TypHry = bar->addMenu(QStringLiteral("Typ hry~6"));
  TypHry->setObjectName(QStringLiteral("TypHry"));
  // buildGameTypeMenu fills this group; the order of its actions is the index savedGameType
  // returns and loadGameFile uses.
  gameTypeGroup_ = new QActionGroup(this);
  gameTypeGroup_->setExclusive(true);

  Obtiaznost301 = bar->addMenu(QStringLiteral("Obtiaznost~30"));
  Obtiaznost301->setObjectName(QStringLiteral("Obtiaznost301"));
  auto* difficultyGroup = new QActionGroup(this);
  difficultyGroup->setExclusive(true);
  for (int level = 0; level < kDifficultyCount; ++level) {
    const auto i = static_cast<std::size_t>(level);
    QAction* item = MakeItem(Obtiaznost301, kDifficultyItemNames[i].data(), QString::fromUtf8(kDifficultyCaptions[i]));
    item->setCheckable(true);
    // Tag 0 until x1Click copies the loaded game type's difficulty tags in.
    item->setProperty("Tag", 0);
    difficultyGroup->addAction(item);
    connect(item, &QAction::triggered, this, Guarded([this, level] { Lahka1Click(level); }));
    difficultyItems_[i] = item;
  }
  // Medium is the level checked before any game type is loaded.
  difficultyItems_[kMediumDifficulty]->setChecked(true);
  // A level is offered when the game type gives it cells to reveal.
  connect(Obtiaznost301, &QMenu::aboutToShow, this, Guarded([this] {
    // Worked out each time the menu opens, from the game type loaded at that moment.
    for (int level = 0; level < kDifficultyCount; ++level)
      difficultyItems_[static_cast<std::size_t>(level)]->setVisible(game_.DifficultyOffered(level));
  }));

  // Undo and redo of the player's entries; the cells pass these keys on.
  QMenu* moves = bar->addMenu(QStringLiteral("Tahy~207"));
  moves->setObjectName(QStringLiteral("Tahy1"));
  Spat1 = MakeItem(moves, "Spat1", QStringLiteral("Späť~208"));
  Spat1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  Znova1 = MakeItem(moves, "Znova1", QStringLiteral("Znova~209"));
  // Redo answers both Ctrl+Y and Ctrl+Shift+Z.
  Znova1->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
  // As window shortcuts, Ctrl+Z and Ctrl+Y work while a cell has focus; eventFilter keeps the cell
  // from taking these keys for its own undo.
  for (QAction* item : {Spat1, Znova1}) item->setShortcutContext(Qt::WindowShortcut);
  moves->addSeparator();
  Ceruzka1 = MakeItem(moves, "Ceruzka1", QStringLiteral("Ceruzka~211"));
  Ceruzka1->setCheckable(true);
  Ceruzka1->setShortcut(QKeySequence(Qt::Key_F2));
  // F2 toggles pencil mode; CellKey reads the check mark, and Label40 shows while it is on.
  connect(Ceruzka1, &QAction::toggled, this, Guarded([this](bool on) { Label40->setVisible(on); }));
  // Undo and Redo give the code of the cell they changed; MoveClick redraws the cells and focuses
  // that one, and ignores a value that is no cell code.
  connect(Spat1, &QAction::triggered, this, Guarded([this] { MoveClick(game_.Undo()); }));
  connect(Znova1, &QAction::triggered, this, Guarded([this] { MoveClick(game_.Redo()); }));
  connect(moves, &QMenu::aboutToShow, this, Guarded([this] {
    // Enabled from the game each time the menu opens; the shortcuts follow the same enabled state.
    Spat1->setEnabled(game_.CanUndo());
    Znova1->setEnabled(game_.CanRedo());
  }));

  QMenu* program = bar->addMenu(QStringLiteral("Program~7"));
  program->setObjectName(QStringLiteral("Program71"));
  connect(MakeItem(program, "Oprograme81", QStringLiteral("O programe~8")), &QAction::triggered, this,
          &TForm_main::aboutRequested);
  connect(MakeItem(program, "nastavenia101", QStringLiteral("nastavenia~10")), &QAction::triggered, this,
          &TForm_main::settingsRequested);
  // Kept in the menu by its name only, never shown.
  MakeItem(program, "Manazertypovhier1", QStringLiteral("Manazer typov hier~72"))->setVisible(false);
  connect(MakeItem(program, "Kontrolaaktualnostiverzieprogramu811",
                   QStringLiteral("Kontrola aktualnosti verzie programu~81")),
          &QAction::triggered, this, [this] { emit updateCheckRequested(true); });

  Jazyk = bar->addMenu(QStringLiteral("jazyk~11"));
  Jazyk->setObjectName(QStringLiteral("Jazyk"));

  QMenu* help = bar->addMenu(QStringLiteral("Pomoc~14"));
  help->setObjectName(QStringLiteral("Pomoc131"));
  // The help item and the help popup both ask for help topic 0.
  const auto showHelp = [this] { emit helpRequested(0); };
  connect(MakeItem(help, "Pomockprogramu791", QStringLiteral("Pomoc k programu~79")), &QAction::triggered, this,
          showHelp);
  connect(MakeItem(help, "WWWstrankaprogramu801", QStringLiteral("WWW stranka programu~80")), &QAction::triggered,
          this, Guarded(&OpenWebPage));

  // A menu kept in the bar with its items but never shown.
  QMenu* hidden = bar->addMenu(QStringLiteral("N2"));
  hidden->setObjectName(QStringLiteral("N2"));
  MakeItem(hidden, "N3", QStringLiteral("N3"));
  hidden->menuAction()->setVisible(false);

  // The popup's action asks for the same help topic as the menu item.
  connect(AddHelpPopup(this), &QAction::triggered, this, showHelp);
  KeepMenuAccelerators(bar);
}

void TForm_main::createTimers() {
  auto timer = [this](const char* name, int interval) {
    auto* t = new QTimer(this);
    t->setObjectName(QString::fromLatin1(name));
    t->setInterval(interval);
    return t;
  };
  // Timer1 ticks the clock four times a second, Timer2 blinks it every half second, Timer3 checks
  // the board every second; refreshStatus starts and stops these three from game_.Timers().
  Timer1 = timer("Timer1", 250);
  Timer2 = timer("Timer2", 500);
  Timer3 = timer("Timer3", 1000);
  Timer4 = timer("Timer4", 1000);
  // Single-shot: changeEvent starts it on each activation, and Timer4Timer loads a command-line
  // game one second later.
  Timer4->setSingleShot(true);
  connect(Timer1, &QTimer::timeout, this, Guarded(this, &TForm_main::Timer1Timer));
  connect(Timer2, &QTimer::timeout, this, Guarded(this, &TForm_main::Timer2Timer));
  connect(Timer3, &QTimer::timeout, this, Guarded(this, &TForm_main::Timer3Timer));
  connect(Timer4, &QTimer::timeout, this, Guarded(this, &TForm_main::Timer4Timer));
  Timer5 = timer("Timer5", 5000);
  // Single-shot: the hint mark goes five seconds after the hint's message is closed.
  Timer5->setSingleShot(true);
  connect(Timer5, &QTimer::timeout, this, Guarded(this, &TForm_main::Timer5Timer));
  // The recovery copy is never more than this old.
  RecoveryTimer = timer("RecoveryTimer", 30'000);
  connect(RecoveryTimer, &QTimer::timeout, this, Guarded(this, &TForm_main::KeepRecoveryCopy));
  // Runs from construction to the end; KeepRecoveryCopy writes only while the game is modified.
  RecoveryTimer->start();
}

// ---------------------------------------------------------------- showing

void TForm_main::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Only the first show runs FormShow; later shows, such as after minimising, keep the menus
  // already built.
  if (shownOnce_) return;
  shownOnce_ = true;
  RunGuarded([this] { FormShow(); });
}

void TForm_main::FormShow() {
  // Translation runs before the language and game-type menus are filled, so it reaches the
  // controls made in the constructor.
  if (context_.translate) context_.translate(this);
  buildLanguageMenu();
  JvPageList1->setCurrentWidget(JvStandardPage2);
  // Walls and sum labels are all hidden before the applied game type shows its own.
  for (auto& [name, wall] : walls_) wall->hide();
  for (auto& [name, label] : sumLabels_) label->hide();
  // Applies the last listed game type, or warns when there is none.
  buildGameTypeMenu();
  // The language item whose Tag equals kLanguageItemTagBase plus the loaded language's index gets
  // the check mark.
  if (context_.language)
    for (QAction* item : Jazyk->actions())
      if (item->property("Tag").toInt() == kLanguageItemTagBase + context_.language->LanguageIndex())
        item->setChecked(true);
  emit firstShown();
  // Medium is chosen once more, and the status refreshed, after the receivers of firstShown have
  // run.
  Lahka1Click(kMediumDifficulty);
  refreshStatus();
  // Centred on the screen when first shown.
  if (QScreen* screen = this->screen()) {
    const QRect area = screen->availableGeometry();
    // frameGeometry includes the title bar, so moving by the gap between the centres plus pos()
    // centres the whole frame: area centre (960, 540), frame centre (400, 230), pos (8, 30) gives
    // (568, 340).
    move(area.center() - frameGeometry().center() + pos());
  }
}

// ---------------------------------------------------------------- refreshing

QString TForm_main::decimalProgress() const {
  // The progress caption uses the user's decimal separator, so "0.00 %" may show with a comma.
  return ToQString(game_.ProgressCaption(UserDecimalSeparator()));
}

// Every part of the window from game_, as after a game is loaded.
void TForm_main::refreshAll() {
  refreshCells();
  refreshCaptions();
  refreshAids();
  refreshMessages();
  refreshStatus();
}

void TForm_main::refreshCells() {
  for (int i = 0; i < kCellCount; ++i) {
    const CellView& view = game_.Cells()[static_cast<std::size_t>(i)];
    QLineEdit* cell = cells_[static_cast<std::size_t>(i)];
    const QString t = ToQString(view.text);
    // Only a changed text is set, so an unchanged cell keeps its cursor and selection; setText
    // does not fire textEdited, so nothing goes back to game_.
    if (cell->text() != t) cell->setText(t);
    cell->setEnabled(view.enabled);
  }
  Label39->setText(decimalProgress());
  // Marks and highlight depend on the cell texts just set, so they follow.
  refreshMarks();
  refreshHighlight();
}

void TForm_main::refreshCaptions() {
  // Each sum label's caption is asked for by the label's object name.
  for (auto& [name, label] : sumLabels_) label->setText(ToQString(game_.Caption(ToStdString(name))));
}

void TForm_main::refreshAids() {
  QStringList lines;
  for (const std::string& line : game_.AidList()) lines << ToQString(line);
  // Replaced whole, unlike the messages box, which keeps its view.
  Memo3->setPlainText(lines.join(QLatin1Char('\n')));
}

void TForm_main::refreshMessages() {
  QStringList lines;
  for (const std::string& line : game_.Messages()) lines << ToQString(line);
  SetTextKeepingView(Memo4, lines.join(QLatin1Char('\n')));
  // The error count shown is what game_ reports, refreshed with the messages.
  Label38->setText(QString::number(game_.ShownErrorCount()));
}

void TForm_main::refreshStatus() {
  const ButtonsState buttons = game_.Buttons();
  Button1->setEnabled(buttons.start);
  Button2->setEnabled(buttons.stop);
  Button3->setEnabled(buttons.pause);
  const TimersState timers = game_.Timers();
  // Starting a running QTimer restarts its interval, so a timer is started only when off;
  // otherwise every refresh would put the next tick back.
  auto sync = [](QTimer* t, bool on) {
    if (on && !t->isActive()) t->start();
    if (!on && t->isActive()) t->stop();
  };
  sync(Timer1, timers.clock);
  sync(Timer2, timers.blink);
  sync(Timer3, timers.check);
  Label2->setText(ToQString(game_.ClockCaption()));
  Label2->setVisible(game_.ClockVisible());
  Label4->setText(ToQString(game_.BestTimeCaption()));
  Label6->setText(ToQString(game_.PlayerLabel()));
  Label39->setText(decimalProgress());
  // Hints belong to a running game; its end takes the mark away.
  Napoveda1991->setEnabled(game_.GameRunning());
  if (!game_.GameRunning()) clearHintMark();
}

void TForm_main::hideSolution() {
  // solutionWindow() makes the window when none exists, so this first call may create it just to
  // find it hidden.
  if (solutionWindow()->isVisible()) solutionWindow()->hide();
  Ukazriesenie261->setChecked(false);
}

// ---------------------------------------------------------------- game types

void TForm_main::buildGameTypeMenu() {
  // The list from the start's check is used once; reset marks it used, and any later call reads
  // DEF again.
  const std::vector<GameTypeItem> items =
      checkedTypes_ ? std::move(*checkedTypes_) : ScanDefinitionFolder(context_.programFolder / folders::Def);
  checkedTypes_.reset();
  QAction* last = nullptr;
  const GameDefinition* lastRead = nullptr;
  {
    const MenuChangeBatch menus;
    for (const GameTypeItem& found : items) {
      QAction* item = TypHry->addAction(ToQString(found.name));
      item->setCheckable(true);
      item->setData(ToQString(found.fileName));  // the file name within DEF
      item->setProperty("Tag", found.tag);
      gameTypeGroup_->addAction(item);
      connect(item, &QAction::triggered, this, Guarded([this, item] { x1Click(item); }));
      // lastRead points into items, which lives to the end of this method, so x1Click reads it
      // while it is still there.
      last = item;
      lastRead = &found.definition;
    }
  }
  // The last listed type is applied at the start with its already decoded definition; with none
  // the player is warned and the menu stays empty.
  if (last)
    x1Click(last, lastRead);
  else
    message(text_id::NoGameTypes, text_id::NoGameTypesCaption, QMessageBox::Warning);
}

// Loads the type from the item's file in DEF; `scanned`, when given, is its already decoded
// definition, else the file is read now.
void TForm_main::x1Click(QAction* item, const GameDefinition* scanned) {
  QAction* previous = appliedType_;
  // The group has already moved the check mark to `item`; on failure the mark goes back to the
  // type in use, or `item` is unchecked when no type is in use.
  auto keepPrevious = [&] {
    if (previous)
      previous->setChecked(true);
    else
      item->setChecked(false);
  };
  const std::filesystem::path path =
      context_.programFolder / folders::Def / ToStdString(item->data().toString());
  const GameTypeLoad load = scanned ? game_.LoadGameType(*scanned, path) : game_.LoadGameType(path);
  if (load != GameTypeLoad::Loaded) {
    keepPrevious();
    // Unreadable is reported only while the window shows, so a bad file applied during FormShow's
    // first show is not announced; other failures restore the mark quietly.
    if (load == GameTypeLoad::Unreadable && isVisible())
      message(text_id::GameTypeUnreadable, text_id::GameTypeUnreadableCaption, QMessageBox::Warning);
    return;
  }
  appliedType_ = item;
  item->setChecked(true);
  setWindowTitle(ToQString(game_.WindowCaption()));

  // The dressing names labels and walls made in createBoard; at() throws for a name without a
  // control.
  const BoardDressing& dressing = game_.Dressing();
  for (const LabelDressing& label : dressing.sideLabels) {
    QLabel* control = sumLabels_.at(QString::fromLatin1(label.name.data(), static_cast<qsizetype>(label.name.size())));
    control->setVisible(label.visible);
    // The label's formula is kept on it under kHintProperty.
    control->setProperty(kHintProperty, ToQString(label.formula));
  }
  for (const LabelDressing* diagonal : {&dressing.diagonal1, &dressing.diagonal2})
    sumLabels_.at(QString::fromLatin1(diagonal->name.data(), static_cast<qsizetype>(diagonal->name.size())))
        ->setVisible(diagonal->visible);
  for (const WallDressing& wall : dressing.walls)
    walls_.at(QString::fromLatin1(wall.name.data(), static_cast<qsizetype>(wall.name.size())))->setVisible(wall.visible);
  // Each level's Tag becomes the game type's tag for it, in level order.
  for (int level = 0; level < kDifficultyCount; ++level)
    difficultyItems_[static_cast<std::size_t>(level)]->setProperty(
        "Tag", dressing.difficultyTags[static_cast<std::size_t>(level)]);
  // Each newly applied type starts at medium difficulty.
  Lahka1Click(kMediumDifficulty);
}

void TForm_main::Lahka1Click(int level) {
  if (!game_.ChooseDifficulty(level)) {
    // While the clock runs the previous level stays chosen.
    difficultyItems_[static_cast<std::size_t>(game_.Difficulty())]->setChecked(true);
    return;
  }
  // The item is checked here too, since FormShow and x1Click call this without any click.
  difficultyItems_[static_cast<std::size_t>(level)]->setChecked(true);
  refreshCells();
  refreshCaptions();
  refreshStatus();
}

// ---------------------------------------------------------------- languages

void TForm_main::buildLanguageMenu() {
  // Owned by the language menu; each item's Tag is compared with kLanguageItemTagBase plus a
  // language index, by FormShow and x2Click.
  languageGroup_ = new QActionGroup(Jazyk);
  languageGroup_->setExclusive(true);
  const MenuChangeBatch menus;
  for (const LanguageMenuItem& found : LanguageMenuItems(context_.programFolder)) {
    QAction* item = Jazyk->addAction(ToQString(found.caption));
    item->setCheckable(true);
    item->setProperty("Tag", found.tag);
    languageGroup_->addAction(item);
    connect(item, &QAction::triggered, this, Guarded([this, item] { x2Click(item); }));
  }
}

void TForm_main::x2Click(QAction* item) {
  if (!context_.language) return;
  // The group has already moved the check mark; it stays only on success.
  QAction* current = nullptr;
  // The item of the language in use is found before ChooseLanguage, since a successful choice
  // changes the index this comparison uses.
  for (QAction* other : Jazyk->actions())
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
  // A missing file gets a fixed caption and text, not from the language, and a Critical icon; a
  // damaged file gets a warning naming it.
  if (!choice.loaded.Usable()) {
    // The language in use stays, and the program goes on.
    keepPrevious();
    if (choice.loaded.file_missing) {
      QMessageBox box(QMessageBox::Critical, ToQString(std::string(kMissingLanguageFileCaption)),
                      ToQString(MissingLanguageFileText(choice.loaded.file_name)), QMessageBox::Ok, this);
      box.setObjectName(QStringLiteral("LanguageMissing"));
      box.exec();
    } else {
      QMessageBox box(QMessageBox::Warning, text(text_id::GameTypeUnreadableCaption),
                      ToQString(FillPlaceholders(context_.texts(text_id::LanguageDamaged), {choice.loaded.file_name})),
                      QMessageBox::Ok, this);
      box.setObjectName(QStringLiteral("LanguageDamaged"));
      box.exec();
    }
    return;
  }
  // A loaded but unverified language leaves the previous check mark and shows the warning the
  // choice gives.
  if (!choice.loaded.verified) {
    keepPrevious();
    QMessageBox box(QMessageBox::Warning, ToQString(choice.warning_caption), ToQString(choice.warning),
                    QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("LanguageWarning"));
    box.exec();
    return;
  }
  item->setChecked(true);
  // The window is translated into the new language at once; Yes to the question closes it, through
  // closeEvent's save question.
  if (context_.translate) context_.translate(this);
  QMessageBox question(QMessageBox::Question, ToQString(choice.question_caption), ToQString(choice.question),
                       QMessageBox::Yes | QMessageBox::No, this);
  question.setObjectName(QStringLiteral("LanguageQuestion"));
  if (question.exec() == QMessageBox::Yes) close();
}

// ---------------------------------------------------------------- the course

bool TForm_main::OfferToSave() {
  // true lets the caller go on: nothing changed, the game was saved, or the player chose No; false
  // for Cancel, Esc or a cancelled save dialog.
  if (!game_.GameModified()) return true;
  QMessageBox question(QMessageBox::Question, text(text_id::SaveQuestionCaption), text(text_id::SaveQuestion),
                       QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
  question.setObjectName(QStringLiteral("SaveQuestion"));
  question.setEscapeButton(QMessageBox::Cancel);
  switch (question.exec()) {
    case QMessageBox::Yes: return Ulozithru31Click();
    // No lets the game go, so its recovery copy goes with it.
    case QMessageBox::No: removeRecoveryCopy(); return true;
    default: return false;
  }
}

std::filesystem::path TForm_main::recoveryPath() const { return RecoveryFilePath(context_.programFolder); }

// The game file and its marks file both go; errors, such as a file already gone, are ignored.
void TForm_main::removeRecoveryCopy() {
  std::error_code ignored;
  std::filesystem::remove(recoveryPath(), ignored);
  std::filesystem::remove(MarksFilePath(recoveryPath()), ignored);
}

void TForm_main::KeepRecoveryCopy() {
  // An unmodified game writes nothing, so the copy last written stays as it is.
  if (!game_.GameModified()) return;
  try {
    // The notes are taken from the notes box at the moment of writing.
    game_.WriteRecoveryCopy(recoveryPath(), noteLines());
  } catch (const InOutError&) {
    // A full disk or a folder that cannot be written: the next turn tries
    // again, and the game itself goes on.
  }
}

void TForm_main::OfferRecoveryCopy() {
  const std::filesystem::path path = recoveryPath();
  std::error_code ec;
  // No copy, or an error asking for it, means nothing to offer.
  if (!std::filesystem::exists(path, ec)) return;
  // Starts as unreadable, so an InOutError while reading leaves it that way.
  GameFileResult read = ReadFailure::Unreadable;
  try {
    read = ReadGameFile(path);
  } catch (const InOutError&) {
  }
  std::optional<std::size_t> type;
  // The copy's game type is looked up among the menu's types; an unreadable copy or an unknown
  // type removes it.
  if (read) type = savedGameType(read->DefinitionPath());
  if (!type) {
    // Nothing in it can be played again.
    removeRecoveryCopy();
    return;
  }
  const DateTimeParts at = DecodeDateTime(read->SavedAt());
  // The saved time is shown in the system's short date and time format.
  const QString when = QLocale::system().toString(
      QDateTime(QDate(at.year, at.month, at.day), QTime(at.hour, at.minute, at.second)), QLocale::ShortFormat);
  // The game type's name comes from its menu item, without the accelerator mark.
  const std::string typeName =
      WithoutAccelerator(ToStdString(gameTypeGroup_->actions()[static_cast<qsizetype>(*type)]->text()));
  QMessageBox question(QMessageBox::Question, text(text_id::RecoveryQuestionCaption),
                       ToQString(FillPlaceholders(context_.texts(text_id::RecoveryQuestion),
                                                  {typeName, ToStdString(when)})),
                       QMessageBox::Yes | QMessageBox::No, this);
  question.setObjectName(QStringLiteral("RecoveryQuestion"));
  // Only an explicit No lets the game go: Esc or the title bar continue it,
  // and a program ended while the question shows leaves the copy as it is.
  question.setEscapeButton(QMessageBox::Yes);
  const int answer = question.exec();
  if (answer == QMessageBox::No) {
    removeRecoveryCopy();
    return;
  }
  if (answer != QMessageBox::Yes) return;
  // Kept until the game is saved, won or let go: it is still the only copy.
  if (!loadGameFile(path, Game::Resumed::FromRecovery)) removeRecoveryCopy();
}

// The Ctrl+N shortcut can fire without the menu having opened, so its enabled state may be stale;
// these checks stand on their own.
void TForm_main::Novahra21Click() {
  if (!game_.GameTypeLoaded() || game_.GameRunning()) return;
  if (!OfferToSave()) return;
  hideSolution();
  // Label7 shows the computing text, painted at once, and a wait cursor is set, since NewGame runs
  // on this thread and nothing repaints until it returns.
  Label7->setText(text(text_id::AidsComputing));
  Label7->repaint();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The new game draws on the register of dealt squares and the context's random source, with the
  // unique-squares setting.
  game_.NewGame(*context_.squares, context_.random, settings_.uniqueSquares);
  QApplication::restoreOverrideCursor();
  Label7->setText(text(text_id::AidsTitle));
  refreshCells();
  refreshCaptions();
  refreshAids();
  refreshStatus();
  // Start is the next step: Space or Enter presses it.
  Button1->setFocus();
}

// Starting runs in two steps: BeginStart says whether a name must be asked and proposes one,
// FinishStart takes the answer; a cancelled prompt passes no answer.
void TForm_main::Button1Click() {
  const Game::StartRequest request =
      game_.BeginStart(settings_.playerName, context_.random);
  refreshCells();
  std::optional<std::string> answer;
  if (request.askName) {
    QInputDialog prompt(this);
    prompt.setObjectName(QStringLiteral("NamePrompt"));
    prompt.setWindowTitle(text(text_id::NameCaption));
    prompt.setLabelText(QString());
    prompt.setTextValue(ToQString(request.proposedName));
    // The typed name is limited to what AnsiTextValidator accepts.
    if (auto* edit = prompt.findChild<QLineEdit*>()) edit->setValidator(new AnsiTextValidator(edit));
    // Wide enough for its caption and a name of 32 characters.
    prompt.resize(320, prompt.sizeHint().height());
    if (prompt.exec() == QDialog::Accepted) answer = ToStdString(prompt.textValue());
  }
  // A started game closes the pause and solution windows and focuses the first empty cell;
  // otherwise the empty name is reported.
  if (game_.FinishStart(answer) == Game::StartResult::Started) {
    if (pauseWindow()->isVisible()) pauseWindow()->reject();
    hideSolution();
    refreshStatus();
    focusCell(game_.FirstEmptyCell());
  } else {
    refreshStatus();
    message(text_id::EmptyName, text_id::EmptyNameCaption, QMessageBox::Warning);
  }
}

void TForm_main::Button2Click() {
  game_.Stop();
  hideSolution();
  // A pause dialog that is open is closed, as after a start or a win.
  if (pauseWindow()->isVisible()) pauseWindow()->reject();
  refreshCells();
  refreshStatus();
}

void TForm_main::Button3Click() {
  hideSolution();
  game_.BeginPause();
  refreshStatus();
  // The pause dialog goes 58 and 105 pixels from the main frame's top-left corner.
  pauseWindow()->move(frameGeometry().left() + 58, frameGeometry().top() + 105);
  const bool ok = pauseWindow()->exec() == QDialog::Accepted;
  // The pause's TakenOffMs reaches game_ only when the dialog was accepted; otherwise 0.
  game_.EndPause(ok ? pauseWindow()->TakenOffMs() : 0);
  refreshStatus();
}

void TForm_main::Timer1Timer() {
  // ClockTick says whether the caption changed; repaint paints it at once, not at a later pass of
  // the event loop.
  if (game_.ClockTick()) {
    Label2->setText(ToQString(game_.ClockCaption()));
    Label2->repaint();
  }
}

void TForm_main::Timer2Timer() {
  // The blink only toggles the clock's visibility, as game_ reports it.
  game_.BlinkTick();
  Label2->setVisible(game_.ClockVisible());
}

void TForm_main::Timer3Timer() {
  Game::CheckOutcome outcome = game_.CheckTick();
  // Messages are refreshed at each check; only a win goes further.
  refreshMessages();
  if (!outcome.won) return;
  hideSolution();
  if (pauseWindow()->isVisible()) pauseWindow()->reject();
  refreshCells();
  refreshStatus();
  QMessageBox box(QMessageBox::Information, text(text_id::SolvedCaption), ToQString(outcome.winMessage),
                  QMessageBox::Ok, this);
  box.setObjectName(QStringLiteral("WinMessage"));
  box.exec();
  // The recovery copy goes only after the win message is closed, and gameWon follows only with a
  // solved record.
  removeRecoveryCopy();
  if (outcome.solved) emit gameWon(*outcome.solved);
}

void TForm_main::Subor11Click() {
  const FileMenuState menu = game_.FileMenu();
  Novahra21->setEnabled(menu.newGame);
  Ulozithru31->setEnabled(menu.saveGame);
  Nacitathru41->setEnabled(menu.loadGame);
  Ukazriesenie261->setEnabled(menu.showSolution);
  // The hint item follows the game's running state, as in refreshStatus.
  Napoveda1991->setEnabled(game_.GameRunning());
}

void TForm_main::Ukazriesenie261Click() {
  // The item's check mark has already flipped when this runs.
  if (!Ukazriesenie261->isChecked()) {
    solutionWindow()->hide();
    return;
  }
  const QRect main = frameGeometry();
  const QSize size = solutionWindow()->frameGeometry().size();
  // Right of the main window's centre by a sixth of its own width, centred vertically: a main
  // frame 800 x 460 at (100, 50) and a 300 x 300 solution window give (550, 130).
  solutionWindow()->move(main.left() + main.width() / 2 + size.width() / 6,
                  main.top() + main.height() / 2 - size.height() / 2);
  // The solution board is shown with the context's translation applied to it.
  solutionWindow()->ShowBoard(game_.ShowSolution(), context_.translate);
}

// ---------------------------------------------------------------- hint

void TForm_main::Napoveda1991Click() {
  // Only during a game; a hint of kind None changes nothing.
  if (!game_.GameRunning()) return;
  const GameHint hint = game_.TakeHint();
  if (hint.kind == GameHint::Kind::None) return;
  clearHintMark();
  // Cell 0 is no cell: the hint is shown without a mark.
  if (hint.cell != 0) {
    HintMark->setGeometry(cells_[static_cast<std::size_t>(CellIndex(hint.cell))]->geometry());
    HintMark->raise();
    HintMark->show();
  }
  // Each hint used is noted with the game's time; the notes keep only what a
  // saved game can hold.
  const std::string note = FillPlaceholders(context_.texts(text_id::HintNote), {game_.ClockCaption(), hint.text});
  // The note keeps only the characters KeepAnsiCharacters lets through.
  Memo2->appendPlainText(KeepAnsiCharacters(ToQString(note)));

  QMessageBox box(QMessageBox::Information, text(text_id::HintMenu), ToQString(hint.text), QMessageBox::Ok, this);
  box.setObjectName(QStringLiteral("HintMessage"));
  // Over the right part of the window, so the marked cell stays in sight.
  box.adjustSize();
  // The box goes 380, 110 from the frame's corner, pulled back inside the screen's free area: at x
  // 1700 a 400-wide box on a screen whose right is 1919 moves to 1519.
  QPoint at(frameGeometry().left() + 380, frameGeometry().top() + 110);
  if (const QScreen* screen = this->screen()) {
    const QRect area = screen->availableGeometry();
    at.setX(std::max(area.left(), std::min(at.x(), area.right() - box.frameGeometry().width())));
    at.setY(std::max(area.top(), std::min(at.y(), area.bottom() - box.frameGeometry().height())));
  }
  box.move(at);
  box.exec();
  // The mark's five seconds start when the box closes, not while it is open.
  if (HintMark->isVisible()) Timer5->start();
}

void TForm_main::Timer5Timer() { clearHintMark(); }

void TForm_main::clearHintMark() {
  // The timer stops too, so an old timeout cannot take away a later mark early.
  Timer5->stop();
  HintMark->hide();
}

// ---------------------------------------------------------------- saved games

std::vector<std::string> TForm_main::noteLines() const {
  QStringList lines = Memo2->toPlainText().split(QLatin1Char('\n'));
  // A text ending in a newline splits into a last empty line, which is dropped: "x\ny\n" gives two
  // notes, not three.
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  std::vector<std::string> notes;
  for (const QString& line : lines) notes.push_back(ToStdString(line));
  return notes;
}

bool TForm_main::Ulozithru31Click() {
  // The game, solution, pause window and controls are brought to their saved state before the
  // dialog opens.
  game_.PrepareSave(noteLines());
  hideSolution();
  if (pauseWindow()->isVisible()) pauseWindow()->reject();
  refreshCells();
  refreshStatus();

  const std::filesystem::path folder = context_.programFolder / folders::Sav;
  const DialogFolder dialogFolder(folder);
  // The proposed name comes from the game, using the clock's tick count, inside the SAV folder.
  QString proposed = dialogFolder.FileText(game_.ProposedSavePath(folder, context_.clock->TickCount()));
  // A name the file system cannot take is refused before anything is
  // written, and the dialog comes again with it to be mended. Cancel writes
  // nothing: the game keeps its unsaved progress.
  for (;;) {
    // A new dialog each turn of the loop; `proposed` carries a refused name into the next one.
    QFileDialog SD1(this, QString(), dialogFolder.Text(), QStringLiteral("(*.sav)"));
    SD1.setObjectName(QStringLiteral("SD1"));
    SD1.setOption(QFileDialog::DontUseNativeDialog);
    SD1.setAcceptMode(QFileDialog::AcceptSave);
    SD1.setFileMode(QFileDialog::AnyFile);
    // A typed name without an extension is saved as .sav, so the open dialog lists it.
    SD1.setDefaultSuffix(QStringLiteral("sav"));
    SD1.selectFile(proposed);
    // Cancel returns false, which OfferToSave passes on, so a close or a load is called off too.
    if (SD1.exec() != QDialog::Accepted || SD1.selectedFiles().isEmpty()) return false;
    proposed = SD1.selectedFiles().constFirst();
    const std::filesystem::path chosen = dialogFolder.FromDialog(proposed);
    if (SaveNameFits(chosen)) {
      game_.SaveTo(chosen);
      // A saved game no longer needs its recovery copy.
      removeRecoveryCopy();
      return true;
    }
    QMessageBox refused(QMessageBox::Warning, text(text_id::SaveQuestionCaption),
                        ToQString(FillPlaceholders(context_.texts(text_id::SaveNameRefused),
                                                   {chosen.filename().string()})),
                        QMessageBox::Ok, this);
    refused.setObjectName(QStringLiteral("SaveNameRefused"));
    refused.exec();
  }
}

std::optional<std::size_t> TForm_main::savedGameType(const std::string& definitionPath) const {
  std::vector<std::string> listed;
  // The DEF file names are passed in menu order, so the index found is an index into the group's
  // actions.
  for (const QAction* candidate : gameTypeGroup_->actions()) listed.push_back(ToStdString(candidate->data().toString()));
  return FindSavedGameType(definitionPath, listed, context_.programFolder / folders::Def);
}

void TForm_main::Nacitathru41Click() {
  if (!OfferToSave()) return;
  // Focus leaves any cell first, so its FocusOut handling runs now and not while the loaded game
  // replaces the cells.
  if (QWidget* focused = focusWidget()) focused->clearFocus();
  hideSolution();

  const QString argument = context_.commandLineArgument;
  const bool named = IsSavedGameName(ToStdString(argument));
  // A saved-game name on the command line is loaded directly until commandLineGameLoaded_ is set;
  // afterwards it is only preselected in the open dialog.
  const bool pending = named && !commandLineGameLoaded_;
  std::filesystem::path path;
  if (pending) {
    path = ToStdString(argument);
  } else {
    const DialogFolder folder(context_.programFolder / folders::Sav);
    QFileDialog OD1(this, QString(), folder.Text(), QStringLiteral("(*.sav)"));
    OD1.setObjectName(QStringLiteral("OD1"));
    OD1.setOption(QFileDialog::DontUseNativeDialog);
    OD1.setAcceptMode(QFileDialog::AcceptOpen);
    OD1.setFileMode(QFileDialog::ExistingFile);
    if (named) OD1.selectFile(argument);
    if (OD1.exec() != QDialog::Accepted || OD1.selectedFiles().isEmpty()) return;
    path = folder.FromDialog(OD1.selectedFiles().constFirst());
  }
  loadGameFile(path, Game::Resumed::FromSave);
}

bool TForm_main::loadGameFile(const std::filesystem::path& path, Game::Resumed from) {
  // The file is read and checked in a record of its own; the game in
  // progress changes only once everything needed to take it over is there.
  const GameFileResult read = ReadGameFile(path);
  // A file that does not read as a saved game changes nothing.
  if (!read) {
    message(text_id::NotASavedGame, text_id::NotASavedGameCaption, QMessageBox::Critical);
    return false;
  }
  // The file's game type must be one of the menu's types.
  const std::optional<std::size_t> found = savedGameType(read->DefinitionPath());
  if (!found) {
    message(text_id::DefinitionMissing, text_id::DefinitionMissingCaption, QMessageBox::Critical);
    return false;
  }
  QAction* item = gameTypeGroup_->actions()[static_cast<qsizetype>(*found)];
  x1Click(item);
  // x1Click may fail and keep another type; the game goes on only when this item is applied and
  // has a definition path.
  if (appliedType_ != item || game_.DefinitionPath().empty()) return false;

  // A copy of the record, so its save path may change without touching what was read.
  GameState record = *read;
  // A recovered game was never saved: the copy's own place is no name to
  // propose for it.
  if (from == Game::Resumed::FromRecovery && record.SavePath() == path.string()) record.SetSavePath({});
  // The notes box is filled before the game takes the record over.
  Memo2->setPlainText(ToQString(record.NotesText()));
  game_.TakeOverSaved(record, from);
  // The marks come from the marks file belonging to this game file.
  game_.SetMarks(ReadMarksFile(path));
  refreshAll();
  return true;
}

void TForm_main::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // Each time the window becomes active the command-line timer is armed.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) Timer4->start();
}

void TForm_main::Timer4Timer() {
  Timer4->stop();
  // Runs one second after each activation; commandLineGameLoaded_ is set even when the load was
  // cancelled, so the argument is used at most once this way.
  const QString argument = context_.commandLineArgument;
  if (!IsSavedGameName(ToStdString(argument)) || commandLineGameLoaded_) return;
  Nacitathru41Click();
  commandLineGameLoaded_ = true;
}

// Only a close that goes ahead emits closing; otherwise the event is ignored and the window stays.
void TForm_main::closeEvent(QCloseEvent* event) {
  try {
    if (!OfferToSave()) {
      // Cancel, Esc or a cancelled save dialog: the program stays open with
      // the game as it was.
      event->ignore();
      return;
    }
  } catch (...) {
    // The game could not be saved: the window stays open with the game
    // still counted as changed, and the error is shown.
    event->ignore();
    // ReportCurrentException shows the error caught here.
    ReportCurrentException();
    return;
  }
  emit closing();
  QMainWindow::closeEvent(event);
}

// ---------------------------------------------------------------- cells

void TForm_main::M1_R11Change(QLineEdit* cell, const QString& t) {
  game_.CellChanged(cell->property("Tag").toInt(), ToStdString(t));
  clearHintMark();
  Label39->setText(decimalProgress());
  Label39->repaint();
  refreshMarks();
  refreshHighlight();
}

// CellLeft says whether game_ changed the entry on leaving; then the cell shows game_'s text, and
// focus comes back to it on the next pass of the event loop, after Qt has finished moving focus
// away.
void TForm_main::M1_R11Exit(QLineEdit* cell) {
  const int code = cell->property("Tag").toInt();
  if (game_.CellLeft(code)) {
    cell->setText(ToQString(game_.Cell(code).text));
    Label39->setText(decimalProgress());
    QTimer::singleShot(0, cell, [cell] { cell->setFocus(); });
  }
}

bool TForm_main::CellKey(QLineEdit* cell, QKeyEvent* key) {
  const int code = cell->property("Tag").toInt();
  // Keypad and Shift do not count; any other modifier, Ctrl or Alt, leaves the key to Qt, so
  // Ctrl+Z reaches the menu item.
  const Qt::KeyboardModifiers modifiers = key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
  if (modifiers != Qt::NoModifier) return false;
  static const std::map<int, CellStep> steps = {
      {Qt::Key_Left, CellStep::Left}, {Qt::Key_Right, CellStep::Right}, {Qt::Key_Up, CellStep::Up},
      {Qt::Key_Down, CellStep::Down}, {Qt::Key_Tab, CellStep::Next},    {Qt::Key_Backtab, CellStep::Previous},
      {Qt::Key_Home, CellStep::First}, {Qt::Key_End, CellStep::Last}};
  if (const auto step = steps.find(key->key()); step != steps.end()) {
    // Shift only turns Tab around.
    const bool back = step->second == CellStep::Next && (key->modifiers() & Qt::ShiftModifier);
    focusCell(game_.FocusTarget(code, back ? CellStep::Previous : step->second));
    return true;
  }
  QString typed;
  // Pencil mode takes only 1 to 9, and only in an empty cell; the key is used up even when no mark
  // changed.
  if (key->key() >= Qt::Key_1 && key->key() <= Qt::Key_9 && Ceruzka1->isChecked() && cell->text().isEmpty()) {
    // In pencil mode a digit in an empty cell turns its mark on or off.
    if (game_.ToggleMark(code, key->key() - Qt::Key_0)) refreshMarks();
    return true;
  }
  // 0 to 9 become the typed digit: Key_7 gives "7"; any key other than these, Backspace and Delete
  // goes on to the cell.
  if (key->key() >= Qt::Key_0 && key->key() <= Qt::Key_9)
    typed = QString(QChar('0' + (key->key() - Qt::Key_0)));
  else if (key->key() != Qt::Key_Backspace && key->key() != Qt::Key_Delete)
    return false;
  // A digit replaces the one in the cell; Backspace and Delete empty it.
  if (cell->isReadOnly() || !cell->isEnabled() || cell->text() == typed) return true;
  cell->setText(typed);
  // setText does not fire textEdited, so the change is passed on by hand; returning true keeps the
  // cell from inserting the key as well.
  M1_R11Change(cell, typed);
  return true;
}

void TForm_main::refreshMarks() {
  for (int i = 0; i < kCellCount; ++i) {
    const std::uint16_t marks = game_.Marks()[static_cast<std::size_t>(i)];
    QString text;
    // The set digits, 1 to 9, joined by spaces: marks 2, 5 and 9 show "2 5 9"; shown only while
    // the cell is empty.
    for (int d = 1; d <= 9; ++d)
      if (HasMark(marks, d)) text += (text.isEmpty() ? QString() : QStringLiteral(" ")) + QString::number(d);
    QLabel* label = marks_[static_cast<std::size_t>(i)];
    label->setText(text);
    label->setVisible(!text.isEmpty() && cells_[static_cast<std::size_t>(i)]->text().isEmpty());
  }
}

void TForm_main::applySettings(const PlaySettings& settings) {
  // The settings are kept for the next new game and start, and whether marks follow entries goes
  // to game_ now.
  settings_ = settings;
  game_.SetMarksFollowEntries(settings_.marksFollowEntries);
  refreshHighlight();
}

void TForm_main::refreshHighlight() {
  const bool on = settings_.digitHighlight;
  // highlightCode_ is the code of the cell last focused; with the highlight off, 0 is passed.
  const std::array<bool, kCellCount> same = game_.SameDigitCells(on ? highlightCode_ : 0);
  // A palette the cell already has is not set again.
  for (int i = 0; i < kCellCount; ++i)
    cells_[static_cast<std::size_t>(i)]->setPalette(same[static_cast<std::size_t>(i)] ? highlightedCell_ : plainCell_);
}

void TForm_main::focusCell(int code) {
  // A value that is no cell code is ignored.
  if (IsCellCode(code)) cells_[static_cast<std::size_t>(CellIndex(code))]->setFocus(Qt::TabFocusReason);
}

void TForm_main::MoveClick(int code) {
  // An undo or redo that gives no cell code changes nothing here.
  if (!IsCellCode(code)) return;
  refreshCells();
  focusCell(code);
}

bool TForm_main::eventFilter(QObject* watched, QEvent* event) {
  // A cell's own undo would bypass the game: its keys go to the menu items.
  if (event->type() == QEvent::ShortcutOverride)
    if (auto* key = static_cast<QKeyEvent*>(event); key->matches(QKeySequence::Undo) ||
                                                     key->matches(QKeySequence::Redo) ||
                                                     key->keyCombination() == (Qt::CTRL | Qt::Key_Y))
      if (qobject_cast<QLineEdit*>(watched) && watched->property("Tag").isValid()) return true;
  // Each focused cell becomes the digit to highlight.
  if (event->type() == QEvent::FocusIn)
    if (auto* cell = qobject_cast<QLineEdit*>(watched); cell && cell->property("Tag").isValid()) {
      highlightCode_ = cell->property("Tag").toInt();
      RunGuarded([this] { refreshHighlight(); });
    }
  if (event->type() == QEvent::KeyPress)
    if (auto* cell = qobject_cast<QLineEdit*>(watched); cell && cell->property("Tag").isValid()) {
      bool handled = false;
      // A key CellKey used stops here; otherwise the cell handles it as usual.
      RunGuarded([&] { handled = CellKey(cell, static_cast<QKeyEvent*>(event)); });
      if (handled) return true;
    }
  // Leaving a cell lets the game settle its entry (M1_R11Exit).
  if (event->type() == QEvent::FocusOut)
    if (auto* cell = qobject_cast<QLineEdit*>(watched); cell && cell->property("Tag").isValid())
      RunGuarded([this, cell] { M1_R11Exit(cell); });
  return QMainWindow::eventFilter(watched, event);
}

}  // namespace pexo::ui
