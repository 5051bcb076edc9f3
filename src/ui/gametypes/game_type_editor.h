// The game-type editor: the player draws a game type on a 5 x 5 board (cages
// by dragging, the sum each label around the board adds up, the diagonals,
// the revealed cells), names it and gives its levels; what must be put right
// is listed as they draw, and each level's figures (deals with one solution,
// their grades) are counted on the second core. Saving writes the type into
// the player's DEF, never over a type that came with the program, and the
// game-type menu lists it at once.
#pragma once

#include <QDialog>
#include <array>
#include <atomic>
#include <filesystem>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

#include "engine/base/folders.h"
#include "engine/gametypes/definition_scan.h"
#include "engine/gametypes/gametype_design.h"
#include "engine/language/text_ids.h"
#include "engine/solver/level_statistics.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTimer;

namespace pexo::ui {

class DesignBoard;
class GradeBars;

class GameTypeEditor : public QDialog {
  Q_OBJECT

 public:
  // The help page about the editor.
  static constexpr int kHelpTopic = 12;

  GameTypeEditor(Folders folders, std::function<void(QWidget*)> translate, TextLookup texts,
                 QWidget* owner = nullptr);
  ~GameTypeEditor() override;

  // Starts an empty type, with a new number.
  void newType();
  // Reads a game-type file into the editor; false, after telling the player,
  // when it cannot be read or drawn as cages.
  bool openFile(const std::filesystem::path& path);
  // Save: over the type's own file when it is the player's, otherwise into a
  // new file. Save as new: a new file with a new number. Each returns the
  // file written; nothing, after telling the player why, when the type is
  // not ready or the write failed.
  std::optional<std::filesystem::path> save();
  std::optional<std::filesystem::path> saveAsNew();

  const GameTypeDesign& design() const { return design_; }
  const std::vector<DesignProblem>& problems() const { return problems_; }
  bool modified() const { return modified_; }
  DesignBoard* board() const { return board_; }
  // The figures of level 1..5 last counted (deals 0 while counting or not offered).
  const solver::LevelStatistics& figures(int level) const { return figures_[static_cast<std::size_t>(level - 1)]; }
  // Whether figures are still being counted.
  bool counting() const { return counting_; }

  void reject() override;

 signals:
  // A game type was written to `path` (UTF-8 of the path's bytes).
  void gameTypeSaved(const QString& path);
  void helpRequested(int topic = kHelpTopic);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void createControls();
  void createBoardSide();
  void createLevels();
  // The design changed: problems, label boxes, board, figures.
  void changed();
  // Shows the design in every control without counting it as a change.
  void showDesign();
  // What follows from the design: its problems, the board, the label boxes,
  // the list, the status line and the board's spoken name.
  void refreshDerived();
  void refreshLabelBoxes();
  void refreshProblems();
  void refreshStatus();
  // What a screen reader says of the board: the cursor's cell.
  void refreshSpokenBoard();
  void scheduleFigures();
  void startFigures();
  void stopFigures();
  void showFigures(int level, const solver::LevelStatistics& figures);
  void onCellPressed(int cell);
  void onCellDragged(int cell);
  void onCellReleased(int cell, bool moved);
  void onAddRequested(int cell);
  void onNewCageRequested(int cell);
  void onRevealToggled(int cell);
  void onLevelChanged(int level);
  void onRevealKindChanged();
  void fillOpenMenu();
  // The installed types, read again from the DEF folders.
  void listTypes();
  std::vector<std::int64_t> allIds() const;
  std::vector<std::int64_t> otherIds() const;
  // Writes `design` into `file` when it has no problem against `otherIds`,
  // and makes it the editor's; the old file is intact when the write fails.
  std::optional<std::filesystem::path> writeTo(const std::filesystem::path& file, const GameTypeDesign& design,
                                               const std::vector<std::int64_t>& otherIds);
  // True when there are no unsaved changes or the player lets them go.
  bool mayDiscard();
  void message(int textId, const QString& value, bool warning);
  QString text(int id) const;
  // A text with its one placeholder filled.
  QString filled(int id, const QString& value) const;

  Folders folders_;
  std::function<void(QWidget*)> translate_;
  TextLookup texts_;

  GameTypeDesign design_;
  std::vector<DesignProblem> problems_;
  std::vector<GameTypeItem> types_;
  std::optional<std::filesystem::path> file_;  // where the type was read or saved
  bool modified_ = false;
  char currentCage_ = 0;
  bool pressWasInCage_ = false;
  QString savedNote_;  // the last save's message, shown until the next change

  std::array<solver::LevelStatistics, kDifficultyLevels> figures_{};
  bool counting_ = false;
  int generation_ = 0;
  std::atomic<bool> stopFigures_{false};
  std::thread figuresThread_;
  QTimer* figuresTimer_ = nullptr;

  DesignBoard* board_ = nullptr;
  std::array<std::array<QComboBox*, kSideItems>, kSideCount> labelBoxes_{};
  QCheckBox* diagonal1Box_ = nullptr;
  QCheckBox* diagonal2Box_ = nullptr;
  QRadioButton* drawCagesRadio_ = nullptr;
  QRadioButton* drawPatternRadio_ = nullptr;
  QLineEdit* nameEdit_ = nullptr;
  QLineEdit* idEdit_ = nullptr;
  QRadioButton* randomRevealRadio_ = nullptr;
  QRadioButton* patternRevealRadio_ = nullptr;
  std::array<QCheckBox*, kDifficultyLevels> levelBoxes_{};
  std::array<QSpinBox*, kDifficultyLevels> levelCells_{};
  std::array<QLabel*, kDifficultyLevels> levelSingle_{};
  std::array<GradeBars*, kDifficultyLevels> levelGrades_{};
  QListWidget* problemList_ = nullptr;
  QLabel* statusLabel_ = nullptr;
  QMenu* openMenu_ = nullptr;
  QPushButton* saveButton_ = nullptr;
};

}  // namespace pexo::ui
