/*
 * Runs the modal game-type editor, a dialog that holds one GameTypeDesign in design_ and reads or
 * writes it as a definition file. The DesignBoard, the side label boxes, the diagonal boxes, the
 * reveal radios and the level rows all edit that design. Each of their handlers edits design_ and
 * then calls changed(), which marks it modified, recomputes the problems, redraws every derived
 * control through refreshDerived() and restarts the delayed count of figures. The figures are
 * measured on a worker thread that startFigures() launches, and results come back through queued
 * calls that are dropped once generation_ has moved on. stopFigures() joins that thread before a
 * new design is loaded and before the dialog closes or is destroyed.
 */
#include "ui/gametypes/game_type_editor.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTimer>
#include <algorithm>
#include <set>
#include <system_error>
#include <utility>

#include "engine/board/board.h"
#include "engine/board/reveal.h"
#include "engine/formats/definition_container.h"
#include "engine/gametypes/design_problem_text.h"
#include "engine/gametypes/gametype_editing.h"
#include "engine/language/language.h"
#include "ui/app/accessibility.h"
#include "ui/app/fonts.h"
#include "ui/app/handler_guard.h"
#include "ui/app/help_popup.h"
#include "ui/app/object_names.h"
#include "ui/app/qt_text.h"
#include "ui/gametypes/design_board.h"

namespace pexo::ui {

namespace names = object_name::game_type_editor;

// The grades of a level's single-solution deals as five small bars, 1 (easy)
// to 5, each as high as its share.
class GradeBars : public QWidget {
 public:
  explicit GradeBars(QWidget* parent) : QWidget(parent) {}
  // Besides keeping the counts, builds the screen-reader description, e.g. {3, 1, 0, 0, 2} gives
  // "1: 3, 2: 1, 3: 0, 4: 0, 5: 2"; when every count is zero the description is empty.
  void setGrades(const std::array<int, 5>& grades) {
    grades_ = grades;
    int total = 0;
    for (int g : grades) total += g;
    QStringList parts;
    for (std::size_t g = 0; g < grades.size(); ++g)
      parts << QStringLiteral("%1: %2").arg(g + 1).arg(grades[g]);
    setAccessibleDescription(total ? parts.join(QStringLiteral(", ")) : QString());
    update();
  }

 protected:
  // Bars are scaled to the largest count, so the tallest bar always fills barRoom; when every
  // count is zero, every bar has height 0 and only the digits are drawn.
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    int most = 0;
    for (int g : grades_) most = std::max(most, g);
    // Each grade gets a fifth of the width, e.g. 96 px wide gives slots of 19 px, and each bar is
    // inset 3 px on both sides.
    const int slot = width() / 5;
    const int digitHeight = 10;
    // The digit row takes the bottom 10 px, with 1 px between it and the bars, e.g. 23 px high
    // leaves 12 px for bars.
    const int barRoom = height() - digitHeight - 1;
    painter.setFont(PixelFont(9));
    for (int g = 0; g < 5; ++g) {
      const int x = g * slot;
      // A nonzero count is raised to at least 1 px, e.g. count 1 of most 20 in 12 px gives 12 * 1
      // / 20 = 0, then 1; with most 6, a count of 3 gives 6 px.
      const int h = most ? std::max(grades_[static_cast<std::size_t>(g)] ? 1 : 0,
                                    barRoom * grades_[static_cast<std::size_t>(g)] / most)
                         : 0;
      // Bars grow upward from the bottom of barRoom, so the fill starts at barRoom - h.
      painter.fillRect(x + 3, barRoom - h, slot - 6, h, palette().color(QPalette::Highlight));
      painter.setPen(palette().color(QPalette::WindowText));
      painter.drawText(QRect(x, barRoom + 1, slot, digitHeight), Qt::AlignCenter, QString::number(g + 1));
    }
  }

 private:
  std::array<int, 5> grades_{};
};

namespace {

// Indexed by side number; the letter goes into the object name of each label box, e.g. side 2,
// item 3 is named with the prefix followed by "T3".
constexpr std::array<char, kSideCount> kSideLetters = {'L', 'R', 'T', 'B'};
// The figures are counted once the player has stopped drawing for this long.
constexpr int kFiguresDelay = 150;

}  // namespace

GameTypeEditor::GameTypeEditor(Folders folders, std::function<void(QWidget*)> translate, TextLookup texts,
                               QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint),
      folders_(std::move(folders)),
      translate_(std::move(translate)),
      texts_(std::move(texts)) {
  setObjectName(names::kGameTypeEditor);
  setWindowTitle(QStringLiteral("Manazer typov hier~72"));
  // The size is fixed because every child is placed at absolute coordinates below.
  setFixedSize(740, 474);
  setModal(true);
  setFont(PixelFont(11));
  // Single-shot and restarted by scheduleFigures(), so a run of quick edits starts only one
  // measurement, kFiguresDelay ms after the last edit.
  figuresTimer_ = new QTimer(this);
  figuresTimer_->setSingleShot(true);
  figuresTimer_->setInterval(kFiguresDelay);
  connect(figuresTimer_, &QTimer::timeout, this, Guarded(this, &GameTypeEditor::startFigures));
  createControls();
  connect(AddHelpPopup(this), &QAction::triggered, this, Guarded([this] { emit helpRequested(kHelpTopic); }));
  // types_ must be filled before newType(), which picks an id that no listed type uses.
  listTypes();
  newType();
}

