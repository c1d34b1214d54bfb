// The bytes of each pass over a source, held to those of the first pass:
// the check of a chart source that is read twice from its start.
#include "okapix/read/watched_bytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

#include "memory_bytes.h"

namespace okapix {
namespace {

// Bytes in memory that a test changes between passes, read in pieces of at
// most 5 bytes, as a file comes in blocks.
testing_support::MemoryBytes in_pieces(std::string bytes) {
  return testing_support::MemoryBytes(std::move(bytes), 5);
}

// Reads up to size bytes of a pass.
void read_pass(WatchedBytes& watched, std::size_t size) {
  char buffer[64];
  for (std::size_t done = 0; done < size;) {
    const std::size_t got = watched.read(buffer, std::min(size - done, sizeof buffer));
    if (got == 0) return;
    done += got;
  }
}

TEST(WatchedBytes, LaterPassesAreHeldToTheBytesOfTheFirst) {
  struct Case {
    const char* what;
    std::string second;      // the bytes when the second pass reads them
    std::size_t first_read;  // how far the first pass reads
    bool same;
  };
  const std::string source = "first line\r\nsecond line\r\nthird line\r\n";
  const Case cases[] = {
      {"unchanged", source, 12, true},
      {"changed within what the first pass read", "first LINE\r\nsecond line\r\nthird line\r\n", 12,
       false},
      {"changed at the last byte the first read", "first line\r\tsecond line\r\nthird line\r\n", 12,
       false},
      {"changed only beyond it", "first line\r\nsecond LINE\r\nthird line\r\n", 12, true},
      {"shorter than the first pass read", "first", 12, false},
      {"longer", source + "more\r\n", 12, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing_support::MemoryBytes bytes = in_pieces(source);
    WatchedBytes watched(bytes);
    read_pass(watched, c.first_read);
    EXPECT_EQ(watched.read_in_pass(), static_cast<std::int64_t>(c.first_read));
    ASSERT_TRUE(watched.rewind());
    bytes.bytes = c.second;
    read_pass(watched, 1000);  // to the end
    EXPECT_EQ(watched.read_in_pass(), static_cast<std::int64_t>(c.second.size()));
    EXPECT_EQ(watched.same_bytes(), c.same);
  }
}

TEST(WatchedBytes, APassThatReadNothingIsNoFirstPass) {
  testing_support::MemoryBytes bytes = in_pieces("abcdef");
  WatchedBytes watched(bytes);
  ASSERT_TRUE(watched.rewind());  // the format test rewinds before it reads
  read_pass(watched, 3);
  ASSERT_TRUE(watched.rewind());
  bytes.bytes = "abXdef";
  read_pass(watched, 1000);
  EXPECT_FALSE(watched.same_bytes());
}

}  // namespace
}  // namespace okapix
