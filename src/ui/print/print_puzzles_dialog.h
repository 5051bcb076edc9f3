// The print dialog of puzzles: how many puzzles of the game type and level in
// play, four or six to a page, on A4 or Letter, then printed through the
// system's print dialog or saved as a PDF file. Printing deals puzzles of
// its own, none of them recorded: the player's squares stay unused.
#pragma once

#include <QDialog>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "engine/gametypes/game_definition.h"
#include "engine/language/text_ids.h"
#include "ui/print/puzzle_sheets.h"

class QComboBox;
class QLabel;
class QPrinter;
class QPushButton;
class QSpinBox;

namespace pexo::ui {

class PrintPuzzlesDialog : public QDialog {
  Q_OBJECT

 public:
  // The help page about printing puzzles.
  static constexpr int kHelpTopic = 9;

  // Prints puzzles of `definition` at `level` (0 .. 4, as Game::Difficulty).
  // `translate` runs when the dialog is shown; `texts` words the caption,
  // the paper and the messages.
  PrintPuzzlesDialog(GameDefinition definition, int level, std::function<void(QWidget*)> translate,
                     TextLookup texts, QWidget* owner = nullptr);

  int count() const;
  int perPage() const;
  Paper paper() const;
  // The puzzles of every later print come from `seed`: the same sheets again.
  // Without it each print deals from the clock.
  void setSeed(std::uint32_t seed) { seed_ = seed; }

  // Deals the puzzles and prints them on `printer`, set up by the system's
  // print dialog; false, after telling the player why, when nothing was printed.
  bool printOn(QPrinter& printer);
  // Deals the puzzles and writes them as a PDF file at `path`; false, after
  // telling the player why, when the file was not written.
  bool saveAs(const std::filesystem::path& path);

 signals:
  // The help item (F1): the help library shows this topic.
  void helpRequested(int topic = kHelpTopic);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void createControls();
  void onPrintClicked();
  void onSaveClicked();
  // The puzzles of one print; none, after telling the player, when the type
  // gives no puzzle with one solution at the level.
  std::vector<PrintedPuzzle> deal();
  SheetLayout sheetLayout() const;
  void refuse(const std::string& message);

  GameDefinition definition_;
  int level_ = 0;
  std::function<void(QWidget*)> translate_;
  TextLookup texts_;
  std::optional<std::uint32_t> seed_;

  QLabel* gameTypeLabel_ = nullptr;
  QSpinBox* countBox_ = nullptr;
  QComboBox* perPageBox_ = nullptr;
  QComboBox* paperBox_ = nullptr;
  QPushButton* printButton_ = nullptr;
  QPushButton* pdfButton_ = nullptr;
  QPushButton* closeButton_ = nullptr;
};

}  // namespace pexo::ui
