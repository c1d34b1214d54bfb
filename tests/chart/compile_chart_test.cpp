// The chart job in-process, fed values: a source held in memory, tables
// decoded from bytes, and reference values given when the passes ask for
// them. No file is opened; what it composes is the file the built OKAPIX
// writes from the same bytes.
#include "okapix/chart/compile_chart.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chart_fixture.h"
#include "common/console.h"
#include "common/run_end.h"
#include "memory_bytes.h"
#include "okapix/chart/chart_source.h"
#include "okapix/chart/nuclide_tables.h"

namespace chart_testing {
namespace {

// Reference values that note when they were asked for: at which line of the
// source, and in what order.
struct GivenReferences {
  okapix::ChartReferences references(const okapix::ChartSource& source, std::size_t slots) {
    return {[this, &source, slots] {
              asked.push_back("slots at line " + std::to_string(source.line_number()));
              return slots;
            },
            [this, &source] {
              asked.push_back("trailer at line " + std::to_string(source.line_number()));
              return formats::ChartTrailer{{kTrailer[0], kTrailer[1]}};
            }};
  }
  std::vector<std::string> asked;
};

struct Compiled {
  std::string bytes;  // of the chart file; empty when the run ended
  int assigned = 0;
  std::string ended;  // the message the run ended with
  std::vector<std::string> asked;
};

Compiled compile_in_process(const std::string& source_bytes, const Tables& tables,
                            std::size_t slots) {
  okapix::ReferenceTables reference_tables{okapix::decode_nuclide_table(tables.col2),
                                           okapix::decode_mass_index_table(tables.fat)};
  testing_support::MemoryBytes bytes(source_bytes);
  okapix::Source memory(bytes);
  okapix::ChartSource source(memory, "personal\\chart.cmp");
  GivenReferences given;
  Compiled compiled;
  try {
    companions::CapturingConsole console;
    okapix::test_source_layout(source, console);
    okapix::CompiledChart chart =
        okapix::compile_chart(source, reference_tables, given.references(source, slots));
    compiled.bytes = chart.chart.bytes();
    compiled.assigned = chart.assigned;
  } catch (const companions::RunEnd& end) {
    compiled.ended = end.message;
  }
  compiled.asked = given.asked;
  return compiled;
}

// A source with comment and short lines among its fixed block and data lines.
std::string busy_source() {
  Source source;
  source.header[2] = "* a comment\r\n-";
  source.data =
      "004 002 0 3 Helium-4\r\n"
      "*\r\n"
      "001 000 0 1 neutron\r\n"
      "\r\n"
      "004 002 1 5 isomer\r\n"
      "003 002 0 0 colour 0\r\n";
  return source.build();
}

TEST(CompileChartTest, ValuesGiveTheFileOkapixWrites) {
  const std::string source = busy_source();
  const Tables tables = tables_of(small_nuclides());
  const Compiled compiled = compile_in_process(source, tables, kSmallCount);
  ASSERT_EQ(compiled.ended, "");
  EXPECT_EQ(compiled.assigned, 4);

  ChartDir chart;
  chart.write_source(source);
  ProgramResult result = chart.run();
  ASSERT_EQ(result.output, success_output(4));
  EXPECT_EQ(compiled.bytes, chart.bin());
}

// The slot count is asked for once the 25 lines of the fixed block (and the
// lines skipped among them) are read, the trailer once the source is read
// to its end: where the DOS program read Col2.if1 again and Check.if1.
TEST(CompileChartTest, ReferencesAreAskedForAtTheirMoments) {
  const Compiled compiled = compile_in_process(busy_source(), tables_of(small_nuclides()), 20);
  ASSERT_EQ(compiled.ended, "");
  EXPECT_EQ(compiled.asked, (std::vector<std::string>{"slots at line 26", "trailer at line 32"}));
  // The count given is the count of slots: those past the table stay empty.
  EXPECT_EQ(compiled.bytes.substr(309 + 3 * kSmallCount, 3 * (20 - kSmallCount)),
            empty_slots(20 - kSmallCount));
}

// A run that ends in a pass asks for nothing that comes after: an unknown
// colour before the slot count, texts past what 16-bit positions address
// before the trailer.
TEST(CompileChartTest, WhatComesAfterTheEndOfARunIsNotAskedFor) {
  Source unknown_colour;
  unknown_colour.colours[4] = "5 mauve";
  Compiled compiled = compile_in_process(unknown_colour.build(), tables_of(small_nuclides()), 9);
  EXPECT_EQ(testing_support::split_last_line(compiled.ended).before,
            "\n\n5 MAUVE\r\n => I don't know this color.\n");
  EXPECT_EQ(compiled.asked, std::vector<std::string>{});

  std::vector<Nuclide> many;
  for (int a = 1; many.size() < 5000; ++a) {
    for (int z = 0; z <= a && many.size() < 5000; ++z) many.push_back({z, a - z, 0});
  }
  Source long_texts;
  for (const Nuclide& nuclide : many) {
    char line[64];
    std::snprintf(line, sizeof line, "%03d %03d 0 1 fourteen chars\r\n", nuclide.z + nuclide.n,
                  nuclide.z);
    long_texts.data += line;
  }
  compiled = compile_in_process(long_texts.build(), tables_of(many), many.size());
  EXPECT_NE(compiled.ended.find("personal\\chart.cmp"), std::string::npos) << compiled.ended;
  EXPECT_EQ(compiled.asked.size(), 1u);
}

// Col2.if1 shorter when it is taken again than when it was loaded: the
// states past its end get no slot and their lines are skipped.
TEST(CompileChartTest, ASlotCountBelowTheTableSkipsTheStatesPastIt) {
  Source data;
  data.data = "004 002 0 3 Helium-4\r\n001 000 0 1 neutron\r\n";
  const Compiled compiled = compile_in_process(data.build(), tables_of(small_nuclides()), 3);
  EXPECT_EQ(compiled.assigned, 1);  // Helium-4 is slot 5
  EXPECT_EQ(compiled.bytes, default_fixed_regions() + slot(309 + 9, 1) + empty_slots(2) +
                                "neutron\r\n" + std::string(kTrailer));
}

}  // namespace
}  // namespace chart_testing
