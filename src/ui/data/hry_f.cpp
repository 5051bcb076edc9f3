#include "ui/data/hry_f.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTime>
#include <QTreeWidget>
#include <array>
#include <optional>
#include <utility>

#include "ui/app/fonts.h"
#include "ui/app/handler_guard.h"
#include "ui/app/help_popup.h"
#include "ui/app/qt_text.h"
#include "engine/language/text_ids.h"

namespace pexo::ui {
namespace {

// The client area, wide enough for the six columns side by side beside the
// list's scroll bar; each column holds its header in every language (the
// error count's is long in Ukrainian and Polish, the help's cells in Polish).
constexpr int kClientWidth = 790, kClientHeight = 363;
constexpr std::array<int, kHistoryColumnCount> kColumnWidths = {130, 120, 130, 90, 130, 170};
constexpr std::array<const char*, kHistoryColumnCount> kColumnCaptions = {
    "Nazov hry~133", "meno hraca~134", "Datum a cas~135", "Cas trvania~136", "Pocet chyb~137", "Pomoc~219"};
constexpr int kHelpTopic = 7;

// The hourglass while the history file is read; restored however the reading ends.
class BusyCursor {
 public:
  BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~BusyCursor() { QApplication::restoreOverrideCursor(); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
};

// The locale's comparison of two displayed texts without regard to case.
int CompareDisplayed(std::string_view a, std::string_view b) {
  return QString::localeAwareCompare(ToQString(std::string(a)).toCaseFolded(),
                                     ToQString(std::string(b)).toCaseFolded());
}

// The system locale's long time format without its time zone. A duration
// counts hours from zero, so it is shown on a 24-hour clock without AM/PM.
QString LongTimeFormat(bool duration) {
  QString out;
  bool quoted = false;
  for (QChar c : QLocale::system().timeFormat(QLocale::LongFormat)) {
    if (c == QLatin1Char('\'')) quoted = !quoted;
    if (!quoted) {
      if (c == QLatin1Char('t')) continue;
      if (duration && QStringLiteral("aApP").contains(c)) continue;
      if (duration && c == QLatin1Char('h')) c = QLatin1Char('H');
    }
    out += c;
  }
  return out.simplified();
}

QTime TimeOf(DateTime value) {
  const DateTimeParts p = DecodeDateTime(value);
  return QTime(p.hour, p.minute, p.second);
}

// Dates and times as the player's system writes them.
HistoryFormat SystemHistoryFormat() {
  HistoryFormat format;
  format.shortDate = [](DateTime value) {
    const DateTimeParts p = DecodeDateTime(value);
    return ToStdString(QLocale::system().toString(QDate(p.year, p.month, p.day), QLocale::ShortFormat));
  };
  const QString finishedFormat = LongTimeFormat(false), durationFormat = LongTimeFormat(true);
  format.longTime = [finishedFormat](DateTime value) {
    return ToStdString(QLocale::system().toString(TimeOf(value), finishedFormat));
  };
  format.duration = [durationFormat](DateTime value) {
    return ToStdString(QLocale::system().toString(TimeOf(value), durationFormat));
  };
  return format;
}

}  // namespace

TForm_hry::TForm_hry(std::filesystem::path programFolder, std::function<void(QWidget*)> translate,
                     std::function<std::string(int)> texts, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint),
      historyPath_(HistoryFilePath(programFolder)),
      translate_(std::move(translate)),
      texts_(std::move(texts)) {
  setObjectName(QStringLiteral("Form_hry"));
  setWindowTitle(QStringLiteral("Zoznam vyriesenych hlavolamov~138"));
  setFixedSize(kClientWidth, kClientHeight);
  setModal(true);
  setFont(PixelFont(11));
  createTopPanel();
  createList();
  createPopupMenu();
}

void TForm_hry::createTopPanel() {
  Panel1 = new QFrame(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
  Panel1->setGeometry(0, 0, kClientWidth, 41);

  Label1 = new QLabel(QStringLiteral("Typ hry:~140"), Panel1);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setGeometry(6, 13, 62, 15);

  ComboBox1 = new QComboBox(Panel1);
  ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
  ComboBox1->setGeometry(70, 9, 130, 22);
  ComboBox1->setEditable(false);
  // Typed keys would pick an item by its first letters; only picking from
  // the list changes the type.
  ComboBox1->installEventFilter(this);
  ComboBox1->view()->installEventFilter(this);
  Label1->setBuddy(ComboBox1);

  Button1 = new QPushButton(QStringLiteral("Filtruj!~141"), Panel1);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->setGeometry(204, 8, 100, 25);
  connect(Button1, &QPushButton::clicked, this, Guarded(this, &TForm_hry::Button1Click));

  Label2 = new QLabel(QStringLiteral("Zoradenie:~143"), Panel1);
  Label2->setObjectName(QStringLiteral("Label2"));
  Label2->setGeometry(308, 13, 64, 15);

  RadioButton1 = new QRadioButton(QStringLiteral("A..Z"), Panel1);
  RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
  RadioButton1->setGeometry(372, 12, 44, 17);

  RadioButton2 = new QRadioButton(QStringLiteral("Z..A"), Panel1);
  RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
  RadioButton2->setGeometry(416, 12, 44, 17);
  RadioButton2->setChecked(true);

  // Long in every language: up to three lines beside the order buttons.
  Label3 = new QLabel(QStringLiteral("Pre zoradenie kliknite na nazov stlpca v zozname~144"), Panel1);
  Label3->setObjectName(QStringLiteral("Label3"));
  Label3->setGeometry(kClientWidth - 185, 1, 180, 39);
  Label3->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  Label3->setWordWrap(true);
}

void TForm_hry::createList() {
  ListView1 = new QTreeWidget(this);
  ListView1->setObjectName(QStringLiteral("ListView1"));
  ListView1->setGeometry(0, 41, kClientWidth, kClientHeight - 41);
  ListView1->setColumnCount(kHistoryColumnCount);
  QStringList captions;
  for (const char* caption : kColumnCaptions) captions << QString::fromUtf8(caption);
  ListView1->setHeaderLabels(captions);
  for (int column = 0; column < kHistoryColumnCount; ++column)
    ListView1->setColumnWidth(column, kColumnWidths[static_cast<std::size_t>(column)]);
  ListView1->setRootIsDecorated(false);
  ListView1->setItemsExpandable(false);
  ListView1->setUniformRowHeights(true);
  ListView1->setAllColumnsShowFocus(true);
  ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
  ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
  ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The order is ours (text comparison by the chosen direction), not the view's.
  ListView1->setSortingEnabled(false);
  ListView1->header()->setSectionsClickable(true);
  ListView1->header()->setSectionsMovable(false);
  ListView1->setStyleSheet(QStringLiteral(
      "QTreeView::item { border-right: 1px solid palette(midlight); border-bottom: 1px solid palette(midlight); }"));
  connect(ListView1->header(), &QHeaderView::sectionClicked, this, Guarded(this, &TForm_hry::ListView1ColumnClick));
}

void TForm_hry::createPopupMenu() {
  connect(AddHelpPopup(this), &QAction::triggered, this, [this] { emit helpRequested(kHelpTopic); });
}
void TForm_hry::showEvent(QShowEvent* event) {
  RunGuarded([this] { FormShow(); });
  QDialog::showEvent(event);
}

bool TForm_hry::eventFilter(QObject* watched, QEvent* event) {
  if ((watched == ComboBox1 || watched == ComboBox1->view()) && event->type() == QEvent::KeyPress) {
    const QString typed = static_cast<QKeyEvent*>(event)->text();
    if (!typed.isEmpty() && typed.at(0).isPrint()) return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TForm_hry::FormShow() {
  // A translated caption carries no id, so a second pass changes nothing.
  if (translate_) translate_(this);
  std::optional<std::vector<HistoryRecord>> records;
  {
    BusyCursor busy;
    records = ReadHistory(historyPath_);
  }
  // Without a history file the box keeps what it holds.
  if (!records) return;
  const HistoryGameNames names = GameNamesOf(*records);
  ComboBox1->clear();
  for (const std::string& name : names.names) ComboBox1->addItem(ToQString(name));
  // The last record's name may differ in case from the item that stands for it.
  int current = -1;
  for (int i = 0; i < ComboBox1->count() && !names.current.empty(); ++i)
    if (SameGameName(ToStdString(ComboBox1->itemText(i)), names.current)) {
      current = i;
      break;
    }
  ComboBox1->setCurrentIndex(current);
}

void TForm_hry::Button1Click() {
  const std::string gameName = ToStdString(ComboBox1->currentText());
  if (gameName.empty()) return;
  std::optional<std::vector<HistoryRecord>> records;
  {
    Button1->setText(text(text_id::HistoryFiltering, "Filtrujem..."));
    Button1->repaint();
    // The caption comes back also when reading fails and the error goes on
    // to the error report.
    struct RestoreCaption {
      TForm_hry* form;
      ~RestoreCaption() { form->Button1->setText(form->text(text_id::HistoryFilter, "Filtruj!")); }
    } restore{this};
    BusyCursor busy;
    records = ReadHistory(historyPath_);
  }
  if (records) {
    const auto texts = [this](int id) { return texts_ ? texts_(id) : std::string(); };
    rows_ = HistoryRowsOf(FilterHistory(*records, gameName), texts, SystemHistoryFormat());
    showRows();
  }
  ListView1->setFocus();
  ListView1ColumnClick(kHistoryFilterSortColumn);
}

void TForm_hry::ListView1ColumnClick(int column) {
  SortHistoryRows(rows_, column, RadioButton2->isChecked(), CompareDisplayed);
  showRows();
}

void TForm_hry::showRows() {
  ListView1->clear();
  QList<QTreeWidgetItem*> items;
  items.reserve(static_cast<qsizetype>(rows_.size()));
  for (const HistoryRow& row : rows_) {
    QStringList texts;
    for (const std::string& t : row.texts) texts << ToQString(t);
    items << new QTreeWidgetItem(texts);
  }
  ListView1->addTopLevelItems(items);
}

QString TForm_hry::text(int id, const char* fallback) const {
  return texts_ ? ToQString(texts_(id)) : QString::fromUtf8(fallback);
}

}  // namespace pexo::ui
