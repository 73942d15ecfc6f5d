// The files layer: separators, directories, path kinds, listings, text files with byte-order
// marks, and the check that lets only regular files be read.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/fixtures/sparse_file.h"
#include "platform/fixtures/special_files.h"
#include "platform/fs/files.h"
#include "platform/fs/regular_file.h"

namespace fs = std::filesystem;

namespace {

class FsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp fills in the six trailing X characters in place, so the pattern needs writable
        // storage, which pattern.data() gives; on failure it returns null and the ASSERT ends
        // SetUp before dir_ is set.
        std::string pattern = (fs::temp_directory_path() / "oravine_fs_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    // remove_all takes the whole temporary directory with it, including the folders, named pipe,
    // socket and links that some tests leave there.
    void TearDown() override { fs::remove_all(dir_); }

    // Writes the bytes unchanged in binary mode, truncating any earlier file of that name. The
    // temporary stream is closed at the end of the statement, so the file is complete when the
    // path is returned.
    std::string Write(const std::string& name, const std::string& bytes) {
        const std::string path = dir_ + "/" + name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    std::string dir_;
};

} // namespace

// Only backslashes change: a leading backslash becomes a leading slash, and empty input stays
// empty.
TEST(NormalisePath, TurnsBackslashesIntoSlashes) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"data\\filter\\echo.lua", "data/filter/echo.lua"},
        {"data/osc\\saw.lua", "data/osc/saw.lua"},
        {"\\data\\Skin2", "/data/Skin2"},
        {"plain", "plain"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(NormalisePath(c.in), c.out);
    }
}

// ChangeDirectory takes backslash separators too. A failed change leaves the working directory
// where it was. The last step returns to the starting directory so that later tests do not run
// inside a folder TearDown removes.
TEST_F(FsTest, ChangeDirectoryAndBack) {
    const std::string before = CurrentDirectory();
    fs::create_directories(dir_ + "/a/b");
    ASSERT_TRUE(ChangeDirectory(dir_ + "\\a\\b"));
    // The comparison is against the canonical path, with any symbolic links in the temporary path
    // resolved, and not against the string that was passed in.
    EXPECT_EQ(fs::path(CurrentDirectory()), fs::canonical(dir_ + "/a/b"));
    EXPECT_FALSE(ChangeDirectory(dir_ + "/missing"));
    EXPECT_EQ(fs::path(CurrentDirectory()), fs::canonical(dir_ + "/a/b"));
    ASSERT_TRUE(ChangeDirectory(before));
    EXPECT_EQ(CurrentDirectory(), before);
}

TEST(ProgramFolder, HoldsTheRunningTestProgram) {
    const std::string folder = ProgramFolder();
    ASSERT_FALSE(folder.empty());
    // The folder must hold the test executable itself, and PathKind reports it as a file.
    EXPECT_EQ(PathKind(folder + "/oravine_tests_platform"), FILETYPE_FILE);
}

// sub.lua is a folder despite its extension, so the kind comes from the file system and not from
// the name; an empty path counts as nothing.
TEST_F(FsTest, PathKindTellsNothingFileAndFolder) {
    Write("f.txt", "x");
    fs::create_directory(dir_ + "/sub.lua");
    EXPECT_EQ(PathKind(dir_ + "/nothing"), FILETYPE_NONE);
    EXPECT_EQ(PathKind(dir_ + "\\f.txt"), FILETYPE_FILE);
    EXPECT_EQ(PathKind(dir_ + "\\sub.lua"), FILETYPE_DIR);
    EXPECT_EQ(PathKind(""), FILETYPE_NONE);
}

