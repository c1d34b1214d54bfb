#include "nuclides/nuclide_table.h"

#include <cerrno>

#include "common/shown_text.h"
#include "dosfs/host_text.h"
#include "dosfs/program_files.h"
#include "dosfs/read_whole.h"

namespace nuclides {
namespace {

std::string cannot_read(const std::filesystem::path& path, const dosfs::Status& status) {
  return "cannot read the nuclide table " + companions::shown_text(dosfs::path_text(path)) + " (" +
         status.text() + ")";
}

bool is_missing(const dosfs::Status& status) {
  return status.error_number() == ENOENT || status.error_number() == ENOTDIR;
}

LoadedTable decode(const std::filesystem::path& path, std::string_view bytes) {
  LoadedTable loaded;
  loaded.path = path;
  formats::DecodedNuclideTable decoded = formats::decode_nuclide_table(bytes);
  if (decoded.error) {
    const formats::NuclideTableError& e = *decoded.error;
    std::string& message = loaded.error;
    message = companions::shown_text(dosfs::path_text(path));
    message.append(", line ").append(std::to_string(e.line));
    if (!e.column.empty()) message.append(", column ").append(e.column);
    message.append(": ");
    if (e.field) message.append("'").append(companions::shown_excerpt(*e.field)).append("' ");
    message.append(e.what);
    return loaded;
  }
  if (decoded.states.empty()) {
    loaded.error = companions::shown_text(dosfs::path_text(path)) + " holds no nuclide";
    return loaded;
  }
  loaded.table = NuclideTable(std::move(decoded.states));
  return loaded;
}

}  // namespace

NuclideTable::NuclideTable(std::vector<NuclideProperties> states) : states_(std::move(states)) {
  for (std::size_t i = 0; i < states_.size(); ++i) {
    index_.emplace(std::tuple(states_[i].z, states_[i].n, states_[i].state), i);
  }
}

const NuclideProperties* NuclideTable::find(int z, int n, int state) const {
  auto found = index_.find({z, n, state});
  return found == index_.end() ? nullptr : &states_[found->second];
}

std::vector<std::filesystem::path> installed_table_paths(const std::filesystem::path& program) {
  if (program.empty()) return {};
  const std::filesystem::path folder = program.parent_path();
  return {(folder.parent_path() / kInstalledTableFolder / kTableFileName).lexically_normal(),
          folder / kTableFileName};
}

LoadedTable load_table(dosfs::FileSystem& fs, const std::filesystem::path& path) {
  LoadedTable loaded;
  loaded.path = path;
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
    dosfs::File probe = fs.open_native(place, dosfs::OpenMode::kRead);
    if (!probe.is_open() && is_missing(probe.status())) {
      looked += (looked.empty() ? "" : " and ") + companions::shown_text(dosfs::path_text(place));
      continue;
    }
    probe.close().ignore();
    return load_table(fs, place);
  }
  LoadedTable loaded;
  loaded.error = "cannot find the nuclide table" +
                 (looked.empty() ? std::string() : " (looked for " + looked + ")") +
                 "; give one with --data FILE";
  return loaded;
}

}  // namespace nuclides
