// Text boxes for the player's text that the files keep in the ANSI code page
// of the user's locale: what the page cannot hold is refused as it is typed,
// never dropped silently when the text is saved.
#pragma once

#include <QPlainTextEdit>
#include <QValidator>

namespace pexo::ui {

// Whether the page can store every character of `text`.
bool AnsiCanHold(const QString& text);
// `text` without the characters the page cannot store.
QString KeepAnsiCharacters(const QString& text);

// A one-line name: refuses control characters (a line break would split the
// settings line) and characters the page cannot store.
class AnsiTextValidator : public QValidator {
  Q_OBJECT

 public:
  using QValidator::QValidator;
  State validate(QString& input, int& position) const override;
};

// The notes box: typed or pasted characters the page cannot store are
// refused; line breaks and tabs are notes' own.
class AnsiPlainTextEdit : public QPlainTextEdit {
  Q_OBJECT

 public:
  using QPlainTextEdit::QPlainTextEdit;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void insertFromMimeData(const QMimeData* source) override;
};

}  // namespace pexo::ui
