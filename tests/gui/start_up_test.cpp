// The start and the end of the whole program, in this process: the splash's
// dots read from the window, a refused second copy, a damaged game type.
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>
#include <filesystem>

#include "ui/app/program.h"
#include "ui/app/start_up.h"
#include "ui/game/main_window.h"
#include "engine/base/termination.h"
#include "engine/base/file_io.h"
#include "engine/formats/history.h"
#include "engine/formats/settings_store.h"
#include "engine/formats/square_register.h"
#include "gui_support.h"
#include "ui/app/splash_window.h"
#include "../unit/test_support.h"

using namespace pexo;
using namespace pexo::ui;
using namespace pexo::test;

namespace {

constexpr const char* kExe = "/opt/pexo/pexo_oxep";

// A program folder with the Slovak language file and a game type, so the
// start says nothing.
std::filesystem::path ProgramFolderIn(const QTemporaryDir& dir) {
  const std::filesystem::path folder = dir.path().toStdString();
  std::filesystem::create_directories(folder / "INI");
  std::filesystem::create_directories(folder / "DEF");
  WriteRowSumType(folder / "DEF" / "riadky.df5");
  std::filesystem::copy_file(std::filesystem::path(PEXO_PROGRAM_DIR) / "INI" / "texty_svk.ini",
                             folder / "INI" / "texty_svk.ini");
  return folder;
}

}  // namespace

class StartUpTest : public QObject {
  Q_OBJECT

 private slots:
  void cleanup() { StopAnsweringDialogs(); }

  void completeStartShowsThirteenDotsAndEndsInOrder() {
    QTemporaryDir dir, runtime;
    const std::filesystem::path folder = ProgramFolderIn(dir);
    ManualClock clock;
    StartUp start(Folders::Portable(folder), kExe, clock, QString(), runtime.path().toStdString());
    QVERIFY(!start.runStart());
    for (const char* name : {"DEF", "INI", "SAV", "HLP", "DAT", "TMP", "LOG"})
      QVERIFY2(std::filesystem::is_directory(folder / name), name);
    QCOMPARE(start.splash()->findChild<QLabel*>("Label1")->text(), QString(13, QLatin1Char('.')));
    QVERIFY(!start.splash()->isVisible());
    QVERIFY(start.program()->mainWindow().isVisible());

    QCOMPARE(start.finish(0), kExitNormal);
    QVERIFY(std::filesystem::exists(SettingsFilePath(Folders::Portable(folder))));
    QVERIFY(std::filesystem::exists(SquareRegisterPath(Folders::Portable(folder))));
  }

  // A data folder that cannot be made (here a file stands in its place, as
  // a folder of a system install would refuse us) is named in a warning once
  // the main window is up, and the game still runs.
  void unwritableDataFolderIsNamedOnceTheWindowIsUp() {
    QTemporaryDir dir, runtime;
    const std::filesystem::path folder = ProgramFolderIn(dir);
    WriteFileReplacing(folder / "SAV", Bytes{'x'});
    ManualClock clock;
    StartUp start(Folders::Portable(folder), kExe, clock, QString(), runtime.path().toStdString());
    std::vector<ShownMessage> shown;
    AnswerDialogs({{}}, &shown);
    QVERIFY(!start.runStart());
    QTRY_COMPARE(shown.size(), std::size_t{1});
    QCOMPARE(shown[0].icon, QMessageBox::Warning);
    QVERIFY2(shown[0].text.contains(QString::fromStdString((folder / "SAV").string())), qPrintable(shown[0].text));
    QVERIFY(!shown[0].text.contains(QStringLiteral("DAT")));
    QVERIFY(start.program()->mainWindow().isVisible());
    QCOMPARE(start.finish(0), kExitNormal);
  }

