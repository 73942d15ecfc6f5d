// Files and directories over std::filesystem; text files through the regular-file check. Paths
// may use "\" or "/"; both reach the system as "/".
#include "platform/fs/files.h"

#include <algorithm>
#include <filesystem>
#include <new>
#include <system_error>

#include "platform/fs/regular_file.h"

namespace fs = std::filesystem;

std::string NormalisePath(std::string_view path) {
    std::string out(path);
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

std::string CurrentDirectory() {
    std::error_code ec;
    fs::path dir = fs::current_path(ec);
    return ec ? std::string() : dir.string();
}

bool ChangeDirectory(std::string_view path) {
    std::error_code ec;
    fs::current_path(NormalisePath(path), ec);
    return !ec;
}

std::string ProgramFolder() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}

int PathKind(std::string_view path) {
    std::error_code ec;
    const fs::file_status status = fs::status(NormalisePath(path), ec);
    if (ec || !fs::exists(status))
        return FILETYPE_NONE;
    return fs::is_directory(status) ? FILETYPE_DIR : FILETYPE_FILE;
}

std::vector<std::string> ListDirectory(std::string_view path) {
    std::vector<std::string> names;
    std::error_code ec;
    fs::directory_iterator it(NormalisePath(path), ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec))
        names.push_back(it->path().filename().string());
    if (ec)
        return {};
    std::sort(names.begin(), names.end());
    return names;
}

namespace {

void AppendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// UTF-16 code units from byte 2 on (after the mark). A lone surrogate or a last odd byte becomes
// U+FFFD, so that no text is silently lost.
std::string Utf16ToUtf8(const std::string& bytes, bool bigEndian) {
    std::string out;
    out.reserve(bytes.size());
    const auto unit = [&](std::size_t i) {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        return static_cast<char32_t>(bigEndian ? (a << 8) | b : (b << 8) | a);
    };
    std::size_t i = 2;
    while (i + 1 < bytes.size()) {
        const char32_t u = unit(i);
        i += 2;
        if (u >= 0xD800 && u < 0xDC00 && i + 1 < bytes.size()) {
            const char32_t low = unit(i);
            if (low >= 0xDC00 && low < 0xE000) {
                i += 2;
                AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                continue;
            }
        }
        AppendUtf8(out, u >= 0xD800 && u < 0xE000 ? 0xFFFD : u);
    }
    if (i < bytes.size())
        AppendUtf8(out, 0xFFFD);
    return out;
}

} // namespace

std::optional<std::string> LoadTextFile(std::string_view path) {
    std::optional<std::string> bytes = ReadRegularFile(path);
    if (!bytes)
        return bytes;
    const auto starts = [&](std::string_view mark) {
        return bytes->compare(0, mark.size(), mark) == 0;
    };
    if (starts("\xEF\xBB\xBF")) {
        bytes->erase(0, 3); // in place: a copy could need more memory than there is
        return bytes;
    }
    // The converted text is a second copy about as large as the file; without the memory for it
    // the file counts as one that cannot be read.
    try {
        if (starts("\xFF\xFE"))
            return Utf16ToUtf8(*bytes, false);
        if (starts("\xFE\xFF"))
            return Utf16ToUtf8(*bytes, true);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    return bytes;
}
