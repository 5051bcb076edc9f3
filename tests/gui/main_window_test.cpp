// The main window driven as a player drives it, by the names of its controls.
#include <functional>

#include <QAction>
#include <QSignalSpy>
#include <QEnterEvent>
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QInputDialog>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTimer>
#include <QtTest>

#include "ui/app/ansi_text.h"
#include "ui/app/app_context.h"
#include "ui/app/qt_text.h"
#include "engine/base/text_codec.h"
#include "engine/board/latin_square.h"
#include "ui/game/main_window.h"
#include "ui/game/solution_window.h"
#include "ui/game/pause_window.h"
#include "engine/formats/definition_container.h"
#include "engine/base/file_io.h"
#include "engine/formats/game_state.h"
#include "engine/formats/square_register.h"
#include "engine/gametypes/game_definition.h"
#include "engine/language/language.h"
#include "ui/language/translate_window.h"
#include "engine/language/accelerators.h"
#include "gui_support.h"

using namespace pexo;
using namespace pexo::ui;
using namespace pexo::test;

namespace {

// The line a language text makes with its placeholders filled.
QString Filled(const Language& language, int id, std::initializer_list<std::string_view> values) {
  return ToQString(language.FormatText(id, values));
}

// Notes the file a save dialog proposes once it is up, and cancels it.
void ProposedSaveNameOfNextDialog(QString* proposed) {
  auto* poll = new QTimer(qApp);
  poll->setInterval(5);
  QObject::connect(poll, &QTimer::timeout, poll, [poll, proposed] {
    auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!files || !files->isVisible()) return;
    poll->stop();
    poll->deleteLater();
    *proposed = files->selectedFiles().value(0);
    files->reject();
  });
  poll->start();
}

// Presses a key in the next modal dialog once it is up.
void PressInNextDialog(Qt::Key key) {
  auto* poll = new QTimer(qApp);
  poll->setInterval(5);
  QObject::connect(poll, &QTimer::timeout, poll, [poll, key] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible()) return;
    poll->stop();
    poll->deleteLater();
    QWidget* target = modal->focusWidget() ? modal->focusWidget() : modal;
    QTest::keyClick(target, key);
  });
  poll->start();
}

// Types text one key at a time, letters beyond ASCII included (QTest's key
// clicks know ASCII keys only).
void TypeText(QWidget* box, const QString& text) {
  for (const QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(box, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(box, &release);
  }
}

}  // namespace

class MainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    folder_ = dir_->path().toStdString();
    std::filesystem::create_directories(folder_ / "DEF");
    std::filesystem::create_directories(folder_ / "INI");
    std::filesystem::copy_file(std::filesystem::path(PEXO_PROGRAM_DIR) / "INI" / "texty_svk.ini",
                               folder_ / "INI" / "texty_svk.ini");
    WriteRowSumType(folder_ / "DEF" / "riadky.df5");
    language_ = std::make_unique<Language>(folder_);
    language_->LoadLanguage(0);
    context_ = std::make_unique<AppContext>(Folders::Portable(folder_));
    context_->clock = &clock_;
    context_->random.Seed(77);
    context_->squares = &squares_;
    context_->texts = [this](int id) { return language_->LanguageText(id); };
    context_->translate = [this](QWidget* w) { TranslateWindow(w, *language_); };
    MakeWindow();
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
  }

  void pauseEndedWithOkIsNotSolvingTime() {
    MainWindow& w = *window_;
    w.findChild<QAction*>("Novahra21")->trigger();
    AnswerNextDialog(QStringLiteral("Peter"));
    w.findChild<QPushButton*>("Button1")->click();
    clock_.AdvanceMs(12'000);
    w.onClockTick();
    QCOMPARE(w.findChild<QLabel*>("Label2")->text(), QStringLiteral("0:00:12"));

    // The pause hides the whole board: every cell and the outer walls.
    bool covered = false;
    QTimer::singleShot(0, [&] {
      PauseWindow* pause = w.pauseWindow();
      auto inside = [&](const QWidget* part) {
        return pause->geometry().contains(QRect(part->mapToGlobal(QPoint(0, 0)), part->size()));
      };
      covered = inside(w.findChild<QWidget*>("Shape1")) && inside(w.findChild<QWidget*>("Shape28")) &&
                inside(w.findChild<QWidget*>("Shape87"));
      for (int i = 0; i < kCellCount; ++i)
        covered = covered && inside(w.findChild<QLineEdit*>(QStringLiteral("M1_R%1").arg(CodeOfIndex(i))));
      clock_.AdvanceMs(60'000);
      pause->onPauseTick();
      QCOMPARE(pause->findChild<QLabel*>("Label1")->text(), QStringLiteral("0:01:00"));
      QVERIFY(!w.findChild<QPushButton*>("Button3")->isEnabled());
      pause->findChild<QPushButton*>("Button1")->click();
    });
    w.findChild<QPushButton*>("Button3")->click();
    QVERIFY(covered);
    w.onClockTick();
    QCOMPARE(w.findChild<QLabel*>("Label2")->text(), QStringLiteral("0:00:12"));
    QVERIFY(w.findChild<QPushButton*>("Button3")->isEnabled());
  }

  void savedGameOpensFromTheCommandLineOnce() {
    std::filesystem::create_directories(folder_ / "SAV");
    MainWindow& first = *window_;
    first.findChild<QAction*>("Novahra21")->trigger();
    AnswerNextDialog(QStringLiteral("Peter"));
    first.findChild<QPushButton*>("Button1")->click();
    first.findChild<QPlainTextEdit*>("Memo2")->setPlainText(QStringLiteral("moja stopa"));
    // Cancelling the save dialog stops the game and writes nothing: its
    // progress stays unsaved.
    AnswerNextDialog();
    QVERIFY(!first.onSaveGameTriggered());
    QVERIFY(!first.game().GameRunning());
    QVERIFY(first.game().GameModified());
    const QString file = QString::fromStdString((folder_ / "SAV" / "hra.sav").string());
    AnswerNextDialog(file);
    first.onSaveGameTriggered();
    QVERIFY(QFile::exists(file));
    const Board saved = first.game().GetBoard();

    // A new run with the file as its first argument opens it by itself.
    window_.reset();
    context_->commandLineArgument = file;
    MakeWindow();
    window_->show();
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    QTRY_VERIFY_WITH_TIMEOUT(window_->game().PuzzleReady(), 3000);
    QVERIFY(window_->game().GetBoard() == saved);
    QCOMPARE(window_->findChild<QPlainTextEdit*>("Memo2")->toPlainText().trimmed(), QStringLiteral("moja stopa"));
    QVERIFY(window_->findChild<QPushButton*>("Button1")->isEnabled());

    // Only once per run: after a new deal, becoming active again loads nothing.
    window_->findChild<QAction*>("Novahra21")->trigger();
    const Board dealt = window_->game().GetBoard();
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    QTest::qWait(1300);
    QVERIFY(window_->game().GetBoard() == dealt);
  }

  void errorBoxKeepsWhereThePlayerScrolled() {
    MainWindow& w = *window_;
    DealAndStart();
    // A 1 in every open cell repeats in every row and column: more reports
    // than the box shows at once.
    TypeInEveryOpenCell([](std::size_t) { return QStringLiteral("1"); });
    w.onCheckTick();
    auto* memo = w.findChild<QPlainTextEdit*>("Memo4");
    QTextCursor selection = memo->textCursor();
    selection.setPosition(2);
    selection.setPosition(9, QTextCursor::KeepAnchor);
    memo->setTextCursor(selection);
    QScrollBar* bar = memo->verticalScrollBar();
    QVERIFY(bar->maximum() > 0);
    bar->setValue(bar->maximum());
    const int scrolled = bar->value();
    w.onCheckTick();
    w.onCheckTick();
    QCOMPARE(bar->value(), scrolled);
    QCOMPARE(memo->textCursor().selectionStart(), 2);
    QCOMPARE(memo->textCursor().selectionEnd(), 9);
  }

  void escapeDoesNotEndThePause() {
    MainWindow& w = *window_;
    DealAndStart();
    bool shownAfterEscape = false;
    QTimer::singleShot(0, [&] {
      PauseWindow* pause = w.pauseWindow();
      clock_.AdvanceMs(5'000);
      pause->onPauseTick();
      QTest::keyClick(pause, Qt::Key_Escape);
      shownAfterEscape = pause->isVisible();
      pause->findChild<QPushButton*>("Button1")->click();
    });
    w.findChild<QPushButton*>("Button3")->click();
    QVERIFY(shownAfterEscape);
    // Ended with OK after all: the pause is not solving time.
    w.onClockTick();
    QCOMPARE(w.findChild<QLabel*>("Label2")->text(), QStringLiteral("0:00:00"));
  }

  void playerTextKeepsToTheCodePage() {
    struct UkrainianPage {
      CodePage previous = AnsiCodePage();
      UkrainianPage() { SetAnsiCodePage(1251); }
      ~UkrainianPage() { SetAnsiCodePage(previous); }
    } page;
    MainWindow& w = *window_;
    w.findChild<QAction*>("Novahra21")->trigger();
    QString typed;
    QTimer::singleShot(0, [&] {
      auto* prompt = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
      QVERIFY(prompt);
      auto* edit = prompt->findChild<QLineEdit*>();
      edit->clear();
      // Ľ has no byte in Windows-1251: the box refuses it.
      TypeText(edit, QStringLiteral("ОленаĽ Ґ"));
      typed = edit->text();
      prompt->accept();
    });
    w.findChild<QPushButton*>("Button1")->click();
    QCOMPARE(typed, QStringLiteral("Олена Ґ"));
    QCOMPARE(w.findChild<QLabel*>("Label6")->text(), QStringLiteral("Олена Ґ"));

    auto* notes = w.findChild<QPlainTextEdit*>("Memo2");
    notes->setFocus();
    TypeText(notes, QStringLiteral("Їжак Ω 5"));
    QCOMPARE(notes->toPlainText(), QStringLiteral("Їжак  5"));
    QApplication::clipboard()->setText(QStringLiteral(" ŤЖ"));
    notes->paste();
    QCOMPARE(notes->toPlainText(), QStringLiteral("Їжак  5 Ж"));
  }

  void cleanup() {
    StopAnsweringDialogs();
    window_.reset();
    context_.reset();
    wins_.clear();
  }

  void layoutFollowsTheBoardGeometry() {
    QCOMPARE(window_->centralWidget()->size(), QSize(785, 400));
    QCOMPARE(window_->minimumSize(), window_->maximumSize());
    auto* cell = window_->findChild<QLineEdit*>("M1_R11");
    QVERIFY(cell);
    QCOMPARE(cell->geometry(), QRect(48, 70, 49, 42));
    QCOMPARE(cell->property("Tag").toInt(), 11);
    QCOMPARE(window_->findChild<QLineEdit*>("M1_R55")->geometry(), QRect(265, 259, 52, 43));
    QVERIFY(window_->findChild<QWidget*>("Shape87"));
    QCOMPARE(window_->findChild<QLabel*>("Label9")->geometry(), QRect(333, 31, 34, 25));
    QCOMPARE(window_->findChild<QPushButton*>("Button2")->geometry(), QRect(464, 3, 170, 42));
    // Captions come from the language file.
    QCOMPARE(window_->findChild<QPushButton*>("Button1")->text(), QString::fromStdString(language_->LanguageText(15)));
  }

  void gameTypeIsAppliedAtStart() {
    QVERIFY(window_->windowTitle().endsWith(QStringLiteral(" --> Riadky")));
    QVERIFY(window_->findChild<QLabel*>("Label25")->isVisibleTo(window_.get()));
    QVERIFY(!window_->findChild<QLabel*>("Label30")->isVisibleTo(window_.get()));
    QVERIFY(window_->findChild<QWidget*>("Shape28")->isVisibleTo(window_.get()));
    QVERIFY(!window_->findChild<QWidget*>("Shape33")->isVisibleTo(window_.get()));
    // The formula is kept as the label's hint, not shown as a tooltip.
    auto* label25 = window_->findChild<QLabel*>("Label25");
    QCOMPARE(label25->property(pexo::ui::kHintProperty).toString(), QStringLiteral("11+12+13+14+15"));
    QCOMPARE(label25->toolTip(), QString());
    // The difficulty menu offers the levels of the type only.
    auto* menu = window_->findChild<QMenu*>("Obtiaznost301");
    emit menu->aboutToShow();
    QVERIFY(window_->findChild<QAction*>("Stredna1")->isVisible());
    QVERIFY(window_->findChild<QAction*>("Velmitazka1")->isVisible());
    QVERIFY(!window_->findChild<QAction*>("Lahka1")->isVisible());
  }

  void keyboardAloneTakesAGameToTheWin() {
    MainWindow& w = *window_;
    QTest::keyClick(&w, Qt::Key_N, Qt::ControlModifier);
    QVERIFY(w.game().PuzzleReady());
    QCOMPARE(QApplication::focusWidget(), w.findChild<QPushButton*>("Button1"));
    PressInNextDialog(Qt::Key_Return);  // the name prompt keeps Jana
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QVERIFY(w.game().GameRunning());
    // The prompt took the activation with it; the window gets it back.
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    const Board& board = w.game().GetBoard();
    auto focused = [] { return QApplication::focusWidget() ? QApplication::focusWidget()->property("Tag").toInt() : 0; };
    QCOMPARE(focused(), w.game().FirstEmptyCell());

    // Every open cell in row order: a digit, then Tab; Tab wraps at the end.
    std::vector<int> open;
    for (int i = 0; i < kCellCount; ++i)
      if (board.givens[static_cast<std::size_t>(i)] == 0) open.push_back(CodeOfIndex(i));
    QCOMPARE(focused(), open.front());
    for (int code : open) {
      QCOMPARE(focused(), code);
      QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(Qt::Key_0 + board.solution[static_cast<std::size_t>(CellIndex(code))]));
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(focused(), open.front());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(focused(), open.back());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
    QCOMPARE(focused(), open.front());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    QCOMPARE(focused(), open.back());
    QCOMPARE(w.findChild<QLabel*>("Label39")->text(), QStringLiteral("100") + QLocale().decimalPoint() + QStringLiteral("00 %"));

    // Delete empties the cell; undo puts the digit back wherever the focus is,
    // and the focus goes to the cell; redo empties it again.
    const int last = open.back();
    auto* lastCell = w.findChild<QLineEdit*>(QStringLiteral("M1_R%1").arg(last));
    const QString digit = lastCell->text();
    QTest::keyClick(lastCell, Qt::Key_Delete);
    QCOMPARE(lastCell->text(), QString());
    QTest::keyClick(lastCell, Qt::Key_Home);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(lastCell->text(), digit);
    QCOMPARE(focused(), last);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(lastCell->text(), QString());
    QVERIFY(w.findChild<QLabel*>("Label39")->text() != QStringLiteral("100") + QLocale().decimalPoint() + QStringLiteral("00 %"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(lastCell->text(), digit);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(lastCell->text(), QString());
    QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(Qt::Key_0 + digit.toInt()));

    PressInNextDialog(Qt::Key_Return);  // the win message
    w.onCheckTick();
    QCOMPARE(wins_.size(), std::size_t{1});
    QVERIFY(!w.game().GameRunning());
    QVERIFY(!w.game().CanUndo());
  }

  void focusedCellStandsOutAndComesBackAfterAPause() {
    MainWindow& w = *window_;
    DealAndStart();
    auto cell = [&w](int code) { return w.findChild<QLineEdit*>(QStringLiteral("M1_R%1").arg(code)); };
    auto background = [](const QWidget* box) { return box->palette().color(QPalette::Active, QPalette::Base); };
    const int first = w.game().FirstEmptyCell();
    QTRY_COMPARE(QApplication::focusWidget(), cell(first));
    const int other = w.game().FocusTarget(first, CellStep::Last);
    QVERIFY(other != first);
    QVERIFY(background(cell(first)) != background(cell(other)));
    QTest::keyClick(cell(first), Qt::Key_End);
    QCOMPARE(QApplication::focusWidget(), cell(other));
    const QColor focused = background(cell(other));
    QVERIFY(background(cell(first)) != focused);
    // Undo and redo as real keys, right after typing a digit.
    QTest::keyClick(cell(other), Qt::Key_3);
    QCOMPARE(cell(other)->text(), QStringLiteral("3"));
    QTest::keyClick(cell(other), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(cell(other)->text(), QString());
    QTest::keyClick(cell(other), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(cell(other)->text(), QStringLiteral("3"));
    QTest::keyClick(cell(other), Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(cell(other), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(cell(other)->text(), QStringLiteral("3"));
    // The same keys on a Ukrainian keyboard: Я and Н.
    auto cyrillic = [&](int key, const QString& text) {
      QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier, text);
      QApplication::sendEvent(cell(other), &press);
    };
    cyrillic(0x042F, QStringLiteral("я"));
    QCOMPARE(cell(other)->text(), QString());
    cyrillic(0x041D, QStringLiteral("н"));
    QCOMPARE(cell(other)->text(), QStringLiteral("3"));

    // The pause is ended with OK; typing goes on in the cell it left.
    QTimer::singleShot(0, [&w] { w.pauseWindow()->findChild<QPushButton*>("Button1")->click(); });
    w.findChild<QPushButton*>("Button3")->click();
    w.activateWindow();  // as the window manager does when the pause window goes
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTRY_COMPARE(QApplication::focusWidget(), cell(other));
    QCOMPARE(background(cell(other)), focused);

    // Esc closes the solution window, and the menu item is unchecked.
    clock_.AdvanceMs(31'000);
    w.onClockTick();
    emit w.findChild<QMenu*>("Subor11")->aboutToShow();
    w.findChild<QAction*>("Ukazriesenie261")->trigger();
    SolutionWindow* solution = w.solutionWindow();
    QVERIFY(solution->isVisible());
    solution->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(solution));
    QLineEdit* box = solution->cellBox(other);
    box->setFocus();
    QTRY_COMPARE(background(box), focused);
    QTest::keyClick(box, Qt::Key_Escape);
    QVERIFY(!solution->isVisible());
    QVERIFY(!w.findChild<QAction*>("Ukazriesenie261")->isChecked());
  }

  void f1InTheNamePromptOpensTheMainHelp() {
    MainWindow& w = *window_;
    w.findChild<QAction*>("Novahra21")->trigger();
    QSignalSpy help(&w, &MainWindow::helpRequested);
    QTimer::singleShot(0, [] {
      auto* prompt = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      QVERIFY(prompt && prompt->objectName() == QStringLiteral("NamePrompt"));
      // The prompt's own F1 (the real program's key reaches it as a shortcut).
      for (QAction* action : prompt->actions())
        if (action->shortcut() == QKeySequence(Qt::Key_F1)) action->trigger();
      prompt->accept();
    });
    w.findChild<QPushButton*>("Button1")->click();
    QCOMPARE(help.count(), 1);
    QCOMPARE(help.at(0).at(0).toInt(), 0);
  }

  void sumsOutlineTheirCellsOnHoverAndFocus() {
    MainWindow& w = *window_;
    DealAndStart();
    auto outlined = [&w] {
      std::vector<int> codes;
      for (int i = 0; i < kCellCount; ++i)
        if (w.findChild<QWidget*>(QStringLiteral("SumOutline%1").arg(CodeOfIndex(i)))->isVisible())
          codes.push_back(CodeOfIndex(i));
      return codes;
    };
    // The focus is in the first open cell: its cage is outlined.
    const int first = w.game().FirstEmptyCell();
    QTRY_COMPARE(QApplication::focusWidget()->property("Tag").toInt(), first);
    QVERIFY(!w.game().CageOf(first).empty());
    QCOMPARE(outlined(), w.game().CageOf(first));
    // Resting on a shown sum outlines what it adds up; leaving it, the cage again.
    QLabel* sum = nullptr;
    for (QLabel* label : w.findChildren<QLabel*>())
      if (label->isVisible() && !w.game().SumCells(label->objectName().toStdString()).empty()) sum = label;
    QVERIFY(sum);
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), sum->mapToGlobal(QPointF(1, 1)));
    QApplication::sendEvent(sum, &enter);
    QCOMPARE(outlined(), w.game().SumCells(sum->objectName().toStdString()));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(sum, &leave);
    QCOMPARE(outlined(), w.game().CageOf(first));
  }

  void conflictsAreMarkedOnlyWithTheOption() {
    MainWindow& w = *window_;
    DealAndStart();
    const Board& board = w.game().GetBoard();
    // An open cell gets the digit revealed elsewhere in its row.
    int code = 0, digit = 0;
    for (int i = 0; i < kCellCount && !code; ++i) {
      if (board.givens[static_cast<std::size_t>(i)] != 0) continue;
      for (int c = 1; c <= kBoardSize && !code; ++c)
        if (const int given = board.givens[static_cast<std::size_t>(CellIndex(RowOf(CodeOfIndex(i)), c))]) {
          code = CodeOfIndex(i);
          digit = given;
        }
    }
    QVERIFY(code);
    auto* cell = w.findChild<QLineEdit*>(QStringLiteral("M1_R%1").arg(code));
    cell->setFocus();
    QTest::keyClick(cell, static_cast<Qt::Key>(Qt::Key_0 + digit));
    auto text = [cell] { return cell->palette().color(QPalette::Active, QPalette::Text); };
    const QColor plain = text();
    w.applySettings({.playerName = "Jana", .markConflicts = true});
    QVERIFY(text() != plain);
    w.onCheckTick();
    const QString errors = w.findChild<QLabel*>("Label38")->text();
    w.applySettings({.playerName = "Jana", .markConflicts = false});
    QCOMPARE(text(), plain);
    w.onCheckTick();
    // The error count does not follow the option.
    QCOMPARE(w.findChild<QLabel*>("Label38")->text(), errors);
  }

  void digitHighlightFollowsTheFocusedCell() {
    MainWindow& w = *window_;
    DealAndStart();
    const Board& board = w.game().GetBoard();
    int revealed = 0;
    for (int i = 0; i < kCellCount && !revealed; ++i)
      if (board.givens[static_cast<std::size_t>(i)] != 0) revealed = CodeOfIndex(i);
    const int digit = board.givens[static_cast<std::size_t>(CellIndex(revealed))];
    auto cell = [&w](int code) { return w.findChild<QLineEdit*>(QStringLiteral("M1_R%1").arg(code)); };
    // The cells whose digit is drawn in the highlight's blue, revealed ones
    // (disabled) included.
    auto lit = [&] {
      std::vector<int> codes;
      for (int i = 0; i < kCellCount; ++i) {
        const QLineEdit* box = cell(CodeOfIndex(i));
        const QPalette::ColorGroup drawn = box->isEnabled() ? QPalette::Active : QPalette::Disabled;
        if (box->palette().color(drawn, QPalette::Text) == QColor(0x15, 0x60, 0xbd)) codes.push_back(CodeOfIndex(i));
      }
      return codes;
    };
    // Typing the revealed cell's digit into the first open cell: off, nothing stands out.
    const int first = w.game().FirstEmptyCell();
    QTest::keyClick(cell(first), static_cast<Qt::Key>(Qt::Key_0 + digit));
    QVERIFY(lit().empty());
    w.applySettings({.uniqueSquares = true, .playerName = "Jana", .digitHighlight = true});
    QTest::keyClick(cell(first), Qt::Key_Right);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
    std::vector<int> expected;
    for (int i = 0; i < kCellCount; ++i)
      if (cell(CodeOfIndex(i))->text() == QString::number(digit)) expected.push_back(CodeOfIndex(i));
    QVERIFY(expected.size() >= 2);
    QCOMPARE(lit(), expected);
    // Emptying the focused cell leaves no digit to follow.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    QVERIFY(lit().empty());
  }

  void playAGameToTheWin() {
    MainWindow& w = *window_;
    emit w.findChild<QMenu*>("Subor11")->aboutToShow();
    QVERIFY(w.findChild<QAction*>("Novahra21")->isEnabled());
    QVERIFY(!w.findChild<QAction*>("Ukazriesenie261")->isEnabled());
    w.findChild<QAction*>("Novahra21")->trigger();
    // Every row of a Latin square adds up to 15.
    for (const char* label : {"Label25", "Label26", "Label27", "Label28", "Label29"})
      QCOMPARE(w.findChild<QLabel*>(label)->text(), QStringLiteral("15"));
    QVERIFY(!w.findChild<QPlainTextEdit*>("Memo3")->toPlainText().isEmpty());

    AnswerNextDialog(QStringLiteral("Peter"));
    w.findChild<QPushButton*>("Button1")->click();
    QCOMPARE(w.findChild<QLabel*>("Label6")->text(), QStringLiteral("Peter"));
    QVERIFY(w.findChild<QPushButton*>("Button2")->isEnabled());
    // The prompt took the activation with it; typing needs the window active.
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));

    // Two equal digits in one row: one error, reported at once.
    const Board& board = w.game().GetBoard();
    std::vector<QLineEdit*> open;
    for (int r = 1; r <= 5 && open.size() < 2; ++r) {
      open.clear();
      for (int c = 1; c <= 5; ++c)
        if (!board.IsRevealed(CellCode(r, c))) open.push_back(w.findChild<QLineEdit*>(QStringLiteral("M1_R%1").arg(CellCode(r, c))));
    }
    QVERIFY(open.size() >= 2);
    const int row = open[0]->property("Tag").toInt() / 10;
    // A digit neither the row nor the two cells' columns reveal, so the pair
    // is the only repetition.
    const int col0 = open[0]->property("Tag").toInt() % 10, col1 = open[1]->property("Tag").toInt() % 10;
    int missing = 0;
    for (int d = 1; d <= 5 && !missing; ++d) {
      bool present = false;
      for (int k = 1; k <= 5; ++k)
        for (int at : {CellIndex(row, k), CellIndex(k, col0), CellIndex(k, col1)})
          present |= board.givens[static_cast<std::size_t>(at)] == d;
      if (!present) missing = d;
    }
    QVERIFY(missing != 0);
    for (QLineEdit* cell : {open[0], open[1]}) {
      cell->setFocus();
      QTest::keyClicks(cell, QString::number(missing));
    }
    // Two of the 18 cells the medium level leaves open.
    QCOMPARE(w.findChild<QLabel*>("Label39")->text(), QStringLiteral("11") + QLocale().decimalPoint() + QStringLiteral("11 %"));
    w.onCheckTick();
    QCOMPARE(w.findChild<QLabel*>("Label38")->text(), QStringLiteral("1"));
    const QStringList reports = w.findChild<QPlainTextEdit*>("Memo4")->toPlainText().split(QLatin1Char('\n'));
    QVERIFY2(reports.contains(Filled(*language_, 73, {std::to_string(row), "2", std::to_string(missing)})),
             qPrintable(reports.join(QLatin1Char('|'))));

    // Typing 9 and leaving gives 5.
    open[1]->setFocus();
    open[1]->selectAll();
    QTest::keyClicks(open[1], QStringLiteral("9"));
    open[0]->setFocus();

    QCOMPARE(open[1]->text(), QStringLiteral("5"));

    // After thirty seconds the solution may be shown: revealed cells greyed.
    clock_.AdvanceMs(31'000);
    w.onClockTick();
    emit w.findChild<QMenu*>("Subor11")->aboutToShow();
    QAction* show = w.findChild<QAction*>("Ukazriesenie261");
    QVERIFY(show->isEnabled());
    show->trigger();
    SolutionWindow* solution = w.solutionWindow();
    QVERIFY(solution->isVisible());
    for (int i = 0; i < kCellCount; ++i) {
      QLineEdit* box = solution->cellBox(CodeOfIndex(i));
      QCOMPARE(box->text(), QString::number(board.solution[static_cast<std::size_t>(i)]));
      QCOMPARE(box->isEnabled(), board.givens[static_cast<std::size_t>(i)] == 0);
    }

    // Entering the solution wins: a message, the clock stops, a history entry.
    for (int i = 0; i < kCellCount; ++i) {
      if (board.givens[static_cast<std::size_t>(i)] != 0) continue;
      auto* cell = w.findChild<QLineEdit*>(QStringLiteral("M1_R%1").arg(CodeOfIndex(i)));
      cell->setFocus();
      cell->selectAll();
      QTest::keyClicks(cell, QString::number(board.solution[static_cast<std::size_t>(i)]));
    }
    AnswerNextDialog();
    w.onCheckTick();
    QCOMPARE(wins_.size(), std::size_t{1});
    QCOMPARE(wins_[0].playerName, std::string("Peter"));
    QVERIFY(!w.game().GameRunning());
    QVERIFY(w.findChild<QPushButton*>("Button1")->isEnabled());
    // The solution was shown: the win is in the history, marked so, and sets
    // no best time.
    QVERIFY(wins_[0].solutionShown);
    QCOMPARE(w.findChild<QLabel*>("Label4")->text(), QStringLiteral("-"));
  }

  void strictCheckDecidesWhetherAWrongCageSumWins() {
    window_.reset();
    std::filesystem::remove(folder_ / "DEF" / "riadky.df5");
    WriteCageType(folder_ / "DEF" / "klietka.df5");
    for (const bool strict : {false, true}) {
      Reopen();
      MainWindow& w = *window_;
      w.game().SetOptions({.strictCheck = strict});
      DealAndStart();
      const Board board = w.game().GetBoard();
      // Another Latin square that keeps the revealed 55 but not the cage 11+12.
      const LatinSquares& all = LatinSquares::All();
      Grid other{};
      for (std::size_t i = 0; i < all.Size(); ++i) {
        other = all.Square(i);
        if (other[24] == board.solution[24] && other[0] + other[1] != board.solution[0] + board.solution[1]) break;
      }
      for (int i = 0; i < kCellCount - 1; ++i) {
        auto* cell = w.findChild<QLineEdit*>(QStringLiteral("M1_R%1").arg(CodeOfIndex(i)));
        cell->setFocus();
        QTest::keyClicks(cell, QString::number(other[static_cast<std::size_t>(i)]));
      }
      std::vector<ShownMessage> shown;
      AnswerDialogs({{}}, &shown);
      w.onCheckTick();
      const QString mismatch = Filled(*language_, text_id::SumMismatch,
                                      {language_->FormatText(text_id::SumLeftName, {"1"}),
                                       ToStdString(w.findChild<QLabel*>("Label25")->text()),
                                       std::to_string(other[0] + other[1])});
      const QStringList reports = w.findChild<QPlainTextEdit*>("Memo4")->toPlainText().split(QLatin1Char('\n'));
      if (!strict) {
        // Rows and columns of 15 win, as they always did.
        QCOMPARE(wins_.size(), std::size_t{1});
        QCOMPARE(shown.size(), std::size_t{1});
        QVERIFY(!w.game().GameRunning());
        QVERIFY(!reports.contains(mismatch));
      } else {
        QCOMPARE(wins_.size(), std::size_t{1});  // still only the classic game's
        QVERIFY(shown.empty());
        QVERIFY(w.game().GameRunning());
        QVERIFY2(reports.contains(mismatch), qPrintable(reports.join(QLatin1Char('|'))));
        QVERIFY(w.findChild<QLabel*>("Label38")->text().toInt() >= 1);
      }
      StopAnsweringDialogs();
      window_.reset();
    }
  }

  void hintMarksACellAndNotesItWithoutTyping() {
    MainWindow& w = *window_;
    QAction* item = w.findChild<QAction*>("Napoveda1991");
    auto* mark = w.findChild<QWidget*>("HintMark");
    auto* notes = w.findChild<QPlainTextEdit*>("Memo2");
    QVERIFY(item && mark);
    QCOMPARE(ToQString(WithoutAccelerator(ToStdString(item->text()))), Text(text_id::HintMenu));
    QCOMPARE(item->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_H));
    // Before Start there is no hint to take.
    w.findChild<QAction*>("Novahra21")->trigger();
    emit w.findChild<QMenu*>("Subor11")->aboutToShow();
    QVERIFY(!item->isEnabled());
    w.onHintTriggered();
    QVERIFY(notes->toPlainText().isEmpty());

    AnswerNextDialog(QStringLiteral("Peter"));
    w.findChild<QPushButton*>("Button1")->click();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QVERIFY(item->isEnabled());
    clock_.AdvanceMs(75'000);
    w.onClockTick();

    // The shortcut: the cell of the next step is framed, the reason shown and
    // noted with the time; no cell changes.
    const Board before = w.game().GetBoard();
    const GameHint expected = w.game().Hint();
    QCOMPARE(expected.kind, GameHint::Kind::Step);
    auto cellOf = [&](int code) { return w.findChild<QLineEdit*>(QStringLiteral("M1_R%1").arg(code)); };
    std::vector<ShownMessage> shown;
    AnswerDialogs({{}}, &shown);
    QTest::keyClick(&w, Qt::Key_H, Qt::ControlModifier);
    QCOMPARE(shown.size(), std::size_t{1});
    QCOMPARE(shown[0].title, Text(text_id::HintMenu));
    QCOMPARE(shown[0].text, ToQString(expected.text));
    QVERIFY(mark->isVisible());
    QCOMPARE(mark->geometry(), cellOf(expected.cell)->geometry());
    QVERIFY(w.game().GetBoard() == before);
    for (int i = 0; i < kCellCount; ++i) QCOMPARE(cellOf(CodeOfIndex(i))->text(), ToQString(w.game().Cells()[static_cast<std::size_t>(i)].text));
    const QString note = KeepAnsiCharacters(Filled(*language_, text_id::HintNote, {"0:01:15", expected.text}));
    QCOMPARE(notes->toPlainText(), note);
    // The mark goes a few seconds after the message.
    QVERIFY(w.findChild<QTimer*>("Timer5")->isActive());
    w.onHintMarkTimeout();
    QVERIFY(!mark->isVisible());

    // A digit that the row of the first open cell already reveals fits no
    // square: the next hint names that cell, and typing takes the mark away.
    int wrongCode = 0, wrongDigit = 0;
    for (int i = 0; i < kCellCount && !wrongCode; ++i) {
      if (before.givens[static_cast<std::size_t>(i)] != 0) continue;
      const int row = i / 5 + 1;
      for (int c = 1; c <= 5 && !wrongDigit; ++c) wrongDigit = before.givens[static_cast<std::size_t>(CellIndex(row, c))];
      if (wrongDigit) wrongCode = CodeOfIndex(i);
    }
    QVERIFY(wrongCode != 0);
    QLineEdit* wrong = cellOf(wrongCode);
    wrong->setFocus();
    QTest::keyClicks(wrong, QString::number(wrongDigit));
    const Board typed = w.game().GetBoard();
    AnswerDialogs({{}}, &shown);
    item->trigger();
    QCOMPARE(shown.size(), std::size_t{2});
    QCOMPARE(w.game().Hint().kind, GameHint::Kind::WrongEntry);
    QCOMPARE(mark->geometry(), wrong->geometry());
    QVERIFY(mark->isVisible());
    QVERIFY(w.game().GetBoard() == typed);
    QCOMPARE(notes->toPlainText().split(QLatin1Char('\n')).size(), 2);
    QTest::keyClick(wrong, Qt::Key_Backspace);
    QVERIFY(!mark->isVisible());

    // The end of the game takes the item away.
    w.findChild<QPushButton*>("Button2")->click();
    QVERIFY(!item->isEnabled());
  }

  void loadRefusesAForeignFileAndAMissingGameType() {
    MainWindow& w = *window_;
    std::filesystem::create_directories(folder_ / "SAV");
    w.findChild<QAction*>("Novahra21")->trigger();
    const Board dealt = w.game().GetBoard();

    // A file of the right length without the notice texts.
    const std::filesystem::path foreign = folder_ / "SAV" / "cudzi.sav";
    WriteFileReplacing(foreign, Bytes(kGameStateSize, 'x'));
    // A saved game whose game type is not in DEF.
    const std::filesystem::path orphan = folder_ / "SAV" / "sirota.sav";
    GameState record = w.game().State();
    record.SetNotesText("cudzia poznamka");
    record.SetDefinitionPath((folder_ / "DEF" / "zmazany.df5").string());
    record.WriteNotice();
    WriteGameFile(orphan, record);
    QVERIFY(ReadGameFile(orphan).has_value());

    // A refused file says why it was refused.
    const QString foreignRefused = Text(text_id::NotASavedGame) + "\n\n" + Text(text_id::ReadDamaged);
    struct Case { std::filesystem::path file; QString text; int caption; };
    for (const Case& c : {Case{foreign, foreignRefused, text_id::NotASavedGameCaption},
                          Case{orphan, Text(text_id::DefinitionMissing), text_id::DefinitionMissingCaption}}) {
      std::vector<ShownMessage> shown;
      AnswerDialogs({{QString::fromStdString(c.file.string())}, {}}, &shown);
      w.onLoadGameTriggered();
      QCOMPARE(shown.size(), std::size_t{1});
      QCOMPARE(shown[0].title, Text(c.caption));
      QCOMPARE(shown[0].text, c.text);
      QCOMPARE(shown[0].icon, QMessageBox::Critical);
      // The game in progress is left as it was.
      QVERIFY(w.game().GetBoard() == dealt);
      QVERIFY(w.game().PuzzleReady());
      QVERIFY(w.findChild<QPlainTextEdit*>("Memo2")->toPlainText().isEmpty());
      QVERIFY(w.windowTitle().endsWith(QStringLiteral(" --> Riadky")));
    }
  }

  void unreadableGameTypeKeepsTheAppliedOne() {
    // Two types; the one found last is applied.
    window_.reset();
    WriteRowSumType(folder_ / "DEF" / "a_prvy.df5");
    Reopen();
    MainWindow& w = *window_;
    QAction* applied = nullptr;
    QAction* other = nullptr;
    for (QAction* item : w.findChild<QMenu*>("TypHry")->actions())
      (item->data().toByteArray().endsWith("/riadky.df5") ? applied : other) = item;
    QVERIFY(applied && other);
    QVERIFY(applied->isChecked());
    w.findChild<QAction*>("Novahra21")->trigger();
    const Board dealt = w.game().GetBoard();

    // The other file is damaged after the menu was built.
    WriteFileReplacing(folder_ / "DEF" / "a_prvy.df5", Bytes(100, 7));
    std::vector<ShownMessage> shown;
    AnswerDialogs({{}}, &shown);
    other->trigger();
    QCOMPARE(shown.size(), std::size_t{1});
    QCOMPARE(shown[0].title, Text(text_id::GameTypeUnreadableCaption));
    QCOMPARE(shown[0].text, Text(text_id::GameTypeUnreadable));
    QCOMPARE(shown[0].icon, QMessageBox::Warning);
    QVERIFY(applied->isChecked());
    QVERIFY(!other->isChecked());
    QVERIFY(w.windowTitle().endsWith(QStringLiteral(" --> Riadky")));
    QVERIFY(w.game().GetBoard() == dealt);
  }

  void noGameTypesWarnsAndLeavesNewGameOff() {
    window_.reset();
    std::filesystem::remove(folder_ / "DEF" / "riadky.df5");
    std::vector<ShownMessage> shown;
    AnswerDialogs({{}}, &shown);
    Reopen();
    MainWindow& w = *window_;
    QCOMPARE(shown.size(), std::size_t{1});
    QCOMPARE(shown[0].title, Text(text_id::NoGameTypesCaption));
    QCOMPARE(shown[0].text, Text(text_id::NoGameTypes));
    QCOMPARE(shown[0].icon, QMessageBox::Warning);
    QCOMPARE(w.windowTitle(), Text(text_id::ProgramTitle));
    QVERIFY(w.findChild<QMenu*>("TypHry")->actions().isEmpty());
    emit w.findChild<QMenu*>("Subor11")->aboutToShow();
    QVERIFY(!w.findChild<QAction*>("Novahra21")->isEnabled());
    QVERIFY(!w.findChild<QAction*>("Ulozithru31")->isEnabled());
    for (const char* button : {"Button1", "Button2", "Button3"}) QVERIFY(!w.findChild<QPushButton*>(button)->isEnabled());
    w.onNewGameTriggered();
    QVERIFY(!w.game().PuzzleReady());
  }

  void changedGameIsOfferedForSaving() {
    MainWindow& w = *window_;
    std::filesystem::create_directories(folder_ / "SAV");
    const QString question = Text(text_id::SaveQuestion);

    // New game: Yes saves the game with the player's digit, then deals.
    const int typedCode = PlayAndType();
    w.findChild<QPushButton*>("Button2")->click();
    QVERIFY(w.game().GameModified());
    const Board before = w.game().GetBoard();
    const std::filesystem::path saved = folder_ / "SAV" / "pred_novou.sav";
    std::vector<ShownMessage> shown;
    AnswerDialogs({{QString(), QMessageBox::Yes}, {QString::fromStdString(saved.string())}}, &shown);
    w.findChild<QAction*>("Novahra21")->trigger();
    QCOMPARE(shown.size(), std::size_t{1});
    QCOMPARE(shown[0].text, question);
    QCOMPARE(shown[0].title, Text(text_id::SaveQuestionCaption));
    QCOMPARE(shown[0].icon, QMessageBox::Question);
    const GameFileResult read = ReadGameFile(saved);
    QVERIFY(read.has_value());
    QVERIFY(read.value().GetBoard().solution == before.solution);
    QCOMPARE(read.value().GetBoard().entries[static_cast<std::size_t>(CellIndex(typedCode))], std::uint8_t{1});
    QVERIFY(w.game().GetBoard().solution != before.solution);
    QVERIFY(!w.game().GameModified());

    // Load: No goes on to the open dialog without saving.
    PlayAndType();
    w.findChild<QPushButton*>("Button2")->click();
    shown.clear();
    AnswerDialogs({{QString(), QMessageBox::No}, {}}, &shown);
    w.onLoadGameTriggered();
    QCOMPARE(shown.size(), std::size_t{1});
    QCOMPARE(shown[0].text, question);
    QCOMPARE(std::distance(std::filesystem::directory_iterator(folder_ / "SAV"), std::filesystem::directory_iterator()),
             std::ptrdiff_t{1});

    // Close: Yes saves, then the window closes.
    const std::filesystem::path atClose = folder_ / "SAV" / "pri_zatvoreni.sav";
    shown.clear();
    AnswerDialogs({{QString(), QMessageBox::Yes}, {QString::fromStdString(atClose.string())}}, &shown);
    QVERIFY(w.close());
    QCOMPARE(shown.size(), std::size_t{1});
    QCOMPARE(shown[0].text, question);
    QVERIFY(ReadGameFile(atClose).has_value());
    QVERIFY(!w.isVisible());
  }

  void unchangedGameIsNotOfferedForSaving() {
    MainWindow& w = *window_;
    w.findChild<QAction*>("Novahra21")->trigger();
    std::vector<ShownMessage> shown;
    AnswerDialogs({{}}, &shown);  // would answer a question; the open dialog is cancelled
    w.onLoadGameTriggered();
    QVERIFY(shown.empty());
    QVERIFY(w.close());
    QVERIFY(shown.empty());
  }

  void pencilMarksSurviveSaveAndLoad() {
    MainWindow& w = *window_;
    std::filesystem::create_directories(folder_ / "SAV");
    DealAndStart();
    const int code = w.game().FirstEmptyCell();
    auto* cell = w.findChild<QLineEdit*>(QStringLiteral("M1_R%1").arg(code));
    auto* marks = w.findChild<QLabel*>(QStringLiteral("Znacky%1").arg(code));
    QVERIFY(!w.findChild<QLabel*>("Label40")->isVisible());
    QTest::keyClick(cell, Qt::Key_F2);
    QVERIFY(w.findChild<QAction*>("Ceruzka1")->isChecked());
    QVERIFY(w.findChild<QLabel*>("Label40")->isVisible());
    for (Qt::Key key : {Qt::Key_4, Qt::Key_2, Qt::Key_3, Qt::Key_3})
      QTest::keyClick(QApplication::focusWidget(), key);
    QCOMPARE(marks->text(), QStringLiteral("2 4"));
    QVERIFY(marks->isVisible());
    QCOMPARE(cell->text(), QString());
    QCOMPARE(w.game().GetBoard().entries, Grid{});
    const QString file = QString::fromStdString((folder_ / "SAV" / "znacky.sav").string());
    AnswerNextDialog(file);
    w.onSaveGameTriggered();
    QVERIFY(QFile::exists(file + QStringLiteral(".marks")));

    w.findChild<QAction*>("Novahra21")->trigger();
    QCOMPARE(marks->text(), QString());
    AnswerNextDialog(file);
    w.onLoadGameTriggered();
    QCOMPARE(marks->text(), QStringLiteral("2 4"));

    // A damaged marks file loads the game without marks.
    QFile damaged(file + QStringLiteral(".marks"));
    QVERIFY(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    damaged.write("PEXO-MARKS 1\r\n2x\r\n");
    damaged.close();
    w.findChild<QAction*>("Novahra21")->trigger();
    AnswerNextDialog(file);
    w.onLoadGameTriggered();
    QVERIFY(w.game().PuzzleReady());
    QCOMPARE(marks->text(), QString());
    QVERIFY(!marks->isVisible());
  }

  // Closing, New game and Load ask about unsaved progress; nothing but a
  // written file or the player's No lets it go.
  void unsavedProgressSurvivesCancelEscAndACancelledSave() {
    MainWindow& w = *window_;
    std::filesystem::create_directories(folder_ / "SAV");
    PlayAndType();
    const Board before = w.game().GetBoard();
    const auto unchanged = [&] {
      QVERIFY(w.isVisible());
      QVERIFY(w.game().GameModified());
      QVERIFY(w.game().GetBoard() == before);
      QVERIFY(std::filesystem::is_empty(folder_ / "SAV"));
    };

    std::vector<ShownMessage> shown;
    AnswerDialogs({{QString(), QMessageBox::Cancel}}, &shown);
    QVERIFY(!w.close());
    QCOMPARE(shown.size(), std::size_t{1});
    QVERIFY(w.game().GameRunning());
    unchanged();

    PressInNextDialog(Qt::Key_Escape);
    QVERIFY(!w.close());
    unchanged();

    // Yes, then the save dialog cancelled: still open, still unsaved.
    AnswerDialogs({{QString(), QMessageBox::Yes}, {}});
    QVERIFY(!w.close());
    unchanged();

    // New game and Load ask again, and Cancel keeps the game.
    shown.clear();
    AnswerDialogs({{QString(), QMessageBox::Cancel}}, &shown);
    w.onNewGameTriggered();
    QCOMPARE(shown.size(), std::size_t{1});
    unchanged();
    shown.clear();
    AnswerDialogs({{QString(), QMessageBox::Cancel}}, &shown);
    w.onLoadGameTriggered();
    QCOMPARE(shown.size(), std::size_t{1});
    unchanged();
  }

  void wonGameHasNothingToSave() {
    MainWindow& w = *window_;
    DealAndStart();
    const Board& board = w.game().GetBoard();
    TypeInEveryOpenCell([&board](std::size_t i) { return QString::number(board.solution[i]); });
    AnswerNextDialog();
    w.onCheckTick();
    QCOMPARE(wins_.size(), std::size_t{1});
    std::vector<ShownMessage> shown;
    AnswerDialogs({{QString(), QMessageBox::Cancel}, {}}, &shown);
    w.onNewGameTriggered();
    QVERIFY(w.close());
    QVERIFY(shown.empty());
    StopAnsweringDialogs();
  }

  // A save goes to the file chosen, whatever its length, and a name the file
  // system cannot take is refused before anything is written.
  void saveGoesWhereThePlayerChose() {
    MainWindow& w = *window_;
    const std::filesystem::path sav = folder_ / "SAV";
    std::filesystem::create_directories(sav);
    PlayAndType();
    // 130 letters of two bytes each: short enough for the dialog's own count
    // of characters, too long for the file system's bytes.
    std::string wide;
    for (int i = 0; i < 130; ++i) wide += "č";
    const QString tooLong = QString::fromStdString((sav / (wide + ".sav")).string());
    const std::filesystem::path longName = sav / (std::string(200, 'd') + "_" + std::string(30, 'e') + ".sav");
    QVERIFY(longName.string().size() > kSavedPathCapacity);
    std::vector<ShownMessage> shown;
    AnswerDialogs({{tooLong}, {}, {QString::fromStdString(longName.string())}}, &shown);
    QVERIFY(w.onSaveGameTriggered());
    QCOMPARE(shown.size(), std::size_t{1});
    QCOMPARE(shown[0].text, Filled(*language_, text_id::SaveNameRefused, {wide + ".sav"}));
    QVERIFY(!w.game().GameModified());
    QVERIFY(ReadGameFile(longName).has_value());
    QCOMPARE(std::distance(std::filesystem::directory_iterator(sav), std::filesystem::directory_iterator()),
             std::ptrdiff_t{1});

    // A saved game whose stored path points elsewhere proposes its name in
    // SAV only.
    GameState record = ReadGameFile(longName).value();
    record.SetSavePath("/tmp/elsewhere/cudzia.sav");
    WriteGameFile(sav / "cudzia.sav", record);
    AnswerNextDialog(QString::fromStdString((sav / "cudzia.sav").string()));
    w.onLoadGameTriggered();
    QString proposed;
    ProposedSaveNameOfNextDialog(&proposed);
    QVERIFY(!w.onSaveGameTriggered());
    QCOMPARE(proposed, QString::fromStdString((sav / "cudzia.sav").string()));
  }

  // A puzzle's code, copied to the clipboard and played in a fresh window,
  // deals the same board; a mistyped code is refused with its reason and
  // deals nothing.
  void puzzleCodeCopiedAndPlayedGivesTheSameBoard() {
    window_->findChild<QAction*>("Novahra21")->trigger();
    const Board dealt = window_->game().GetBoard();
    std::vector<ShownMessage> shown;
    AnswerDialogs({{}}, &shown);
    window_->findChild<QAction*>("Kodhlavolamu2731")->trigger();
    QCOMPARE(shown.size(), std::size_t{1});
    const QString code = QGuiApplication::clipboard()->text();
    QCOMPARE(code.size(), 23);  // twenty characters in groups of five
    QVERIFY(shown[0].text.contains(code));

    window_.reset();
    Reopen();
    MainWindow& w = *window_;
    QString mistyped = code;
    mistyped[8] = mistyped[8] == QLatin1Char('7') ? QLatin1Char('8') : QLatin1Char('7');
    shown.clear();
    AnswerDialogs({{mistyped}, {}}, &shown);
    w.findChild<QAction*>("Hratpodlakodu2741")->trigger();
    QCOMPARE(shown.size(), std::size_t{1});
    QCOMPARE(shown[0].text, QString::fromStdString(language_->LanguageText(text_id::code::CheckFailed)));
    QVERIFY(!w.game().PuzzleReady());
    // The prompt offers the code on the clipboard.
    AnswerDialogs({{QString()}});
    w.findChild<QAction*>("Hratpodlakodu2741")->trigger();
    QVERIFY(w.game().PuzzleReady());
    QCOMPARE(w.game().GetBoard(), dealt);
    QCOMPARE(w.game().PuzzleCode(), code.toStdString().erase(5, 1).erase(10, 1).erase(15, 1));
  }

  // A program folder whose path is not valid UTF-8 saves into its own SAV.
  void programFolderOfAnyBytesSaves() {
    const std::filesystem::path odd = folder_ / std::string("hra\xff\xfe");
    std::filesystem::create_directories(odd / "SAV");
    std::filesystem::create_directories(odd / "DEF");
    WriteRowSumType(odd / "DEF" / "riadky.df5");
    context_->folders = Folders::Portable(odd);
    Reopen();
    PlayAndType();
    AnswerNextDialog(QStringLiteral("moja.sav"));
    QVERIFY(window_->onSaveGameTriggered());
    QVERIFY(ReadGameFile(odd / "SAV" / "moja.sav").has_value());
    AnswerNextDialog(QStringLiteral("moja.sav"));
    window_->onLoadGameTriggered();
    QVERIFY(window_->game().PuzzleReady());
    QVERIFY(!window_->game().GameModified());
  }

  // The recovery copy: written while a game has unsaved progress, offered at
  // the next start, and gone once the game is saved or let go.
  void recoveryCopyBringsTheGameBack() {
    MainWindow& w = *window_;
    std::filesystem::create_directories(folder_ / "DAT");
    const std::filesystem::path copy = RecoveryFilePath(Folders::Portable(folder_));
    const int code = PlayAndType();
    w.findChild<QPlainTextEdit*>("Memo2")->setPlainText(QStringLiteral("stopa"));
    w.keepRecoveryCopy();
    QVERIFY(std::filesystem::exists(copy));
    const Board before = w.game().GetBoard();

    // A new run: Yes continues the game, still unsaved, the copy kept.
    Reopen();
    std::vector<ShownMessage> shown;
    AnswerDialogs({{QString(), QMessageBox::Yes}}, &shown);
    window_->offerRecoveryCopy();
    QCOMPARE(shown.size(), std::size_t{1});
    QCOMPARE(shown[0].title, Text(text_id::RecoveryQuestionCaption));
    QVERIFY(window_->game().GetBoard() == before);
    QCOMPARE(window_->findChild<QLineEdit*>(QStringLiteral("M1_R%1").arg(code))->text(), QStringLiteral("1"));
    QCOMPARE(window_->findChild<QPlainTextEdit*>("Memo2")->toPlainText().trimmed(), QStringLiteral("stopa"));
    QVERIFY(window_->game().GameModified());
    QVERIFY(std::filesystem::exists(copy));
    // Never saved: it proposes a name of its own, not the copy's.
    QVERIFY(window_->game().State().SavePath().empty());

    // Esc at the question continues the game too: only No lets it go.
    window_->keepRecoveryCopy();
    Reopen();
    PressInNextDialog(Qt::Key_Escape);
    window_->offerRecoveryCopy();
    QVERIFY(window_->game().GetBoard() == before);
    QVERIFY(std::filesystem::exists(copy));

    // No at the save question lets the game and its copy go.
    AnswerDialogs({{QString(), QMessageBox::No}});
    QVERIFY(window_->close());
    QVERIFY(!std::filesystem::exists(copy));

    // No at the start removes the copy; a damaged copy goes without a word.
    Reopen();
    PlayAndType();
    window_->keepRecoveryCopy();
    Reopen();
    AnswerDialogs({{QString(), QMessageBox::No}});
    window_->offerRecoveryCopy();
    QVERIFY(!std::filesystem::exists(copy));
    WriteFileReplacing(copy, std::vector<std::uint8_t>(100, 7));
    shown.clear();
    AnswerDialogs({{}}, &shown);
    window_->offerRecoveryCopy();
    QVERIFY(shown.empty());
    QVERIFY(!std::filesystem::exists(copy));
    StopAnsweringDialogs();
  }

  void savedGameLoadsThroughTheOpenDialog() {
    MainWindow& w = *window_;
    std::filesystem::create_directories(folder_ / "SAV");
    const int typedCode = PlayAndType();
    w.findChild<QPlainTextEdit*>("Memo2")->setPlainText(QStringLiteral("poznamka"));
    const QString file = QString::fromStdString((folder_ / "SAV" / "moja.sav").string());
    AnswerNextDialog(file);
    w.onSaveGameTriggered();
    const Board saved = w.game().GetBoard();

    w.findChild<QAction*>("Novahra21")->trigger();
    w.findChild<QPlainTextEdit*>("Memo2")->clear();
    QVERIFY(w.game().GetBoard() != saved);
    AnswerNextDialog(file);
    w.onLoadGameTriggered();
    QVERIFY(w.game().GetBoard() == saved);
    QCOMPARE(w.findChild<QPlainTextEdit*>("Memo2")->toPlainText().trimmed(), QStringLiteral("poznamka"));
    auto* cell = w.findChild<QLineEdit*>(QStringLiteral("M1_R%1").arg(typedCode));
    QCOMPARE(cell->text(), QStringLiteral("1"));
    QVERIFY(cell->isEnabled());
    QVERIFY(w.findChild<QPushButton*>("Button1")->isEnabled());
    QVERIFY(!w.game().GameRunning());
  }

 private:
  // The window as the program makes it, with the settings it pushes and
  // its wins kept.
  void MakeWindow() {
    window_ = std::make_unique<MainWindow>(*context_);
    window_->applySettings({.uniqueSquares = true, .playerName = "Jana"});
    connect(window_.get(), &MainWindow::gameWon, window_.get(), [this](const SolvedGame& g) { wins_.push_back(g); });
  }
  QString Text(int id) const { return ToQString(language_->LanguageText(id)); }

  // A window made anew over the folder as it is now.
  void Reopen() {
    MakeWindow();
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
  }

  // New game, then Start with the name prompt answered.
  void DealAndStart() {
    window_->findChild<QAction*>("Novahra21")->trigger();
    AnswerNextDialog(QStringLiteral("Peter"));
    window_->findChild<QPushButton*>("Button1")->click();
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
  }

  // Types into every cell that is not revealed, from the keyboard, the text
  // `digit` gives for its index.
  void TypeInEveryOpenCell(const std::function<QString(std::size_t)>& digit) {
    const Board& board = window_->game().GetBoard();
    for (int i = 0; i < kCellCount; ++i) {
      if (board.givens[static_cast<std::size_t>(i)] != 0) continue;
      auto* cell = window_->findChild<QLineEdit*>(QStringLiteral("M1_R%1").arg(CodeOfIndex(i)));
      cell->setFocus();
      QTest::keyClicks(cell, digit(static_cast<std::size_t>(i)));
    }
  }

  // Deals, starts as Peter and types 1 into the first open cell, whose code
  // it returns: the game is then changed.
  int PlayAndType() {
    MainWindow& w = *window_;
    DealAndStart();
    int code = 0;
    for (int i = 0; i < kCellCount && !code; ++i)
      if (w.game().GetBoard().givens[static_cast<std::size_t>(i)] == 0) code = CodeOfIndex(i);
    auto* cell = w.findChild<QLineEdit*>(QStringLiteral("M1_R%1").arg(code));
    cell->setFocus();
    QTest::keyClicks(cell, QStringLiteral("1"));
    return code;
  }

  std::unique_ptr<QTemporaryDir> dir_;
  std::filesystem::path folder_;
  ManualClock clock_;
  SquareRegister squares_;
  std::unique_ptr<Language> language_;
  std::unique_ptr<AppContext> context_;
  std::unique_ptr<MainWindow> window_;
  std::vector<SolvedGame> wins_;
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
