// What the file layer asks of the operating system, in one place: streams
// opened by host path, replacing a file by another, removing one, and making
// written bytes durable. One implementation per system (platform_posix.cpp,
// platform_windows.cpp); the rest of the layer is the same everywhere.
// Every function reports failure as an errno value, so that messages give the
// same reasons on every system.
#pragma once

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

// The file of the running program, or an empty path where the system does
// not say.
std::filesystem::path program_path();

}  // namespace dosfs::platform
