// chartview's command line; see options.h.
#include "chartview/options.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "chartview/messages.h"
#include "common/fill.h"
#include "common/shown_text.h"

namespace viewer {
namespace {

using companions::fill;

constexpr int kMaxNumber = 255;  // Col2.if1 holds Z and N in a byte

// Accepts text only when from_chars uses all of it: "12x", "+5", " 5" and a number too big for int
// give nothing. A leading minus does parse, so callers check the lower bound themselves.
std::optional<int> whole_number(std::string_view text) {
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return value;
}

// "FROM-TO" or a single number.
std::optional<NumberRange> number_range(std::string_view text) {
  // The first dash splits the text, so "50-82" gives 50 and 82, while "-5" leaves nothing before
  // the dash and is refused. Without a dash the substr below takes the whole text, and "50"
  // becomes the range 50 to 50.
  std::size_t dash = text.find('-');
  std::optional<int> from = whole_number(text.substr(0, dash));
  std::optional<int> to =
      dash == std::string_view::npos ? from : whole_number(text.substr(dash + 1));
  if (!from || !to || *from < 0 || *from > *to || *to > kMaxNumber) return std::nullopt;
  return NumberRange{*from, *to};
}

// The kind of picture a file name's extension names (any letter case), if
// any.
std::optional<Output> kind_of_extension(const std::string& file) {
  std::string extension;
  const std::size_t dot = file.rfind('.');
  // A separator after the last dot means the dot belongs to a folder: "out.d/picture" has no
  // extension.
  if (dot == std::string::npos || file.find_first_of("/\\", dot) != std::string::npos) {
    return std::nullopt;
  }
  for (char c : file.substr(dot + 1)) {
    extension += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  if (extension == "png") return Output::kPng;
  if (extension == "svg") return Output::kSvg;
  if (extension == "html" || extension == "htm") return Output::kHtml;
  return std::nullopt;
}

// The PNG case leaves the switch for the return at the end, so that every path yields a text.
std::string_view kind_name(Output output) {
  switch (output) {
    case Output::kHtml:
      return messages::kHtmlKind;
    case Output::kSvg:
      return messages::kSvgKind;
    case Output::kPng:
      break;
  }
  return messages::kPngKind;
}

// A name without extension; one that ends in a separator (or is nothing
// but separators) would name the file ".bin" itself.
bool is_name(std::string_view argument) {
  // The leading dash is refused so that an option is not taken for a name. Separators inside a
  // name pass, but a dot anywhere does not.
  return !argument.empty() && !argument.starts_with('-') && !argument.ends_with('/') &&
         !argument.ends_with('\\') && argument.find('.') == std::string_view::npos;
}

}  // namespace

// Works in three stages: help and version first, then one pass over the arguments that fills
// options, then the checks that need the whole command line. Success sets parsed.options; a
// failure leaves it empty, with parsed.problem filled where a message fits and left as it was
// where only the form of the command is wrong.
ParsedOptions parse_options(const std::vector<std::string>& arguments) {
  ParsedOptions parsed;
  auto has = [&](std::string_view a) {
    return std::find(arguments.begin(), arguments.end(), a) != arguments.end();
  };
  // Looked for among all arguments before any is read, so help is given even beside faulty ones,
  // and ahead of the version. A "?" counts only when it stands alone.
  if (has("--help") || has("-h") || (arguments.size() == 1 && arguments[0] == "?")) {
    parsed.options.emplace().job = Job::kHelp;
    return parsed;
  }
  if (has("--version")) {
    parsed.options.emplace().job = Job::kVersion;
    return parsed;
  }

  Options options;
  bool have_job = false;
  bool view_given = false;
  std::string kind_option;  // --html or --svg, when given
  auto fail = [&](std::string problem) {
    parsed.problem = std::move(problem);
    return parsed;
  };
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    std::string option = arguments[i];
    std::optional<std::string> value;
    // Splits at the first "=", so "--n=50-82" gives the option "--n" and the value "50-82", and a
    // later "=" stays in the value. "-o=FILE" is not split, having one dash only.
    if (option.starts_with("--") && option.find('=') != std::string::npos) {
      value = option.substr(option.find('=') + 1);
      option = option.substr(0, option.find('='));
    }
    // Prefers the value attached by "="; otherwise it takes the next argument and moves i past it,
    // so the loop doesn't read it again as an option. That argument may begin with a dash, which
    // lets "-o -" through.
    auto take_value = [&]() -> std::optional<std::string> {
      if (value) return value;
      if (i + 1 < arguments.size()) return arguments[++i];
      return std::nullopt;
    };
    if (option == "--n" || option == "--z") {
      std::optional<std::string> text = take_value();
      std::optional<NumberRange> range = text ? number_range(*text) : std::nullopt;
      if (!range) {
        return fail(fill(messages::kBadRange, {{"option", option}, {"most", kMaxNumber}}));
      }
      (option == "--n" ? options.view.n : options.view.z) = range;
      view_given = true;
    } else if (option == "--cell") {
      std::optional<std::string> text = take_value();
      std::optional<int> cell = text ? whole_number(*text) : std::nullopt;
      if (!cell || *cell < kMinCell || *cell > kMaxCell) {
        return fail(fill(messages::kBadCell, {{"least", kMinCell}, {"most", kMaxCell}}));
      }
      options.view.cell = *cell;
      view_given = true;
    } else if (option == "-o" || option == "--output") {
      std::optional<std::string> text = take_value();
      if (!text || text->empty()) return fail(std::string(messages::kNoOutputName));
      options.file = *text;
    } else if (option == "--notes") {
      std::optional<std::string> text = take_value();
      if (!text || !is_name(*text)) return fail(std::string(messages::kBadNotesName));
      options.notes = *text;
    } else if (option == "--data") {
      std::optional<std::string> text = take_value();
      if (!text || text->empty()) return fail(std::string(messages::kNoTableName));
      options.data = *text;
    } else if (option == "--no-data" && !value) {
      options.no_data = true;
    } else if ((option == "--html" || option == "--svg") && !value) {
      // The name must be the very next argument, and only one job is allowed.
      if (have_job || i + 1 >= arguments.size() || !is_name(arguments[i + 1])) return parsed;
      options.output = option == "--html" ? Output::kHtml : Output::kSvg;
      options.name = arguments[++i];
      have_job = true;
      kind_option = option;
    } else if (option == "--cursors" && !value) {
      if (have_job) return parsed;
      options.job = Job::kCursors;
      have_job = true;
    } else if (is_name(option) && !value) {
      if (have_job) return parsed;
      options.name = option;
      have_job = true;
    } else {
      return parsed;
    }
  }
  if (!have_job) return parsed;
  // Tested after the loop because --cell may stand before or after --cursors.
  if (options.job == Job::kCursors && view_given) {
    return fail(std::string(messages::kViewOfCursors));
  }
  // A file named .png, .svg, .html or .htm gets that kind of picture; a
  // kind asked for otherwise is a contradiction. Other names (and "-", the
  // standard output) take the kind of the job.
  if (std::optional<Output> kind = options.file ? kind_of_extension(*options.file) : std::nullopt) {
    if (options.job == Job::kCursors && *kind != Output::kPng) {
      return fail(fill(messages::kSheetKind, {{"file", companions::shown_text(*options.file)},
                                              {"kind", kind_name(*kind)},
                                              {"other", kind_name(Output::kPng)}}));
    }
    // Only an explicit --html or --svg can contradict the extension; a plain "NAME -o x.svg" just
    // becomes an SVG drawing.
    if (!kind_option.empty() && *kind != options.output) {
      return fail(fill(messages::kOtherKind, {{"file", companions::shown_text(*options.file)},
                                              {"kind", kind_name(*kind)},
                                              {"option", kind_option},
                                              {"other", kind_name(options.output)}}));
    }
    options.output = *kind;
  }
  // Must follow the extension's choice of output: "NAME -o x.html --notes P" is a page although
  // --html was not given.
  const bool page = options.job == Job::kChart && options.output == Output::kHtml;
  if (options.notes && !page) return fail(std::string(messages::kNotesOffPage));
  if ((options.data || options.no_data) && !page) {
    return fail(std::string(messages::kTableOffPage));
  }
  if (options.data && options.no_data) return fail(std::string(messages::kTableAndNoTable));
  parsed.options = options;
  return parsed;
}

}  // namespace viewer
