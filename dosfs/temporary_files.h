// The temporaries of replace-on-commit output (replace_file.h): the names
// they get, which names are theirs, and the removal of those that dead runs
// left behind. Whether a run that made one still lives is the system's to
// tell (the held temporaries of platform.h).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace dosfs {

// The part of a temporary's name that its target decides: "." + the
// target's name (its first 64 bytes, short enough for any name the file
// system takes) + ".tmp-".
std::string temporary_prefix(const std::filesystem::path& target);

// The rest of a new temporary's name: "<process>-<attempt>-<random>",
// unique per process and attempt, and apart from runs of the same process
// number (containers) by its random part.
std::string unique_suffix();

// True when name is one that this layer makes for prefix: the prefix as it
// is, byte for byte, then three decimal numbers joined by "-", and nothing
// more. Any other name (".x.fat.tmp-mine", the target in other letters) is
// none of ours, whoever left it.
bool is_temporary_name(std::string_view name, std::string_view prefix);

// Removes the temporaries of prefix in dir that no live run holds. A
// clean-up of what others left: a directory that cannot be listed, or a
// temporary that cannot be removed, is left as it is.
void remove_dead_temporaries(const std::filesystem::path& dir, std::string_view prefix);

}  // namespace dosfs
