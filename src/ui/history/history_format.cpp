#include "ui/history/history_format.h"

#include <QDate>
#include <QLocale>
#include <QTime>

#include "ui/app/qt_text.h"

namespace pexo::ui {
namespace {

// The system locale's long time format without its time zone. A duration
// counts hours from zero, so it is shown on a 24-hour clock without AM/PM.
QString LongTimeFormat(bool duration) {
  QString out;
  bool quoted = false;
  for (QChar c : QLocale::system().timeFormat(QLocale::LongFormat)) {
    if (c == QLatin1Char('\'')) quoted = !quoted;
    if (!quoted) {
      if (c == QLatin1Char('t')) continue;
      if (duration && QStringLiteral("aApP").contains(c)) continue;
      if (duration && c == QLatin1Char('h')) c = QLatin1Char('H');
    }
    out += c;
  }
  return out.simplified();
}

QTime TimeOf(DateTime value) {
  const DateTimeParts p = DecodeDateTime(value);
  return QTime(p.hour, p.minute, p.second);
}

}  // namespace

HistoryFormat SystemHistoryFormat() {
  HistoryFormat format;
  format.shortDate = [](DateTime value) {
    const DateTimeParts p = DecodeDateTime(value);
    return ToStdString(QLocale::system().toString(QDate(p.year, p.month, p.day), QLocale::ShortFormat));
  };
  const QString finishedFormat = LongTimeFormat(false), durationFormat = LongTimeFormat(true);
  format.longTime = [finishedFormat](DateTime value) {
    return ToStdString(QLocale::system().toString(TimeOf(value), finishedFormat));
  };
  format.duration = [durationFormat](DateTime value) {
    return ToStdString(QLocale::system().toString(TimeOf(value), durationFormat));
  };
  return format;
}

}  // namespace pexo::ui
