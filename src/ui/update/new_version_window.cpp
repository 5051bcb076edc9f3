/*
 * Shows an offered update: change notes, a check list of offered files with a description for
 * each, and the version lines below them. Callers fill the window through setOffered, setInfo and
 * setNotesRtf or addNotesLine, then show it, and read the user's choices back with checkList. Each
 * showing locks the window for five seconds: OK is disabled, and both Esc and the close box do
 * nothing until the single-shot timer enables OK. updateDescriptions_ follows the list rows by
 * index, so a row's description is found by its row number.
 */
#include "ui/update/new_version_window.h"

#include <algorithm>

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
#include "ui/app/object_names.h"
#include "ui/app/widgets.h"

namespace pexo::ui {

namespace names = object_name::new_version_window;

NewVersionWindow::NewVersionWindow(std::function<void(QWidget*)> translate, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint),
      translate_(std::move(translate)) {
  setObjectName(names::kNewVersionWindow);
  setWindowTitle(QStringLiteral("Informácie o novej verzii~103"));
  setFixedSize(649, 438);
  setFont(PixelFont(11));
  setModal(true);

  QLabel* notesCaption = MakeLabel(this, names::kChangeNotesCaption, QStringLiteral("Popis zmien:~104"), 8, 3);
  changeNotes_ = new QTextEdit(this);
  notesCaption->setBuddy(changeNotes_);
  changeNotes_->setObjectName(names::kChangeNotes);
  changeNotes_->setGeometry(8, 19, 481, 367);
  changeNotes_->setReadOnly(true);
  changeNotes_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

  MakeLabel(this, names::kFilesCaption, QStringLiteral("Budú sa aktualizovať:~105"), 496, 3);
  fileList_ = new QListWidget(this);
  // A list is not named by a label beside it: it says its caption itself.
  fileList_->setAccessibleName(QStringLiteral("Budú sa aktualizovať:~105"));
  fileList_->setObjectName(names::kFileList);
  fileList_->setGeometry(496, 18, 145, 192);
  fileList_->setUniformItemSizes(true);

  fileDescription_ = new QPlainTextEdit(this);
  fileDescription_->setObjectName(names::kFileDescription);
  fileDescription_->setGeometry(496, 216, 145, 170);
  fileDescription_->setReadOnly(true);
  fileDescription_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // No caption on screen: the translation pass gives its name the language's words.
  fileDescription_->setAccessibleName(QStringLiteral("Popis vybraného súboru~362"));

  versionInfoLabel_ = new QLabel(this);
  versionInfoLabel_->setObjectName(names::kVersionInfoLabel);
  versionInfoLabel_->setGeometry(8, 392, 633, 15);
  // Takes the first of the three families that is installed, at pixel size 12 in bold.
  QFont arial = PixelFont(12, true);
  arial.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
  versionInfoLabel_->setFont(arial);

  versionNumberCaption_ = MakeLabel(this, names::kVersionNumberCaption, QStringLiteral("Číslo novej verzie:~106"), 8, 411);
  versionNumberLabel_ = new QLabel(this);
  versionNumberLabel_->setObjectName(names::kVersionNumberLabel);
  // The label's height follows its own size hint; showEvent later moves it to follow its caption.
  versionNumberLabel_->setGeometry(112, 411, 153, versionNumberLabel_->sizeHint().height());
  minimalVersionCaption_ =
      MakeLabel(this, names::kMinimalVersionCaption, QStringLiteral("Minimálna nutná verzia:~107"), 296, 411);
  // Starts hidden; showEvent still positions it and its label.
  minimalVersionCaption_->hide();
  minimalVersionLabel_ = new QLabel(this);
  minimalVersionLabel_->setObjectName(names::kMinimalVersionLabel);
  minimalVersionLabel_->setGeometry(416, 411, 121, minimalVersionLabel_->sizeHint().height());
  minimalVersionLabel_->hide();

  okButton_ = new QPushButton(QStringLiteral("OK"), this);
  okButton_->setObjectName(names::kOkButton);
  okButton_->setGeometry(544, 407, 97, 26);
  QFont bold = okButton_->font();
  bold.setBold(true);
  okButton_->setFont(bold);
  // OK starts disabled and stays so until onUnlockTimeout. With auto-default off, the button does
  // not become the default when it gets focus.
  okButton_->setEnabled(false);
  okButton_->setAutoDefault(false);

  unlockTimer_ = new QTimer(this);
  unlockTimer_->setObjectName(names::kUnlockTimer);
  // 5000 ms, so OK unlocks five seconds after each showing.
  unlockTimer_->setInterval(5000);
  unlockTimer_->setSingleShot(true);

  connect(okButton_, &QPushButton::clicked, this, &NewVersionWindow::onOkClicked);
  connect(unlockTimer_, &QTimer::timeout, this, &NewVersionWindow::onUnlockTimeout);
  // itemChanged also fires for check state changes, which is where required files are held
  // checked.
  connect(fileList_, &QListWidget::itemChanged, this, &NewVersionWindow::onFileCheckChanged);
  connect(fileList_, &QListWidget::currentRowChanged, this, &NewVersionWindow::onFileSelected);
  connect(AddHelpPopup(this), &QAction::triggered, this, [this] { emit helpRequested(); });
}

void NewVersionWindow::setOffered(const std::vector<update::OfferedFile>& files) {
  // Blocks itemChanged and currentRowChanged while items are cleared and added checked, so neither
  // handler sees the half-built list; the blocker lifts at the end of the function.
  const QSignalBlocker block(fileList_);
  fileList_->clear();
  updateDescriptions_.clear();
  for (const update::OfferedFile& file : files) {
    auto* item = new QListWidgetItem(ToQString(update::CheckListText(file)), fileList_);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Checked);
    // Fixes each row at 14 pixels high, matching setUniformItemSizes.
    item->setSizeHint(QSize(0, 14));
    // Pushed in the same order as the items, so description i belongs to row i.
    updateDescriptions_.push_back(file.description);
  }
}

