// The game-type editor as a player uses it: a type drawn with the mouse and
// the keyboard and saved gives the record the maker's compiler makes of the
// same source; a shipped type is never written over; a failed write leaves
// the old file; the figures of each level come from the second core.
#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QInputMethodEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "engine/base/file_io.h"
#include "engine/formats/definition_container.h"
#include "engine/gametypes/gametype_editing.h"
#include "engine/language/language.h"
#include "gui_support.h"
#include "ui/app/object_names.h"
#include "ui/gametypes/design_board.h"
#include "ui/gametypes/game_type_editor.h"

using pexo::DesignProblemKind;
using pexo::GameTypeDesign;
using pexo::ui::DesignBoard;
using pexo::ui::GameTypeEditor;
namespace names = pexo::ui::object_name::game_type_editor;

namespace {

// The record inside a definition file, decoded.
pexo::DefinitionBytes DecodedRecord(const std::filesystem::path& file) {
  pexo::DefinitionBytes record{};
  const auto bytes = pexo::ReadWholeFile(file, 1 << 20);
  if (!bytes || !pexo::DecodeDefinition(*bytes, record)) qWarning("%s is not a definition file", file.c_str());
  return record;
}

}  // namespace

class GameTypeEditorTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void drawnTypeEqualsTheCompiledSource();
  void problemsAreListedWithTheirCells();
  void shippedTypeIsSavedAsANewOne();
  void failedWriteKeepsTheOldFile();
  void figuresOfEachLevelArriveWithoutBlocking();
  void escapeAsksBeforeDroppingChanges();
  void helpItem();

 private:
  template <typename T>
  T* control(const QString& name) const {
    T* found = editor_->findChild<T*>(name);
    if (!found) qFatal("no control %s", qPrintable(name));
    return found;
  }
  template <typename T>
  T* control(const char* name) const {
    return control<T>(QString::fromLatin1(name));
  }
  QPoint centre(int cell) const { return editor_->board()->cellRect(cell).center(); }
  // Presses on the first cell and drags over the others, as a player draws a cage.
  void drawCage(std::initializer_list<int> cells);
  void click(int cell);
  // Clicks a check box or radio button on its mark, where a player does.
  static void tick(QAbstractButton* button) {
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
  }
  // Chooses a cage in a label box with the arrow keys.
  void chooseLabel(char side, int item, char cage);
  std::filesystem::path def() const { return folder_ / "DEF"; }

  std::unique_ptr<QTemporaryDir> dir_;
  std::filesystem::path folder_;
  std::unique_ptr<GameTypeEditor> editor_;
  pexo::Language language_{PEXO_PROGRAM_DIR};

 public:
  // The Slovak texts, as the player reads them.
  GameTypeEditorTest() { language_.LoadLanguage(0); }
  QString said(int id, const QString& value = {}) const {
    const std::string text = language_.LanguageText(id);
    return QString::fromStdString(value.isEmpty() ? text : pexo::FillPlaceholders(text, {value.toStdString()}));
  }
};

void GameTypeEditorTest::init() {
  editor_.reset();
  dir_ = std::make_unique<QTemporaryDir>();
  folder_ = dir_->path().toStdString();
  std::filesystem::create_directories(def());
  pexo::test::WriteRowSumType(def() / "riadky_hrac.df5");  // id 4242
  editor_ = std::make_unique<GameTypeEditor>(pexo::Folders::Portable(folder_), nullptr,
                                             [this](int id) { return language_.LanguageText(id); });
  editor_->show();
  QVERIFY(QTest::qWaitForWindowExposed(editor_.get()));
}

void GameTypeEditorTest::drawCage(std::initializer_list<int> cells) {
  DesignBoard* board = editor_->board();
  auto cell = cells.begin();
  QTest::mousePress(board, Qt::LeftButton, {}, centre(*cell));
  for (++cell; cell != cells.end(); ++cell) {
    QMouseEvent move(QEvent::MouseMove, centre(*cell), board->mapToGlobal(centre(*cell)), Qt::NoButton,
                     Qt::LeftButton, {});
    QApplication::sendEvent(board, &move);
  }
  QTest::mouseRelease(board, Qt::LeftButton, {}, centre(*std::prev(cells.end())));
}

void GameTypeEditorTest::click(int cell) { QTest::mouseClick(editor_->board(), Qt::LeftButton, {}, centre(cell)); }

