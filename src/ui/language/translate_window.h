// The translation pass: replaces the layout captions of a window ("Nova hra~2")
// by the texts of the current language when the window is shown.
#pragma once

class QWidget;

namespace pexo {
class Language;
}

namespace pexo::ui {

// The dynamic property that holds an object's hint.
inline constexpr char kHintProperty[] = "Hint";

// Translates `window` and every object it owns (its QObject children, in the
// order they were created, depth first; menus included, other windows not),
// reading and writing captions through Qt's property system:
//
// - the window's own title;
// - an edit box (line edit, spin box, combo box, text edit) with a QLabel
//   whose buddy it is: the label's text, and the same as the label's hint;
// - QTreeWidget and QTableWidget: the column headers;
// - QTabWidget: the page titles;
// - any other object: its caption (the property "text", else "title", else
//   "windowTitle"), also written as its hint except on a QLabel, whose hint
//   may hold the cell formula of a sum label;
// - and a control's accessible name (what a screen reader calls it) when it
//   is a layout caption, as a box without a caption on screen has.
//
// A hint is data kept beside a control (the dynamic property `Hint`), never
// shown to the player as a tooltip.
//
// A text whose id yields the empty text is never written, so it keeps its
// default and its id. Edit boxes and other objects are only written when they
// have an object name, which leaves items made at run time alone; names
// beginning "qt_" are Qt's own inner parts and are passed over.
//
// Returns false only when `window` is null. Throws TextIdError at the first
// caption whose id is not a number; the objects after it stay untranslated.
bool TranslateWindow(QWidget* window, const Language& language);

}  // namespace pexo::ui