// Joins the worker thread before any member goes away, since that thread uses stopFigures_ and
// posts calls back to this object.
GameTypeEditor::~GameTypeEditor() { stopFigures(); }

// Without a lookup function every text is empty.
QString GameTypeEditor::text(int id) const { return texts_ ? ToQString(texts_(id)) : QString(); }

void GameTypeEditor::createControls() {
  createBoardSide();

  auto* nameLabel = new QLabel(QStringLiteral("Názov:~290"), this);
  nameLabel->setObjectName(names::kNameLabel);
  nameLabel->setGeometry(348, 10, 90, 15);
  nameEdit_ = new QLineEdit(this);
  nameEdit_->setObjectName(names::kNameEdit);
  nameEdit_->setGeometry(440, 6, 292, 22);
  nameLabel->setBuddy(nameEdit_);
  // textEdited fires only for the player's typing, not for setText() in showDesign(), so showing a
  // design never marks it modified.
  connect(nameEdit_, &QLineEdit::textEdited, this, Guarded([this](const QString& name) {
    design_.name = ToStdString(name);
    changed();
  }));

  auto* idLabel = new QLabel(QStringLiteral("Číslo typu:~291"), this);
  idLabel->setObjectName(names::kIdLabel);
  idLabel->setGeometry(348, 38, 90, 15);
  idEdit_ = new QLineEdit(this);
  idEdit_->setObjectName(names::kIdEdit);
  idEdit_->setGeometry(440, 34, 120, 22);
  // At most 18 digits, so toLongLong() cannot overflow a 64-bit id; an empty field gives 0.
  idEdit_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,18}")), idEdit_));
  idLabel->setBuddy(idEdit_);
  connect(idEdit_, &QLineEdit::textEdited, this, Guarded([this](const QString& id) {
    design_.id = id.toLongLong();
    changed();
  }));

  auto* reveal = new QGroupBox(QStringLiteral("Odkryté políčka~292"), this);
  reveal->setObjectName(names::kRevealGroup);
  reveal->setGeometry(348, 62, 384, 62);
  randomRevealRadio_ = new QRadioButton(QStringLiteral("Náhodné, koľko určí úroveň~293"), reveal);
  randomRevealRadio_->setObjectName(names::kRandomRevealRadio);
  randomRevealRadio_->setGeometry(8, 20, 368, 18);
  patternRevealRadio_ = new QRadioButton(QStringLiteral("Vždy tie isté (vzor)~294"), reveal);
  patternRevealRadio_->setObjectName(names::kPatternRevealRadio);
  patternRevealRadio_->setGeometry(8, 40, 368, 18);
  // clicked fires only on the player's click; onRevealKindChanged itself ignores a click that
  // leaves the kind unchanged.
  for (QRadioButton* radio : {randomRevealRadio_, patternRevealRadio_})
    connect(radio, &QRadioButton::clicked, this, Guarded(this, &GameTypeEditor::onRevealKindChanged));

  createLevels();

  auto* problems = new QGroupBox(QStringLiteral("Čo treba opraviť~306"), this);
  problems->setObjectName(names::kProblemsGroup);
  problems->setGeometry(348, 304, 384, 104);
  problemList_ = new QListWidget(problems);
  problemList_->setObjectName(names::kProblemList);
  problemList_->setGeometry(8, 20, 368, 78);
  // A list is not named by its group's title: it says it itself.
  problemList_->setAccessibleName(problems->title());
  problemList_->setWordWrap(true);
  // A chosen row marks only that problem's cells; with no row (-1), or with the lone "no problems"
  // row (row 0 of an empty problems_), all problem cells are marked, which is none in the latter
  // case.
  connect(problemList_, &QListWidget::currentRowChanged, this, Guarded([this](int row) {
    std::vector<int> cells;
    if (row >= 0 && static_cast<std::size_t>(row) < problems_.size())
      cells = problems_[static_cast<std::size_t>(row)].cells;
    else
      for (const DesignProblem& p : problems_) cells.insert(cells.end(), p.cells.begin(), p.cells.end());
    board_->setMarked(cells);
  }));

  statusLabel_ = new QLabel(this);
  statusLabel_->setObjectName(names::kStatusLabel);
  statusLabel_->setGeometry(8, 412, 724, 22);
  statusLabel_->setWordWrap(true);

  // Every button sits on the bottom row at y 442; only the x position and the width differ.
  auto button = [this](const QString& caption, const char* name, int x, int width) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(x, 442, width, 24);
    return b;
  };
  // A new type replaces the current one only after mayDiscard() agrees.
  connect(button(QStringLiteral("Nový~308"), names::kNewButton, 8, 84), &QPushButton::clicked, this,
          Guarded([this] {
            if (mayDiscard()) newType();
          }));
  QPushButton* open = button(QStringLiteral("Otvoriť~309"), names::kOpenButton, 98, 96);
  // The menu is filled on aboutToShow, so it lists the files as they are on disk when it opens.
  openMenu_ = new QMenu(open);
  openMenu_->setObjectName(names::kOpenMenu);
  open->setMenu(openMenu_);
  connect(openMenu_, &QMenu::aboutToShow, this, Guarded(this, &GameTypeEditor::fillOpenMenu));
  saveButton_ = button(QStringLiteral("Uložiť~310"), names::kSaveButton, 410, 84);
  connect(saveButton_, &QPushButton::clicked, this, Guarded([this] { save(); }));
  connect(button(QStringLiteral("Uložiť ako nový~311"), names::kSaveAsButton, 500, 150), &QPushButton::clicked,
          this, Guarded([this] { saveAsNew(); }));
  // Goes through the overridden reject(), which asks about unsaved changes and stops the count.
  connect(button(QStringLiteral("Zavrieť~312"), names::kCloseButton, 656, 76), &QPushButton::clicked, this,
          &GameTypeEditor::reject);
}

