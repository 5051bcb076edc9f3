// The updater's window: while the updater waits for the game to end, fetches
// and installs, it shows the step, the file being fetched and a bar, in the
// game's language. The work runs on a thread of its own and reports to the
// window through its event queue; without a display the work runs alone.
#pragma once

#include <QWidget>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/language/language.h"
#include "engine/update/installer.h"

class QCloseEvent;
class QLabel;
class QProgressBar;

namespace pexo::updater {

// What the updater does; it reports its steps to `progress`.
using UpdaterWork = std::function<void(const update::UpdateProgress& progress)>;

// Makes the game's language of `programFolder` current: the one its settings
// (DAT/nastavenia.dat) name, or the one the game itself would fall back to.
void LoadGameLanguage(Language& language, const std::filesystem::path& programFolder);

class UpdaterWindow : public QWidget {
 public:
  // The language stays the window's until it is gone.
  explicit UpdaterWindow(const Language& language);

  // Shows a step of the work, as UpdateProgress tells it.
  void showStep(update::UpdateStep step, const std::string& name, std::uint64_t done, std::uint64_t total);

  // Shows the window and runs `work` on a thread of its own until it ends;
  // the player cannot close the window meanwhile. Returns with the window
  // closed; an exception of the work is thrown on from here.
  void run(const UpdaterWork& work);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  // The text `id`, or nothing when no language file holds it.
  QString languageText(int id) const;

  const Language& language_;
  QLabel* step_ = nullptr;
  QProgressBar* bar_ = nullptr;
  bool working_ = false;
};

// Runs `work` under the updater's window when the window system can show one
// (`programName` is the process's argv[0]), or as it is without a display.
void RunWithWindow(const std::filesystem::path& programFolder, const char* programName, const UpdaterWork& work);

}  // namespace pexo::updater