// The expected order is by byte value: 'B' (0x42) < '_' (0x5F) < 'a' (0x61) < 'b' (0x62) < 'f'.
// Folders are listed alongside files, "." and ".." are not, and a trailing backslash is accepted.
// A missing path or a file gives an empty list.
TEST_F(FsTest, ListDirectorySortsByByteValueWithoutDots) {
    for (const char* name : {"b.lua", "B.lua", "_x.lua", "a.txt"})
        Write(name, "");
    fs::create_directory(dir_ + "/folder.lua");
    const std::vector<std::string> expected = {"B.lua", "_x.lua", "a.txt", "b.lua", "folder.lua"};
    EXPECT_EQ(ListDirectory(dir_), expected);
    EXPECT_EQ(ListDirectory(NormalisePath(dir_) + "\\"), expected);
    EXPECT_TRUE(ListDirectory(dir_ + "/missing").empty());
    EXPECT_TRUE(ListDirectory(dir_ + "/a.txt").empty());
}

TEST_F(FsTest, LoadTextFileHonoursByteOrderMarks) {
    // "A\u00e9\u20ac\U0001F600\r\n" in every form.
    const std::string utf8 = "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\r\n";
    // The UTF-16 cases pass explicit lengths because their bytes hold zeros that would end a plain
    // C string. For example, 16 = a 2-byte mark plus 7 units of 2 bytes: A, é, €, the surrogate
    // pair D83D DE00 for the emoji, then CR and LF.
    const struct {
        const char* name;
        std::string bytes;
        std::string text;
    } cases[] = {
        {"plain", utf8, utf8},
        {"empty", "", ""},
        {"utf8 mark", "\xEF\xBB\xBF" + utf8, utf8},
        {"utf8 mark only", "\xEF\xBB\xBF", ""},
        {"utf16le",
         std::string("\xFF\xFE"
                     "A\0\xE9\0\xAC\x20\x3D\xD8\x00\xDE\r\0\n\0",
                     16),
         utf8},
        {"utf16be",
         std::string("\xFE\xFF"
                     "\0A\0\xE9\x20\xAC\xD8\x3D\xDE\x00\0\r\0\n",
                     16),
         utf8},
        {"utf16le lone surrogates",
         std::string("\xFF\xFE\x3D\xD8"
                     "A\0\x00\xDE",
                     8),
         "\xEF\xBF\xBD"
         "A\xEF\xBF\xBD"},
        {"utf16le odd last byte",
         std::string("\xFF\xFE"
                     "A\0B",
                     5),
         "A\xEF\xBF\xBD"},
        {"no mark, zero bytes kept", std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    // Every case rewrites the same t.lua, which Write truncates first, so no bytes carry over from
    // the previous case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Write("t.lua", c.bytes);
        const auto text = LoadTextFile(path);
        ASSERT_TRUE(text.has_value());
        EXPECT_EQ(*text, c.text);
    }
}

// A folder is refused even though its name ends in .lua. A backslash path to a real file loads it.
TEST_F(FsTest, LoadTextFileFailsForMissingFilesAndFolders) {
    fs::create_directory(dir_ + "/folder.lua");
    EXPECT_FALSE(LoadTextFile(dir_ + "/missing.lua").has_value());
    EXPECT_FALSE(LoadTextFile(dir_ + "/folder.lua").has_value());
    Write("x.lua", "return 1");
    EXPECT_EQ(LoadTextFile(dir_ + "\\x.lua"), "return 1");
}

// What OpenRegularFile and ReadRegularFile make of each kind of thing at a path.
TEST_F(FsTest, OnlyRegularFilesOpenAndNothingWaits) {
    // Sets up one path of each kind: a file, an empty file, a folder, a named pipe, a path
    // expected to be a character device, links to an existing and to a missing file, and a bound
    // socket.
    Write("plain.lua", "return 1");
    Write("empty.lua", "");
    fs::create_directory(dir_ + "/folder.lua");
    ASSERT_TRUE(MakeFifo(dir_ + "/pipe.lua"));
    ASSERT_TRUE(LinkToZeros(dir_ + "/zero.lua"));
    fs::create_symlink(dir_ + "/plain.lua", dir_ + "/link.lua");
    fs::create_symlink(dir_ + "/gone.lua", dir_ + "/dangling.lua");
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string sockPath = dir_ + "/socket.lua";
    // sun_path has a fixed size, so the length is checked before strcpy copies the path and its
    // terminating zero.
    ASSERT_LT(sockPath.size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, sockPath.c_str());
    // Binding a Unix socket to a path creates the socket file that the cases open.
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

    const struct {
        const char* name;
        std::optional<std::string> bytes; // empty: refused
        bool notRegular;
        int error; // the system's error number
        std::string reason;
    } cases[] = {
        {"plain.lua", "return 1", false, 0, ""},
        {"empty.lua", "", false, 0, ""},
        {"link.lua", "return 1", false, 0, ""},
        {"folder.lua", std::nullopt, true, 0, "not a regular file (folder)"},
        {"pipe.lua", std::nullopt, true, 0, "not a regular file (named pipe)"},
        {"zero.lua", std::nullopt, true, 0, "not a regular file (character device)"},
        {"socket.lua", std::nullopt, true, 0, "not a regular file (socket)"},
        {"dangling.lua", std::nullopt, false, ENOENT, "No such file or directory"},
        {"missing.lua", std::nullopt, false, ENOENT, "No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The path uses a backslash separator, so each reader must normalise it first.
        const std::string path = NormalisePath(dir_) + "\\" + c.name;
        // Opening a named pipe for reading normally blocks until a writer appears. The read must
        // return within the limit for every kind of path, including the pipe.
        ASSERT_TRUE(FinishesInTime([&] { ReadRegularFile(path); }));
        FileRefusal refusal;
        const OpenedFile file = OpenRegularFile(path, &refusal);
        // A link to a regular file opens as its target. A dangling link reports ENOENT like a
        // missing file, not notRegular.
        EXPECT_EQ(static_cast<bool>(file), c.bytes.has_value());
        if (file) {
            EXPECT_EQ(file.bytes, c.bytes->size());
            const int fd = fileno(file.stream.get());
            // An opened file must be handed back with blocking reads and with close-on-exec set.
            EXPECT_EQ(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0) << "left non-blocking";
            EXPECT_NE(::fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
        } else {
            EXPECT_EQ(refusal.notRegular, c.notRegular);
            EXPECT_EQ(refusal.error, c.error);
            EXPECT_EQ(refusal.reason, c.reason);
        }
        FileRefusal readRefusal;
        // ReadRegularFile and LoadTextFile must agree with OpenRegularFile: the same bytes, and
        // the same reason on refusal.
        EXPECT_EQ(ReadRegularFile(path, &readRefusal), c.bytes);
        EXPECT_EQ(readRefusal.reason, c.reason);
        EXPECT_EQ(LoadTextFile(path), c.bytes);
    }
    ::close(sock);
}

// A file is refused by its size alone, before a byte of it is read: at the limit it opens, one
// byte more and it is too large.
TEST_F(FsTest, FilesLargerThanTheLimitAreRefusedBeforeTheyAreRead) {
    // The cases sit just under, at and just over the limit, plus 20 GiB (20 << 30 = 21474836480
    // bytes). Sparse files give those sizes without writing the data.
    const std::uint64_t cases[] = {kMaxRegularFileBytes - 1, kMaxRegularFileBytes,
                                   kMaxRegularFileBytes + 1, std::uint64_t{20} << 30};
    for (const std::uint64_t bytes : cases) {
        SCOPED_TRACE(bytes);
        const std::string path = dir_ + "/huge.lua";
        ASSERT_TRUE(MakeSparseFile(path, bytes));
        FileRefusal refusal;
        const OpenedFile file = OpenRegularFile(path, &refusal);
        if (bytes <= kMaxRegularFileBytes) {
            ASSERT_TRUE(file) << refusal.reason;
            EXPECT_EQ(file.bytes, bytes);
            // A sparse file starts with a zero byte, so reading 0 shows the stream is at offset 0.
            EXPECT_EQ(std::fgetc(file.stream.get()), 0) << "not open at the start";
            continue;
        }
        EXPECT_FALSE(file);
        EXPECT_FALSE(refusal.notRegular);
        EXPECT_EQ(refusal.error, 0);
        // The reason carries the exact size, and the error number stays 0 because no system call
        // failed.
        EXPECT_EQ(refusal.reason, "too large (" + std::to_string(bytes) + " bytes)");
        FileRefusal readRefusal;
        EXPECT_EQ(ReadRegularFile(path, &readRefusal), std::nullopt);
        EXPECT_EQ(readRefusal.reason, refusal.reason);
        EXPECT_EQ(LoadTextFile(path), std::nullopt);
    }
}

// A file at the limit is read whole, its last byte included.
TEST_F(FsTest, FileAtTheLimitIsReadWhole) {
    const std::string path = dir_ + "/limit.lua";
    // The sparse file is one byte short of the limit and starts with "--". Appending 'x' brings it
    // to exactly the limit, so a read that dropped the final byte would fail the back() check.
    ASSERT_TRUE(MakeSparseFile(path, kMaxRegularFileBytes - 1, "--"));
    std::ofstream(path, std::ios::binary | std::ios::app) << 'x';
    const auto bytes = ReadRegularFile(path);
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(bytes->size(), kMaxRegularFileBytes);
    EXPECT_EQ(bytes->substr(0, 3), std::string("--\0", 3));
    EXPECT_EQ(bytes->back(), 'x');
}

// A file that grows after it was opened is read as it is then, up to the limit; grown beyond it,
// it is refused by its new size, and nothing beyond the limit is kept.
TEST_F(FsTest, FileThatGrowsAfterOpeningIsReadUpToTheLimit) {
    const struct {
        const char* name;
        std::uint64_t grownTo;
        bool read;
    } cases[] = {
        {"a few bytes more", 10, true},
        {"to the limit", kMaxRegularFileBytes, true},
        {"one byte beyond the limit", kMaxRegularFileBytes + 1, false},
        {"far beyond the limit", kMaxRegularFileBytes + (1 << 20), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Write("growing.lua", "--");
        // The size taken at opening is 2. The file is then resized while still open, and
        // resize_file fills the new space with zeros.
        const OpenedFile file = OpenRegularFile(path);
        ASSERT_TRUE(file);
        EXPECT_EQ(file.bytes, 2u);
        fs::resize_file(path, c.grownTo);
        FileRefusal refusal;
        // ReadOpenedFile goes by the size the file has when it is read, not the size recorded at
        // opening. Past the limit it refuses with that new size in the reason.
        const std::optional<std::string> bytes = ReadOpenedFile(file, &refusal);
        if (c.read) {
            ASSERT_TRUE(bytes.has_value()) << refusal.reason;
            EXPECT_EQ(bytes->size(), c.grownTo);
            EXPECT_EQ(bytes->substr(0, 3), std::string("--\0", 3));
            continue;
        }
        // Not EXPECT_EQ on the bytes: a failure would print all 256 MiB of them.
        EXPECT_FALSE(bytes.has_value());
        EXPECT_FALSE(refusal.notRegular);
        EXPECT_EQ(refusal.error, 0);
        EXPECT_EQ(refusal.reason, "too large (" + std::to_string(c.grownTo) + " bytes)");
    }
}

// Root reads any file whatever its modes, so this needs an ordinary user.
TEST_F(FsTest, FileWithoutReadPermissionIsRefused) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "root ignores file modes";
    const std::string path = Write("locked.lua", "return 1");
    // With no mode bits at all, opening fails with EACCES, and the reason is the system's text for
    // that error.
    fs::permissions(path, fs::perms::none);
    FileRefusal refusal;
    EXPECT_FALSE(OpenRegularFile(path, &refusal));
    EXPECT_FALSE(refusal.notRegular);
    EXPECT_EQ(refusal.error, EACCES);
    EXPECT_EQ(refusal.reason, "Permission denied");
    EXPECT_EQ(LoadTextFile(path), std::nullopt);
}
