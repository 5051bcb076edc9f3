// Call stacks for the error report: the stack recorded at the moment an
// exception is thrown (not where it is caught), the stack of the caller taken
// on demand, and the text of one frame with function, source file and line
// where the module carries debug information.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/datetime.h"

namespace pexo {

using CodeAddress = std::uintptr_t;

struct StackTrace {
  // Return addresses, innermost first.
  std::vector<CodeAddress> frames;
  DateTime stamp = 0;
};

// What was recorded when an exception was thrown on the current thread.
struct ThrowRecord {
  // The thrown object, as `dynamic_cast<const void*>` of a caught reference gives it.
  const void* object = nullptr;
  // The demangled type of the thrown object.
  std::string typeName;
  // The address at which it was thrown.
  CodeAddress address = 0;
  long threadId = 0;
  StackTrace trace;
};

// Switches the recording of a stack at every throw on or off (off at start).
void SetThrowRecording(bool on);

// The record of the thrown object `object` on this thread, or of the latest
// throw when `object` is null or was not recorded among the last few throws.
std::optional<ThrowRecord> RecordedThrow(const void* object);

// The stack of the calling thread, starting at the caller of this function.
StackTrace CurrentStack();

// One frame line of the report:
// "(relative address) {module      } [address] function (Line n, "file") + $offset".
// `address` is a return address: its call instruction is what is looked up.
std::string FrameLine(CodeAddress address);

// The file name of the module holding `address` ("pexo_oxep", "libc.so.6"),
// or "" when no module holds it.
std::string ModuleFileName(CodeAddress address);

// Thread ids as the system counts them; the main thread's id is the process id.
long CurrentThreadId();
long MainThreadId();

// A type's name as written in C++ ("pexo::InOutError").
std::string DemangledTypeName(const char* mangled);

}  // namespace pexo
