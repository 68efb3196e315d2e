#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace rs {

// Looks at a store's write-ahead log before SQLite does. SQLite replays the log up to the first
// frame whose checksum fails and silently drops the rest, so a log damaged after a kill (a
// flipped byte, a cut-off tail) would quietly roll back changes that were confirmed. The shared
// memory index the last writer left says how far the log reached; comparing the two tells a
// torn, unconfirmed frame (nothing lost) from committed frames that cannot be read.
class WalCheck {
public:
    struct Report {
        bool inspected = false;        // there was a log and an index to compare
        std::uint32_t indexedFrames = 0;   // frames the last writer had committed
        std::uint32_t readableFrames = 0;  // frames SQLite would replay as the log stands
        std::uint32_t damagedFrames = 0;   // committed frames whose checksum fails
        std::uint32_t missingFrames = 0;   // committed frames cut off the end of the file
        bool resealed = false;         // damaged frames had their checksums renewed
        std::string keptAside;         // a copy of the log as found, when it was damaged

        bool lostCommits() const { return damagedFrames + missingFrames > 0; }
    };

    // Inspects `<db>-wal` against `<db>-shm`. When committed frames fail their checksum but are
    // all present, a copy of the log is kept aside and the chain of checksums is renewed so SQLite
    // replays every committed frame; the store's own row checks then judge what those frames hold.
    static Report Inspect(const std::filesystem::path& db);
};

} // namespace rs
