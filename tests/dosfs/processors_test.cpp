// The processors a run may use: its affinity mask, and the quotas of its
// control groups as the machine's files state them (fixture trees stand for
// /proc and /sys).
#include "dosfs/processors.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "test_support.h"

namespace dosfs {
namespace {

using testing_support::TempDataDir;

// The affinity mask of this thread, which a program started from it
// inherits, narrowed for the life of the object.
class NarrowedAffinity {
 public:
  explicit NarrowedAffinity(int processors) {
    sched_getaffinity(0, sizeof saved_, &saved_);
    cpu_set_t narrow;
    CPU_ZERO(&narrow);
    for (int cpu = 0; cpu < CPU_SETSIZE && CPU_COUNT(&narrow) < processors; ++cpu) {
      if (CPU_ISSET(cpu, &saved_)) CPU_SET(cpu, &narrow);
    }
    granted_ = CPU_COUNT(&narrow);
    sched_setaffinity(0, sizeof narrow, &narrow);
  }
  ~NarrowedAffinity() { sched_setaffinity(0, sizeof saved_, &saved_); }
  int granted() const { return granted_; }

 private:
  cpu_set_t saved_;
  int granted_ = 0;
};

TEST(Processors, AreThoseOfTheAffinityMask) {
  const unsigned all = usable_processors();
  ASSERT_GE(all, 1u);
  for (int narrowed : {1, 2}) {
    NarrowedAffinity affinity(narrowed);
    // A quota smaller than the mask still wins.
    EXPECT_EQ(usable_processors(),
              std::min<unsigned>(static_cast<unsigned>(affinity.granted()), all))
        << narrowed;
  }
  EXPECT_EQ(usable_processors(), all);
}

// A machine's files as a fixture tree: mountinfo, this process's groups, and
// the settings files (path below the tree -> text).
struct Machine {
  std::string what;
  std::string mountinfo;
  std::string cgroup;
  std::vector<std::pair<std::string, std::string>> settings;
  std::optional<unsigned> processors;
};

TEST(Processors, TheQuotaOfTheControlGroups) {
  const std::string unified =
      "24 1 0:22 / /sys/fs/cgroup rw,nosuid shared:9 - cgroup2 cgroup2 rw,nsdelegate\n";
  const std::string older =
      "30 25 0:26 / /sys/fs/cgroup/cpu rw,relatime - cgroup cgroup rw,cpu\n"
      "31 25 0:27 / /sys/fs/cgroup/memory rw,relatime - cgroup cgroup rw,memory\n";
  const Machine machines[] = {
      {"no quota anywhere",
       unified,
       "0::/user.slice/run\n",
       {{"sys/fs/cgroup/user.slice/run/cpu.max", "max 100000\n"},
        {"sys/fs/cgroup/user.slice/cpu.max", "max 100000\n"}},
       std::nullopt},
      {"a quota of one and a half processors",
       unified,
       "0::/job\n",
       {{"sys/fs/cgroup/job/cpu.max", "150000 100000\n"}},
       2},
      {"the smaller quota of a group above",
       unified,
       "0::/a/b/c\n",
       {{"sys/fs/cgroup/a/b/c/cpu.max", "800000 100000\n"},
        {"sys/fs/cgroup/a/b/cpu.max", "max 100000\n"},
        {"sys/fs/cgroup/a/cpu.max", "300000 100000\n"},
        {"sys/fs/cgroup/cpu.max", "max 100000\n"}},
       3},
      {"a quota below one processor",
       unified,
       "0::/tiny\n",
       {{"sys/fs/cgroup/tiny/cpu.max", "20000 100000\n"}},
       1},
      {"a container that sees its own subtree",
       unified + "",
       "0::/\n",
       {{"sys/fs/cgroup/cpu.max", "400000 100000\n"}},
       4},
      {"a mount of a subtree, with a blank in its path",
       "24 1 0:22 /pods/p1 /sys/fs/my\\040groups rw - cgroup2 cgroup2 rw\n",
       "0::/pods/p1/app\n",
       {{"sys/fs/my groups/app/cpu.max", "250000 100000\n"}},
       3},
      {"the older hierarchy without quota",
       older,
       "4:memory:/x\n1:cpu:/x\n",
       {{"sys/fs/cgroup/cpu/x/cpu.cfs_quota_us", "-1\n"},
        {"sys/fs/cgroup/cpu/x/cpu.cfs_period_us", "100000\n"}},
       std::nullopt},
      {"the older hierarchy with a quota",
       older,
       "1:cpu,cpuacct:/x\n",
       {{"sys/fs/cgroup/cpu/x/cpu.cfs_quota_us", "200000\n"},
        {"sys/fs/cgroup/cpu/x/cpu.cfs_period_us", "100000\n"}},
       2},
      {"both hierarchies, the smaller wins",
       unified + older,
       "0::/u\n1:cpu:/v\n",
       {{"sys/fs/cgroup/u/cpu.max", "500000 100000\n"},
        {"sys/fs/cgroup/cpu/v/cpu.cfs_quota_us", "700000\n"},
        {"sys/fs/cgroup/cpu/v/cpu.cfs_period_us", "100000\n"}},
       5},
      {"settings that say nothing usable",
       unified,
       "0::/odd\n",
       {{"sys/fs/cgroup/odd/cpu.max", "garbage\n"}, {"sys/fs/cgroup/cpu.max", "0 100000\n"}},
       std::nullopt},
      {"no control groups mounted",
       "22 1 8:1 / / rw - ext4 /dev/vda rw\n",
       "0::/\n",
       {},
       std::nullopt},
  };
  for (const Machine& machine : machines) {
    TempDataDir root;
    root.write("proc/self/mountinfo", machine.mountinfo);
    root.write("proc/self/cgroup", machine.cgroup);
    for (const auto& [path, text] : machine.settings) root.write(path, text);
    EXPECT_EQ(cgroup_processors(root.path()), machine.processors) << machine.what;
  }
  // The unified hierarchy alone, mounted at /sys/fs/cgroup (its groups
  // hold cgroup.controllers): the same quotas without the mount table,
  // here one that mounts no control groups at all.
  for (const Machine& machine : machines) {
    if (machine.mountinfo != unified) continue;
    TempDataDir root;
    root.write("proc/self/mountinfo", "22 1 8:1 / / rw - ext4 /dev/vda rw\n");
    root.write("proc/self/cgroup", machine.cgroup);
    for (const auto& [path, text] : machine.settings) root.write(path, text);
    const std::string group = machine.cgroup.substr(3, machine.cgroup.size() - 4);
    root.write("sys/fs/cgroup/cgroup.controllers", "cpu memory\n");
    root.write("sys/fs/cgroup" + group + "/cgroup.controllers", "cpu\n");
    EXPECT_EQ(cgroup_processors(root.path()), machine.processors)
        << machine.what << ", without the mount table";
  }
  // The unified hierarchy at /sys/fs/cgroup, but the group is not there:
  // the mount table tells where it is.
  TempDataDir elsewhere;
  elsewhere.write("proc/self/mountinfo",
                  "24 1 0:22 /pods/p1 /sys/fs/my\\040groups rw - cgroup2 cgroup2 rw\n");
  elsewhere.write("proc/self/cgroup", "0::/pods/p1/app\n");
  elsewhere.write("sys/fs/cgroup/cgroup.controllers", "cpu\n");
  elsewhere.write("sys/fs/my groups/app/cpu.max", "250000 100000\n");
  EXPECT_EQ(cgroup_processors(elsewhere.path()), 3u) << "a group not below /sys/fs/cgroup";
  TempDataDir empty;
  EXPECT_EQ(cgroup_processors(empty.path()), std::nullopt) << "no /proc at all";
}

// The processors of this thread's affinity mask, in order.
std::vector<int> mask_of_this_thread() {
  cpu_set_t set;
  CPU_ZERO(&set);
  sched_getaffinity(0, sizeof set, &set);
  std::vector<int> processors;
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
    if (CPU_ISSET(cpu, &set)) processors.push_back(cpu);
  }
  return processors;
}

// A team on a mask of one, two and three processors, and larger than its
// mask: each member that the caller starts begins on a processor of the mask
// of its own (round the mask again past its size, the caller's first), and
// then runs free on the whole mask, never held to the one it began on.
TEST(ThreadPlaces, EachMemberBeginsOnAProcessorOfItsOwnThenMayRunOnAll) {
  for (int narrowed : {1, 2, 3}) {
    NarrowedAffinity affinity(narrowed);
    const std::vector<int> mask = mask_of_this_thread();
    SCOPED_TRACE(std::to_string(mask.size()) + " processors");
    const ThreadPlaces places;
    const auto size = static_cast<unsigned>(mask.size());
    std::vector<int> first_round;
    for (unsigned member = 0; member < size; ++member) {
      first_round.push_back(places.processor_of(member));
    }
    std::sort(first_round.begin(), first_round.end());
    EXPECT_EQ(first_round, mask);
    if (size == 1) {
      EXPECT_EQ(places.processor_of(0), mask[0]);
    }

    const unsigned members = 2 * size + 1;
    std::vector<std::vector<int>> masks(members);
    std::vector<PlacedThread> threads;
    for (unsigned member = 1; member < members; ++member) {
      threads.push_back(
          places.start(member, [&masks, member] { masks[member] = mask_of_this_thread(); }));
      ASSERT_TRUE(threads.back().started());
    }
    for (unsigned member = 1; member < members; ++member) {
      EXPECT_EQ(threads[member - 1].join(), places.processor_of(member)) << "member " << member;
      EXPECT_EQ(places.processor_of(member), places.processor_of(member % size));
      EXPECT_EQ(masks[member], mask) << "member " << member;
    }
    EXPECT_EQ(threads[0].join(), -1) << "joined once";
  }
}

}  // namespace
}  // namespace dosfs
