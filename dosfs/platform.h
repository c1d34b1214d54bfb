// What the file layer asks of the operating system, in one place: streams
// opened by host path, replacing a file by another, removing one, and making
// written bytes durable. One implementation per system (platform_posix.cpp,
// platform_windows.cpp); the rest of the layer is the same everywhere.
// Every function reports failure as an errno value, so that messages give the
// same reasons on every system.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "file.h"

namespace dosfs::platform {

// Opens path as a binary stream; nullptr with errno set on failure.
// OpenMode::kCreateNew fails with EEXIST when the file exists.
std::FILE* open_stream(const std::filesystem::path& path, OpenMode mode);

// Puts from in the place of to, replacing it in one step: at any moment to is
// either the old file or the new one. 0 or errno.
int replace(const std::filesystem::path& from, const std::filesystem::path& to);

// 0 or errno.
int remove_file(const std::filesystem::path& path);

// Writes the stream's buffer and has the system put its bytes on the disk.
// 0 or errno.
int sync_stream(std::FILE* stream);

// Appends one file name to a directory path, never leaving that directory:
// a name is never taken as a drive or a root.
void append_name(std::filesystem::path& directory, const std::string& name);

// Distinguishes this process from others running at the same time.
unsigned long process_id();

// The processors that this process may run on (its affinity mask where the
// system has one); 0 when it cannot be told.
unsigned processors_of_this_process();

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

}  // namespace dosfs::platform
