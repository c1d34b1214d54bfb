// Runs the built chartview (CHARTVIEW_BINARY) in a temporary data directory
// and takes its standard output and standard error apart.
#pragma once

#include <string>
#include <vector>

#include "test_support.h"

namespace viewer_testing {

// A run of chartview: standard output in output, standard error in error.
struct ViewerRun {
  std::string output;
  std::string error;
  int status = -1;
};

inline ViewerRun chartview(const testing_support::TempDataDir& dir,
                           const std::vector<std::string>& arguments) {
  testing_support::TempDataDir err_dir;  // outside the data directory, whose files the tests list
  const std::string err_path = (err_dir.path() / "stderr").string();
  std::vector<std::string> shell = {"-c", "exec \"$0\" \"$@\" 2>\"" + err_path + "\"",
                                    CHARTVIEW_BINARY};
  shell.insert(shell.end(), arguments.begin(), arguments.end());
  testing_support::ProgramResult result =
      testing_support::run_program("/bin/sh", shell, dir.path());
  return {result.output, err_dir.read("stderr"), result.status};
}

}  // namespace viewer_testing
