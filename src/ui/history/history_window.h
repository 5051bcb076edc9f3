// The list of solved puzzles: the records of one game type from the history
// file, sorted by any column as text.
#pragma once

#include <QDialog>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/formats/history.h"

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;
class QTreeWidget;

namespace pexo::ui {

class HistoryWindow : public QDialog {
  Q_OBJECT

 public:
  // `texts` gives language texts by number (the caption of filterButton_ while it
  // reads and after); `translate` runs whenever the window is shown. The
  // records come from `historyFile` (HistoryFilePath).
  HistoryWindow(std::filesystem::path historyFile, std::function<void(QWidget*)> translate,
                std::function<std::string(int)> texts, QWidget* owner = nullptr);

  // The game type being played, chosen when the window is shown if the
  // history holds it.
  void setCurrentGameName(std::string name) { currentGameName_ = std::move(name); }

  // The handlers, callable by name from tests as the player's actions.
  // Fills the type box from the history file and lists the records of the
  // type it chooses; without a history file the window keeps what it showed.
  void onShown();
  // Lists the records of the chosen type, sorted by the duration.
  void onFilterClicked();
  // Sorts the list by the texts of `column`, descending when "Z..A" is chosen.
  void onColumnClicked(int column);

  // The rows shown, in their order.
  const std::vector<HistoryRow>& rows() const { return rows_; }

 signals:
  // The help item (F1): the help library shows this topic.
  void helpRequested(int topic = 7);

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The rows of the records of `gameName`, in the player's language, before
  // sorting.
  std::vector<HistoryRow> rowsOf(const std::vector<HistoryRecord>& records, const std::string& gameName) const;
  std::string currentGameName_;
  void createTopPanel();
  void createList();
  void createPopupMenu();
  void showRows();
  QString text(int id, const char* fallback) const;

  std::filesystem::path historyPath_;
  std::function<void(QWidget*)> translate_;
  std::function<std::string(int)> texts_;
  std::vector<HistoryRow> rows_;

  QFrame* topPanel_ = nullptr;
  QLabel* gameTypeLabel_ = nullptr;
  QComboBox* gameTypeBox_ = nullptr;
  QPushButton* filterButton_ = nullptr;
  QLabel* orderLabel_ = nullptr;
  QRadioButton* ascendingButton_ = nullptr;
  QRadioButton* descendingButton_ = nullptr;
  QLabel* sortHintLabel_ = nullptr;
  QTreeWidget* recordList_ = nullptr;
};

}  // namespace pexo::ui
