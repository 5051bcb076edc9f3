#include "engine/errors/stack_trace.h"

#include <backtrace.h>
#include <boost/core/demangle.hpp>
#include <boost/stacktrace.hpp>
#include <dlfcn.h>
#include <filesystem>
#include <unistd.h>

#include "engine/base/global.h"

namespace pexo {
namespace {

// The start of the function holding `address`, from the module's symbol
// table through libbacktrace (the same reader Boost.Stacktrace uses).
std::optional<CodeAddress> FunctionStart(CodeAddress address) {
  static backtrace_state* state = backtrace_create_state(nullptr, 1, [](void*, const char*, int) {}, nullptr);
  if (!state) return std::nullopt;
  std::optional<CodeAddress> start;
  backtrace_syminfo(
      state, address,
      [](void* data, std::uintptr_t, const char* symname, std::uintptr_t symval, std::uintptr_t) {
        if (symname && symval) *static_cast<std::optional<CodeAddress>*>(data) = symval;
      },
      [](void*, const char*, int) {}, &start);
  return start;
}

}  // namespace

StackTrace CurrentStack() {
  StackTrace trace;
  trace.stamp = Now();
  // Skip this function: the trace starts at its caller.
  const boost::stacktrace::stacktrace frames(1, 256);
  for (const boost::stacktrace::frame& frame : frames)
    if (frame.address()) trace.frames.push_back(reinterpret_cast<CodeAddress>(frame.address()));
  return trace;
}

std::string ModuleFileName(CodeAddress address) {
  Dl_info module{};
  if (!dladdr(reinterpret_cast<void*>(address), &module) || !module.dli_fbase) return {};
  std::string name = module.dli_fname ? std::filesystem::path(module.dli_fname).filename().string() : "";
  std::error_code ec;
  // The executable itself is named by an empty string.
  if (name.empty()) name = std::filesystem::read_symlink("/proc/self/exe", ec).filename().string();
  return name;
}

std::string FrameLine(CodeAddress address) {
  // A return address points behind its call; the call is what the line
  // table and the symbol table should describe.
  const CodeAddress call = address > 0 ? address - 1 : address;
  Dl_info module{};
  const bool found = dladdr(reinterpret_cast<void*>(call), &module) && module.dli_fbase;
  const CodeAddress base = found ? reinterpret_cast<CodeAddress>(module.dli_fbase) : address - 4096;
  std::string name = ModuleFileName(call);
  if (name.size() < 12) name.resize(12, ' ');
  std::string line = "(" + HexNumber(address - base - 4096) + ") {" + name + "}";
  line += " [" + HexNumber(address) + "]";

  const boost::stacktrace::frame frame(reinterpret_cast<const void*>(call));
  const std::string function = frame.name();
  if (function.empty()) return line;
  line += " " + function;
  const std::size_t number = frame.source_line();
  if (number > 0) {
    const std::string file = std::filesystem::path(frame.source_file()).filename().string();
    line += " (Line " + std::to_string(number) + ", \"" + file + "\")";
  }
  if (const std::optional<CodeAddress> start = FunctionStart(call)) {
    if (address >= *start)
      line += " + $" + HexNumber(address - *start, 1);
    else
      line += " - $" + HexNumber(*start - address, 1);
  }
  return line;
}

long CurrentThreadId() { return static_cast<long>(gettid()); }
long MainThreadId() { return static_cast<long>(getpid()); }

std::string DemangledTypeName(const char* mangled) { return boost::core::demangle(mangled); }

}  // namespace pexo
