// Files and directories. Both "\" and "/" separate path parts.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The path with every "\" turned into "/".
std::string NormalisePath(std::string_view path);
std::string CurrentDirectory();
bool ChangeDirectory(std::string_view path);
// The folder that holds the running program file.
std::string ProgramFolder();

enum PathKindResult { FILETYPE_NONE = 0, FILETYPE_FILE = 1, FILETYPE_DIR = 2 };
int PathKind(std::string_view path);

// The names in a directory, "." and ".." left out, sorted by byte value; empty when the directory
// cannot be read.
std::vector<std::string> ListDirectory(std::string_view path);

// The whole text of a file as UTF-8: a UTF-8 byte-order mark is dropped, UTF-16 (either byte
// order, by its mark) is converted. Empty optional when no regular file can be read there
// (platform/fs/regular_file.h).
std::optional<std::string> LoadTextFile(std::string_view path);
