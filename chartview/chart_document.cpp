// A chart's document; see chart_document.h.
#include "chartview/chart_document.h"

#include "chartview/chart_page.h"
#include "chartview/chart_picture.h"
#include "chartview/chart_svg.h"
#include "chartview/messages.h"
#include "chartview/png_file.h"
#include "common/fill.h"
#include "common/run_end.h"

namespace viewer {
namespace {

// Returns only a finished picture: fail_to_make does not return, so a refused encoding never
// yields partial bytes.
std::string png_bytes(const Image& image, const std::string& shown) {
  std::string png;
  std::string reason;
  if (!encode_png(image, png, reason)) fail_to_make(shown, reason);
  return png;
}

// The extras point into inputs instead of copying the tables, so they must not outlive it;
// chart_page is done with them when it returns. Without a table or notes, the matching extras are
// not set.
std::string page(const ChartInputs& inputs, const ChartLayout& layout, const Options& options) {
  PageExtras extras;
  if (inputs.table) {
    extras.table = &*inputs.table;
    extras.table_source = inputs.table_source;
  }
  if (inputs.notes) {
    extras.notes = &*inputs.notes;
    extras.notes_file = inputs.notes_file;
  }
  return chart_page(inputs.states, inputs.chart, layout, options.name, extras);
}

}  // namespace

ChartDocument make_chart_document(const ChartInputs& inputs, const Options& options,
                                  const std::string& shown) {
  const ChartLayout layout = accept(shown, layout_chart(inputs.states, inputs.chart, options.view));
  // The size comes from the layout whatever the output, so a drawing and a page report the same
  // size as the picture.
  ChartDocument document{{}, layout.width, layout.height};
  switch (options.output) {
    case Output::kPng:
      document.bytes = png_bytes(draw_chart(inputs.states, inputs.chart, layout), shown);
      break;
    case Output::kSvg:
      document.bytes = chart_svg(inputs.states, inputs.chart, layout);
      break;
    case Output::kHtml:
      document.bytes = page(inputs, layout, options);
      break;
  }
  return document;
}

// The name goes into the message first and the reason is joined to the filled text, so the reason
// is never searched for placeholders.
void fail_to_make(const std::string& shown, std::string_view reason) {
  companions::end_run(companions::with_reason(
      companions::fill(messages::kCannotBeMade, {{"file", shown}}), reason));
}

}  // namespace viewer
