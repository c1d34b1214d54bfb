// okapix-make-chart for the command line.
#include "tools/make_chart.h"
#include "tools/tool_main.h"

int main(int argc, char** argv) {
  return tools::tool_main("okapix-make-chart", argc, argv, tools::run_make_chart);
}
