// How many processors this process may run on at once: the ones its
// affinity mask lets it use (taskset, a container's cpuset), fewer where a
// control group's quota of processor time allows less (cpu.max, or
// cpu.cfs_quota_us of the older hierarchy, on this group or one above it);
// and the threads of a team that work side by side, each started on a
// processor of its own (ThreadPlaces).
//
// The machine's settings are read straight from /proc and /sys: they are no
// files of the data directory, so they do not pass the counted gate of
// fault_plan.h, and a setting that cannot be read counts as no limit.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

namespace dosfs {

namespace platform {
struct ThreadRecord;
}  // namespace platform

// At least 1.
unsigned usable_processors();

// The processors' worth of time that the control groups of this process
// allow, rounded up (a quota of 1.5 processors gives 2), or nullopt when none
// sets a quota. root is the directory that stands for "/", for tests: it
// holds proc/self/mountinfo, proc/self/cgroup and the mounted hierarchies.
std::optional<unsigned> cgroup_processors(const std::filesystem::path& root);

// A thread that ThreadPlaces::start() started, joined at the latest when the
// object goes.
class PlacedThread {
 public:
  PlacedThread() = default;
  PlacedThread(PlacedThread&& other) noexcept;
  PlacedThread& operator=(PlacedThread&& other) noexcept;
  PlacedThread(const PlacedThread&) = delete;
  PlacedThread& operator=(const PlacedThread&) = delete;
  ~PlacedThread();

  // False where the system refused the thread.
  bool started() const { return record_ != nullptr; }
  // Waits for the thread to end (at once where none was started). Gives the
  // processor on which it began, or -1 where the system does not tell.
  int join();

 private:
  friend class ThreadPlaces;
  platform::ThreadRecord* record_ = nullptr;
};

// Where the threads of a team begin. A new thread that the system places
// itself often begins on the processor of the thread that starts it, and
// waits there, a millisecond or more, for the system to move one of them;
// so each member that the team starts begins on a processor of its own,
// and is from then on free to run on any of this process's mask (held to
// one for good, a thread would wait whenever other work takes that one).
class ThreadPlaces {
 public:
  // Notes the processors of this process's affinity mask and the one the
  // calling thread, member 0 of the team, runs on.
  ThreadPlaces();

  // Starts work on a new thread for member (from 1): it begins on the
  // member-th processor of the mask counted on from the caller's (round
  // the mask again where the team is larger), where the system can place
  // it there. A thread not started where the system refuses one.
  PlacedThread start(unsigned member, std::function<void()> work) const;

  // The processor on which member begins; -1 where the system does not tell.
  int processor_of(unsigned member) const;

 private:
  std::vector<unsigned> mask_;        // the processors of the mask, in order
  std::vector<unsigned> processors_;  // the same, from the caller's on
};

}  // namespace dosfs
