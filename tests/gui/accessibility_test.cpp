// Every window as a screen reader meets it, through Qt's accessibility
// interfaces: no control without a name, in Slovak and in English; the
// board's cells and sums say exactly what they hold for a puzzle of known
// digits; a digit, an error, the win and a hint are said; every dialog is
// played from the keyboard with a sensible order of its controls; and the
// board's colours read against their backgrounds, light and dark.
#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QHeaderView>
#include <QTreeWidget>
#include <QAction>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <memory>
#include <vector>

#include "../../updater/updater_window.cpp"
#include "engine/base/clock.h"
#include "engine/base/colour_contrast.h"
#include "engine/board/dealing.h"
#include "engine/formats/history.h"
#include "engine/formats/settings_store.h"
#include "engine/formats/square_register.h"
#include "engine/game/given_puzzle.h"
#include "engine/language/language.h"
#include "gui_support.h"
#include "ui/app/accessibility.h"
#include "ui/app/app_context.h"
#include "ui/app/qt_text.h"
#include "ui/app/splash_window.h"
#include "ui/errors/error_report_dialog.h"
#include "ui/game/board_colours.h"
#include "ui/gametypes/game_type_editor.h"
#include "ui/game/main_window.h"
#include "ui/game/pause_window.h"
#include "ui/game/shape.h"
#include "ui/game/solution_window.h"
#include "ui/help/about_window.h"
#include "ui/help/help_library.h"
#include "ui/history/history_window.h"
#include "ui/history/statistics_window.h"
#include "ui/language/translate_window.h"
#include "ui/print/print_puzzles_dialog.h"
#include "ui/settings/settings_dialog.h"
#include "ui/update/new_version_window.h"

using namespace pexo;
using namespace pexo::ui;
using namespace pexo::test;

