// The settings dialog: its controls are the settings, read when it is created
// and written when it is destroyed.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "engine/base/datetime.h"
#include "engine/base/global.h"
#include "engine/base/file_io.h"
#include "ui/settings/settings_dialog.h"
#include "engine/formats/settings_store.h"
#include "engine/language/language.h"
#include "ui/language/translate_window.h"

using pexo::DateTime;
using pexo::ui::SettingsDialog;

// Test fixture for the settings dialog. Qt runs initTestCase once, then init before each test
// slot, so every test starts in an empty temporary folder with no settings file.
class SettingsDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void init();
  void firstStartGivesDefaults();
  void roundTripThroughTheDialog();
  void damagedFileGivesDefaults_data();
  void damagedFileGivesDefaults();
  void failedSaveKeepsTheOldFile();
  void nameBoxTakesAtMost32Characters();
  void helpAndTranslation();
  void textsFitInEveryLanguage();

 private:
  // Builds a dialog over the portable folder rooted in dir_. The clock lambda captures this, so
  // when a test changes now_, the next dialog reads the new value. An empty translate leaves every
  // caption untranslated.
  std::unique_ptr<SettingsDialog> Open(std::function<void(QWidget*)> translate = {});
  // The path where the tests expect the store to write. It lies under DAT, which init creates.
  QString SettingsFile() const { return dir_->filePath(QStringLiteral("DAT/nastavenia.dat")); }
  template <typename T>
  static T* Control(QWidget* dialog, const char* name) {
    // Returns null when no child has both that object name and type; callers dereference the
    // result directly.
    return dialog->findChild<T*>(QString::fromLatin1(name));
  }

  // Replaced in init, which deletes the previous folder and its files, so no test sees another
  // test's settings.
  std::unique_ptr<QTemporaryDir> dir_;
  // The only time the dialog's clock reports. DefaultSettings(now_) and the saved lastExit are
  // both compared against it.
  DateTime now_ = pexo::EncodeDateTime({2026, 3, 14, 9, 30, 0, 0});
};

void SettingsDialogTest::initTestCase() {
  // A locale whose decimal separator is a comma, as the player's may be.
  QLocale::setDefault(QLocale(QLocale::Slovak, QLocale::Slovakia));
  // Checks that the default locale really changed before any test runs, so every later read and
  // write happens with a comma as decimal separator.
  QCOMPARE(QLocale().decimalPoint(), QStringLiteral(","));
}

void SettingsDialogTest::init() {
  dir_ = std::make_unique<QTemporaryDir>();
  QVERIFY(dir_->isValid());
  // The save has no folder to write into unless DAT exists.
  QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("DAT")));
}

std::unique_ptr<SettingsDialog> SettingsDialogTest::Open(std::function<void(QWidget*)> translate) {
  return std::make_unique<SettingsDialog>(pexo::SettingsFilePath(pexo::Folders::Portable(dir_->path().toStdString())), std::move(translate),
                                              [this] { return now_; });
}

void SettingsDialogTest::firstStartGivesDefaults() {
  {
    auto dialog = Open();
    QCOMPARE(dialog->loadState(), pexo::SettingsFileState::Missing);
    QVERIFY(Control<QCheckBox>(dialog.get(), "CheckBox1")->isChecked());
    QVERIFY(!Control<QCheckBox>(dialog.get(), "CheckBox2")->isChecked());
    QVERIFY(!Control<QCheckBox>(dialog.get(), "CheckBox5")->isChecked());
    QVERIFY(Control<QCheckBox>(dialog.get(), "CheckBox6")->isChecked());
    QCOMPARE(Control<QLineEdit>(dialog.get(), "Edit1")->text(), QStringLiteral("Peter"));
    // The extras start off, so the game plays as it always did.
    QVERIFY(!Control<QCheckBox>(dialog.get(), "CheckBox3")->isChecked());
    QVERIFY(!Control<QCheckBox>(dialog.get(), "CheckBox4")->isChecked());
    QVERIFY(dialog->settings() == pexo::DefaultSettings(now_));
    // Opening and reading a missing file creates nothing; only destroying the dialog writes.
    QVERIFY(!QFile::exists(SettingsFile()));
  }
  // The orderly end writes the file even though nothing changed.
  QVERIFY(QFile::exists(SettingsFile()));
  auto again = Open();
  // The second dialog finds the file that the first one's destructor wrote.
  QCOMPARE(again->loadState(), pexo::SettingsFileState::Read);
}

