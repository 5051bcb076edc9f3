// The translation pass over small windows in the offscreen platform.
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <memory>

#include "engine/base/text_codec.h"
#include "engine/language/language.h"
#include "ui/language/qt_translations.h"
#include "ui/language/translate_window.h"

using pexo::ui::kHintProperty;

namespace {

// Sets the object name and returns the same pointer, so a control can be made and named in one
// expression. Names matter, since the unnamed button below is left untranslated.
template <typename T>
T* Named(T* object, const char* name) {
  object->setObjectName(QString::fromLatin1(name));
  return object;
}

}  // namespace

// One temporary folder and one Language serve all slots. Each slot rewrites the language file
// through UseTexts before it translates.
class TranslateWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void translatesCaptions_data();
  void translatesCaptions();
  void reachesEveryKindOfOwnedObject();
  void stopsAtANonNumericId();
  void refusesNoWindow();
  void qtTextsFollowTheLanguage();

 private:
  // Writes the English language file with these "id=text" lines and makes it
  // the current language.
  void UseTexts(const QString& entries);

  QTemporaryDir dir_;
  std::unique_ptr<pexo::Language> language_;
};

void TranslateWindowTest::initTestCase() {
  QVERIFY(dir_.isValid());
  // The language file lives in the INI folder, so that folder must exist before UseTexts writes
  // into it.
  QVERIFY(QDir(dir_.path()).mkdir(QStringLiteral("INI")));
  language_ = std::make_unique<pexo::Language>(dir_.path().toStdString());
}

void TranslateWindowTest::UseTexts(const QString& entries) {
  // The section header and the entries are joined with CRLF and turned from UTF-8 into UTF-16 code
  // units.
  const std::u16string text = pexo::Utf8ToUtf16(("[text]\r\n" + entries + "\r\n").toStdString());
  // The bytes FF FE mark little-endian UTF-16. Each unit is then written low byte first, so 'A'
  // (0x0041) becomes 41 00.
  QByteArray bytes("\xFF\xFE", 2);
  for (char16_t unit : text) {
    bytes.append(static_cast<char>(unit & 0xFF));
    bytes.append(static_cast<char>(unit >> 8));
  }
  // Language 2 is the one written here and loaded below. A false file_missing shows the loader
  // found this file.
  QFile file(QString::fromStdString(pexo::LanguageFilePath(dir_.path().toStdString(), 2).string()));
  QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(bytes);
  file.close();
  QVERIFY(!language_->LoadLanguage(2).file_missing);
}

// One row per rule of caption parsing. The same caption goes into every kind of control in
// translatesCaptions.
void TranslateWindowTest::translatesCaptions_data() {
  QTest::addColumn<QString>("entries");
  QTest::addColumn<QString>("caption");
  QTest::addColumn<QString>("expected");
  // Whether the pass writes the caption (and the hint): a non-empty
  // replacement is written even when it equals the caption.
  QTest::addColumn<bool>("written");

  // The id is the part after the first tilde, up to the next tilde or the end. A caption with no
  // usable id keeps its text, yet it is still written back.
  QTest::newRow("id replaces the whole caption") << "2=New game" << "Nova hra~2" << "New game" << true;
  QTest::newRow("no tilde") << "2=New game" << "OK" << "OK" << true;
  QTest::newRow("tilde at the end") << "2=New game" << "Koniec~" << "Koniec~" << true;
  // With "A~~7" the part after the first tilde ends at once, so the id is empty and "7" is never
  // read.
  QTest::newRow("empty id part") << "7=Seven" << "A~~7" << "A~~7" << true;
  QTest::newRow("id up to the next tilde") << "7=Seven" << "A~7~B" << "Seven" << true;
  // A key must match the id as written, so "07" serves nothing and the missing id 7 shows the
  // placeholder "-text-".
  QTest::newRow("key 07 does not serve id 7") << "07=x" << "Menu~7" << "-text-" << true;
  // An empty replacement leaves the caption untouched and also keeps the button's hint at "old
  // hint".
  QTest::newRow("empty text is never written") << "9=" << "Prazdne~9" << "Prazdne~9" << false;
  QTest::newRow("empty caption") << "2=New game" << "" << "" << false;
}

