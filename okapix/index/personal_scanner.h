// The personal-file scanner: one checking pass over a personal file that
// stops at the first line breaking a rule and, when the whole file passes,
// writes the index file.
//
// A personal file is free ASCII text; every nuclide's entry begins with a
// header line holding the marker "$(" followed by the mass number A and the
// element symbol, e.g. "$(12 C)". Each read of a line is held to these rules:
//  - a line holding "$(" or "$T(" must hold ")" somewhere;
//  - a line beginning with "$T(" is at most 70 bytes long, any other at
//    most 92 (line-end bytes included);
//  - an entry header line must hold one of the element patterns (a substring
//    test over the lower-cased line) and an A from 1 to 299.
//
// The positions of the index are gathered in the same pass: a line's start
// is known when it is read, and they are written only once every line has
// passed, so the index file is the one a second pass would have made.
#pragma once

#include <array>
#include <string_view>

#include "okapix/run.h"

namespace okapix {

// The 122 element patterns, lower case, searched in this order.
extern const std::array<std::string_view, 122> kElementPatternTable;

// True when one of the element patterns occurs in the lower-cased line.
bool names_known_element(std::string_view line);

// Runs the scan over run.input_file; run.work_buffer holds the index file's
// path, which is made in the directory of run.input_path. Returns when the index file is written
// (run.output_file, not yet committed); every failure ends the run through print_and_end.
void scan_personal_file(Run& run);

}  // namespace okapix
