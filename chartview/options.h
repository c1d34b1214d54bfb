// chartview's command line as a value.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "chartview/chart_picture.h"

namespace viewer {

enum class Job { kHelp, kVersion, kChart, kCursors };
enum class Output { kPng, kHtml, kSvg };

struct Options {
  Job job = Job::kChart;
  Output output = Output::kPng;
  std::string name;                  // the chart's NAME
  ChartView view;                    // --n, --z, --cell
  std::optional<std::string> file;   // -o FILE, a native path; "-" the standard output
  std::optional<std::string> notes;  // --notes PERSONAL, for the page
  std::optional<std::string> data;   // --data FILE: the nuclide table, a native path
  bool no_data = false;              // --no-data: the page without the nuclide table
};

struct ParsedOptions {
  std::optional<Options> options;  // none: show the usage
  std::string problem;             // what is wrong, when there is something to say
};

// --help and --version win wherever they stand, so that they never touch a
// file.
ParsedOptions parse_options(const std::vector<std::string>& arguments);

}  // namespace viewer