void SettingsDialogTest::roundTripThroughTheDialog() {
  // Captured before now_ advances. The first dialog's destructor stamps lastExit with the clock at
  // that moment, which is still 14 March, 09:30.
  const DateTime firstExit = now_;
  {
    auto dialog = Open();
    Control<QCheckBox>(dialog.get(), "CheckBox1")->setChecked(false);
    Control<QCheckBox>(dialog.get(), "CheckBox2")->setChecked(true);
    // Each extra switched tells the game at once.
    QSignalSpy options(dialog.get(), &SettingsDialog::changed);
    Control<QCheckBox>(dialog.get(), "CheckBox3")->setChecked(true);
    Control<QCheckBox>(dialog.get(), "CheckBox4")->setChecked(true);
    QCOMPARE(options.count(), 2);
    QVERIFY(dialog->settings().singleSolution && dialog->settings().strictCheck);
    Control<QCheckBox>(dialog.get(), "CheckBox5")->setChecked(true);
    Control<QCheckBox>(dialog.get(), "CheckBox6")->setChecked(false);
    Control<QCheckBox>(dialog.get(), "CheckBox7")->setChecked(true);
    QVERIFY(dialog->settings().markConflicts);
    auto* scale = Control<QComboBox>(dialog.get(), "ComboBox1");
    QCOMPARE(scale->count(), 5);
    QCOMPARE(scale->currentText(), QStringLiteral("100 %"));
    // Items are found by their displayed text; choosing "150 %" sets windowScale to 150 at once.
    scale->setCurrentIndex(scale->findText(QStringLiteral("150 %")));
    QCOMPARE(dialog->settings().windowScale, 150);
    QLineEdit* name = Control<QLineEdit>(dialog.get(), "Edit1");
    name->clear();
    // insert rather than setText, so the text goes through the same input path as the line-break
    // test below.
    name->insert(QStringLiteral("Zuzana Čierna"));
    // A reference into the dialog's own settings. Fields with no control are set here, and the
    // destructor must still write them.
    pexo::Settings& kept = dialog->settings();
    QCOMPARE(kept.playerName, std::string("Zuzana Čierna"));
    // 0 hours, 4 minutes, 37 seconds and 250 ms.
    kept.bestTime = pexo::EncodeTime(0, 4, 37, 250);
    kept.languageIndex = 2;
    kept.helpLeft = 120;
    kept.helpTop = 45;
    kept.helpWidth = 640;
    kept.helpHeight = 480;
    kept.updateCheckMonth = 11;
    kept.hashCacheBuilt = true;
    kept.fileHashCache = {"DEF/klasik.df5;0123456789ABCDEF0123456789ABCDEF"};
    kept.refusedUpdates = {"PEXO_OXEP"};
  }
  // Moves the clock on, so a lastExit stamped by this run would differ from firstExit.
  now_ = pexo::EncodeDateTime({2026, 3, 20, 18, 0, 0, 0});
  auto dialog = Open();
  QCOMPARE(dialog->loadState(), pexo::SettingsFileState::Read);
  QVERIFY(!dialog->uniqueSquares());
  QVERIFY(dialog->checkUpdates());
  QVERIFY(dialog->digitHighlight());
  QVERIFY(!dialog->marksFollowEntries());
  QCOMPARE(dialog->playerName(), std::string("Zuzana Čierna"));
  QVERIFY(!Control<QCheckBox>(dialog.get(), "CheckBox1")->isChecked());
  QVERIFY(Control<QCheckBox>(dialog.get(), "CheckBox2")->isChecked());
  QVERIFY(dialog->singleSolution());
  QVERIFY(dialog->strictCheck());
  QVERIFY(Control<QCheckBox>(dialog.get(), "CheckBox3")->isChecked());
  QVERIFY(Control<QCheckBox>(dialog.get(), "CheckBox4")->isChecked());
  QVERIFY(dialog->markConflicts());
  QCOMPARE(Control<QComboBox>(dialog.get(), "ComboBox1")->currentText(), QStringLiteral("150 %"));
  const pexo::Settings& s = dialog->settings();
  // Compared as whole milliseconds through DaysToMs, so small rounding in the stored value does
  // not fail the test.
  QCOMPARE(pexo::DaysToMs(s.bestTime), pexo::DaysToMs(pexo::EncodeTime(0, 4, 37, 250)));
  QCOMPARE(s.languageIndex, 2);
  QCOMPARE(s.helpLeft, 120);
  QCOMPARE(s.helpTop, 45);
  QCOMPARE(s.helpWidth, 640);
  QCOMPARE(s.helpHeight, 480);
  QCOMPARE(s.updateCheckMonth, 11);
  QVERIFY(s.hashCacheBuilt);
  QCOMPARE(s.fileHashCache, std::vector<std::string>{"DEF/klasik.df5;0123456789ABCDEF0123456789ABCDEF"});
  QCOMPARE(s.refusedUpdates, std::vector<std::string>{"PEXO_OXEP"});
  // The moment of the previous exit, not the start of this run.
  QCOMPARE(pexo::DaysToMs(s.lastExit), pexo::DaysToMs(firstExit));
  QVERIFY(s.singleSolution && s.strictCheck);

  // Switched off again, each extra reads back off on its own.
  Control<QCheckBox>(dialog.get(), "CheckBox4")->setChecked(false);
  // Destroying the dialog saves before the next one reads the file.
  dialog.reset();
  dialog = Open();
  QVERIFY(dialog->singleSolution());
  // Only strictCheck was switched off; singleSolution keeps its saved value.
  QVERIFY(!dialog->strictCheck());
}