void GameTypeEditorTest::chooseLabel(char side, int item, char cage) {
  auto* box = control<QComboBox>(QStringLiteral("%1%2%3").arg(names::kLabelBoxPrefix).arg(side).arg(item));
  box->setFocus();
  for (int step = 0; step < box->count() && box->currentData().toInt() != cage; ++step)
    QTest::keyClick(box, Qt::Key_Down);
  QCOMPARE(box->currentData().toInt(), static_cast<int>(cage));
}

// The shipped type Kríž drawn as a player would: its cages by dragging (one
// by the keyboard), its sums chosen in the boxes, both diagonals, the
// pattern clicked, one level of five cells; saved, it is the very record
// the maker's tool compiles from kriz.txt.
void GameTypeEditorTest::drawnTypeEqualsTheCompiledSource() {
  drawCage({12, 11, 21});        // A
  drawCage({13, 23});            // B
  drawCage({14, 15, 25});        // C
  drawCage({31, 32});            // D
  drawCage({34, 35});            // E
  drawCage({41, 51, 52});        // F
  // G from the keyboard: N starts it at the cursor, the space bar adds.
  DesignBoard* board = editor_->board();
  board->setFocus();
  board->setCursorCell(43);
  QTest::keyClick(board, Qt::Key_N);
  QTest::keyClick(board, Qt::Key_Down);
  QTest::keyClick(board, Qt::Key_Space);
  drawCage({45, 55, 54});        // H
  // A click takes a cell out of its cage, a drag puts it back.
  click(12);
  QCOMPARE(pexo::CageOfCell(editor_->design(), 12), pexo::kNoCage);
  drawCage({11, 12});
  QCOMPARE(pexo::CageLetters(editor_->design()), (std::vector<char>{'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'}));

  chooseLabel('L', 1, 'A');
  chooseLabel('L', 3, 'D');
  chooseLabel('R', 1, 'C');
  chooseLabel('R', 3, 'E');
  chooseLabel('T', 3, 'B');
  chooseLabel('B', 1, 'F');
  chooseLabel('B', 3, 'G');
  chooseLabel('B', 4, 'H');
  tick(control<QCheckBox>(names::kDiagonal1Box));
  tick(control<QCheckBox>(names::kDiagonal2Box));

  tick(control<QRadioButton>(names::kPatternRevealRadio));
  tick(control<QRadioButton>(names::kDrawPatternRadio));
  for (int cell : {13, 31, 33, 35, 53}) click(cell);
  // A screen reader hears the cursor's cell: its place, its cage, the pattern.
  const auto spoken = [&] { return QAccessible::queryAccessibleInterface(board)->text(QAccessible::Name); };
  QCOMPARE(spoken(), QStringLiteral("Riadok 5, stĺpec 3: klietka G, odkrytá vo vzore"));
  board->setCursorCell(22);
  QCOMPARE(spoken(), QStringLiteral("Riadok 2, stĺpec 2: mimo klietok"));
  tick(control<QCheckBox>(QStringLiteral("%1%2").arg(names::kLevelBoxPrefix).arg(1)));
  tick(control<QCheckBox>(QStringLiteral("%1%2").arg(names::kLevelBoxPrefix).arg(3)));
  control<QSpinBox>(QStringLiteral("%1%2").arg(names::kLevelCellsPrefix).arg(2))->setValue(5);

  // Without a name the type is not ready.
  QCOMPARE(editor_->problems().size(), std::size_t{1});
  QCOMPARE(editor_->problems()[0].kind, DesignProblemKind::NameEmpty);
  // Typed through the input method, as letters beyond ASCII arrive.
  QInputMethodEvent typed;
  typed.setCommitString(QStringLiteral("Kríž"));
  QApplication::sendEvent(control<QLineEdit>(names::kNameEdit), &typed);
  auto* id = control<QLineEdit>(names::kIdEdit);
  id->selectAll();
  QTest::keyClicks(id, QStringLiteral("1009"));
  QVERIFY(editor_->problems().empty());
  QVERIFY(editor_->modified());

  QSignalSpy saved(editor_.get(), &GameTypeEditor::gameTypeSaved);
  QTest::mouseClick(control<QPushButton>(names::kSaveButton), Qt::LeftButton);
  QCOMPARE(saved.count(), 1);
  // kriz.df5 is a shipped type's name, so the player's file takes another.
  const std::filesystem::path file = def() / "kriz_2.df5";
  QCOMPARE(saved.at(0).at(0).toString(), QString::fromStdString(file.string()));
  QVERIFY(!editor_->modified());

  const std::filesystem::path compiled = folder_ / "kriz.df5";
  QProcess tool;
  tool.start(QStringLiteral(PEXO_GAMETYPE_TOOL), {QStringLiteral("compile"),
                                                 QStringLiteral(PEXO_ASSETS_DIR "/gametypes/kriz.txt"),
                                                 QString::fromStdString(compiled.string())});
  QVERIFY(tool.waitForFinished(30000));
  QCOMPARE(tool.exitCode(), 0);
  QVERIFY(DecodedRecord(file) == DecodedRecord(compiled));

  // Opened again, the file shows the same drawing.
  const GameTypeDesign drawn = editor_->design();
  QVERIFY(editor_->openFile(file));
  QVERIFY(pexo::DefinitionOfDesign(editor_->design()).ToRecord() == pexo::DefinitionOfDesign(drawn).ToRecord());
  QCOMPARE(control<QComboBox>(QStringLiteral("%1B4").arg(names::kLabelBoxPrefix))->currentText(), QStringLiteral("H"));
}

