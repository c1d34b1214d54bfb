#include "processors.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "platform.h"

namespace dosfs {
namespace {

std::optional<std::string> read_setting(const std::filesystem::path& path) {
  std::string text;
  if (!platform::read_setting_file(path, text)) return std::nullopt;
  return text;
}

// The settings are split by hand into views of their text, not by streams
// nor into strings of their own: a run reads them at its start, where the
// streams' set-up and the allocations would cost it more than the reading.

// The words of text, as blanks, tabs and line ends part them.
std::vector<std::string_view> words_of(std::string_view text) {
  std::vector<std::string_view> words;
  constexpr std::string_view kBlanks = " \t\n\v\f\r";
  for (std::size_t at = text.find_first_not_of(kBlanks); at != std::string_view::npos;) {
    const std::size_t end = std::min(text.find_first_of(kBlanks, at), text.size());
    words.emplace_back(text.substr(at, end - at));
    at = text.find_first_not_of(kBlanks, end);
  }
  return words;
}

// The lines of text, each without its line feed.
std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    lines.push_back(text.substr(0, end));
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  return lines;
}

// A path of mountinfo, whose blanks, tabs, line feeds and backslashes are
// written as octal escapes (\040).
std::string unescape(std::string_view text) {
  std::string plain;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && text.size() - i >= 4 &&
        std::all_of(text.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                    text.begin() + static_cast<std::ptrdiff_t>(i) + 4,
                    [](char c) { return c >= '0' && c <= '7'; })) {
      plain.push_back(static_cast<char>((text[i + 1] - '0') * 64 + (text[i + 2] - '0') * 8 +
                                        (text[i + 3] - '0')));
      i += 3;
    } else {
      plain.push_back(text[i]);
    }
  }
  return plain;
}

bool has_item(std::string_view list, std::string_view item) {
  while (true) {
    const std::size_t comma = list.find(',');
    if (list.substr(0, comma) == item) return true;
    if (comma == std::string_view::npos) return false;
    list.remove_prefix(comma + 1);
  }
}

// One mounted hierarchy that can hold a quota: where it is mounted, the
// group of its own that it shows there, and which version it is.
struct Hierarchy {
  std::filesystem::path mount_point;
  std::string root;
  bool unified = false;  // cgroup2: cpu.max; else the cpu controller's cfs files
};

std::vector<Hierarchy> hierarchies(const std::string& mountinfo) {
  std::vector<Hierarchy> found;
  for (std::string_view line : lines_of(mountinfo)) {
    const std::vector<std::string_view> words = words_of(line);
    auto dash = std::find(words.begin(), words.end(), "-");
    // The fields after "-": the type, the source and the type's options.
    if (words.size() < 5 || dash == words.end() || words.end() - dash < 4) continue;
    const std::string_view type = dash[1];
    const std::string_view options = dash[3];
    Hierarchy hierarchy{unescape(words[4]), unescape(words[3]), type == "cgroup2"};
    if (!hierarchy.unified && !(type == "cgroup" && has_item(options, "cpu"))) continue;
    // A hierarchy mounted in several places is read once.
    const bool known = std::any_of(found.begin(), found.end(), [&](const Hierarchy& other) {
      return other.unified == hierarchy.unified && other.root == hierarchy.root &&
             (hierarchy.unified || other.mount_point == hierarchy.mount_point);
    });
    if (!known) found.push_back(std::move(hierarchy));
  }
  return found;
}

// The group of this process in the hierarchy, from /proc/self/cgroup.
std::optional<std::string> group_in(const std::string& cgroup, const Hierarchy& hierarchy) {
  for (std::string_view line : lines_of(cgroup)) {
    std::size_t first = line.find(':');
    std::size_t second = first == std::string_view::npos ? first : line.find(':', first + 1);
    if (second == std::string_view::npos) continue;
    std::string_view controllers = line.substr(first + 1, second - first - 1);
    bool matches = hierarchy.unified ? line.substr(0, first) == "0" && controllers.empty()
                                     : has_item(controllers, "cpu");
    if (matches) return std::string(line.substr(second + 1));
  }
  return std::nullopt;
}

// The whole number at the start of text, blanks before it skipped, as the
// system writes its settings of processor time.
std::optional<double> number_of(std::string_view text) {
  const std::size_t start = text.find_first_not_of(" \t\n\v\f\r");
  if (start == std::string_view::npos) return std::nullopt;
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data() + start, text.data() + text.size(), value);
  if (error != std::errc()) return std::nullopt;
  return static_cast<double>(value);
}

// The quota of one group as processors, or nullopt for none.
std::optional<double> quota_at(const std::filesystem::path& group, bool unified) {
  double quota = 0;
  double period = 0;
  if (unified) {
    std::optional<std::string> max = read_setting(group / "cpu.max");
    if (!max) return std::nullopt;
    const std::vector<std::string_view> words = words_of(*max);
    if (words.size() != 2 || words[0] == "max") return std::nullopt;
    std::optional<double> q = number_of(words[0]), p = number_of(words[1]);
    if (!q || !p) return std::nullopt;
    quota = *q;
    period = *p;
  } else {
    std::optional<std::string> q = read_setting(group / "cpu.cfs_quota_us");
    std::optional<std::string> p = read_setting(group / "cpu.cfs_period_us");
    if (!q || !p) return std::nullopt;
    std::optional<double> qv = number_of(*q), pv = number_of(*p);
    if (!qv || !pv) return std::nullopt;
    quota = *qv;
    period = *pv;
  }
  if (quota <= 0 || period <= 0) return std::nullopt;  // -1: no quota
  return quota / period;
}

