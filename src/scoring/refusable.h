#pragma once
// The answer of a scoring step that may be refused: the value, or the reason
// in the pool manager's words ("WEEK 5 GAME 3 HAS NO RESULT").

#include <stdexcept>
#include <string>
#include <utility>
#include <variant>

namespace poolsheets::scoring {

struct Refusal {
  std::string reason;
};

template <class T>
class Refusable {
 public:
  Refusable(T value) : answer_(std::move(value)) {}  // NOLINT: a value is an answer
  Refusable(Refusal refusal) : answer_(std::move(refusal)) {}  // NOLINT: so is a refusal

  bool ok() const { return std::holds_alternative<T>(answer_); }
  explicit operator bool() const { return ok(); }

  const T& value() const& { return checked(); }
  T& value() & { return const_cast<T&>(checked()); }
  T&& value() && { return std::move(const_cast<T&>(checked())); }
  const T& operator*() const& { return checked(); }
  const T* operator->() const { return &checked(); }

  // Empty when the step was done.
  std::string reason() const { return ok() ? std::string{} : std::get<Refusal>(answer_).reason; }

 private:
  const T& checked() const {
    if (!ok()) throw std::logic_error("refused: " + std::get<Refusal>(answer_).reason);
    return std::get<T>(answer_);
  }
  std::variant<T, Refusal> answer_;
};

}  // namespace poolsheets::scoring