// Each problem is named in the list and its cells marked; a label whose cage
// is gone still shows the letter it points at.
void GameTypeEditorTest::problemsAreListedWithTheirCells() {
  drawCage({11, 12});
  chooseLabel('L', 1, 'A');
  drawCage({33, 34});  // a cage inside the board without a sum
  auto* list = control<QListWidget>(names::kProblemList);
  const std::vector<pexo::DesignProblem>& problems = editor_->problems();
  QCOMPARE(static_cast<std::size_t>(list->count()), problems.size());
  QCOMPARE(problems.back().kind, DesignProblemKind::CageWithoutLabel);
  QCOMPARE(problems.back().cells, (std::vector<int>{33, 34}));
  click(11);
  click(12);  // cage A is gone, its label still points at it
  QCOMPARE(control<QComboBox>(QStringLiteral("%1L1").arg(names::kLabelBoxPrefix))->currentText(), QStringLiteral("A"));
  bool pointsAtNothing = false;
  for (const pexo::DesignProblem& p : editor_->problems())
    pointsAtNothing = pointsAtNothing || p.kind == DesignProblemKind::LabelNoSuchCage;
  QVERIFY(pointsAtNothing);
  // Saving waits until the list is empty.
  std::vector<pexo::test::ShownMessage> shown;
  pexo::test::AnswerDialogs({{}}, &shown);
  QVERIFY(!editor_->save());
  QCOMPARE(shown.size(), std::size_t{1});
  QCOMPARE(shown[0].text, said(pexo::text_id::editor::NotReady));
}

// A type that came with the program is saved into a new file with a new
// number; the player's own file is then saved over; Save as new makes
// another. The type of the same number elsewhere counts as taken.
void GameTypeEditorTest::shippedTypeIsSavedAsANewOne() {
  const std::filesystem::path shipped = def() / "riadky.df5";
  pexo::test::WriteDesignedType(shipped, "Riadky", 1001);
  const pexo::Bytes before = *pexo::ReadWholeFile(shipped, 1 << 20);
  QVERIFY(editor_->openFile(shipped));
  QVERIFY(editor_->problems().empty());
  QCOMPARE(control<QLabel>(names::kStatusLabel)->text(), said(pexo::text_id::editor::ShippedStatus, "riadky.df5"));

  const std::optional<std::filesystem::path> first = editor_->save();
  QVERIFY(first);
  QCOMPARE(first->filename().string(), std::string("riadky_2.df5"));
  QVERIFY(*pexo::ReadWholeFile(shipped, 1 << 20) == before);
  const std::int64_t newId = editor_->design().id;
  QVERIFY(newId >= pexo::kFirstPlayerGameTypeId);

  drawCage({33, 34});
  pexo::test::AnswerDialogs({{}});
  QVERIFY(!editor_->save());  // not ready: a cage without a sum
  click(33);
  click(34);
  const std::optional<std::filesystem::path> again = editor_->save();
  QVERIFY(again);
  QCOMPARE(*again, *first);
  QCOMPARE(editor_->design().id, newId);

  const std::optional<std::filesystem::path> copy = editor_->saveAsNew();
  QVERIFY(copy);
  QCOMPARE(copy->filename().string(), std::string("riadky_3.df5"));
  QVERIFY(editor_->design().id != newId);

  // Typed, a number of another installed type is refused.
  auto* id = control<QLineEdit>(names::kIdEdit);
  id->selectAll();
  QTest::keyClicks(id, QStringLiteral("4242"));
  QCOMPARE(editor_->problems().size(), std::size_t{1});
  QCOMPARE(editor_->problems()[0].kind, DesignProblemKind::IdTaken);
}

