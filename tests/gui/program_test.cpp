// The whole program over a folder of its own, wired as the process runs it:
// a win reaches the history file and the best time, the best time survives a
// restart, and a missing language file ends the program with its message.
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "ui/app/program.h"
#include "ui/game/main_window.h"
#include "ui/gametypes/game_type_editor.h"
#include "engine/formats/history.h"
#include "ui/settings/settings_dialog.h"
#include "gui_support.h"

using namespace pexo;
using namespace pexo::ui;
using namespace pexo::test;

// Each test works in a fresh temporary folder that init lays out and cleanup deletes. The tests
// build Program the way the process does and share one manual clock, so win times and finish
// stamps come out exact.
class ProgramTest : public QObject {
  Q_OBJECT

 private slots:
  // The Slovak language file is copied in because without it the program stops with an error, as
  // the missing-language test shows. The row-sum type is then the only game type in DEF.
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    folder_ = dir_->path().toStdString();
    for (const char* name : {"DEF", "INI", "SAV", "DAT"}) std::filesystem::create_directories(folder_ / name);
    std::filesystem::copy_file(std::filesystem::path(PEXO_PROGRAM_DIR) / "INI" / "texty_svk.ini",
                               folder_ / "INI" / "texty_svk.ini");
    WriteRowSumType(folder_ / "DEF" / "riadky.df5");
  }

  void winIsRecordedAndTheBestTimeSurvivesARestart() {
    const std::filesystem::path history = folder_ / "DAT" / "hry.dat";
    {
      Program program(Folders::Portable(folder_), clock_, QString());
      program.showMainWindow();
      MainWindow& w = program.mainWindow();
      QVERIFY(QTest::qWaitForWindowExposed(&w));
      // A dash stands for "no best time yet", because the history file does not exist so far.
      QCOMPARE(w.findChild<QLabel*>("Label4")->text(), QStringLiteral("-"));
      QVERIFY(Win(w, "Peter", 42));
      const std::optional<std::vector<HistoryRecord>> records = ReadHistory(history);
      QVERIFY(records && records->size() == 1);
      const HistoryRecord& record = records->front();
      QCOMPARE(record.gameTypeId, std::int64_t{4242});
      QCOMPARE(record.gameName, std::string("Riadky"));
      QCOMPARE(record.playerName, std::string("Peter"));
      // The manual clock moves only through AdvanceMs, so the finish stamp equals its current
      // reading.
      QCOMPARE(record.finishedAt, clock_.Now());
      QCOMPARE(FormatLongTime(record.duration), std::string("0:00:42"));
      QCOMPARE(record.errorCount, std::uint32_t{0});
      // One record takes 104 bytes; after the second win the size must be 208, which shows the
      // record was appended and the first one kept.
      QCOMPARE(std::filesystem::file_size(history), std::uintmax_t{104});
    }

    // The next run shows the best time; a slower win keeps it and adds a record.
    Program again(Folders::Portable(folder_), clock_, QString());
    again.showMainWindow();
    MainWindow& w = again.mainWindow();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.findChild<QLabel*>("Label4")->text(), QStringLiteral("0:00:42"));
    QVERIFY(Win(w, "Jana", 50));
    // Fifty seconds is slower than 42, so the label keeps 0:00:42 even though a new record was
    // written.
    QCOMPARE(w.findChild<QLabel*>("Label4")->text(), QStringLiteral("0:00:42"));
    QCOMPARE(std::filesystem::file_size(history), std::uintmax_t{208});
    QCOMPARE(ReadHistory(history)->back().playerName, std::string("Jana"));
  }

  // A copy installed where the player cannot write: the player's own game
  // types follow the installed ones, the win, the settings and the register
  // go into the player's data folder, and the update check is not offered.
  void installedCopyKeepsThePlayersFilesInTheirHome() {
    const std::filesystem::path home = folder_ / "domov";
    // The program folder stays folder_, while the three home folders take the player's data, state
    // and cache.
    const Folders installed =
        Folders::Installed(folder_, {home / "data", home / "state", home / "cache"});
    QVERIFY(installed.IsInstalled());
    // The home folders are created before the Program starts; the player's type goes under
    // data/pexo-oxep/DEF.
    for (const std::filesystem::path& made : installed.DataFolders()) std::filesystem::create_directories(made);
    const std::filesystem::path own = home / "data" / "pexo-oxep" / "DEF" / "moj.df5";
    WriteRowSumType(own);
    {
      Program program(installed, clock_, QString());
      program.showMainWindow();
      MainWindow& w = program.mainWindow();
      QVERIFY(QTest::qWaitForWindowExposed(&w));
      const QList<QAction*> types = w.findChild<QMenu*>("TypHry")->actions();
      // The installed type is listed first and the player's own second, and the second one is the
      // checked entry.
      QCOMPARE(types.size(), 2);
      QCOMPARE(types[0]->data().toByteArray().toStdString(), (folder_ / "DEF" / "riadky.df5").string());
      QCOMPARE(types[1]->data().toByteArray().toStdString(), own.string());
      QVERIFY(types[1]->isChecked());
      QVERIFY(Win(w, "Peter", 42));
      // In an installed copy, CheckBox2 in the settings dialog is disabled.
      QVERIFY(!w.findChild<SettingsDialog*>()->findChild<QCheckBox*>("CheckBox2")->isEnabled());
      std::vector<ShownMessage> shown;
      AnswerDialogs({{}}, &shown);
      w.findChild<QAction*>("Kontrolaaktualnostiverzieprogramu811")->trigger();
      QCOMPARE(shown.size(), std::size_t{1});
      QCOMPARE(shown[0].title, QString::fromStdString(program.languageText(text_id::update::QuestionCaption)));
      QCOMPARE(shown[0].text, QString::fromStdString(program.languageText(text_id::update::NotOffered)));
    }
    // After the Program is gone, the history, settings and register files are in the player's Dat
    // folder, and the program's own DAT is left empty.
    QCOMPARE(ReadHistory(installed.Dat() / "hry.dat")->size(), std::size_t{1});
    QVERIFY(std::filesystem::exists(installed.Dat() / "nastavenia.dat"));
    QVERIFY(std::filesystem::exists(installed.Dat() / "stvorce.dat"));
    QVERIFY(std::filesystem::is_empty(folder_ / "DAT"));
  }

  // Program -> the game-type editor in an installed copy: a type saved there
  // goes into the player's own DEF, and the game-type menu lists it at once,
  // the type being played still checked.
  void editorSavesIntoThePlayersDefAndTheMenuListsIt() {
    const std::filesystem::path home = folder_ / "domov";
    const Folders installed = Folders::Installed(folder_, {home / "data", home / "state", home / "cache"});
    for (const std::filesystem::path& made : installed.DataFolders()) std::filesystem::create_directories(made);
    WriteDesignedType(folder_ / "DEF" / "zrkadlo.df5", "Zrkadlo", 1001);
    Program program(installed, clock_, QString());
    program.showMainWindow();
    MainWindow& w = program.mainWindow();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto* item = w.findChild<QAction*>("Manazertypovhier1");
    QVERIFY(item && item->isVisible());
    std::optional<std::filesystem::path> saved;
    QStringList listed;
    // The editor is modal, so trigger() does not return until it closes. This zero-delay timer
    // fires inside the editor's event loop, where the editor can be driven, and reject() then ends
    // that loop.
    QTimer::singleShot(0, &w, [&] {
      auto* editor = w.findChild<GameTypeEditor*>();
      QVERIFY(editor && editor->isModal() && editor->isVisible());
      QVERIFY(editor->openFile(folder_ / "DEF" / "zrkadlo.df5"));
      saved = editor->save();
      // Each entry is recorded as its file path, with " *" added when it is checked, so the
      // comparison below catches both order and check state.
      for (QAction* type : w.findChild<QMenu*>("TypHry")->actions())
        listed << QString::fromStdString(type->data().toByteArray().toStdString()) +
                      (type->isChecked() ? QStringLiteral(" *") : QString());
      editor->reject();
    });
    item->trigger();
    QVERIFY(saved);
    QCOMPARE(*saved, installed.PlayerDef() / "zrkadlo.df5");
    const QString program_def = QString::fromStdString((folder_ / "DEF").string());
    // The program's two types come first, with Zrkadlo still checked, and the newly saved player
    // copy is listed after them.
    QCOMPARE(listed, (QStringList{program_def + "/riadky.df5", program_def + "/zrkadlo.df5 *",
                                  QString::fromStdString(saved->string())}));
  }

  // The main window is never shown here; ticking a box in the settings dialog changes the game's
  // options immediately. CheckBox4 sets only strictCheck, and CheckBox3 sets only singleSolution.
  void settingsExtrasReachTheGameAtOnceAndAtTheNextStart() {
    {
      Program program(Folders::Portable(folder_), clock_, QString());
      MainWindow& w = program.mainWindow();
      QVERIFY(!w.game().Options().singleSolution && !w.game().Options().strictCheck);
      auto* settings = w.findChild<SettingsDialog*>();
      QVERIFY(settings);
      settings->findChild<QCheckBox*>("CheckBox4")->setChecked(true);
      QVERIFY(w.game().Options().strictCheck);
      QVERIFY(!w.game().Options().singleSolution);
      settings->findChild<QCheckBox*>("CheckBox3")->setChecked(true);
      QVERIFY(w.game().Options().singleSolution);
    }
    // The new Program has only the saved settings to go by, so both options must come back from
    // disk.
    Program again(Folders::Portable(folder_), clock_, QString());
    QVERIFY(again.mainWindow().game().Options().singleSolution);
    QVERIFY(again.mainWindow().game().Options().strictCheck);
  }

  void missingLanguageFileEndsTheProgramWithItsMessage() {
    std::filesystem::remove(folder_ / "INI" / "texty_svk.ini");
    Program program(Folders::Portable(folder_), clock_, QString());
    std::vector<ShownMessage> shown;
    // Dialog answering is armed before showMainWindow, because the error message appears from the
    // event loop after the window is asked to show.
    AnswerDialogs({{}}, &shown);
    program.showMainWindow();
    MainWindow& w = program.mainWindow();
    QTRY_COMPARE(shown.size(), std::size_t{1});
    QCOMPARE(shown[0].title, QStringLiteral("Chyba"));
    QCOMPARE(shown[0].text, QStringLiteral("Subor texty_svk.ini neexistuje!"));
    QCOMPARE(shown[0].icon, QMessageBox::Critical);
    // After the error message the window ends up hidden, which QTRY waits for.
    QTRY_VERIFY(!w.isVisible());
  }

  // The settings name a language whose file is missing: the program speaks
  // Slovak, says so once, and keeps Slovak for the next start.
  void missingLanguageOfTheSettingsFallsBackToSlovakOnce() {
    const std::filesystem::path eng = folder_ / "INI" / "texty_eng.ini";
    std::filesystem::copy_file(std::filesystem::path(PEXO_PROGRAM_DIR) / "INI" / "texty_eng.ini", eng);
    {
      Program program(Folders::Portable(folder_), clock_, QString());
      program.showMainWindow();
      QVERIFY(QTest::qWaitForWindowExposed(&program.mainWindow()));
      // Switching language asks one question, which is answered No.
      AnswerDialogs({{QString(), QMessageBox::No}});
      for (QAction* item : program.mainWindow().findChild<QMenu*>("Jazyk")->actions())
        if (item->property("Tag").toInt() == 1002) item->trigger();
      QCOMPARE(program.languageText(1), std::string("File"));
    }
    std::filesystem::remove(eng);
    // Two runs without the English file: the first must report the fallback exactly once, and the
    // second must stay silent, which shows Slovak was saved.
    for (int run = 0; run < 2; ++run) {
      Program program(Folders::Portable(folder_), clock_, QString());
      std::vector<ShownMessage> shown;
      AnswerDialogs({{}}, &shown);
      program.showMainWindow();
      MainWindow& w = program.mainWindow();
      QVERIFY(QTest::qWaitForWindowExposed(&w));
      // The short wait lets a late dialog appear while answers are still armed, so run 1 can prove
      // none came.
      QTest::qWait(50);
      StopAnsweringDialogs();
      if (run == 0) {
        QCOMPARE(shown.size(), std::size_t{1});
        // The fallback text fills #1 with the missing file and #2 with the language used instead.
        QCOMPARE(shown[0].text, QString::fromStdString(program.languageText(text_id::LanguageFallback))
                                    .replace(QStringLiteral("#1"), QStringLiteral("texty_eng.ini"))
                                    .replace(QStringLiteral("#2"), QStringLiteral("0 - Slovenčina")));
      } else {
        QVERIFY(shown.empty());
      }
      QVERIFY(w.isVisible());
      QCOMPARE(program.languageText(1), std::string("Súbor"));
    }
  }

  // Armed answers are stopped so that none carries over into the next test's dialogs.
  void cleanup() {
    StopAnsweringDialogs();
    dir_.reset();
  }

 private:
  // Deals, starts as `player`, lets `seconds` pass, enters the solution and
  // runs the board check, which wins; true when the win message was shown.
  bool Win(MainWindow& w, const char* player, int seconds) {
    // Novahra21 deals a new game, and the name prompt it opens is answered with player before
    // Button1 starts the timer.
    w.findChild<QAction*>("Novahra21")->trigger();
    AnswerNextDialog(QString::fromLatin1(player));
    w.findChild<QPushButton*>("Button1")->click();
    clock_.AdvanceMs(seconds * 1000LL);
    // The window reads the clock only on a tick, so the advance counts only after onClockTick.
    w.onClockTick();
    const Board& board = w.game().GetBoard();
    // Only cells without a given digit are filled, each with its solution digit, addressed by its
    // cell code.
    for (int i = 0; i < kCellCount; ++i)
      if (board.givens[static_cast<std::size_t>(i)] == 0)
        w.game().CellChanged(CodeOfIndex(i), std::to_string(board.solution[static_cast<std::size_t>(i)]));
    std::vector<ShownMessage> shown;
    AnswerDialogs({{}}, &shown);
    w.onCheckTick();
    // With seconds 42 the message must end in " 0:00:42". The unpadded %1 fits only 10 to 59
    // seconds, and the game must also have stopped running.
    return shown.size() == 1 && shown[0].text.endsWith(QStringLiteral(" 0:00:%1").arg(seconds)) &&
           !w.game().GameRunning();
  }

  std::unique_ptr<QTemporaryDir> dir_;
  std::filesystem::path folder_;
  // A single clock is shared by every Program in a test and by Win; it moves only when Win
  // advances it.
  ManualClock clock_{EncodeDateTime({2026, 5, 4, 10, 0, 0, 0})};
};

QTEST_MAIN(ProgramTest)
#include "program_test.moc"
