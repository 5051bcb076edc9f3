// The statistics window over history files written by the engine: the rows
// of figures per level, the level and type boxes, the points of the charts,
// a damaged or missing file, and its headers in every language.
#include <QAction>
#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineSeries>
#include <QScatterSeries>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <limits>
#include <memory>

#include "engine/base/datetime.h"
#include "engine/base/file_io.h"
#include "engine/formats/history.h"
#include "engine/language/language.h"
#include "ui/app/object_names.h"
#include "ui/history/statistics_window.h"
#include "ui/language/translate_window.h"

using pexo::HistoryRecord;
using pexo::ui::StatisticsWindow;
namespace names = pexo::ui::object_name::statistics_window;

namespace {

struct Win {
  const char* game;
  std::int64_t id;
  int level;
  int minutes;
  int day;  // of January 2026, or of December 2025 when above 12
  bool daily = false;
  std::uint32_t errors = 0;
  std::uint32_t hints = 0;
};

HistoryRecord RecordOf(const Win& w) {
  HistoryRecord r;
  r.gameTypeId = w.id;
  r.gameName = w.game;
  r.playerName = "Jana";
  r.finishedAt = w.day > 12 ? pexo::EncodeDateTime({2025, 12, w.day, 12}) : pexo::EncodeDateTime({2026, 1, w.day, 12});
  r.duration = pexo::EncodeTime(0, w.minutes, 0);
  r.errorCount = w.errors;
  r.hintsTaken = w.hints;
  r.level = w.level;
  r.dailyPuzzle = w.daily;
  return r;
}

// Riadky at the medium level on 5 to 8 January 2026 (Monday to Thursday of
// ISO week 2), the 7th the puzzle of the day; a win of an older copy on 20
// December 2025 (week 51) and one at ultra hard; last a win of Kríž.
const Win kWins[] = {
    {"Riadky", 4242, 0, 10, 20, false, 4},
    {"Riadky", 4242, 2, 5, 5, false, 2, 1},
    {"Riadky", 4242, 2, 3, 6},
    {"Riadky", 4242, 2, 4, 7, true, 1},
    {"Riadky", 4242, 2, 2, 8},
    {"Riadky", 4242, 5, 1, 9, true},
    {"Kríž", 7, 1, 6, 10},
};

// The moment the chart of times puts a win of January 2026 at.
qreal AtNoon(int day) { return static_cast<qreal>(QDateTime(QDate(2026, 1, day), QTime(12, 0)).toMSecsSinceEpoch()); }

}  // namespace

class StatisticsWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void figuresOfEachLevelOfTheTypeBeingPlayed();
  void chartOfTimesOfTheChosenLevel();
  void rowOrBoxChoosesTheLevel();
  void opensAtTheLastRecordWithoutAGame();
  void winsPerWeek();
  void damagedOrPartialFileShowsWhatItReads();
  void missingOrUnreadableFile();
  void textsFitInEveryLanguage();
  void helpItem();

 private:
  void writeHistory();
  QStringList row(int row) const;
  // A series of the charts by its name.
  template <typename T>
  T* series(const char* name) const {
    for (QChartView* view : form_->findChildren<QChartView*>())
      for (QAbstractSeries* series : view->chart()->series())
        if (series->objectName() == QLatin1String(name)) return qobject_cast<T*>(series);
    return nullptr;
  }
  QList<QPointF> points(const char* name) const { return series<QXYSeries>(name)->points(); }
  template <typename T>
  T* control(const char* name) const {
    return form_->findChild<T*>(QString::fromLatin1(name));
  }

  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<StatisticsWindow> form_;
  std::filesystem::path historyFile() const {
    return pexo::HistoryFilePath(pexo::Folders::Portable(dir_->path().toStdString()));
  }
};

void StatisticsWindowTest::init() {
  form_.reset();
  dir_ = std::make_unique<QTemporaryDir>();
  QVERIFY(dir_->isValid());
  QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("DAT")));
  form_ =
      std::make_unique<StatisticsWindow>(historyFile(), nullptr, [](int id) { return "text " + std::to_string(id); });
}

void StatisticsWindowTest::writeHistory() {
  for (const Win& w : kWins) pexo::AppendHistoryRecord(historyFile(), RecordOf(w));
}

