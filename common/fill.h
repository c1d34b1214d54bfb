// Messages as whole templates with named holes, such as
// "ERROR: {file}: cannot be read", so that every message can be read, found
// and changed in the one line that holds it, and the one way a failure's
// reason is added to its message.
#pragma once

#include <concepts>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace companions {

// A hole of a template and what goes into it: a text, or a whole number in
// decimal digits.
struct Hole {
  Hole(std::string_view hole_name, std::string_view text) : name(hole_name), value(text) {}
  template <std::integral Number>
  requires(!std::same_as<Number, bool> && !std::same_as<Number, char>)
      Hole(std::string_view hole_name, Number number)
      : name(hole_name), value(std::to_string(number)) {}

  std::string_view name;
  std::string value;
};

// text with every "{NAME}" whose NAME is the name of one of holes replaced
// by that hole's value; any other brace stays as it is. The values are put
// in as they are, never looked into, so a brace in a name that a user typed
// is text.
std::string fill(std::string_view text, std::span<const Hole> holes);
inline std::string fill(std::string_view text, std::initializer_list<Hole> holes) {
  return fill(text, std::span<const Hole>(holes.begin(), holes.size()));
}

// message, then the reason in brackets where there is one: "cannot read x"
// and "Permission denied" give "cannot read x (Permission denied)". Every
// message of a failure that the system or an encoder gives a reason for
// ends so; an empty reason adds nothing.
std::string with_reason(std::string message, std::string_view reason);

}  // namespace companions
