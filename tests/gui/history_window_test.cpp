// The list of solved puzzles: the type box, the filter, the order of the
// rows and the help taken, over history files written by the engine.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <memory>

#include "engine/base/datetime.h"
#include "engine/base/file_io.h"
#include "engine/formats/history.h"
#include "engine/language/language.h"
#include "ui/history/history_window.h"
#include "ui/language/translate_window.h"

using pexo::HistoryRecord;
using pexo::ui::HistoryWindow;

namespace {

HistoryRecord Record(const char* game, const char* player, int minutes, int seconds, std::uint32_t errors,
                     pexo::DateTimeParts finished = {2026, 2, 1, 20, 15, 0, 0}, std::uint32_t hints = 0,
                     bool solutionShown = false) {
  HistoryRecord r;
  r.gameTypeId = 7;
  r.gameName = game;
  r.playerName = player;
  r.finishedAt = pexo::EncodeDateTime(finished);
  r.duration = pexo::EncodeTime(0, minutes, seconds);
  r.errorCount = errors;
  r.hintsTaken = hints;
  r.solutionShown = solutionShown;
  return r;
}

}  // namespace

class HistoryWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void fillsTheTypeBoxOncePerName();
  void filtersByTypeLongestFirst();
  void sortsByTheClickedColumn_data();
  void sortsByTheClickedColumn();
  void listsTheChosenTypeWhenOpened();
  void emptyOrMissingFileShowsNothing_data();
  void emptyOrMissingFileShowsNothing();
  void readErrorRestoresTheButton();
  void showsTheHelpTaken();
  void headersAndHelpFitInEveryLanguage();
  void helpItem();

 private:
  void WriteHistory();
  void ShowAndFilter();
  QStringList Column(int column) const;
  template <typename T>
  T* Control(const char* name) const {
    return form_->findChild<T*>(QString::fromLatin1(name));
  }

  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<HistoryWindow> form_;
  std::filesystem::path historyFile() const {
    return pexo::HistoryFilePath(pexo::Folders::Portable(dir_->path().toStdString()));
  }
};

void HistoryWindowTest::init() {
  form_.reset();
  dir_ = std::make_unique<QTemporaryDir>();
  QVERIFY(dir_->isValid());
  QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("DAT")));
  form_ = std::make_unique<HistoryWindow>(historyFile(), nullptr, [](int id) {
    return id == pexo::text_id::HistoryHintsTaken ? std::string("hints #1") : "text " + std::to_string(id);
  });
}

// Three wins of one game type under names that differ only in case, one of
// another type in between. Jana took hints and saw the solution, adam only
// saw it.
void HistoryWindowTest::WriteHistory() {
  const auto path = historyFile();
  pexo::AppendHistoryRecord(path, Record("Klasik", "Jana", 5, 0, 2, {2026, 2, 1, 20, 15, 0, 0}, 3, true));
  pexo::AppendHistoryRecord(path, Record("Diagonaly", "Ema", 20, 0, 0, {2026, 3, 5, 0, 0, 0, 0}));
  pexo::AppendHistoryRecord(path, Record("KLASIK", "adam", 12, 30, 10, {2026, 2, 1, 20, 15, 0, 0}, 0, true));
  pexo::AppendHistoryRecord(path, Record("klasik", "Peter", 1, 10, 1));
}

void HistoryWindowTest::ShowAndFilter() {
  form_->show();
  form_->onFilterClicked();
}

QStringList HistoryWindowTest::Column(int column) const {
  QStringList texts;
  auto* list = Control<QTreeWidget>("ListView1");
  for (int i = 0; i < list->topLevelItemCount(); ++i) texts << list->topLevelItem(i)->text(column);
  return texts;
}

void HistoryWindowTest::fillsTheTypeBoxOncePerName() {
  WriteHistory();
  form_->show();
  auto* box = Control<QComboBox>("ComboBox1");
  QCOMPARE(box->count(), 2);
  QCOMPARE(box->itemText(0), QStringLiteral("Klasik"));
  QCOMPARE(box->itemText(1), QStringLiteral("Diagonaly"));
  // The last record's type ("klasik") is chosen.
  QCOMPARE(box->currentText(), QStringLiteral("Klasik"));
  // Typed keys do not pick a type.
  QTest::keyClicks(box, QStringLiteral("D"));
  QCOMPARE(box->currentIndex(), 0);

  box->setCurrentIndex(1);
  form_->onFilterClicked();
  QCOMPARE(Column(1), QStringList{QStringLiteral("Ema")});
  // Midnight shows the date alone.
  QCOMPARE(Column(2), QStringList{QStringLiteral("3/5/26")});
  QCOMPARE(Column(3), QStringList{QStringLiteral("0:20:00")});
  QCOMPARE(Column(4), QStringList{QStringLiteral("0")});
}

