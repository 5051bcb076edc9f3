/*
 * Builds the settings dialog's controls at fixed positions, fills them from the settings file, and
 * writes them back to the file when the dialog is destroyed. Each check box and the name edit
 * write their value into settings_ as soon as they change and emit changed(). The scale box writes
 * settings_.windowScale without emitting changed(). The controls must exist before loadSettings
 * runs, and saveSettings lays the controls' values over a copy of settings_, so the values that
 * have no control reach the file unchanged.
 */
#include "ui/settings/settings_dialog.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <algorithm>
#include <QPushButton>
#include <utility>

#include "ui/app/ansi_text.h"
#include "ui/app/app_context.h"
#include "ui/app/fonts.h"
#include "ui/app/handler_guard.h"
#include "ui/app/help_popup.h"
#include "ui/app/qt_text.h"
#include "engine/base/file_io.h"
#include "ui/app/object_names.h"

namespace pexo::ui {

namespace names = object_name::settings_dialog;

SettingsDialog::SettingsDialog(std::filesystem::path settingsFile, std::function<void(QWidget*)> translate,
                               std::function<DateTime()> now, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint),
      settingsPath_(std::move(settingsFile)),
      translate_(std::move(translate)),
      now_(now ? std::move(now) : std::function<DateTime()>(&pexo::Now)) {
  setObjectName(names::kSettingsDialog);
  setWindowTitle(QStringLiteral("Nastavenia programu~27"));
  // Every full-width control starts at x 8 and is 362 wide, ending at 370, which leaves the same
  // 8-pixel margin on the right of the 378-pixel dialog; the scale box (290 + 80) and the close
  // button (295 + 75) end there too.
  setFixedSize(378, 268);
  setModal(true);
  setFont(PixelFont(11));
  // Order matters: loadSettings dereferences every control pointer that createControls sets, and
  // its change signals need the connections made there.
  createControls();
  createPopupMenu();
  loadSettings();
}

SettingsDialog::~SettingsDialog() {
  try {
    // SaveSettings can throw InOutError, so the destructor catches it here.
    saveSettings();
  } catch (const InOutError&) {
    // The file is replaced through a temporary one, so the old settings
    // stay whole; a destructor has nobody to report to.
  }
}

void SettingsDialog::createControls() {
  uniqueSquaresBox_ = new QCheckBox(QStringLiteral("Generovat vzdy jedinecny stvorec~28"), this);
  uniqueSquaresBox_->setObjectName(names::kUniqueSquaresBox);
  uniqueSquaresBox_->setGeometry(8, 8, 362, 19);

  checkUpdatesBox_ = new QCheckBox(QStringLiteral("Kontrolovať novú verziu programu pri spustení~121"), this);
  checkUpdatesBox_->setObjectName(names::kCheckUpdatesBox);
  checkUpdatesBox_->setGeometry(8, 30, 362, 19);

  nameLabel_ = new QLabel(QStringLiteral("Vase meno~62"), this);
  nameLabel_->setObjectName(names::kNameLabel);
  nameLabel_->setGeometry(8, 56, 362, 15);

  nameEdit_ = new QLineEdit(this);
  nameEdit_->setObjectName(names::kNameEdit);
  nameEdit_->setGeometry(8, 72, 362, 21);
  // Limits the name to kSettingsNameLength characters.
  nameEdit_->setMaxLength(static_cast<int>(kSettingsNameLength));
  // A line break pasted into the name would split its line of the settings
  // text and lose the rest of the name at the next start; a letter the
  // settings file's code page lacks would come back as "?".
  nameEdit_->setValidator(new AnsiTextValidator(nameEdit_));
  nameLabel_->setBuddy(nameEdit_);

  closeButton_ = new QPushButton(QStringLiteral("Zavriet~29"), this);
  closeButton_->setObjectName(names::kCloseButton);
  closeButton_->setGeometry(295, 99, 75, 24);
  closeButton_->setDefault(true);
  // Closing only accepts the dialog; the file is written by the destructor or by an explicit
  // saveSettings call.
  connect(closeButton_, &QPushButton::clicked, this, &QDialog::accept);

  // The extras, below a line under the classic settings.
  auto* line = new QFrame(this);
  line->setObjectName(names::kExtrasLine);
  line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
  line->setGeometry(8, 128, 362, 2);

  singleSolutionBox_ = new QCheckBox(QStringLiteral("Iba hlavolamy s jediným riešením~197"), this);
  singleSolutionBox_->setObjectName(names::kSingleSolutionBox);
  singleSolutionBox_->setGeometry(8, 134, 362, 19);

  strictCheckBox_ =
      new QCheckBox(QStringLiteral("Prísna kontrola: porovnať každý súčet s číslicami~198"), this);
  strictCheckBox_->setObjectName(names::kStrictCheckBox);
  strictCheckBox_->setGeometry(8, 155, 362, 19);

  digitHighlightBox_ = new QCheckBox(QStringLiteral("Zvýrazniť rovnaké číslice~210"), this);
  digitHighlightBox_->setObjectName(names::kDigitHighlightBox);
  digitHighlightBox_->setGeometry(8, 176, 362, 19);

  marksFollowEntriesBox_ = new QCheckBox(QStringLiteral("Číslica maže poznámky v riadku a stĺpci~213"), this);
  marksFollowEntriesBox_->setObjectName(names::kMarksFollowEntriesBox);
  marksFollowEntriesBox_->setGeometry(8, 197, 362, 19);

  markConflictsBox_ = new QCheckBox(QStringLiteral("Označiť konflikty na ploche~240"), this);
  markConflictsBox_->setObjectName(names::kMarkConflictsBox);
  markConflictsBox_->setGeometry(8, 218, 362, 19);

  // The windows' size, taken over at the next start (the caption says so).
  windowScaleLabel_ = new QLabel(QStringLiteral("Veľkosť okien (od ďalšieho spustenia):~241"), this);
  windowScaleLabel_->setObjectName(names::kWindowScaleLabel);
  windowScaleLabel_->setGeometry(8, 245, 270, 15);
  windowScaleBox_ = new QComboBox(this);
  windowScaleBox_->setObjectName(names::kWindowScaleBox);
  windowScaleBox_->setGeometry(290, 241, 80, 22);
  // Each item carries its scale as data and shows it with a percent sign, so a scale of 125
  // appears as "125 %"; loadSettings and saveSettings find and read items by this data, not by
  // their text.
  for (int scale : kWindowScales) windowScaleBox_->addItem(QStringLiteral("%1 %").arg(scale), scale);
  windowScaleLabel_->setBuddy(windowScaleBox_);
  // Tab visits every setting before the button that closes the dialog.
  setTabOrder(windowScaleBox_, closeButton_);
  // The index is -1 when the box has no current item, and nothing is then written. No changed() is
  // emitted here, since the new size only applies at the next start.
  connect(windowScaleBox_, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (index >= 0) settings_.windowScale = windowScaleBox_->itemData(index).toInt();
  });

