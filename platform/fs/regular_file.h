// Opening the program's data files. Only a regular file of at most kMaxRegularFileBytes is
// opened, links followed: a folder, a named pipe, a device, a socket or a huge file at the path is
// refused before a byte is read and without waiting, so no data file can stall the program, feed
// it without end or fill its memory.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// The largest data file read: 256 MiB. Scripts, skin, font and music loop are each far smaller,
// and a file beyond it would fill the memory or hold start-up up for as long as it is read.
constexpr std::uint64_t kMaxRegularFileBytes = std::uint64_t{256} << 20;

// Why a file did not open.
struct FileRefusal {
    bool notRegular = false; // something other than a regular file stands at the path
    int error = 0;           // the system's error number when the system refused, else 0
    // "not a regular file (named pipe)", "too large (N bytes)" and the like, or the system's
    // reason for a failed open.
    std::string reason;
};

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileStream = std::unique_ptr<std::FILE, FileCloser>;

// The regular file at path ("\" or "/" separated), open for reading from its start, in blocking
// mode as any file; null when there is none to read or it is larger than kMaxRegularFileBytes,
// with why in *refusal.
FileStream OpenRegularFile(std::string_view path, FileRefusal* refusal = nullptr);

// The size of a file OpenRegularFile opened, as it is now: empty, with why in *refusal, when the
// file has grown beyond kMaxRegularFileBytes since it was opened.
std::optional<std::uint64_t> OpenedFileSize(std::FILE* file, FileRefusal* refusal = nullptr);

// The whole content of the regular file at path; empty when OpenRegularFile refuses it, a read
// fails, the file grows beyond kMaxRegularFileBytes while it is read or there is not enough
// memory to hold it.
std::optional<std::string> ReadRegularFile(std::string_view path, FileRefusal* refusal = nullptr);