  void secondCopyIsRefusedAndWritesNothing() {
    QTemporaryDir dir, other, runtime;
    ManualClock clock;
    StartUp first(Folders::Portable(ProgramFolderIn(dir)), kExe, clock, QString(), runtime.path().toStdString());
    QVERIFY(!first.runStart());

    // The same executable file again, whatever folder it would use.
    const std::filesystem::path empty = other.path().toStdString();
    std::vector<ShownMessage> shown;
    AnswerDialogs({{}}, &shown);
    StartUp second(Folders::Portable(empty), kExe, clock, QString(), runtime.path().toStdString());
    QCOMPARE(second.runStart(), std::optional<int>(kExitAlreadyRunning));
    QCOMPARE(shown.size(), std::size_t{1});
    QCOMPARE(shown[0].title, QStringLiteral("Error"));
    QCOMPARE(shown[0].text, QStringLiteral("Exename once error!"));
    QCOMPARE(shown[0].icon, QMessageBox::Critical);
    QVERIFY(std::filesystem::is_empty(empty));

    // Another executable file runs beside it.
    QTemporaryDir elsewhere;
    StartUp beside(Folders::Portable(ProgramFolderIn(elsewhere)), "/home/hrac/pexo/pexo_oxep", clock, QString(),
                   runtime.path().toStdString());
    QVERIFY(!beside.runStart());
    beside.finish(0);
    first.finish(0);
  }

  void damagedGameTypeEndsTheStartWithCodeFour() {
    QTemporaryDir dir, runtime;
    const std::filesystem::path folder = ProgramFolderIn(dir);
    std::filesystem::create_directories(folder / "DEF");
    // Markers and cipher right, the compressed record inside damaged.
    Bytes payload = {'B', 'Z', 'h', '9'};
    payload.insert(payload.end(), 200, 0x55);
    WriteFile(folder / "DEF" / "zly.df5", Container(payload));
    ManualClock clock;
    std::vector<ShownMessage> shown;
    AnswerDialogs({{}}, &shown);
    {
      StartUp start(Folders::Portable(folder), kExe, clock, QString(), runtime.path().toStdString());
      QCOMPARE(start.runStart(), std::optional<int>(kExitDefinitionScan));
      // The windows are gone without having been shown.
      QVERIFY(!start.program());
    }
    QCOMPARE(shown.size(), std::size_t{1});
    QCOMPARE(shown[0].title, QStringLiteral("Error"));
    // The message names the damaged file, then what decoding it raised.
    QVERIFY2(shown[0].text.startsWith(QStringLiteral("INIT (1) error: zly.df5: ")), qPrintable(shown[0].text));
    QVERIFY(shown[0].text.size() > 25);
    // The end steps ran: the register is written and the place given back.
    QVERIFY(std::filesystem::exists(SquareRegisterPath(Folders::Portable(folder))));
    std::filesystem::remove(folder / "DEF" / "zly.df5");
    StartUp again(Folders::Portable(folder), kExe, clock, QString(), runtime.path().toStdString());
    QVERIFY(!again.runStart());
    again.finish(0);
  }

  // A termination signal that comes before the event loop runs ends the
  // start in order: no main window, the settings and the register written,
  // the place given back, exit code 0.
  void terminationSignalBeforeTheEventLoopEndsTheStartInOrder() {
    QTemporaryDir dir, runtime;
    const std::filesystem::path folder = ProgramFolderIn(dir);
    ManualClock clock;
    RequestTermination();
    {
      StartUp start(Folders::Portable(folder), kExe, clock, QString(), runtime.path().toStdString());
      const std::optional<int> early = start.runStart();
      ClearTerminationRequest();
      QCOMPARE(early, std::optional<int>(kExitNormal));
      QVERIFY(!start.program());
    }
    QVERIFY(std::filesystem::exists(SettingsFilePath(Folders::Portable(folder))));
    QVERIFY(std::filesystem::exists(SquareRegisterPath(Folders::Portable(folder))));
    StartUp again(Folders::Portable(folder), kExe, clock, QString(), runtime.path().toStdString());
    QVERIFY(!again.runStart());
    again.finish(0);
  }
};

QTEST_MAIN(StartUpTest)
#include "start_up_test.moc"
