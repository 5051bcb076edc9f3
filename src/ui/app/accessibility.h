// What the windows tell a screen reader beyond what Qt says by itself: the
// names of controls that show a value without saying what it is, and the
// changes a sighted player notices at a glance.
#pragma once

#include <QAccessible>
#include <QString>
#include <functional>

class QObject;
class QWidget;

namespace pexo::ui {

// Sets what a screen reader calls `control` (its name) or tells about it
// (its description), only when that changes: Qt announces a new name each
// time one is set, the same one included, and the board sets them at every
// refresh.
void SetSpokenName(QWidget* control, const QString& name);
void SetSpokenDescription(QWidget* control, const QString& description);

// Names a control that shows a bare value by the caption beside it and the
// value ("Game time: 0:00:12"), so a screen reader says what the number is.
void SetSpokenValue(QWidget* control, const QString& caption, const QString& value);

// Alerts a screen reader to a change of `source` that it would not notice
// by itself, such as a new line in the error list (QAccessible::Alert).
void Announce(QObject* source);

// Hears every change the windows say through the functions above, each with
// its source: a window test listens here, since Qt passes its events on
// only while a screen reader listens, and none does in the offscreen
// platform. An empty listener stops listening; returns the previous one.
using AccessibilityListener = std::function<void(QObject* source, QAccessible::Event type)>;
AccessibilityListener ListenToAccessibility(AccessibilityListener listener);

}  // namespace pexo::ui
