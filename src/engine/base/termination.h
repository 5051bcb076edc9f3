// The request to end the program that a termination signal leaves (a
// desktop logging out, Ctrl+C, a closed terminal). The signal handler only
// records it; the start's stages and a running download look at it and end
// early, in order, so a signal is never lost while no event loop runs.
#pragma once

namespace pexo {

// Records the request. Async-signal-safe: the signal handler calls it.
void RequestTermination() noexcept;
// Whether the request came; any thread may ask.
bool TerminationRequested() noexcept;
// Forgets the request (tests, which run many cases in one process).
void ClearTerminationRequest() noexcept;

}  // namespace pexo
