// What a reader of outside bytes gives back: the value read, or why there is
// none. The readers of files that come from outside (definitions, saved
// games, the history, the register, whole files) all report a refused file
// this way; an exception is left for the errors that go on to the error
// report.
#pragma once

#include <optional>
#include <utility>

namespace pexo {

enum class ReadFailure {
  Missing,     // no such file
  Unreadable,  // there, but not a file that can be opened and read
  TooLarge,    // larger than its reader takes
  TooShort,    // fewer bytes than one record
  Damaged,     // bytes that are not what the reader takes
};

// A value, as std::optional, with the reason for its absence.
template <class T>
class ReadResult : public std::optional<T> {
 public:
  ReadResult() = default;
  ReadResult(T value) : std::optional<T>(std::move(value)) {}
  ReadResult(ReadFailure failure) : failure_(failure) {}

  // Why there is no value; meaningless when there is one.
  ReadFailure Failure() const { return failure_; }

 private:
  ReadFailure failure_ = ReadFailure::Missing;
};

}  // namespace pexo
