/*
 * Builds a fixed-size modal dialog with the change notes, a checkable list of offered files, a
 * description pane and version labels, and keeps it locked for five seconds after each show.
 * SetOffered fills the list and the UpdateDescriptions vector in the same order, so row i of the
 * list matches description i; showEvent and CheckListBox1Click read that vector by row. The lock
 * is the OK button's enabled state: showEvent disables it and starts the single-shot Timer1,
 * Timer1Timer enables it, and locked(), keyPressEvent and closeEvent all test it. Items reports
 * the final check marks once the dialog has closed.
 */
#include "ui/update/nova_verzia_f.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>

#include "ui/app/fonts.h"
#include "ui/app/help_popup.h"
#include "ui/app/qt_text.h"
#include "engine/update/rich_text.h"

namespace pexo::ui {
namespace {

// Places a label at a fixed position and sizes it to its caption; the parent owns it through Qt's
// object tree.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& caption, int x, int y) {
  auto* label = new QLabel(caption, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->move(x, y);
  label->adjustSize();
  return label;
}

}  // namespace

// With CustomizeWindowHint only the listed title-bar parts stay: the title, the system menu and
// the close box.
TForm_nv::TForm_nv(std::function<void(QWidget*)> translate, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint),
      translate_(std::move(translate)) {
  setObjectName(QStringLiteral("Form_nv"));
  // Texts are set here as they stand; translate_ is applied to the whole window in showEvent.
  setWindowTitle(QStringLiteral("Informácie o novej verzii~103"));
  setFixedSize(649, 438);
  setFont(PixelFont(11));
  setModal(true);

  MakeLabel(this, "Label1", QStringLiteral("Popis zmien:~104"), 8, 3);
  RichEdit1 = new QTextEdit(this);
  RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
  RichEdit1->setGeometry(8, 19, 481, 367);
  RichEdit1->setReadOnly(true);
  RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

  MakeLabel(this, "Label9", QStringLiteral("Budú sa aktualizovať:~105"), 496, 3);
  CheckListBox1 = new QListWidget(this);
  CheckListBox1->setObjectName(QStringLiteral("CheckListBox1"));
  CheckListBox1->setGeometry(496, 18, 145, 192);
  // Every row has the same height, matching the 14-pixel size hint SetOffered gives each item.
  CheckListBox1->setUniformItemSizes(true);

  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setGeometry(496, 216, 145, 170);
  Memo1->setReadOnly(true);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

  Label3 = new QLabel(this);
  Label3->setObjectName(QStringLiteral("Label3"));
  Label3->setGeometry(8, 392, 633, 15);
  QFont arial = PixelFont(12, true);
  // The family list lets a system without Arial fall back to the next named family.
  arial.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
  Label3->setFont(arial);

  MakeLabel(this, "Label6", QStringLiteral("Číslo novej verzie:~106"), 8, 411);
  Label7 = new QLabel(this);
  Label7->setObjectName(QStringLiteral("Label7"));
  // The height comes from the size hint while the label is still empty, before SetInfo gives it
  // text.
  Label7->setGeometry(112, 411, 153, Label7->sizeHint().height());
  Label2 = MakeLabel(this, "Label2", QStringLiteral("Minimálna nutná verzia:~107"), 296, 411);
  // Label2 and Label8 start hidden; SetInfo still writes Label8's text.
  Label2->hide();
  Label8 = new QLabel(this);
  Label8->setObjectName(QStringLiteral("Label8"));
  Label8->setGeometry(416, 411, 121, Label8->sizeHint().height());
  Label8->hide();

  SpeedButton1 = new QPushButton(QStringLiteral("OK"), this);
  SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
  SpeedButton1->setGeometry(544, 407, 97, 26);
  QFont bold = SpeedButton1->font();
  bold.setBold(true);
  SpeedButton1->setFont(bold);
  // Disabled until Timer1 fires; with autoDefault off, Enter in the dialog does not press it.
  SpeedButton1->setEnabled(false);
  SpeedButton1->setAutoDefault(false);

  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  // The single five-second shot is the only thing that enables OK.
  Timer1->setInterval(5000);
  Timer1->setSingleShot(true);

  connect(SpeedButton1, &QPushButton::clicked, this, &TForm_nv::SpeedButton1Click);
  connect(Timer1, &QTimer::timeout, this, &TForm_nv::Timer1Timer);
  // itemChanged also fires when the handler re-checks a required item, but the item is then
  // checked, so the second call does nothing.
  connect(CheckListBox1, &QListWidget::itemChanged, this, &TForm_nv::CheckListBox1ClickCheck);
  connect(CheckListBox1, &QListWidget::currentRowChanged, this, &TForm_nv::CheckListBox1Click);
  // The help action emits helpRequested with its default topic 4.
  connect(AddHelpPopup(this), &QAction::triggered, this, [this] { emit helpRequested(); });
}

void TForm_nv::SetOffered(const std::vector<update::OfferedFile>& files) {
  // Signals are blocked while the list is rebuilt, so setting each new item's check mark does not
  // run CheckListBox1ClickCheck. Three files give rows 0, 1 and 2 and UpdateDescriptions[0] to
  // [2].
  const QSignalBlocker block(CheckListBox1);
  CheckListBox1->clear();
  UpdateDescriptions.clear();
  for (const update::OfferedFile& file : files) {
    auto* item = new QListWidgetItem(ToQString(update::CheckListText(file)), CheckListBox1);
    // No ItemIsEditable flag: the player can check a file but not rename it.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Checked);
    item->setSizeHint(QSize(0, 14));
    UpdateDescriptions.push_back(file.description);
  }
}

void TForm_nv::SetInfo(const update::ManifestInfo& info) {
  QPalette palette = Label3->palette();
  // verTyp 1 or more turns the text red; 0 or below leaves it black.
  palette.setColor(QPalette::WindowText, info.verTyp >= 1 ? Qt::red : Qt::black);
  Label3->setPalette(palette);
  Label3->setText(ToQString(info.verInf));
  Label7->setText(ToQString(update::VersionNumberText(info)));
  Label8->setText(ToQString(update::MinimalVersionText(info)));
}

void TForm_nv::ClearNotes() {
  // Clears only when the notes have content.
  if (!RichEdit1->document()->isEmpty()) RichEdit1->clear();
}

void TForm_nv::SetNotesRtf(const std::string& rtf) { RichEdit1->setHtml(ToQString(update::RtfToHtml(rtf))); }

void TForm_nv::AddNotesLine(const QString& line) {
  // The notes are cleared first, so afterwards they hold exactly this one line.
  RichEdit1->clear();
  RichEdit1->append(line);
}

std::vector<update::CheckListItem> TForm_nv::Items() const {
  std::vector<update::CheckListItem> items;
  for (int i = 0; i < CheckListBox1->count(); ++i) {
    const QListWidgetItem* item = CheckListBox1->item(i);
    // A row counts as chosen only when its state is fully Checked.
    items.push_back({ToStdString(item->text()), item->checkState() == Qt::Checked});
  }
  return items;
}

int TForm_nv::ItemCount() const { return CheckListBox1->count(); }

// The OK button's enabled state is the lock flag for Esc and the close box as well.
bool TForm_nv::locked() const { return !SpeedButton1->isEnabled(); }

void TForm_nv::showEvent(QShowEvent* event) {
  // Translation runs on every show, not only the first.
  if (translate_) translate_(this);
  if (QWidget* main = parentWidget()) {
    const QRect m = main->frameGeometry();
    // Centres on the parent's frame: a parent at (100, 50) sized 800×600 puts this 649×438 window
    // at (176, 131).
    move(m.left() + m.width() / 2 - width() / 2, m.top() + m.height() / 2 - height() / 2);
  }
  // Each show restarts the lock, even on a second exec of the same window.
  SpeedButton1->setEnabled(false);
  Timer1->start();
  // The first file's description is shown though no row is current yet.
  if (CheckListBox1->count() > 0 && !UpdateDescriptions.empty())
    Memo1->setPlainText(ToQString(UpdateDescriptions.front()));
  QDialog::showEvent(event);
}

void TForm_nv::Timer1Timer() {
  // Enabling OK ends the lock for OK, Esc and the close box at once.
  SpeedButton1->setEnabled(true);
  Timer1->stop();
}

// close() goes through closeEvent, which passes it since an enabled button means unlocked.
void TForm_nv::SpeedButton1Click() { close(); }

void TForm_nv::CheckListBox1ClickCheck(QListWidgetItem* item) {
  // A required file (its text ends with a blank) cannot be declined.
  if (item && item->checkState() != Qt::Checked && update::IsRequiredItem(ToStdString(item->text())))
    item->setCheckState(Qt::Checked);
}

void TForm_nv::CheckListBox1Click() {
  const int row = CheckListBox1->currentRow();
  // Row is -1 when the list is empty or has no current item; rows beyond the description list are
  // ignored.
  if (row >= 0 && static_cast<std::size_t>(row) < UpdateDescriptions.size())
    Memo1->setPlainText(ToQString(UpdateDescriptions[static_cast<std::size_t>(row)]));
}

void TForm_nv::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    // Esc closes the window only once OK works.
    if (!locked()) close();
    // Esc is accepted even while locked, so QDialog's own Esc handling cannot reject and hide the
    // dialog past the lock.
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TForm_nv::closeEvent(QCloseEvent* event) {
  // The close box stays without effect while the window is locked.
  if (locked()) {
    event->ignore();
    return;
  }
  // Stops the timer in case the window closes before it fires.
  Timer1->stop();
  QDialog::closeEvent(event);
}

void TForm_nv::changeEvent(QEvent* event) {
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
    QPalette p = palette();
    // While the window is active its background takes the palette's button colour.
    p.setColor(QPalette::Window, p.color(QPalette::Button));
    setPalette(p);
  }
  QDialog::changeEvent(event);
}

}  // namespace pexo::ui