void HistoryWindowTest::filtersByTypeLongestFirst() {
  WriteHistory();
  ShowAndFilter();
  QVERIFY(Control<QRadioButton>("RadioButton2")->isChecked());
  QCOMPARE(Column(1), (QStringList{"adam", "Jana", "Peter"}));
  QCOMPARE(Column(3), (QStringList{"0:12:30", "0:05:00", "0:01:10"}));
  QCOMPARE(Column(2).first(), QStringLiteral("2/1/26 8:15:00 PM"));
  QCOMPARE(Control<QPushButton>("Button1")->text(), QStringLiteral("text 141"));
  QCOMPARE(form_->rows().size(), std::size_t{3});
}

void HistoryWindowTest::sortsByTheClickedColumn_data() {
  QTest::addColumn<bool>("ascending");
  QTest::addColumn<int>("column");
  QTest::addColumn<QStringList>("players");
  // Error counts sort as text: 1, 10, 2.
  QTest::newRow("errors A..Z") << true << 4 << QStringList{"Peter", "adam", "Jana"};
  QTest::newRow("errors Z..A") << false << 4 << QStringList{"Jana", "adam", "Peter"};
  // Names compare without regard to case: "adam" comes first.
  QTest::newRow("players A..Z") << true << 1 << QStringList{"adam", "Jana", "Peter"};
  QTest::newRow("duration A..Z") << true << 3 << QStringList{"Peter", "Jana", "adam"};
  // The help column, as text: "" < "hints 3, text 221" < "text 221".
  QTest::newRow("help A..Z") << true << 5 << QStringList{"Peter", "Jana", "adam"};
  QTest::newRow("help Z..A") << false << 5 << QStringList{"adam", "Jana", "Peter"};
}

void HistoryWindowTest::sortsByTheClickedColumn() {
  QFETCH(bool, ascending);
  QFETCH(int, column);
  QFETCH(QStringList, players);
  WriteHistory();
  ShowAndFilter();
  const QStringList filtered = Column(1);
  (ascending ? Control<QRadioButton>("RadioButton1") : Control<QRadioButton>("RadioButton2"))->click();
  // The choice of order alone does not re-sort.
  QCOMPARE(Column(1), filtered);
  auto* header = Control<QTreeWidget>("ListView1")->header();
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                    QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
  QCOMPARE(Column(1), players);
}

void HistoryWindowTest::listsTheChosenTypeWhenOpened() {
  WriteHistory();
  // Without a game being played, the last record's type is listed at once.
  form_->show();
  QCOMPARE(Control<QComboBox>("ComboBox1")->currentText(), QStringLiteral("Klasik"));
  QCOMPARE(Column(1), (QStringList{"adam", "Jana", "Peter"}));
  form_->hide();
  // Opened again, it reads the file anew and lists the type being played.
  pexo::AppendHistoryRecord(historyFile(), Record("Klasik", "Zoe", 30, 0, 4));
  form_->setCurrentGameName("DIAGONALY");
  form_->show();
  QCOMPARE(Control<QComboBox>("ComboBox1")->currentText(), QStringLiteral("Diagonaly"));
  QCOMPARE(Column(1), QStringList{QStringLiteral("Ema")});
  form_->hide();
  form_->setCurrentGameName("Klasik");
  form_->show();
  QCOMPARE(Column(1), (QStringList{"Zoe", "adam", "Jana", "Peter"}));
}

void HistoryWindowTest::emptyOrMissingFileShowsNothing_data() {
  QTest::addColumn<bool>("fileExists");
  QTest::newRow("empty file") << true;
  QTest::newRow("no file") << false;
}

