// Text between the engine and Qt: the engine's strings are UTF-8.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace pexo::ui {

// Takes std::string, std::string_view and C strings (never a null pointer) alike.
inline QString ToQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
inline std::string ToStdString(const QString& text) { return text.toUtf8().toStdString(); }

}  // namespace pexo::ui
