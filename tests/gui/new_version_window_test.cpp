// The new-version window and the update check driven through the program:
// the five-second lock of OK, Esc and the close box, required files that
// cannot be unchecked, the main window's commands locked during a check, and
// the choice written to the settings.
#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <fstream>

#include "engine/base/termination.h"
#include "ui/app/program.h"
#include "ui/game/main_window.h"
#include "engine/formats/settings_store.h"
#include "gui_support.h"
#include "ui/update/new_version_window.h"
#include "engine/update/publish.h"
#include "engine/update/update_check.h"
#include "engine/update/update_paths.h"
#include "web_server.h"
#include "ui/app/splash_window.h"

using namespace pexo;
using namespace pexo::ui;
using namespace pexo::test;

namespace {

// Creates the parent folders first, so nested targets such as fresh / "INI" / "texty_eng.ini" can
// be written. Binary mode writes the text byte for byte, and the temporary stream flushes and
// closes at the end of the statement.
void Write(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

}  // namespace

// Each private slot is one test case run by QTEST_MAIN, and cleanup runs after every one of them.
class NewVersionWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void windowIsLockedForFiveSecondsAndKeepsRequiredFiles() {
    QWidget owner;
    owner.setGeometry(100, 100, 800, 600);
    NewVersionWindow nv(nullptr, &owner);
    // Each entry is a file name, a required flag and a description. Only the first entry is
    // required, and the descriptions are what the memo shows for the current row.
    nv.setOffered({{"pexo_oxep", true, "Program"}, {"INI\\texty_eng.ini", false, "Anglicke texty"}});
    update::ManifestInfo info;
    // verTyp 1 is the case the test expects in red. The date and release fields become the dotted
    // version label.
    info.verDatY = 2011, info.verDatM = 5, info.verDatD = 3, info.verRel = 2, info.verTyp = 1;
    info.verInf = "Dolezita oprava";
    nv.setInfo(info);
    nv.show();
    QVERIFY(QTest::qWaitForWindowExposed(&nv));
    auto* ok = nv.findChild<QPushButton*>("SpeedButton1");
    auto* list = nv.findChild<QListWidget*>("CheckListBox1");
    auto* memo = nv.findChild<QPlainTextEdit*>("Memo1");
    // The label joins year, month, day and release with dots: 2011, 5, 3, 2 gives "2011.5.3.2".
    QCOMPARE(nv.findChild<QLabel*>("Label7")->text(), QStringLiteral("2011.5.3.2"));
    QCOMPARE(nv.findChild<QLabel*>("Label3")->palette().color(QPalette::WindowText), QColor(Qt::red));
    QCOMPARE(memo->toPlainText(), QStringLiteral("Program"));
    // The five-second lock comes from this timer's 5000 ms interval.
    QCOMPARE(nv.findChild<QTimer*>("Timer1")->interval(), 5000);

    // Locked: OK disabled, Esc and the close box do nothing.
    QVERIFY(!ok->isEnabled());
    // While locked, both Esc and close() are swallowed, so the window must still be visible
    // afterwards.
    QTest::keyClick(&nv, Qt::Key_Escape);
    nv.close();
    QVERIFY(nv.isVisible());

    // A required item (text ending with a blank) cannot be unchecked; the other can.
    QCOMPARE(list->item(0)->text(), QStringLiteral("pexo_oxep "));
    // The window reverts the uncheck of the required item but accepts the uncheck of the optional
    // one.
    list->item(0)->setCheckState(Qt::Unchecked);
    list->item(1)->setCheckState(Qt::Unchecked);
    QCOMPARE(list->item(0)->checkState(), Qt::Checked);
    QCOMPARE(list->item(1)->checkState(), Qt::Unchecked);
    // Changing the current row swaps the memo to that item's description.
    list->setCurrentRow(1);
    QCOMPARE(memo->toPlainText(), QStringLiteral("Anglicke texty"));

    // Calls the timer's slot directly, so the test does not wait the real five seconds.
    nv.onUnlockTimeout();
    QVERIFY(ok->isEnabled());
    QTest::keyClick(&nv, Qt::Key_Escape);
    QVERIFY(!nv.isVisible());
    // checkList returns the final states in the order the files were offered.
    const auto items = nv.checkList();
    QCOMPARE(items.size(), std::size_t{2});
    QVERIFY(items[0].checked && !items[1].checked);

    // An ordinary update shows its line in black; without a year no version number.
    info.verTyp = 0, info.verDatY = 0;
    nv.setInfo(info);
    QCOMPARE(nv.findChild<QLabel*>("Label3")->palette().color(QPalette::WindowText), QColor(Qt::black));
    QCOMPARE(nv.findChild<QLabel*>("Label7")->text(), QString());
  }

