/*
 * Opens a library through dlopen, resolving all of its symbols at once and keeping them local, and
 * looks up its functions by name, keeping the linker's reason on failure.
 */
#include "engine/base/shared_library.h"

#include <dlfcn.h>

namespace pexo {

SharedLibrary::SharedLibrary(const char* soname) {
  handle_ = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (!handle_) {
    const char* why = dlerror();
    error_ = why ? why : std::string("cannot open ") + soname;
  }
}

void* SharedLibrary::Symbol(const char* name) {
  if (!handle_) return nullptr;
  // Clears any earlier error, so the dlerror after dlsym reports only this lookup.
  dlerror();
  void* symbol = dlsym(handle_, name);
  if (!symbol) {
    const char* why = dlerror();
    error_ = why ? why : std::string("no function ") + name;
  }
  return symbol;
}

}  // namespace pexo
