// The settings dialog. Its controls are the user's settings (the three of the
// classic game, then the two extras below them); the other values of the
// settings file live beside them for the whole run. The file is read when the
// dialog is created and written when it is destroyed.
#pragma once

#include <QDialog>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/base/datetime.h"
#include "engine/formats/settings_store.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace pexo::ui {

class SettingsDialog : public QDialog {
  Q_OBJECT

 public:
  // Reads the settings file (SettingsFilePath) into the controls; a missing
  // or unreadable file gives the defaults without a message. `now` stamps the
  // defaults and every save; `translate` runs when the dialog is shown.
  SettingsDialog(std::filesystem::path settingsFile, std::function<void(QWidget*)> translate,
                 std::function<DateTime()> now = &pexo::Now, QWidget* owner = nullptr);
  // Saves the settings; a file that cannot be written leaves the old one whole.
  ~SettingsDialog() override;

  // The user's settings, read from the controls.
  bool uniqueSquares() const;
  bool checkUpdates() const;
  // Greys the check at start out in a copy the package manager updates; the
  // setting itself is kept as it is.
  void offerUpdateCheck(bool offered);
  std::string playerName() const;
  // The extras: deal only puzzles with a single solution, and the strict
  // check of every shown sum.
  bool singleSolution() const;
  bool strictCheck() const;
  bool digitHighlight() const;
  bool marksFollowEntries() const;
  bool markConflicts() const;

  // The values kept between runs besides the controls: best time, language
  // index, help window, update-check lists. The user settings in it are
  // kept in step with the controls, which win when the file is written.
  Settings& settings() { return settings_; }
  const Settings& settings() const { return settings_; }
  // What the load found: no file, a file read, or a damaged file replaced by
  // the defaults.
  SettingsFileState loadState() const { return loadState_; }

  // Writes the settings file now with the controls' values. Throws
  // InOutError when it cannot be written.
  void saveSettings();

 signals:
  // The help item (F1): the help library shows this topic.
  void helpRequested(int topic = 3);
  // A check box was switched or the name edited; the program pushes the
  // settings to the game at once (the window size waits for the next start).
  void changed();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void createControls();
  void createPopupMenu();
  void loadSettings();
  void onHelpTriggered();

  std::filesystem::path settingsPath_;
  std::function<void(QWidget*)> translate_;
  std::function<DateTime()> now_;
  Settings settings_;
  SettingsFileState loadState_ = SettingsFileState::Missing;

  QCheckBox* uniqueSquaresBox_ = nullptr;
  QCheckBox* checkUpdatesBox_ = nullptr;
  // The digit highlight.
  QCheckBox* digitHighlightBox_ = nullptr;
  // A digit removes the pencil marks of its row and column.
  QCheckBox* marksFollowEntriesBox_ = nullptr;
  // Conflicts drawn in a colour of their own on the board.
  QCheckBox* markConflictsBox_ = nullptr;
  // The windows' size at the next start.
  QLabel* windowScaleLabel_ = nullptr;
  QComboBox* windowScaleBox_ = nullptr;
  QLabel* nameLabel_ = nullptr;
  QLineEdit* nameEdit_ = nullptr;
  QPushButton* closeButton_ = nullptr;
  QCheckBox* singleSolutionBox_ = nullptr;
  QCheckBox* strictCheckBox_ = nullptr;
};

}  // namespace pexo::ui
