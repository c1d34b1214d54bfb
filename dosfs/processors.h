// How many processors this process may run on at once: the ones its
// affinity mask lets it use (taskset, a container's cpuset), fewer where a
// control group's quota of processor time allows less (cpu.max, or
// cpu.cfs_quota_us of the older hierarchy, on this group or one above it).
//
// The machine's settings are read straight from /proc and /sys: they are no
// files of the data directory, so they do not pass the counted gate of
// fault_plan.h, and a setting that cannot be read counts as no limit.
#pragma once

#include <filesystem>
#include <optional>

namespace dosfs {

// At least 1.
unsigned usable_processors();

// The processors' worth of time that the control groups of this process
// allow, rounded up (a quota of 1.5 processors gives 2), or nullopt when none
// sets a quota. root is the directory that stands for "/", for tests: it
// holds proc/self/mountinfo, proc/self/cgroup and the mounted hierarchies.
std::optional<unsigned> cgroup_processors(const std::filesystem::path& root);

}  // namespace dosfs