void GameTypeEditor::createBoardSide() {
  board_ = new DesignBoard(this);
  board_->setObjectName(names::kBoard);
  const int boardX = 60, boardY = 34;
  // The board's top-left corner is at (60, 34), and the label boxes below are placed relative to
  // it.
  board_->setGeometry(QRect(QPoint(boardX, boardY), board_->sizeHint()));
  const int step = DesignBoard::kCellSize;
  for (int side = 0; side < kSideCount; ++side) {
    for (int item = 0; item < kSideItems; ++item) {
      auto* box = new QComboBox(this);
      box->setObjectName(QStringLiteral("%1%2%3")
                             .arg(QString::fromLatin1(names::kLabelBoxPrefix))
                             .arg(QChar::fromLatin1(kSideLetters[static_cast<std::size_t>(side)]))
                             .arg(item + 1));
      // Offset along the edge for item i is 2 + 44 * i, e.g. 2 for item 0 and 178 for item 4, so
      // each box lines up with its row or column of cells.
      const int along = 2 + item * step;
      switch (static_cast<Side>(side)) {
        case Side::Left: box->setGeometry(6, boardY + along + 11, 50, 22); break;
        // Right boxes start 8 px past the board's five columns: 60 + 5 * 44 + 8 = 288.
        case Side::Right: box->setGeometry(boardX + 5 * step + 8, boardY + along + 11, 50, 22); break;
        case Side::Top: box->setGeometry(boardX + along, 8, step - 2, 22); break;
        case Side::Bottom: box->setGeometry(boardX + along, boardY + 5 * step + 8, step - 2, 22); break;
      }
      labelBoxes_[static_cast<std::size_t>(side)][static_cast<std::size_t>(item)] = box;
      // activated fires only on the player's choice, and refreshLabelBoxes() blocks signals while
      // it refills, so the rebuild never writes back.
      connect(box, &QComboBox::activated, this, Guarded([this, box, side, item](int index) {
        // Item data holds the cage letter as an int, and 0 for the dash, so picking the dash
        // stores no cage for that label.
        SetLabelCage(design_, side, item, static_cast<char>(box->itemData(index).toInt()));
        changed();
      }));
    }
  }

  diagonal1Box_ = new QCheckBox(QStringLiteral("Súčet hlavnej uhlopriečky~297"), this);
  diagonal1Box_->setObjectName(names::kDiagonal1Box);
  diagonal1Box_->setGeometry(8, 296, 330, 18);
  diagonal2Box_ = new QCheckBox(QStringLiteral("Súčet vedľajšej uhlopriečky~298"), this);
  diagonal2Box_->setObjectName(names::kDiagonal2Box);
  diagonal2Box_->setGeometry(8, 316, 330, 18);
  // clicked rather than toggled, so setChecked() in showDesign() does not count as an edit.
  connect(diagonal1Box_, &QCheckBox::clicked, this, Guarded([this](bool on) {
    design_.diagonal1 = on;
    changed();
  }));
  connect(diagonal2Box_, &QCheckBox::clicked, this, Guarded([this](bool on) {
    design_.diagonal2 = on;
    changed();
  }));

  drawCagesRadio_ = new QRadioButton(QStringLiteral("Kresliť klietky~295"), this);
  drawCagesRadio_->setObjectName(names::kDrawCagesRadio);
  drawCagesRadio_->setGeometry(8, 342, 160, 18);
  drawPatternRadio_ = new QRadioButton(QStringLiteral("Kresliť vzor~296"), this);
  drawPatternRadio_->setObjectName(names::kDrawPatternRadio);
  drawPatternRadio_->setGeometry(172, 342, 166, 18);
  drawCagesRadio_->setChecked(true);
  // toggled fires for programmatic changes too: when showDesign() checks the cages radio, the
  // exclusive pattern radio turns off and the board leaves pattern mode.
  connect(drawPatternRadio_, &QRadioButton::toggled, this,
          Guarded([this](bool on) { board_->setPatternMode(on); }));

  auto* keys = new QLabel(QStringLiteral("Šípky: pohyb · Medzerník: pridať do klietky · N: nová klietka · Delete: odobrať~315"), this);
  keys->setObjectName(names::kKeysLabel);
  keys->setGeometry(8, 366, 330, 40);
  keys->setWordWrap(true);
  keys->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  connect(board_, &DesignBoard::cellPressed, this, Guarded(this, &GameTypeEditor::onCellPressed));
  connect(board_, &DesignBoard::cellDragged, this, Guarded(this, &GameTypeEditor::onCellDragged));
  connect(board_, &DesignBoard::cellReleased, this, Guarded(this, &GameTypeEditor::onCellReleased));
  connect(board_, &DesignBoard::addRequested, this, Guarded(this, &GameTypeEditor::onAddRequested));
  connect(board_, &DesignBoard::newCageRequested, this, Guarded(this, &GameTypeEditor::onNewCageRequested));
  // A cell in no cage is ignored, so Delete on an empty cell does not mark the design modified.
  connect(board_, &DesignBoard::removeRequested, this, Guarded([this](int cell) {
    if (CageOfCell(design_, cell) == kNoCage) return;
    TakeCellOutOfCage(design_, cell);
    changed();
  }));
  connect(board_, &DesignBoard::revealToggled, this, Guarded(this, &GameTypeEditor::onRevealToggled));
  // A cursor move changes nothing in the design, only what a screen reader says for the board.
  connect(board_, &DesignBoard::cursorMoved, this, Guarded([this] { refreshSpokenBoard(); }));
}

