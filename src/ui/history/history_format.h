// What the windows over the history file share: dates, times and durations
// as the player's system writes them, and the hourglass while the file is read.
#pragma once

#include <QApplication>

#include "engine/formats/history.h"

namespace pexo::ui {

// The system locale's short date and long time; a duration on a 24-hour
// clock without AM/PM, as it counts hours from zero.
HistoryFormat SystemHistoryFormat();

// The hourglass while the history file is read; restored however the reading ends.
class BusyCursor {
 public:
  BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~BusyCursor() { QApplication::restoreOverrideCursor(); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
};

}  // namespace pexo::ui
