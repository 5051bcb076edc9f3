// In each of the seven languages, every caption of the windows fits its
// control, and no two captions of a window run into each other.
#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <memory>

#include "engine/base/clock.h"
#include "engine/formats/square_register.h"
#include "engine/language/language.h"
#include "gui_support.h"
#include "ui/app/app_context.h"
#include "ui/errors/error_report_dialog.h"
#include "ui/game/main_window.h"
#include "ui/game/pause_window.h"
#include "ui/gametypes/game_type_editor.h"
#include "ui/help/about_window.h"
#include "ui/history/history_window.h"
#include "ui/history/statistics_window.h"
#include "ui/language/translate_window.h"
#include "ui/print/print_puzzles_dialog.h"
#include "ui/update/new_version_window.h"

using namespace pexo;
using namespace pexo::ui;
using namespace pexo::test;

namespace {

// Where a control's caption is drawn: a label's text by its alignment, a
// button as a whole.
QRect CaptionRect(const QWidget* control) {
  // Only a QLabel draws its text inside a box that may be wider than the text, so any other
  // control, buttons included, counts as filling its whole geometry. Two buttons therefore collide
  // only when their frames overlap.
  const auto* label = qobject_cast<const QLabel*>(control);
  if (!label) return control->geometry();
  // The span is the text's advance in the label's own font. Unlike NeededWidth, no margin or frame
  // is added, because only the painted text may collide.
  const int width = label->fontMetrics().horizontalAdvance(label->text());
  QRect drawn = label->geometry();
  // Right alignment keeps the right edge and moves the left edge in, centred text sits around the
  // box's centre, and anything else counts as left-aligned. Example: a box at x 10 with width 100
  // has right() 109, so right-aligned text 40 wide gets its left edge at 69.
  if (label->alignment() & Qt::AlignRight)
    drawn.setLeft(drawn.right() - width);
  else if (label->alignment() & Qt::AlignHCenter)
    drawn = QRect(drawn.center().x() - width / 2, drawn.y(), width, drawn.height());
  else
    drawn.setWidth(width);
  return drawn;
}

// The width a caption needs inside its control.
int NeededWidth(const QWidget* control) {
  // A label needs its text plus its margin and its frame on both sides. For example, text 80 px
  // wide with margin 2 and frame 1 needs 80 + 4 + 2 = 86.
  if (const auto* label = qobject_cast<const QLabel*>(control))
    return label->fontMetrics().horizontalAdvance(label->text()) + 2 * label->margin() + 2 * label->frameWidth();
  // For check boxes and radio buttons the size hint is used, so the indicator and its spacing
  // count as well as the text.
  if (qobject_cast<const QCheckBox*>(control) || qobject_cast<const QRadioButton*>(control))
    return control->sizeHint().width();
  // Misfits passes only labels and QAbstractButton subclasses here, so any control that is not a
  // label, check box or radio button is a button and the static_cast holds.
  const auto* button = static_cast<const QAbstractButton*>(control);
  // A push button's own margins; its size hint would add the style's minimum width.
  const int margin = button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
  // The '&' that marks a shortcut is not drawn, so it is removed before measuring. The text is
  // copied first because remove changes the string in place.
  return button->fontMetrics().horizontalAdvance(QString(button->text()).remove(QLatin1Char('&'))) + 2 * margin;
}

// The captions of `window` that do not fit, or that run into another one
// shown beside them. Labels that show numbers and pictures are left out.
QStringList Misfits(QWidget* window, const QString& where) {
  // The captioned controls are gathered once, so that the width check and the pairwise overlap
  // check both run over the same list.
  std::vector<QWidget*> captioned;
  for (QWidget* control : window->findChildren<QWidget*>()) {
    // findChildren also returns controls inside separate windows, such as dialogs parented to this
    // one. Those belong to their own Misfits call.
    if (control->window() != window) continue;
    const auto* label = qobject_cast<const QLabel*>(control);
    const auto* button = qobject_cast<const QAbstractButton*>(control);
    // A word-wrapped label may spread over several lines, and a picture label has no text width,
    // so both are skipped.
    if ((!label && !button) || (label && (label->wordWrap() || !label->pixmap().isNull()))) continue;
    const QString text = label ? label->text() : button->text();
    bool number = false;
    // toInt sets number only when the text reads as an integer, such as "05". Such captions and
    // blank ones are left out.
    text.toInt(&number);
    if (text.trimmed().isEmpty() || number) continue;
    captioned.push_back(control);
  }
  QStringList found;
  // Each control is measured against its current width. NeededWidth runs a second time only to
  // word the message.
  for (QWidget* control : captioned)
    if (NeededWidth(control) > control->width())
      found << QStringLiteral("%1: %2 \"%3\" needs %4, has %5")
                   .arg(where, control->objectName(), control->property("text").toString())
                   .arg(NeededWidth(control))
                   .arg(control->width());
  // Because j starts after i, each unordered pair is tested once, so n captions give n(n-1)/2
  // tests.
  for (std::size_t i = 0; i < captioned.size(); ++i)
    for (std::size_t j = i + 1; j < captioned.size(); ++j) {
      QWidget* a = captioned[i];
      QWidget* b = captioned[j];
      // geometry() is relative to the parent, so only siblings share coordinates. A caption that
      // is hidden within the window cannot collide on screen.
      if (a->parentWidget() != b->parentWidget() || !a->isVisibleTo(window) || !b->isVisibleTo(window)) continue;
      if (CaptionRect(a).intersects(CaptionRect(b)))
        found << QStringLiteral("%1: %2 \"%3\" runs into %4 \"%5\"")
                     .arg(where, a->objectName(), a->property("text").toString(), b->objectName(),
                          b->property("text").toString());
    }
  // An empty list means every caption in the window fits and none overlap.
  return found;
}

}  // namespace

