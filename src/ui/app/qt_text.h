// Text between the engine and Qt: the engine's strings are UTF-8.
#pragma once

#include <QString>
#include <string>

namespace pexo::ui {

inline QString ToQString(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }
inline std::string ToStdString(const QString& text) { return text.toUtf8().toStdString(); }

}  // namespace pexo::ui
