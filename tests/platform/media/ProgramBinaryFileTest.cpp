// Kept GL programs: a file the driver is handed is exactly one that was written whole; anything
// else (cut, damaged, foreign) is refused so the program is compiled again.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/media/ProgramBinaryFile.h"
#include "platform/store/StoreTempDir.h"

namespace pbf = rs::ProgramBinaryFile;
using rs::storetest::ReadBytes;
using rs::storetest::StoreTempDir;
using rs::storetest::WriteBytes;

namespace {

// The length is given because construction from a plain C string would stop at the zero: 12
// characters, the zero, then 11 more make 24.
const std::string payload = std::string("driver bytes\0with a zero", 24);

} // namespace

TEST(ProgramBinaryFile, RoundTripsTheDriversBytesAndFormat) {
    uint32_t format = 0;
    std::string back;
    ASSERT_TRUE(pbf::Decode(pbf::Encode(0x8741, payload), format, back));
    EXPECT_EQ(format, 0x8741u);
    EXPECT_EQ(back, payload);
}

TEST(ProgramBinaryFile, RefusesAnythingButAWholeFile) {
    const std::string good = pbf::Encode(7, payload);
    std::string flipped = good;
    // Changes the content but not the length, so a size check alone cannot catch it.
    flipped.back() = char(flipped.back() ^ 1);
    std::string badMagic = good;
    badMagic[0] = 'X';
    std::string longer = good + "x";
    std::string otherVersion = good;
    // Offset 4 holds the layout version; the magic comes before it.
    otherVersion[4] = 2;
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"header only", good.substr(0, 24)},
        {"cut short", good.substr(0, good.size() - 1)},
        {"a byte longer", longer},
        {"a flipped payload bit", flipped},
        {"another magic", badMagic},
        {"another layout version", otherVersion},
        {"no payload", pbf::Encode(7, "")},
    };
    for (const auto& c : cases) {
        uint32_t format = 99;
        // A refused decode must leave the caller's string as it was, which a known starting value
        // makes visible.
        std::string back = "untouched";
        EXPECT_FALSE(pbf::Decode(c.bytes, format, back)) << c.what;
        EXPECT_EQ(back, "untouched") << c.what;
    }
}

TEST(ProgramBinaryFile, NamesChangeWithAnyPartAndWhereTextSplits) {
    const std::string base = pbf::NameFor({"Mesa", "llvmpipe", "4.5", "ui", "void main(){}", "out vec4 c;"});
    EXPECT_EQ(base, pbf::NameFor({"Mesa", "llvmpipe", "4.5", "ui", "void main(){}", "out vec4 c;"}));
    EXPECT_NE(base, pbf::NameFor({"Mesa", "llvmpipe", "4.6", "ui", "void main(){}", "out vec4 c;"}));
    EXPECT_NE(base, pbf::NameFor({"Mesa", "llvmpipe", "4.5", "ui", "void main(){ }", "out vec4 c;"}));
    // Both lists join to "abc", so a name taken from the plain concatenation would be the same for
    // the two. The boundaries between parts have to count as well.
    EXPECT_NE(pbf::NameFor({"ab", "c"}), pbf::NameFor({"a", "bc"}));
    // The name is used as a single file name inside the folder, so it must not contain a
    // separator.
    EXPECT_EQ(base.find('/'), std::string::npos);
    EXPECT_EQ(base.size(), 36u);
}

