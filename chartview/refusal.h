// How chartview's readers and its layout say that they cannot go on: a file
// that is not laid out as OKAPIX or curedit writes it, or a picture too large
// to make. They give a Refusal with the reason instead of their value; the
// command line (chartview.cpp) ends the run with one line that names the
// file, and writes no picture.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace viewer {

// What is wrong, without the file's name.
struct Refusal {
  std::string reason;
};

// What a check gives: nothing when all is well, else its refusal.
using Check = std::optional<Refusal>;

// What a reader gives: its value, or its refusal.
template <typename T>
class [[nodiscard]] Checked {
 public:
  Checked(T value) : outcome_(std::in_place_index<0>, std::move(value)) {}
  Checked(Refusal refusal) : outcome_(std::in_place_index<1>, std::move(refusal)) {}

  bool ok() const { return outcome_.index() == 0; }
  // REQUIRES: ok() (else std::bad_variant_access).
  const T& value() const& { return std::get<0>(outcome_); }
  T value() && { return std::get<0>(std::move(outcome_)); }
  // REQUIRES: !ok() (else std::bad_variant_access).
  const Refusal& refusal() const { return std::get<1>(outcome_); }

 private:
  std::variant<T, Refusal> outcome_;
};

}  // namespace viewer