void NewVersionWindow::setInfo(const update::ManifestInfo& info) {
  QPalette palette = versionInfoLabel_->palette();
  // A verTyp of 1 or more shows the info line in red, and 0 or below in black.
  palette.setColor(QPalette::WindowText, info.verTyp >= 1 ? Qt::red : Qt::black);
  versionInfoLabel_->setPalette(palette);
  versionInfoLabel_->setText(ToQString(info.verInf));
  versionNumberLabel_->setText(ToQString(update::VersionNumberText(info)));
  minimalVersionLabel_->setText(ToQString(update::MinimalVersionText(info)));
}

void NewVersionWindow::clearNotes() {
  if (!changeNotes_->document()->isEmpty()) changeNotes_->clear();
}

void NewVersionWindow::setNotesRtf(const std::string& rtf) { changeNotes_->setHtml(ToQString(update::RtfToHtml(rtf))); }

void NewVersionWindow::addNotesLine(const QString& line) {
  // The edit is cleared first, so it holds only this one line.
  changeNotes_->clear();
  changeNotes_->append(line);
}

std::vector<update::CheckListItem> NewVersionWindow::checkList() const {
  std::vector<update::CheckListItem> items;
  for (int i = 0; i < fileList_->count(); ++i) {
    const QListWidgetItem* item = fileList_->item(i);
    // Pairs each row's text with whether it is checked, in row order.
    items.push_back({ToStdString(item->text()), item->checkState() == Qt::Checked});
  }
  return items;
}

int NewVersionWindow::itemCount() const { return fileList_->count(); }

// The lock is the disabled state of OK, which onUnlockTimeout lifts and showEvent sets again.
bool NewVersionWindow::locked() const { return !okButton_->isEnabled(); }

void NewVersionWindow::showEvent(QShowEvent* event) {
  if (translate_) translate_(this);
  // Each number follows its caption, however long the caption is in the
  // language; the second pair keeps clear of the OK button.
  versionNumberLabel_->move(versionNumberCaption_->geometry().right() + 6, versionNumberLabel_->y());
  minimalVersionCaption_->move(std::max(296, versionNumberLabel_->x() + 60), minimalVersionCaption_->y());
  const int minimalAt = minimalVersionCaption_->geometry().right() + 6;
  minimalVersionLabel_->setGeometry(minimalAt, minimalVersionLabel_->y(), std::max(40, okButton_->x() - 6 - minimalAt),
                                    minimalVersionLabel_->height());
  // Centres the window on the owner's frame, title bar included.
  if (QWidget* main = parentWidget()) {
    const QRect m = main->frameGeometry();
    move(m.left() + m.width() / 2 - width() / 2, m.top() + m.height() / 2 - height() / 2);
  }
  // Locks the window again on every showing, not only the first.
  okButton_->setEnabled(false);
  unlockTimer_->start();
  // Shows the first file's description even though no row is current yet.
  if (fileList_->count() > 0 && !updateDescriptions_.empty())
    fileDescription_->setPlainText(ToQString(updateDescriptions_.front()));
  QDialog::showEvent(event);
}

void NewVersionWindow::onUnlockTimeout() {
  okButton_->setEnabled(true);
  unlockTimer_->stop();
}

void NewVersionWindow::onOkClicked() { close(); }

void NewVersionWindow::onFileCheckChanged(QListWidgetItem* item) {
  // A required file (its text ends with a blank) cannot be declined.
  if (item && item->checkState() != Qt::Checked && update::IsRequiredItem(ToStdString(item->text())))
    item->setCheckState(Qt::Checked);
}

void NewVersionWindow::onFileSelected() {
  const int row = fileList_->currentRow();
  // currentRow is -1 when nothing is selected, and the bound check also covers a list longer than
  // its descriptions.
  if (row >= 0 && static_cast<std::size_t>(row) < updateDescriptions_.size())
    fileDescription_->setPlainText(ToQString(updateDescriptions_[static_cast<std::size_t>(row)]));
}

void NewVersionWindow::keyPressEvent(QKeyEvent* event) {
  // Esc is handled here because QDialog would reject on Esc, which hides the window without a
  // closeEvent and so would get past the lock.
  if (event->key() == Qt::Key_Escape) {
    // Esc closes the window only once OK works.
    if (!locked()) close();
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void NewVersionWindow::closeEvent(QCloseEvent* event) {
  // The close box stays without effect while the window is locked.
  if (locked()) {
    event->ignore();
    return;
  }
  unlockTimer_->stop();
  QDialog::closeEvent(event);
}

void NewVersionWindow::changeEvent(QEvent* event) {
  // Only the change that makes the window active repaints its background in the button colour.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
    QPalette p = palette();
    p.setColor(QPalette::Window, p.color(QPalette::Button));
    setPalette(p);
  }
  QDialog::changeEvent(event);
}

}  // namespace pexo::ui
