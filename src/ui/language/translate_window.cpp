#include "ui/language/translate_window.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QLayout>
#include <QRadioButton>
#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QTreeWidget>
#include <optional>

#include "engine/language/language.h"
#include "ui/language/menu_accelerators.h"
#include "ui/app/qt_text.h"

namespace pexo::ui {
namespace {

bool IsEditBox(const QObject* object) {
  return qobject_cast<const QLineEdit*>(object) || qobject_cast<const QAbstractSpinBox*>(object) ||
         qobject_cast<const QComboBox*>(object) || qobject_cast<const QTextEdit*>(object) ||
         qobject_cast<const QPlainTextEdit*>(object);
}

// A child that is a window of its own (a dialog parented to this window) is
// translated when it is shown itself; a menu pops up as a window but belongs
// to this one.
bool BelongsToWindow(const QObject* child) {
  const auto* widget = qobject_cast<const QWidget*>(child);
  return !widget || !widget->isWindow() || qobject_cast<const QMenu*>(widget);
}

std::optional<QMetaProperty> TextProperty(const QObject* object, const char* name) {
  const QMetaObject* meta = object->metaObject();
  const int index = meta->indexOfProperty(name);
  if (index < 0) return std::nullopt;
  return meta->property(index);
}

// The caption of an object: the first of these that it has. An object whose
// caption cannot be written (a progress bar's text) counts as having none.
std::optional<QMetaProperty> CaptionProperty(const QObject* object) {
  for (const char* name : {"text", "title", "windowTitle"}) {
    if (auto property = TextProperty(object, name)) {
      if (property->isWritable() && property->metaType().id() == QMetaType::QString) return property;
      return std::nullopt;
    }
  }
  return std::nullopt;
}

// A caption wider than its control once translated: the control grows to
// the right (a right-aligned label to the left), and moves back inside its
// parent where it would leave it; the window keeps its size. Controls that a
// layout places, push buttons (their texts are chosen to fit) and labels
// that wrap or show a picture are left as they are.
void FitCaption(QObject* object) {
  auto* control = qobject_cast<QWidget*>(object);
  QWidget* parent = control ? control->parentWidget() : nullptr;
  if (!parent || (parent->layout() && parent->layout()->indexOf(control) >= 0)) return;
  int needed = 0;
  bool growsLeft = false;
  if (auto* label = qobject_cast<QLabel*>(control)) {
    if (label->wordWrap() || !label->pixmap().isNull()) return;
    needed = label->fontMetrics().horizontalAdvance(label->text()) + 2 * label->margin() + 2 * label->frameWidth();
    growsLeft = (label->alignment() & Qt::AlignRight) != 0;
  } else if (qobject_cast<QCheckBox*>(control) || qobject_cast<QRadioButton*>(control)) {
    needed = control->sizeHint().width();
  } else {
    return;
  }
  if (needed <= control->width()) return;
  QRect place = control->geometry();
  if (growsLeft)
    place.setLeft(place.right() + 1 - needed);
  else
    place.setWidth(needed);
  if (place.right() >= parent->width()) place.moveRight(parent->width() - 1);
  if (place.left() < 0) place.moveLeft(0);
  // A control of a fixed width keeps one: the new one.
  if (control->minimumWidth() == control->maximumWidth()) control->setFixedWidth(place.width());
  control->setGeometry(place);
}

void WriteIfPresent(QObject* object, const char* name, const QString& value) {
  if (auto property = TextProperty(object, name); property && property->isWritable())
    property->write(object, value);
}

class TranslationPass {
 public:
  explicit TranslationPass(const Language& language) : language_(language) {}

  void run(QWidget* window) {
    const QString title = Translate(window->windowTitle());
    if (!title.isEmpty()) window->setWindowTitle(title);
    collectEditLabels(window);
    visitChildren(window);
  }

 private:
  QString Translate(const QString& caption) const {
    return ToQString(language_.TranslateCaption(ToStdString(caption)));
  }

  void collectEditLabels(QObject* parent) {
    for (QObject* child : parent->children()) {
      if (!BelongsToWindow(child)) continue;
      if (auto* label = qobject_cast<QLabel*>(child); label && label->buddy() && IsEditBox(label->buddy()))
        editLabels_.insert(label->buddy(), label);
      collectEditLabels(child);
    }
  }

  void visitChildren(QObject* parent) {
    const QObjectList children = parent->children();
    for (QObject* child : children) {
      if (!BelongsToWindow(child)) continue;
      Visit(child);
      visitChildren(child);
    }
  }

  void Visit(QObject* object) {
    const QString name = object->objectName();
    if (name.startsWith(QLatin1String("qt_"))) return;

    // A control without a caption on screen may carry its screen reader's
    // name as a layout caption.
    if (auto* widget = qobject_cast<QWidget*>(object); widget && !name.isEmpty()) translateSpokenName(widget);

    if (IsEditBox(object)) {
      QLabel* label = editLabels_.value(static_cast<QWidget*>(object));
      if (!label || name.isEmpty()) return;
      const QString text = Translate(label->text());
      if (text.isEmpty()) return;
      label->setText(text);
      label->setProperty(kHintProperty, text);
      FitCaption(label);
      return;
    }
    if (auto* tree = qobject_cast<QTreeWidget*>(object)) {
      QTreeWidgetItem* header = tree->headerItem();
      for (int column = 0; header && column < header->columnCount(); ++column) {
        const QString text = Translate(header->text(column));
        if (!text.isEmpty()) header->setText(column, text);
      }
      return;
    }
    if (auto* table = qobject_cast<QTableWidget*>(object)) {
      for (int column = 0; column < table->columnCount(); ++column) {
        QTableWidgetItem* header = table->horizontalHeaderItem(column);
        if (!header) continue;
        const QString text = Translate(header->text());
        if (!text.isEmpty()) header->setText(text);
      }
      return;
    }
    if (auto* tabs = qobject_cast<QTabWidget*>(object)) {
      for (int page = 0; page < tabs->count(); ++page) {
        const QString text = Translate(tabs->tabText(page));
        if (!text.isEmpty()) tabs->setTabText(page, text);
      }
      return;
    }

    if (name.isEmpty()) return;
    const auto caption = CaptionProperty(object);
    if (!caption) return;
    const QString text = Translate(caption->read(object).toString());
    if (text.isEmpty()) return;
    caption->write(object, text);
    FitCaption(object);
    // The hint of a plain label may carry the cell formula of a sum label.
    if (!qobject_cast<QLabel*>(object)) object->setProperty(kHintProperty, text);
    if (qstrcmp(caption->name(), "text") != 0) WriteIfPresent(object, "text", text);
  }

  // A spoken name the window composed itself (a caption and a value, made
  // before this pass) may hold a tilde without being a layout caption; it is
  // left for the window to compose again.
  void translateSpokenName(QWidget* widget) const {
    const QString spoken = widget->accessibleName();
    try {
      if (!CaptionTextId(ToStdString(spoken))) return;
    } catch (const TextIdError&) {
      return;
    }
    if (const QString text = Translate(spoken); !text.isEmpty()) widget->setAccessibleName(text);
  }

  const Language& language_;
  QHash<const QWidget*, QLabel*> editLabels_;
};

}  // namespace

bool TranslateWindow(QWidget* window, const Language& language) {
  if (!window) return false;
  const MenuChangeBatch menus;
  TranslationPass(language).run(window);
  return true;
}

}  // namespace pexo::ui