namespace {

// The language indices that OpenMain and LanguageCode take. Only these two are tested.
constexpr int kSlovak = 0, kEnglish = 2;

// The roles that only hold or adorn other objects; everything else a player
// meets (buttons, boxes, labels, pictures, lists, menus) needs a name.
bool IsContainer(QAccessible::Role role) {
  // Cell, ListItem and TreeItem count as containers, so the items of tables, lists and trees need
  // no names of their own. The list or tree widget that holds them still needs one.
  switch (role) {
    case QAccessible::Client:
    case QAccessible::MenuBar:
    case QAccessible::Pane:
    case QAccessible::Grouping:
    case QAccessible::Separator:
    case QAccessible::Border:
    case QAccessible::Whitespace:
    case QAccessible::LayeredPane:
    case QAccessible::ScrollBar:
    case QAccessible::ToolBar:
    case QAccessible::Row:
    case QAccessible::Cell:
    case QAccessible::ColumnHeader:
    case QAccessible::RowHeader:
    case QAccessible::ListItem:
    case QAccessible::TreeItem:
      return true;
    default:
      return false;
  }
}

// Formats a node for the report as its object name, or "?" when no QObject stands behind it, then
// the accessible name and the role in hexadecimal.
QString Describe(QAccessibleInterface* node) {
  QObject* object = node->object();
  return QStringLiteral("%1 \"%2\" (role 0x%3)")
      .arg(object ? object->objectName() : QStringLiteral("?"), node->text(QAccessible::Name))
      .arg(static_cast<int>(node->role()), 0, 16);
}

// Every object below `node` that a screen reader lists as a control but that
// has no name. A label without text shows nothing and is no control.
void CollectUnnamed(QAccessibleInterface* node, const QString& where, QStringList& found) {
  // A depth-first walk. A child that is null or invisible is skipped together with its whole
  // subtree, because the continue comes before the recursion.
  for (int i = 0; i < node->childCount(); ++i) {
    QAccessibleInterface* child = node->child(i);
    if (!child || child->state().invisible) continue;
    const auto* label = qobject_cast<const QLabel*>(child->object());
    // A label with neither text nor a pixmap is exempt. A label that shows only a picture must
    // still have a name.
    const bool emptyLabel = label && label->text().isEmpty() && label->pixmap().isNull();
    const QString name = child->text(QAccessible::Name);
    // The name is trimmed first, so a name made only of spaces counts as missing.
    if (!IsContainer(child->role()) && !emptyLabel && name.trimmed().isEmpty())
      found << where + QStringLiteral(": ") + Describe(child);
    // A layout caption ("Pomocky:~21") the translation pass left.
    if (name.contains(QRegularExpression(QStringLiteral("~\\d"))))
      found << where + QStringLiteral(": untranslated ") + Describe(child);
    // The walk goes below every child, whether or not it is a container, and also below children
    // that were just reported.
    CollectUnnamed(child, where, found);
  }
}

// The same for a whole window with its menus (pop-ups of their own).
QStringList Unnamed(QWidget* window, const QString& where) {
  QStringList found;
  QAccessibleInterface* root = QAccessible::queryAccessibleInterface(window);
  // The window itself must have a name, not only its controls.
  if (root->text(QAccessible::Name).trimmed().isEmpty()) found << where + QStringLiteral(": the window");
  CollectUnnamed(root, where, found);
  // Menus pop up as windows of their own, so the window's accessible tree does not reach them.
  // Each menu is walked separately, and its object name is added to the label of where the problem
  // was found.
  for (QMenu* menu : window->findChildren<QMenu*>())
    CollectUnnamed(QAccessible::queryAccessibleInterface(menu), where + QStringLiteral(" menu ") + menu->objectName(),
                   found);
  return found;
}

// Runs `look` on the next modal dialog once it is up, then closes it.
void LookAtNextDialog(std::function<void(QWidget*)> look) {
  // The timer is parented to qApp, so it outlives this call. It is polled every 5 ms, so it fires
  // while the caller is blocked inside the modal dialog it opens next.
  auto* poll = new QTimer(qApp);
  poll->setInterval(5);
  QObject::connect(poll, &QTimer::timeout, poll, [poll, look] {
    QWidget* modal = QApplication::activeModalWidget();
    // The timer keeps running until a modal widget exists and is visible.
    if (!modal || !modal->isVisible()) return;
    // The timer is stopped and scheduled for deletion before `look` runs, so a nested event loop
    // inside `look` cannot start the check a second time.
    poll->stop();
    poll->deleteLater();
    look(modal);
    // Closing the dialog ends its loop and hands control back to the code that opened it.
    modal->close();
  });
  poll->start();
}

// The name and description as the accessibility interface reports them, which can differ from the
// text the widget shows.
QString NameOf(QObject* object) { return QAccessible::queryAccessibleInterface(object)->text(QAccessible::Name); }
QString DescriptionOf(QObject* object) {
  return QAccessible::queryAccessibleInterface(object)->text(QAccessible::Description);
}

// The controls the Tab key visits in `window`, in their order from `first`.
QStringList TabOrder(QWidget* window, QWidget* first) {
  QStringList order;
  // The focus widget is read back and not taken as `first`, because focus can land on a different
  // widget than the one asked for.
  first->setFocus(Qt::TabFocusReason);
  QWidget* start = QApplication::focusWidget();
  // At most 40 entries, so a Tab cycle that never comes back to the start still ends.
  for (QWidget* at = start; at && order.size() < 40;) {
    order << at->objectName();
    QTest::keyClick(at, Qt::Key_Tab);
    at = QApplication::focusWidget();
    // The walk stops when the focus wraps back to the start, is lost, or moves to another
    // top-level window. Each control is listed once, starting with the one that had the focus.
    if (at == start || !at || at->window() != window) break;
  }
  return order;
}

// The events the windows said, with their sources.
struct HeardEvent {
  QObject* source;
  QAccessible::Event type;
};

// QColor gives each channel in the range 0 to 255, so each one fits the 8-bit field.
Rgb RgbOf(const QColor& colour) {
  return {static_cast<std::uint8_t>(colour.red()), static_cast<std::uint8_t>(colour.green()),
          static_cast<std::uint8_t>(colour.blue())};
}

}  // namespace

class AccessibilityTest : public QObject {
  Q_OBJECT

