// Opening the program's data files. Only a regular file is opened, links followed: a folder, a
// named pipe, a device or a socket at the path is refused before a byte is read and without
// waiting, so no data file can stall the program or feed it without end.
#pragma once

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// Why a file did not open.
struct FileRefusal {
    bool notRegular = false; // something other than a regular file stands at the path
    // "not a regular file (named pipe)" and the like, or the system's reason for a failed open.
    std::string reason;
};

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileStream = std::unique_ptr<std::FILE, FileCloser>;

// The regular file at path ("\" or "/" separated), open for reading from its start, in blocking
// mode as any file; null when there is none to read, with why in *refusal.
FileStream OpenRegularFile(std::string_view path, FileRefusal* refusal = nullptr);

// The whole content of the regular file at path; empty when OpenRegularFile refuses it or a read
// fails.
std::optional<std::string> ReadRegularFile(std::string_view path, FileRefusal* refusal = nullptr);
