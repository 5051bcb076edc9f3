// The help library as the game uses it: loaded from the program folder,
// showing a topic in the language it was started with, following links,
// going back, reporting where the player moved its window, and usable over
// a modal dialog that asked for it.
#include <QAction>
#include <QApplication>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>
#include <QToolBar>
#include <QtTest>
#include <filesystem>
#include <fstream>

#include "engine/base/file_io.h"
#include "engine/formats/settings_store.h"
#include "ui/settings/settings_dialog.h"
#include "ui/help/help_library.h"
#include "engine/help/help_pages.h"

using namespace pexo;
using namespace pexo::ui;

namespace {

const std::filesystem::path kProgram(PEXO_PROGRAM_DIR);

QWidget* HelpWindow() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == QStringLiteral("Form_help")) return w;
  return nullptr;
}

bool HelpShown() { return HelpWindow() && HelpWindow()->isVisible(); }

QString PageTitle(int language, int topic) {
  const std::optional<Bytes> bytes = ReadWholeFile(HelpFilePath(kProgram, language), kMaxHelpFileSize);
  if (!bytes) return {};
  const HelpBook book = ParseHelpBook(std::string(bytes->begin(), bytes->end()));
  const HelpPage* page = book.Find(topic);
  return page ? QString::fromStdString(page->title) : QString();
}

// A click as the window system delivers it: a window blocked by a modal one
// never sees it.
void Click(QWidget* control, QPoint at) {
  QWidget* window = control->window();
  QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, control->mapTo(window, at));
}

void ClickAction(QWidget* window, const char* name) {
  QWidget* button = window->findChild<QToolBar*>("ToolBar1")->widgetForAction(window->findChild<QAction*>(name));
  Click(button, button->rect().center());
}

// The middle of the first character of the page's first link, in the
// browser's viewport.
QPoint FirstLink(QTextBrowser* browser) {
  for (QTextBlock block = browser->document()->begin(); block.isValid(); block = block.next())
    for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment)
      if (fragment.fragment().charFormat().isAnchor()) {
        QTextCursor cursor(browser->document());
        cursor.setPosition(fragment.fragment().position());
        const QRect first = browser->cursorRect(cursor);
        cursor.movePosition(QTextCursor::NextCharacter);
        return (first.center() + browser->cursorRect(cursor).center()) / 2;
      }
  return {};
}

}  // namespace

class HelpLibraryTest : public QObject {
  Q_OBJECT

 private slots:
  void showsFollowsGoesBackAndReportsItsPlace() {
    HelpLibrary help(HelpLibraryFile(kProgram));
    Settings settings = DefaultSettings(0);
    settings.helpLeft = 100, settings.helpTop = 120, settings.helpWidth = 640, settings.helpHeight = 480;
    help.showTopic(3, settings, 0);
    QVERIFY(help.loaded());
    QVERIFY(HelpShown());
    QWidget* window = HelpWindow();
    auto* browser = window->findChild<QTextBrowser*>("Browser");
    QCOMPARE(browser->source().toString(), QStringLiteral("help:3"));
    QVERIFY(!PageTitle(0, 3).isEmpty());
    QVERIFY(browser->toPlainText().startsWith(PageTitle(0, 3)));
    QCOMPARE(QRect(settings.helpLeft, settings.helpTop, settings.helpWidth, settings.helpHeight),
             QRect(100, 120, 640, 480));

    // The first link of the settings page leads to the update check.
    browser->setFocus();
    QTest::keyClick(browser, Qt::Key_Tab);
    QTest::keyClick(browser, Qt::Key_Return);
    QCOMPARE(browser->source().toString(), QStringLiteral("help:4"));
    QVERIFY(browser->toPlainText().startsWith(PageTitle(0, 4)));
    window->findChild<QAction*>("Back")->trigger();
    QCOMPARE(browser->source().toString(), QStringLiteral("help:3"));
    window->findChild<QAction*>("Contents")->trigger();
    QCOMPARE(browser->source().toString(), QStringLiteral("help:0"));

    // The player moves the window; the next request reads its place.
    window->move(200, 210);
    window->resize(700, 450);
    help.showTopic(7, settings, 0);
    QCOMPARE(browser->source().toString(), QStringLiteral("help:7"));
    QCOMPARE(QRect(settings.helpLeft, settings.helpTop, settings.helpWidth, settings.helpHeight),
             QRect(200, 210, 700, 450));

    // The language is the one of the first request until the library ends.
    help.showTopic(3, settings, 6);
    QVERIFY(browser->toPlainText().startsWith(PageTitle(0, 3)));
    help.release(settings);
    QVERIFY(!HelpWindow());
    help.showTopic(3, settings, 6);
    QVERIFY(!PageTitle(6, 3).isEmpty() && PageTitle(6, 3) != PageTitle(0, 3));
    QVERIFY(HelpWindow()->findChild<QTextBrowser*>("Browser")->toPlainText().startsWith(PageTitle(6, 3)));
    help.release(settings);
  }