QStringList StatisticsWindowTest::row(int row) const {
  auto* table = control<QTableWidget>(names::kFigureTable);
  QStringList texts;
  for (int c = 0; c < table->columnCount(); ++c) texts << (table->item(row, c) ? table->item(row, c)->text() : "-");
  return texts;
}

void StatisticsWindowTest::figuresOfEachLevelOfTheTypeBeingPlayed() {
  writeHistory();
  form_->setCurrentGame(4242, "RIADKY", 2);
  form_->show();
  auto* types = control<QComboBox>(names::kGameTypeBox);
  QCOMPARE(types->count(), 2);
  QCOMPARE(types->currentText(), QStringLiteral("Riadky"));
  QCOMPARE(types->itemText(1), QStringLiteral("Kríž"));

  // A row per level won, the one not known after them, every level last;
  // the medium level (text 32) chosen. Times as the list of solved puzzles
  // shows them (en_US), the medians of an even count halfway.
  QCOMPARE(control<QTableWidget>(names::kFigureTable)->rowCount(), 4);
  QCOMPARE(form_->rowLevels(), (std::vector<int>{2, 5, pexo::kLevelNotKnown, pexo::kAllLevels}));
  QCOMPARE(row(0), (QStringList{"text 32", "4", "0:02:00", "0:03:30", "0:03:30", "3", "0.75", "25%", "0%", "1"}));
  QCOMPARE(row(1), (QStringList{"text 12", "1", "0:01:00", "0:01:00", "0:01:00", "0", "0.00", "0%", "0%", "1"}));
  QCOMPARE(row(2), (QStringList{"text 246", "1", "0:10:00", "0:10:00", "0:10:00", "4", "4.00", "0%", "0%", "0"}));
  // 1, 2, 3, 4, 5, 10 minutes.
  QCOMPARE(row(3), (QStringList{"text 245", "6", "0:01:00", "0:03:30", "0:04:10", "7", "1.17", "17%", "0%", "2"}));
  QCOMPARE(control<QTableWidget>(names::kFigureTable)->currentRow(), 0);
  QCOMPARE(form_->chosenLevel(), 2);
  auto* levels = control<QComboBox>(names::kLevelBox);
  QCOMPARE(levels->currentText(), QStringLiteral("text 32"));
  QCOMPARE(levels->count(), 4);
  QCOMPARE(levels->itemText(0), QStringLiteral("text 245"));

  // The other type: its one level and every level.
  types->setCurrentIndex(1);
  QCOMPARE(form_->rowLevels(), (std::vector<int>{1, pexo::kAllLevels}));
  QCOMPARE(row(0).mid(0, 3), (QStringList{"text 31", "1", "0:06:00"}));
  // The medium level is not among its wins: every level is chosen.
  QCOMPARE(form_->chosenLevel(), pexo::kAllLevels);
}

void StatisticsWindowTest::chartOfTimesOfTheChosenLevel() {
  writeHistory();
  form_->setCurrentGame(4242, "Riadky", 2);
  form_->show();
  // The wins in minutes at their dates, the puzzle of the day apart, and the
  // running median at every win: 5; 5, 3; 5, 3, 4; 5, 3, 4, 2.
  QCOMPARE(points(names::kWinsSeries), (QList<QPointF>{{AtNoon(5), 5}, {AtNoon(6), 3}, {AtNoon(8), 2}}));
  QCOMPARE(points(names::kDailySeries), (QList<QPointF>{{AtNoon(7), 4}}));
  QCOMPARE(points(names::kMedianSeries),
           (QList<QPointF>{{AtNoon(5), 5}, {AtNoon(6), 4}, {AtNoon(7), 4}, {AtNoon(8), 3.5}}));
  QCOMPARE(series<QLineSeries>(names::kMedianSeries)->name(), QStringLiteral("text 257"));
  QCOMPARE(control<QChartView>(names::kTimesChart)->chart()->title(), QStringLiteral("text 256"));
}

