#include "ui/history/history_window.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "ui/app/accessibility.h"
#include "ui/app/fonts.h"
#include "ui/app/handler_guard.h"
#include "ui/app/help_popup.h"
#include "ui/app/qt_text.h"
#include "ui/game/board_colours.h"
#include "ui/history/history_format.h"
#include "engine/language/text_ids.h"
#include "ui/app/object_names.h"

namespace pexo::ui {

namespace names = object_name::history_window;
namespace {

// The client area, wide enough for the six columns side by side beside the
// list's scroll bar; each column holds its header in every language (the
// error count's is long in Ukrainian and Polish, the help's cells in Polish).
constexpr int kClientWidth = 790, kClientHeight = 363;
constexpr std::array<int, kHistoryColumnCount> kColumnWidths = {130, 120, 130, 90, 130, 170};
constexpr std::array<const char*, kHistoryColumnCount> kColumnCaptions = {
    "Nazov hry~133", "meno hraca~134", "Datum a cas~135", "Cas trvania~136", "Pocet chyb~137", "Pomoc~219"};
constexpr int kHelpTopic = 7;

// The locale's comparison of two displayed texts without regard to case.
int CompareDisplayed(std::string_view a, std::string_view b) {
  return QString::localeAwareCompare(ToQString(a).toCaseFolded(),
                                     ToQString(b).toCaseFolded());
}

}  // namespace

HistoryWindow::HistoryWindow(std::filesystem::path historyFile, std::function<void(QWidget*)> translate,
                             std::function<std::string(int)> texts, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint),
      historyPath_(std::move(historyFile)),
      translate_(std::move(translate)),
      texts_(std::move(texts)) {
  setObjectName(names::kHistoryWindow);
  setWindowTitle(QStringLiteral("Zoznam vyriesenych hlavolamov~138"));
  setFixedSize(kClientWidth, kClientHeight);
  setModal(true);
  setFont(PixelFont(11));
  createTopPanel();
  createList();
  createPopupMenu();
}

void HistoryWindow::createTopPanel() {
  topPanel_ = new QFrame(this);
  topPanel_->setObjectName(names::kTopPanel);
  topPanel_->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
  topPanel_->setGeometry(0, 0, kClientWidth, 41);

  gameTypeLabel_ = new QLabel(QStringLiteral("Typ hry:~140"), topPanel_);
  gameTypeLabel_->setObjectName(names::kGameTypeLabel);
  gameTypeLabel_->setGeometry(6, 13, 62, 15);

  gameTypeBox_ = new QComboBox(topPanel_);
  gameTypeBox_->setObjectName(names::kGameTypeBox);
  gameTypeBox_->setGeometry(70, 9, 130, 22);
  gameTypeBox_->setEditable(false);
  // Typed keys would pick an item by its first letters; only picking from
  // the list changes the type.
  gameTypeBox_->installEventFilter(this);
  gameTypeBox_->view()->installEventFilter(this);
  gameTypeLabel_->setBuddy(gameTypeBox_);

  filterButton_ = new QPushButton(QStringLiteral("Filtruj!~141"), topPanel_);
  filterButton_->setObjectName(names::kFilterButton);
  filterButton_->setGeometry(204, 8, 100, 25);
  connect(filterButton_, &QPushButton::clicked, this, Guarded(this, &HistoryWindow::onFilterClicked));

  orderLabel_ = new QLabel(QStringLiteral("Zoradenie:~143"), topPanel_);
  orderLabel_->setObjectName(names::kOrderLabel);
  orderLabel_->setGeometry(308, 13, 64, 15);

  ascendingButton_ = new QRadioButton(QStringLiteral("A..Z"), topPanel_);
  ascendingButton_->setObjectName(names::kAscendingButton);
  ascendingButton_->setGeometry(372, 12, 44, 17);

  descendingButton_ = new QRadioButton(QStringLiteral("Z..A"), topPanel_);
  descendingButton_->setObjectName(names::kDescendingButton);
  descendingButton_->setGeometry(416, 12, 44, 17);
  descendingButton_->setChecked(true);

  // Long in every language: up to three lines beside the order buttons.
  sortHintLabel_ = new QLabel(QStringLiteral("Pre zoradenie kliknite na nazov stlpca v zozname~144"), topPanel_);
  sortHintLabel_->setObjectName(names::kSortHintLabel);
  sortHintLabel_->setGeometry(kClientWidth - 185, 1, 180, 39);
  sortHintLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  sortHintLabel_->setWordWrap(true);
}

void HistoryWindow::createList() {
  recordList_ = new QTreeWidget(this);
  recordList_->setObjectName(names::kRecordList);
  recordList_->setGeometry(0, 41, kClientWidth, kClientHeight - 41);
  recordList_->setColumnCount(kHistoryColumnCount);
  QStringList captions;
  for (const char* caption : kColumnCaptions) captions << ToQString(caption);
  recordList_->setHeaderLabels(captions);
  for (int column = 0; column < kHistoryColumnCount; ++column)
    recordList_->setColumnWidth(column, kColumnWidths[static_cast<std::size_t>(column)]);
  recordList_->setRootIsDecorated(false);
  recordList_->setItemsExpandable(false);
  recordList_->setUniformRowHeights(true);
  recordList_->setAllColumnsShowFocus(true);
  recordList_->setSelectionBehavior(QAbstractItemView::SelectRows);
  recordList_->setSelectionMode(QAbstractItemView::SingleSelection);
  recordList_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The order is ours (text comparison by the chosen direction), not the view's.
  recordList_->setSortingEnabled(false);
  recordList_->header()->setSectionsClickable(true);
  recordList_->header()->setSectionsMovable(false);
  // The keyboard reaches the headers by Tab and sorts with the arrow keys
  // (eventFilter); the header keeps the column sorted by as its sort
  // indicator, not shown, so that every column keeps its width.
  recordList_->header()->setFocusPolicy(Qt::TabFocus);
  recordList_->header()->installEventFilter(this);
  recordList_->setStyleSheet(QStringLiteral(
      "QTreeView::item { border-right: 1px solid palette(midlight); border-bottom: 1px solid palette(midlight); }"));
  connect(recordList_->header(), &QHeaderView::sectionClicked, this, Guarded(this, &HistoryWindow::onColumnClicked));
}

void HistoryWindow::createPopupMenu() {
  connect(AddHelpPopup(this), &QAction::triggered, this, [this] { emit helpRequested(kHelpTopic); });
}
void HistoryWindow::showEvent(QShowEvent* event) {
  RunGuarded([this] { onShown(); });
  QDialog::showEvent(event);
}

bool HistoryWindow::eventFilter(QObject* watched, QEvent* event) {
  if ((watched == gameTypeBox_ || watched == gameTypeBox_->view()) && event->type() == QEvent::KeyPress) {
    const QString typed = static_cast<QKeyEvent*>(event)->text();
    if (!typed.isEmpty() && typed.at(0).isPrint()) return true;
  }
  if (recordList_ && watched == recordList_->header() &&
      (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
    // The headers show the focus as the board's cells do, in yellow.
    QPalette palette = recordList_->palette();
    if (event->type() == QEvent::FocusIn)
      for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        palette.setColor(group, QPalette::Button, LightBoardColours().focus);
    recordList_->header()->setPalette(palette);
  }
  if (recordList_ && watched == recordList_->header() && event->type() == QEvent::KeyPress) {
    // The headers from the keyboard: an arrow, Home or End sorts by the
    // column it reaches, Space or Enter sorts again in the chosen order.
    const int sorted = recordList_->header()->sortIndicatorSection(), last = kHistoryColumnCount - 1;
    int column = -1;
    switch (static_cast<QKeyEvent*>(event)->key()) {
      case Qt::Key_Left: column = std::max(0, sorted - 1); break;
      case Qt::Key_Right: column = std::min(last, sorted + 1); break;
      case Qt::Key_Home: column = 0; break;
      case Qt::Key_End: column = last; break;
      case Qt::Key_Space:
      case Qt::Key_Return:
      case Qt::Key_Enter: column = sorted; break;
      default: break;
    }
    if (column >= 0) {
      RunGuarded([this, column] { onColumnClicked(column); });
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void HistoryWindow::onShown() {
  // A translated caption carries no id, so a second pass changes nothing.
  if (translate_) translate_(this);
  // A screen reader names the list by the window, and the order buttons with
  // their caption ("Order: A..Z").
  SetSpokenName(recordList_, windowTitle());
  for (QRadioButton* order : {ascendingButton_, descendingButton_})
    SetSpokenValue(order, orderLabel_->text(), order->text());
  // The order caption and its two buttons in a row, each as wide as its text
  // in the language.
  ascendingButton_->move(orderLabel_->geometry().right() + 4, ascendingButton_->y());
  descendingButton_->move(ascendingButton_->geometry().right() + 4, descendingButton_->y());
  std::optional<std::vector<HistoryRecord>> records;
  {
    BusyCursor busy;
    records = ReadHistory(historyPath_);
  }
  // Without a history file the box keeps what it holds.
  if (!records) return;
  const HistoryGameNames names = GameNamesOf(*records);
  gameTypeBox_->clear();
  for (const std::string& name : names.names) gameTypeBox_->addItem(ToQString(name));
  // The game type being played when the history has it, else the last
  // record's; a name may differ in case from the item that stands for it.
  auto itemOf = [this](const std::string& name) {
    for (int i = 0; i < gameTypeBox_->count() && !name.empty(); ++i)
      if (SameGameName(ToStdString(gameTypeBox_->itemText(i)), name)) return i;
    return -1;
  };
  int current = itemOf(currentGameName_);
  if (current < 0) current = itemOf(names.current);
  gameTypeBox_->setCurrentIndex(current);
  // The chosen type's records are listed at once.
  if (current < 0) return;
  rows_ = rowsOf(*records, ToStdString(gameTypeBox_->currentText()));
  onColumnClicked(kHistoryFilterSortColumn);
}

std::vector<HistoryRow> HistoryWindow::rowsOf(const std::vector<HistoryRecord>& records,
                                              const std::string& gameName) const {
  const auto texts = [this](int id) { return texts_ ? texts_(id) : std::string(); };
  return HistoryRowsOf(FilterHistory(records, gameName), texts, SystemHistoryFormat());
}

void HistoryWindow::onFilterClicked() {
  const std::string gameName = ToStdString(gameTypeBox_->currentText());
  if (gameName.empty()) return;
  std::optional<std::vector<HistoryRecord>> records;
  {
    filterButton_->setText(text(text_id::HistoryFiltering, "Filtrujem..."));
    filterButton_->repaint();
    // The caption comes back also when reading fails and the error goes on
    // to the error report.
    struct RestoreCaption {
      HistoryWindow* form;
      ~RestoreCaption() { form->filterButton_->setText(form->text(text_id::HistoryFilter, "Filtruj!")); }
    } restore{this};
    BusyCursor busy;
    records = ReadHistory(historyPath_);
  }
  if (records) rows_ = rowsOf(*records, gameName);
  recordList_->setFocus();
  onColumnClicked(kHistoryFilterSortColumn);
}

void HistoryWindow::onColumnClicked(int column) {
  const bool descending = descendingButton_->isChecked();
  SortHistoryRows(rows_, column, descending, CompareDisplayed);
  showRows();
  QHeaderView* header = recordList_->header();
  header->setSortIndicator(column, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
  // A screen reader on the headers hears the column sorted by.
  SetSpokenName(header, orderLabel_->text() + QLatin1Char(' ') +
                            recordList_->headerItem()->text(column) + QLatin1Char(' ') +
                            (descending ? descendingButton_->text() : ascendingButton_->text()));
}

void HistoryWindow::showRows() {
  recordList_->clear();
  QList<QTreeWidgetItem*> items;
  items.reserve(static_cast<qsizetype>(rows_.size()));
  for (const HistoryRow& row : rows_) {
    QStringList texts;
    for (const std::string& t : row.texts) texts << ToQString(t);
    items << new QTreeWidgetItem(texts);
  }
  recordList_->addTopLevelItems(items);
}

QString HistoryWindow::text(int id, const char* fallback) const {
  return texts_ ? ToQString(texts_(id)) : ToQString(fallback);
}

}  // namespace pexo::ui