// The path of a group below the directory where its hierarchy is mounted,
// without a trailing separator ("a/b/" is "a/b"); empty for the mount's
// own group.
std::filesystem::path without_trailing_separator(std::filesystem::path relative) {
  while (!relative.empty() && !relative.has_filename()) relative = relative.parent_path();
  return relative;
}

// The least of least and the quotas of the group at relative below top and
// of every group above it up to top.
void least_quota_along(const std::filesystem::path& top, const std::filesystem::path& relative,
                       bool unified, std::optional<double>& least) {
  for (std::filesystem::path below = relative;; below = below.parent_path()) {
    const std::filesystem::path at = below.empty() ? top : top / below;
    if (std::optional<double> quota = quota_at(at, unified)) {
      least = least ? std::min(*least, *quota) : *quota;
    }
    if (below.empty()) break;
  }
}

// Where this process's groups are those of the unified hierarchy alone (no
// line of /proc/self/cgroup names the older hierarchy's cpu controller), its
// group there; nullopt otherwise.
std::optional<std::string_view> unified_group_alone(std::string_view cgroup) {
  std::optional<std::string_view> group;
  for (std::string_view line : lines_of(cgroup)) {
    const std::size_t first = line.find(':');
    const std::size_t second = first == std::string_view::npos ? first : line.find(':', first + 1);
    if (second == std::string_view::npos) continue;
    const std::string_view controllers = line.substr(first + 1, second - first - 1);
    if (line.substr(0, first) == "0" && controllers.empty()) {
      group = line.substr(second + 1);
    } else if (has_item(controllers, "cpu")) {
      return std::nullopt;
    }
  }
  return group;
}

// The quotas along this process's group where the unified hierarchy alone
// holds it and is mounted at /sys/fs/cgroup, as the system's manager mounts
// it, and the group is there (every group of that hierarchy, its root too,
// holds cgroup.controllers, which no other file system there has): found
// without the mount table, whose every reading the kernel makes anew, at a
// cost larger than the rest of the reading. False where that is not so.
bool quota_at_usual_mount(const std::filesystem::path& root, std::string_view cgroup,
                          std::optional<double>& least) {
  const std::optional<std::string_view> group = unified_group_alone(cgroup);
  if (!group) return false;
  const std::filesystem::path relative =
      without_trailing_separator(std::filesystem::path(*group).lexically_normal().relative_path());
  if (!relative.empty() && *relative.begin() == "..") return false;
  const std::filesystem::path top = root / "sys/fs/cgroup";
  if (!read_setting((relative.empty() ? top : top / relative) / "cgroup.controllers")) {
    return false;
  }
  least_quota_along(top, relative, true, least);
  return true;
}

}  // namespace

std::optional<unsigned> cgroup_processors(const std::filesystem::path& root) {
  std::optional<std::string> cgroup = read_setting(root / "proc/self/cgroup");
  if (!cgroup) return std::nullopt;
  std::optional<double> least;
  if (!quota_at_usual_mount(root, *cgroup, least)) {
    std::optional<std::string> mountinfo = read_setting(root / "proc/self/mountinfo");
    if (!mountinfo) return std::nullopt;
    for (const Hierarchy& hierarchy : hierarchies(*mountinfo)) {
      std::optional<std::string> group = group_in(*cgroup, hierarchy);
      if (!group) continue;
      // The group as seen below the mount point: its path less the part that
      // the mount's own root already stands for (a container sees only its
      // subtree); a group outside that root is taken as the root itself.
      std::filesystem::path relative;
      const std::filesystem::path group_path = std::filesystem::path(*group).lexically_normal();
      const std::filesystem::path mount_root =
          std::filesystem::path(hierarchy.root).lexically_normal();
      const std::filesystem::path below = group_path.lexically_relative(mount_root);
      if (!below.empty() && *below.begin() != ".." && below != ".") relative = below;
      least_quota_along(root / hierarchy.mount_point.relative_path(),
                        without_trailing_separator(relative), hierarchy.unified, least);
    }
  }
  if (!least) return std::nullopt;
  double processors = std::ceil(*least - 1e-9);
  return static_cast<unsigned>(std::clamp(processors, 1.0, 65536.0));
}

unsigned usable_processors() {
  unsigned processors = std::max(platform::processors_of_this_process(), 1u);
  if (std::optional<unsigned> quota = cgroup_processors("/")) {
    processors = std::min(processors, *quota);
  }
  return processors;
}

PlacedThread::PlacedThread(PlacedThread&& other) noexcept
    : record_(std::exchange(other.record_, nullptr)) {}

PlacedThread& PlacedThread::operator=(PlacedThread&& other) noexcept {
  if (this != &other) {
    join();
    record_ = std::exchange(other.record_, nullptr);
  }
  return *this;
}

PlacedThread::~PlacedThread() { join(); }

int PlacedThread::join() {
  if (record_ == nullptr) return -1;
  return platform::join_thread(std::exchange(record_, nullptr));
}

ThreadPlaces::ThreadPlaces() : mask_(platform::processors_in_mask()) {
  processors_ = mask_;
  const int here = platform::current_processor();
  const auto caller =
      std::find(processors_.begin(), processors_.end(), static_cast<unsigned>(here));
  if (here >= 0 && caller != processors_.end()) {
    std::rotate(processors_.begin(), caller, processors_.end());
  }
}

int ThreadPlaces::processor_of(unsigned member) const {
  if (processors_.empty()) return -1;
  return static_cast<int>(processors_[member % processors_.size()]);
}

PlacedThread ThreadPlaces::start(unsigned member, std::function<void()> work) const {
  PlacedThread thread;
  if (platform::start_thread(std::move(work), processor_of(member), mask_, thread.record_) != 0) {
    thread.record_ = nullptr;
  }
  return thread;
}

}  // namespace dosfs
