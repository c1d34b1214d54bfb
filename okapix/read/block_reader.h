// Reading a stream in large blocks, as the DOS program's C library did, for
// OKAPIX's line reads (read_rule.h).
//
// The reader hands out runs of whole reads (next_run()): all the unread
// reads that its block holds whole. The block is its own, or one that
// readers take in turn (a ReadBlock: a thread's, for the pieces it reads one
// after the other).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "okapix/read/byte_source.h"
#include "okapix/read/read_run.h"

namespace okapix {

// The memory of a block, aligned to 64 bytes, which one reader after another
// may read into.
class ReadBlock {
 public:
  static constexpr std::size_t kAlignment = 64;

  explicit ReadBlock(std::size_t bytes);
  // A block in memory that another owns (ReadBlocks), at data, which is
  // aligned to kAlignment.
  ReadBlock(char* data, std::size_t bytes) : data_(data), size_(bytes) {}
  char* data() const { return data_; }
  std::size_t size() const { return size_; }

 private:
  std::unique_ptr<char[]> storage_;  // not cleared: only bytes read are looked at
  char* data_;
  std::size_t size_;
};

// The blocks of the members of a team, count blocks of bytes each, in one
// allocation: the system takes its memory back at once when all are done,
// where blocks given back one by one would each flush the address
// translations of every processor the team ran on.
class ReadBlocks {
 public:
  ReadBlocks(std::size_t count, std::size_t bytes);
  const ReadBlock& operator[](std::size_t member) const { return blocks_[member]; }

 private:
  ReadBlock all_;
  std::vector<ReadBlock> blocks_;
};

class BlockReader final : public RunStream {
 public:
  // The smallest block for reads of at most max_bytes.
  static constexpr std::size_t least_block(std::size_t max_bytes) {
    return 2 * max_bytes + (std::size_t{8} << 10);
  }
  // REQUIRES: source outlives the reader; 0 < max_bytes and
  // least_block(max_bytes) <= block_bytes. origin is the position in the file
  // of the source's first byte.
  BlockReader(ByteSource& source, std::size_t max_bytes, std::size_t block_bytes = 1 << 16,
              std::int64_t origin = 0);
  // The same, reading into block, which no other reader uses meanwhile.
  // REQUIRES: block outlives the reader; least_block(max_bytes) <= its size.
  BlockReader(ByteSource& source, std::size_t max_bytes, const ReadBlock& block,
              std::int64_t origin);
  BlockReader(const BlockReader&) = delete;
  BlockReader& operator=(const BlockReader&) = delete;

  // All the unread reads that the block can hold whole, at once; false when
  // there is none left (error() tells whether the source failed).
  bool next_run(ReadRun& run) override;
  // Back to the start of the source; false when it cannot go back.
  bool rewind();
  // errno of a failed read or rewind, 0 when none failed.
  int error() const { return error_; }

 private:
  void refill();

  ByteSource* source_;
  std::size_t max_bytes_;
  static constexpr std::size_t kAlignment = 64;
  static constexpr std::size_t kPage = 4096;

  std::unique_ptr<ReadBlock> own_;  // where the block is the reader's own
  char* block_;
  std::size_t block_bytes_;
  std::size_t begin_ = 0;  // first unread byte in block_
  std::size_t end_ = 0;    // end of the valid bytes in block_
  std::int64_t origin_;
  std::int64_t block_offset_;  // position of block_[0] in the file
  bool at_end_ = false;
  int error_ = 0;
};

}  // namespace okapix
