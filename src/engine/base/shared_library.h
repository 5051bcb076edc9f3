#pragma once

// A C library opened when it is first needed rather than at start, so a run
// that never uses it pays neither its loading time nor its memory, nor that
// of everything it pulls in.

#include <string>

namespace pexo {

class SharedLibrary {
 public:
  // Opens `soname` (as the dynamic linker finds it); a library that cannot
  // be opened leaves the object unloaded, with the linker's reason.
  explicit SharedLibrary(const char* soname);
  // The library stays loaded for the rest of the run: libraries such as
  // libcurl keep process-wide state that must not be unmapped.
  ~SharedLibrary() = default;
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;

  bool Loaded() const { return handle_ != nullptr; }
  const std::string& Error() const { return error_; }

  // Points `slot` at the library's function `name` and says whether it was
  // found (else the reason is in Error()).
  template <class F>
  bool Bind(F& slot, const char* name) {
    slot = reinterpret_cast<F>(Symbol(name));
    return slot != nullptr;
  }

 private:
  void* Symbol(const char* name);

  void* handle_ = nullptr;
  std::string error_;
};

}  // namespace pexo
