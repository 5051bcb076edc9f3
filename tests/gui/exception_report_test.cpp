// An error thrown from a button's handler ends in the report dialog instead
// of a crash: the dialog shows the notice and the details, the day's log
// holds the report naming the function that threw, a second error meanwhile
// is a plain message, and the program goes on.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/base/clock.h"
#include "ui/app/handler_guard.h"
#include "engine/base/file_io.h"
#include "ui/errors/error_report_dialog.h"
#include "ui/errors/exception_handler.h"

using namespace pexo;
using namespace pexo::ui;

namespace {

// Set by WriteTheFile to the line of its throw, so the test can look for that exact line in the
// stack frame the report records.
int throwLine = 0;

// The noipa attribute keeps this function from being inlined or folded into its caller, so it
// stays a frame of its own in the recorded stack; __LINE__ + 1 is the line of the throw below.
[[gnu::noipa]] void WriteTheFile() {
  throwLine = __LINE__ + 1;
  throw InOutError("Cannot create /proc/x.sav: Permission denied");
}

// Reads the file as raw bytes; if it cannot be opened the stream fails at once and the result is
// an empty string.
std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs `step` on the report dialog once its details are built.
void WhenReportIsBuilt(std::function<void(ErrorReportDialog&)> step) {
  // A zero timer fires on the next pass of the event loop, which is the modal loop of the report
  // dialog opened by the click, so the step runs while the click has not yet returned; the dialog
  // counts as built once SaveBtn is enabled.
  QTimer::singleShot(0, [step] {
    auto* dialog = qobject_cast<ErrorReportDialog*>(QApplication::activeModalWidget());
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->findChild<QPushButton*>("SaveBtn")->isEnabled());
    step(*dialog);
  });
}

}  // namespace

class ExceptionReportTest : public QObject {
  Q_OBJECT