  // Whatever the player changes is the setting at once; keep the copy in the
  // settings in step for those who read it there, and tell the program.
  const std::pair<QCheckBox*, bool Settings::*> boxes[] = {
      {uniqueSquaresBox_, &Settings::uniqueSquares},
      {checkUpdatesBox_, &Settings::checkUpdates},
      {singleSolutionBox_, &Settings::singleSolution},
      {strictCheckBox_, &Settings::strictCheck},
      {digitHighlightBox_, &Settings::digitHighlight},
      {marksFollowEntriesBox_, &Settings::marksFollowEntries},
      {markConflictsBox_, &Settings::markConflicts},
  };
  // Each pair ties a box to its Settings member through a member pointer. For example, checking
  // strictCheckBox_ sets settings_.strictCheck to true and then emits changed().
  for (const auto& [box, field] : boxes)
    connect(box, &QCheckBox::toggled, this, [this, field](bool on) {
      settings_.*field = on;
      emit changed();
    });
  connect(nameEdit_, &QLineEdit::textChanged, this, [this](const QString& text) {
    // textChanged also fires for setText in loadSettings, so loading already stores the name and
    // emits changed(); no outside receiver can be connected while the constructor is still
    // running.
    settings_.playerName = ToStdString(text);
    emit changed();
  });
}

