/*
 * Builds and fills the statistics dialog: a top panel with a type box and a level box, a table
 * with one row of figures per level, a scatter chart of win times over dates with a running-median
 * line, and a bar chart of wins per ISO week. Each time the window is shown, it rereads the
 * history file into records_, summarises it into statistics_, refills the type box and calls
 * onGameTypeChosen. That call rebuilds rowLevels_ and the level box, then redraws the table and
 * both charts. The level box and the table's current row follow each other through rowLevels_, and
 * signal blockers keep each update from echoing back.
 */
#include "ui/history/statistics_window.h"

#include <QAction>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QLocale>
#include <QScatterSeries>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QValueAxis>
#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>
#include <utility>

#include "engine/language/text_ids.h"
#include "ui/app/accessibility.h"
#include "ui/app/fonts.h"
#include "ui/app/handler_guard.h"
#include "ui/app/help_popup.h"
#include "ui/app/object_names.h"
#include "ui/app/qt_text.h"
#include "ui/history/history_format.h"

namespace pexo::ui {

namespace names = object_name::statistics_window;
namespace {

constexpr int kClientWidth = 980, kClientHeight = 640;
constexpr int kTopHeight = 41;
// A header of two lines, and rows for the five levels, the one not known
// and every level together.
constexpr int kHeaderHeight = 36, kRowHeight = 20, kTableRows = 7;
// With these values the table is 36 + 7 * 20 + 2 = 178 pixels high, so the charts start at 41 +
// 178 = 219 and get 640 - 219 = 421 pixels of height.
constexpr int kTableHeight = kHeaderHeight + kTableRows * kRowHeight + 2;
constexpr int kChartsTop = kTopHeight + kTableHeight;
constexpr int kTimesWidth = 590;
constexpr int kLevelColumnWidth = 130;

// The table's columns: the level, then the figures.
constexpr int kLevelColumn = 0;
// Ten captions, one per column; showRows builds exactly ten texts per row in this same order, so a
// column added here needs its text added there.
constexpr std::array<const char*, 10> kColumnCaptions = {
    "Obtiaznost~30", "Vyhry~247",          "Najlepsi cas~248", "Median~249",     "Priemer~250",
    "Chyby~251",     "Chyby na vyhru~252", "S napovedou~253",  "S riesenim~254", "Hlavolamy dna~255"};

namespace ids = text_id::statistics;
// Indexed by level - 1 for levels 1..kHistoryLevels, in step with text_id::LevelNames in
// levelName.
constexpr std::array<const char*, kHistoryLevels> kLevelFallbacks = {"Lahka", "Stredne tazka", "Tazka", "Velmi tazka",
                                                                     "Ultra tazka"};

// Days from 1899-12-30 to 1970-01-01.
constexpr double kUnixEpochDays = 25569;

// The moments of the date axis: the records' local dates and times as
// milliseconds since 1970 UTC. The zone's offset is looked up once a day.
class LocalTimeline {
 public:
  // Turns a local DateTime into UTC milliseconds. It takes the whole day, fetches that day's zone
  // offset (read at local noon) from the cache, converts the day count past the epoch to
  // milliseconds and subtracts the offset. For example, half a day past the epoch in a zone one
  // hour ahead of UTC gives half a day of milliseconds minus 3,600,000.
  qreal msOf(DateTime value) {
    const auto day = static_cast<long long>(std::floor(value));
    // try_emplace inserts a zero placeholder only for a day not yet cached; isNew tells whether
    // the offset still has to be looked up.
    auto [offset, isNew] = offsets_.try_emplace(day, 0);
    if (isNew) {
      const DateTimeParts p = DecodeDateTime(static_cast<DateTime>(day));
      offset->second = QDateTime(QDate(p.year, p.month, p.day), QTime(12, 0)).offsetFromUtc();
    }
    // The offset is in seconds, hence the factor of 1000.
    return std::round((value - kUnixEpochDays) * kMsPerDay) - static_cast<qreal>(offset->second) * 1000;
  }