void StatisticsWindowTest::rowOrBoxChoosesTheLevel() {
  writeHistory();
  form_->setCurrentGame(4242, "Riadky", 2);
  form_->show();
  auto* table = control<QTableWidget>(names::kFigureTable);
  // The row of every level: the chart takes the six wins of the type.
  QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualItemRect(table->item(3, 1)).center());
  QCOMPARE(form_->chosenLevel(), pexo::kAllLevels);
  QCOMPARE(control<QComboBox>(names::kLevelBox)->currentIndex(), 0);
  QCOMPARE(points(names::kWinsSeries).size() + points(names::kDailySeries).size(), 6);
  QCOMPARE(points(names::kMedianSeries).size(), 6);
  // The box: ultra hard, whose one win is a puzzle of the day.
  auto* levels = control<QComboBox>(names::kLevelBox);
  levels->setCurrentIndex(levels->findData(5));
  QCOMPARE(table->currentRow(), 1);
  QVERIFY(points(names::kWinsSeries).isEmpty());
  QCOMPARE(points(names::kDailySeries), (QList<QPointF>{{AtNoon(9), 1}}));
  // Opened again, the window chooses the level being played.
  form_->hide();
  form_->show();
  QCOMPARE(form_->chosenLevel(), 2);
}

void StatisticsWindowTest::opensAtTheLastRecordWithoutAGame() {
  writeHistory();
  form_->show();
  QCOMPARE(control<QComboBox>(names::kGameTypeBox)->currentText(), QStringLiteral("Kríž"));
  QCOMPARE(form_->chosenLevel(), 1);
  QCOMPARE(points(names::kWinsSeries), (QList<QPointF>{{AtNoon(10), 6}}));
  // A type the history does not hold: the last record's again.
  form_->hide();
  form_->setCurrentGame(99, "Majster", 3);
  form_->show();
  QCOMPARE(control<QComboBox>(names::kGameTypeBox)->currentText(), QStringLiteral("Kríž"));
}

void StatisticsWindowTest::winsPerWeek() {
  writeHistory();
  form_->setCurrentGame(4242, "Riadky", 2);
  form_->show();
  auto* weeks = control<QChartView>(names::kWeeksChart)->chart();
  auto* bars = series<QBarSeries>(names::kWeeksSeries);
  auto* axis = qobject_cast<QBarCategoryAxis*>(weeks->axes(Qt::Horizontal).first());
  const auto count = static_cast<int>(StatisticsWindow::kWeeksShown);
  // Thirteen weeks up to week 2 of 2026: every type's wins, six in week 2,
  // one in week 51 of 2025.
  QCOMPARE(axis->count(), count);
  QCOMPARE(axis->categories().mid(count - 4), (QStringList{"51", "52", "1", "2"}));
  QCOMPARE(axis->titleText(), QStringLiteral("text 261 2025–2026"));
  QBarSet* set = bars->barSets().first();
  QCOMPARE(set->count(), count);
  QCOMPARE(set->at(count - 1), 6.0);
  QCOMPARE(set->at(count - 4), 1.0);
  qreal sum = 0;
  for (int i = 0; i < set->count(); ++i) sum += set->at(i);
  QCOMPARE(sum, 7.0);
  // The chosen type's only.
  control<QCheckBox>(names::kWeeksOfTypeBox)->click();
  QCOMPARE(set->at(count - 1), 5.0);
  QCOMPARE(set->at(count - 4), 1.0);
}

void StatisticsWindowTest::damagedOrPartialFileShowsWhatItReads() {
  writeHistory();
  // A record whose date is damaged, then half a record.
  HistoryRecord damaged = RecordOf({"Riadky", 4242, 2, 7, 9});
  damaged.finishedAt = std::numeric_limits<double>::quiet_NaN();
  pexo::AppendHistoryRecord(historyFile(), damaged);
  QFile file(dir_->filePath(QStringLiteral("DAT/hry.dat")));
  QVERIFY(file.open(QIODevice::Append));
  file.write(QByteArray(52, '\x7f'));
  file.close();
  form_->setCurrentGame(4242, "Riadky", 2);
  form_->show();
  // The damaged win counts in the figures, not on the chart of a date.
  QCOMPARE(row(0).mid(0, 4), (QStringList{"text 32", "5", "0:02:00", "0:04:00"}));
  QCOMPARE(points(names::kMedianSeries).size(), 4);
  QCOMPARE(control<QComboBox>(names::kGameTypeBox)->count(), 2);
}

