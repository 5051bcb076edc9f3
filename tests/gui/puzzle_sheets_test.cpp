// Puzzles on paper: the sheets read back from their PDF with pdftotext show
// the puzzles the engine deals from the seed (caption, sums and revealed
// digits in their rows and columns, then the solutions); the print dialog
// writes the sheets it is set to, on the printer or into a file, and says
// why when it cannot; `pexo_puzzle print` prints the same sheets.
#include <QAction>
#include <QComboBox>
#include <QLocale>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <filesystem>

#include "engine/game/new_puzzle.h"
#include "engine/gametypes/game_definition.h"
#include "engine/language/language.h"
#include "gui_support.h"
#include "ui/app/object_names.h"
#include "ui/app/qt_text.h"
#include "ui/print/print_puzzles_dialog.h"
#include "ui/print/puzzle_sheets.h"

using namespace pexo;
using namespace pexo::ui;
using namespace pexo::test;

namespace {

namespace names = object_name::print_puzzles_dialog;

constexpr int kEnglish = 2;
// Uhlopriečky: sums on all four sides and both diagonals.
const std::filesystem::path kDiagonals = std::filesystem::path(PEXO_PROGRAM_DIR) / "DEF" / "uhlopriecky.df5";

struct Word {
  QString text;
  double x = 0, y = 0;  // the centre, in points
};

struct Page {
  double width = 0, height = 0;
  std::vector<Word> words;
};

QString Run(const QString& program, const QStringList& arguments, int* exitCode = nullptr) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForFinished(60000)) return {};
  if (exitCode) *exitCode = process.exitCode();
  return QString::fromUtf8(process.readAllStandardOutput());
}

// Every word of every page with where it stands, as pdftotext reads them.
std::vector<Page> ReadPdf(const QString& file) {
  const QString html = Run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), file, QStringLiteral("-")});
  static const QRegularExpression tag(
      QStringLiteral("<page width=\"([\\d.]+)\" height=\"([\\d.]+)\">|<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" "
                     "xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
  std::vector<Page> pages;
  for (const QRegularExpressionMatch& m : tag.globalMatch(html)) {
    if (!m.captured(1).isEmpty()) {
      pages.push_back({m.captured(1).toDouble(), m.captured(2).toDouble(), {}});
    } else if (!pages.empty()) {
      pages.back().words.push_back({m.captured(7), (m.captured(3).toDouble() + m.captured(5).toDouble()) / 2,
                                    (m.captured(4).toDouble() + m.captured(6).toDouble()) / 2});
    }
  }
  return pages;
}

// The words in reading order: lines from the top (words whose centres lie
// within a few points of the line's first), each from the left.
QStringList ReadingOrder(std::vector<Word> words) {
  std::sort(words.begin(), words.end(), [](const Word& a, const Word& b) { return a.y < b.y; });
  QStringList out;
  for (std::size_t start = 0; start < words.size();) {
    std::size_t end = start;
    while (end < words.size() && words[end].y - words[start].y < 6) ++end;
    std::sort(words.begin() + static_cast<std::ptrdiff_t>(start), words.begin() + static_cast<std::ptrdiff_t>(end),
              [](const Word& a, const Word& b) { return a.x < b.x; });
    for (std::size_t k = start; k < end; ++k) out << words[k].text;
    start = end;
  }
  return out;
}

// What a puzzle shows in reading order: its caption; the main diagonal's
// sum, the top sums and the anti diagonal's; each row's left sum, revealed
// digits and right sum; the bottom sums.
QStringList Shown(const PrintedPuzzle& puzzle) {
  QStringList out = puzzle.caption.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  const auto sum = [&](std::string_view label, bool visible) {
    const auto found = puzzle.sums.find(std::string(label));
    if (visible && found != puzzle.sums.end() && !found->second.empty()) out << ToQString(found->second);
  };
  const auto side = [&](Side s, int item) {
    // The dressing lists the side labels in group order.
    const std::size_t at = static_cast<std::size_t>(static_cast<int>(s) * kSideItems + item);
    const LabelDressing& label = puzzle.dressing.sideLabels[at];
    sum(label.name, label.visible);
  };
  sum(kDiagonal1Label, puzzle.dressing.diagonal1.visible);
  for (int item = 0; item < kSideItems; ++item) side(Side::Top, item);
  sum(kDiagonal2Label, puzzle.dressing.diagonal2.visible);
  for (int row = 1; row <= kBoardSize; ++row) {
    side(Side::Left, row - 1);
    for (int column = 1; column <= kBoardSize; ++column)
      if (const int digit = puzzle.board.givens[static_cast<std::size_t>(CellIndex(row, column))])
        out << QString::number(digit);
    side(Side::Right, row - 1);
  }
  for (int item = 0; item < kSideItems; ++item) side(Side::Bottom, item);
  return out;
}

TextLookup EnglishTexts() {
  auto language = std::make_shared<Language>(PEXO_PROGRAM_DIR);
  language->LoadLanguage(kEnglish);
  return [language](int id) { return language->LanguageText(id); };
}

}  // namespace

class PuzzleSheetsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(),
             "pdftotext (poppler-utils, scripts/setup.sh) is needed");
    const ReadResult<GameDefinition> read = ReadGameDefinition(kDiagonals);
    QVERIFY(read);
    definition_ = *read;
    texts_ = EnglishTexts();
  }

  void init() { dir_ = std::make_unique<QTemporaryDir>(); }
  void cleanup() { StopAnsweringDialogs(); }

  // The command line prints six puzzles of a seed, which the engine deals
  // from that seed; the first page shows them two by three, the second their
  // solutions.
  void printedPuzzlesAreTheDealtOnes() {
    constexpr std::uint32_t kSeed = 2024;
    constexpr int kLevel = 1;
    const std::vector<PrintedPuzzle> puzzles = DealPrintedPuzzles(definition_, kLevel, 6, kSeed, texts_);
    const std::vector<DealtPuzzle> dealt = DealSingleSolutionPuzzles(
        ToPuzzleRules(definition_), ParseDifficulties(definition_.difficulties)[kLevel], 6, kSeed);
    QCOMPARE(puzzles.size(), dealt.size());
    for (std::size_t k = 0; k < puzzles.size(); ++k) {
      QVERIFY(puzzles[k].board == dealt[k].board);
      for (const LabelCaption& c : dealt[k].sums.captions) QCOMPARE(puzzles[k].sums.at(c.name), c.caption);
    }

    const QString pdf = dir_->filePath(QStringLiteral("six.pdf"));
    int exitCode = -1;
    Run(QStringLiteral(PEXO_PUZZLE_TOOL),
        {QStringLiteral("print"), ToQString(kDiagonals.string()), QStringLiteral("--level"),
         QString::number(kLevel + 1), QStringLiteral("--count"), QStringLiteral("6"), QStringLiteral("--seed"),
         QString::number(kSeed), QStringLiteral("--out"), pdf, QStringLiteral("--paper"), QStringLiteral("a4")},
        &exitCode);
    QCOMPARE(exitCode, 0);
    const std::vector<Page> pages = ReadPdf(pdf);
    QCOMPARE(pages.size(), std::size_t{2});

    // Each puzzle in its place: two columns, three rows, inside 12 mm margins.
    const Page& sheet = pages[0];
    const double margin = 12 / 25.4 * 72, rowPitch = (sheet.height - 2 * margin + 8 / 25.4 * 72) / 3;
    for (std::size_t k = 0; k < puzzles.size(); ++k) {
      std::vector<Word> inSlot;
      for (const Word& w : sheet.words)
        if ((w.x > sheet.width / 2) == (k % 2 == 1) && static_cast<std::size_t>((w.y - margin) / rowPitch) == k / 2)
          inSlot.push_back(w);
      QCOMPARE(ReadingOrder(inSlot), Shown(puzzles[k]));
    }

    // The solutions side by side under their numbers, row by row.
    QStringList solutions{ToQString(texts_(text_id::PrintedSolutions))};
    for (const PrintedPuzzle& p : puzzles) solutions << QString::number(p.number);
    for (int row = 0; row < kBoardSize; ++row)
      for (const PrintedPuzzle& p : puzzles)
        for (int column = 0; column < kBoardSize; ++column)
          solutions << QString::number(p.board.solution[static_cast<std::size_t>(row * kBoardSize + column)]);
    QCOMPARE(ReadingOrder(pages[1].words), solutions);
  }

  // The dialog's choices reach the paper: the number of puzzles, four or six
  // to a page, the paper size; from the Save button through the file dialog
  // or on a printer.
  void dialogPrintsWhatItIsSetTo_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("perPage");
    QTest::addColumn<int>("paper");
    QTest::addColumn<bool>("printer");
    QTest::addColumn<int>("pages");
    QTest::addColumn<QString>("size");
    QTest::newRow("one, A4, file") << 1 << 4 << 0 << false << 2 << "(A4)";
    QTest::newRow("nine by four, Letter, file") << 9 << 4 << 1 << false << 4 << "(letter)";
    QTest::newRow("nine by six, A4, printer") << 9 << 6 << 0 << true << 3 << "(A4)";
    QTest::newRow("sixty by six, Letter, printer") << 60 << 6 << 1 << true << 12 << "(letter)";
  }

  void dialogPrintsWhatItIsSetTo() {
    QFETCH(int, count);
    QFETCH(int, perPage);
    QFETCH(int, paper);
    QFETCH(bool, printer);
    QFETCH(int, pages);
    QFETCH(QString, size);
    PrintPuzzlesDialog dialog(definition_, 2, {}, texts_);
    dialog.setSeed(7);
    dialog.findChild<QSpinBox*>(names::kCountBox)->setValue(count);
    auto* perPageBox = dialog.findChild<QComboBox*>(names::kPerPageBox);
    perPageBox->setCurrentIndex(perPageBox->findText(QString::number(perPage)));
    dialog.findChild<QComboBox*>(names::kPaperBox)->setCurrentIndex(paper);
    QCOMPARE(dialog.count(), count);
    QCOMPARE(dialog.perPage(), perPage);
    QCOMPARE(dialog.paper(), static_cast<Paper>(paper));

    const QString pdf = dir_->filePath(QStringLiteral("puzzles.pdf"));
    if (printer) {
      QPrinter device(QPrinter::HighResolution);
      PreparePage(device, dialog.paper());
      device.setOutputFormat(QPrinter::PdfFormat);
      device.setOutputFileName(pdf);
      QVERIFY(dialog.printOn(device));
    } else {
      dialog.show();
      AnswerNextDialog(pdf);
      dialog.findChild<QPushButton*>(names::kPdfButton)->click();
      QVERIFY(!dialog.isVisible());
    }
    const QString info = Run(QStringLiteral("pdfinfo"), {pdf});
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(pages))), qPrintable(info));
    QVERIFY2(info.contains(size), qPrintable(info));
    const std::vector<Page> read = ReadPdf(pdf);
    QVERIFY(std::any_of(read.front().words.begin(), read.front().words.end(),
                        [](const Word& w) { return w.text == QStringLiteral("Hard"); }));
  }

  // What cannot be printed is said, with the file it was to go to; nothing
  // is written.
  void dialogSaysWhyNothingWasWritten_data() {
    QTest::addColumn<bool>("fewSums");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("text");
    QTest::newRow("no such folder") << false << "missing/puzzles.pdf" << text_id::PrintNotWritten;
    QTest::newRow("no puzzle with one solution") << true << "puzzles.pdf" << text_id::PrintNoSingleSolution;
  }

  void dialogSaysWhyNothingWasWritten() {
    QFETCH(bool, fewSums);
    QFETCH(QString, path);
    QFETCH(int, text);
    GameDefinition definition = definition_;
    if (fewSums) {
      // One cage of two cells and one revealed cell leave many squares.
      const std::filesystem::path file = dir_->filePath(QStringLiteral("cage.df5")).toStdString();
      WriteCageType(file);
      definition = *ReadGameDefinition(file);
    }
    PrintPuzzlesDialog dialog(definition, 1, {}, texts_);
    const std::filesystem::path target = dir_->filePath(path).toStdString();
    std::vector<ShownMessage> shown;
    AnswerDialogs({{}}, &shown);
    QVERIFY(!dialog.saveAs(target));
    QCOMPARE(shown.size(), std::size_t{1});
    const std::string expected =
        text == text_id::PrintNotWritten ? FillPlaceholders(texts_(text), {target.string()}) : texts_(text);
    QCOMPARE(shown[0].text, ToQString(expected));
    QVERIFY(!std::filesystem::exists(target));
  }

  // The caption, the count's range, the paper of the locale and the help.
  void dialogDefaults_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<int>("paper");
    QTest::newRow("Slovak") << QLocale(QLocale::Slovak, QLocale::Slovakia) << 0;
    QTest::newRow("United States") << QLocale(QLocale::English, QLocale::UnitedStates) << 1;
    QTest::newRow("Canada, metric") << QLocale(QLocale::French, QLocale::Canada) << 0;
  }

  void dialogDefaults() {
    QFETCH(QLocale, locale);
    QFETCH(int, paper);
    const QLocale before;
    QLocale::setDefault(locale);
    PrintPuzzlesDialog dialog(definition_, 0, {}, texts_);
    QLocale::setDefault(before);
    QCOMPARE(dialog.paper(), static_cast<Paper>(paper));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Print puzzles"));
    auto* countBox = dialog.findChild<QSpinBox*>(names::kCountBox);
    QCOMPARE(countBox->minimum(), 1);
    QCOMPARE(countBox->maximum(), 60);
    QCOMPARE(dialog.perPage(), 6);
    QSignalSpy help(&dialog, &PrintPuzzlesDialog::helpRequested);
    dialog.findChild<QAction*>(QString::fromLatin1(object_name::every_window::kHelpPopupAction))->trigger();
    QCOMPARE(help.size(), 1);
    QCOMPARE(help.front().front().toInt(), PrintPuzzlesDialog::kHelpTopic);
  }

  // The command line refuses what it cannot print.
  void commandLineRefuses_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("no file") << QStringList{"--level", "2", "--count", "6"} << 2;
    QTest::newRow("61 puzzles") << QStringList{"--level", "2", "--count", "61", "--out", "x.pdf"} << 2;
    QTest::newRow("five a page") << QStringList{"--level", "2", "--count", "6", "--per-page", "5", "--out", "x.pdf"}
                                 << 2;
    QTest::newRow("level 6") << QStringList{"--level", "6", "--count", "6", "--out", "x.pdf"} << 2;
  }

  void commandLineRefuses() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QProcess process;
    process.setWorkingDirectory(dir_->path());
    process.start(QStringLiteral(PEXO_PUZZLE_TOOL), QStringList{"print", ToQString(kDiagonals.string())} + arguments);
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), exitCode);
    QVERIFY(!QFile::exists(dir_->filePath(QStringLiteral("x.pdf"))));
  }

 private:
  GameDefinition definition_;
  TextLookup texts_;
  std::unique_ptr<QTemporaryDir> dir_;
};

QTEST_MAIN(PuzzleSheetsTest)
#include "puzzle_sheets_test.moc"
