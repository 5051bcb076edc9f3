// Shows the statistics window over a history of sample wins in the language
// given and saves a picture of it, for screenshots: four months of a player
// getting quicker at Riadky (medium and hard, a few wins of an older copy,
// puzzles of the day among them) and some wins of two more types. Numbers and
// dates follow the locale of the environment (LC_ALL).
//
//   statistics_window <program folder> <language index> <picture.png>
#include <QApplication>
#include <QPixmap>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>

#include "engine/base/global.h"
#include "engine/formats/history.h"
#include "engine/language/language.h"
#include "ui/app/artwork.h"
#include "ui/app/fonts.h"
#include "ui/history/statistics_window.h"
#include "ui/language/translate_window.h"

namespace {

void WriteSampleHistory(const std::filesystem::path& file) {
  pexo::Random random(7);
  const pexo::DateTime first = pexo::EncodeDateTime({2026, 1, 5, 18});
  for (int day = 0; day < 120; ++day) {
    const int wins = static_cast<int>(random.Below(3));
    for (int n = 0; n < wins; ++n) {
      pexo::HistoryRecord r;
      const std::uint32_t kind = random.Below(10);
      r.gameTypeId = kind < 7 ? 4 : kind < 9 ? 5 : 11;
      r.gameName = kind < 7 ? "Riadky" : kind < 9 ? "Kríž" : "Malé klietky";
      r.playerName = "Jana";
      r.level = day < 10 ? 0 : 2 + static_cast<int>(random.Below(2));
      r.dailyPuzzle = n == 0 && day % 7 == 3;
      // Quicker with practice, slower at the hard level.
      const double minutes = std::max(2.5, 14.0 - day / 12.0) + (r.level == 3 ? 3 : 0) + random.Below(300) / 60.0;
      r.duration = pexo::MsToDays(static_cast<std::int64_t>(minutes * 60'000));
      r.finishedAt = first + day + n * 0.05;
      r.errorCount = random.Below(4) == 0 ? random.Below(5) : 0;
      r.hintsTaken = random.Below(6) == 0 ? 1 + random.Below(2) : 0;
      r.solutionShown = random.Below(30) == 0;
      pexo::AppendHistoryRecord(file, r);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 4) return 2;
  pexo::ui::LoadProgramFonts();
  QApplication::setWindowIcon(pexo::ui::ProgramIcon());
  pexo::Language language(argv[1]);
  language.LoadLanguage(std::atoi(argv[2]));
  QTemporaryDir dir;
  const std::filesystem::path history = std::filesystem::path(dir.path().toStdString()) / "hry.dat";
  WriteSampleHistory(history);
  pexo::ui::StatisticsWindow window(
      history, [&language](QWidget* w) { pexo::ui::TranslateWindow(w, language); },
      [&language](int id) { return language.LanguageText(id); });
  window.setCurrentGame(4, "Riadky", 2);
  window.show();
  QApplication::processEvents();
  return window.grab().save(QString::fromLocal8Bit(argv[3])) ? 0 : 1;
}
