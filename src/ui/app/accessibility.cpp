/*
 * Passes name, description and alert changes of controls to Qt's accessibility layer and to one
 * optional listener kept for the whole run. Each setter compares first and does nothing when the
 * value is unchanged, so neither Qt nor the listener hears a repeat.
 */
#include "ui/app/accessibility.h"

#include <QWidget>
#include <utility>

namespace pexo::ui {
namespace {

AccessibilityListener& Listener() {
  static AccessibilityListener listener;
  return listener;
}

void Heard(QObject* source, QAccessible::Event type) {
  // An empty std::function tests false, so nothing is called while no one listens.
  if (Listener()) Listener()(source, type);
}

}  // namespace

void SetSpokenName(QWidget* control, const QString& name) {
  if (control->accessibleName() == name) return;
  // Qt tells a listening screen reader that the name changed.
  control->setAccessibleName(name);
  Heard(control, QAccessible::NameChanged);
}

void SetSpokenDescription(QWidget* control, const QString& description) {
  if (control->accessibleDescription() == description) return;
  control->setAccessibleDescription(description);
  Heard(control, QAccessible::DescriptionChanged);
}

void SetSpokenValue(QWidget* control, const QString& caption, const QString& value) {
  SetSpokenName(control, caption + QLatin1Char(' ') + value);
}

void Announce(QObject* source) {
  QAccessibleEvent event(source, QAccessible::Alert);
  // Only Announce posts an event itself; the setters rely on Qt's own notification when a property
  // changes.
  QAccessible::updateAccessibility(&event);
  Heard(source, QAccessible::Alert);
}

AccessibilityListener ListenToAccessibility(AccessibilityListener listener) {
  // std::exchange installs the new listener and hands back the old one, which the caller can
  // restore later.
  return std::exchange(Listener(), std::move(listener));
}

}  // namespace pexo::ui
