// The texts of OKAPIX's own options and of the lines that tell a user where
// to start. None of them is a text of the DOS program: that one knew only
// "OKAPIX NAME" and "OKAPIX ?" (messages/messages.h), whose texts stay as
// they were. Holes in braces are filled by companions::fill (common/fill.h).
#pragma once

#include <string_view>

namespace okapix::help {

// "OKAPIX --help" (also -h): the whole command line, both jobs, the files,
// the path rules and the exit statuses.
inline constexpr std::string_view kText =
    "Usage: OKAPIX NAME\n"
    "       OKAPIX '?'          the short help of the DOS program\n"
    "       OKAPIX --help, -h   this help\n"
    "       OKAPIX --version    the version\n"
    "\n"
    "OKAPIX prepares files for TABULON, the nuclide-chart viewer. It is started in\n"
    "TABULON's data directory, the one that holds personal/, IFILES/ and Refdata/.\n"
    "NAME is given without extension; which file of that name exists in personal/\n"
    "decides the job (the personal file first, when both exist):\n"
    "\n"
    "  personal\\NAME.per   a personal file: free text about nuclides, each entry\n"
    "                      starting with a header line such as '$(12 C) Carbon-12'.\n"
    "                      Every line is checked; OKAPIX writes its index\n"
    "                      PERSONAL\\NAME.fat, with which TABULON finds the first\n"
    "                      entry of every mass number at once.\n"
    "  personal\\NAME.cmp   a colour-chart source. OKAPIX checks it against the\n"
    "                      reference tables Refdata\\Col2.if1, Refdata\\Fat.if1 and\n"
    "                      Refdata\\Check.if1 (read only) and writes the chart file\n"
    "                      personal\\NAME.bin.\n"
    "\n"
    "Paths are DOS paths relative to the current directory, with backslashes, as\n"
    "the messages show them. Each part of a path is matched without regard to\n"
    "letter case: an existing entry spelled differently is used (OKAPIX carbon\n"
    "reads personal/CARBON.PER); when several differ only in case, the first in\n"
    "byte order wins; a new file gets the name as written. '..' never climbs out\n"
    "of the data directory; symbolic links are followed.\n"
    "\n"
    "An output file appears complete or not at all: it is written beside its final\n"
    "name and renamed over it only when the run succeeds, so a failed run leaves an\n"
    "older file exactly as it was. An older file that you may not write (made\n"
    "read-only) is not replaced. An output that is a link is written where the link\n"
    "points. Only regular files are read: a named pipe or a device is refused.\n"
    "\n"
    "Quote the question mark (OKAPIX '?'): unquoted, the shell may replace it with\n"
    "the name of a one-letter file.\n"
    "\n"
    "Environment:\n"
    "  OKAPIX_THREADS=N    a personal file, or the data lines of a chart source, of\n"
    "                      8 MiB or more are read by N threads at once, N a whole\n"
    "                      number from 1 to 1024 in digits alone; without it (or\n"
    "                      empty), one thread a processor that OKAPIX may run on\n"
    "                      (its affinity mask and control group's quota). Any\n"
    "                      other value is said on standard error and left aside;\n"
    "                      the run goes on. The output is the same byte for byte.\n"
    "\n"
    "Exit status:\n"
    "  0  the job was done, or a help text or the version was shown\n"
    "  1  the run stopped with a message: a line that breaks a rule, a missing\n"
    "     file, a file that cannot be read or written, or Ctrl-C (SIGINT, SIGTERM,\n"
    "     SIGHUP) before the output was in place\n"
    "  2  the usage block was shown for bad arguments (none, more than one, an\n"
    "     empty name or one ending in a separator, a name with a full stop, an\n"
    "     unknown option such as --x)\n"
    "\n"
    "Manual: man OKAPIX\n";

// "OKAPIX --version".
inline constexpr std::string_view kVersionLine = "OKAPIX {version}";

// On standard error, when OKAPIX_THREADS asks for no number of threads that
// OKAPIX takes: the {value} given, the {most} threads it takes, and the
// {threads} it takes instead.
inline constexpr std::string_view kBadThreads =
    "OKAPIX: OKAPIX_THREADS=\"{value}\" is not a number of threads from 1 to {most}, so it is left "
    "aside: OKAPIX takes one thread a processor ({threads}).";

// Before the usage block, for an argument that starts with "--" and is none
// of the options.
inline constexpr std::string_view kUnknownOption = "Unknown option: {option}";

// After the message of a failed run, when the data {directory} has no
// personal folder.
inline constexpr std::string_view kNoPersonalFolder =
    "There is no folder personal in {directory}: OKAPIX is started in TABULON's data directory, "
    "the one that holds personal, IFILES and Refdata.";
// After the message of a run that found neither file of the name ({per},
// {cmp}), when the personal folder is there.
inline constexpr std::string_view kNeitherFile =
    "There is neither {per} nor {cmp} in {directory}: OKAPIX NAME indexes the personal file "
    "NAME.per of the folder personal, or compiles the chart source NAME.cmp there when there is "
    "no NAME.per.";
// After the message of a failed chart compile, when there is no Refdata.
inline constexpr std::string_view kNoRefdataFolder =
    "There is no folder Refdata in {directory}: a colour chart is compiled against TABULON's "
    "reference tables Refdata\\Col2.if1, Refdata\\Fat.if1 and Refdata\\Check.if1.";

}  // namespace okapix::help