void GameTypeEditor::createLevels() {
  auto* levels = new QGroupBox(QStringLiteral("Úrovne~299"), this);
  levels->setObjectName(names::kLevelsGroup);
  levels->setGeometry(348, 130, 384, 168);
  auto header = [levels](const QString& caption, const char* name, int x, int width) {
    auto* label = new QLabel(caption, levels);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(x, 18, width, 15);
  };
  header(QStringLiteral("Úroveň~300"), names::kLevelHeader, 8, 104);
  header(QStringLiteral("Políčka~301"), names::kCellsHeader, 114, 58);
  header(QStringLiteral("Jedno riešenie~302"), names::kSingleHeader, 178, 96);
  header(QStringLiteral("Náročnosť 1 – 5~303"), names::kGradesHeader, 278, 100);
  static constexpr std::array<const char*, kDifficultyLevels> kLevelCaptions = {
      "Lahka~31", "Stredne tazka~32", "Tazka~33", "Velmi tazka~34", "Ultra tazka~12"};
  for (int level = 1; level <= kDifficultyLevels; ++level) {
    const std::size_t i = static_cast<std::size_t>(level - 1);
    // Rows are 25 px apart from y 38, so level 5 sits at 138, inside the 168 px group.
    const int y = 38 + (level - 1) * 25;
    auto* box = new QCheckBox(QString::fromLatin1(kLevelCaptions[i]), levels);
    box->setObjectName(QStringLiteral("%1%2").arg(QString::fromLatin1(names::kLevelBoxPrefix)).arg(level));
    box->setGeometry(8, y + 2, 104, 18);
    auto* cells = new QSpinBox(levels);
    cells->setObjectName(QStringLiteral("%1%2").arg(QString::fromLatin1(names::kLevelCellsPrefix)).arg(level));
    cells->setGeometry(114, y, 48, 22);
    auto* single = new QLabel(levels);
    single->setObjectName(QStringLiteral("%1%2").arg(QString::fromLatin1(names::kLevelSinglePrefix)).arg(level));
    single->setGeometry(178, y + 4, 96, 15);
    auto* grades = new GradeBars(levels);
    grades->setObjectName(QStringLiteral("%1%2").arg(QString::fromLatin1(names::kLevelGradesPrefix)).arg(level));
    grades->setGeometry(280, y, 96, 23);
    levelBoxes_[i] = box;
    levelCells_[i] = cells;
    levelSingle_[i] = single;
    levelGrades_[i] = grades;
    // Both the check box and the spin box go to onLevelChanged(), which reads both controls again.
    connect(box, &QCheckBox::clicked, this, Guarded([this, level] { onLevelChanged(level); }));
    connect(cells, &QSpinBox::valueChanged, this, Guarded([this, level] { onLevelChanged(level); }));
  }
}

// Each time the dialog appears, translate_ passes over the widgets first, and then the design is
// shown again.
void GameTypeEditor::showEvent(QShowEvent* event) {
  // A translated caption carries no id, so a second pass changes nothing.
  if (translate_) RunGuarded([this] { translate_(this); });
  QDialog::showEvent(event);
  RunGuarded([this] { showDesign(); });
}

// ---------------------------------------------------------------- the design

void GameTypeEditor::newType() {
  // The running count is stopped before design_ is replaced; startFigures() below then measures
  // the fresh design.
  stopFigures();
  design_ = EmptyDesign();
  // The new type's number is one that no listed type has.
  design_.id = NewGameTypeId(allIds());
  file_.reset();
  modified_ = false;
  currentCage_ = 0;
  savedNote_.clear();
  showDesign();
  startFigures();
}

