#include "ui/app/window_scale.h"

#include <QByteArray>
#include <QtGlobal>

#include "engine/base/datetime.h"
#include "engine/formats/settings_store.h"

namespace pexo::ui {

void UseWindowScale(const Folders& copy) {
  if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR")) return;
  // Only the whole-number percentage is read, so the decimal separator of the
  // other values does not matter here.
  const int percent = LoadSettings(SettingsFilePath(copy), Now()).settings.windowScale;
  if (percent != 100) qputenv("QT_SCALE_FACTOR", QByteArray::number(percent / 100.0));
}

}  // namespace pexo::ui
