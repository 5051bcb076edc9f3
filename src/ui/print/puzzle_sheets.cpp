#include "ui/print/puzzle_sheets.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLocale>
#include <QMarginsF>
#include <QPagedPaintDevice>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>
#include <algorithm>
#include <array>
#include <cstddef>
#include <functional>
#include <span>

#include "engine/base/file_io.h"
#include "engine/base/global.h"
#include "engine/game/new_puzzle.h"
#include "engine/language/language.h"
#include "ui/app/qt_text.h"

namespace pexo::ui {
namespace {

constexpr std::size_t At(int k) { return static_cast<std::size_t>(k); }

// Sizes on paper, in millimetres.
constexpr double kPageMargin = 12;
constexpr double kPuzzleGap = 8;        // between two puzzles of a page
constexpr double kCaptionHeight = 7;    // the caption line over a board
constexpr double kCaptionFont = 3.8;
constexpr double kLargestCell = 15;
constexpr double kWall = 0.8;           // walls and the outline of a board
constexpr double kThinLine = 0.2;       // the lines between cells
constexpr double kHeadingHeight = 12;   // the heading of a solution page
constexpr double kHeadingFont = 5;
constexpr double kSolutionCell = 4.6;
constexpr double kSolutionWall = 0.45;
constexpr double kSolutionThinLine = 0.12;
constexpr double kSolutionNumberHeight = 4.5;
constexpr double kSolutionNumberFont = 3;
constexpr double kSolutionGap = 7;
// The band of sums around a board, in cells: the side sums beside the rows,
// the top and bottom sums over and under the columns, the diagonal sums in
// the top corners, as the game's board has them.
constexpr double kSumBand = 0.8;
// Text heights, in cells.
constexpr double kDigitFont = 0.6;
constexpr double kSumFont = 0.42;

const QColor kThinColour(0x80, 0x80, 0x80);

// Text in the program's face (Tahoma, with DejaVu Sans standing in where the
// system lacks it) at a height in device units.
QFont PaperFont(double height, bool bold) {
  QFont font;
  font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans")});
  font.setPixelSize(std::max(1, qRound(height)));
  font.setBold(bold);
  return font;
}

// What a board is drawn with, in device units.
struct BoardStyle {
  double wall = 0;
  double thinLine = 0;
  QFont given;  // revealed digits
  QFont other;  // the rest of a solution
};

// The 5 x 5 grid in `board`: thin lines between the cells, the walls of the
// type and the outline, then the digits of `digits` (revealed ones in their
// own font).
void DrawBoard(QPainter& painter, const QRectF& board, const BoardDressing& dressing, const Grid& digits,
               const Grid& givens, const BoardStyle& style) {
  const double cell = board.width() / kBoardSize;
  const double x0 = board.left(), y0 = board.top();
  for (int k = 1; k < kBoardSize; ++k) {
    painter.fillRect(QRectF(x0 + k * cell - style.thinLine / 2, y0, style.thinLine, board.height()), kThinColour);
    painter.fillRect(QRectF(x0, y0 + k * cell - style.thinLine / 2, board.width(), style.thinLine), kThinColour);
  }
  // A wall runs along its line over the whole cell and half its thickness
  // beyond, so walls meet at the corners without gaps. DressBoard lists the
  // walls in the order of WallShapes().
  const std::vector<WallShape>& shapes = WallShapes();
  const double w = style.wall;
  for (std::size_t i = 0; i < shapes.size() && i < dressing.walls.size(); ++i) {
    if (!dressing.walls[i].visible) continue;
    const WallShape& s = shapes[i];
    if (s.horizontal)
      painter.fillRect(QRectF(x0 + (s.cell - 1) * cell - w / 2, y0 + s.line * cell - w / 2, cell + w, w), Qt::black);
    else
      painter.fillRect(QRectF(x0 + (s.line - 1) * cell - w / 2, y0 + (s.cell - 1) * cell - w / 2, w, cell + w),
                       Qt::black);
  }
  const QRectF outline = board.adjusted(-w / 2, -w / 2, w / 2, w / 2);
  painter.fillRect(QRectF(outline.left(), outline.top(), outline.width(), w), Qt::black);
  painter.fillRect(QRectF(outline.left(), outline.bottom() - w, outline.width(), w), Qt::black);
  painter.fillRect(QRectF(outline.left(), outline.top(), w, outline.height()), Qt::black);
  painter.fillRect(QRectF(outline.right() - w, outline.top(), w, outline.height()), Qt::black);

  painter.setPen(Qt::black);
  for (int i = 0; i < kCellCount; ++i) {
    const int digit = digits[At(i)];
    if (digit == 0) continue;
    painter.setFont(givens[At(i)] != 0 ? style.given : style.other);
    const QRectF box(x0 + (i % kBoardSize) * cell, y0 + (i / kBoardSize) * cell, cell, cell);
    painter.drawText(box, Qt::AlignCenter, QString::number(digit));
  }
}

QString SumOf(const PrintedPuzzle& puzzle, std::string_view label) {
  const auto found = puzzle.sums.find(std::string(label));
  return found == puzzle.sums.end() ? QString() : ToQString(found->second);
}

// A puzzle in `slot`: its caption, and under it the board with the sums
// around it, as large as the slot allows up to kLargestCell, centred.
void DrawPuzzle(QPainter& painter, const QRectF& slot, const PrintedPuzzle& puzzle, double mm) {
  const double captionHeight = kCaptionHeight * mm;
  const double span = kBoardSize + 2 * kSumBand;
  const double cell =
      std::min({slot.width() / span, (slot.height() - captionHeight) / span, kLargestCell * mm});
  const double band = kSumBand * cell;
  const double blockWidth = span * cell, blockHeight = captionHeight + span * cell;
  const QPointF corner(slot.center().x() - blockWidth / 2, slot.center().y() - blockHeight / 2);
  const QRectF board(corner.x() + band, corner.y() + captionHeight + band, kBoardSize * cell, kBoardSize * cell);

  const QFont captionFont = PaperFont(kCaptionFont * mm, false);
  painter.setFont(captionFont);
  painter.setPen(Qt::black);
  const QRectF captionBox(corner.x(), corner.y(), blockWidth, captionHeight);
  const QString caption =
      QFontMetricsF(captionFont, painter.device()).elidedText(puzzle.caption, Qt::ElideRight, blockWidth);
  painter.drawText(captionBox, Qt::AlignHCenter | Qt::AlignTop, caption);

  DrawBoard(painter, board, puzzle.dressing, puzzle.board.givens, puzzle.board.givens,
            {kWall * mm, kThinLine * mm, PaperFont(kDigitFont * cell, true), PaperFont(kDigitFont * cell, true)});

  // The sums: every label the type shows, with the caption the game gives it.
  painter.setFont(PaperFont(kSumFont * cell, true));
  painter.setPen(Qt::black);
  const std::array<SideLabelPlace, kSideLabelCount>& places = SideLabelPlaces();
  for (std::size_t i = 0; i < places.size() && i < puzzle.dressing.sideLabels.size(); ++i) {
    if (!puzzle.dressing.sideLabels[i].visible) continue;
    const SideLabelPlace& place = places[i];
    const double along = place.item * cell;
    QRectF box;
    switch (place.side) {
      case Side::Left: box = QRectF(board.left() - band, board.top() + along, band, cell); break;
      case Side::Right: box = QRectF(board.right(), board.top() + along, band, cell); break;
      case Side::Top: box = QRectF(board.left() + along, board.top() - band, cell, band); break;
      case Side::Bottom: box = QRectF(board.left() + along, board.bottom(), cell, band); break;
    }
    painter.drawText(box, Qt::AlignCenter, SumOf(puzzle, place.name));
  }
  // A diagonal's sum stands in the corner its diagonal starts from, with a
  // short stroke pointing along the diagonal into the board.
  const std::pair<const LabelDressing*, bool> diagonals[] = {{&puzzle.dressing.diagonal1, true},
                                                             {&puzzle.dressing.diagonal2, false}};
  for (const auto& [diagonal, left] : diagonals) {
    if (!diagonal->visible) continue;
    const QPointF start = left ? board.topLeft() : board.topRight();
    const double out = left ? -1 : 1;
    const QRectF box(left ? start.x() - band : start.x(), start.y() - band, band, band);
    painter.drawText(box.translated(out * band * 0.18, -band * 0.18), Qt::AlignCenter, SumOf(puzzle, diagonal->name));
    painter.setPen(QPen(kThinColour, kThinLine * mm * 1.5));
    painter.drawLine(QPointF(start.x() + out * band * 0.35, start.y() - band * 0.35),
                     QPointF(start.x() - out * band * 0.05, start.y() + band * 0.05));
    painter.setPen(Qt::black);
  }
}

// The solution pages: the heading, then every puzzle's square small under
// its number, its revealed digits bold, as many to a row and a page as fit.
void DrawSolutions(QPainter& painter, const QRectF& area, const std::vector<PrintedPuzzle>& puzzles,
                   const SheetLayout& layout, double mm, const std::function<void()>& newPage) {
  const double side = kBoardSize * kSolutionCell * mm;
  const double pitchX = side + kSolutionGap * mm;
  const double pitchY = kSolutionNumberHeight * mm + side + kSolutionGap * mm;
  const double top = kHeadingHeight * mm;
  const int columns = std::max(1, static_cast<int>((area.width() + kSolutionGap * mm) / pitchX));
  const int rows = std::max(1, static_cast<int>((area.height() - top + kSolutionGap * mm) / pitchY));
  const int perPage = columns * rows;
  // The columns are centred across the page.
  const double left = area.left() + (area.width() - (columns * pitchX - kSolutionGap * mm)) / 2;
  const BoardStyle style{kSolutionWall * mm, kSolutionThinLine * mm, PaperFont(kDigitFont * kSolutionCell * mm, true),
                         PaperFont(kDigitFont * kSolutionCell * mm, false)};
  const QFont headingFont = PaperFont(kHeadingFont * mm, true);
  const QFont numberFont = PaperFont(kSolutionNumberFont * mm, false);

  for (std::size_t i = 0; i < puzzles.size(); ++i) {
    const int onPage = static_cast<int>(i % static_cast<std::size_t>(perPage));
    if (onPage == 0) {
      newPage();
      painter.setFont(headingFont);
      painter.setPen(Qt::black);
      painter.drawText(QRectF(area.left(), area.top(), area.width(), top), Qt::AlignLeft | Qt::AlignTop,
                       layout.solutionsTitle);
    }
    const double x = left + (onPage % columns) * pitchX;
    const double y = area.top() + top + (onPage / columns) * pitchY;
    const PrintedPuzzle& puzzle = puzzles[i];
    painter.setFont(numberFont);
    painter.setPen(Qt::black);
    painter.drawText(QRectF(x, y, side, kSolutionNumberHeight * mm), Qt::AlignLeft | Qt::AlignTop,
                     QString::number(puzzle.number));
    DrawBoard(painter, QRectF(x, y + kSolutionNumberHeight * mm, side, side), puzzle.dressing,
              puzzle.board.solution, puzzle.board.givens, style);
  }
}

}  // namespace

QPageSize::PageSizeId PageSizeOf(Paper paper) { return paper == Paper::Letter ? QPageSize::Letter : QPageSize::A4; }

Paper PaperOfLocale(const QLocale& locale) {
  return locale.measurementSystem() == QLocale::ImperialUSSystem ? Paper::Letter : Paper::A4;
}

void PreparePage(QPagedPaintDevice& device, Paper paper) {
  device.setPageSize(QPageSize(PageSizeOf(paper)));
  device.setPageMargins(QMarginsF(kPageMargin, kPageMargin, kPageMargin, kPageMargin), QPageLayout::Millimeter);
}

bool DrawPuzzleSheets(QPagedPaintDevice& device, const std::vector<PrintedPuzzle>& puzzles,
                      const SheetLayout& layout) {
  QPainter painter;
  if (!painter.begin(&device)) return false;
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  const double mm = device.logicalDpiX() / 25.4;
  // The painter's origin is the top left of the printable area.
  const QRectF area(0, 0, device.width(), device.height());
  bool firstPage = true;
  const std::function<void()> newPage = [&] {
    if (!firstPage) device.newPage();
    firstPage = false;
  };

  const int columns = 2, rows = layout.perPage == 4 ? 2 : 3;
  const double gap = kPuzzleGap * mm;
  const double slotWidth = (area.width() - (columns - 1) * gap) / columns;
  const double slotHeight = (area.height() - (rows - 1) * gap) / rows;
  for (std::size_t i = 0; i < puzzles.size(); ++i) {
    const int onPage = static_cast<int>(i % static_cast<std::size_t>(columns * rows));
    if (onPage == 0) newPage();
    const QRectF slot(area.left() + (onPage % columns) * (slotWidth + gap),
                      area.top() + (onPage / columns) * (slotHeight + gap), slotWidth, slotHeight);
    DrawPuzzle(painter, slot, puzzles[i], mm);
  }
  DrawSolutions(painter, area, puzzles, layout, mm, newPage);
  return painter.end();
}

std::vector<PrintedPuzzle> DealPrintedPuzzles(const GameDefinition& definition, int level, int count,
                                              std::uint32_t seed, const TextLookup& texts) {
  const int at = std::clamp(level, 0, kDifficultyLevels - 1);
  const int reveal = ParseDifficulties(definition.difficulties)[At(at)];
  const BoardDressing dressing = DressBoard(definition);
  const std::string levelName = texts(text_id::LevelNames[At(at)]);
  const std::string captionText = texts(text_id::PrintedPuzzleCaption);

  std::vector<PrintedPuzzle> printed;
  int number = 0;
  for (DealtPuzzle& dealt : DealSingleSolutionPuzzles(ToPuzzleRules(definition), reveal, count, seed)) {
    PrintedPuzzle& puzzle = printed.emplace_back();
    puzzle.number = ++number;
    const std::string numberText = std::to_string(number);
    puzzle.caption = ToQString(FillPlaceholders(captionText, {definition.name, levelName, numberText}));
    puzzle.board = dealt.board;
    for (LabelCaption& sum : dealt.sums.captions) puzzle.sums[sum.name] = std::move(sum.caption);
    puzzle.dressing = dressing;
  }
  return printed;
}

QByteArray PuzzleSheetsPdf(const std::vector<PrintedPuzzle>& puzzles, const SheetLayout& layout, Paper paper,
                           const QString& title) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QPdfWriter writer(&buffer);
  PreparePage(writer, paper);
  writer.setTitle(title);
  writer.setCreator(ToQString(constants::ProgramTitle));
  if (!DrawPuzzleSheets(writer, puzzles, layout)) return {};
  return bytes;
}

void SavePuzzleSheetsPdf(const std::filesystem::path& path, const std::vector<PrintedPuzzle>& puzzles,
                         const SheetLayout& layout, Paper paper, const QString& title) {
  const QByteArray pdf = PuzzleSheetsPdf(puzzles, layout, paper, title);
  if (pdf.isEmpty()) throw InOutError("The puzzle sheets could not be drawn");
  WriteFileReplacing(path, std::span(reinterpret_cast<const std::uint8_t*>(pdf.constData()),
                                     static_cast<std::size_t>(pdf.size())));
}

std::unique_ptr<QGuiApplication> ApplicationForPrinting(int& argc, char** argv) {
  if (QCoreApplication::instance()) return nullptr;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  return std::make_unique<QGuiApplication>(argc, argv);
}

}  // namespace pexo::ui