// The same caption on the window, a button, a sum label, a menu and its item.
void TranslateWindowTest::translatesCaptions() {
  QFETCH(QString, entries);
  QFETCH(QString, caption);
  QFETCH(QString, expected);
  QFETCH(bool, written);
  UseTexts(entries);

  QMainWindow window;
  window.setObjectName(QStringLiteral("Form_main"));
  window.setWindowTitle(caption);
  auto* button = Named(new QPushButton(caption, &window), "Button1");
  button->setProperty(kHintProperty, QStringLiteral("old hint"));
  auto* label = Named(new QLabel(caption, &window), "Label25");
  // The label's hint is a sum formula. The expected snapshot keeps it as "11+12+21" even though
  // the label's caption is translated.
  label->setProperty(kHintProperty, QStringLiteral("11+12+21"));
  auto* menu = Named(new QMenu(caption, window.menuBar()), "Subor11");
  window.menuBar()->addMenu(menu);
  QAction* item = menu->addAction(caption);
  item->setObjectName(QStringLiteral("Novahra21"));
  auto* box = Named(new QGroupBox(caption, &window), "GroupBox1");

  QVERIFY(pexo::ui::TranslateWindow(&window, *language_));

  // A written caption also becomes the button's hint. Otherwise the hint set above stays.
  const QString hint = written ? expected : QStringLiteral("old hint");
  const auto snapshot = [&] {
    return QStringList{window.windowTitle(),
                       button->text(),
                       button->property(kHintProperty).toString(),
                       label->text(),
                       label->property(kHintProperty).toString(),
                       menu->title(),
                       item->text(),
                       box->title()};
  };
  const QStringList first = snapshot();
  // The expected list follows the order of snapshot, and only the label's hint differs from the
  // caption.
  QCOMPARE(first, (QStringList{expected, expected, hint, expected, QStringLiteral("11+12+21"), expected, expected,
                               expected}));
  // Hints are data; the player sees no tooltip.
  QCOMPARE(button->toolTip(), QString());
  QCOMPARE(label->toolTip(), QString());

  // The first pass left only captions without a usable id, so a second pass writes the same texts.
  // "New game", for example, has no tilde and is written back as itself.
  pexo::ui::TranslateWindow(&window, *language_);
  QCOMPARE(snapshot(), first);
}

void TranslateWindowTest::reachesEveryKindOfOwnedObject() {
  // Each "id=text" pair becomes one line of the language file.
  UseTexts(QStringLiteral("0=Number Game\r\n2=New game\r\n15=Start game\r\n28=Always unique\r\n62=Your name\r\n"
                          "133=Game name\r\n134=Player name\r\n104=Changes:"));
  QWidget window;
  window.setWindowTitle(QStringLiteral("Ciselna hra~0"));

  // An edit box and its caption label, inside a panel.
  auto* panel = Named(new QWidget(&window), "Panel1");
  auto* nameLabel = Named(new QLabel(QStringLiteral("Vase meno~62"), panel), "Label1");
  auto* nameEdit = Named(new QLineEdit(panel), "Edit1");
  // An edit box holds user data. Its "~2" stays, and it gets no hint.
  nameEdit->setText(QStringLiteral("Peter~2"));
  nameLabel->setBuddy(nameEdit);
  auto* check = Named(new QCheckBox(QStringLiteral("Generovat vzdy jedinecny stvorec~28"), panel), "CheckBox1");

  auto* tree = Named(new QTreeWidget(&window), "ListView1");
  // "Pocet" has no tilde, so that third header column keeps its text.
  tree->setHeaderLabels({QStringLiteral("Nazov hry~133"), QStringLiteral("meno hraca~134"), QStringLiteral("Pocet")});
  auto* table = Named(new QTableWidget(&window), "Table1");
  table->setColumnCount(2);
  // Id 999 has no entry, so the column shows the placeholder "-text-".
  table->setHorizontalHeaderLabels({QStringLiteral("Nazov hry~133"), QStringLiteral("Zle~999")});
  auto* tabs = Named(new QTabWidget(&window), "PageControl1");
  tabs->addTab(new QWidget, QStringLiteral("Popis zmien:~104"));
  tabs->addTab(new QWidget, QStringLiteral("Bez textu"));

  auto* unnamed = new QPushButton(QStringLiteral("Nova hra~2"), &window);
  auto* progress = Named(new QProgressBar(&window), "PG1");
  auto* start = Named(new QPushButton(QStringLiteral("Zacat hru~15"), &window), "Button1");
  // A dialog parented to the window translates itself when it is shown.
  auto* dialog = Named(new QDialog(&window), "Form_about");
  dialog->setWindowTitle(QStringLiteral("Nova hra~2"));
  auto* dialogButton = Named(new QPushButton(QStringLiteral("Nova hra~2"), dialog), "OKButton");

  // The dialog is a separate window, so this pass leaves its title and button as they are, as the
  // last two checks show.
  QVERIFY(pexo::ui::TranslateWindow(&window, *language_));

  QCOMPARE(window.windowTitle(), QStringLiteral("Number Game"));
  QCOMPARE(nameLabel->text(), QStringLiteral("Your name"));
  QCOMPARE(nameLabel->property(kHintProperty).toString(), QStringLiteral("Your name"));
  QCOMPARE(nameEdit->text(), QStringLiteral("Peter~2"));
  QCOMPARE(nameEdit->property(kHintProperty).toString(), QString());
  QCOMPARE(check->text(), QStringLiteral("Always unique"));
  QCOMPARE(check->property(kHintProperty).toString(), QStringLiteral("Always unique"));
  QCOMPARE(tree->headerItem()->text(0), QStringLiteral("Game name"));
  QCOMPARE(tree->headerItem()->text(1), QStringLiteral("Player name"));
  QCOMPARE(tree->headerItem()->text(2), QStringLiteral("Pocet"));
  QCOMPARE(table->horizontalHeaderItem(0)->text(), QStringLiteral("Game name"));
  QCOMPARE(table->horizontalHeaderItem(1)->text(), QStringLiteral("-text-"));
  QCOMPARE(tabs->tabText(0), QStringLiteral("Changes:"));
  QCOMPARE(tabs->tabText(1), QStringLiteral("Bez textu"));
  QCOMPARE(unnamed->text(), QStringLiteral("Nova hra~2"));
  QCOMPARE(progress->property(kHintProperty).toString(), QString());
  QCOMPARE(start->text(), QStringLiteral("Start game"));
  QCOMPARE(dialog->windowTitle(), QStringLiteral("Nova hra~2"));
  QCOMPARE(dialogButton->text(), QStringLiteral("Nova hra~2"));
}