// Returns false and leaves the current design untouched when the file cannot be read or is not a
// design this editor can show; the second message names the type.
bool GameTypeEditor::openFile(const std::filesystem::path& path) {
  const ReadResult<GameDefinition> definition = ReadGameDefinition(path);
  if (!definition) {
    message(text_id::GameTypeUnreadable, QString(), true);
    return false;
  }
  std::optional<GameTypeDesign> design = DesignOfDefinition(*definition);
  if (!design) {
    message(text_id::editor::CannotOpen, ToQString(definition->name), true);
    return false;
  }
  // The current design is replaced only after both checks have passed.
  stopFigures();
  design_ = std::move(*design);
  file_ = path;
  modified_ = false;
  currentCage_ = 0;
  savedNote_.clear();
  showDesign();
  startFigures();
  return true;
}

// Clearing savedNote_ makes the status line fall back to the file or new-type text until the next
// save.
void GameTypeEditor::changed() {
  modified_ = true;
  savedNote_.clear();
  refreshDerived();
  scheduleFigures();
}

// problems_ is computed first because refreshProblems() and the board marks read it; otherIds()
// leaves out the open file, so the type does not clash with its own number.
void GameTypeEditor::refreshDerived() {
  problems_ = CheckGameTypeDesign(design_, otherIds());
  board_->setDesign(design_);
  board_->setCurrentCage(currentCage_);
  refreshLabelBoxes();
  refreshProblems();
  refreshStatus();
  refreshSpokenBoard();
}

// Pushes design_ into the controls without triggering their edit handlers: setText and setChecked
// do not fire textEdited or clicked, and the spin boxes are blocked.
void GameTypeEditor::showDesign() {
  nameEdit_->setText(ToQString(design_.name));
  idEdit_->setText(QString::number(design_.id));
  diagonal1Box_->setChecked(design_.diagonal1);
  diagonal2Box_->setChecked(design_.diagonal2);
  randomRevealRadio_->setChecked(!design_.patternReveal);
  patternRevealRadio_->setChecked(design_.patternReveal);
  drawPatternRadio_->setEnabled(design_.patternReveal);
  // A random reveal has no pattern to draw, so the board goes back to drawing cages.
  if (!design_.patternReveal) drawCagesRadio_->setChecked(true);
  const std::array<int, kDifficultyLevels> cells = LevelCells(design_);
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const QSignalBlocker quiet(levelCells_[i]);
    // Pattern reveal allows 1 to 9 cells per level; random reveal starts at kFewestRevealedCells.
    levelCells_[i]->setRange(design_.patternReveal ? 1 : kFewestRevealedCells, 9);
    levelBoxes_[i]->setChecked(cells[i] > 0);
    // A level that is off keeps its spin box's old value, which is used again when the level is
    // checked.
    if (cells[i] > 0) levelCells_[i]->setValue(cells[i]);
    levelCells_[i]->setEnabled(cells[i] > 0);
  }
  refreshDerived();
  // Shows the figures already stored in figures_, after refreshDerived() has set up the rest.
  for (int level = 1; level <= kDifficultyLevels; ++level)
    showFigures(level, figures_[static_cast<std::size_t>(level - 1)]);
}

// Each box is rebuilt from scratch: item 0 is the dash with data 0, followed by one item per cage
// letter.
void GameTypeEditor::refreshLabelBoxes() {
  const std::vector<char> cages = CageLetters(design_);
  for (int side = 0; side < kSideCount; ++side) {
    for (int item = 0; item < kSideItems; ++item) {
      QComboBox* box = labelBoxes_[static_cast<std::size_t>(side)][static_cast<std::size_t>(item)];
      const QSignalBlocker quiet(box);
      box->clear();
      box->addItem(QStringLiteral("\u2013"), 0);
      box->setItemData(0, text(text_id::editor::NoSum), Qt::AccessibleTextRole);
      std::vector<char> letters = cages;
      // A label pointing at a cage that is gone keeps showing its letter, so
      // that the problem it names can be seen and put right.
      const char chosen = LabelCageAt(design_, side, item);
      if (chosen && std::find(letters.begin(), letters.end(), chosen) == letters.end()) letters.push_back(chosen);
      for (char letter : letters) {
        box->addItem(QString(QChar::fromLatin1(letter)), static_cast<int>(letter));
        box->setItemData(box->count() - 1, filled(text_id::editor::CageItem, QString(QChar::fromLatin1(letter))),
                         Qt::AccessibleTextRole);
      }
      // findData() gives -1 for a letter that is not listed; std::max turns that into the dash,
      // which is also where a label with no cage (0) lands.
      box->setCurrentIndex(std::max(0, box->findData(static_cast<int>(chosen))));
      box->setAccessibleName(texts_ ? ToQString(LabelPlaceText(side, item, texts_)) : QString());
    }
  }
}

