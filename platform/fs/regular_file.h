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
// The most memory what is decoded from one data file may take (an image's pixels, a sound's
// samples): as much as the largest file, so that a small file cannot fill the memory either.
constexpr std::uint64_t kMaxDecodedBytes = kMaxRegularFileBytes;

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

// A regular file open for reading, and its size as it was checked when it was opened.
struct OpenedFile {
    FileStream stream; // null: refused
    std::uint64_t bytes = 0;
    explicit operator bool() const { return stream != nullptr; }
};

// The regular file at path ("\" or "/" separated), open for reading from its start, in blocking
// mode as any file; no stream when there is none to read or it is larger than
// kMaxRegularFileBytes, with why in *refusal.
OpenedFile OpenRegularFile(std::string_view path, FileRefusal* refusal = nullptr);

// What is left to read of a file OpenRegularFile opened; empty when a read fails, the file grows
// beyond kMaxRegularFileBytes while it is read or there is not enough memory to hold it.
std::optional<std::string> ReadOpenedFile(const OpenedFile& file, FileRefusal* refusal = nullptr);

// The whole content of the regular file at path; empty when OpenRegularFile refuses it or
// ReadOpenedFile cannot read it.
std::optional<std::string> ReadRegularFile(std::string_view path, FileRefusal* refusal = nullptr);