void SettingsDialog::createPopupMenu() {
  // The help action that AddHelpPopup returns leads to onHelpTriggered.
  connect(AddHelpPopup(this), &QAction::triggered, this, Guarded(this, &SettingsDialog::onHelpTriggered));
}
void SettingsDialog::loadSettings() {
  SettingsLoadResult loaded = LoadSettings(settingsPath_, now_(), UserDecimalSeparator());
  // Kept for loadState(); a damaged or missing file still yields usable settings from
  // LoadSettings.
  loadState_ = loaded.state;
  settings_ = std::move(loaded.settings);
  // Copies first: the controls' change signals write back into settings_.
  const Settings read = settings_;
  uniqueSquaresBox_->setChecked(read.uniqueSquares);
  checkUpdatesBox_->setChecked(read.checkUpdates);
  nameEdit_->setText(ToQString(read.playerName));
  singleSolutionBox_->setChecked(read.singleSolution);
  strictCheckBox_->setChecked(read.strictCheck);
  digitHighlightBox_->setChecked(read.digitHighlight);
  marksFollowEntriesBox_->setChecked(read.marksFollowEntries);
  markConflictsBox_->setChecked(read.markConflicts);
  // findData gives -1 for a stored scale that is not in kWindowScales, and max picks item 0
  // instead. Because addItem already made item 0 current, that case emits no currentIndexChanged:
  // settings_.windowScale keeps the unlisted value until saveSettings writes the first listed
  // scale.
  windowScaleBox_->setCurrentIndex(std::max(0, windowScaleBox_->findData(read.windowScale)));
}

void SettingsDialog::showEvent(QShowEvent* event) {
  // A translated caption carries no id, so a second pass changes nothing.
  if (translate_) RunGuarded([this] { translate_(this); });
  QDialog::showEvent(event);
}

// Topic 3 is the topic number this dialog passes to the help.
void SettingsDialog::onHelpTriggered() { emit helpRequested(3); }

bool SettingsDialog::uniqueSquares() const { return uniqueSquaresBox_->isChecked(); }
bool SettingsDialog::checkUpdates() const { return checkUpdatesBox_->isChecked(); }

// A greyed box still reports its check state, so saveSettings writes the stored value back
// unchanged.
void SettingsDialog::offerUpdateCheck(bool offered) { checkUpdatesBox_->setEnabled(offered); }
std::string SettingsDialog::playerName() const { return ToStdString(nameEdit_->text()); }
bool SettingsDialog::singleSolution() const { return singleSolutionBox_->isChecked(); }
bool SettingsDialog::strictCheck() const { return strictCheckBox_->isChecked(); }
bool SettingsDialog::digitHighlight() const { return digitHighlightBox_->isChecked(); }
bool SettingsDialog::marksFollowEntries() const { return marksFollowEntriesBox_->isChecked(); }
bool SettingsDialog::markConflicts() const { return markConflictsBox_->isChecked(); }

void SettingsDialog::saveSettings() {
  // Starts from settings_ so the values without a control are kept; the control values below then
  // overwrite the user settings.
  Settings saved = settings_;
  saved.uniqueSquares = uniqueSquares();
  saved.checkUpdates = checkUpdates();
  saved.playerName = playerName();
  saved.singleSolution = singleSolution();
  saved.strictCheck = strictCheck();
  saved.digitHighlight = digitHighlight();
  saved.marksFollowEntries = marksFollowEntries();
  saved.markConflicts = markConflicts();
  saved.windowScale = windowScaleBox_->currentData().toInt();
  // Throws InOutError when the file cannot be written; the destructor is the only caller here that
  // catches it.
  SaveSettings(settingsPath_, saved, now_(), UserDecimalSeparator());
}

}  // namespace pexo::ui
