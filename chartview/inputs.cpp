// chartview's inputs; see inputs.h.
#include "chartview/inputs.h"

#include <filesystem>

#include "chartview/messages.h"
#include "common/fill.h"
#include "common/run_end.h"
#include "common/shown_text.h"
#include "dosfs/host_text.h"
#include "dosfs/read_whole.h"
#include "formats/chart_file.h"
#include "formats/index_file.h"
#include "frame/example_data.h"

namespace viewer {
namespace {

using companions::end_run;
using companions::fill;

// The lines that follow "file not found" for dos_path: where the data
// directory has no folder of that name, that it has none and where chartview
// is started, and the example data directory where there is one; else none.
std::string where_to_start(const dosfs::FileSystem& fs, std::string_view dos_path) {
  const std::string_view folder = dos_path.substr(0, dos_path.find('\\'));
  if (fs.is_directory(folder)) return {};
  std::string lines = "\n";
  lines += fill(messages::kNoFolder, {{"folder", folder}});
  if (std::optional<std::string> examples = frame::example_data_line()) {
    lines += '\n';
    lines += *examples;
  }
  return lines;
}

// The open file of input read whole, or only its size where that is more
// than most_bytes; a failure ends the run.
dosfs::WholeFile read_input(dosfs::File& file, const frame::Named& input,
                            std::uint64_t most_bytes) {
  dosfs::WholeFile whole = dosfs::read_whole(file, most_bytes);
  if (!whole.status.ok()) fail_to_read(input.shown, whole.status);
  return whole;
}

[[noreturn]] void refuse(std::string_view file, const Refusal& refusal) {
  end_run(fill(messages::kRefused, {{"file", file}, {"reason", refusal.reason}}));
}

// The nuclide table of --data, or the installed one.
void read_nuclide_table(dosfs::FileSystem& fs, const Options& options, ChartInputs& inputs) {
  std::optional<std::filesystem::path> given;
  if (options.data) given = dosfs::host_path(*options.data);
  nuclides::LoadedTable loaded = nuclides::load_table(fs, given);
  if (!loaded.error.empty()) {
    end_run(fill(given ? messages::kTableRefused : messages::kBundledTableRefused,
                 {{"reason", loaded.error}}));
  }
  inputs.table = std::move(loaded.table);
  inputs.table_source = options.data ? *options.data : std::string(messages::kBundledTable);
}

// The notes of personal\NAME.per for the page, through its index file,
// which must be OKAPIX's index of the file as it is now.
void read_notes_file(dosfs::FileSystem& fs, const std::string& name, const frame::RunOutput& output,
                     ChartInputs& inputs) {
  const frame::Named per = frame::named("personal\\" + name + ".per");
  const frame::Named fat = frame::named("personal\\" + name + ".fat");
  const std::string shown_name = companions::shown_text(name);
  output.refuse_writing_over(fs, {per, fat});
  dosfs::File per_file = open_input(fs, per);
  dosfs::File fat_file = fs.open(fat.path, dosfs::OpenMode::kRead);
  if (!fat_file.is_open()) {
    if (dosfs::names_no_file(fat_file.status().error_number())) {
      end_run(fill(messages::kIndexNotFound, {{"file", fat.shown}, {"name", shown_name}}));
    }
    end_run(companions::with_reason(fill(messages::kCannotBeOpened, {{"file", fat.shown}}),
                                    fat_file.status().text()));
  }
  // Times that cannot be read are no reason to refuse: the index is held to
  // the file's bytes below all the same.
  const std::optional<dosfs::FileIdentity> per_identity = per_file.identity();
  const std::optional<dosfs::FileIdentity> fat_identity = fat_file.identity();
  if (per_identity && fat_identity && fat_identity->modified < per_identity->modified) {
    end_run(fill(messages::kIndexOlder,
                 {{"file", fat.shown}, {"personal", per.shown}, {"name", shown_name}}));
  }
  auto refuse_index = [&](const Refusal& refusal) {
    end_run(fill(messages::kIndexRefused,
                 {{"file", fat.shown}, {"reason", refusal.reason}, {"name", shown_name}}));
  };
  const dosfs::WholeFile per_bytes = read_input(per_file, per, kMaxNotesBytes);
  accept(per.shown, check_notes_size(per_bytes.size));
  const dosfs::WholeFile fat_bytes = read_input(fat_file, fat, formats::kIndexFileSize);
  if (Check wrong = check_index_size(fat_bytes.size)) refuse_index(*wrong);
  Checked<Notes> notes = read_notes(per_bytes.bytes, fat_bytes.bytes, per.shown);
  if (!notes.ok()) refuse_index(notes.refusal());
  inputs.notes = std::move(notes).value();
  inputs.notes_file = per.path;
}

}  // namespace

dosfs::File open_input(dosfs::FileSystem& fs, const frame::Named& input) {
  dosfs::File file = fs.open(input.path, dosfs::OpenMode::kRead);
  if (file.is_open()) return file;
  if (dosfs::names_no_file(file.status().error_number())) {
    end_run(fill(messages::kFileNotFound, {{"file", input.shown}}) +
            where_to_start(fs, input.path));
  }
  end_run(companions::with_reason(fill(messages::kCannotBeOpened, {{"file", input.shown}}),
                                  file.status().text()));
}

void fail_to_read(std::string_view file, const dosfs::Status& status) {
  end_run(companions::with_reason(fill(messages::kCannotBeRead, {{"file", file}}), status.text()));
}

void accept(std::string_view file, const Check& check) {
  if (check) refuse(file, *check);
}

ChartInputs read_chart_inputs(dosfs::FileSystem& fs, const Options& options,
                              const frame::RunOutput& output) {
  const frame::Named chart_name = frame::named("personal\\" + options.name + ".bin");
  const frame::Named col2_name = frame::named(kCol2Path);
  dosfs::File chart_file = open_input(fs, chart_name);
  dosfs::File col2_file = open_input(fs, col2_name);
  output.refuse_writing_over(fs, {chart_name, col2_name});

  ChartInputs inputs;
  const dosfs::WholeFile col2 = read_input(col2_file, col2_name, kMaxNuclideTableSize);
  accept(col2_name.shown, check_nuclide_table_size(col2.size));
  inputs.states = accept(col2_name.shown, parse_nuclide_states(col2.bytes));
  const dosfs::WholeFile chart = read_input(chart_file, chart_name, formats::kMaxChartFileSize);
  accept(chart_name.shown, check_chart_size(chart.size, inputs.states.size()));
  inputs.chart = accept(chart_name.shown, parse_chart(chart.bytes, inputs.states));

  if (options.output == Output::kHtml) {
    if (!options.no_data) read_nuclide_table(fs, options, inputs);
    if (options.notes) read_notes_file(fs, *options.notes, output, inputs);
  }
  return inputs;
}

}  // namespace viewer
