// The statistics of the solved puzzles: for a game type of the history, a
// row of figures per level (wins, best, median and mean time, errors, help
// taken, the puzzles of the day), a chart of the times of the chosen level
// over the dates of the wins with their running median, and a bar chart of
// the wins per ISO week.
#pragma once

#include <QDialog>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/formats/history.h"
#include "engine/formats/history_statistics.h"

class QBarCategoryAxis;
class QBarSeries;
class QBarSet;
class QChart;
class QChartView;
class QCheckBox;
class QComboBox;
class QDateTimeAxis;
class QFrame;
class QLabel;
class QLineSeries;
class QScatterSeries;
class QTableWidget;
class QValueAxis;

namespace pexo::ui {

class StatisticsWindow : public QDialog {
  Q_OBJECT

 public:
  // The help topic of the window.
  static constexpr int kHelpTopic = 10;
  // The chart of times draws at most this many wins of each kind, spread
  // evenly over them (Qt Charts makes an item of every mark, 15-20 µs
  // each); the running median is worked out over every win and drawn as a
  // line through the points that its pixels show (LineOutline).
  static constexpr std::size_t kMaxChartPoints = 1000;
  // The bar chart shows this many weeks (a quarter), up to the week of the
  // last win.
  static constexpr std::size_t kWeeksShown = 13;

  // `texts` gives language texts by number (the level names, the figures'
  // words in the charts); `translate` runs whenever the window is shown. The
  // records come from `historyFile` (HistoryFilePath).
  StatisticsWindow(std::filesystem::path historyFile, std::function<void(QWidget*)> translate,
                   std::function<std::string(int)> texts, QWidget* owner = nullptr);
  ~StatisticsWindow() override;

  // The game type and level being played (1..5 as the history records
  // levels, 0 for none), chosen when the window is shown if the history
  // holds the type; else the type and level of the last record.
  void setCurrentGame(std::int64_t gameTypeId, std::string gameName, int level);

  // The handlers, callable by name from tests as the player's actions.
  // Reads the history file, works out its figures and shows those of the
  // type being played; without a history file the window shows no wins.
  void onShown();
  // A game type chosen in the type box: its rows of figures and its charts.
  void onGameTypeChosen(int index);
  // A level chosen in the level box (or by a row of the table): its chart.
  void onLevelChosen(int index);
  // The bar chart counts the wins of the chosen type only, or of every type.
  void onWeeksOfTypeToggled(bool chosenTypeOnly);

  // What the window shows: the figures of the history read, the level
  // chosen (1..5, kLevelNotKnown or kAllLevels), and the level of each row
  // of the table.
  const HistoryStatistics& statistics() const { return statistics_; }
  int chosenLevel() const;
  const std::vector<int>& rowLevels() const { return rowLevels_; }

 signals:
  // The help item (F1): the help library shows this topic.
  void helpRequested(int topic = kHelpTopic);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void createTopPanel();
  void createTable();
  void createTimesChart();
  void createWeeksChart();
  void placeTopPanel();
  // The type box's type in the figures, or null.
  const GameTypeFigures* chosenType() const;
  void showRows();
  // The row of the chosen level becomes the table's current one.
  void selectChosenRow();
  void showTimes();
  void showWeeks();
  QString text(int id, const char* fallback) const;
  QString levelName(int level) const;

  std::filesystem::path historyPath_;
  std::function<void(QWidget*)> translate_;
  std::function<std::string(int)> texts_;
  std::int64_t currentTypeId_ = 0;
  std::string currentTypeName_;
  int currentLevel_ = 0;
  // The level to choose when the type box is filled anew.
  std::optional<int> wantedLevel_;

  std::vector<HistoryRecord> records_;
  HistoryStatistics statistics_;
  std::vector<int> rowLevels_;

  QFrame* topPanel_ = nullptr;
  QLabel* gameTypeLabel_ = nullptr;
  QComboBox* gameTypeBox_ = nullptr;
  QLabel* levelLabel_ = nullptr;
  QComboBox* levelBox_ = nullptr;
  QTableWidget* figureTable_ = nullptr;
  QChartView* timesView_ = nullptr;
  QScatterSeries* winsSeries_ = nullptr;
  QScatterSeries* dailySeries_ = nullptr;
  QLineSeries* medianSeries_ = nullptr;
  QDateTimeAxis* dateAxis_ = nullptr;
  QValueAxis* minutesAxis_ = nullptr;
  QChartView* weeksView_ = nullptr;
  QBarSeries* weeksSeries_ = nullptr;
  QBarSet* weeksSet_ = nullptr;
  QBarCategoryAxis* weekAxis_ = nullptr;
  QValueAxis* weekWinsAxis_ = nullptr;
  QCheckBox* weeksOfTypeBox_ = nullptr;
};

}  // namespace pexo::ui
