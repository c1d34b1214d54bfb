// Everything the programs ask of the operating system, in one place: streams
// opened by host path and read at offsets, the identity of an open file,
// replacing a file by another, removing one, making written bytes durable,
// the held temporaries of replace-on-commit output, the descriptors of
// record files with their locks, the stop signals and the standard streams.
// One implementation per system, platform_posix.cpp and platform_windows.cpp:
// a port is those two files. The rest of the layer, and every program above
// it, is the same everywhere and calls no system function of its own.
//
// Every function that can fail reports it as an errno value (0 for success),
// so that messages give the same reasons on every system. None of them
// passes the fault gate: their callers in this layer do.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "file.h"

namespace dosfs::platform {

// Streams.

// Opens path as a binary stream; nullptr with errno set on failure.
// OpenMode::kCreateNew fails with EEXIST when the file exists. For reading
// and update only a regular file opens (after links are followed): a
// directory fails with EISDIR, anything else with kNotRegularFile, at once
// and without waiting for a pipe's other end.
std::FILE* open_stream(const std::filesystem::path& path, OpenMode mode);

// Moves the position of stream as fseek does, and tells it as ftell does,
// with offsets of 64 bits on every system (a long has 32 on Windows).
int seek_stream(std::FILE* stream, std::int64_t offset, int whence);
int tell_stream(std::FILE* stream, std::int64_t& position);

// Reads up to size bytes from offset on of the file open on stream, into
// data, past the stream's buffer; got is the number read, fewer than size
// only at the end of the file or on a failure. Short reads and interrupted
// ones are taken again. Safe for several threads on one stream at once.
int read_at(std::FILE* stream, void* data, std::size_t size, std::int64_t offset, std::size_t& got);

// Whether read_at from several threads on one stream reads side by side.
bool reads_in_parallel();

// The identity of the file open on stream.
int identify(std::FILE* stream, FileIdentity& identity);

// Puts from in the place of to, replacing it in one step: at any moment to is
// either the old file or the new one.
int replace(const std::filesystem::path& from, const std::filesystem::path& to);

int remove_file(const std::filesystem::path& path);

// Writes the stream's buffer and has the system put its bytes on the disk.
int sync_stream(std::FILE* stream);

// Appends one file name to a directory path, never leaving that directory:
// a name is never taken as a drive or a root.
void append_name(std::filesystem::path& directory, const std::string& name);

// Distinguishes this process from others running at the same time.
unsigned long process_id();

// The processors that this process may run on (its affinity mask where the
// system has one); 0 when it cannot be told.
unsigned processors_of_this_process();

// The whole text of a small file of the machine's settings (below /proc or
// /sys), read with the fewest calls of the system; false where it cannot be
// read.
bool read_setting_file(const std::filesystem::path& path, std::string& text);

// Threads (processors.h).

// The numbers of the processors of this process's affinity mask, in order;
// empty where the system does not tell them.
std::vector<unsigned> processors_in_mask();
// The processor that the calling thread runs on now; -1 where the system does
// not tell.
int current_processor();
// A thread that start_thread() started, until join_thread() takes it.
struct ThreadRecord;
// Starts work on a new thread that begins on processor first, where the
// system can start it there (else, or with first -1, where the system starts
// it), and that may then run on any of the processors all (the whole mask of
// this process; empty: as the system leaves it) before work begins. 0 and the
// thread in thread, or the errno of a thread that was not started.
int start_thread(std::function<void()> work, int first, const std::vector<unsigned>& all,
                 ThreadRecord*& thread);
// Waits for the thread to end and frees its record; gives the processor on
// which it began, or -1 where the system does not tell.
int join_thread(ThreadRecord* thread);

// Parts of files mapped for reading (mapped_part.h). Offsets of a mapping
// are multiples of map_granularity().
std::size_t map_granularity();
// Maps size bytes of the file open on stream from offset on, for reading
// once from start to end; 0 or errno (ENOSYS where files are not mapped).
int map_part(std::FILE* stream, std::int64_t offset, std::size_t size, const char*& address);
void unmap_part(const char* address, std::size_t size);
// Gives the pages of [address, address + size), multiples of the page
// size, back to the system.
void release_part(const char* address, std::size_t size);
// Guards a mapped part against its file being cut short: a touch of a page
// that the file no longer has then reads zero bytes and trips the guard,
// instead of ending the process. The guard's number, or -1 when none is to
// be had (the part must not be read then).
int guard_part(const char* address, std::size_t size);
bool guard_tripped(int guard);
void unguard_part(int guard);

// The file of the running program, or an empty path where the system does
// not say.
std::filesystem::path program_path();

// Text between the programs and the system (host_text.h): the arguments of
// main, the program's name left out, and host paths, as UTF-8 text in the
// programs whatever the system holds them as.
std::vector<std::string> command_line(int argc, char** argv);
std::filesystem::path path_of_text(std::string_view text);
std::string text_of_path(const std::filesystem::path& path);

// Held temporaries (replace_file.h).
//
// A run holds its temporary with an exclusive lock on it from just after
// creating it until it is renamed or removed. The system drops the lock when
// the process ends, however it ends (kill -9 included), so a temporary that
// can be locked belongs to no live run. That holds whatever process numbers
// are reused, as in a container where every run is process 1. Where there
// are no such locks (Windows), temporaries are never taken for dead ones:
// their names are unique, so one left behind blocks nothing.

struct Hold {
  int lock_fd = -1;   // holds the lock until release_temporary(); -1: none
  bool lost = false;  // the temporary was removed before the lock was taken
  int error = 0;      // errno when the lock could not be set up
};

// Takes the lock on the freshly created temporary open on stream at path.
// When it was removed (by a removal of dead temporaries) before the lock was
// taken, the caller makes another one. Where the file system has no locks,
// the temporary is kept unlocked (and no run ever takes it for a dead one).
Hold hold_temporary(std::FILE* stream, const std::filesystem::path& path);
void release_temporary(int lock_fd);

// Removes the file at path, a temporary's name (temporary_files.h says
// which names are), when it is a regular file that no live run holds; where
// temporaries are never taken for dead ones, nothing.
void remove_if_dead(const std::filesystem::path& path);

// What an output's target is, links followed: 0 for a regular file or
// nothing at all, EISDIR for a directory, kNotRegularFile for anything else.
int target_kind(const std::filesystem::path& path);
// 0 when this process may write the file at path (as an open of it for
// writing would find), else the errno: EACCES for a file without write
// permission for us, EROFS, ...
int may_write(const std::filesystem::path& path);

// Gives the file open on stream the permission bits (rwx of owner, group,
// others) of the file at target, when there is one.
int copy_permissions(std::FILE* stream, const std::filesystem::path& target);

// Writes the entries of directory dir (a rename in it) to the disk, where the
// system allows it; failures are not reported, the rename having been done.
void sync_directory(const std::filesystem::path& dir);

// Record files (record_file.h): descriptors that write at the end of the
// file, whatever others have added to it.

// Opens path for appending, creating it if it is missing; what exists there
// must be a regular file (after links are followed), as for open_stream().
int open_for_appending(const std::filesystem::path& path, int& descriptor);
// Whether path (links followed) still names the file open on descriptor:
// false once it was removed, or moved away and another file put in its
// place. Where an open file cannot be removed or replaced (Windows), true.
int names_descriptor(const std::filesystem::path& path, int descriptor, bool& same);
// Waits for the exclusive advisory lock on the file. Where the file system
// keeps no such locks, or the system has none (Windows), it succeeds
// without one, and records go in unlocked as they did on DOS.
int lock_file(int descriptor);
void unlock_file(int descriptor);
// The file's size now.
int file_size(int descriptor, std::int64_t& size);
// Cuts the file to nothing; a device such as /dev/null or /dev/full, which
// has no length to cut, is left as it is.
int empty_file(int descriptor);
int cut_to(int descriptor, std::int64_t size);
// Writes all size bytes, or fails; written is the number that got in.
int write_all(int descriptor, const void* data, std::size_t size, std::size_t& written);
int close_descriptor(int descriptor);

// Signals and standard streams (stop_signals.h).

// Has note called with the signal number when a signal that asks a run to
// stop comes (SIGINT, SIGTERM, SIGHUP, as the system has them), leaving one
// that the parent ignores ignored, and ignores those that would end the
// program on a failed write (SIGPIPE, SIGXFSZ). Interrupted calls are not
// restarted. restore_signals() puts back what was there before.
void catch_stop_signals(void (*note)(int));
void restore_signals();
// The name of a stop signal that the system has beside the C library's
// SIGINT and SIGTERM ("SIGHUP"); nullptr for any other.
const char* system_signal_name(int signal_number);
// Ignores SIGXFSZ where the system has it, so that a write past the file-size
// limit fails with EFBIG.
void ignore_size_limit_signal();
// Holds back the stop signals (blocks them) until unblock_stop_signals(),
// where the system can: one that comes meanwhile is pending, not delivered.
void block_stop_signals();
void unblock_stop_signals();

// Makes sure descriptors 0, 1 and 2 are open (see stop_signals.h); true when
// descriptor 1 was open.
bool reserve_standard_streams();

}  // namespace dosfs::platform
