// Records the stack of every thrown exception by standing in front of the C++
// runtime's __cxa_throw: the executable's definition wins over the runtime
// library's, and the real one is looked up behind it. The record lives in a
// small thread-local ring of fixed arrays, so recording allocates nothing and
// a std::bad_alloc can be recorded too.
#include <array>
#include <atomic>
#include <boost/stacktrace/safe_dump_to.hpp>
#include <cxxabi.h>
#include <dlfcn.h>
#include <typeinfo>

#include "engine/errors/stack_trace.h"

namespace pexo {
namespace {

constexpr std::size_t kMaxFrames = 64;
constexpr std::size_t kRingSize = 4;

struct RawRecord {
  const void* object = nullptr;
  const std::type_info* type = nullptr;
  CodeAddress address = 0;
  std::array<const void*, kMaxFrames> frames{};
  std::size_t frameCount = 0;
  DateTime stamp = 0;
};

std::atomic<bool> recording{false};
thread_local std::array<RawRecord, kRingSize> ring;
thread_local std::size_t ringNext = 0;
thread_local bool insideHook = false;

void Record(const void* object, const std::type_info* type, CodeAddress address) {
  if (insideHook) return;
  insideHook = true;
  RawRecord& record = ring[ringNext];
  ringNext = (ringNext + 1) % kRingSize;
  record.object = object;
  record.type = type;
  record.address = address;
  record.frameCount = boost::stacktrace::safe_dump_to(0, record.frames.data(), sizeof record.frames);
  record.stamp = Now();
  insideHook = false;
}

ThrowRecord ToRecord(const RawRecord& raw) {
  ThrowRecord record;
  record.object = raw.object;
  record.typeName = raw.type ? DemangledTypeName(raw.type->name()) : std::string();
  record.address = raw.address;
  record.threadId = CurrentThreadId();
  record.trace.stamp = raw.stamp;
  // The trace starts at the thrower, whose frame returns to the throw's
  // address; the frames of the recording itself are left out.
  std::size_t first = 0;
  while (first < raw.frameCount && reinterpret_cast<CodeAddress>(raw.frames[first]) != raw.address) ++first;
  if (first == raw.frameCount) first = 0;
  for (std::size_t i = first; i < raw.frameCount && raw.frames[i]; ++i)
    record.trace.frames.push_back(reinterpret_cast<CodeAddress>(raw.frames[i]));
  return record;
}

}  // namespace

void SetThrowRecording(bool on) { recording = on; }

std::optional<ThrowRecord> RecordedThrow(const void* object) {
  const RawRecord* latest = nullptr;
  for (std::size_t k = 1; k <= kRingSize; ++k) {
    const RawRecord& raw = ring[(ringNext + kRingSize - k) % kRingSize];
    if (!raw.type) break;
    if (!latest) latest = &raw;
    if (object && raw.object == object) return ToRecord(raw);
  }
  if (!latest) return std::nullopt;
  return ToRecord(*latest);
}

}  // namespace pexo

// The runtime declares it in its own namespace; the definition must match.
namespace __cxxabiv1 {
extern "C" __attribute__((__noreturn__)) void __cxa_throw(void* object, std::type_info* type, void (*destroy)(void*)) {
  if (pexo::recording.load(std::memory_order_relaxed))
    pexo::Record(object, type, reinterpret_cast<pexo::CodeAddress>(__builtin_return_address(0)));
  using Real = void (*)(void*, std::type_info*, void (*)(void*));
  static const auto real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "__cxa_throw"));
  real(object, type, destroy);
  __builtin_unreachable();
}
}  // namespace __cxxabiv1
