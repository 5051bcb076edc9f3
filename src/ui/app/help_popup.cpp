#include "ui/app/help_popup.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

#include "ui/app/object_names.h"

namespace pexo::ui {

QAction* AddHelpPopup(QWidget* window) {
  auto* popup = new QMenu(window);
  popup->setObjectName(object_name::every_window::kHelpPopupMenu);
  QAction* help = popup->addAction(QStringLiteral("Pomoc~162"));
  help->setObjectName(object_name::every_window::kHelpPopupAction);
  help->setShortcut(QKeySequence(Qt::Key_F1));
  // Added to the window as well, so F1 works whichever control has the focus.
  window->addAction(help);
  window->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(window, &QWidget::customContextMenuRequested, popup,
                   [window, popup](const QPoint& at) { popup->popup(window->mapToGlobal(at)); });
  return help;
}

}  // namespace pexo::ui
