// The pixels of the main board: the wall segments and sum labels stand where
// the cells of their rows and columns are.
#include <QTest>

#include "ui/game/board_layout.h"

using namespace pexo;
using namespace pexo::ui;

namespace {

// The cells of the board page: columns and rows in pixels.
constexpr std::array<int, 5> kCellX = {48, 101, 156, 211, 265};
constexpr std::array<int, 5> kCellW = {49, 51, 51, 50, 52};
constexpr std::array<int, 5> kCellY = {70, 117, 165, 212, 259};
constexpr int kCellH = 42;

QByteArray Name(std::string_view name) { return QByteArray(name.data(), static_cast<qsizetype>(name.size())); }

}  // namespace

class BoardLayoutTest : public QObject {
  Q_OBJECT

 private slots:
  void wallSegmentsLieOnTheBordersOfTheirCells() {
    for (const WallShape& w : WallShapes()) {
      const QRect r = WallRect(w);
      const QByteArray name = Name(w.name);
      if (w.horizontal) {
        // Spans the whole width of its column...
        const int c = w.cell - 1;
        QVERIFY2(r.x() <= kCellX[c], name);
        QVERIFY2(r.x() + r.width() >= kCellX[c] + kCellW[c], name);
        QVERIFY2(r.width() < 70, name);
        // ...between the row above the line and the row below it.
        if (w.line > 0) QVERIFY2(r.y() >= kCellY[w.line - 1] + kCellH, name);
        if (w.line < 5) QVERIFY2(r.y() + r.height() <= kCellY[w.line], name);
        if (w.line == 0) QVERIFY2(r.y() + r.height() <= kCellY[0], name);
        if (w.line == 5) QVERIFY2(r.y() >= kCellY[4] + kCellH, name);
      } else {
        const int row = w.cell - 1;
        QVERIFY2(r.y() <= kCellY[row], name);
        QVERIFY2(r.y() + r.height() >= kCellY[row] + kCellH, name);
        QVERIFY2(r.height() < 60, name);
        if (w.line > 1) QVERIFY2(r.x() >= kCellX[w.line - 2] + kCellW[w.line - 2] - 1, name);
        if (w.line < 6) QVERIFY2(r.x() + r.width() <= kCellX[w.line - 1] + 1, name);
        if (w.line == 6) QVERIFY2(r.x() >= kCellX[4] + kCellW[4], name);
      }
    }
    // The layout's own numbers for the corners.
    QCOMPARE(WallRect(WallShapes()[0]).x(), 44);
    QCOMPARE(WallRect(WallShapes()[0]).y(), 66);
    QCOMPARE(WallRect(WallShapes()[0]).width(), 57);
    QCOMPARE(WallRect(WallShapes()[59]).x(), 317);
    QCOMPARE(WallRect(WallShapes()[59]).y(), 255);
  }

  void sideLabelsStandBesideTheirRowOrColumn() {
    for (const SideLabelPlace& p : SideLabelPlaces()) {
      const QRect r = SideLabelRect(p.side, p.item);
      const QByteArray name = Name(p.name);
      const int middleX = r.x() + r.width() / 2, middleY = r.y() + r.height() / 2;
      switch (p.side) {
        case Side::Left:
        case Side::Right:
          QVERIFY2(middleY >= kCellY[p.item], name);
          QVERIFY2(middleY <= kCellY[p.item] + kCellH, name);
          if (p.side == Side::Left) QVERIFY2(r.x() + r.width() <= kCellX[0], name);
          if (p.side == Side::Right) QVERIFY2(r.x() >= kCellX[4] + kCellW[4], name);
          break;
        case Side::Top:
        case Side::Bottom:
          QVERIFY2(middleX >= kCellX[p.item], name);
          QVERIFY2(middleX <= kCellX[p.item] + kCellW[p.item], name);
          if (p.side == Side::Top) QVERIFY2(r.y() + r.height() <= kCellY[0], name);
          if (p.side == Side::Bottom) QVERIFY2(r.y() >= kCellY[4] + kCellH - 1, name);
          break;
      }
    }
  }

  // Both grids keep their cells inside the outline, row by row, apart from
  // each other.
  void gridCellsLieInsideTheFrameInOrder() {
    for (const GridLayout* layout : {&MainBoardLayout(), &SolutionGridLayout()})
      for (int i = 0; i < kCellCount; ++i) {
        const QRect cell = layout->cells[static_cast<std::size_t>(i)];
        QVERIFY(layout->frame.contains(cell));
        if (i % kBoardSize > 0) QVERIFY(cell.left() > layout->cells[static_cast<std::size_t>(i - 1)].right());
        if (i >= kBoardSize) QVERIFY(cell.top() > layout->cells[static_cast<std::size_t>(i - kBoardSize)].bottom());
      }
  }
};

QTEST_APPLESS_MAIN(BoardLayoutTest)
#include "board_layout_test.moc"
