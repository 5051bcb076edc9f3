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

class TForm_hry : public QDialog {
  Q_OBJECT

 public:
  // `texts` gives language texts by number (the caption of Button1 while it
  // reads and after); `translate` runs whenever the window is shown.
  TForm_hry(std::filesystem::path programFolder, std::function<void(QWidget*)> translate,
            std::function<std::string(int)> texts, QWidget* owner = nullptr);

  // The handlers, callable by name from tests as the player's actions.
  // Fills the type box from the history file; the list keeps what it showed.
  void FormShow();
  // Lists the records of the chosen type, sorted by the duration.
  void Button1Click();
  // Sorts the list by the texts of `column`, descending when "Z..A" is chosen.
  void ListView1ColumnClick(int column);

  // The rows shown, in their order.
  const std::vector<HistoryRow>& rows() const { return rows_; }

 signals:
  // The help item (F1): the help library shows this topic.
  void helpRequested(int topic = 7);

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void createTopPanel();
  void createList();
  void createPopupMenu();
  void showRows();
  QString text(int id, const char* fallback) const;

  std::filesystem::path historyPath_;
  std::function<void(QWidget*)> translate_;
  std::function<std::string(int)> texts_;
  std::vector<HistoryRow> rows_;

  QFrame* Panel1 = nullptr;
  QLabel* Label1 = nullptr;
  QComboBox* ComboBox1 = nullptr;
  QPushButton* Button1 = nullptr;
  QLabel* Label2 = nullptr;
  QRadioButton* RadioButton1 = nullptr;
  QRadioButton* RadioButton2 = nullptr;
  QLabel* Label3 = nullptr;
  QTreeWidget* ListView1 = nullptr;
};

}  // namespace pexo::ui
