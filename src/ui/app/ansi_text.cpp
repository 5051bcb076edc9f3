/*
 * Keeps text entry within what the ANSI code page can hold, by three routes. The validator guards
 * one-line boxes, and the notes box checks key presses, input-method commits and pastes. Every
 * test goes through AnsiCanHold, which converts to std::string and asks AnsiHolds. A refused key
 * press only beeps, while committed and pasted text loses just the characters the page lacks.
 */
#include "ui/app/ansi_text.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>

#include "ui/app/qt_text.h"
#include "engine/base/text_codec.h"

namespace pexo::ui {

bool AnsiCanHold(const QString& text) { return AnsiHolds(ToStdString(text)); }

QString KeepAnsiCharacters(const QString& text) {
  QString kept;
  // Testing one code point at a time keeps a surrogate pair together, since toUcs4 joins the pair
  // into one value.
  for (const uint cp : text.toUcs4()) {
    const QString character = QString::fromUcs4(reinterpret_cast<const char32_t*>(&cp), 1);
    if (AnsiCanHold(character)) kept += character;
  }
  return kept;
}

QValidator::State AnsiTextValidator::validate(QString& input, int&) const {
  for (const QChar c : input)
    if (c.unicode() < 0x20 || c.unicode() == 0x7F) return Invalid;
  return AnsiCanHold(input) ? Acceptable : Invalid;
}

void AnsiPlainTextEdit::keyPressEvent(QKeyEvent* event) {
  const QString typed = event->text();
  if (!typed.isEmpty() && !AnsiCanHold(typed)) {
    // The key is accepted and not passed to the base class, so it inserts nothing; only the beep
    // is heard.
    event->accept();
    QApplication::beep();
    return;
  }
  QPlainTextEdit::keyPressEvent(event);
}

void AnsiPlainTextEdit::inputMethodEvent(QInputMethodEvent* event) {
  if (!event->commitString().isEmpty() && !AnsiCanHold(event->commitString())) {
    // The preedit text, its attributes and the replacement range are kept; only the commit string
    // is filtered.
    QInputMethodEvent kept(event->preeditString(), event->attributes());
    kept.setCommitString(KeepAnsiCharacters(event->commitString()), event->replacementStart(),
                         event->replacementLength());
    QApplication::beep();
    QPlainTextEdit::inputMethodEvent(&kept);
    return;
  }
  QPlainTextEdit::inputMethodEvent(event);
}

void AnsiPlainTextEdit::insertFromMimeData(const QMimeData* source) {
  // Pasted data without text inserts nothing.
  if (!source->hasText()) return;
  const QString text = source->text();
  const QString kept = KeepAnsiCharacters(text);
  if (kept != text) QApplication::beep();
  insertPlainText(kept);
}

}  // namespace pexo::ui