void GameTypeEditor::refreshProblems() {
  // Signals are blocked so that clearing and refilling the list does not fire currentRowChanged.
  const QSignalBlocker quiet(problemList_);
  problemList_->clear();
  std::vector<int> cells;
  for (const DesignProblem& p : problems_) {
    problemList_->addItem(texts_ ? ToQString(DescribeDesignProblem(p, design_, texts_)) : QString());
    cells.insert(cells.end(), p.cells.begin(), p.cells.end());
  }
  if (problems_.empty()) {
    problemList_->addItem(text(text_id::editor::NoProblems));
    // With no problems, the list holds one enabled but unselectable row, so it cannot be chosen as
    // a problem.
    problemList_->item(0)->setFlags(Qt::ItemIsEnabled);
  }
  board_->setMarked(cells);
}

// A note from the last save wins; otherwise a never-saved type, a file the player may overwrite
// and any other file each get their own text.
void GameTypeEditor::refreshStatus() {
  QString status = savedNote_;
  if (status.isEmpty()) {
    if (!file_) {
      status = text(text_id::editor::NewTypeStatus);
    } else {
      const QString name = QString::fromStdString(file_->filename().string());
      status = filled(MayOverwriteGameTypeFile(folders_, *file_) ? text_id::editor::FileStatus : text_id::editor::ShippedStatus, name);
    }
  }
  statusLabel_->setText(status);
}

void GameTypeEditor::refreshSpokenBoard() {
  if (!texts_) return;
  // The board is one control to a screen reader: its name is the cursor's
  // cell, its row and column, its cage and whether the pattern reveals it.
  const int cell = board_->cursorCell();
  const char cage = CageOfCell(design_, cell);
  std::string holds = cage == kNoCage ? texts_(text_id::access::EditorNoCage)
                                      : FillPlaceholders(texts_(text_id::editor::CageItem), {std::string(1, cage)});
  // Pattern cells are mentioned only when the type uses the pattern reveal.
  if (design_.patternReveal && design_.pattern[static_cast<std::size_t>(CellIndex(cell))])
    holds += ", " + texts_(text_id::access::EditorPatternCell);
  SetSpokenName(board_, ToQString(FillPlaceholders(texts_(text_id::access::Cell),
                                                   {std::to_string(RowOf(cell)), std::to_string(ColumnOf(cell)), holds})));
  SetSpokenDescription(board_, text(text_id::editor::KeysHint));
}

// ---------------------------------------------------------------- drawing

void GameTypeEditor::onCellPressed(int cell) {
  // A press in a cage makes that cage current; a press on an empty cell starts a new cage with
  // that cell, so a drag from there extends the new cage.
  const char cage = CageOfCell(design_, cell);
  // Kept for the release: only a press that began inside a cage can turn into a click that removes
  // the cell.
  pressWasInCage_ = cage != kNoCage;
  if (pressWasInCage_) {
    currentCage_ = cage;
    board_->setCurrentCage(cage);
    return;
  }
  onNewCageRequested(cell);
}

void GameTypeEditor::onCellDragged(int cell) {
  // Does nothing without a current cage, or when the cell is already in it, so passing over the
  // cage's own cells marks nothing as changed.
  if (!currentCage_ || CageOfCell(design_, cell) == currentCage_) return;
  PutCellInCage(design_, cell, currentCage_);
  changed();
}

void GameTypeEditor::onCellReleased(int cell, bool moved) {
  // A click on a cell of a cage takes it out of the cage.
  if (moved || !pressWasInCage_) return;
  TakeCellOutOfCage(design_, cell);
  changed();
}

// Adds the cell to the current cage, or makes the cell's cage current when the cell already has
// one.
void GameTypeEditor::onAddRequested(int cell) {
  const char cage = CageOfCell(design_, cell);
  if (cage != kNoCage) {
    // A cell of a cage makes its cage the one cells are added to.
    currentCage_ = cage;
    board_->setCurrentCage(cage);
    return;
  }
  const std::vector<char> cages = CageLetters(design_);
  // Starts a new cage when none is current or the current cage has lost all its cells, e.g. cage B
  // after its last cell was deleted is no longer in CageLetters.
  if (!currentCage_ || std::find(cages.begin(), cages.end(), currentCage_) == cages.end())
    return onNewCageRequested(cell);
  PutCellInCage(design_, cell, currentCage_);
  changed();
}

void GameTypeEditor::onNewCageRequested(int cell) {
  // A zero letter means no cage can be started, and the design stays as it is.
  const char letter = FreshCageLetter(design_);
  if (!letter) return;
  PutCellInCage(design_, cell, letter);
  currentCage_ = letter;
  changed();
}

void GameTypeEditor::onRevealToggled(int cell) {
  // Ignored under the random reveal, since there the pattern is not used.
  if (!design_.patternReveal) return;
  bool& revealed = design_.pattern[static_cast<std::size_t>(CellIndex(cell))];
  revealed = !revealed;
  changed();
}

void GameTypeEditor::onLevelChanged(int level) {
  const std::size_t i = static_cast<std::size_t>(level - 1);
  const bool offered = levelBoxes_[i]->isChecked();
  levelCells_[i]->setEnabled(offered);
  // A level that is off is stored with 0 cells; its spin box is disabled but keeps its value.
  SetLevelCells(design_, level, offered ? levelCells_[i]->value() : 0);
  changed();
}

