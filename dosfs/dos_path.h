// DOS path notation on a case-sensitive file system.
//
// The programs name their files the DOS way: relative to the current
// directory, backslash as separator, letter case without meaning
// ("PERSONAL\\x.fat" and "personal\\X.FAT" are one file). These helpers map
// such a path onto the host file system below an explicit root directory.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace dosfs {

// True when a and b are equal ignoring the letter case of A-Z / a-z only
// (DOS folds ASCII letters, nothing else).
bool equal_ignoring_case(std::string_view a, std::string_view b);

// Splits a DOS path into its components. Both "\\" and "/" separate (DOS
// accepts either); empty components are dropped, so a leading separator
// cannot make the path absolute.
std::vector<std::string> split_dos_path(std::string_view dos_path);

// Maps dos_path onto the file system below root, component by component:
//  1. an entry spelled exactly as written is used;
//  2. otherwise an entry of that directory whose name matches ignoring ASCII
//     letter case is used; when several do (names differing only in case),
//     the first of them in byte order wins;
//  3. otherwise the component is kept as written, so that a file created
//     there gets the name as the user wrote it, and an open of a missing
//     directory fails as it should.
// "." and ".." components are dropped: a mapped path never leaves root.
// Never throws; a directory that cannot be listed counts as holding no match.
// Its looks pass no counted gate (fault_plan.h): the open or creation of the
// path it gives does, and meets there what made a look fail.
std::filesystem::path resolve_dos_path(const std::filesystem::path& root,
                                       std::string_view dos_path);

}  // namespace dosfs