 private slots:
  // Runs before every test. It makes a fresh scratch program folder with its four subfolders,
  // copies both language text files and writes the cage game type. It also empties the event log
  // and records every accessibility event from now on.
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    folder_ = dir_->path().toStdString();
    for (const char* sub : {"DEF", "INI", "DAT", "SAV"}) std::filesystem::create_directories(folder_ / sub);
    for (const char* file : {"texty_svk.ini", "texty_eng.ini"})
      std::filesystem::copy_file(std::filesystem::path(PEXO_PROGRAM_DIR) / "INI" / file, folder_ / "INI" / file);
    WriteCageType(folder_ / "DEF" / "klietka.df5");
    heard_.clear();
    ListenToAccessibility([this](QObject* source, QAccessible::Event type) { heard_.push_back({source, type}); });
  }

  // The listener is removed first, so windows being torn down add nothing to heard_. The window is
  // reset before the context and the language, because it was built over the context, whose
  // callbacks use language_.
  void cleanup() {
    ListenToAccessibility({});
    StopAnsweringDialogs();
    window_.reset();
    context_.reset();
    language_.reset();
  }

  // Runs once in each language, with the same puzzle and moves, and compares the names word for
  // word.
  void boardSaysWhatItHolds() {
    struct Case {
      int language;
      QString sumBeforeDeal, emptyCageCell, revealedCell, plainCell, sum, enteredCell, marks, conflict, progress;
      QString solvedCell;
    };
    // A cell code is the row digit followed by the column digit, so 23 is row 2, column 3, as the
    // expected names show.
    const Case cases[] = {
        {kSlovak, QStringLiteral("Klietka vľavo od riadku 1: sčítava riadok 1 stĺpec 1, riadok 1 stĺpec 2"),
         QStringLiteral("Riadok 1, stĺpec 1: prázdna, súčet klietky 3"), QStringLiteral("Riadok 5, stĺpec 5: odkrytá 4"),
         QStringLiteral("Riadok 2, stĺpec 3: prázdna"),
         QStringLiteral("Klietka vľavo od riadku 1: súčet 3, sčítava riadok 1 stĺpec 1, riadok 1 stĺpec 2"),
         QStringLiteral("Riadok 1, stĺpec 1: 4, súčet klietky 3"), QStringLiteral("Ceruzka: poznámky 1 3"),
         QStringLiteral("v konflikte"), QStringLiteral("Vyplnené: "), QStringLiteral("Riadok 1, stĺpec 1: 1")},
        {kEnglish, QStringLiteral("Cage left of row 1: adds up row 1 column 1, row 1 column 2"),
         QStringLiteral("Row 1, column 1: empty, cage sum 3"), QStringLiteral("Row 5, column 5: revealed 4"),
         QStringLiteral("Row 2, column 3: empty"),
         QStringLiteral("Cage left of row 1: sum 3, adds up row 1 column 1, row 1 column 2"),
         QStringLiteral("Row 1, column 1: 4, cage sum 3"), QStringLiteral("Pencil marks 1 3"),
         QStringLiteral("in conflict"), QStringLiteral("Filled in: "), QStringLiteral("Row 1, column 1: 1")},
    };
    for (const Case& c : cases) {
      OpenMain(c.language);
      MainWindow& main = *window_;
      QLabel* sum = main.findChild<QLabel*>(QStringLiteral("Label25"));
      // Before a deal, the sum label names the cells it adds but gives no sum.
      QCOMPARE(NameOf(sum), c.sumBeforeDeal);
      DealKnownPuzzle();
      // The cage adds up cells 11 and 12. The known square holds 1 and 2 there, which makes the
      // sum 3.
      QCOMPARE(NameOf(Cell(11)), c.emptyCageCell);
      QCOMPARE(NameOf(Cell(55)), c.revealedCell);
      QCOMPARE(NameOf(Cell(23)), c.plainCell);
      QCOMPARE(NameOf(sum), c.sum);
      StartAs("Jana");
      // Cell 11 gets a 4, not its solution digit 1, and its name now says 4 in place of "empty".
      Type(11, "4");
      QCOMPARE(NameOf(Cell(11)), c.enteredCell);
      // Marks in pencil mode, and a repeated digit drawn as a conflict.
      main.findChild<QAction*>(QStringLiteral("Ceruzka1"))->trigger();
      Type(23, "1");
      Type(23, "3");
      main.findChild<QAction*>(QStringLiteral("Ceruzka1"))->trigger();
      QCOMPARE(DescriptionOf(Cell(23)), c.marks);
      QCOMPARE(NameOf(main.findChild<QLabel*>(QStringLiteral("Znacky23"))), c.marks);
      // A 4 in cell 12 repeats the 4 of cell 11 in row 1, so cell 12 is described as in conflict.
      // Empty cell 13 has no description.
      Type(12, "4");
      QCOMPARE(DescriptionOf(Cell(12)), c.conflict);
      QCOMPARE(DescriptionOf(Cell(13)), QString());
      // The values beside the board with their captions.
      const QString clockCaption = main.findChild<QLabel*>(QStringLiteral("Label1"))->text();
      // The manual clock has not moved yet, so the clock reads 0 min.
      QCOMPARE(NameOf(main.findChild<QLabel*>(QStringLiteral("Label2"))), clockCaption + QStringLiteral(" 0 min"));
      const QString nameCaption = main.findChild<QLabel*>(QStringLiteral("Label5"))->text();
      QCOMPARE(NameOf(main.findChild<QLabel*>(QStringLiteral("Label6"))), nameCaption + QStringLiteral(" Jana"));
      QVERIFY(NameOf(main.findChild<QLabel*>(QStringLiteral("Label39"))).startsWith(c.progress));
      // The boxes are named by the captions above them.
      QCOMPARE(NameOf(main.findChild<QPlainTextEdit*>(QStringLiteral("Memo2"))),
               main.findChild<QLabel*>(QStringLiteral("Label10"))->text());
      QCOMPARE(NameOf(main.findChild<QPlainTextEdit*>(QStringLiteral("Memo4"))),
               main.findChild<QLabel*>(QStringLiteral("Label36"))->text());
      // The solution window names its boxes the same way, without cages.
      ShowSolution();
      QCOMPARE(NameOf(main.solutionWindow()->cellBox(55)), c.revealedCell);
      QCOMPARE(NameOf(main.solutionWindow()->cellBox(11)), c.solvedCell);
      main.solutionWindow()->hide();
    }
  }

  void changesOfTheGameAreSaid() {
    OpenMain(kEnglish);
    MainWindow& main = *window_;
    DealKnownPuzzle();
    StartAs("Jana");
    // Counts the events in heard_ that have this source and type. heard_ is cleared before each
    // step, so the count covers that step alone.
    auto heardFrom = [this](QObject* source, QAccessible::Event type) {
      return std::count_if(heard_.begin(), heard_.end(),
                           [&](const HeardEvent& e) { return e.source == source && e.type == type; });
    };
    QLabel* clock = main.findChild<QLabel*>(QStringLiteral("Label2"));
    const QString clockCaption = main.findChild<QLabel*>(QStringLiteral("Label1"))->text();

    // A digit typed: its cell's new name.
    heard_.clear();
    Type(13, "3");
    // A typed digit must raise exactly one NameChanged event for its own cell.
    QCOMPARE(heardFrom(Cell(13), QAccessible::NameChanged), 1);
    QCOMPARE(NameOf(Cell(13)), QStringLiteral("Row 1, column 3: 3"));

    // Undone and redone: the cell's name says its digit, and the focus is there.
    Cell(44)->setFocus();
    heard_.clear();
    // The undo moves the focus from cell 44 back to the cell it changed.
    main.findChild<QAction*>(QStringLiteral("Spat1"))->trigger();
    QCOMPARE(heardFrom(Cell(13), QAccessible::NameChanged), 1);
    QCOMPARE(NameOf(Cell(13)), QStringLiteral("Row 1, column 3: empty"));
    QCOMPARE(QApplication::focusWidget(), Cell(13));
    main.findChild<QAction*>(QStringLiteral("Znova1"))->trigger();
    QCOMPARE(NameOf(Cell(13)), QStringLiteral("Row 1, column 3: 3"));

    // The clock speaks once a minute, not every second.
    heard_.clear();
    // Sixty-one ticks of 1000 ms each cross one minute boundary, so exactly one NameChanged event
    // is expected.
    for (int second = 1; second <= 61; ++second) {
      clock_.AdvanceMs(1000);
      main.onClockTick();
    }
    QCOMPARE(heardFrom(clock, QAccessible::NameChanged), 1);
    QCOMPARE(NameOf(clock), clockCaption + QStringLiteral(" 1 min"));

    // A repeated digit: the board check counts an error, the list alerts
    // and describes it; the next check of the same board says nothing new.
    QPlainTextEdit* errors = main.findChild<QPlainTextEdit*>(QStringLiteral("Memo4"));
    Type(11, "4");
    Type(12, "4");
    heard_.clear();
    // The first check raises one alert, and the list's description equals the newest entry of the
    // game's error list. heard_ is not cleared before the second check, so a count still at 1
    // means that check added no alert.
    main.onCheckTick();
    QCOMPARE(heardFrom(errors, QAccessible::Alert), 1);
    QCOMPARE(DescriptionOf(errors), ToQString(main.game().ErrorList().back()));
    main.onCheckTick();
    QCOMPARE(heardFrom(errors, QAccessible::Alert), 1);

    // The hint: the framed cell says so, the message says which cell it is.
    Type(11, "5");
    heard_.clear();
    QString hintDescription, cellDuringHint;
    // The hint opens a modal message. Both descriptions are read while it is open, and closing it
    // lets onHintTriggered return.
    LookAtNextDialog([&](QWidget* box) {
      hintDescription = DescriptionOf(box);
      cellDuringHint = DescriptionOf(Cell(11));
    });
    main.onHintTriggered();
    QCOMPARE(hintDescription, QStringLiteral("The hint frames the cell: row 1 column 1"));
    QVERIFY2(cellDuringHint.contains(QStringLiteral("framed by the hint")), qPrintable(cellDuringHint));
    QVERIFY(heardFrom(Cell(11), QAccessible::DescriptionChanged) >= 1);
    // Once the hint mark times out, the frame is gone from the cell's description.
    main.onHintMarkTimeout();
    QVERIFY(!DescriptionOf(Cell(11)).contains(QStringLiteral("framed by the hint")));

    // The win: the message, and the clock that stands says its whole time.
    const Board& board = main.game().GetBoard();
    // Every cell that is not a given gets its solution digit, which also overwrites the 5 in cell
    // 11, so the next check finds the board solved.
    for (int i = 0; i < kCellCount; ++i)
      if (board.givens[static_cast<std::size_t>(i)] == 0)
        Type(CodeOfIndex(i), QByteArray::number(board.solution[static_cast<std::size_t>(i)]).constData());
    heard_.clear();
    std::vector<ShownMessage> shown;
    // The win message is answered and recorded in shown. The test expects exactly one message, and
    // it must begin with the Solved text.
    AnswerDialogs({{}}, &shown);
    main.onCheckTick();
    QVERIFY(!main.game().GameRunning());
    QCOMPARE(shown.size(), std::size_t{1});
    QVERIFY(shown.front().text.startsWith(ToQString(language_->LanguageText(text_id::Solved))));
    QCOMPARE(heardFrom(clock, QAccessible::NameChanged), 1);
    // Once the clock has stopped, its name says the caption followed by the whole time the label
    // shows.
    QCOMPARE(NameOf(clock), clockCaption + QLatin1Char(' ') + clock->text());
  }

  void keyboardAloneReachesEveryControl() {
    OpenMain(kEnglish);
    MainWindow& main = *window_;
    const auto translate = context_->translate;
    // Every dialog, from the control that has the focus when it opens.
    const auto order = [&](QWidget* dialog) {
      dialog->show();
      dialog->activateWindow();
      const auto focusInDialog = [dialog] {
        return QApplication::focusWidget() && QApplication::focusWidget()->window() == dialog;
      };
      if (!QTest::qWaitFor(focusInDialog, 2000)) return QStringList{QStringLiteral("no focus")};
      QWidget* first = QApplication::focusWidget();
      QStringList visited = TabOrder(dialog, first);
      dialog->hide();
      return visited;
    };
    // The expected lists give each dialog's Tab order from the control that holds the first focus.
    SettingsDialog settings(SettingsFilePath(context_->folders), translate, {}, &main);
    QCOMPARE(order(&settings), QStringList({"CheckBox1", "CheckBox2", "Edit1", "CheckBox3", "CheckBox4", "CheckBox5",
                                            "CheckBox6", "CheckBox7", "ComboBox1", "Button1"}));
    PrintPuzzlesDialog print(*ReadGameDefinition(folder_ / "DEF" / "klietka.df5"), 0, translate, context_->texts,
                             &main);
    QCOMPARE(order(&print), QStringList({"SpinPocet", "ComboNaStranu", "ComboPapier", "ButtonTlacit", "ButtonPdf",
                                         "ButtonZavriet"}));
    // Writes a win record, so the statistics and history windows have something to show.
    WriteOneWin();
    StatisticsWindow statistics(HistoryFilePath(context_->folders), translate, context_->texts, &main);
    QCOMPARE(order(&statistics), QStringList({"ComboBox1", "ComboBox2", "StringGrid1", "CheckBox1"}));
    AboutWindow about(translate, &main);
    QCOMPARE(order(&about), QStringList({"OKButton", "Label1"}));  // OK, then the web link
    ErrorReportDialog report(&main);
    QCOMPARE(order(&report), QStringList({"OkBtn", "DetailsBtn", "SendBtn", "SaveBtn", "TextMemo"}));

    // The list of solved puzzles sorts from the keyboard: Tab reaches the
    // headers, the arrows choose the column.
    HistoryWindow history(HistoryFilePath(context_->folders), translate, context_->texts, &main);
    auto* list = history.findChild<QTreeWidget*>(QStringLiteral("ListView1"));
    QCOMPARE(order(&history),
             QStringList({"ComboBox1", "Button1", "RadioButton1", "ListView1", list->header()->objectName()}));
    // The headers show the focus in the yellow of the board's focused cell.
    for (const QEvent::Type focus : {QEvent::FocusIn, QEvent::FocusOut}) {
      QFocusEvent event(focus, Qt::TabFocusReason);
      QApplication::sendEvent(list->header(), &event);
      QCOMPARE(list->header()->palette().color(QPalette::Active, QPalette::Button) == LightBoardColours().focus,
               focus == QEvent::FocusIn);
    }
    history.show();
    // Home chooses column 0 and Right chooses column 1. The header's name then joins the caption
    // of Label2, the title of column 1 and the direction " Z..A".
    QTest::keyClick(list->header(), Qt::Key_Home);
    QCOMPARE(list->header()->sortIndicatorSection(), 0);
    QTest::keyClick(list->header(), Qt::Key_Right);
    QCOMPARE(list->header()->sortIndicatorSection(), 1);
    QCOMPARE(NameOf(list->header()), history.findChild<QLabel*>(QStringLiteral("Label2"))->text() + QLatin1Char(' ') +
                                         list->headerItem()->text(1) + QStringLiteral(" Z..A"));
    history.hide();

    // The main window: Tab from the buttons through the boxes to the board,
    // where Tab goes from cell to cell and Ctrl+Tab leaves it.
    DealKnownPuzzle();
    StartAs("Jana");
    // Only the first six stops are compared. M1_R11 is the first cell of the board.
    const QStringList mainOrder = TabOrder(&main, main.findChild<QWidget*>(QStringLiteral("Button2")));
    QCOMPARE(mainOrder.mid(0, 6), QStringList({"Button2", "Button3", "Memo3", "Memo2", "Memo4", "M1_R11"}));
    // Ctrl+Tab from a cell leaves the board forwards and reaches Button2. Ctrl+Shift+Backtab
    // leaves it backwards and reaches Memo4.
    QTest::keyClick(Cell(44), Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Button2"));
    Cell(44)->setFocus();
    QTest::keyClick(Cell(44), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Memo4"));
  }

  void boardColoursReadOnLightAndDark() {
    // The light palette is the style's standard palette with white Base and black Text. The dark
    // palette copies it and overrides the window and text colours in all three colour groups.
    QPalette light = QApplication::style()->standardPalette();
    light.setColor(QPalette::Base, Qt::white);
    light.setColor(QPalette::Text, Qt::black);
    QPalette dark = light;
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
      dark.setColor(group, QPalette::Window, QColor(0x2d, 0x2d, 0x2d));
      dark.setColor(group, QPalette::WindowText, QColor(0xee, 0xee, 0xee));
      dark.setColor(group, QPalette::Base, QColor(0x1b, 0x1b, 0x1b));
      dark.setColor(group, QPalette::Text, QColor(0xee, 0xee, 0xee));
    }
    // The application palette is saved here and restored after both runs.
    const QPalette before = QApplication::palette();
    for (const auto& [palette, what] : {std::pair{light, "light"}, std::pair{dark, "dark"}}) {
      QApplication::setPalette(palette);
      const BoardColours& colours = BoardColoursFor(palette);
      // Each colour drawn on the board, against each background it is drawn on.
      struct Pair {
        const char* what;
        QColor foreground, background;
      };
      const Pair pairs[] = {
          {"digit on paper", colours.digit, colours.paper},
          {"digit on the focused cell", colours.digit, colours.focus},
          {"revealed digit", colours.revealed, colours.paper},
          {"highlighted digit", colours.highlight, colours.paper},
          {"highlighted digit, focused", colours.highlight, colours.focus},
          {"conflict", colours.conflict, colours.paper},
          {"conflict, focused", colours.conflict, colours.focus},
          {"hint frame", colours.hint, colours.paper},
          {"hint frame, focused", colours.hint, colours.focus},
          {"pencil marks", colours.marks, colours.paper},
          {"pencil marks, focused", colours.marks, colours.focus},
          {"walls and outline", colours.lines, colours.paper},
      };
      for (const Pair& pair : pairs) {
        const double ratio = ContrastRatio(RgbOf(pair.foreground), RgbOf(pair.background));
        // Each pair must reach kReadableContrast. A failure names the palette and the pair and
        // gives the ratio with two decimals.
        QVERIFY2(ratio >= kReadableContrast,
                 qPrintable(QStringLiteral("%1 palette, %2: %3").arg(what, pair.what).arg(ratio, 0, 'f', 2)));
      }
      // The windows draw with these colours.
      OpenMain(kEnglish);
      MainWindow& main = *window_;
      DealKnownPuzzle();
      QCOMPARE(Cell(23)->palette().color(QPalette::Active, QPalette::Base), colours.paper);
      // Revealed cells are drawn with the Disabled text colour, so that group is the one checked.
      QCOMPARE(Cell(55)->palette().color(QPalette::Disabled, QPalette::Text), colours.revealed);
      QCOMPARE(main.findChild<QLabel*>(QStringLiteral("Znacky23"))->palette().color(QPalette::WindowText),
               colours.marks);
      QCOMPARE(main.findChild<Shape*>(QStringLiteral("HintMark"))->color(), colours.hint);
      QCOMPARE(main.findChild<Shape*>(QStringLiteral("Shape1"))->color(), colours.lines);
      StartAs("Jana");
      Type(23, "3");
      // Typing leaves the focus in cell 23, so its Base is now the focus colour.
      QCOMPARE(Cell(23)->palette().color(QPalette::Active, QPalette::Base), colours.focus);
      QCOMPARE(Cell(23)->palette().color(QPalette::Active, QPalette::Text), colours.digit);
      // The boxes on the right keep their writing readable, with the focus too.
      auto* notes = main.findChild<QPlainTextEdit*>(QStringLiteral("Memo2"));
      // The notes box is checked without the focus and then with it.
      for (const bool focused : {false, true}) {
        if (focused) notes->setFocus();
        const QPalette box = notes->palette();
        const double ratio = ContrastRatio(RgbOf(box.color(QPalette::Active, QPalette::Text)),
                                           RgbOf(box.color(QPalette::Active, QPalette::Base)));
        QVERIFY2(ratio >= kReadableContrast, qPrintable(QStringLiteral("%1 palette, notes box%2: %3")
                                                            .arg(what, focused ? ", focused" : "")
                                                            .arg(ratio, 0, 'f', 2)));
      }
      // The notes box and the error box must not share a background colour.
      QVERIFY(notes->palette().color(QPalette::Active, QPalette::Base) !=
              main.findChild<QPlainTextEdit*>(QStringLiteral("Memo4"))->palette().color(QPalette::Active, QPalette::Base));
      ShowSolution();
      QCOMPARE(main.solutionWindow()->cellBox(55)->palette().color(QPalette::Disabled, QPalette::Text),
               colours.revealed);
      main.solutionWindow()->hide();
      // The window is dropped before the next palette, while the language and context stay until
      // OpenMain replaces them.
      window_.reset();
    }
    QApplication::setPalette(before);
  }

  void everyControlOfEveryWindowHasAName() {
    QStringList found;
    // Problems from both languages are gathered and reported together at the end, so one run lists
    // all of them.
    for (const int index : {kSlovak, kEnglish}) {
      OpenMain(index);
      const QString code = QString::fromLatin1(LanguageCode(index).data());
      MainWindow& main = *window_;
      // Before a deal and in the middle of a game, with marks, a conflict
      // and an error shown.
      found << Unnamed(&main, code + " main, no puzzle");
      DealKnownPuzzle();
      StartAs("Jana");
      Type(11, "4");
      Type(12, "4");
      // A check runs with the conflict on the board, so an error is on show during the walk.
      main.onCheckTick();
      found << Unnamed(&main, code + " main, playing");

      const auto translate = context_->translate;
      ShowSolution();
      found << Unnamed(main.solutionWindow(), code + " solution");
      main.solutionWindow()->hide();
      PauseWindow& pause = *main.pauseWindow();
      pause.show();
      // One pause tick is given so the pause window has its text before it is walked.
      pause.onPauseTick();
      found << Unnamed(&pause, code + " pause");
      pause.reject();
      AboutWindow about(translate, &main);
      about.show();
      found << Unnamed(&about, code + " about");
      about.reject();
      WriteOneWin();
      HistoryWindow history(HistoryFilePath(context_->folders), translate, context_->texts, &main);
      history.show();
      found << Unnamed(&history, code + " history");
      history.reject();
      StatisticsWindow statistics(HistoryFilePath(context_->folders), translate, context_->texts, &main);
      statistics.show();
      found << Unnamed(&statistics, code + " statistics");
      statistics.reject();
      PrintPuzzlesDialog print(*ReadGameDefinition(folder_ / "DEF" / "klietka.df5"), 0, translate,
                               context_->texts, &main);
      print.show();
      found << Unnamed(&print, code + " print puzzles");
      print.reject();
      SettingsDialog settings(SettingsFilePath(context_->folders), translate, {}, &main);
      settings.show();
      found << Unnamed(&settings, code + " settings");
      settings.reject();
      NewVersionWindow update(translate, &main);
      update.setOffered({{"pexo_oxep", true, "The program"}});
      update.show();
      found << Unnamed(&update, code + " new version");
      update.reject();
      GameTypeEditor editor(context_->folders, translate, context_->texts, &main);
      editor.show();
      found << Unnamed(&editor, code + " game-type editor");
      editor.reject();
      SplashWindow splash(context_->texts);
      splash.show();
      found << Unnamed(&splash, code + " splash");
      splash.close();
      updater::UpdaterWindow updaterWindow(*language_);
      // The updater window is set to the Waiting step with empty text and zero sizes.
      updaterWindow.showStep(update::UpdateStep::Waiting, std::string(), 0, 0);
      updaterWindow.show();
      found << Unnamed(&updaterWindow, code + " updater");
      updaterWindow.close();
      // The name prompt at Start.
      Stop();
      // Stopping and starting again opens the name prompt. It is walked while modal and then
      // closed unanswered.
      LookAtNextDialog([&](QWidget* prompt) { found << Unnamed(prompt, code + " name prompt"); });
      main.onStartClicked();
    }
    // The exception report speaks the same words in every language, and the
    // help window the language it was started with.
    ErrorReportDialog report(window_.get());
    report.show();
    found << Unnamed(&report, QStringLiteral("exception report"));
    report.reject();
    // The help window is found among the top-level windows by its object name and walked after
    // each topic is shown. It is released again before the next language.
    HelpLibrary help(HelpLibraryFile(PEXO_PROGRAM_DIR));
    Settings helpPlace = DefaultSettings(0);
    for (const int index : {kSlovak, kEnglish}) {
      help.showTopic(0, helpPlace, index);
      for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("Form_help")) found << Unnamed(w, QStringLiteral("help"));
      help.release(helpPlace);
    }
    for (const QString& problem : found) qWarning("%s", qPrintable(problem));
    QVERIFY2(found.isEmpty(), "a control has no name (the lines above)");
  }

 private:
  // The main window over the scratch folder, in the language of `index`.
  void OpenMain(int index) {
    // The old window is reset before the language and context it was built over are replaced.
    window_.reset();
    language_ = std::make_unique<Language>(folder_);
    QVERIFY(language_->LoadLanguage(index).verified);
    context_ = std::make_unique<AppContext>(Folders::Portable(folder_));
    context_->clock = &clock_;
    // A fixed random seed and the manual clock make every run deal and time the same way.
    context_->random.Seed(5);
    context_->squares = &squares_;
    context_->texts = [this](int id) { return language_->LanguageText(id); };
    context_->translate = [this](QWidget* w) { TranslateWindow(w, *language_); };
    context_->language = language_.get();
    window_ = std::make_unique<MainWindow>(*context_);
    // Conflict marking is on, which the conflict descriptions in the tests depend on.
    window_->applySettings({.uniqueSquares = false, .playerName = "Jana", .markConflicts = true});
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
  }

  // The puzzle of the fixture's game type with this square: row 1 is
  // 1 2 3 4 5, each row below shifted by one, cell 55 revealed.
  void DealKnownPuzzle() {
    const GameDefinition definition = *ReadGameDefinition(folder_ / "DEF" / "klietka.df5");
    // Grid{} starts all zero, so every cell is empty and not given except the one set below.
    Grid square{}, givens{};
    for (int r = 0; r < kBoardSize; ++r)
      for (int c = 0; c < kBoardSize; ++c)
        square[static_cast<std::size_t>(r * kBoardSize + c)] = static_cast<std::uint8_t>((r + c) % kBoardSize + 1);
    // Index 24 is row 5, column 5, code 55. It holds (4 + 4) % 5 + 1 = 4, which is the "revealed
    // 4" in the tests.
    givens[24] = square[24];
    GivenPuzzle given;
    given.gameTypeId = definition.gameTypeId;
    given.level = 0;
    given.puzzle = PuzzleOf(ToPuzzleRules(definition), square, givens);
    window_->dealGiven(0, given);
    // The deal must have left the game with a puzzle ready.
    QVERIFY(window_->game().PuzzleReady());
  }

  // Start with the name prompt answered; the main window is active again.
  void StartAs(const char* name) {
    // The answer is queued before the click, so the name prompt gets it as soon as it opens.
    AnswerNextDialog(QString::fromLatin1(name));
    window_->onStartClicked();
    QVERIFY(window_->game().GameRunning());
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
  }

  void ShowSolution() {
    window_->findChild<QAction*>(QStringLiteral("Ukazriesenie261"))->trigger();
    QVERIFY(window_->solutionWindow()->isVisible());
  }

  void Stop() { window_->onStopClicked(); }

  // A cell's object name is M1_R followed by its two-digit code.
  QLineEdit* Cell(int code) const { return window_->findChild<QLineEdit*>(QStringLiteral("M1_R%1").arg(code)); }

  void Type(int code, const char* digit) {
    QLineEdit* cell = Cell(code);
    // The cell gets the focus before the keys are typed, which also puts the focus where the tests
    // read it back.
    cell->setFocus();
    QTest::keyClicks(cell, QString::fromLatin1(digit));
  }

  void WriteOneWin() {
    SolvedGame won;
    won.gameName = "Klietka";
    won.playerName = "Jana";
    // A fixed finish time, so the record is the same on every run.
    won.finishedAt = EncodeDateTime({2026, 5, 4, 10, 0, 0, 0});
    won.elapsed = EncodeTime(0, 3, 10);
    won.gameTypeId = 4343;
    won.level = 1;
    AppendHistoryRecord(HistoryFilePath(context_->folders), HistoryRecordOf(won));
  }

  std::unique_ptr<QTemporaryDir> dir_;
  std::filesystem::path folder_;
  // The clock starts at the same instant as the win record, and only AdvanceMs moves it.
  ManualClock clock_{EncodeDateTime({2026, 5, 4, 10, 0, 0, 0})};
  SquareRegister squares_;
  std::unique_ptr<Language> language_;
  std::unique_ptr<AppContext> context_;
  std::unique_ptr<MainWindow> window_;
  // Every accessibility event the listener installed in init has heard, in order.
  std::vector<HeardEvent> heard_;
};

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