void GameTypeEditor::onRevealKindChanged() {
  const bool pattern = patternRevealRadio_->isChecked();
  // Clicking the radio that is already checked changes nothing.
  if (pattern == design_.patternReveal) return;
  design_.patternReveal = pattern;
  drawPatternRadio_->setEnabled(pattern);
  if (!pattern) drawCagesRadio_->setChecked(true);
  // The spin boxes' ranges follow the reveal; a level keeps its cells where
  // the new range has them.
  for (int level = 1; level <= kDifficultyLevels; ++level) {
    QSpinBox* cells = levelCells_[static_cast<std::size_t>(level - 1)];
    const QSignalBlocker quiet(cells);
    // setRange() clamps the value into the new range, e.g. 1 pattern cell rises to
    // kFewestRevealedCells under the random reveal, and that clamped value is written to the
    // design.
    cells->setRange(pattern ? 1 : kFewestRevealedCells, 9);
    if (levelBoxes_[static_cast<std::size_t>(level - 1)]->isChecked()) SetLevelCells(design_, level, cells->value());
  }
  changed();
}

// ---------------------------------------------------------------- figures

void GameTypeEditor::scheduleFigures() {
  // Clears the shown figures and shows every offered level as being measured; the thread starts
  // only when the timer fires.
  stopFigures();
  counting_ = true;
  for (int level = 1; level <= kDifficultyLevels; ++level) {
    figures_[static_cast<std::size_t>(level - 1)] = {};
    showFigures(level, {});
  }
  figuresTimer_->start();
}

void GameTypeEditor::stopFigures() {
  figuresTimer_->stop();
  // MeasureLevel receives a pointer to this flag; it is set, the thread is joined, and then the
  // flag is reset so the next run does not stop at once.
  stopFigures_ = true;
  if (figuresThread_.joinable()) figuresThread_.join();
  stopFigures_ = false;
  counting_ = false;
}

void GameTypeEditor::startFigures() {
  stopFigures();
  // Each run gets a new generation; a result that was queued by an older run finds a different
  // generation_ and is dropped.
  const int generation = ++generation_;
  // The rules and the cell counts are copied into the thread, so the thread never reads design_
  // while the dialog is editing it.
  const PuzzleRules rules = ToPuzzleRules(DefinitionOfDesign(design_));
  const std::array<int, kDifficultyLevels> cells = LevelCells(design_);
  figures_ = {};
  // With no level offered, no thread is started and no level shows as being measured.
  counting_ = std::any_of(cells.begin(), cells.end(), [](int n) { return n > 0; });
  for (int level = 1; level <= kDifficultyLevels; ++level) showFigures(level, {});
  if (!counting_) return;
  figuresThread_ = std::thread([this, generation, rules, cells] {
    for (int level = 1; level <= kDifficultyLevels; ++level) {
      const int n = cells[static_cast<std::size_t>(level - 1)];
      if (n <= 0) continue;
      // The same seed for the same level, so a design always shows the same figures.
      const solver::LevelStatistics figures =
          solver::MeasureLevel(rules, n, solver::kStatisticsDeals, 1000u + static_cast<std::uint32_t>(level),
                               &stopFigures_);
      // An incomplete measure ends the thread without posting anything for this level or any later
      // one.
      if (!figures.complete) return;
      // True when no later level is offered, e.g. cells {4, 5, 0, 0, 0} at level 2 leaves only
      // zeros after it.
      const bool last = std::none_of(cells.begin() + level, cells.end(), [](int k) { return k > 0; });
      // Queued, so figures_ and the labels are touched only on the dialog's own thread.
      QMetaObject::invokeMethod(
          this,
          [this, generation, level, figures, last] {
            RunGuarded([&] {
              if (generation != generation_) return;
              figures_[static_cast<std::size_t>(level - 1)] = figures;
              if (last) counting_ = false;
              showFigures(level, figures);
            });
          },
          Qt::QueuedConnection);
    }
  });
}

// A level that is off shows a dash; one with no deals yet shows the measuring text while counting_
// is set, and a dash otherwise.
void GameTypeEditor::showFigures(int level, const solver::LevelStatistics& figures) {
  const std::size_t i = static_cast<std::size_t>(level - 1);
  QLabel* single = levelSingle_[i];
  const bool offered = LevelCells(design_)[i] > 0;
  if (!offered) {
    single->setText(QStringLiteral("\u2013"));
  } else if (figures.deals == 0) {
    single->setText(counting_ ? text(text_id::editor::Measuring) : QStringLiteral("\u2013"));
  } else {
    // Rounded percent of the deals that had a single solution, e.g. 37 of 200 gives (3700 + 100) /
    // 200 = 19.
    const int percent = (100 * figures.single + figures.deals / 2) / figures.deals;
    single->setText(filled(text_id::editor::Percent, QLocale().toString(percent)));
  }
  // Levels that are off get empty bars.
  levelGrades_[i]->setGrades(offered ? figures.grades : std::array<int, 5>{});
}

// ---------------------------------------------------------------- files

void GameTypeEditor::listTypes() { types_ = ScanDefinitionFolders(folders_.DefinitionFolders()); }