void HistoryWindowTest::emptyOrMissingFileShowsNothing() {
  QFETCH(bool, fileExists);
  if (fileExists) {
    QFile file(dir_->filePath(QStringLiteral("DAT/hry.dat")));
    QVERIFY(file.open(QIODevice::WriteOnly));
  }
  ShowAndFilter();
  QCOMPARE(Control<QComboBox>("ComboBox1")->count(), 0);
  QCOMPARE(Control<QTreeWidget>("ListView1")->topLevelItemCount(), 0);
}

void HistoryWindowTest::readErrorRestoresTheButton() {
  WriteHistory();
  form_->show();
  // The history file turns into something that cannot be read.
  const QString path = dir_->filePath(QStringLiteral("DAT/hry.dat"));
  QVERIFY(QFile::remove(path));
  QVERIFY(QDir().mkdir(path));
  QVERIFY_THROWS_EXCEPTION(pexo::InOutError, form_->onFilterClicked());
  QCOMPARE(Control<QPushButton>("Button1")->text(), QStringLiteral("text 141"));
  QVERIFY(!QApplication::overrideCursor());
}

void HistoryWindowTest::showsTheHelpTaken() {
  WriteHistory();
  ShowAndFilter();
  QCOMPARE(Column(1), (QStringList{"adam", "Jana", "Peter"}));
  QCOMPARE(Column(5), (QStringList{"text 221", "hints 3, text 221", ""}));
}

// In each language the help column shows its words, and every header and
// the help taken fit their columns, which lie side by side inside the list
// beside its scroll bar.
void HistoryWindowTest::headersAndHelpFitInEveryLanguage() {
  WriteHistory();
  // Enough quick wins behind Jana for the list to scroll.
  const auto path = historyFile();
  for (int second = 1; second <= 30; ++second) pexo::AppendHistoryRecord(path, Record("Klasik", "Ivan", 0, second, 0));
  for (int index = 0; index < pexo::kLanguageCount; ++index) {
    pexo::Language language(PEXO_PROGRAM_DIR);
    QVERIFY(language.LoadLanguage(index).verified);
    HistoryWindow form(
        historyFile(), [&language](QWidget* w) { pexo::ui::TranslateWindow(w, language); },
        [&language](int id) { return language.LanguageText(id); });
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.onFilterClicked();
    auto* list = form.findChild<QTreeWidget*>(QStringLiteral("ListView1"));
    QTRY_VERIFY(list->verticalScrollBar()->isVisible());
    const QString code = QString::fromLatin1(pexo::LanguageCode(index));
    const QString help = list->topLevelItem(1)->text(pexo::history_column::Assistance);  // Jana's
    QCOMPARE(list->headerItem()->text(pexo::history_column::Assistance),
             QString::fromStdString(language.LanguageText(219)));
    QCOMPARE(help, QString::fromStdString(language.FormatText(220, {"3"}) + ", " + language.LanguageText(221)));
    if (code == QLatin1String("eng")) QCOMPARE(help, QStringLiteral("hints: 3, solution"));

    QHeaderView* header = list->header();
    for (int column = 0; column < pexo::kHistoryColumnCount; ++column)
      QVERIFY2(header->sectionSize(column) >= header->sectionSizeHint(column),
               qPrintable(code + ": " + list->headerItem()->text(column)));
    const int textMargins = 2 * (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1);
    QVERIFY2(header->sectionSize(pexo::history_column::Assistance) >=
                 list->fontMetrics().horizontalAdvance(help) + textMargins,
             qPrintable(code + ": " + help));
    QVERIFY2(header->length() <= list->viewport()->width(), qPrintable(code));
  }
}

void HistoryWindowTest::helpItem() {
  QCOMPARE(form_->size(), QSize(790, 363));
  auto* help = form_->findChild<QAction*>(QStringLiteral("Pomoc1621"));
  QVERIFY(help);
  QCOMPARE(help->shortcut(), QKeySequence(Qt::Key_F1));
  QSignalSpy spy(form_.get(), &HistoryWindow::helpRequested);
  help->trigger();
  QCOMPARE(spy.count(), 1);
  QCOMPARE(spy.at(0).at(0).toInt(), 7);
}

// Dates and times follow the system locale; the test pins one whose long
// time has AM/PM, which a duration must not show.
int main(int argc, char** argv) {
  qputenv("LC_ALL", "en_US.UTF-8");
  QApplication app(argc, argv);
  HistoryWindowTest test;
  return QTest::qExec(&test, argc, argv);
}
#include "history_window_test.moc"