 private slots:
  // Runs before every test: a fresh temporary folder with a LOG subfolder, and a fixed clock so
  // the day's log file has a known name.
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    folder_ = dir_->path().toStdString();
    std::filesystem::create_directory(folder_ / "LOG");
    clock_.Set(EncodeDateTime({2026, 5, 4, 10, 30, 0, 0}));
    // The file name of the program path is what the caption and log names show as pexo_oxep; the
    // lambda maps text ids to strings.
    InstallExceptionHandler({folder_ / "LOG", "/opt/pexo/pexo_oxep", [](int id) { return "subject " + std::to_string(id); },
                             &clock_, {}});
    window_ = std::make_unique<QWidget>();
    // These object names are what the details list under the control hierarchy, the button first
    // and then its window.
    window_->setObjectName("Form_main");
    button_ = new QPushButton("Save", window_.get());
    button_->setObjectName("Ulozithru31");
    // Guarded routes an exception thrown by the handler to the installed exception handler, so it
    // does not escape the Qt event loop.
    QObject::connect(button_, &QPushButton::clicked, window_.get(), Guarded([] { WriteTheFile(); }));
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    // The report names the focused control, so the button must hold focus when it throws.
    button_->setFocus();
  }
  // The handler is removed before the window goes, and init builds everything again for the next
  // test.
  void cleanup() {
    RemoveExceptionHandler();
    window_.reset();
  }

  void theDialogReportsAndTheProgramGoesOn() {
    QString report, caption, notice, details;
    WhenReportIsBuilt([&](ErrorReportDialog& dialog) {
      caption = dialog.windowTitle();
      notice = dialog.findChild<QPlainTextEdit*>("TextMemo")->toPlainText();
      details = dialog.findChild<QPlainTextEdit*>("DetailsMemo")->toPlainText();
      report = dialog.reportAsText();
      // Ctrl+C on the dialog copies the whole report, which is compared with the clipboard below.
      QTest::keyClick(dialog.findChild<QPushButton*>("OkBtn"), Qt::Key_C, Qt::ControlModifier);
      dialog.findChild<QPushButton*>("OkBtn")->click();
    });
    // Blocks until the queued step closes the dialog; afterwards no report dialog is showing and
    // the window is still visible.
    button_->click();
    QVERIFY(!DialogShowing());
    QVERIFY(window_->isVisible());

    QCOMPARE(caption, QStringLiteral("pexo_oxep - application error"));
    QVERIFY(notice.endsWith("\n\nCannot create /proc/x.sav: Permission denied."));
    QVERIFY(details.contains("Exception class: pexo::InOutError\n"));
    QVERIFY(details.contains("Active Controls hierarchy:\nQPushButton \"Ulozithru31\"\nQWidget \"Form_main\"\n"));
    QCOMPARE(QApplication::clipboard()->text(), report);
    // The stack recorded at the throw names the function and its line.
    const QString frame = report.section("Exception stack\r\n", 1).section("\r\n", 1, 1);
    QVERIFY2(frame.contains("WriteTheFile() (Line " + QString::number(throwLine) + ", \"exception_report_test.cpp\")"),
             qPrintable(frame));

    const std::string log = ReadAll(folder_ / "LOG" / "pexo_oxep-vynimka-2026-05-04.log");
    // The log starts with a UTF-8 byte order mark followed by a rule of 78 '=' characters.
    QVERIFY(log.starts_with("\xEF\xBB\xBF" + std::string(78, '=')));
    QVERIFY(log.find(report.toStdString()) != std::string::npos);

    // The next error opens a new report, appended to the same day's file.
    WhenReportIsBuilt([](ErrorReportDialog& dialog) { dialog.accept(); });
    button_->click();
    const std::string twice = ReadAll(folder_ / "LOG" / "pexo_oxep-vynimka-2026-05-04.log");
    // The second report is appended, so the file grows by more than one report's length.
    QVERIFY(twice.size() > log.size() + report.size());
  }

  // While the details are hidden the height is fixed, with minimum and maximum equal; showing them
  // sets the height to 283 and raises the minimum by 100, and hiding them restores the old height.
  void detailsToggleWithTheirHeights() {
    WhenReportIsBuilt([](ErrorReportDialog& dialog) {
      auto* details = dialog.findChild<QPushButton*>("DetailsBtn");
      const int hidden = dialog.height();
      QCOMPARE(details->text(), QStringLiteral("&Details >>"));
      QCOMPARE(dialog.minimumHeight(), hidden);
      QCOMPARE(dialog.maximumHeight(), hidden);
      details->click();
      QCOMPARE(details->text(), QStringLiteral("<< &Details"));
      QCOMPARE(dialog.height(), 283);
      QCOMPARE(dialog.minimumHeight(), hidden + 100);
      QVERIFY(dialog.findChild<QPlainTextEdit*>("DetailsMemo")->isEnabled());
      details->click();
      QCOMPARE(dialog.height(), hidden);
      QCOMPARE(details->text(), QStringLiteral("&Details >>"));
      dialog.accept();
    });
    button_->click();
  }

  // Existing content must survive: the saved file begins with it, then a blank line and the rule,
  // so Save appends rather than overwrites.
  void saveAppendsTheReportToTheChosenFile() {
    const std::filesystem::path chosen = folder_ / "kept.log";
    { std::ofstream(chosen, std::ios::binary) << "earlier\r\n"; }
    QString report;
    WhenReportIsBuilt([&](ErrorReportDialog& dialog) {
      report = dialog.reportAsText();
      // Queued inside the report dialog's loop, this fires inside the file dialog's loop that the
      // SaveBtn click starts; the file proposed is the day's log in LOG.
      QTimer::singleShot(0, [&] {
        auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        QVERIFY(files);
        QCOMPARE(files->windowTitle(), QStringLiteral("Save log as..."));
        QVERIFY(files->selectedFiles().value(0).endsWith("/LOG/pexo_oxep-vynimka-2026-05-04.log"));
        files->selectFile(QString::fromStdString(chosen.string()));
        // A direct call accepts the file dialog at once, so its exec returns and the save goes
        // ahead.
        QMetaObject::invokeMethod(files, "accept", Qt::DirectConnection);
      });
      dialog.findChild<QPushButton*>("SaveBtn")->click();
      dialog.accept();
    });
    button_->click();
    const std::string saved = ReadAll(chosen);
    QVERIFY(saved.starts_with("earlier\r\n\r\n" + std::string(78, '=')));
    QVERIFY(saved.find(report.toStdString()) != std::string::npos);
  }

  // The target sits in a folder that does not exist, so the write fails; LOG is recreated when the
  // file dialog opens, as the check on its existence confirms.
  void saveOpensInTheLogFolderAndSaysWhenItCannotWrite() {
    const std::filesystem::path unwritable = folder_ / "missing" / "kept.log";
    QString proposedFolder, failure;
    WhenReportIsBuilt([&](ErrorReportDialog& dialog) {
      // LOG went away while the program ran: the dialog still opens there.
      std::filesystem::remove_all(folder_ / "LOG");
      QTimer::singleShot(0, [&] {
        auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        QVERIFY(files);
        proposedFolder = files->directory().absolutePath();
        files->selectFile(QString::fromStdString(unwritable.string()));
        // Queued before accept, so it runs inside the loop of the failure message box that accept
        // leads to; the box's text must contain the path.
        QTimer::singleShot(0, [&] {
          auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
          QVERIFY(box);
          QCOMPARE(box->objectName(), QStringLiteral("SaveFailed"));
          failure = box->text();
          box->accept();
        });
        QMetaObject::invokeMethod(files, "accept", Qt::DirectConnection);
      });
      dialog.findChild<QPushButton*>("SaveBtn")->click();
      dialog.accept();
    });
    button_->click();
    QCOMPARE(proposedFolder, QString::fromStdString((folder_ / "LOG").string()));
    QVERIFY(std::filesystem::is_directory(folder_ / "LOG"));
    QVERIFY2(failure.contains(QString::fromStdString(unwritable.string())), qPrintable(failure));
    QVERIFY(!std::filesystem::exists(unwritable));
  }

  // A menu item takes no focus, and a handler may clear it or open a file
  // dialog first: the report still names the control the player was in.
  void theReportNamesTheLastFocusedControlWhenNoneHasTheFocus() {
    // Two passes: the second opens a non-native file dialog and rejects it before the throw, which
    // also shifts focus.
    for (const bool fileDialog : {false, true}) {
      window_->activateWindow();
      QVERIFY(QTest::qWaitForWindowActive(window_.get()));
      button_->setFocus();
      QTRY_VERIFY(button_->hasFocus());
      QString details;
      // A triggered action gives no widget focus, and the handler clears focus too, yet the report
      // must still name the button.
      QAction item;
      QObject::connect(&item, &QAction::triggered, window_.get(), Guarded([&] {
                         QApplication::focusWidget()->clearFocus();
                         if (fileDialog) {
                           QFileDialog files(window_.get());
                           files.setOption(QFileDialog::DontUseNativeDialog);
                           // The timer rejects the file dialog as soon as its exec starts, so exec
                           // returns.
                           QTimer::singleShot(0, &files, &QDialog::reject);
                           files.exec();
                         }
                         WhenReportIsBuilt([&](ErrorReportDialog& dialog) {
                           details = dialog.findChild<QPlainTextEdit*>("DetailsMemo")->toPlainText();
                           dialog.accept();
                         });
                         WriteTheFile();
                       }));
      item.trigger();
      const QString named = "Active Controls hierarchy:\nQPushButton \"Ulozithru31\"\nQWidget \"Form_main\"\n";
      QVERIFY2(details.contains(named), qPrintable(QString("file dialog: %1\n%2").arg(fileDialog).arg(details)));
    }
  }

  // A second throw while the report dialog is open shows a plain message box titled with the
  // program name and holding the notice; the report dialog stays listed once among the top-level
  // widgets.
  void aSecondErrorIsAPlainMessage() {
    QString plain, plainTitle;
    bool dialogsStacked = false;
    WhenReportIsBuilt([&](ErrorReportDialog& dialog) {
      QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        plain = box->text();
        plainTitle = box->windowTitle();
        dialogsStacked = QApplication::topLevelWidgets().count(&dialog) == 1;
        box->accept();
      });
      button_->click();
      dialog.accept();
    });
    button_->click();
    QCOMPARE(plainTitle, QStringLiteral("pexo_oxep"));
    QCOMPARE(plain, QStringLiteral("Cannot create /proc/x.sav: Permission denied."));
    QVERIFY(dialogsStacked);
    QVERIFY(!DialogShowing());
  }

 private:
  // Replaced in each init, which deletes the previous temporary folder.
  std::unique_ptr<QTemporaryDir> dir_;
  std::filesystem::path folder_;
  ManualClock clock_;
  std::unique_ptr<QWidget> window_;
  // Owned by window_ as its parent, so it is deleted when window_ is reset.
  QPushButton* button_ = nullptr;
};

QTEST_MAIN(ExceptionReportTest)
#include "exception_report_test.moc"
