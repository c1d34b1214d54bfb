// The outcome of a file operation: success, or the errno with which it
// failed, which operation it was and on which path. Every operation of the
// file layer that can fail gives one (or, where it gives a value such as a
// byte count, keeps one for its file), and none may be dropped unread.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace dosfs {

enum class Op {
  kOpen,
  kRead,  // from the position, or at an offset (File::read_at)
  kWrite,
  kSeek,
  kTell,
  kIdentify,  // what a file is: File::identity, and the looks of replace_file.h and record_file.h
  kSync,
  kClose,
  kRename,
  kRemove,
  kLock,      // the lock of a record file, or of a temporary (replace_file.h)
  kTruncate,  // a record file emptied or cut back
  kMap,       // a part of a file mapped, or a window of it taken (File::map)
};

// "open", "read", ...: the operation as a message names it.
std::string_view op_name(Op op);

// An error number of this layer's own, beside the system's (which are all
// above 0): the path names no regular file but a named pipe, a device or a
// socket, which the programs never read or write as one of their files (a
// pipe would keep them waiting, a device such as /dev/zero never end or
// /dev/null swallow what they write).
inline constexpr int kNotRegularFile = -1;
// The layer's own too: a file of fixed-size records (record_file.h) whose
// size is no whole number of them, where a record added would stand off its
// place, and every later one with it.
inline constexpr int kNotWholeRecords = -2;
// And a name that no file of the system can bear, such as one with "*" or
// ":" on Windows, where the system would read a pattern or a stream of
// another file in it, or refuse it as "Invalid argument".
inline constexpr int kNameNotHeld = -3;

// The text of an error number for messages: the system's ("Permission
// denied"), or the layer's own for kNotRegularFile, kNotWholeRecords and
// kNameNotHeld.
std::string error_text(int error_number);

// The errno that a failed call of the C library or the system left, or EIO
// where it left none (a short fwrite need not set one).
int errno_or_io();

// True when an open failed with error_number because there is no file of
// that name: none there, a path through a file that is no directory, a name
// longer than the system takes. Any other failure (no permission, a loop of
// links) is one of a file that is there.
bool names_no_file(int error_number);

class [[nodiscard]] Status {
 public:
  // Success.
  Status() = default;
  // A failure with error_number (0 is taken as success), of op on path.
  Status(int error_number, Op op, std::filesystem::path path = {})
      : error_number_(error_number), op_(op), path_(std::move(path)) {}

  bool ok() const { return error_number_ == 0; }
  // errno of the failure; 0 on success.
  int error_number() const { return error_number_; }
  Op operation() const { return op_; }
  // The host path the operation was on; empty where none is known.
  const std::filesystem::path& path() const { return path_; }
  // error_text() of its error number; empty on success.
  std::string text() const;

  // Marks a status as looked at where nothing is to be done about it (a
  // failure on a path that is being cleaned up anyway).
  void ignore() const {}

 private:
  int error_number_ = 0;
  Op op_ = Op::kOpen;
  std::filesystem::path path_;
};

}  // namespace dosfs