  // Runs the whole check against a local web server, with every offered file declined and the
  // follow-up question answered No.
  void checkLocksTheMainWindowAndKeepsTheDeclinedFiles() {
    // The three folders are the installation, the new program files to publish, and the server's
    // files.
    QTemporaryDir dir, newDir, serverDir;
    const std::filesystem::path folder = dir.path().toStdString();
    const std::filesystem::path fresh = newDir.path().toStdString();
    std::filesystem::create_directories(folder / "DEF");
    std::filesystem::create_directories(folder / "DAT");
    std::filesystem::create_directories(folder / "INI");
    std::filesystem::copy_file(std::filesystem::path(PEXO_PROGRAM_DIR) / "INI" / "texty_svk.ini",
                               folder / "INI" / "texty_svk.ini");
    WriteRowSumType(folder / "DEF" / "riadky.df5");
    // Four files are published, but the offered list later holds only three; pexo_updater is not
    // among them.
    Write(fresh / "pexo_oxep", "new program");
    Write(fresh / "pexo_updater", "updater");
    Write(fresh / "INI" / "texty_eng.ini", "eng");
    Write(fresh / "HLP" / "help_svk.ths", "help");
    update::PublishOptions options;
    options.programFolder = fresh;
    options.serverFolder = serverDir.path().toStdString();
    options.version = "1.0.0.2";
    options.required = {"INI\\texty_eng.ini"};
    // The fixture key is the one whose signature the check accepts. The next test publishes with a
    // fresh key instead.
    options.key = update::ReadSigningKey(std::filesystem::path(PEXO_FIXTURES_DIR) / "update-signing.key");
    update::PublishUpdate(options);
    WebServer server(options.serverFolder);
    // Points the update check at the local server; it is unset again before the settings are read.
    qputenv("PEXO_UPDATE_URL", QByteArray::fromStdString(server.Address()));

    // This clock's month is what later shows up as updateCheckMonth 3.
    ManualClock clock(EncodeDateTime({2026, 3, 9, 12}));
    {
      // The block destroys the Program before the settings file is read back below.
      Program program(Folders::Portable(folder), clock, QString());
      program.showMainWindow();
      MainWindow& w = program.mainWindow();
      QVERIFY(QTest::qWaitForWindowExposed(&w));
      auto* check = w.findChild<QAction*>("Kontrolaaktualnostiverzieprogramu811");
      QVERIFY(check);

      bool sawWindow = false, menuLocked = false, splashOwned = false;
      QStringList offered;
      QString question;
      int questions = 0, polls = 0;
      // check->trigger() only returns after the whole check, modal dialogs included, is done. So
      // this 10 ms timer, which keeps firing inside their nested event loops, plays the user.
      QTimer driver;
      driver.setInterval(10);
      connect(&driver, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) return;
        // Each message box is counted and answered No. The test expects exactly one, the question
        // after the window closes.
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
          question = box->text();
          ++questions;
          box->button(QMessageBox::No)->click();
          return;
        }
        auto* nv = qobject_cast<NewVersionWindow*>(modal);
        // Only the first window is handled here. It records the main window's state, queues a
        // second check, unchecks everything, unlocks and presses OK.
        if (nv && !sawWindow) {
          sawWindow = true;
          menuLocked = !w.menuBar()->isEnabled();
          splashOwned = !w.findChildren<SplashWindow*>().isEmpty();
          // A second check cannot start inside the first.
          QTimer::singleShot(0, check, &QAction::trigger);
          auto* list = nv->findChild<QListWidget*>("CheckListBox1");
          for (int i = 0; i < list->count(); ++i) {
            offered << list->item(i)->text();
            list->item(i)->setCheckState(Qt::Unchecked);
          }
          nv->onUnlockTimeout();
          QTest::mouseClick(nv->findChild<QPushButton*>("SpeedButton1"), Qt::LeftButton);
        } else if (++polls > 500) {
          // A window that should not be there (a second check's): closed, so the test ends.
          if (nv) nv->onUnlockTimeout();
          modal->close();
        }
      });
      driver.start();
      check->trigger();
      driver.stop();

      QVERIFY(sawWindow);
      QCOMPARE(questions, 1);
      QVERIFY(menuLocked);
      QVERIFY(splashOwned);
      // The required file is listed last and ends with a blank. The updater file is not offered.
      QCOMPARE(offered, (QStringList{"pexo_oxep", "HLP\\help_svk.ths", "INI\\texty_eng.ini "}));
      QVERIFY(question.startsWith(QStringLiteral("Chcete")));
      QVERIFY(w.menuBar()->isEnabled());
      // After declining, no update.dat is left in TMP.
      QVERIFY(!std::filesystem::exists(folder / "TMP" / "update.dat"));
      QVERIFY(w.findChildren<SplashWindow*>().isEmpty());
    }
    qunsetenv("PEXO_UPDATE_URL");
    const SettingsLoadResult saved = LoadSettings(SettingsFilePath(Folders::Portable(folder)), clock.Now());
    // Only the declined files are stored, upper-cased. The required file stayed checked, so it is
    // absent.
    QCOMPARE(saved.settings.refusedUpdates, (std::vector<std::string>{"PEXO_OXEP", "HLP\\HELP_SVK.THS"}));
    QCOMPARE(saved.settings.updateCheckMonth, 3);
  }

  // A server that answers with another key's signature offers nothing: the
  // check from the menu says why, and keeps nothing it downloaded; a check
  // from the menu that reaches no server says so too. A check the program's
  // end stops (a termination signal) says nothing.
  void foreignSignatureOrNoServerIsSaid() {
    // Uses the same installation setup as the previous test, but the update is signed with a key
    // the program does not know.
    QTemporaryDir dir, newDir, serverDir;
    const std::filesystem::path folder = dir.path().toStdString();
    const std::filesystem::path fresh = newDir.path().toStdString();
    for (const char* name : {"DEF", "DAT", "INI"}) std::filesystem::create_directories(folder / name);
    std::filesystem::copy_file(std::filesystem::path(PEXO_PROGRAM_DIR) / "INI" / "texty_svk.ini",
                               folder / "INI" / "texty_svk.ini");
    WriteRowSumType(folder / "DEF" / "riadky.df5");
    Write(fresh / "pexo_oxep", "hostile program");
    Write(fresh / "pexo_updater", "hostile updater");
    update::PublishOptions options;
    options.programFolder = fresh;
    options.serverFolder = serverDir.path().toStdString();
    options.version = "1.0.0.9";
    // A fresh key stands for another key's signature, which leads to the NotSigned message.
    options.key = update::NewSigningKey();
    update::PublishUpdate(options);

    ManualClock clock(EncodeDateTime({2026, 3, 9, 12}));
    Program program(Folders::Portable(folder), clock, QString());
    program.showMainWindow();
    MainWindow& w = program.mainWindow();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto* check = w.findChild<QAction*>("Kontrolaaktualnostiverzieprogramu811");
    struct Case {
      std::string address;
      // The message said; none while the program ends.
      int text;
      bool ending = false;
    };
    WebServer server(options.serverFolder);
    // Three cases are tried in order: the foreign signature, an address where nothing answers, and
    // the same server while termination is requested.
    for (const Case& c : {Case{server.Address(), text_id::update::NotSigned},
                          Case{"http://127.0.0.1:1/pexo-oxep/upd/", text_id::update::ServerUnreachable},
                          Case{server.Address(), 0, true}}) {
      qputenv("PEXO_UPDATE_URL", QByteArray::fromStdString(c.address));
      std::vector<ShownMessage> shown;
      // Every message shown during this case is collected in shown and then compared with the
      // language text.
      AnswerDialogs({{}}, &shown);
      // The termination request is set before the check and cleared right after it, so it only
      // affects this one trigger.
      if (c.ending) RequestTermination();
      check->trigger();
      ClearTerminationRequest();
      QCOMPARE(shown.size(), std::size_t{c.ending ? 0u : 1u});
      if (!c.ending) QCOMPARE(shown[0].text, QString::fromStdString(program.languageText(c.text)));
      // Either no window was created or it is hidden again; no update is offered in any of the
      // three cases.
      QVERIFY(w.findChildren<NewVersionWindow*>().empty() || !w.findChild<NewVersionWindow*>()->isVisible());
      // None of the downloaded or prepared files may remain in TMP. The failing name is printed.
      for (const char* name : {"upd.zip", "upd.ini", "update.dat", "updater32.exe"})
        QVERIFY2(!std::filesystem::exists(folder / "TMP" / name), name);
      QVERIFY(w.menuBar()->isEnabled());
    }
    qunsetenv("PEXO_UPDATE_URL");
  }

  // Stops the dialog answering after each test, so a handler set by one test does not answer
  // dialogs in the next.
  void cleanup() { StopAnsweringDialogs(); }
};

// The moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(NewVersionWindowTest)
#include "new_version_window_test.moc"
