// The updater's window: the game's language from its settings, the steps
// and the bar, the work on a thread of its own reporting to the window, and
// the window's end with the work. The updater is a program of its own,
// outside the window library, so its window's source is compiled in here.
#include <QLabel>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QtTest>
#include <stdexcept>
#include <thread>

#include "../../updater/updater_window.cpp"
#include "engine/formats/settings_store.h"

using namespace pexo;
using namespace pexo::updater;
using update::UpdateStep;

class UpdaterWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    folder_ = dir_->path().toStdString();
    std::filesystem::create_directories(folder_ / "INI");
    std::filesystem::create_directories(folder_ / "DAT");
    for (const char* file : {"texty_svk.ini", "texty_eng.ini"})
      std::filesystem::copy_file(std::filesystem::path(PEXO_PROGRAM_DIR) / "INI" / file, folder_ / "INI" / file);
  }

  void speaksTheLanguageOfTheGameSettings() {
    struct Case {
      int languageIndex;  // -1: no settings file
      QString caption;
      QString waiting;
    };
    const QString slovak = QStringLiteral("Aktualizácia programu");
    const QString slovakWaiting = QStringLiteral("Čaká sa na ukončenie programu…");
    // German has no file here: the game would speak Slovak.
    const Case english{2, QStringLiteral("Program update"), QStringLiteral("Waiting for the program to end…")};
    for (const Case& c : {Case{-1, slovak, slovakWaiting}, english, Case{3, slovak, slovakWaiting}}) {
      if (c.languageIndex >= 0) {
        Settings settings = DefaultSettings(0);
        settings.languageIndex = c.languageIndex;
        SaveSettings(SettingsFilePath(Folders::Portable(folder_)), settings, 0);
      }
      Language language(folder_);
      LoadGameLanguage(language, folder_);
      UpdaterWindow window(language);
      window.showStep(UpdateStep::Waiting, std::string(), 0, 0);
      QCOMPARE(window.windowTitle(), c.caption);
      QCOMPARE(Label(window)->text(), c.waiting);
    }
  }

  void withoutLanguageFilesShowsNoPlaceholders() {
    std::filesystem::remove_all(folder_ / "INI");
    Language language(folder_);
    LoadGameLanguage(language, folder_);
    UpdaterWindow window(language);
    window.showStep(UpdateStep::Downloading, "pexo_oxep", 1, 2);
    QCOMPARE(window.windowTitle(), QString());
    QCOMPARE(Label(window)->text(), QString());
    QCOMPARE(Bar(window)->value(), Bar(window)->maximum() / 2);
  }

  void showsTheFileAndTheBar() {
    Language language(folder_);
    language.LoadLanguage(2);
    UpdaterWindow window(language);
    window.showStep(UpdateStep::Downloading, "INI\\texty_eng.ini", 0, 0);
    QCOMPARE(Label(window)->text(), QStringLiteral("Downloading INI\\texty_eng.ini…"));
    // No size announced yet: the bar only shows that the work goes on.
    QCOMPARE(Bar(window)->maximum(), 0);
    window.showStep(UpdateStep::Downloading, "INI\\texty_eng.ini", 50, 200);
    QVERIFY(Bar(window)->maximum() > 0);
    QCOMPARE(Bar(window)->value(), Bar(window)->maximum() / 4);
    // A name longer than the window loses its middle and keeps both ends.
    const std::string longName = "DEF\\" + std::string(200, 'x') + ".df5";
    window.showStep(UpdateStep::Downloading, longName, 0, 0);
    const QString shown = Label(window)->text();
    QVERIFY(shown.startsWith(QStringLiteral("Downloading DEF\\x")));
    QVERIFY(shown.endsWith(QStringLiteral("x.df5…")));
    QVERIFY(shown.size() < 120);
    window.showStep(UpdateStep::Installing, "texty_eng.ini", 2, 2);
    QCOMPARE(Label(window)->text(), QStringLiteral("Installing the files…"));
    QCOMPARE(Bar(window)->value(), Bar(window)->maximum());
  }

  // The work runs beside the window's thread, the window cannot be closed
  // while it runs, shows every step it reported and closes at its end.
  void runsTheWorkBesideTheWindow() {
    Language language(folder_);
    language.LoadLanguage(2);
    UpdaterWindow window(language);
    std::thread::id workThread;
    bool closedWhileWorking = true, visibleWhileWorking = false;
    window.run([&](const update::UpdateProgress& progress) {
      workThread = std::this_thread::get_id();
      progress(UpdateStep::Downloading, "pexo_oxep", 10, 20);
      QMetaObject::invokeMethod(
          &window,
          [&] {
            closedWhileWorking = window.close();
            visibleWhileWorking = window.isVisible();
          },
          Qt::BlockingQueuedConnection);
      progress(UpdateStep::Installing, "pexo_oxep", 1, 1);
    });
    QVERIFY(workThread != std::thread::id());
    QVERIFY(workThread != std::this_thread::get_id());
    QVERIFY(!closedWhileWorking);
    QVERIFY(visibleWhileWorking);
    QVERIFY(!window.isVisible());
    QCOMPARE(Label(window)->text(), QStringLiteral("Installing the files…"));
    QCOMPARE(Bar(window)->value(), Bar(window)->maximum());

    // A failure of the work reaches the caller, the window closed.
    UpdaterWindow failing(language);
    QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                             failing.run([](const update::UpdateProgress&) { throw std::runtime_error("failed"); }));
    QVERIFY(!failing.isVisible());
  }

  // Without a display the updater makes no window and runs the work itself.
  void withoutADisplayRunsTheWorkAlone() {
    const QByteArray display = qgetenv("DISPLAY"), wayland = qgetenv("WAYLAND_DISPLAY");
    qunsetenv("DISPLAY");
    qunsetenv("WAYLAND_DISPLAY");
    int runs = 0;
    bool reported = true;
    std::thread::id workThread;
    RunWithWindow(folder_, "pexo_updater", [&](const update::UpdateProgress& progress) {
      ++runs;
      reported = static_cast<bool>(progress);
      workThread = std::this_thread::get_id();
    });
    if (!display.isEmpty()) qputenv("DISPLAY", display);
    if (!wayland.isEmpty()) qputenv("WAYLAND_DISPLAY", wayland);
    QCOMPARE(runs, 1);
    QVERIFY(!reported);
    QVERIFY(workThread == std::this_thread::get_id());
  }

 private:
  static QLabel* Label(const UpdaterWindow& window) { return window.findChild<QLabel*>("Label1"); }
  static QProgressBar* Bar(const UpdaterWindow& window) { return window.findChild<QProgressBar*>("PG1"); }

  std::unique_ptr<QTemporaryDir> dir_;
  std::filesystem::path folder_;
};

QTEST_MAIN(UpdaterWindowTest)
#include "updater_window_test.moc"
