// The language menu of the main window: its items, the question in the
// previous language, and the warning about an unsigned file.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <fstream>

#include "ui/app/app_context.h"
#include "ui/game/main_window.h"
#include "engine/formats/square_register.h"
#include "engine/language/language.h"
#include "ui/language/translate_window.h"
#include "engine/language/accelerators.h"

using namespace pexo;
using namespace pexo::ui;

namespace {

struct Answered {
  QString name;
  QString caption;
  QString text;
};

// Answers the next message box with `button` and records what it said.
void AnswerNextBox(Answered& seen, QMessageBox::StandardButton button) {
  QTimer::singleShot(0, [&seen, button] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      seen = {box->objectName(), box->windowTitle(), box->text()};
      box->button(button) ? box->button(button)->click() : box->accept();
    }
  });
}

QString Text(const std::string& text) { return QString::fromStdString(text); }

QString Shown(const QAction* item) { return Text(WithoutAccelerator(item->text().toStdString())); }

}  // namespace

class LanguageMenuTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    folder_ = dir_->path().toStdString();
    std::filesystem::create_directories(folder_ / "DEF");
    std::filesystem::create_directories(folder_ / "INI");
    for (const char* file : {"texty_svk.ini", "texty_eng.ini"})
      std::filesystem::copy_file(std::filesystem::path(PEXO_PROGRAM_DIR) / "INI" / file, folder_ / "INI" / file);
    language_ = std::make_unique<Language>(folder_);
    language_->LoadLanguage(0);
    context_.folders = Folders::Portable(folder_);
    context_.clock = &clock_;
    context_.squares = &squares_;
    context_.texts = [this](int id) { return language_->LanguageText(id); };
    context_.translate = [this](QWidget* w) { TranslateWindow(w, *language_); };
    context_.language = language_.get();
    // No game types: the main window says so once when it is shown.
    Answered ignored;
    AnswerNextBox(ignored, QMessageBox::Ok);
    window_ = std::make_unique<MainWindow>(context_);
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
  }

  void cleanup() {
    window_.reset();
    language_.reset();
  }

  void itemsFollowTheFilesAndTheCurrentLanguage() {
    const QList<QAction*> items = window_->findChild<QMenu*>("Jazyk")->actions();
    QCOMPARE(items.size(), 2);
    QCOMPARE(items[0]->property("Tag").toInt(), 1000);
    QCOMPARE(Shown(items[0]), QStringLiteral("0 - Slovenčina"));
    QCOMPARE(items[1]->property("Tag").toInt(), 1002);
    QCOMPARE(Shown(items[1]), QStringLiteral("2 - English"));
    QVERIFY(items[0]->isChecked());
    QVERIFY(!items[1]->isChecked());
  }

  void questionComesInThePreviousLanguageAndAgainForTheSameOne() {
    const QList<QAction*> items = window_->findChild<QMenu*>("Jazyk")->actions();
    const QString slovakQuestion = Text(language_->LanguageText(159));
    Answered seen;
    AnswerNextBox(seen, QMessageBox::No);
    items[1]->trigger();
    QCOMPARE(seen.name, QStringLiteral("LanguageQuestion"));
    QCOMPARE(seen.text, slovakQuestion);
    QCOMPARE(language_->LanguageIndex(), 2);
    QVERIFY(items[1]->isChecked() && !items[0]->isChecked());
    QVERIFY(window_->isVisible());

    // English again: read again and asked again, now in English.
    AnswerNextBox(seen, QMessageBox::No);
    items[1]->trigger();
    QCOMPARE(seen.text, Text(language_->LanguageText(159)));
    QVERIFY(seen.text != slovakQuestion);

    // Yes closes the main window.
    AnswerNextBox(seen, QMessageBox::Yes);
    items[0]->trigger();
    QVERIFY(!window_->isVisible());
    QCOMPARE(language_->LanguageIndex(), 0);
  }

  // In every language each menu's items, the menus of the bar among them,
  // carry keys of their own, and Alt with a menu's key opens it.
  void everyMenuHasKeysOfItsOwnInEveryLanguage() {
    for (int index = 0; index < kLanguageCount; ++index) {
      Language language(PEXO_PROGRAM_DIR);
      QVERIFY(language.LoadLanguage(index).verified);
      AppContext context = context_;
      context.texts = [&language](int id) { return language.LanguageText(id); };
      context.translate = [&language](QWidget* w) { TranslateWindow(w, language); };
      context.language = &language;
      Answered ignored;
      AnswerNextBox(ignored, QMessageBox::Ok);
      MainWindow window(context);
      window.show();
      QVERIFY(QTest::qWaitForWindowExposed(&window));
      QList<QWidget*> menus{static_cast<QWidget*>(window.menuBar())};
      for (QMenu* menu : window.menuBar()->findChildren<QMenu*>()) menus << menu;
      for (QWidget* menu : menus) {
        QSet<QString> keys;
        for (QAction* item : menu->actions()) {
          if (item->isSeparator() || !item->isVisible()) continue;
          // Keys are told apart without accents: "Ť" is the key of "T".
          const QString key =
              QKeySequence::mnemonic(item->text()).toString().normalized(QString::NormalizationForm_D).left(5).toUpper();
          QVERIFY2(!key.isEmpty() && !keys.contains(key), qPrintable(QString::number(index) + ": " + item->text()));
          keys << key;
        }
      }
      // The test's keyboard types Latin letters only.
      if (index != 0) continue;
      auto* file = window.findChild<QMenu*>(QStringLiteral("Subor11"));
      QTest::keySequence(&window, QKeySequence::mnemonic(file->title()));
      QTRY_COMPARE(QApplication::activePopupWidget(), file);
      file->close();
    }
  }

  void unsignedFileWarnsAndLeavesTheCheckMark() {
    // One text changed after signing.
    const std::filesystem::path eng = folder_ / "INI" / "texty_eng.ini";
    std::string bytes;
    {
      std::ifstream in(eng, std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    const std::string file = std::string("F\0i\0l\0e\0", 8);
    const auto at = bytes.find(file);
    QVERIFY(at != std::string::npos);
    bytes[at] = 'P';
    std::ofstream(eng, std::ios::binary | std::ios::trunc) << bytes;

    const QList<QAction*> items = window_->findChild<QMenu*>("Jazyk")->actions();
    Answered seen;
    AnswerNextBox(seen, QMessageBox::Ok);
    items[1]->trigger();
    QCOMPARE(seen.name, QStringLiteral("LanguageWarning"));
    QCOMPARE(seen.text, Text(language_->LanguageText(157)));
    QCOMPARE(seen.caption, Text(language_->LanguageText(158)));
    QVERIFY(items[0]->isChecked());
    QVERIFY(!items[1]->isChecked());
    // The file is current all the same, for messages and for the settings.
    QCOMPARE(language_->LanguageIndex(), 2);
    QVERIFY(window_->isVisible());
  }

  // A file gone since the menu was built, or damaged, never locks the player
  // out: the message, the language in use stays, and the program goes on.
  void vanishedOrDamagedFileKeepsTheLanguageInUse() {
    const QList<QAction*> items = window_->findChild<QMenu*>("Jazyk")->actions();
    const std::filesystem::path eng = folder_ / "INI" / "texty_eng.ini";
    const QString slovakFirst = Text(language_->LanguageText(1));
    std::filesystem::remove(eng);
    Answered seen;
    AnswerNextBox(seen, QMessageBox::Ok);
    items[1]->trigger();
    QCOMPARE(seen.name, QStringLiteral("LanguageMissing"));
    QCOMPARE(seen.text, QStringLiteral("Subor texty_eng.ini neexistuje!"));
    QVERIFY(window_->isVisible());
    QCOMPARE(language_->LanguageIndex(), 0);
    QCOMPARE(Text(language_->LanguageText(1)), slovakFirst);
    QVERIFY(items[0]->isChecked() && !items[1]->isChecked());

    std::ofstream(eng, std::ios::binary) << std::string("\xFF\xFE\x00\xD8garbage", 11);
    AnswerNextBox(seen, QMessageBox::Ok);
    items[1]->trigger();
    QCOMPARE(seen.name, QStringLiteral("LanguageDamaged"));
    QCOMPARE(seen.text, Text(language_->FormatText(text_id::LanguageDamaged, {"texty_eng.ini"})));
    QVERIFY(window_->isVisible());
    QCOMPARE(language_->LanguageIndex(), 0);
    QCOMPARE(Text(language_->LanguageText(1)), slovakFirst);
    QVERIFY(items[0]->isChecked() && !items[1]->isChecked());
  }

 private:
  std::unique_ptr<QTemporaryDir> dir_;
  std::filesystem::path folder_;
  ManualClock clock_;
  SquareRegister squares_;
  std::unique_ptr<Language> language_;
  AppContext context_{Folders::Portable({})};  // the folders are set by init()
  std::unique_ptr<MainWindow> window_;
};

QTEST_MAIN(LanguageMenuTest)
#include "language_menu_test.moc"
