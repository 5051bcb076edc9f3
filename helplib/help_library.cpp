// The five functions of the help library, with C linkage. The game calls
// them on its user-interface thread, inside its own Qt application.
#include <dlfcn.h>

#include <QApplication>
#include <QPointer>
#include <cstdint>
#include <filesystem>
#include <memory>

#include "help_window.h"
#include "engine/help/help_binding.h"

#define PEXO_HELP_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Deleted by DeinicializujHelp. Never by a static destructor: that would run
// after the application object is gone.
QPointer<pexo::help::HelpWindow> g_window;

// The help files lie in HLP beside the library itself, in the program folder.
std::filesystem::path LibraryFolder() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&LibraryFolder), &info) == 0 || !info.dli_fname) return {};
  return std::filesystem::path(info.dli_fname).parent_path();
}

}  // namespace

PEXO_HELP_EXPORT std::int32_t JeInicializovane() { return g_window ? 1 : 0; }

PEXO_HELP_EXPORT std::int32_t InicializujHelp(void* application, std::int32_t left, std::int32_t top,
                                              std::int32_t width, std::int32_t height, std::int32_t language,
                                              std::int32_t key) {
  // Only this game's application, with its key, may start the library.
  if (g_window) return 1;
  if (key != pexo::kHelpLibraryKey || !application || application != QCoreApplication::instance() ||
      !qobject_cast<QApplication*>(QCoreApplication::instance()))
    return 0;
  g_window = new pexo::help::HelpWindow(
      std::make_unique<pexo::HelpLibraryPages>(LibraryFolder(), language), QRect(left, top, width, height));
  return 1;
}

PEXO_HELP_EXPORT std::int32_t UkazHelp(std::int32_t topic) {
  return g_window && g_window->ShowTopic(topic) ? 1 : 0;
}

PEXO_HELP_EXPORT void VratPoziciu(std::int32_t* left, std::int32_t* top, std::int32_t* width, std::int32_t* height) {
  if (!g_window) return;
  const QRect rectangle = g_window->Rectangle();
  if (left) *left = rectangle.x();
  if (top) *top = rectangle.y();
  if (width) *width = rectangle.width();
  if (height) *height = rectangle.height();
}

PEXO_HELP_EXPORT void DeinicializujHelp() {
  delete g_window.data();
  g_window = nullptr;
}
