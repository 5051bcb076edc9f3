/*
 * A modal dialog that prints the puzzles of one game type and level, or saves them as a PDF. Its
 * controls sit at fixed places, and their Slovak captions with a "~id" suffix are swapped for the
 * current language by the `translate` callback each time the dialog is shown. Both buttons go
 * through deal(), which seeds from `seed_` or the clock, then hand the puzzles to the sheet
 * drawing in puzzle_sheets. Any failure is told to the player in a message box and leaves the
 * dialog open. A print or save that succeeds accepts the dialog.
 */
#include "ui/print/print_puzzles_dialog.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <algorithm>
#include <utility>

#include "engine/base/file_io.h"
#include "engine/base/global.h"
#include "engine/language/language.h"
#include "ui/app/dialog_folder.h"
#include "ui/app/fonts.h"
#include "ui/app/handler_guard.h"
#include "ui/app/help_popup.h"
#include "ui/app/object_names.h"
#include "ui/app/qt_text.h"

namespace pexo::ui {

namespace names = object_name::print_puzzles_dialog;

namespace {

// Six puzzles, at the preselected six to a page, fill exactly one sheet.
constexpr int kDefaultCount = 6;

// A menu item's text as a window's caption: without the ellipsis that says
// the item opens a window.
QString WithoutEllipsis(QString text) {
  // Trimming first lets a caption such as "Print... " still lose its dots, giving "Print". Both
  // the single ellipsis character and three plain dots are recognised.
  text = text.trimmed();
  for (const QString& ellipsis : {QStringLiteral("\u2026"), QStringLiteral("...")})
    if (text.endsWith(ellipsis)) return text.chopped(ellipsis.size()).trimmed();
  return text;
}

}  // namespace

// The level is clamped so it can index LevelNames in createControls. A level of 7 becomes
// kDifficultyLevels - 1.
PrintPuzzlesDialog::PrintPuzzlesDialog(GameDefinition definition, int level, std::function<void(QWidget*)> translate,
                                       TextLookup texts, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint),
      definition_(std::move(definition)),
      level_(std::clamp(level, 0, kDifficultyLevels - 1)),
      translate_(std::move(translate)),
      texts_(std::move(texts)) {
  setObjectName(names::kPrintPuzzlesDialog);
  setWindowTitle(WithoutEllipsis(ToQString(texts_(text_id::PrintMenu))));
  // The size fits the fixed geometry below: every row ends at x 322 (8 + 314, 230 + 92, 248 + 74),
  // and the buttons end at y 150 (126 + 24).
  setFixedSize(330, 158);
  setModal(true);
  setFont(PixelFont(11));
  createControls();
  connect(AddHelpPopup(this), &QAction::triggered, this, Guarded([this] { emit helpRequested(kHelpTopic); }));
}

void PrintPuzzlesDialog::createControls() {
  gameTypeLabel_ = new QLabel(this);
  gameTypeLabel_->setObjectName(names::kGameTypeLabel);
  gameTypeLabel_->setGeometry(8, 8, 314, 15);
  gameTypeLabel_->setFont(PixelFont(11, true));
  gameTypeLabel_->setText(ToQString(definition_.name) + QStringLiteral(" \u2013 ") +
                          ToQString(texts_(text_id::LevelNames[static_cast<std::size_t>(level_)])));

  // Labels sit 4 pixels lower than their 22-pixel boxes so their 15-pixel text lines up with the
  // box's text. The buddy link and the object names matter to the translation pass, which
  // translates a label through the named edit box it is buddy to.
  auto row = [this](QLabel* label, QWidget* box, const char* labelName, const char* boxName, int y) {
    label->setObjectName(QString::fromLatin1(labelName));
    label->setGeometry(8, y + 4, 214, 15);
    box->setObjectName(QString::fromLatin1(boxName));
    box->setGeometry(230, y, 92, 22);
    label->setBuddy(box);
  };
  countBox_ = new QSpinBox(this);
  countBox_->setRange(kFewestPrintedPuzzles, kMostPrintedPuzzles);
  countBox_->setValue(kDefaultCount);
  // "text~id" is a layout caption. It stays on screen as written only if the translation pass is
  // not run.
  row(new QLabel(QStringLiteral("Počet hlavolamov:~264"), this), countBox_, names::kCountLabel, names::kCountBox, 32);

  perPageBox_ = new QComboBox(this);
  // Each item's data holds its number, and perPage() reads that data rather than the text. Index 1
  // preselects 6.
  for (int n : {4, 6}) perPageBox_->addItem(QString::number(n), n);
  perPageBox_->setCurrentIndex(1);
  row(new QLabel(QStringLiteral("Hlavolamov na stranu:~265"), this), perPageBox_, names::kPerPageLabel,
      names::kPerPageBox, 60);

  // The names of the paper sizes are the same in every language.
  paperBox_ = new QComboBox(this);
  paperBox_->addItem(QStringLiteral("A4"), static_cast<int>(Paper::A4));
  paperBox_->addItem(QStringLiteral("Letter"), static_cast<int>(Paper::Letter));
  // The paper follows the locale: the US imperial measurement system gives Letter, any other gives
  // A4.
  paperBox_->setCurrentIndex(paperBox_->findData(static_cast<int>(PaperOfLocale(QLocale()))));
  row(new QLabel(QStringLiteral("Papier:~266"), this), paperBox_, names::kPaperLabel, names::kPaperBox, 88);

  printButton_ = new QPushButton(QStringLiteral("Tlačiť…~267"), this);
  printButton_->setObjectName(names::kPrintButton);
  printButton_->setGeometry(8, 126, 92, 24);
  printButton_->setDefault(true);
  connect(printButton_, &QPushButton::clicked, this, Guarded(this, &PrintPuzzlesDialog::onPrintClicked));

  pdfButton_ = new QPushButton(QStringLiteral("Uložiť ako PDF…~268"), this);
  pdfButton_->setObjectName(names::kPdfButton);
  pdfButton_->setGeometry(106, 126, 136, 24);
  connect(pdfButton_, &QPushButton::clicked, this, Guarded(this, &PrintPuzzlesDialog::onSaveClicked));

  closeButton_ = new QPushButton(QStringLiteral("Zavriet~29"), this);
  closeButton_->setObjectName(names::kCloseButton);
  closeButton_->setGeometry(248, 126, 74, 24);
  connect(closeButton_, &QPushButton::clicked, this, &QDialog::reject);
}

void PrintPuzzlesDialog::showEvent(QShowEvent* event) {
  // A translated caption carries no id, so a second pass changes nothing.
  if (translate_) RunGuarded([this] { translate_(this); });
  QDialog::showEvent(event);
}

int PrintPuzzlesDialog::count() const { return countBox_->value(); }
int PrintPuzzlesDialog::perPage() const { return perPageBox_->currentData().toInt(); }
Paper PrintPuzzlesDialog::paper() const { return static_cast<Paper>(paperBox_->currentData().toInt()); }

SheetLayout PrintPuzzlesDialog::sheetLayout() const {
  return {perPage(), ToQString(texts_(text_id::PrintedSolutions))};
}

std::vector<PrintedPuzzle> PrintPuzzlesDialog::deal() {
  std::uint32_t seed = 0;
  // A seed set through setSeed deals the same puzzles on every print. Otherwise a clock-seeded
  // Random supplies its state.
  if (seed_) {
    seed = *seed_;
  } else {
    Random random;
    random.SeedFromClock();
    seed = random.State();
  }
  std::vector<PrintedPuzzle> puzzles = DealPrintedPuzzles(definition_, level_, count(), seed, texts_);
  // Fewer puzzles than asked means the type gives too few puzzles with one solution at this level.
  // For example, 6 asked and 4 dealt prints nothing and returns an empty list.
  if (static_cast<int>(puzzles.size()) < count()) {
    refuse(texts_(text_id::PrintNoSingleSolution));
    return {};
  }
  return puzzles;
}

void PrintPuzzlesDialog::refuse(const std::string& message) {
  QMessageBox refused(QMessageBox::Warning, ToQString(texts_(text_id::GameTypeUnreadableCaption)),
                      ToQString(message), QMessageBox::Ok, this);
  refused.setObjectName(names::kRefusedMessage);
  refused.exec();
}

bool PrintPuzzlesDialog::printOn(QPrinter& printer) {
  const std::vector<PrintedPuzzle> puzzles = deal();
  if (puzzles.empty()) return false;
  if (DrawPuzzleSheets(printer, puzzles, sheetLayout())) return true;
  // When the printer writes to a file, the message names that file; otherwise it names the
  // printer.
  const QString where = printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
  refuse(FillPlaceholders(texts_(text_id::PrintNotWritten), {ToStdString(where)}));
  return false;
}

bool PrintPuzzlesDialog::saveAs(const std::filesystem::path& path) {
  const std::vector<PrintedPuzzle> puzzles = deal();
  if (puzzles.empty()) return false;
  // An InOutError from drawing or writing the PDF becomes a message to the player. A partly
  // written file is not removed here.
  try {
    SavePuzzleSheetsPdf(path, puzzles, sheetLayout(), paper(), ToQString(definition_.name));
    return true;
  } catch (const InOutError&) {
    refuse(FillPlaceholders(texts_(text_id::PrintNotWritten), {path.string()}));
    return false;
  }
}

void PrintPuzzlesDialog::onPrintClicked() {
  QPrinter printer(QPrinter::HighResolution);
  // Paper size and the 12 mm margins are set before the system dialog opens, so it starts with
  // them; the player may still change them there.
  PreparePage(printer, paper());
  printer.setDocName(ToQString(definition_.name));
  QPrintDialog dialog(&printer, this);
  dialog.setObjectName(names::kPrintDialog);
  // Cancelling the system dialog leaves this dialog open so the player can choose again.
  if (dialog.exec() != QDialog::Accepted) return;
  if (printOn(printer)) accept();
}

void PrintPuzzlesDialog::onSaveClicked() {
  QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  // If no documents folder is known or it does not exist, the dialog starts in the home folder.
  if (folder.isEmpty() || !QDir(folder).exists()) folder = QDir::homePath();
  const DialogFolder dialogFolder(ToStdString(folder));
  QFileDialog saveDialog(this, QString(), dialogFolder.folderText(), QStringLiteral("(*.pdf)"));
  saveDialog.setObjectName(names::kSaveDialog);
  saveDialog.setOption(QFileDialog::DontUseNativeDialog);
  saveDialog.setAcceptMode(QFileDialog::AcceptSave);
  saveDialog.setFileMode(QFileDialog::AnyFile);
  saveDialog.setDefaultSuffix(QStringLiteral("pdf"));
  // The suggested name is the game type's name, with characters unfit for a file name replaced by
  // "_", plus ".pdf".
  saveDialog.selectFile(dialogFolder.fileText(SanitizeFileName(definition_.name, "_") + ".pdf"));
  // A cancelled dialog or an empty selection writes nothing and keeps this dialog open.
  if (saveDialog.exec() != QDialog::Accepted || saveDialog.selectedFiles().isEmpty()) return;
  if (saveAs(dialogFolder.fromDialog(saveDialog.selectedFiles().constFirst()))) accept();
}

}  // namespace pexo::ui