  // F1 in the settings dialog, whether the help window is already open
  // behind it or not: the help comes up active and takes clicks while the
  // dialog is still up.
  void helpFromAModalDialogIsUsableOverIt() {
    QTemporaryDir dir;
    std::filesystem::create_directories(dir.path().toStdString() + "/DAT");
    QWidget main;
    main.show();
    HelpLibrary help(HelpLibraryFile(kProgram));
    Settings settings = DefaultSettings(0);
    for (const bool openBefore : {true, false}) {
      if (openBefore) help.showTopic(0, settings, 0);
      SettingsDialog dialog(SettingsFilePath(Folders::Portable(dir.path().toStdString())), {}, {}, &main);
      QObject::connect(&dialog, &SettingsDialog::helpRequested,
                       [&](int topic) { help.showTopic(topic, settings, 0); });
      dialog.show();
      QVERIFY(QTest::qWaitForWindowActive(&dialog));
      QCOMPARE(QApplication::activeModalWidget(), &dialog);

      QTest::keyClick(&dialog, Qt::Key_F1);
      QVERIFY(HelpShown());
      QWidget* window = HelpWindow();
      QTRY_COMPARE(QApplication::activeWindow(), window);
      auto* browser = window->findChild<QTextBrowser*>("Browser");
      QCOMPARE(browser->source().toString(), QStringLiteral("help:3"));
      Click(browser->viewport(), FirstLink(browser));
      QCOMPARE(browser->source().toString(), QStringLiteral("help:4"));
      ClickAction(window, "Back");
      QCOMPARE(browser->source().toString(), QStringLiteral("help:3"));
      ClickAction(window, "Contents");
      QCOMPARE(browser->source().toString(), QStringLiteral("help:0"));
      QVERIFY(dialog.isVisible());
      QCOMPARE(QApplication::activeModalWidget(), &dialog);
      dialog.reject();
      help.release(settings);
    }
  }

  void missingLibraryOrPageShowsNothing() {
    QTemporaryDir dir;
    const std::filesystem::path folder = dir.path().toStdString();
    Settings settings = DefaultSettings(0);
    HelpLibrary absent(HelpLibraryFile(folder));
    absent.showTopic(0, settings, 0);
    QVERIFY(!absent.loaded());
    QVERIFY(!HelpWindow());
    absent.release(settings);
    QCOMPARE(settings, DefaultSettings(0));

    // A copy of the library whose only help file has the contents page.
    std::filesystem::copy_file(HelpLibraryFile(kProgram), HelpLibraryFile(folder));
    std::filesystem::create_directories(folder / "HLP");
    std::ofstream(HelpFilePath(folder, 2)) << "[words]\ntitle=Help\n[page 0] Contents\nText.\n";
    HelpLibrary partial(HelpLibraryFile(folder));
    partial.showTopic(7, settings, 0);
    QVERIFY(partial.loaded());
    QVERIFY(!HelpShown());
    partial.showTopic(0, settings, 0);
    QVERIFY(HelpShown());
    partial.release(settings);
    QVERIFY(!HelpWindow());
  }
};

QTEST_MAIN(HelpLibraryTest)
#include "help_library_test.moc"
