// The data directory the tests of okapix-make-chart run the built tool in:
// reference tables that okapix-make-refdata made from the installed nuclide
// table, and a personal folder whose sources the built OKAPIX compiles.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "formats/chart_file.h"
#include "formats/reference_tables.h"
#include "test_support.h"

namespace tools_testing {

using testing_support::ProgramResult;
using testing_support::TempDataDir;

inline ProgramResult make_chart(const std::vector<std::string>& arguments, const TempDataDir& dir,
                                bool merge_stderr = true) {
  return testing_support::run_program(MAKE_CHART_BINARY, arguments, dir.path(), {}, merge_stderr);
}

// A nuclide state by A, Z and state.
using State = std::tuple<int, int, int>;

struct Assigned {
  std::string legend;  // the text of its legend entry
  std::string text;
};

// A text of a chart file's fixed fields, up to its first zero byte, CR or
// LF.
inline std::string field_text(std::string_view field) {
  return std::string(field.substr(0, field.find_first_of(std::string_view("\r\n\0", 3))));
}

class MakeChartTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new TempDataDir;
    dir_->make_dir("Refdata");
    dir_->make_dir("personal");
    ProgramResult made =
        testing_support::run_program(MAKE_REFDATA_BINARY, {"Refdata"}, dir_->path(), {}, true);
    ASSERT_EQ(made.status, 0) << made.output;
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }

  // The chart file personal/NAME.bin as stored.
  static std::optional<formats::ChartFileRegions> chart_file(const std::string& name,
                                                             std::string& bin) {
    std::vector<formats::NuclideRecord> records =
        formats::decode_col2(dir_->read("Refdata/Col2.if1"));
    bin = dir_->read("personal/" + name + ".bin");
    return formats::decode_chart_file(bin, records.size());
  }

  // OKAPIX NAME on personal/NAME.cmp, which must compile; the states it
  // assigned.
  static std::map<State, Assigned> compile(const std::string& name) {
    ProgramResult run = testing_support::run_program(OKAPIX_BINARY, {name}, dir_->path());
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("SCANNING FINISHED"), std::string::npos) << run.output;
    std::vector<formats::NuclideRecord> records =
        formats::decode_col2(dir_->read("Refdata/Col2.if1"));
    std::string bin;
    std::optional<formats::ChartFileRegions> chart = chart_file(name, bin);
    std::map<State, Assigned> assigned;
    if (!chart) {
      ADD_FAILURE() << "no chart file";
      return assigned;
    }
    for (std::size_t i = 0; i < records.size(); ++i) {
      formats::ChartSlot slot = chart->slots[i];
      if (slot == formats::kEmptySlot) continue;
      std::string legend = field_text(chart->legend[slot.legend_entry - 1].text());
      std::optional<std::string_view> text =
          formats::nuclide_text_at(bin, slot.position, bin.size() - formats::kChartTrailerSize);
      assigned[{records[i].z + records[i].n, records[i].z, records[i].state}] = {
          legend, text ? std::string(*text) : "?"};
    }
    return assigned;
  }

  inline static TempDataDir* dir_ = nullptr;
};

}  // namespace tools_testing
