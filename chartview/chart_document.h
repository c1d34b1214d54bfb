// A chart's document, made of its inputs once they are read (inputs.h):
// laid out for the part and size of the view the options ask for, then
// drawn as a PNG picture, an SVG drawing or the page. Nothing is read or
// written here.
#pragma once

#include <string>
#include <string_view>

#include "chartview/inputs.h"
#include "chartview/options.h"

namespace viewer {

struct ChartDocument {
  std::string bytes;
  int width = 0;  // of the picture, in pixels
  int height = 0;
};

// The document of options.output. A chart that cannot be laid out or drawn
// ends the run with a line that names the output as messages show it
// (shown).
ChartDocument make_chart_document(const ChartInputs& inputs, const Options& options,
                                  const std::string& shown);

// Ends the run: the picture shown cannot be made, for the encoder's reason.
[[noreturn]] void fail_to_make(const std::string& shown, std::string_view reason);

}  // namespace viewer