void TranslateWindowTest::stopsAtANonNumericId() {
  UseTexts(QStringLiteral("2=New game"));
  QWidget window;
  auto* before = Named(new QPushButton(QStringLiteral("Nova hra~2"), &window), "Button1");
  // "dva" is not a number, so the pass throws TextIdError at this button.
  Named(new QPushButton(QStringLiteral("Zle~dva"), &window), "Button2");
  auto* after = Named(new QPushButton(QStringLiteral("Nova hra~2"), &window), "Button3");

  QVERIFY_THROWS_EXCEPTION(pexo::TextIdError, pexo::ui::TranslateWindow(&window, *language_));
  // The button made before the bad one is already translated, and the one made after it is not.
  // The test expects the pass to visit children in creation order and to stop at the throw.
  QCOMPARE(before->text(), QStringLiteral("New game"));
  QCOMPARE(after->text(), QStringLiteral("Nova hra~2"));
}

// A null window is refused with false, and nothing is translated.
void TranslateWindowTest::refusesNoWindow() { QVERIFY(!pexo::ui::TranslateWindow(nullptr, *language_)); }

void TranslateWindowTest::qtTextsFollowTheLanguage() {
  // Qt's own buttons speak the interface language and switch with it.
  const auto cancel = [] {
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Cancel);
    // Translations may mark a shortcut with '&', so it is removed before comparing.
    return box.button(QMessageBox::Cancel)->text().remove(QLatin1Char('&'));
  };
  QVERIFY(pexo::ui::UseQtTranslations(0));
  QCOMPARE(cancel(), QStringLiteral("Zrušiť"));
  // The Cancel text changes with each call, so every call replaces the Qt translation installed by
  // the one before.
  QVERIFY(pexo::ui::UseQtTranslations(6));
  QCOMPARE(cancel(), QStringLiteral("Скасувати"));
  QVERIFY(pexo::ui::UseQtTranslations(3));
  QCOMPARE(cancel(), QStringLiteral("Abbrechen"));
  // An index without a language leaves Qt's English.
  QVERIFY(!pexo::ui::UseQtTranslations(9));
  QCOMPARE(cancel(), QStringLiteral("Cancel"));
}

QTEST_MAIN(TranslateWindowTest)
#include "translate_window_test.moc"