TEST(ProgramBinaryFile, WritesWholeFilesAndReadsThemBack) {
    StoreTempDir dir;
    ASSERT_FALSE(dir.path().empty());
    // Neither level exists yet; Write has to create both.
    const auto folder = dir.path() / "nested" / "programs";
    const std::string bytes = pbf::Encode(1, payload);
    ASSERT_TRUE(pbf::Write(folder, "a.bin", bytes));
    EXPECT_EQ(pbf::Read(folder / "a.bin"), bytes);
    // Replaced in place; no temporary left beside it.
    ASSERT_TRUE(pbf::Write(folder, "a.bin", pbf::Encode(2, payload)));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
    EXPECT_FALSE(pbf::Read(folder / "missing.bin"));
    EXPECT_FALSE(pbf::Read(folder));   // a folder is no file
    // A name that climbs out of the folder is refused, even though the place it points to could be
    // written.
    EXPECT_FALSE(pbf::Write(folder, "../escape.bin", bytes));
    // An empty folder is what DefaultFolder returns when the environment offers no place, so Write
    // must fail on it rather than use the working directory.
    EXPECT_FALSE(pbf::Write({}, "a.bin", bytes));
    // A place that cannot be a folder: a file is in the way.
    WriteBytes(dir.path() / "blocked", "x");
    EXPECT_FALSE(pbf::Write(dir.path() / "blocked" / "programs", "a.bin", bytes));
}

TEST(ProgramBinaryFile, PruningKeepsTheNewestProgramsAndDropsOldTemporaries) {
    namespace fs = std::filesystem;
    StoreTempDir dir;
    ASSERT_FALSE(dir.path().empty());
    const auto now = fs::file_time_type::clock::now();
    for (int i = 0; i < 5; ++i) {
        const auto file = dir.path() / ("p" + std::to_string(i) + ".bin");
        WriteBytes(file, "x");
        // Times are set by hand because files written in quick succession may carry equal ones.
        // The ages run from 5 hours for p0 down to 1 hour for p4.
        fs::last_write_time(file, now - std::chrono::hours(5 - i));   // p4 is the newest
    }
    WriteBytes(dir.path() / "old.tmp", "x");
    // This one differs from writing.tmp only in its name and its age of an hour, and age is what
    // decides whether a temporary goes.
    fs::last_write_time(dir.path() / "old.tmp", now - std::chrono::hours(1));
    WriteBytes(dir.path() / "writing.tmp", "x");   // another start's write in progress
    WriteBytes(dir.path() / "notes.txt", "x");     // not ours to judge
    // The limit of 3 applies to the .bin files alone: of five, p0 and p1 go, while the fresh
    // temporary and the text file neither count nor get removed.
    pbf::Prune(dir.path(), 3);
    for (const char* gone : {"p0.bin", "p1.bin", "old.tmp"}) EXPECT_FALSE(fs::exists(dir.path() / gone)) << gone;
    for (const char* kept : {"p2.bin", "p3.bin", "p4.bin", "writing.tmp", "notes.txt"}) {
        EXPECT_TRUE(fs::exists(dir.path() / kept)) << kept;
    }
    pbf::Prune(dir.path() / "missing", 3);   // nothing to do, nothing thrown
}

TEST(ProgramBinaryFile, FolderFollowsTheCacheRules) {
    const char* oldXdg = std::getenv("XDG_CACHE_HOME");
    const char* oldHome = std::getenv("HOME");
    // Copied before the first setenv, since changing a variable may invalidate the pointer getenv
    // returned for it.
    const std::string savedXdg = oldXdg ? oldXdg : "", savedHome = oldHome ? oldHome : "";
    ::setenv("XDG_CACHE_HOME", "/x/cache", 1);
    ::setenv("HOME", "/home/p", 1);
    EXPECT_EQ(pbf::DefaultFolder(), std::filesystem::path("/x/cache/roadside/programs"));
    ::setenv("XDG_CACHE_HOME", "relative", 1);   // not absolute: ignored
    EXPECT_EQ(pbf::DefaultFolder(), std::filesystem::path("/home/p/.cache/roadside/programs"));
    ::unsetenv("XDG_CACHE_HOME");
    ::unsetenv("HOME");
    // With neither variable set there is no folder to name, and the result is an empty path rather
    // than a relative one.
    EXPECT_TRUE(pbf::DefaultFolder().empty());
    // A variable that was not set at the start needs nothing here, as it was unset above. The
    // checks in between are EXPECT, not ASSERT, so a failed one still reaches this restore.
    if (oldXdg) ::setenv("XDG_CACHE_HOME", savedXdg.c_str(), 1);
    if (oldHome) ::setenv("HOME", savedHome.c_str(), 1);
}