void SettingsDialogTest::damagedFileGivesDefaults_data() {
  QTest::addColumn<QString>("damage");
  // Each row names one kind of damage, which the if chain in the test matches.
  QTest::newRow("cut in half") << "cut";
  QTest::newRow("one byte changed") << "flip";
  QTest::newRow("empty") << "empty";
  QTest::newRow("foreign text") << "foreign";
}

void SettingsDialogTest::damagedFileGivesDefaults() {
  QFETCH(QString, damage);
  {
    auto dialog = Open();
    Control<QLineEdit>(dialog.get(), "Edit1")->setText(QStringLiteral("Zuzana"));
    Control<QCheckBox>(dialog.get(), "CheckBox1")->setChecked(false);
    // Changed from its default, so getting defaults back later shows that nothing at all was read
    // from the damaged file.
    dialog->settings().bestTime = pexo::EncodeTime(0, 2, 0);
  }
  QFile file(SettingsFile());
  QVERIFY(file.open(QIODevice::ReadOnly));
  QByteArray bytes = file.readAll();
  file.close();
  // Keeps the first half, e.g. 100 bytes become 50.
  if (damage == "cut") bytes.truncate(bytes.size() / 2);
  // XOR with the nonzero 0x5A always changes the middle byte, e.g. 0x41 becomes 0x1B.
  if (damage == "flip") bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x5A);
  if (damage == "empty") bytes.clear();
  // Readable key-value text that is not in the store's format.
  if (damage == "foreign") bytes = "[Nastavenia]\r\nMeno=Cudzi\r\nGenerovatJedinecne=0\r\n";
  // Truncate, so shorter content replaces the whole old file.
  QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(bytes);
  file.close();

  {
    auto dialog = Open();
    QCOMPARE(dialog->loadState(), pexo::SettingsFileState::Damaged);
    QCOMPARE(Control<QLineEdit>(dialog.get(), "Edit1")->text(), QStringLiteral("Peter"));
    QVERIFY(dialog->uniqueSquares());
    // Every field is a default; nothing from the file is kept.
    QVERIFY(dialog->settings() == pexo::DefaultSettings(now_));
  }
  // The next orderly end replaces the damaged file with a sound one.
  auto again = Open();
  // The damaged dialog's destructor wrote a readable file.
  QCOMPARE(again->loadState(), pexo::SettingsFileState::Read);
}

void SettingsDialogTest::failedSaveKeepsTheOldFile() {
  {
    auto dialog = Open();
    Control<QLineEdit>(dialog.get(), "Edit1")->setText(QStringLiteral("Zuzana"));
  }
  QFile file(SettingsFile());
  QVERIFY(file.open(QIODevice::ReadOnly));
  // The bytes written by the first session, holding the name "Zuzana".
  const QByteArray before = file.readAll();
  file.close();

  // A folder where the temporary file would go makes the next save fail,
  // whoever runs the test.
  const QString temp = SettingsFile() + QStringLiteral(".tmp~");
  // An absolute path, so QDir() with no path of its own is enough.
  QVERIFY(QDir().mkdir(temp));
  {
    auto dialog = Open();
    Control<QLineEdit>(dialog.get(), "Edit1")->setText(QStringLiteral("Iny hrac"));
    // An explicit save reports the failure by throwing InOutError.
    QVERIFY_THROWS_EXCEPTION(pexo::InOutError, dialog->saveSettings());
  }  // the destructor's save fails as well, and must not throw
  // rmdir only succeeds on an empty folder, so neither failed save left a file inside it.
  QVERIFY(QDir().rmdir(temp));

  QVERIFY(file.open(QIODevice::ReadOnly));
  // Byte for byte equal: neither failed save touched the old file.
  QCOMPARE(file.readAll(), before);
  file.close();
  auto dialog = Open();
  // The name from the first session, not the one typed before the failed saves.
  QCOMPARE(dialog->playerName(), std::string("Zuzana"));
}

