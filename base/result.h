// The outcome of an operation that can fail: its value, or why it failed, in
// words fit for the log or for the player (UTF-16, as the program's other text),
// or as an error record of the operation's own. Returned instead of an error
// out-parameter; nothing is thrown.
#ifndef VELMORA_BASE_RESULT_H_
#define VELMORA_BASE_RESULT_H_

#include <concepts>
#include <string>
#include <utility>
#include <variant>

namespace velmora {

// Why an operation failed; converts to any Result.
struct Failure {
  std::wstring why;
};

template <typename T, typename Error = Failure>
class [[nodiscard]] Result {
 public:
  Result(T value) : outcome_(std::in_place_index<0>, std::move(value)) {}
  Result(Error failure) : outcome_(std::in_place_index<1>, std::move(failure)) {}

  explicit operator bool() const { return outcome_.index() == 0; }
  // The value; only when the operation succeeded.
  T& operator*() { return std::get<0>(outcome_); }
  const T& operator*() const { return std::get<0>(outcome_); }
  T* operator->() { return &std::get<0>(outcome_); }
  const T* operator->() const { return &std::get<0>(outcome_); }
  // Why it failed; only when it did.
  const Error& failure() const { return std::get<1>(outcome_); }
  const std::wstring& error() const requires std::same_as<Error, Failure> { return failure().why; }

 private:
  std::variant<T, Error> outcome_;
};

template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Failure failure) : failure_(std::move(failure)), failed_(true) {}

  explicit operator bool() const { return !failed_; }
  const std::wstring& error() const { return failure_.why; }

 private:
  Failure failure_;
  bool failed_ = false;
};

}  // namespace velmora

#endif  // VELMORA_BASE_RESULT_H_
