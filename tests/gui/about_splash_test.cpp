// The about window, the splash window and the web page.
#include <QAction>
#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QLocale>
#include <QProgressBar>
#include <QSignalSpy>
#include <QUrl>
#include <QtTest>

#include "engine/base/global.h"
#include "ui/help/about_window.h"
#include "ui/app/splash_window.h"
#include "ui/help/web_page.h"

using namespace pexo;
using namespace pexo::ui;

// Stands in for the desktop's browser.
class UrlCatcher : public QObject {
  Q_OBJECT

 public:
  // The URLs handed to the desktop, in the order they were opened; the about test clears it before
  // it starts counting.
  QList<QUrl> opened;

 public slots:
  void open(const QUrl& url) { opened << url; }
};

class AboutSplashTest : public QObject {
  Q_OBJECT

 private slots:
  // Every http URL opened through QDesktopServices now goes to catcher_.open, so the test can
  // count and inspect the links without starting a real browser.
  void initTestCase() { QDesktopServices::setUrlHandler(QStringLiteral("http"), &catcher_, "open"); }
  // The handler points at the member catcher_, so it is removed here, before the test object and
  // its catcher are destroyed.
  void cleanupTestCase() { QDesktopServices::unsetUrlHandler(QStringLiteral("http")); }

  void aboutShowsTheVersionAndOpensTheWebPage() {
    int translated = 0;
    // The callback counts the translation passes the window asks for; it must be called exactly
    // once by the time the window is shown.
    AboutWindow about([&](QWidget*) { ++translated; });
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    QCOMPARE(translated, 1);
    const QString version = about.findChild<QLabel*>("Version")->text();
    QCOMPARE(version, QString::fromLatin1(constants::ProgramVersion.data()));
    // Besides matching the constant, the shown version must have four dot-separated parts, like
    // 1.2.3.4.
    QCOMPARE(version.split('.').size(), 4);
    QVERIFY(!about.findChild<QLabel*>("ProgramIcon")->pixmap().isNull());
    // F1 asks the help library for the about window's topic.
    QSignalSpy help(&about, &AboutWindow::helpRequested);
    about.findChild<QAction*>("Pomoc1621")->trigger();
    QCOMPARE(help.size(), 1);
    // The signal's first argument is the help topic number, which must be 6 for this window.
    QCOMPARE(help.at(0).at(0).toInt(), 6);

    catcher_.opened.clear();
    // The first of three openings: the mouse click, then Enter on the link, then OpenWebPage; all
    // of them go to the catcher.
    QTest::mouseClick(about.findChild<QLabel*>("Label1"), Qt::LeftButton);
    // From the keyboard: the link takes the focus and Enter opens the page.
    auto* link = about.findChild<QLabel*>("Label1");
    QCOMPARE(link->focusPolicy(), Qt::TabFocus);
    // OK has the first focus, so Enter closes the window as before.
    about.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&about));
    // The link accepts Tab focus, but the OK button holds the first focus, so a plain Enter still
    // closes the window.
    QCOMPARE(QApplication::focusWidget(), about.findChild<QPushButton*>("OKButton"));
    // The key goes straight to the link without moving the focus, and it opens the page a second
    // time.
    QTest::keyClick(link, Qt::Key_Return);
    QCOMPARE(catcher_.opened.size(), 2);
    OpenWebPage();
    QCOMPARE(catcher_.opened.size(), 3);
    QCOMPARE(catcher_.opened[0].toString(), QString::fromLatin1(constants::WebPageAddress.data()));
    QCOMPARE(catcher_.opened[0].path(), QStringLiteral("/pexo-oxep"));
  }

  void splashProgressLineFollowsTheDecimalSeparator() {
    struct Case {
      QLocale locale;
      std::uint32_t received, total;
      QString line;
    };
    // The percentage is received / total with two decimals, and its separator follows the default
    // locale: 512 / 2048 gives 25.00 or 25,00. A total of 0 must show 0.00 and must not divide by
    // zero.
    const QList<Case> cases = {
        {QLocale(QLocale::English), 512, 2048, QStringLiteral("Stiahnuté: 512 Byte / 25.00 %")},
        {QLocale(QLocale::Slovak), 512, 2048, QStringLiteral("Stiahnuté: 512 Byte / 25,00 %")},
        {QLocale(QLocale::English), 512, 0, QStringLiteral("Stiahnuté: 512 Byte / 0.00 %")},
        {QLocale(QLocale::German), 0, 0, QStringLiteral("Stiahnuté: 0 Byte / 0,00 %")},
    };
    // The text callback answers the caption for id 102 and a filler for every other id, so only
    // the caption shows up in the line.
    SplashWindow splash([](int id) { return id == 102 ? std::string("Stiahnuté:") : std::string("-text-"); });
    const QLocale before;
    for (const Case& c : cases) {
      QLocale::setDefault(c.locale);
      splash.onDownloadProgress(c.received, c.total);
      QCOMPARE(splash.findChild<QLabel*>("Label1")->text(), c.line);
      // The stored total follows the last call, even when that total is 0.
      QCOMPARE(splash.downloadTotal(), c.total);
    }
    QLocale::setDefault(before);
    // The progress bar takes the total as its maximum and the received count as its value.
    splash.onDownloadProgress(512, 2048);
    QCOMPARE(splash.findChild<QProgressBar*>("PG1")->maximum(), 2048);
    QCOMPARE(splash.findChild<QProgressBar*>("PG1")->value(), 512);
  }

  void splashSwallowsAltF4AndCountsDots() {
    // The splash is built with a null text callback.
    SplashWindow splash(nullptr);
    splash.show();
    QVERIFY(QTest::qWaitForWindowExposed(&splash));
    // The event is sent straight to the splash, which must accept it. The window stays open, as
    // the close at the end shows.
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_F4, Qt::AltModifier);
    QApplication::sendEvent(&splash, &release);
    QVERIFY(release.isAccepted());
    for (int i = 0; i < 13; ++i) splash.appendDot();
    // Thirteen calls give thirteen dots, one for each call, with nothing dropped or wrapped.
    QCOMPARE(splash.findChild<QLabel*>("Label1")->text(), QString(13, QLatin1Char('.')));
    // The program itself closes it.
    QVERIFY(splash.close());
  }

 private:
  UrlCatcher catcher_;
};

QTEST_MAIN(AboutSplashTest)
#include "about_splash_test.moc"
