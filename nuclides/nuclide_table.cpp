/*
 * Finds the nuclide table, reads it whole, decodes it and indexes its states by Z, N and state
 * number. The load_table that takes an optional path settles which file to use and hands it to the
 * one that takes a path; that one reads the bytes and passes them to decode. A failure at any of
 * these steps comes back as a message in LoadedTable::error, with the table left empty, so callers
 * have to look at error before they use the table.
 */
#include "nuclides/nuclide_table.h"

#include <cerrno>

#include "common/fill.h"
#include "common/shown_text.h"
#include "dosfs/host_text.h"
#include "dosfs/program_files.h"
#include "dosfs/read_whole.h"

namespace nuclides {
namespace {

// The messages of a table that cannot be had ({table}: its path as
// messages show it), the decoder's error among them: its {line}, the
// {column}, the {field} as it stands and {what} is wrong with it.
constexpr std::string_view kCannotRead = "cannot read the nuclide table {table} ({reason})";
constexpr std::string_view kLineError = "{table}, line {line}: {what}";
constexpr std::string_view kColumnError = "{table}, line {line}, column {column}: {what}";
constexpr std::string_view kFieldError = "{table}, line {line}, column {column}: '{field}' {what}";
constexpr std::string_view kNoNuclide = "{table} holds no nuclide";
constexpr std::string_view kCannotFind = "cannot find the nuclide table; give one with --data FILE";
constexpr std::string_view kCannotFindLooked =
    "cannot find the nuclide table (looked for {places}); give one with --data FILE";
constexpr std::string_view kPlaces = "{first} and {second}";

std::string shown_path(const std::filesystem::path& path) {
  return companions::shown_text(dosfs::path_text(path));
}

std::string cannot_read(const std::filesystem::path& path, const dosfs::Status& status) {
  return companions::fill(kCannotRead, {{"table", shown_path(path)}, {"reason", status.text()}});
}

// Tells "no such file" from other failures to open. ENOTDIR belongs here because it means that a
// folder named in the path is not a folder, so the file cannot exist there either.
bool is_missing(const dosfs::Status& status) {
  return status.error_number() == ENOENT || status.error_number() == ENOTDIR;
}

LoadedTable decode(const std::filesystem::path& path, std::string_view bytes) {
  LoadedTable loaded;
  loaded.path = path;
  formats::DecodedNuclideTable decoded = formats::decode_nuclide_table(bytes);
  if (decoded.error) {
    const formats::NuclideTableError& e = *decoded.error;
    const std::string field = e.field ? companions::shown_excerpt(*e.field) : std::string();
    // The form follows what the decoder could tell: without a column just the line is named, with
    // a column but no field text the column too, and with both the offending text is quoted.
    loaded.error =
        companions::fill(e.column.empty() ? kLineError : (e.field ? kFieldError : kColumnError),
                         {{"table", shown_path(path)},
                          {"line", e.line},
                          {"column", e.column},
                          {"field", field},
                          {"what", e.what}});
    return loaded;
  }
  // A file can decode without an error and still hold no state. It is refused here, so that a
  // table decoded without a message has at least one nuclide.
  if (decoded.states.empty()) {
    loaded.error = companions::fill(kNoNuclide, {{"table", shown_path(path)}});
    return loaded;
  }
  loaded.table = NuclideTable(std::move(decoded.states));
  return loaded;
}

}  // namespace

NuclideTable::NuclideTable(std::vector<NuclideProperties> states) : states_(std::move(states)) {
  // The index keeps positions, not pointers, so it stays right when the table is copied or moved.
  // Of two states with the same numbers emplace keeps the first; the second would appear in
  // states() but not be found.
  for (std::size_t i = 0; i < states_.size(); ++i) {
    index_.emplace(std::tuple(states_[i].z, states_[i].n, states_[i].state), i);
  }
}

const NuclideProperties* NuclideTable::find(int z, int n, int state) const {
  auto found = index_.find({z, n, state});
  // The pointer leads into states_ and must not outlive this table or an assignment to it.
  return found == index_.end() ? nullptr : &states_[found->second];
}

std::vector<std::filesystem::path> installed_table_paths(const std::filesystem::path& program) {
  if (program.empty()) return {};
  const std::filesystem::path folder = program.parent_path();
  // For /usr/bin/tool this gives /usr/share/tabulon-companions/nuclides.csv, then
  // /usr/bin/nuclides.csv.
  return {(folder.parent_path() / kInstalledTableFolder / kTableFileName).lexically_normal(),
          folder / kTableFileName};
}

LoadedTable load_table(dosfs::FileSystem& fs, const std::filesystem::path& path) {
  LoadedTable loaded;
  loaded.path = path;
  // The path joined to the root serves to open the file alone; messages and LoadedTable::path keep
  // the path as it was given.
  dosfs::File file =
      fs.open_native(path.is_relative() ? fs.root() / path : path, dosfs::OpenMode::kRead);
  if (!file.is_open()) {
    loaded.error = cannot_read(path, file.status());
    return loaded;
  }
  const dosfs::WholeFile whole = dosfs::read_whole(file);
  if (!whole.status.ok()) {
    loaded.error = cannot_read(path, whole.status);
    return loaded;
  }
  return decode(path, whole.bytes);
}

LoadedTable load_table(dosfs::FileSystem& fs, const std::optional<std::filesystem::path>& given) {
  if (given) return load_table(fs, *given);
  std::vector<std::filesystem::path> places = installed_table_paths(dosfs::program_path());
  std::string looked;
  for (const std::filesystem::path& place : places) {
    // Opened just to learn whether the file exists. One that exists but cannot be opened, for lack
    // of permission say, ends the search: load_table then reports the reason, instead of a table
    // from a later place being used unnoticed.
    dosfs::File probe = fs.open_native(place, dosfs::OpenMode::kRead);
    if (!probe.is_open() && is_missing(probe.status())) {
      looked = looked.empty()
                   ? shown_path(place)
                   : companions::fill(kPlaces, {{"first", looked}, {"second", shown_path(place)}});
      continue;
    }
    probe.close().ignore();
    return load_table(fs, place);
  }
  LoadedTable loaded;
  // Nothing was looked for when the program's own path is unknown (empty), so there are no places
  // to name.
  loaded.error = looked.empty() ? std::string(kCannotFind)
                                : companions::fill(kCannotFindLooked, {{"places", looked}});
  return loaded;
}

}  // namespace nuclides
