#include "engine/base/termination.h"

#include <atomic>

namespace pexo {
namespace {

// Lock-free, so a signal handler may write it while any thread reads it.
std::atomic<bool> g_requested{false};
static_assert(std::atomic<bool>::is_always_lock_free);

}  // namespace

void RequestTermination() noexcept { g_requested.store(true); }

bool TerminationRequested() noexcept { return g_requested.load(); }

void ClearTerminationRequest() noexcept { g_requested.store(false); }

}  // namespace pexo
