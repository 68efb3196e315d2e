/*
 * Runs DataFileWriter against temporary folders to pin down which names it takes and what happens
 * to files and links already there. An empty result means success, and other text is the error.
 * Write creates new files only, while Replace swaps whatever holds the name for a new file. The
 * failure test provokes a real write error through a process-wide limit, which it has to put back.
 */
#include "platform/core/DataFileWriter.h"

#include "platform/store/StoreTempDir.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>

namespace rs {
namespace {

namespace fs = std::filesystem;
using storetest::ReadBytes;
using storetest::StoreTempDir;
using storetest::WriteBytes;

TEST(DataFileWriterTest, TakesOnlyPlainNamesThatAreNotTheGamesOwn) {
    for (const char* name : {"shot.png", "1.png", "my picture (2).png", "Автомобиль.png"}) {
        EXPECT_EQ(DataFileWriter::CheckName(name), "") << name;
    }
    // The explicit length 3 keeps the zero byte, since a plain literal would end at "a". The 256
    // letters are one more than the usual 255-byte limit for a file name. SETTINGS.DB shows that
    // letter case doesn't get round a reserved name.
    const std::string refused[] = {
        "", ".", "..", "../x.png", "a/b.png", "/etc/passwd", "..\\x.png", ".hidden", std::string("a\0b", 3),
        "line\nbreak.png", std::string(256, 'a'), "settings.db", "settings.db-wal", "settings.db-shm",
        "settings.db-journal", "settings.db.backup", "settings.db.corrupt-20260101", "SETTINGS.DB", "roadside.log",
        "roadside.log.1", "analytics.jsonl", "config.json", "cache-feed.json",
    };
    for (const std::string& name : refused) EXPECT_NE(DataFileWriter::CheckName(name), "") << name;
}

TEST(DataFileWriterTest, WritesANewFileAndNeverReplacesOrFollows) {
    StoreTempDir dir;
    EXPECT_EQ(DataFileWriter::Write("a.png", "picture", dir.path()), "");
    EXPECT_EQ(ReadBytes(dir / "a.png"), "picture");

    EXPECT_NE(DataFileWriter::Write("a.png", "other", dir.path()), "");
    EXPECT_EQ(ReadBytes(dir / "a.png"), "picture") << "an existing file is never replaced";

    StoreTempDir outside;
    // The target doesn't exist, so an existence check that follows links would call this name
    // free.
    fs::create_symlink(outside / "target.png", dir / "link.png");
    EXPECT_NE(DataFileWriter::Write("link.png", "x", dir.path()), "");
    EXPECT_FALSE(fs::exists(outside / "target.png")) << "a dangling link is not followed either";

    WriteBytes(outside / "victim", "precious");
    fs::create_symlink(outside / "victim", dir / "victim.png");
    EXPECT_NE(DataFileWriter::Write("victim.png", "x", dir.path()), "");
    EXPECT_EQ(ReadBytes(outside / "victim"), "precious");

    EXPECT_NE(DataFileWriter::Write("b.png", "x", dir / "missing"), "") << "no folder, no file";
    // The name is reserved without its extension, and "feedcache.json" is then refused to Write.
    DataFileWriter::Reserve("feedcache");
    EXPECT_NE(DataFileWriter::Write("feedcache.json", "x", dir.path()), "");
}

// A device that takes no more bytes (a full disk, /dev/full) is an error, and no stub is left.
TEST(DataFileWriterTest, AFailedWriteIsReportedAndLeavesNothing) {
    StoreTempDir dir;
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // The default action of SIGXFSZ ends the process. Ignored, it lets the write past the limit
    // fail with an error instead.
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // Only the soft limit drops, so the old value can be restored without privileges.
    small.rlim_cur = 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::string error = DataFileWriter::Write("big.png", std::string(100000, 'x'), dir.path());
    // Restored before the checks, because the limit holds for every file this process writes,
    // including a test report.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    EXPECT_NE(error.find("cannot write 'big.png'"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(dir / "big.png"));
}

// A subsystem's own file is replaced whole: the old bytes until the new ones are on disk, and a
// link planted under the name is replaced, never written through.
TEST(DataFileWriterTest, ReplaceSwapsWholeFilesAndNeverFollowsALink) {
    StoreTempDir dir;
    // Reserved here as well, so that the test holds when it runs alone.
    DataFileWriter::Reserve("feedcache");
    EXPECT_EQ(DataFileWriter::Replace("feedcache.json", "one", dir.path()), "") << "reserved names are the point";
    EXPECT_EQ(DataFileWriter::Replace("feedcache.json", "two", dir.path()), "");
    EXPECT_EQ(ReadBytes(dir / "feedcache.json"), "two");

    StoreTempDir outside;
    WriteBytes(outside / "victim", "precious");
    fs::create_symlink(outside / "victim", dir / "icon.png");
    EXPECT_EQ(DataFileWriter::Replace("icon.png", "picture", dir.path()), "");
    EXPECT_EQ(ReadBytes(outside / "victim"), "precious");
    EXPECT_FALSE(fs::is_symlink(dir / "icon.png"));
    EXPECT_EQ(ReadBytes(dir / "icon.png"), "picture");

    for (const char* name : {"", "../x.json", "a/b.json", ".hidden"}) {
        EXPECT_NE(DataFileWriter::Replace(name, "x", dir.path()), "") << name;
    }
    std::size_t files = 0;
    // The two are feedcache.json and icon.png. The refused names must have added nothing either.
    for (const auto& entry : fs::directory_iterator(dir.path())) files += entry.is_regular_file() || entry.is_symlink();
    EXPECT_EQ(files, 2u) << "no temporary file is left behind";
}

} // namespace
} // namespace rs
