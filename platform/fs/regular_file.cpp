// The one check every reader of data files goes through: a look at what the path names, an open
// that cannot wait, and a second look at what was opened.
#include "platform/fs/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

#include "platform/fs/files.h"

namespace {

const char* KindName(mode_t mode) {
    if (S_ISDIR(mode))
        return "folder";
    if (S_ISFIFO(mode))
        return "named pipe";
    if (S_ISCHR(mode))
        return "character device";
    if (S_ISBLK(mode))
        return "block device";
    if (S_ISSOCK(mode))
        return "socket";
    return "unknown kind";
}

OpenedFile Refuse(FileRefusal* refusal, bool notRegular, int error, std::string reason) {
    if (refusal != nullptr)
        *refusal = {notRegular, error, std::move(reason)};
    return {};
}

OpenedFile RefuseKind(FileRefusal* refusal, mode_t mode) {
    return Refuse(refusal, true, 0, std::string("not a regular file (") + KindName(mode) + ")");
}

OpenedFile RefuseErrno(FileRefusal* refusal, int error) {
    return Refuse(refusal, false, error, std::strerror(error));
}

OpenedFile RefuseSize(FileRefusal* refusal, std::uint64_t bytes) {
    return Refuse(refusal, false, 0, "too large (" + std::to_string(bytes) + " bytes)");
}

} // namespace

OpenedFile OpenRegularFile(std::string_view path, FileRefusal* refusal) {
    const std::string name = NormalisePath(path);
    // A device is refused before it is opened at all: opening some has effects of its own.
    struct stat before;
    if (::stat(name.c_str(), &before) != 0)
        return RefuseErrno(refusal, errno);
    if (!S_ISREG(before.st_mode))
        return RefuseKind(refusal, before.st_mode);
    // The path may have changed since the look: the decision is made on what was opened, and an
    // open with O_NONBLOCK returns at once even for a named pipe without a writer.
    const int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return RefuseErrno(refusal, errno);
    struct stat opened;
    if (::fstat(fd, &opened) != 0) {
        const int error = errno;
        ::close(fd);
        return RefuseErrno(refusal, error);
    }
    if (!S_ISREG(opened.st_mode)) {
        ::close(fd);
        return RefuseKind(refusal, opened.st_mode);
    }
    if (static_cast<std::uint64_t>(opened.st_size) > kMaxRegularFileBytes) {
        ::close(fd);
        return RefuseSize(refusal, static_cast<std::uint64_t>(opened.st_size));
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        const int error = errno;
        ::close(fd);
        return RefuseErrno(refusal, error);
    }
    std::FILE* file = ::fdopen(fd, "rb");
    if (file == nullptr) {
        const int error = errno;
        ::close(fd);
        return RefuseErrno(refusal, error);
    }
    return {FileStream(file), static_cast<std::uint64_t>(opened.st_size)};
}

std::optional<std::string> ReadOpenedFile(const OpenedFile& file, FileRefusal* refusal) {
    std::string bytes;
    try {
        // The size checked at the open is only a hint: the file may have changed since.
        bytes.reserve(file.bytes);
        char buf[65536];
        std::size_t got;
        while ((got = std::fread(buf, 1, sizeof buf, file.stream.get())) > 0) {
            // The file has grown since it was opened: nothing beyond the limit is kept, and the
            // reason gives the size it has grown to, or what was read were it cut back since.
            if (bytes.size() + got > kMaxRegularFileBytes) {
                std::uint64_t grown = bytes.size() + got;
                struct stat now;
                if (::fstat(fileno(file.stream.get()), &now) == 0)
                    grown = std::max(grown, static_cast<std::uint64_t>(now.st_size));
                RefuseSize(refusal, grown);
                return std::nullopt;
            }
            bytes.append(buf, got);
        }
    } catch (const std::bad_alloc&) {
        Refuse(refusal, false, 0, "not enough memory for " + std::to_string(file.bytes) + " bytes");
        return std::nullopt;
    }
    if (std::ferror(file.stream.get()) != 0) {
        RefuseErrno(refusal, errno);
        return std::nullopt;
    }
    return bytes;
}

std::optional<std::string> ReadRegularFile(std::string_view path, FileRefusal* refusal) {
    const OpenedFile file = OpenRegularFile(path, refusal);
    if (!file)
        return std::nullopt;
    return ReadOpenedFile(file, refusal);
}
