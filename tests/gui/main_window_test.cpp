// The main window driven as a player drives it, by the names of its controls.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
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

#include "app/app_context.h"
#include "app/text_codec.h"
#include "core/main_f.h"
#include "core/riesenie5x5_f.h"
#include "windows/pausicka_f.h"
#include "data/definition_container.h"
#include "data/square_register.h"
#include "gametypes/game_definition.h"
#include "language/language.h"
#include "language/translate_window.h"

using namespace pexo;
using namespace pexo::ui;

namespace {

// A game type with row sums on the left, a wall along the top and two levels.
void WriteRowSumType(const std::filesystem::path& file) {
  GameDefinition def;
  def.name = "Riadky";
  def.gameTypeId = 4242;
  def.randomReveal = true;
  def.maxDigit = 5;
  def.difficulties = "27;45";
  for (int k = 0; k < 5; ++k) {
    def.sideVisible[0][static_cast<std::size_t>(k)] = true;
    std::string formula;
    for (int c = 1; c <= 5; ++c) formula += (c > 1 ? "+" : "") + std::to_string(10 * (k + 1) + c);
    def.sideHint[0][static_cast<std::size_t>(k)] = formula;
  }
  for (auto& wall : def.hWall[0]) wall = true;
  WriteDefinitionFile(file, def.ToRecord());
}

// Answers the next modal dialog (the name prompt, a file dialog, a message)
// once it is up; a file dialog given no name is cancelled.
void AnswerNextDialog(const QString& text = QString()) {
  QTimer::singleShot(0, [text] {
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* files = qobject_cast<QFileDialog*>(modal)) {
      if (text.isNull()) {
        files->reject();
      } else {
        files->selectFile(text);
        QMetaObject::invokeMethod(files, "accept", Qt::DirectConnection);
      }
    } else if (auto* prompt = qobject_cast<QInputDialog*>(modal)) {
      if (!text.isNull()) prompt->setTextValue(text);
      prompt->accept();
    } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      box->accept();
    }
  });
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
    context_ = std::make_unique<AppContext>();
    context_->programFolder = folder_;
    context_->clock = &clock_;
    context_->random.Seed(77);
    context_->squares = &squares_;
    context_->texts = [this](int id) { return language_->LanguageText(id); };
    context_->translate = [this](QWidget* w) { TranslateWindow(w, *language_); };
    context_->uniqueSquares = [] { return true; };
    context_->playerName = [] { return std::string("Jana"); };
    context_->recordWin = [this](const SolvedGame& g) { wins_.push_back(g); };
    window_ = std::make_unique<TForm_main>(*context_);
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
  }

  void pauseEndedWithOkIsNotSolvingTime() {
    TForm_main& w = *window_;
    w.findChild<QAction*>("Novahra21")->trigger();
    AnswerNextDialog(QStringLiteral("Peter"));
    w.findChild<QPushButton*>("Button1")->click();
    clock_.AdvanceMs(12'000);
    w.Timer1Timer();
    QCOMPARE(w.findChild<QLabel*>("Label2")->text(), QStringLiteral("0:00:12"));

    QPoint placed;
    QTimer::singleShot(0, [&] {
      TForm_pauzicka* pause = w.pauseWindow();
      placed = pause->pos() - w.frameGeometry().topLeft();
      clock_.AdvanceMs(60'000);
      pause->Timer1Timer();
      QCOMPARE(pause->findChild<QLabel*>("Label1")->text(), QStringLiteral("0:01:00"));
      QVERIFY(!w.findChild<QPushButton*>("Button3")->isEnabled());
      pause->findChild<QPushButton*>("Button1")->click();
    });
    w.findChild<QPushButton*>("Button3")->click();
    QCOMPARE(placed, QPoint(58, 105));
    w.Timer1Timer();
    QCOMPARE(w.findChild<QLabel*>("Label2")->text(), QStringLiteral("0:00:12"));
    QVERIFY(w.findChild<QPushButton*>("Button3")->isEnabled());
  }

  void savedGameOpensFromTheCommandLineOnce() {
    std::filesystem::create_directories(folder_ / "SAV");
    TForm_main& first = *window_;
    first.findChild<QAction*>("Novahra21")->trigger();
    AnswerNextDialog(QStringLiteral("Peter"));
    first.findChild<QPushButton*>("Button1")->click();
    first.findChild<QPlainTextEdit*>("Memo2")->setPlainText(QStringLiteral("moja stopa"));
    // Cancelling the save dialog stops the game and counts it as not changed.
    AnswerNextDialog();
    first.Ulozithru31Click();
    QVERIFY(!first.game().GameRunning());
    QVERIFY(!first.game().GameModified());
    const QString file = QString::fromStdString((folder_ / "SAV" / "hra.sav").string());
    AnswerNextDialog(file);
    first.Ulozithru31Click();
    QVERIFY(QFile::exists(file));
    const Board saved = first.game().GetBoard();

    // A new run with the file as its first argument opens it by itself.
    window_.reset();
    context_->commandLineArgument = file;
    window_ = std::make_unique<TForm_main>(*context_);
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
    TForm_main& w = *window_;
    DealAndStart();
    // A 1 in every open cell repeats in every row and column: more reports
    // than the box shows at once.
    const Board& board = w.game().GetBoard();
    for (int i = 0; i < kCellCount; ++i) {
      if (board.givens[static_cast<std::size_t>(i)] != 0) continue;
      auto* cell = w.findChild<QLineEdit*>(QStringLiteral("M1_R%1").arg(CodeOfIndex(i)));
      cell->setFocus();
      QTest::keyClicks(cell, QStringLiteral("1"));
    }
    w.Timer3Timer();
    auto* memo = w.findChild<QPlainTextEdit*>("Memo4");
    QTextCursor selection = memo->textCursor();
    selection.setPosition(2);
    selection.setPosition(9, QTextCursor::KeepAnchor);
    memo->setTextCursor(selection);
    QScrollBar* bar = memo->verticalScrollBar();
    QVERIFY(bar->maximum() > 0);
    bar->setValue(bar->maximum());
    const int scrolled = bar->value();
    w.Timer3Timer();
    w.Timer3Timer();
    QCOMPARE(bar->value(), scrolled);
    QCOMPARE(memo->textCursor().selectionStart(), 2);
    QCOMPARE(memo->textCursor().selectionEnd(), 9);
  }

  void escapeDoesNotEndThePause() {
    TForm_main& w = *window_;
    DealAndStart();
    bool shownAfterEscape = false;
    QTimer::singleShot(0, [&] {
      TForm_pauzicka* pause = w.pauseWindow();
      clock_.AdvanceMs(5'000);
      pause->Timer1Timer();
      QTest::keyClick(pause, Qt::Key_Escape);
      shownAfterEscape = pause->isVisible();
      pause->findChild<QPushButton*>("Button1")->click();
    });
    w.findChild<QPushButton*>("Button3")->click();
    QVERIFY(shownAfterEscape);
    // Ended with OK after all: the pause is not solving time.
    w.Timer1Timer();
    QCOMPARE(w.findChild<QLabel*>("Label2")->text(), QStringLiteral("0:00:00"));
  }

  void playerTextKeepsToTheCodePage() {
    struct UkrainianPage {
      CodePage previous = AnsiCodePage();
      UkrainianPage() { SetAnsiCodePage(1251); }
      ~UkrainianPage() { SetAnsiCodePage(previous); }
    } page;
    TForm_main& w = *window_;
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

  void playAGameToTheWin() {
    TForm_main& w = *window_;
    emit w.findChild<QMenu*>("Subor11")->aboutToShow();
    QVERIFY(w.findChild<QAction*>("Novahra21")->isEnabled());
    QVERIFY(!w.findChild<QAction*>("Ukazriesenie261")->isEnabled());
    w.findChild<QAction*>("Novahra21")->trigger();
    QCOMPARE(w.findChild<QLabel*>("Label25")->text().size(), 2);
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
    QVERIFY(w.findChild<QLabel*>("Label39")->text().endsWith(QStringLiteral(" %")));
    w.Timer3Timer();
    QCOMPARE(w.findChild<QLabel*>("Label38")->text(), QStringLiteral("1"));
    QVERIFY(w.findChild<QPlainTextEdit*>("Memo4")->toPlainText().contains(QString::number(row)));

    // Typing 9 and leaving gives 5.
    open[1]->setFocus();
    open[1]->selectAll();
    QTest::keyClicks(open[1], QStringLiteral("9"));
    open[0]->setFocus();

    QCOMPARE(open[1]->text(), QStringLiteral("5"));

    // After thirty seconds the solution may be shown: revealed cells greyed.
    clock_.AdvanceMs(31'000);
    w.Timer1Timer();
    emit w.findChild<QMenu*>("Subor11")->aboutToShow();
    QAction* show = w.findChild<QAction*>("Ukazriesenie261");
    QVERIFY(show->isEnabled());
    show->trigger();
    TForm_riesenie5x5* solution = w.solutionWindow();
    QVERIFY(solution->isVisible());
    for (int i = 0; i < kCellCount; ++i) {
      QLineEdit* box = solution->Box(CodeOfIndex(i));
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
    w.Timer3Timer();
    QCOMPARE(wins_.size(), std::size_t{1});
    QCOMPARE(wins_[0].playerName, std::string("Peter"));
    QVERIFY(!w.game().GameRunning());
    QVERIFY(w.findChild<QPushButton*>("Button1")->isEnabled());
    QCOMPARE(w.findChild<QLabel*>("Label4")->text(), QStringLiteral("0:00:31"));
  }

 private:
  // New game, then Start with the name prompt answered.
  void DealAndStart() {
    window_->findChild<QAction*>("Novahra21")->trigger();
    AnswerNextDialog(QStringLiteral("Peter"));
    window_->findChild<QPushButton*>("Button1")->click();
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
  }

  std::unique_ptr<QTemporaryDir> dir_;
  std::filesystem::path folder_;
  ManualClock clock_;
  SquareRegister squares_;
  std::unique_ptr<Language> language_;
  std::unique_ptr<AppContext> context_;
  std::unique_ptr<TForm_main> window_;
  std::vector<SolvedGame> wins_;
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
