// Messages as templates with holes: what goes in, what stays as written.
#include "common/fill.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace companions {
namespace {

TEST(FillTest, PutsEachValueInTheHolesOfItsName) {
  struct Case {
    std::string text;
    std::string filled;
  };
  const Case cases[] = {
      {"ERROR: {file}: cannot be read", "ERROR: personal\\x.bin: cannot be read"},
      {"{file} is {size} bytes", "personal\\x.bin is 135 bytes"},
      {"{size}{size}", "135135"},     // a hole as often as it stands
      {"{file}", "personal\\x.bin"},  // a template that is one hole
      {"no hole at all", "no hole at all"},
      {"", ""},
      {"{sizes} and {} and {Size}", "{sizes} and {} and {Size}"},  // no hole of those names
      {"{ file} {file }", "{ file} {file }"},
      {"a { b } and {file", "a { b } and {file"},  // braces of no hole stay
      {"{{file}}", "{personal\\x.bin}"},
      {"}{file}{", "}personal\\x.bin{"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(fill(c.text, {{"file", "personal\\x.bin"}, {"size", 135}}), c.filled);
  }
}

TEST(FillTest, TakesValuesAsTheyAre) {
  // A value that looks like a hole is text: a name a user typed is not
  // looked into.
  EXPECT_EQ(fill("{a} and {b}", {{"a", "{b}"}, {"b", "x"}}), "{b} and x");
  EXPECT_EQ(fill("[{a}]", {{"a", ""}}), "[]");
  EXPECT_EQ(fill("[{a}]", {{"a", std::string("x\0y", 3)}}), std::string("[x\0y]", 5));
  // The first of two holes of one name wins.
  EXPECT_EQ(fill("{a}", {{"a", "1"}, {"a", "2"}}), "1");
}

TEST(FillTest, WritesWholeNumbersInDecimal) {
  EXPECT_EQ(fill("{n}", {{"n", 0}}), "0");
  EXPECT_EQ(fill("{n}", {{"n", -17}}), "-17");
  EXPECT_EQ(fill("{n}", {{"n", std::uint64_t{18446744073709551615u}}}), "18446744073709551615");
  EXPECT_EQ(fill("{n}", {{"n", std::int64_t{-9223372036854775807 - 1}}}), "-9223372036854775808");
  EXPECT_EQ(fill("{n} x {m}", {{"n", std::size_t{640}}, {"m", 350u}}), "640 x 350");
}

TEST(WithReasonTest, AddsAReasonInBracketsAndNothingWithout) {
  EXPECT_EQ(with_reason("cannot read x", "Permission denied"), "cannot read x (Permission denied)");
  EXPECT_EQ(with_reason("cannot read x", ""), "cannot read x");
  EXPECT_EQ(with_reason("", "why"), " (why)");
}

}  // namespace
}  // namespace companions
