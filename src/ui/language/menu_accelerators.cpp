#include "ui/language/menu_accelerators.h"

#include <QAction>
#include <QActionEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScopedValueRollback>
#include <algorithm>
#include <string>
#include <vector>

#include "engine/language/accelerators.h"
#include "ui/app/qt_text.h"

namespace pexo::ui {
namespace {

// The caption an item was given and the one it shows with its mark, so a
// caption set from outside is told apart from the marked one.
constexpr char kGivenCaption[] = "pexoGivenCaption";
constexpr char kMarkedCaption[] = "pexoMarkedCaption";

// Menus changed while a batch runs, marked when it ends.
int batchDepth = 0;
std::vector<QPointer<QWidget>> changedInBatch;

// Setting a caption sends the change back to the filter at once; the flag
// keeps that from starting over.
bool marking = false;

void Mark(QWidget* widget) {
  if (marking) return;
  if (batchDepth > 0) {
    if (std::find(changedInBatch.begin(), changedInBatch.end(), widget) == changedInBatch.end())
      changedInBatch.emplace_back(widget);
    return;
  }
  const QScopedValueRollback<bool> busy(marking, true);
  std::vector<QAction*> items;
  std::vector<std::string> given;
  for (const bool later : {false, true}) {
    for (QAction* item : widget->actions()) {
      if (item->isSeparator() || !item->isVisible() || item->property(kKeyAfterOthers).toBool() != later) continue;
      QString caption = item->text();
      if (caption == item->property(kMarkedCaption).toString()) caption = item->property(kGivenCaption).toString();
      items.push_back(item);
      given.push_back(ToStdString(caption));
    }
  }
  const std::vector<std::string> marked = WithAccelerators(given);
  for (std::size_t i = 0; i < items.size(); ++i) {
    const QString caption = ToQString(marked[i]);
    items[i]->setProperty(kGivenCaption, ToQString(given[i]));
    items[i]->setProperty(kMarkedCaption, caption);
    if (items[i]->text() != caption) items[i]->setText(caption);
  }
}

class MenuAccelerators final : public QObject {
 public:
  explicit MenuAccelerators(QMenuBar* bar) : QObject(bar) { Watch(bar); }

  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::ActionAdded:
        if (QMenu* menu = static_cast<QActionEvent*>(event)->action()->menu()) Watch(menu);
        [[fallthrough]];
      case QEvent::ActionChanged:
      case QEvent::ActionRemoved:
        Mark(static_cast<QWidget*>(watched));
        break;
      default:
        break;
    }
    return false;
  }

 private:
  void Watch(QWidget* widget) {
    widget->removeEventFilter(this);
    widget->installEventFilter(this);
    for (QAction* item : widget->actions())
      if (QMenu* menu = item->menu()) Watch(menu);
    Mark(widget);
  }
};

}  // namespace

void KeepMenuAccelerators(QMenuBar* bar) {
  if (bar) new MenuAccelerators(bar);
}

MenuChangeBatch::MenuChangeBatch() { ++batchDepth; }

MenuChangeBatch::~MenuChangeBatch() {
  if (--batchDepth > 0) return;
  const std::vector<QPointer<QWidget>> changed = std::move(changedInBatch);
  changedInBatch.clear();
  for (const QPointer<QWidget>& menu : changed)
    if (menu) Mark(menu);
}

}  // namespace pexo::ui
