/*
 * Edits the program settings held in the settings file beside the program. The constructor builds
 * the controls, then FormCreate loads the file into settings_ and sets each control from a copy of
 * it. From then on every control's change handler writes its new value into settings_ at once, and
 * all but the update check also emit changed(). The destructor's Save writes the controls' current
 * values, laid over settings_, back to the file. The public accessors read the controls
 * themselves, not settings_.
 */
#include "ui/data/konfiguracia_f.h"

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <utility>

#include "ui/app/ansi_text.h"
#include "ui/app/app_context.h"
#include "ui/app/fonts.h"
#include "ui/app/handler_guard.h"
#include "ui/app/help_popup.h"
#include "ui/app/qt_text.h"
#include "engine/base/file_io.h"

namespace pexo::ui {

// An empty `now` falls back to pexo::Now; the same clock is passed to both LoadSettings and
// SaveSettings.
TForm_konfiguracia::TForm_konfiguracia(std::filesystem::path programFolder, std::function<void(QWidget*)> translate,
                                       std::function<DateTime()> now, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint),
      settingsPath_(SettingsFilePath(programFolder)),
      translate_(std::move(translate)),
      now_(now ? std::move(now) : std::function<DateTime()>(&pexo::Now)) {
  setObjectName(QStringLiteral("Form_konfiguracia"));
  setWindowTitle(QStringLiteral("Nastavenia programu~27"));
  setFixedSize(378, 220);
  setModal(true);
  setFont(PixelFont(11));
  // The order matters: FormCreate sets the controls made here, so they must exist before it runs.
  createControls();
  createPopupMenu();
  FormCreate();
}

TForm_konfiguracia::~TForm_konfiguracia() {
  try {
    // Saving happens whenever the dialog object is destroyed, however it was closed; OK does not
    // save by itself.
    Save();
  } catch (const InOutError&) {
    // The file is replaced through a temporary one, so the old settings
    // stay whole; a destructor has nobody to report to.
  }
}

void TForm_konfiguracia::createControls() {
  CheckBox1 = new QCheckBox(QStringLiteral("Generovat vzdy jedinecny stvorec~28"), this);
  CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
  CheckBox1->setGeometry(8, 8, 362, 19);

  CheckBox2 = new QCheckBox(QStringLiteral("Kontrolovať novú verziu programu pri spustení~121"), this);
  CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
  CheckBox2->setGeometry(8, 30, 362, 19);

  Label1 = new QLabel(QStringLiteral("Vase meno~62"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setGeometry(8, 56, 362, 15);

  Edit1 = new QLineEdit(this);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  Edit1->setGeometry(8, 72, 362, 21);
  // The edit accepts no more than kSettingsNameLength characters, typed or pasted.
  Edit1->setMaxLength(static_cast<int>(kSettingsNameLength));
  // A line break pasted into the name would split its line of the settings
  // text and lose the rest of the name at the next start; a letter the
  // settings file's code page lacks would come back as "?".
  Edit1->setValidator(new AnsiTextValidator(Edit1));
  Label1->setBuddy(Edit1);

  Button1 = new QPushButton(QStringLiteral("Zavriet~29"), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->setGeometry(295, 99, 75, 24);
  Button1->setDefault(true);
  // Button1 only accepts the dialog; the values reach the file through the destructor.
  connect(Button1, &QPushButton::clicked, this, &QDialog::accept);

  // The extras, below a line under the classic settings.
  auto* line = new QFrame(this);
  line->setObjectName(QStringLiteral("Bevel1"));
  line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
  line->setGeometry(8, 128, 362, 2);

  CheckBox3 = new QCheckBox(QStringLiteral("Iba hlavolamy s jediným riešením~197"), this);
  CheckBox3->setObjectName(QStringLiteral("CheckBox3"));
  CheckBox3->setGeometry(8, 134, 362, 19);

  CheckBox4 = new QCheckBox(QStringLiteral("Prísna kontrola: porovnať každý súčet s číslicami~198"), this);
  CheckBox4->setObjectName(QStringLiteral("CheckBox4"));
  CheckBox4->setGeometry(8, 155, 362, 19);

  CheckBox5 = new QCheckBox(QStringLiteral("Zvýrazniť rovnaké číslice~210"), this);
  CheckBox5->setObjectName(QStringLiteral("CheckBox5"));
  CheckBox5->setGeometry(8, 176, 362, 19);
  connect(CheckBox5, &QCheckBox::toggled, this, [this](bool on) {
    settings_.zvyraznitCislicu = on;
    emit changed();
  });

  CheckBox6 = new QCheckBox(QStringLiteral("Číslica maže poznámky v riadku a stĺpci~213"), this);
  CheckBox6->setObjectName(QStringLiteral("CheckBox6"));
  CheckBox6->setGeometry(8, 197, 362, 19);
  connect(CheckBox6, &QCheckBox::toggled, this, [this](bool on) {
    settings_.znackyVRiadku = on;
    emit changed();
  });

  // Whatever the player changes is the setting at once; keep the copy in the
  // settings in step for those who read it there.
  connect(CheckBox1, &QCheckBox::toggled, this, [this](bool on) {
    settings_.generovatJedinecne = on;
    emit changed();
  });
  // This handler updates settings_ but emits no changed(), so listeners to changed() hear nothing
  // when only the update check is toggled.
  connect(CheckBox2, &QCheckBox::toggled, this, [this](bool on) { settings_.kontrolovatNV = on; });
  connect(Edit1, &QLineEdit::textChanged, this, [this](const QString& text) {
    settings_.meno = ToStdString(text);
    emit changed();
  });
  connect(CheckBox3, &QCheckBox::toggled, this, [this](bool on) {
    settings_.jedineRiesenie = on;
    emit changed();
  });
  connect(CheckBox4, &QCheckBox::toggled, this, [this](bool on) {
    settings_.prisnaKontrola = on;
    emit changed();
  });
}

void TForm_konfiguracia::createPopupMenu() {
  // Guarded wraps the handler before it is connected to the help item's action.
  connect(AddHelpPopup(this), &QAction::triggered, this, Guarded(this, &TForm_konfiguracia::Pomoc1621Click));
}
void TForm_konfiguracia::FormCreate() {
  // The user's decimal separator is passed both here and when saving, so numbers are read and
  // written the same way; the load state is kept apart from the settings.
  SettingsLoadResult loaded = LoadSettings(settingsPath_, now_(), UserDecimalSeparator());
  loadState_ = loaded.state;
  settings_ = std::move(loaded.settings);
  // Copies first: the controls' change signals write back into settings_.
  const Settings read = settings_;
  // setChecked emits toggled only when the state actually changes, and the handler then writes
  // that same value back into settings_.
  CheckBox1->setChecked(read.generovatJedinecne);
  CheckBox2->setChecked(read.kontrolovatNV);
  Edit1->setText(ToQString(read.meno));
  CheckBox3->setChecked(read.jedineRiesenie);
  CheckBox4->setChecked(read.prisnaKontrola);
  CheckBox5->setChecked(read.zvyraznitCislicu);
  CheckBox6->setChecked(read.znackyVRiadku);
}

void TForm_konfiguracia::showEvent(QShowEvent* event) {
  // A translated caption carries no id, so a second pass changes nothing.
  if (translate_) RunGuarded([this] { translate_(this); });
  QDialog::showEvent(event);
}

void TForm_konfiguracia::Pomoc1621Click() { emit helpRequested(3); }

// Each of these reads its control, so it reflects the player's edits even before anything is
// saved.
bool TForm_konfiguracia::uniqueSquares() const { return CheckBox1->isChecked(); }
bool TForm_konfiguracia::checkUpdates() const { return CheckBox2->isChecked(); }
std::string TForm_konfiguracia::playerName() const { return ToStdString(Edit1->text()); }
bool TForm_konfiguracia::singleSolution() const { return CheckBox3->isChecked(); }
bool TForm_konfiguracia::strictCheck() const { return CheckBox4->isChecked(); }
bool TForm_konfiguracia::digitHighlight() const { return CheckBox5->isChecked(); }
bool TForm_konfiguracia::marksFollowEntries() const { return CheckBox6->isChecked(); }

void TForm_konfiguracia::Save() {
  // Starting from settings_ keeps the fields with no control here exactly as they were loaded;
  // each control's value then overrides its own field.
  Settings saved = settings_;
  saved.generovatJedinecne = uniqueSquares();
  saved.kontrolovatNV = checkUpdates();
  saved.meno = playerName();
  saved.jedineRiesenie = singleSolution();
  saved.prisnaKontrola = strictCheck();
  saved.zvyraznitCislicu = digitHighlight();
  saved.znackyVRiadku = marksFollowEntries();
  // A failing write raises InOutError, which the destructor catches.
  SaveSettings(settingsPath_, saved, now_(), UserDecimalSeparator());
}

}  // namespace pexo::ui
