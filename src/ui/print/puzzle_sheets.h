// Puzzles on paper: pages of puzzles of one game type, each board with its
// walls, the sums around it as the game shows them, its revealed digits and a
// caption, then the solutions small on the last pages. Drawn on any paged
// device (a printer, a PDF writer) without a window, so the game's print
// dialog and the maker's command line print the same sheets.
#pragma once

#include <QByteArray>
#include <QPageSize>
#include <QString>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/board/board.h"
#include "engine/gametypes/game_definition.h"
#include "engine/language/text_ids.h"

class QGuiApplication;
class QLocale;
class QPagedPaintDevice;

namespace pexo::ui {

// One puzzle as the paper shows it.
struct PrintedPuzzle {
  QString caption;  // above the board: game type, level and number
  int number = 0;   // beside its solution
  Board board;      // the solution and the revealed cells
  // The sum captions by label name ("Label25", "Label8"), as the board shows them.
  std::map<std::string, std::string> sums;
  // Which sum labels, walls and diagonal sums the game type shows.
  BoardDressing dressing;
};

enum class Paper { A4, Letter };
QPageSize::PageSizeId PageSizeOf(Paper paper);
// Letter where the locale measures in the US system, A4 everywhere else.
Paper PaperOfLocale(const QLocale& locale);

// Sets the paper on a printer or PDF writer, with the margins the sheets are
// laid out for.
void PreparePage(QPagedPaintDevice& device, Paper paper);

inline constexpr int kFewestPrintedPuzzles = 1, kMostPrintedPuzzles = 60;

struct SheetLayout {
  int perPage = 6;         // 4 (two by two) or 6 (two by three); any other number counts as 6
  QString solutionsTitle;  // the heading of the solution pages
};

// Draws the puzzle pages and then the solution pages on `device`, whose page
// size and margins are set: a page for each `layout.perPage` puzzles, the
// solutions as many to a page as fit. False when the device cannot be
// painted on (a printer that refuses the job, a file that cannot be opened).
bool DrawPuzzleSheets(QPagedPaintDevice& device, const std::vector<PrintedPuzzle>& puzzles,
                      const SheetLayout& layout);

// Deals `count` puzzles of the game type at `level` (0 .. 4) from `seed`, each
// with one solution (DealSingleSolutionPuzzles), captioned in the language
// of `texts`. Fewer puzzles only when the type and level give none with one
// solution.
std::vector<PrintedPuzzle> DealPrintedPuzzles(const GameDefinition& definition, int level, int count,
                                              std::uint32_t seed, const TextLookup& texts);

// The sheets as a PDF document on `paper`, with `title` in its properties.
// Empty when it cannot be made.
QByteArray PuzzleSheetsPdf(const std::vector<PrintedPuzzle>& puzzles, const SheetLayout& layout, Paper paper,
                           const QString& title);

// PuzzleSheetsPdf written to `path` (WriteFileReplacing). Throws InOutError
// when the document cannot be made or the file cannot be written.
void SavePuzzleSheetsPdf(const std::filesystem::path& path, const std::vector<PrintedPuzzle>& puzzles,
                         const SheetLayout& layout, Paper paper, const QString& title);

// The application object a program without windows needs to draw sheets:
// none when one exists; otherwise one on the platform QT_QPA_PLATFORM names,
// the offscreen one when it names none, since paper needs no screen.
std::unique_ptr<QGuiApplication> ApplicationForPrinting(int& argc, char** argv);

}  // namespace pexo::ui