// Each language builds a fresh main window and dialog set, so that texts from one language never
// stay behind in the next.
class TextFitTest : public QObject {
  Q_OBJECT

 private slots:
  // init runs before each test slot and gives it a new temporary portable folder. That folder
  // holds the one game definition the print dialog reads back.
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    folder_ = dir_->path().toStdString();
    std::filesystem::create_directories(folder_ / "DEF");
    WriteRowSumType(folder_ / "DEF" / "riadky.df5");
  }

  void everyWindowInEveryLanguage() {
    QStringList found;
    // A new Language and a new AppContext are built for every index, so each window is translated
    // from scratch.
    for (int index = 0; index < kLanguageCount; ++index) {
      Language language(PEXO_PROGRAM_DIR);
      QVERIFY(language.LoadLanguage(index).verified);
      // The lambda keeps a reference to this iteration's language, so every window using it must
      // be destroyed before the loop moves on. They are, because all of them are locals of this
      // loop body.
      const auto translate = [&language](QWidget* w) { TranslateWindow(w, language); };
      const QString code = QString::fromLatin1(LanguageCode(index).data());

      AppContext context(Folders::Portable(folder_));
      context.clock = &clock_;
      context.squares = &squares_;
      context.texts = [&language](int id) { return language.LanguageText(id); };
      context.translate = translate;
      context.language = &language;
      MainWindow main(context);
      // Layouts give controls their final widths only once the window is shown, so the measurement
      // waits until the window is exposed.
      main.show();
      QVERIFY(QTest::qWaitForWindowExposed(&main));
      found << Misfits(&main, code + " main");

      // Each dialog is shown, measured and rejected before the next one is built, and all of them
      // share the main window as parent.
      PauseWindow pause(clock_, translate, &main);
      pause.show();
      found << Misfits(&pause, code + " pause");
      pause.reject();
      AboutWindow about(translate, &main);
      about.show();
      found << Misfits(&about, code + " about");
      about.reject();
      HistoryWindow history(HistoryFilePath(Folders::Portable(folder_)), translate, context.texts, &main);
      history.show();
      found << Misfits(&history, code + " history");
      history.reject();
      StatisticsWindow statistics(HistoryFilePath(Folders::Portable(folder_)), translate, context.texts, &main);
      statistics.show();
      found << Misfits(&statistics, code + " statistics");
      statistics.reject();
      PrintPuzzlesDialog print(*ReadGameDefinition(folder_ / "DEF" / "riadky.df5"), kMediumDifficulty, translate,
                               context.texts, &main);
      print.show();
      found << Misfits(&print, code + " print puzzles");
      print.reject();
      GameTypeEditor editor(Folders::Portable(folder_), translate, context.texts, &main);
      editor.show();
      found << Misfits(&editor, code + " game-type editor");
      editor.reject();
      NewVersionWindow update(translate, &main);
      update.show();
      found << Misfits(&update, code + " new version");
      update.reject();
      // The exception report speaks the same words in every language.
      if (index == 0) {
        ErrorReportDialog report(&main);
        report.show();
        found << Misfits(&report, QStringLiteral("exception report"));
        report.reject();
      }
    }
    // Misfits from all languages are printed first and then fail a single check, so one run lists
    // every caption that does not fit.
    for (const QString& misfit : found) qWarning("%s", qPrintable(misfit));
    QVERIFY2(found.isEmpty(), "a caption does not fit (the lines above)");
  }

 private:
  std::unique_ptr<QTemporaryDir> dir_;
  std::filesystem::path folder_;
  // The clock stands still at a fixed time, so every window shows the same date and time on each
  // run.
  ManualClock clock_{EncodeDateTime({2026, 5, 4, 10, 0, 0, 0})};
  SquareRegister squares_;
};

QTEST_MAIN(TextFitTest)
#include "text_fit_test.moc"