void GameTypeEditorTest::failedWriteKeepsTheOldFile() {
  const std::filesystem::path mine = def() / "moje.df5";
  pexo::test::WriteDesignedType(mine, "Moje", 200000);
  const pexo::Bytes before = *pexo::ReadWholeFile(mine, 1 << 20);
  QVERIFY(editor_->openFile(mine));
  tick(control<QCheckBox>(names::kDiagonal1Box));
  // A folder in the way of the temporary file makes the write fail.
  std::filesystem::create_directories(pexo::ReplacingTemporary(mine) / "x");
  std::vector<pexo::test::ShownMessage> shown;
  pexo::test::AnswerDialogs({{}}, &shown);
  QVERIFY(!editor_->save());
  QCOMPARE(shown.size(), std::size_t{1});
  QCOMPARE(shown[0].icon, QMessageBox::Warning);
  QVERIFY(*pexo::ReadWholeFile(mine, 1 << 20) == before);
  QVERIFY(editor_->modified());
  QVERIFY(editor_->design().diagonal1);
}

// The figures are counted away from the window: it keeps answering, and
// each offered level gets its share of single-solution deals and grades.
void GameTypeEditorTest::figuresOfEachLevelArriveWithoutBlocking() {
  // A type whose walls make no cages is not opened, and the player is told.
  std::vector<pexo::test::ShownMessage> shown;
  pexo::test::AnswerDialogs({{}}, &shown);
  QVERIFY(!editor_->openFile(def() / "riadky_hrac.df5"));
  QCOMPARE(shown.size(), std::size_t{1});
  QCOMPARE(shown[0].text, said(pexo::text_id::editor::CannotOpen, QStringLiteral("Riadky")));
  drawCage({11, 12});
  chooseLabel('L', 1, 'A');
  QVERIFY(editor_->counting());
  QTRY_VERIFY_WITH_TIMEOUT(!editor_->counting(), 20000);
  for (int level = 1; level <= 3; ++level) {
    const pexo::solver::LevelStatistics& figures = editor_->figures(level);
    QCOMPARE(figures.deals, pexo::solver::kStatisticsDeals);
    int graded = 0;
    for (int g : figures.grades) graded += g;
    QCOMPARE(graded, figures.single);
  }
  QCOMPARE(editor_->figures(4).deals, 0);  // not offered
  const int percent = (100 * editor_->figures(1).single + 150) / 300;
  QCOMPARE(control<QLabel>(QStringLiteral("%1%2").arg(names::kLevelSinglePrefix).arg(1))->text(),
           QStringLiteral("%1 %").arg(percent));
}

void GameTypeEditorTest::escapeAsksBeforeDroppingChanges() {
  drawCage({11, 12});
  std::vector<pexo::test::ShownMessage> shown;
  pexo::test::AnswerDialogs({{QString(), QMessageBox::No}}, &shown);
  QTest::keyClick(editor_.get(), Qt::Key_Escape);
  QCOMPARE(shown.size(), std::size_t{1});
  QCOMPARE(shown[0].text, said(pexo::text_id::editor::DiscardQuestion));
  QVERIFY(editor_->isVisible());
  QCOMPARE(pexo::CageOfCell(editor_->design(), 12), 'A');
  pexo::test::AnswerDialogs({{QString(), QMessageBox::Yes}});
  QTest::keyClick(editor_.get(), Qt::Key_Escape);
  QVERIFY(!editor_->isVisible());
}

void GameTypeEditorTest::helpItem() {
  auto* help = editor_->findChild<QAction*>(QStringLiteral("Pomoc1621"));
  QVERIFY(help);
  QSignalSpy spy(editor_.get(), &GameTypeEditor::helpRequested);
  help->trigger();
  QCOMPARE(spy.count(), 1);
  QCOMPARE(spy.at(0).at(0).toInt(), GameTypeEditor::kHelpTopic);
}

QTEST_MAIN(GameTypeEditorTest)
#include "game_type_editor_test.moc"