void SettingsDialogTest::nameBoxTakesAtMost32Characters() {
  auto dialog = Open();
  QLineEdit* name = Control<QLineEdit>(dialog.get(), "Edit1");
  name->clear();
  // 40 typed characters; the box keeps the first 32.
  QTest::keyClicks(name, QString(40, QLatin1Char('x')));
  QCOMPARE(name->text(), QString(32, QLatin1Char('x')));

  // A pasted line break would split the name's line in the settings text.
  name->clear();
  name->insert(QStringLiteral("Jano\r\nKoniec=1"));
  // The whole insert is refused rather than cut at the line break.
  QCOMPARE(name->text(), QString());
}

void SettingsDialogTest::helpAndTranslation() {
  QList<QWidget*> translated;
  // This callback only records which window it was given and translates nothing.
  auto dialog = Open([&translated](QWidget* window) { translated << window; });
  // The untranslated caption, because the callback above changes no text.
  QCOMPARE(dialog->windowTitle(), QStringLiteral("Nastavenia programu~27"));
  // The extras sit below the classic controls, which keep their places.
  QCOMPARE(dialog->size(), QSize(378, 268));
  QCOMPARE(Control<QWidget>(dialog.get(), "Button1")->geometry(), QRect(295, 99, 75, 24));
  QCOMPARE(Control<QWidget>(dialog.get(), "Edit1")->geometry(), QRect(8, 72, 362, 21));
  // Button1 spans y 99 to 99 + 24, so the extras start below its bottom edge.
  QVERIFY(Control<QWidget>(dialog.get(), "CheckBox3")->y() > 99 + 24);
  QVERIFY(Control<QWidget>(dialog.get(), "CheckBox6")->geometry().bottom() < Control<QWidget>(dialog.get(), "CheckBox7")->y());
  QVERIFY(Control<QWidget>(dialog.get(), "CheckBox7")->geometry().bottom() < Control<QWidget>(dialog.get(), "ComboBox1")->y());
  // The last control ends inside the dialog's height of 268.
  QVERIFY(Control<QWidget>(dialog.get(), "ComboBox1")->geometry().bottom() < 268);
  QCOMPARE(Control<QLabel>(dialog.get(), "Label2")->buddy(), Control<QWidget>(dialog.get(), "ComboBox1"));
  // With a buddy, the label's shortcut moves focus to that control.
  QCOMPARE(Control<QLabel>(dialog.get(), "Label1")->buddy(), Control<QLineEdit>(dialog.get(), "Edit1"));

  dialog->show();
  // Showing the dialog runs the translate callback exactly once, on the dialog itself.
  QCOMPARE(translated, QList<QWidget*>{dialog.get()});

  QAction* help = dialog->findChild<QAction*>(QStringLiteral("Pomoc1621"));
  QVERIFY(help);
  QCOMPARE(help->shortcut(), QKeySequence(Qt::Key_F1));
  QSignalSpy spy(dialog.get(), &SettingsDialog::helpRequested);
  help->trigger();
  QCOMPARE(spy.count(), 1);
  // The help topic number carried by the signal.
  QCOMPARE(spy.at(0).at(0).toInt(), 3);

  QSignalSpy closed(dialog.get(), &QDialog::accepted);
  QTest::mouseClick(dialog->findChild<QWidget*>(QStringLiteral("Button1")), Qt::LeftButton);
  QCOMPARE(closed.count(), 1);
  // Button1 accepts the dialog, which hides it.
  QVERIFY(!dialog->isVisible());
}

// Translated into each language, every caption fits its control: a check
// box's text beside its box, a label's text in its width.
void SettingsDialogTest::textsFitInEveryLanguage() {
  // init runs once for this whole test, so every language shares one folder, and each iteration
  // reads the file the previous dialog's destructor wrote.
  for (int index = 0; index < pexo::kLanguageCount; ++index) {
    pexo::Language language(PEXO_PROGRAM_DIR);
    QVERIFY(language.LoadLanguage(index).verified);
    auto dialog = Open([&language](QWidget* w) { pexo::ui::TranslateWindow(w, language); });
    dialog->show();
    // Waits until the window is on screen, so sizes and fonts are final before they are measured.
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    for (QCheckBox* box : dialog->findChildren<QCheckBox*>())
      QVERIFY2(box->sizeHint().width() <= box->width(), qPrintable(QString::number(index) + ": " + box->text()));
    for (QLabel* label : dialog->findChildren<QLabel*>())
      QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->width(),
               qPrintable(QString::number(index) + ": " + label->text()));
  }
}

// Creates the application object and runs every private slot in order.
QTEST_MAIN(SettingsDialogTest)
#include "settings_dialog_test.moc"