void StatisticsWindowTest::missingOrUnreadableFile() {
  form_->show();
  QCOMPARE(control<QComboBox>(names::kGameTypeBox)->count(), 0);
  QCOMPARE(control<QComboBox>(names::kLevelBox)->count(), 0);
  QCOMPARE(control<QTableWidget>(names::kFigureTable)->rowCount(), 0);
  QVERIFY(points(names::kMedianSeries).isEmpty());
  QCOMPARE(series<QBarSeries>(names::kWeeksSeries)->barSets().first()->count(), 0);
  form_->hide();
  // A history that cannot be read goes on to the error report.
  QVERIFY(QDir().mkdir(dir_->filePath(QStringLiteral("DAT/hry.dat"))));
  QVERIFY_THROWS_EXCEPTION(pexo::InOutError, form_->onShown());
  QVERIFY(!QApplication::overrideCursor());
}

// In each language every header of the table fits its column in its two
// lines, every figure its cell, and the boxes their places.
void StatisticsWindowTest::textsFitInEveryLanguage() {
  writeHistory();
  for (int index = 0; index < pexo::kLanguageCount; ++index) {
    pexo::Language language(PEXO_PROGRAM_DIR);
    QVERIFY(language.LoadLanguage(index).verified);
    StatisticsWindow form(
        historyFile(), [&language](QWidget* w) { pexo::ui::TranslateWindow(w, language); },
        [&language](int id) { return language.LanguageText(id); });
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QString code = QString::fromLatin1(pexo::LanguageCode(index));
    auto* table = form.findChild<QTableWidget*>(QString::fromLatin1(names::kFigureTable));
    QHeaderView* header = table->horizontalHeader();
    QCOMPARE(table->horizontalHeaderItem(1)->text(), QString::fromStdString(language.LanguageText(247)));
    const QFontMetrics metrics(header->font());
    for (int column = 0; column < table->columnCount(); ++column) {
      const QString caption = table->horizontalHeaderItem(column)->text();
      const QRect needed = metrics.boundingRect(QRect(0, 0, header->sectionSize(column) - 8, 1000),
                                                Qt::TextWordWrap | Qt::AlignCenter, caption);
      QVERIFY2(needed.width() <= header->sectionSize(column) - 8 && needed.height() <= header->height() - 4,
               qPrintable(code + ": " + caption));
    }
    QVERIFY2(header->length() <= table->viewport()->width(), qPrintable(code));
    // Every row's texts fit their cells.
    for (int row = 0; row < table->rowCount(); ++row)
      for (int column = 0; column < table->columnCount(); ++column) {
        const QTableWidgetItem* item = table->item(row, column);
        const QFont font = item->data(Qt::FontRole).isValid() ? item->font() : table->font();
        QVERIFY2(QFontMetrics(font).horizontalAdvance(item->text()) + 8 <= header->sectionSize(column),
                 qPrintable(code + ": " + item->text()));
      }
    // The level box follows its caption inside the window; the check box of
    // the weeks stays beside the chart of times.
    auto* label = form.findChild<QWidget*>(QString::fromLatin1(names::kLevelLabel));
    auto* box = form.findChild<QWidget*>(QString::fromLatin1(names::kLevelBox));
    QVERIFY2(box->x() > label->geometry().right() && box->geometry().right() < form.width(), qPrintable(code));
    auto* weeks = form.findChild<QWidget*>(QString::fromLatin1(names::kWeeksOfTypeBox));
    auto* times = form.findChild<QWidget*>(QString::fromLatin1(names::kTimesChart));
    QVERIFY2(weeks->x() > times->geometry().right() && weeks->geometry().right() < form.width(), qPrintable(code));
  }
}

void StatisticsWindowTest::helpItem() {
  auto* help = form_->findChild<QAction*>(QStringLiteral("Pomoc1621"));
  QVERIFY(help);
  QCOMPARE(help->shortcut(), QKeySequence(Qt::Key_F1));
  QSignalSpy spy(form_.get(), &StatisticsWindow::helpRequested);
  help->trigger();
  QCOMPARE(spy.count(), 1);
  QCOMPARE(spy.at(0).at(0).toInt(), StatisticsWindow::kHelpTopic);
}

// Numbers, dates and times follow the system locale; the test pins one.
int main(int argc, char** argv) {
  qputenv("LC_ALL", "en_US.UTF-8");
  QApplication app(argc, argv);
  StatisticsWindowTest test;
  return QTest::qExec(&test, argc, argv);
}
#include "statistics_window_test.moc"
