/*
 * Ends the run with an error message, leaving the chart source unread.
 */
#include "chart/compile_chart.h"

namespace okapix {

void compile_chart(Run& run) {
  run.print_and_end("ERROR: COMPILING COLOUR CHARTS IS NOT AVAILABLE IN THIS BUILD");
}

}  // namespace okapix