// Includes the open file's own number, unlike otherIds().
std::vector<std::int64_t> GameTypeEditor::allIds() const {
  std::vector<std::int64_t> ids;
  for (const GameTypeItem& type : types_) ids.push_back(type.definition.gameTypeId);
  return ids;
}

// Leaves out the entry for the open file; for a type that was never saved, every listed number is
// kept.
std::vector<std::int64_t> GameTypeEditor::otherIds() const {
  std::vector<std::int64_t> ids;
  for (const GameTypeItem& type : types_)
    if (!file_ || !SamePath(type.path, *file_)) ids.push_back(type.definition.gameTypeId);
  return ids;
}


// Rescans the folders on every opening; the old actions are cleared, and each new action keeps its
// own copy of the path.
void GameTypeEditor::fillOpenMenu() {
  listTypes();
  openMenu_->clear();
  for (const GameTypeItem& type : types_) {
    QAction* item = openMenu_->addAction(ToQString(type.name) + QStringLiteral("  (") +
                                         QString::fromStdString(type.path.filename().string()) + QStringLiteral(")"));
    const std::filesystem::path path = type.path;
    connect(item, &QAction::triggered, this, Guarded([this, path] {
      if (mayDiscard()) openFile(path);
    }));
  }
}

// The type list is rescanned first, so the number checks see the files as they are on disk now.
std::optional<std::filesystem::path> GameTypeEditor::save() {
  listTypes();
  if (file_ && MayOverwriteGameTypeFile(folders_, *file_)) return writeTo(*file_, design_, otherIds());
  // A type of the program's own (or one never saved) goes into a new file;
  // its number stays unless another type has it.
  const std::vector<std::int64_t> ids = allIds();
  GameTypeDesign design = design_;
  // Only a design from a file gets renumbered, and only when some listed number clashes with its
  // own; a never-saved design keeps its number and is checked against all listed numbers in
  // writeTo().
  if (file_ && std::any_of(ids.begin(), ids.end(),
                           [&](std::int64_t id) { return IdClashOf(id, design.id) != IdClash::None; }))
    design.id = NewGameTypeId(ids);
  return writeTo(NewGameTypeFile(folders_.PlayerDef(), design.name), design, ids);
}

// Always writes a new file in the player's folder, under a number no listed type has.
std::optional<std::filesystem::path> GameTypeEditor::saveAsNew() {
  listTypes();
  const std::vector<std::int64_t> ids = allIds();
  GameTypeDesign design = design_;
  design.id = NewGameTypeId(ids);
  return writeTo(NewGameTypeFile(folders_.PlayerDef(), design.name), design, ids);
}

std::optional<std::filesystem::path> GameTypeEditor::writeTo(const std::filesystem::path& file,
                                                             const GameTypeDesign& design,
                                                             const std::vector<std::int64_t>& otherIds) {
  // Nothing is written while the type has a problem; the list shows them.
  if (!CheckGameTypeDesign(design, otherIds).empty()) {
    message(text_id::editor::NotReady, QString(), false);
    return std::nullopt;
  }
  // The error_code overload reports a failed create_directories() through error, which is not
  // read; only an exception counts as a failed save.
  try {
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    WriteDefinitionFile(file, DefinitionOfDesign(design).ToRecord());
  } catch (const std::exception&) {
    message(text_id::editor::SaveFailed, QString::fromStdString(file.string()), true);
    return std::nullopt;
  }
  // After the write, design_ takes the written design, so a number chosen by save() or saveAsNew()
  // shows in the dialog.
  design_ = design;
  file_ = file;
  modified_ = false;
  listTypes();
  savedNote_ = filled(text_id::editor::Saved, QString::fromStdString(file.filename().string()));
  showDesign();
  // Emitted only after a successful write, with the full path of the file.
  emit gameTypeSaved(QString::fromStdString(file.string()));
  return file;
}

// Asks only when there are unsaved edits, and No is the default button.
bool GameTypeEditor::mayDiscard() {
  if (!modified_) return true;
  QMessageBox box(QMessageBox::Question, windowTitle(), text(text_id::editor::DiscardQuestion),
                  QMessageBox::Yes | QMessageBox::No, this);
  box.setObjectName(names::kMessage);
  box.setDefaultButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

// Escape also reaches reject(), so closing in any way asks first and stops the count before the
// dialog goes.
void GameTypeEditor::reject() {
  if (!mayDiscard()) return;
  stopFigures();
  QDialog::reject();
}

// Fills the text's single placeholder with value.
QString GameTypeEditor::filled(int id, const QString& value) const {
  return texts_ ? ToQString(FillPlaceholders(texts_(id), {ToStdString(value)})) : QString();
}

void GameTypeEditor::message(int textId, const QString& value, bool warning) {
  // An empty value uses the text as it is, without filling a placeholder.
  const QString said = value.isEmpty() ? text(textId) : filled(textId, value);
  QMessageBox box(warning ? QMessageBox::Warning : QMessageBox::Information, windowTitle(), said, QMessageBox::Ok,
                  this);
  box.setObjectName(names::kMessage);
  box.exec();
}

}  // namespace pexo::ui