 private:
  // Keyed by whole day number; a timeline lives for one showTimes call, so each redraw looks the
  // offsets up afresh.
  std::unordered_map<long long, int> offsets_;
};

// Whole counts with the system locale's digit grouping.
QString CountText(std::uint64_t count) { return QLocale::system().toString(static_cast<qulonglong>(count)); }

// A share from 0 to 1 as a whole percentage, e.g. 0.254 gives 25.4 shown as "25" with the locale's
// percent sign.
QString ShareText(double share) {
  const QLocale locale = QLocale::system();
  return locale.toString(share * 100, 'f', 0) + locale.percent();
}

// A whole step of 1, 2 or 5 times a power of ten that splits 0..max into at most
// `ticks` parts, and the top of the axis on a whole step.
std::pair<double, double> WholeSteps(double max, int ticks) {
  // Tried in the order 1, 2, 5, 10, 20, 50 and so on. For max 13 with 6 ticks: 1 * 6 < 13 and 2 *
  // 6 < 13, but 5 * 6 >= 13, so the result is step 5 with top 15. For max 4, the loop never runs
  // and the result is step 1 with top 4.
  double step = 1;
  while (step * ticks < max) {
    if (step * 2 * ticks >= max) return {step * 2, std::ceil(max / (step * 2)) * step * 2};
    if (step * 5 * ticks >= max) return {step * 5, std::ceil(max / (step * 5)) * step * 5};
    step *= 10;
  }
  // std::max keeps the top at least one step, so a max below one still gets an axis from 0 to 1.
  return {step, std::max(step, std::ceil(max / step) * step)};
}

// The caller takes ownership of the chart; handing it to a QChartView makes the view its owner.
QChart* MakeChart() {
  auto* chart = new QChart();
  chart->setAnimationOptions(QChart::NoAnimation);
  chart->setBackgroundRoundness(0);
  chart->setMargins(QMargins(2, 2, 2, 2));
  chart->setTitleFont(PixelFont(12, true));
  chart->legend()->setFont(PixelFont(11));
  chart->legend()->setAlignment(Qt::AlignBottom);
  // The axes show whole numbers, which read alike in every locale; Qt's
  // localised labels leave the value axes blank (Qt 6.4).
  return chart;
}

// The same fonts for every axis of both charts.
void StyleAxis(QAbstractAxis* axis) {
  axis->setLabelsFont(PixelFont(10));
  axis->setTitleFont(PixelFont(11));
}

}  // namespace

StatisticsWindow::StatisticsWindow(std::filesystem::path historyFile, std::function<void(QWidget*)> translate,
                                   std::function<std::string(int)> texts, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint),
      historyPath_(std::move(historyFile)),
      translate_(std::move(translate)),
      texts_(std::move(texts)) {
  // The object names let tests and the translate_ pass find each widget.
  setObjectName(names::kStatisticsWindow);
  setWindowTitle(QStringLiteral("Statistika~243"));
  setFixedSize(kClientWidth, kClientHeight);
  setModal(true);
  setFont(PixelFont(11));
  // The top panel comes first because the table's cell handler and every show read levelBox_.
  createTopPanel();
  createTable();
  createTimesChart();
  createWeeksChart();
  // F1 or the help item asks for this window's topic through the signal, so the owner decides how
  // help is shown.
  connect(AddHelpPopup(this), &QAction::triggered, this, [this] { emit helpRequested(kHelpTopic); });
}

StatisticsWindow::~StatisticsWindow() = default;

void StatisticsWindow::createTopPanel() {
  topPanel_ = new QFrame(this);
  topPanel_->setObjectName(names::kTopPanel);
  topPanel_->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
  topPanel_->setGeometry(0, 0, kClientWidth, kTopHeight);

  gameTypeLabel_ = new QLabel(QStringLiteral("Typ hry:~140"), topPanel_);
  gameTypeLabel_->setObjectName(names::kGameTypeLabel);
  // Fixed first positions; placeTopPanel moves the boxes and the second label on each show to fit
  // the translated captions.
  gameTypeLabel_->setGeometry(6, 13, 62, 15);
  gameTypeBox_ = new QComboBox(topPanel_);
  gameTypeBox_->setObjectName(names::kGameTypeBox);
  gameTypeBox_->setGeometry(70, 9, 180, 22);
  // The buddy makes the label's mnemonic move focus to the box.
  gameTypeLabel_->setBuddy(gameTypeBox_);
  // Choosing a type rebuilds the level box, the rows and both charts.
  connect(gameTypeBox_, &QComboBox::currentIndexChanged, this, Guarded(this, &StatisticsWindow::onGameTypeChosen));

  levelLabel_ = new QLabel(QStringLiteral("Obtiaznost:~244"), topPanel_);
  levelLabel_->setObjectName(names::kLevelLabel);
  levelLabel_->setGeometry(266, 13, 70, 15);
  levelBox_ = new QComboBox(topPanel_);
  levelBox_->setObjectName(names::kLevelBox);
  levelBox_->setGeometry(340, 9, 180, 22);
  levelLabel_->setBuddy(levelBox_);
  // The box's item data is the level number (kAllLevels, 1..5 or kLevelNotKnown), which
  // chosenLevel reads.
  connect(levelBox_, &QComboBox::currentIndexChanged, this, Guarded(this, &StatisticsWindow::onLevelChosen));
}

void StatisticsWindow::createTable() {
  figureTable_ = new QTableWidget(0, static_cast<int>(kColumnCaptions.size()), this);
  figureTable_->setObjectName(names::kFigureTable);
  figureTable_->setGeometry(0, kTopHeight, kClientWidth, kTableHeight);
  for (int c = 0; c < figureTable_->columnCount(); ++c)
    figureTable_->setHorizontalHeaderItem(
        c, new QTableWidgetItem(ToQString(kColumnCaptions[static_cast<std::size_t>(c)])));
  QHeaderView* header = figureTable_->horizontalHeader();
  // A long header takes two lines rather than widening its column.
  header->setDefaultAlignment(Qt::AlignCenter | Qt::Alignment(Qt::TextWordWrap));
  header->setFixedHeight(kHeaderHeight);
  header->setSectionsClickable(false);
  // The nine figure columns share what the fixed level column leaves: (980 - 130) / 9, about 94
  // pixels each.
  header->setSectionResizeMode(QHeaderView::Stretch);
  header->setSectionResizeMode(kLevelColumn, QHeaderView::Fixed);
  header->resizeSection(kLevelColumn, kLevelColumnWidth);
  // Rows have a fixed height and the table is sized for seven of them, so no scroll bar is needed.
  figureTable_->verticalHeader()->hide();
  figureTable_->verticalHeader()->setDefaultSectionSize(kRowHeight);
  figureTable_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  figureTable_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  figureTable_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  figureTable_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  figureTable_->setSelectionBehavior(QAbstractItemView::SelectRows);
  figureTable_->setSelectionMode(QAbstractItemView::SingleSelection);
  figureTable_->setWordWrap(false);
  // The arrows move through the table; Tab goes on to the box of the weeks.
  figureTable_->setTabKeyNavigation(false);
  // A row picks its level for the chart of times.
  connect(figureTable_, &QTableWidget::currentCellChanged, this, Guarded([this](int row) {
            // A row outside rowLevels_, such as -1 when the current cell is cleared, picks
            // nothing.
            if (row < 0 || row >= static_cast<int>(rowLevels_.size())) return;
            const int index = levelBox_->findData(rowLevels_[static_cast<std::size_t>(row)]);
            // Setting the box fires onLevelChosen, whose selectChosenRow blocks the table's
            // signals, so the choice does not loop back here. If the index is already current, the
            // box emits nothing.
            if (index >= 0) levelBox_->setCurrentIndex(index);
          }));
}

void StatisticsWindow::createTimesChart() {
  QChart* chart = MakeChart();
  winsSeries_ = new QScatterSeries();
  winsSeries_->setObjectName(names::kWinsSeries);
  winsSeries_->setMarkerShape(QScatterSeries::MarkerShapeCircle);
  winsSeries_->setMarkerSize(6);
  winsSeries_->setColor(QColor(52, 101, 164, 160));
  winsSeries_->setBorderColor(QColor(32, 74, 135));
  dailySeries_ = new QScatterSeries();
  dailySeries_->setObjectName(names::kDailySeries);
  dailySeries_->setMarkerShape(QScatterSeries::MarkerShapeStar);
  dailySeries_->setMarkerSize(13);
  dailySeries_->setColor(QColor(245, 121, 0));
  dailySeries_->setBorderColor(QColor(206, 92, 0));
  medianSeries_ = new QLineSeries();
  medianSeries_->setObjectName(names::kMedianSeries);
  medianSeries_->setPen(QPen(QColor(204, 0, 0), 2));
  // The series have to be in the chart before attachAxis, which Qt allows only for series and axes
  // of the same chart.
  for (QAbstractSeries* series : std::initializer_list<QAbstractSeries*>{winsSeries_, dailySeries_, medianSeries_})
    chart->addSeries(series);

  dateAxis_ = new QDateTimeAxis();
  dateAxis_->setTickCount(5);
  StyleAxis(dateAxis_);
  minutesAxis_ = new QValueAxis();
  // Times start at zero; the top is set by showTimes from the slowest win.
  minutesAxis_->setMin(0);
  minutesAxis_->setLabelFormat(QStringLiteral("%d"));
  StyleAxis(minutesAxis_);
  chart->addAxis(dateAxis_, Qt::AlignBottom);
  chart->addAxis(minutesAxis_, Qt::AlignLeft);
  for (QXYSeries* series : std::initializer_list<QXYSeries*>{winsSeries_, dailySeries_, medianSeries_}) {
    series->attachAxis(dateAxis_);
    series->attachAxis(minutesAxis_);
  }
  timesView_ = new QChartView(chart, this);
  timesView_->setObjectName(names::kTimesChart);
  timesView_->setGeometry(0, kChartsTop, kTimesWidth, kClientHeight - kChartsTop);
  timesView_->setRenderHint(QPainter::Antialiasing);
  // A picture of the table's times: nothing in it answers a key, so Tab
  // passes it by (a screen reader still finds it by its name).
  timesView_->setFocusPolicy(Qt::NoFocus);
}

void StatisticsWindow::createWeeksChart() {
  weeksOfTypeBox_ = new QCheckBox(QStringLiteral("Iba zvoleny typ hry~260"), this);
  weeksOfTypeBox_->setObjectName(names::kWeeksOfTypeBox);
  weeksOfTypeBox_->setGeometry(kTimesWidth + 8, kChartsTop + 4, kClientWidth - kTimesWidth - 16, 17);
  connect(weeksOfTypeBox_, &QCheckBox::toggled, this, Guarded(this, &StatisticsWindow::onWeeksOfTypeToggled));

  QChart* chart = MakeChart();
  chart->legend()->hide();
  // The single bar set holds one value per week, replaced as a whole by showWeeks.
  weeksSet_ = new QBarSet(QString());
  weeksSet_->setColor(QColor(52, 101, 164));
  weeksSet_->setBorderColor(QColor(32, 74, 135));
  weeksSeries_ = new QBarSeries();
  weeksSeries_->setObjectName(names::kWeeksSeries);
  // Bars fill 70% of each category's width.
  weeksSeries_->setBarWidth(0.7);
  weeksSeries_->append(weeksSet_);
  chart->addSeries(weeksSeries_);
  weekAxis_ = new QBarCategoryAxis();
  StyleAxis(weekAxis_);
  weekWinsAxis_ = new QValueAxis();
  weekWinsAxis_->setLabelFormat(QStringLiteral("%d"));
  StyleAxis(weekWinsAxis_);
  chart->addAxis(weekAxis_, Qt::AlignBottom);
  chart->addAxis(weekWinsAxis_, Qt::AlignLeft);
  weeksSeries_->attachAxis(weekAxis_);
  weeksSeries_->attachAxis(weekWinsAxis_);
  const int top = kChartsTop + 24;
  weeksView_ = new QChartView(chart, this);
  weeksView_->setObjectName(names::kWeeksChart);
  weeksView_->setGeometry(kTimesWidth, top, kClientWidth - kTimesWidth, kClientHeight - top);
  weeksView_->setRenderHint(QPainter::Antialiasing);
  weeksView_->setFocusPolicy(Qt::NoFocus);
}

// Only stored; it takes effect at the next onShown, which looks the type up by id and name.
void StatisticsWindow::setCurrentGame(std::int64_t gameTypeId, std::string gameName, int level) {
  currentTypeId_ = gameTypeId;
  currentTypeName_ = std::move(gameName);
  currentLevel_ = level;
}

void StatisticsWindow::showEvent(QShowEvent* event) {
  // The contents are filled before the base class shows the window, so it never appears with old
  // figures.
  RunGuarded([this] { onShown(); });
  QDialog::showEvent(event);
}

void StatisticsWindow::placeTopPanel() {
  // Each box right after its caption, as wide as the caption is in the language.
  gameTypeBox_->move(gameTypeLabel_->geometry().right() + 5, gameTypeBox_->y());
  levelLabel_->move(gameTypeBox_->geometry().right() + 16, levelLabel_->y());
  levelBox_->move(levelLabel_->geometry().right() + 5, levelBox_->y());
}

void StatisticsWindow::onShown() {
  // A translated caption carries no id, so a second pass changes nothing.
  if (translate_) translate_(this);
  // This has to follow translate_, because the label widths it reads come from the translated
  // captions.
  placeTopPanel();
  QChart* times = timesView_->chart();
  times->setTitle(text(ids::TimesTitle, "Casy vyhier"));
  winsSeries_->setName(text(ids::Wins, "Vyhry"));
  dailySeries_->setName(text(ids::DailyPuzzles, "Hlavolamy dna"));
  medianSeries_->setName(
      text(ids::RunningMedian, "Median poslednych #1 vyhier")
          .replace(QLatin1String("#1"), QLocale::system().toString(static_cast<int>(kRunningMedianWins))));
  dateAxis_->setTitleText(text(ids::DateAxis, "Datum"));
  // The date labels follow the locale's short date format.
  dateAxis_->setFormat(QLocale::system().dateFormat(QLocale::ShortFormat));
  minutesAxis_->setTitleText(text(ids::MinutesAxis, "Cas (min)"));
  weeksView_->chart()->setTitle(text(ids::WeeksTitle, "Vyhry za tyzden"));
  weeksSet_->setLabel(text(ids::Wins, "Vyhry"));
  // A screen reader names the table by the window and the charts by their titles.
  SetSpokenName(figureTable_, windowTitle());
  SetSpokenName(timesView_, times->title());
  SetSpokenName(weeksView_, weeksView_->chart()->title());

  {
    BusyCursor busy;
    ReadResult<std::vector<HistoryRecord>> read = ReadHistory(historyPath_);
    // Without a history file there is nothing won yet.
    records_ = read ? std::move(*read) : std::vector<HistoryRecord>();
    // The figures are rebuilt from the records read on this show, so each opening reflects the
    // file as it is now.
    statistics_ = SummariseHistory(records_);
  }
  // The type being played, else the last record's, at its level.
  int type = FindGameType(statistics_, currentTypeId_, currentTypeName_);
  int level = currentLevel_;
  if (type < 0 && !records_.empty()) {
    type = FindGameType(statistics_, records_.back().gameTypeId, records_.back().gameName);
    level = records_.back().level;
  }
  {
    // Blocking the box's signals keeps clear and addItem from calling onGameTypeChosen with
    // half-built contents; it is called once below instead.
    const QSignalBlocker blocker(gameTypeBox_);
    gameTypeBox_->clear();
    for (const GameTypeFigures& figures : statistics_.types) gameTypeBox_->addItem(ToQString(figures.gameName));
    gameTypeBox_->setCurrentIndex(type);
  }
  // Set just before the call, which reads it once and resets it.
  wantedLevel_ = level;
  onGameTypeChosen(type);
}

const GameTypeFigures* StatisticsWindow::chosenType() const {
  const int index = gameTypeBox_->currentIndex();
  // Also covers an empty box, where currentIndex is -1.
  if (index < 0 || index >= static_cast<int>(statistics_.types.size())) return nullptr;
  return &statistics_.types[static_cast<std::size_t>(index)];
}

int StatisticsWindow::chosenLevel() const {
  // An empty level box counts as every level, so the charts of a missing type still get a level.
  return levelBox_->currentIndex() < 0 ? kAllLevels : levelBox_->currentData().toInt();
}

void StatisticsWindow::onGameTypeChosen(int) {
  const GameTypeFigures* type = chosenType();
  // The level wanted when the window opens, else the one chosen before,
  // stays when the type has wins at it; else every level is chosen.
  const int level = wantedLevel_.value_or(chosenLevel());
  // Resetting it means later type changes carry over the level the player had chosen.
  wantedLevel_.reset();
  {
    const QSignalBlocker blocker(levelBox_);
    levelBox_->clear();
    rowLevels_.clear();
    if (type) {
      // The table lists levels 1..kHistoryLevels that have wins, then the unknown level if it has
      // wins, with the all-levels row last. The box lists all-levels first, then the same levels.
      // With wins only at levels 2 and 4, the rows are {2, 4, all} and the box is {all, 2, 4}.
      for (int l = 1; l <= kHistoryLevels; ++l)
        if (type->Level(l).wins > 0) rowLevels_.push_back(l);
      if (type->Level(kLevelNotKnown).wins > 0) rowLevels_.push_back(kLevelNotKnown);
      rowLevels_.push_back(kAllLevels);
      levelBox_->addItem(levelName(kAllLevels), kAllLevels);
      for (int l : rowLevels_)
        if (l != kAllLevels) levelBox_->addItem(levelName(l), l);
      // A level the type has no wins at is not in the box; findData then gives -1, and std::max
      // turns that into index 0, every level.
      levelBox_->setCurrentIndex(std::max(0, levelBox_->findData(level)));
    }
  }
  // The table, then its current row, then the charts: selectChosenRow needs the rows made, and
  // both charts read the type and level just set.
  showRows();
  selectChosenRow();
  showTimes();
  showWeeks();
}

void StatisticsWindow::onLevelChosen(int) {
  // Only the chart of times depends on the level; the rows and the weeks stay as they are.
  selectChosenRow();
  showTimes();
}

void StatisticsWindow::onWeeksOfTypeToggled(bool) { showWeeks(); }

void StatisticsWindow::showRows() {
  // Rows made anew choose no level.
  const QSignalBlocker blocker(figureTable_);
  const GameTypeFigures* type = chosenType();
  figureTable_->clearContents();
  // With no type, rowLevels_ is empty, so the table is left with no rows.
  figureTable_->setRowCount(static_cast<int>(rowLevels_.size()));
  if (!type) return;
  const HistoryFormat format = SystemHistoryFormat();
  const auto timeText = [&format](double ms) {
    // The time figures arrive as milliseconds; they are floored to whole milliseconds and
    // converted to days before the history format writes them as a duration.
    return ToQString(format.duration(MsToDays(static_cast<std::int64_t>(std::floor(ms)))));
  };
  const QLocale locale = QLocale::system();
  for (std::size_t row = 0; row < rowLevels_.size(); ++row) {
    const int level = rowLevels_[row];
    const WinFigures& f = type->Level(level);
    const QString texts[] = {levelName(level),
                             CountText(f.wins),
                             timeText(static_cast<double>(f.bestMs)),
                             timeText(f.medianMs),
                             timeText(f.meanMs),
                             CountText(f.errors),
                             locale.toString(f.errorsPerWin, 'f', 2),
                             ShareText(f.hintShare),
                             ShareText(f.solutionShare),
                             CountText(f.dailyPuzzles)};
    // std::size(texts) equals the column count, so every cell of the row is filled.
    for (int c = 0; c < static_cast<int>(std::size(texts)); ++c) {
      auto* item = new QTableWidgetItem(texts[c]);
      item->setTextAlignment(Qt::AlignVCenter | (c == kLevelColumn ? Qt::AlignLeft : Qt::AlignRight));
      // The all-levels row is in bold to set it apart as the total.
      if (level == kAllLevels) {
        QFont bold = figureTable_->font();
        bold.setBold(true);
        item->setFont(bold);
      }
      figureTable_->setItem(static_cast<int>(row), c, item);
    }
  }
}

void StatisticsWindow::selectChosenRow() {
  const QSignalBlocker blocker(figureTable_);
  // A level with no row leaves row equal to the size, and the current cell is not touched.
  const auto row = std::find(rowLevels_.begin(), rowLevels_.end(), chosenLevel()) - rowLevels_.begin();
  if (row < static_cast<std::ptrdiff_t>(rowLevels_.size()))
    figureTable_->setCurrentCell(static_cast<int>(row), kLevelColumn);
}

void StatisticsWindow::showTimes() {
  const GameTypeFigures* type = chosenType();
  const TimeSeries series = type ? TimeSeriesOf(records_, *type, chosenLevel()) : TimeSeries();
  std::vector<TimePoint> ordinary, daily;
  double maxMs = 0;
  for (const TimePoint& point : series.wins) {
    (point.dailyPuzzle ? daily : ordinary).push_back(point);
    // The slowest win is taken before thinning, so the minutes axis covers every win, including
    // those not drawn.
    maxMs = std::max(maxMs, point.ms);
  }
  LocalTimeline timeline;
  const auto pointsOf = [&timeline](const std::vector<TimePoint>& points) {
    QList<QPointF> out;
    out.reserve(static_cast<qsizetype>(points.size()));
    // One timeline serves every point and the axis range below, so each day's offset is looked up
    // once per redraw. The y value is in minutes, e.g. 90,000 ms becomes 1.5.
    for (const TimePoint& p : points) out.append(QPointF(timeline.msOf(p.finishedAt), p.ms / 60'000));
    return out;
  };
  winsSeries_->replace(pointsOf(ThinPoints(ordinary, kMaxChartPoints)));
  dailySeries_->replace(pointsOf(ThinPoints(daily, kMaxChartPoints)));
  // The running median as the chart's width in pixels shows it.
  medianSeries_->replace(pointsOf(LineOutline(series.runningMedian, kTimesWidth)));

  // The dates of the wins with a fortieth of their span (half a day at least)
  // on each side, so that no mark is cut; or the week around today.
  qreal first = 0, last = 0;
  if (series.wins.empty()) {
    const qreal now = static_cast<qreal>(QDateTime::currentMSecsSinceEpoch());
    first = now - 3.5 * kMsPerDay;
    last = now + 3.5 * kMsPerDay;
  } else {
    first = timeline.msOf(series.wins.front().finishedAt);
    last = timeline.msOf(series.wins.back().finishedAt);
    // A span of 80 days gets 2 days on each side; a span of 10 days would get a quarter of a day,
    // so half a day is used instead.
    const qreal margin = std::max<qreal>((last - first) / 40, kMsPerDay / 2.0);
    first -= margin;
    last += margin;
  }
  // The values are UTC milliseconds; QDateTime shows them in local time, so the axis reads the
  // local dates of the wins.
  dateAxis_->setRange(QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(first)),
                      QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(last)));
  // At least one minute, so an empty or very fast series still has an axis. A slowest win of 13
  // minutes gives a top of 15 with steps of 5, which is 4 ticks.
  const double maxMinutes = std::max(maxMs / 60'000, 1.0);
  const auto [step, top] = WholeSteps(maxMinutes, 6);
  minutesAxis_->setRange(0, top);
  minutesAxis_->setTickCount(static_cast<int>(std::lround(top / step)) + 1);
}

void StatisticsWindow::showWeeks() {
  const GameTypeFigures* type = chosenType();
  const bool ofType = weeksOfTypeBox_->isChecked();
  // With the check box on and no type chosen, there is nothing to count, so no week is shown. With
  // the check box off, nullptr makes WinsPerWeek count every type.
  const std::vector<WeekWins> weeks = ofType && !type
                                          ? std::vector<WeekWins>()
                                          : LastWeeks(WinsPerWeek(records_, ofType ? type : nullptr), kWeeksShown);
  QStringList categories;
  QList<qreal> values;
  std::size_t most = 0;
  const QLocale locale = QLocale::system();
  for (const WeekWins& week : weeks) {
    // Categories are the week numbers only; the years go into the axis title below.
    categories << locale.toString(week.week.week);
    values << static_cast<qreal>(week.wins);
    most = std::max(most, week.wins);
  }
  // The old values are removed before the new ones are appended, so the set never holds two
  // redraws at once.
  weeksSet_->remove(0, weeksSet_->count());
  weeksSet_->append(values);
  weekAxis_->clear();
  weekAxis_->append(categories);
  // The years of the weeks shown beside the axis's title.
  QString title = text(ids::WeekAxis, "Tyzden (ISO)");
  if (!weeks.empty()) {
    const int from = weeks.front().week.year, to = weeks.back().week.year;
    title += QLatin1Char(' ') + QString::number(from);
    // Weeks that cross a new year get both years, joined by a dash.
    if (to != from) title += QChar(0x2013) + QString::number(to);
  }
  weekAxis_->setTitleText(title);
  // A busiest week of 23 wins with 5 ticks gives step 5 and top 25, which is 6 ticks; 3 wins gives
  // step 1 and top 3.
  const auto [step, top] = WholeSteps(std::max<double>(static_cast<double>(most), 1), 5);
  weekWinsAxis_->setRange(0, top);
  weekWinsAxis_->setTickCount(static_cast<int>(std::lround(top / step)) + 1);
}

QString StatisticsWindow::levelName(int level) const {
  // kAllLevels is checked first. Any level that is neither all nor 1..kHistoryLevels,
  // kLevelNotKnown included, gets the not-known name.
  if (level == kAllLevels) return text(ids::AllLevels, "Vsetky obtiaznosti");
  if (level >= 1 && level <= kHistoryLevels)
    return text(text_id::LevelNames[static_cast<std::size_t>(level - 1)],
                kLevelFallbacks[static_cast<std::size_t>(level - 1)]);
  return text(ids::LevelNotKnown, "Neznama");
}

QString StatisticsWindow::text(int id, const char* fallback) const {
  // The fallback is used only when no text function was given; otherwise the function's text is
  // used whatever it returns.
  return texts_ ? ToQString(texts_(id)) : ToQString(fallback);
}

}  // namespace pexo::ui
