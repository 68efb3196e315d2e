/*
 * Keeps preference values in a SQLite file and repairs or replaces that file when it is damaged.
 * Open inspects the log and the file size, then TryOpen checks the database and reads its rows;
 * the result decides whether the values are loaded as they are, loaded with writing put off, or
 * rebuilt by Recover from intact rows and the backup copy. Persist later saves changes through
 * Write in one transaction, and AfterCommit does the periodic checkpoint and backup. Two members
 * carry the state: an open db means changes can be written, a null db with retrying set means they
 * are still owed, and neither means memory only.
 */
#include "platform/store/SqliteSettingsStore.h"

#include "platform/core/Log.h"
#include "platform/store/WalCheck.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <fstream>
#include <ctime>
#include <limits>
#include <system_error>
#include <utility>
#include <vector>

namespace rs {

namespace {

namespace fs = std::filesystem;
using Contents = SqliteSettingsStore::Contents;

// Keys come from game code and from the file; keep control bytes out of the log.
std::string Printable(std::string_view text) {
    static const char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // As plain char, UTF-8 bytes from 0x80 up can be negative and would count as below 0x20;
        // as unsigned they pass through unchanged.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) {
            out += "\\x";
            // High digit first: a newline (0x0a) gives 0 and then 10, so the log shows \x0a.
            out += hex[u >> 4];
            out += hex[u & 0xf];
        } else {
            out += c;
        }
    }
    return out;
}

// The environment failing (a full disk, no file handles, no permission, a lock, no memory) says
// nothing about the file, which is kept as it is. Anything else the file's first read reports
// (corrupt, not a database, an unsupported format) is damage.
bool IsDamage(int rc) {
    // The low byte is the primary code, which lets extended codes share these cases:
    // SQLITE_IOERR_READ is 266, and 266 & 0xff is 10, SQLITE_IOERR. Call this only with a failing
    // code, because SQLITE_OK would fall into the default and count as damage.
    switch (rc & 0xff) {
    case SQLITE_BUSY: case SQLITE_LOCKED: case SQLITE_NOMEM: case SQLITE_IOERR: case SQLITE_FULL:
    case SQLITE_CANTOPEN: case SQLITE_PERM: case SQLITE_READONLY: case SQLITE_INTERRUPT: case SQLITE_PROTOCOL:
    case SQLITE_AUTH: return false;
    default: return true;
    }
}

// Local time to the second, 15 characters without spaces or colons, so it can go into a file name.
// Two calls in one second give the same text; MoveAside adds a number for that case.
std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// SQLite finds these files by appending the suffix to the database's name, so a rename or removal
// has to treat them as one set with the main file.
constexpr const char* companionSuffixes[] = {"-wal", "-shm", "-journal"};
constexpr int maxLoggedKeys = 20;

// symlink_status does not follow links, so a dangling link also counts as a taken name. A rename
// onto it would replace it without a word.
bool AnyExists(const std::string& base) {
    std::error_code ec;
    if (fs::exists(fs::symlink_status(base, ec))) return true;
    for (const char* suffix : companionSuffixes) {
        if (fs::exists(fs::symlink_status(base + suffix, ec))) return true;
    }
    return false;
}

// Renames the file and its journal companions to <name>.corrupt-<time>[-n]. A stale WAL left next
// to a fresh database would be replayed into it, so the move only counts if they all went.
bool MoveAside(const fs::path& file, fs::path& aside, std::string& error) {
    const std::string base = file.string() + ".corrupt-" + Timestamp();
    std::string target = base;
    // The first collision gives base-2, the next base-3. Companions are tested too, so an earlier
    // log kept under that name is not overwritten.
    for (int n = 2; AnyExists(target); ++n) target = base + "-" + std::to_string(n);
    aside = target;

    std::error_code ec;
    // The main file goes first: if that fails nothing has moved yet, and the store is still whole
    // under its own name.
    fs::rename(file, aside, ec);
    if (ec) {
        error = "cannot rename " + file.string() + " to " + aside.string() + ": " + ec.message();
        return false;
    }
    bool ok = true;
    for (const char* suffix : companionSuffixes) {
        const fs::path from = file.string() + suffix;
        if (!fs::exists(fs::symlink_status(from, ec))) continue;
        // The companion takes the new main name plus its suffix, so SQLite can still match the
        // kept log to the kept file. A failure does not end the loop; the remaining companions are
        // still tried, and ok reports the miss.
        fs::rename(from, target + suffix, ec);
        if (ec) {
            error += "cannot rename " + from.string() + ": " + ec.message() + "; ";
            ok = false;
        }
    }
    return ok;
}

// The text belongs to the connection and describes its latest call, so this has to run before
// another call on db and before it is closed. The null branch covers an open that could not even
// allocate a handle.
std::string Message(sqlite3* db, int rc) {
    std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return text + " (code " + std::to_string(rc) + ")";
}

// The file is outside input: anything we would not have written ourselves is skipped.
std::optional<PrefValue> DecodeRow(sqlite3_stmt* row, std::string& problem) {
    // Columns are 0 key, 1 type, 2 value, 3 sum. The stored type is tested before reading because
    // SQLite converts on request: a text tag such as 'abc' would read as integer 0.
    if (sqlite3_column_type(row, 1) != SQLITE_INTEGER) {
        problem = "type tag is not an integer";
        return std::nullopt;
    }
    const sqlite3_int64 tag = sqlite3_column_int64(row, 1);
    const int valueType = sqlite3_column_type(row, 2);
    switch (tag) {
    case static_cast<int>(PrefType::Int): {
        // A break from these cases leads to the mismatch message after the switch, where the tag
        // is known to be a valid PrefType.
        if (valueType != SQLITE_INTEGER) break;
        const sqlite3_int64 v = sqlite3_column_int64(row, 2);
        // The check is made on 64 bits, before narrowing: 2147483648 is refused here, where a bare
        // cast would turn it into another number.
        if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) {
            problem = "int value " + std::to_string(v) + " is outside 32 bits";
            return std::nullopt;
        }
        return PrefValue(std::in_place_type<std::int32_t>, static_cast<std::int32_t>(v));
    }
    case static_cast<int>(PrefType::Float): {
        // The value column is declared without a type, so SQLite keeps the class a value was bound
        // with: 3.0 comes back as SQLITE_FLOAT, not as an integer.
        if (valueType != SQLITE_FLOAT) break;
        const double v = sqlite3_column_double(row, 2);
        // Narrowing a double beyond float range is undefined behaviour, not infinity.
        if (std::isnan(v) || (std::isfinite(v) && std::fabs(v) > FLT_MAX)) {
            problem = "float value is out of range";
            return std::nullopt;
        }
        // Infinity gets this far, since only finite values are held against FLT_MAX, and it stays
        // infinity as a float.
        return PrefValue(std::in_place_type<float>, static_cast<float>(v));
    }
    case static_cast<int>(PrefType::String): {
        if (valueType != SQLITE_BLOB && valueType != SQLITE_TEXT) break;
        const void* data = valueType == SQLITE_BLOB ? sqlite3_column_blob(row, 2)
                                                    : static_cast<const void*>(sqlite3_column_text(row, 2));
        // Asked for after the pointer, because fetching the text may convert the value and change
        // its length in bytes.
        const int size = sqlite3_column_bytes(row, 2);
        // SQLite returns a null pointer for a blob of no bytes, so null here is an empty string
        // and not a failure.
        if (!data || size <= 0) return PrefValue(std::in_place_type<std::string>);
        // The explicit length keeps embedded NULs. The bytes are copied here because SQLite's
        // pointer is good only until the statement steps on or is finalized.
        return PrefValue(std::in_place_type<std::string>, static_cast<const char*>(data), static_cast<std::size_t>(size));
    }
    default:
        problem = "unknown type tag " + std::to_string(tag);
        return std::nullopt;
    }
    problem = std::string("value does not match type tag ") + PrefTypeName(static_cast<PrefType>(tag));
    return std::nullopt;
}


// Over key, type and value as the game meant them, so any changed byte of a row shows.
sqlite3_int64 RowSum(std::string_view key, const PrefValue& value) {
    // The result is stored in the file, so a change to the constants, the order of the parts or
    // their widths makes existing rows fail their checksum and sends the store to Recover.
    std::uint64_t h = 1469598103934665603ull;
    const auto mix = [&h](const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        // Unsigned arithmetic wraps, which is intended. The multiplier is odd, so each step maps
        // different states to different states: one altered byte in data of the same length cannot
        // cancel out later.
        for (std::size_t i = 0; i < size; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
    };
    // The length goes in before the key, so the hash fixes where the key ends and the bytes after
    // it cannot be taken for part of it.
    const std::uint64_t keySize = key.size();
    mix(&keySize, sizeof keySize);
    mix(key.data(), key.size());
    const unsigned char tag = static_cast<unsigned char>(value.index());
    mix(&tag, 1);
    if (const std::int32_t* i = std::get_if<std::int32_t>(&value)) {
        // Numbers are hashed in the wide form SQLite stores, 64-bit integer or double, in the
        // machine's own byte order.
        const std::int64_t wide = *i;
        mix(&wide, sizeof wide);
    } else if (const float* f = std::get_if<float>(&value)) {
        const double wide = static_cast<double>(*f);
        mix(&wide, sizeof wide);
    } else {
        const std::string& text = std::get<std::string>(value);
        mix(text.data(), text.size());
    }
    // SQLite has only signed 64-bit integers. The cast keeps the bits, so a large sum is stored as
    // a negative number and ReadRows compares it in the same signed form.
    return static_cast<sqlite3_int64>(h);
}

std::string KeyList(const std::vector<std::string>& keys) {
    std::string list;
    // With 23 keys, 20 are quoted and the line ends in "and 3 more", which keeps a badly damaged
    // store from flooding the log.
    for (std::size_t i = 0; i < keys.size() && i < maxLoggedKeys; ++i) list += (i ? ", '" : "'") + Printable(keys[i]) + "'";
    if (keys.size() > maxLoggedKeys) list += " and " + std::to_string(keys.size() - maxLoggedKeys) + " more";
    return list;
}

// Recover reports this modification time as the moment the backup was saved. The fallback words
// are chosen to fit into the same sentence.
std::string FileTime(const fs::path& file) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) return "an unknown time";
    std::tm local{};
    localtime_r(&info.st_mtime, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

// "" when the check passes, else what it found; `rc` is the step's result for I/O errors.
std::string QuickCheck(sqlite3* db, int& rc) {
    sqlite3_stmt* check = nullptr;
    // Preparing already reads the schema, so a file that is not a database can fail here as well
    // as in the step.
    rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
    if (rc != SQLITE_OK) return "cannot check";
    std::string verdict;
    int rows = 0;
    while ((rc = sqlite3_step(check)) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(check, 0);
        // quick_check gives one row per finding, or a single "ok". Only the first finding is kept,
        // but all rows are counted, since the verdict passes only as a lone "ok".
        if (rows++ == 0 && text) verdict = reinterpret_cast<const char*>(text);
    }
    sqlite3_finalize(check);
    // rc still holds the failing step's code. The returned text is not empty in this case either,
    // so callers test rc first to tell an unreadable file from a damaged one.
    if (rc != SQLITE_DONE) return "cannot check";
    // SQLITE_DONE is turned into SQLITE_OK so that callers need to compare with one success code
    // only.
    rc = SQLITE_OK;
    return rows == 1 && verdict == "ok" ? std::string() : "quick_check failed: " + Printable(verdict);
}

std::uint32_t Big32(const unsigned char* p) {
    // Most significant byte first: 00 00 01 02 gives 256 + 2 = 258. The widening to unsigned comes
    // before the shift, so a top byte of 0x80 or more is not shifted into an int's sign bit.
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | std::uint32_t(p[3]);
}

// Damage SQLite would not call damage: a file too short to be a database (it would take it for
// a new, empty one) or cut short of the pages its header counts.
std::string SizeProblem(const fs::path& file) {
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    // No size means no verdict: the empty result lets SQLite try the file and report the real
    // error.
    if (ec) return {};
    if (size == 0) return "it is empty (0 bytes)";
    if (size < 512) return "it is " + std::to_string(size) + " bytes, too short to be a store";
    std::ifstream in(file, std::ios::binary);
    unsigned char header[100] = {};
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return {};
    // The literal has 15 characters, so comparing 16 bytes includes its closing NUL, which is part
    // of the header.
    if (std::memcmp(header, "SQLite format 3", 16) != 0) return {};   // SQLite itself says "not a database"
    const unsigned raw = (unsigned(header[16]) << 8) | header[17];
    // The field has 16 bits, so 65536 does not fit and is written as 1. Bytes 10 00 give 4096
    // directly.
    const std::uint64_t pageSize = raw == 1 ? 65536 : raw;
    const std::uint64_t pages = Big32(header + 28);
    // The page count is current only if the change counter at 24 equals the copy stored at 92; a
    // writer that does not maintain the count leaves them different, and then the size is not
    // judged by it.
    const bool countValid = std::memcmp(header + 24, header + 92, 4) == 0 && pages > 0;
    // Ten pages of 4096 bytes need 40960; a file of 36864 is reported as cut short. A file longer
    // than its count passes.
    if (pageSize >= 512 && countValid && size < pages * pageSize) {
        return "it is cut short (" + std::to_string(size) + " of " + std::to_string(pages * pageSize) + " bytes)";
    }
    if (header[18] < 1 || header[18] > 2 || header[19] < 1 || header[19] > 2) {
        return "its header names an unknown file format (bytes 18-19)";
    }
    return {};
}

// Reads every row. Rows we would not have written are skipped with a warning and left in the
// file; rows whose checksum fails are listed in badSums.
int ReadRows(sqlite3* db, const fs::path& file, Contents& out) {
    // Starting from empty lets a caller make a second attempt with the same object without
    // collecting rows twice.
    out = Contents{};
    sqlite3_stmt* select = nullptr;
    bool summed = true;
    int rc = sqlite3_prepare_v2(db, "SELECT key, type, value, sum FROM prefs", -1, &select, nullptr);
    if (rc != SQLITE_OK) {
        // A store from before checksums.
        summed = false;
        // The constant NULL stands in column 3, so the loop below works for both layouts and takes
        // each of these rows as one without a checksum.
        rc = sqlite3_prepare_v2(db, "SELECT key, type, value, NULL FROM prefs", -1, &select, nullptr);
        if (rc != SQLITE_OK) return rc;
    }
    int skipped = 0;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        std::string key;
        std::string problem;
        std::optional<PrefValue> value;
        if (sqlite3_column_type(select, 0) != SQLITE_TEXT) {
            problem = "key is not text";
            // The row is refused either way; its raw bytes are fetched only so that the key can be
            // named in the log or in badSums.
            if (const void* raw = sqlite3_column_blob(select, 0)) {
                key.assign(static_cast<const char*>(raw), static_cast<std::size_t>(sqlite3_column_bytes(select, 0)));
            }
        } else {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
            const int size = sqlite3_column_bytes(select, 0);
            if (text && size > 0) key.assign(text, static_cast<std::size_t>(size));
            value = DecodeRow(select, problem);
        }
        // A row with a checksum is one we wrote: if it no longer reads, it was damaged.
        if (!value && sqlite3_column_type(select, 3) != SQLITE_NULL) {
            out.badSums.push_back(std::move(key));
            continue;
        }
        if (!value) {
            // Counting goes on past the limit while the warnings stop, and the total is logged
            // after the loop.
            if (++skipped <= maxLoggedKeys) {
                Log::Warning("Settings file ", file.string(), ": skipped key '", Printable(key), "': ", problem);
            }
            continue;
        }
        if (sqlite3_column_type(select, 3) == SQLITE_NULL) {
            // Taken before the push, so it is the index this row is about to get: with 4 rows
            // stored, 4 is noted. TryOpen uses these indexes to add the missing checksums.
            out.unsummed.push_back(out.rows.size());
        } else if (sqlite3_column_int64(select, 3) != RowSum(key, *value)) {
            out.badSums.push_back(std::move(key));
            continue;
        }
        out.rows.push_back({std::move(key), std::move(*value)});
    }
    sqlite3_finalize(select);
    if (skipped > maxLoggedKeys) Log::Warning("Settings file ", file.string(), ": ", skipped, " rows skipped in all");
    (void)summed;
    // Rows read before an error stay in out, and complete tells a full read from a partial one.
    // Recover relies on both when it salvages and when it reports what was lost.
    out.complete = rc == SQLITE_DONE;
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// A URI that opens the main file as it stands, without its log or a lock: the last way to read a
// store in a folder where nothing can be created.
std::string ImmutableUri(const fs::path& file) {
    std::string uri = "file:";
    for (char c : fs::absolute(file).string()) {
        // In a URI these characters would start an escape, the query or the fragment, and the path
        // would end early. A '?' (0x3F) becomes %3F.
        if (c == '%' || c == '?' || c == '#') {
            static const char hex[] = "0123456789ABCDEF";
            uri += '%';
            uri += hex[static_cast<unsigned char>(c) >> 4];
            uri += hex[static_cast<unsigned char>(c) & 0xf];
        } else {
            uri += c;
        }
    }
    return uri + "?immutable=1";
}

// Reads a store without writing anything: read-only first, then as an immutable file.
bool ReadOnlyLoad(const fs::path& file, Contents& out, bool check, std::string& error) {
    // Kept in a local because the table below holds only a pointer into it.
    const std::string uri = ImmutableUri(file);
    const std::pair<const char*, int> attempts[] = {
        {file.c_str(), SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX},
        {uri.c_str(), SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI},
    };
    for (const auto& [name, flags] : attempts) {
        sqlite3* reader = nullptr;
        int rc = sqlite3_open_v2(name, &reader, flags, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_extended_result_codes(reader, 1);
            std::string verdict = check ? QuickCheck(reader, rc) : std::string();
            // QuickCheck has set rc by reference, so rows are read only if the check could run and
            // also passed. Without a check rc is still the open's SQLITE_OK.
            if (rc == SQLITE_OK && verdict.empty()) rc = ReadRows(reader, file, out);
            if (rc == SQLITE_OK && verdict.empty()) {
                sqlite3_close_v2(reader);
                return true;
            }
            error = verdict.empty() ? Message(reader, rc) : verdict;
        } else {
            error = Message(reader, rc);
        }
        // SQLite can hand out a handle even when opening fails, so it is closed on that path too;
        // closing null does nothing. If both attempts fail, error describes the second, and out
        // may hold the rows read before the failure.
        sqlite3_close_v2(reader);
    }
    return false;
}

void SyncPath(const fs::path& path, int flags) {
    // Best effort: a failed open or sync is not reported. Syncing a directory is what makes a
    // rename inside it last through a power cut.
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// A new store is built under a temporary name and renamed into place, so settings.db is never a
// half-made file: a file of 0 bytes there is damage, not a store that was being created.
bool CreateEmpty(const fs::path& file, std::string& error) {
    const fs::path temp = file.string() + ".creating";
    std::error_code ec;
    // An interrupted earlier run may have left these. An old table would make CREATE TABLE fail,
    // and an old log could be replayed into the new file.
    fs::remove(temp, ec);
    for (const char* suffix : companionSuffixes) fs::remove(temp.string() + suffix, ec);
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(temp.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_exec(db,
                          "PRAGMA journal_mode=WAL;"
                          "CREATE TABLE prefs(key TEXT NOT NULL PRIMARY KEY, type INTEGER NOT NULL, value, sum INTEGER)"
                          " WITHOUT ROWID;",
                          nullptr, nullptr, nullptr);
    }
    if (rc != SQLITE_OK) error = Message(db, rc);
    sqlite3_close_v2(db);   // the last connection checkpoints and removes the log
    if (rc == SQLITE_OK) {
        // The order matters: contents first, then the rename, then the directory. Renaming first
        // could leave settings.db pointing at data that never reached the disk.
        SyncPath(temp, O_RDONLY);
        fs::rename(temp, file, ec);
        if (ec) error = "cannot rename " + temp.string() + ": " + ec.message();
        else SyncPath(file.has_parent_path() ? file.parent_path() : fs::path("."), O_RDONLY | O_DIRECTORY);
    }
    if (rc != SQLITE_OK || ec) {
        // This overwrites ec, which is why the rename's message was put into error beforehand.
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

} // namespace

SqliteSettingsStore::SqliteSettingsStore(fs::path file) : file(std::move(file)) {}

SqliteSettingsStore::~SqliteSettingsStore() {
    // A session that lives only in memory has neither db nor retrying, so it makes no last attempt
    // and reports no loss.
    if (HasPendingWrites() && (db || retrying) && !Commit()) {
        Log::Error("Settings: ", PendingCount(), " unsaved change(s) to ", file.string(), " are lost at shutdown");
    }
    // Everything into the main file, so the next start replays no log.
    if (db) sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    Close();
}

// Does not return null: whatever happens to the file, the caller gets a usable store, at worst one
// that only lives in memory.
std::unique_ptr<SqliteSettingsStore> SqliteSettingsStore::Open(const fs::path& file) {
    std::unique_ptr<SqliteSettingsStore> store(new SqliteSettingsStore(file));
    std::error_code ec;
    // The error is not looked at here, since a missing folder makes CreateEmpty fail just below
    // with a message of its own.
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);

    std::string error;
    // A dangling link counts as existing, so CreateEmpty does not rename a new file over it.
    if (!fs::exists(fs::symlink_status(file, ec)) && !CreateEmpty(file, error)) {
        Log::Error("Settings file ", file.string(), " cannot be created (", error,
                   "); settings live in memory and will not be saved this session");
        return store;
    }

    // Has to come before SQLite opens the file, because opening and closing a database can replay
    // its log and remove it.
    const WalCheck::Report wal = WalCheck::Inspect(file);
    if (wal.damagedFrames > 0) {
        Log::Error("Settings file ", file.string(), "-wal was damaged: ", wal.damagedFrames, " of its ", wal.indexedFrames,
                   " committed frame(s) failed their checksum",
                   wal.resealed ? "; they are replayed anyway and each row's own checksum decides what is kept"
                                : "; changes saved after frame " + std::to_string(wal.readableFrames) + " are lost",
                   wal.keptAside.empty() ? std::string() : " (the log as found is kept as " + wal.keptAside + ")");
    }
    if (wal.missingFrames > 0) {
        Log::Error("Settings file ", file.string(), "-wal is cut short: its last ", wal.missingFrames, " of ",
                   wal.indexedFrames, " committed frame(s) are missing; the changes saved in them are lost",
                   wal.keptAside.empty() ? std::string() : " (the log as found is kept as " + wal.keptAside + ")");
    }

    Contents contents;
    const std::string sizeProblem = SizeProblem(file);
    // Damaged is the starting value so that a size problem goes straight to Recover. SQLite would
    // accept an empty file as a new database and the loss would go unnoticed.
    OpenResult result = OpenResult::Damaged;
    if (sizeProblem.empty()) result = store->TryOpen(error, contents);
    else error = sizeProblem;

    switch (result) {
    case OpenResult::Ok:
        for (Row& row : contents.rows) store->LoadValue(std::move(row.key), std::move(row.value));
        // Made only after the checks in TryOpen passed, so a damaged file does not replace the
        // good copy at this point.
        store->Backup();
        return store;
    case OpenResult::ReadOnly:
        for (Row& row : contents.rows) store->LoadValue(std::move(row.key), std::move(row.value));
        Log::Error("Settings file ", file.string(), " is read-only; its values are loaded, changes are kept and saved once it can be written");
        // Makes Persist call RetryOpen and keep the changes owed, instead of treating the session
        // as memory only.
        store->retrying = true;
        return store;
    case OpenResult::Environment: {
        store->retrying = true;
        std::string readError;
        // The whole-file check is left out to get as many values as possible; rows failing their
        // own checksum are still kept out by ReadRows.
        if (ReadOnlyLoad(file, contents, false, readError)) {
            for (Row& row : contents.rows) store->LoadValue(std::move(row.key), std::move(row.value));
            Log::Error("Settings file ", file.string(), " cannot be opened for writing (", error,
                       "); it is kept as it is, its values are loaded read-only, and changes are kept and saved once it can be written");
        } else {
            Log::Error("Settings file ", file.string(), " cannot be read right now (", error,
                       "); it is kept as it is, settings live in memory, and the file is tried again while the game runs");
        }
        return store;
    }
    case OpenResult::Damaged: store->Recover(error, std::move(contents)); return store;
    }
    return store;
}

// On Ok the connection is open and its statements are prepared; on the other results it is closed
// again. The contents may hold salvaged rows even when the result is Damaged.
SqliteSettingsStore::OpenResult SqliteSettingsStore::TryOpen(std::string& error, Contents& contents) {
    Close();
    contents = Contents{};
    const auto fail = [&](int rc) {
        // The message is taken before Close, because its text lives in the connection.
        error = Message(db, rc);
        Close();
        return IsDamage(rc) ? OpenResult::Damaged : OpenResult::Environment;
    };
    // Damaged, but whatever rows still read (and pass their checksum) are worth keeping.
    const auto damaged = [&](std::string why) {
        error = std::move(why);
        // The return code is ignored on purpose: whatever was read before an error is still in
        // contents.
        ReadRows(db, file, contents);
        Close();
        return OpenResult::Damaged;
    };

    // Never CREATE here: a missing file is made whole by CreateEmpty, never half by a crash.
    int rc = sqlite3_open_v2(file.string().c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    // NOMUTEX leaves the connection without a lock of its own, so callers must not use the store
    // from two threads at once.
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_extended_result_codes(db, 1);
    // Waits up to a second for another process's lock. After that SQLITE_BUSY counts as an
    // environment failure, not as damage.
    sqlite3_busy_timeout(db, 1000);

    // Opening is lazy: this first read is what notices a file that is not a database at all.
    std::string verdict = QuickCheck(db, rc);
    // Tested before the verdict, which also has text when the check could not run. The other way
    // round, a locked file would be treated as damaged.
    if (rc != SQLITE_OK) return fail(rc);
    if (!verdict.empty()) return damaged(verdict);

    // Asked to open for writing, SQLite falls back to read-only if the file permits no more, and
    // still reports success.
    if (sqlite3_db_readonly(db, "main") == 1) {
        rc = ReadRows(db, file, contents);
        if (rc != SQLITE_OK) return fail(rc);
        Close();
        return OpenResult::ReadOnly;
    }
    // WAL mode is remembered by the file, but synchronous belongs to the connection and must be
    // set at each open. FULL syncs the log at each commit.
    const char* setup =
        "PRAGMA journal_mode=WAL;"
        "PRAGMA synchronous=FULL;"
        "CREATE TABLE IF NOT EXISTS prefs(key TEXT NOT NULL PRIMARY KEY, type INTEGER NOT NULL, value, sum INTEGER)"
        " WITHOUT ROWID;";
    rc = sqlite3_exec(db, setup, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    // LIMIT 0 reads no rows; the statement fails to compile if the column is missing. Rows that
    // were there before the ALTER get a NULL sum and so end up in unsummed.
    if (sqlite3_exec(db, "SELECT sum FROM prefs LIMIT 0", nullptr, nullptr, nullptr) != SQLITE_OK) {
        rc = sqlite3_exec(db, "ALTER TABLE prefs ADD COLUMN sum INTEGER", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
    }

    // These come after the table setup because preparing them needs the table and its sum column.
    // A statement added here must also be added to the list in Close.
    const std::pair<sqlite3_stmt**, const char*> statements[] = {
        {&beginStmt, "BEGIN IMMEDIATE"},
        {&commitStmt, "COMMIT"},
        {&upsertStmt, "INSERT OR REPLACE INTO prefs(key, type, value, sum) VALUES(?1, ?2, ?3, ?4)"},
        {&deleteStmt, "DELETE FROM prefs WHERE key = ?1"},
        {&clearStmt, "DELETE FROM prefs"},
    };
    for (const auto& [slot, sql] : statements) {
        rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, slot, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
    }

    rc = ReadRows(db, file, contents);
    if (rc != SQLITE_OK) return fail(rc);
    // One bad row is enough to rebuild the store. The intact rows stay in contents for Recover to
    // merge.
    if (!contents.badSums.empty()) {
        error = std::to_string(contents.badSums.size()) + " row(s) failed their checksum";
        Close();
        return OpenResult::Damaged;
    }
    // Rows from before checksums get theirs now, so damage to them shows from here on.
    if (!contents.unsummed.empty()) {
        PendingChanges changes;
        // Copied, not moved, since the caller still loads these rows. If the Write fails, the sums
        // stay NULL and the next open tries again.
        for (std::size_t i : contents.unsummed) changes.writes.emplace(contents.rows[i].key, contents.rows[i].value);
        Write(changes);
    }
    return OpenResult::Ok;
}

void SqliteSettingsStore::Recover(const std::string& damage, Contents salvaged) {
    // The connection must be gone before the file is read in other ways and renamed.
    Close();
    // Whatever still reads without the check, and passes its own checksum, is authentic.
    if (salvaged.rows.empty()) {
        std::string ignored;
        Contents read;
        // A failed read still counts if it yielded rows, because ReadRows lets no row with a wrong
        // checksum through.
        if (ReadOnlyLoad(file, read, false, ignored) || !read.rows.empty()) salvaged = std::move(read);
    }
    Contents copy;
    std::string copyError;
    const fs::path backup = backupPath();
    std::error_code ec;
    // The copy must pass the full check to count as good, unlike the damaged file, from which
    // single rows are taken.
    const bool haveCopy = fs::exists(backup, ec) && ReadOnlyLoad(backup, copy, true, copyError);
    const std::string copyTime = haveCopy ? FileTime(backup) : std::string();

    StringKeyMap<PrefValue> merged;
    // The copy goes in first and the salvaged rows overwrite it: with 5 in the copy and an intact
    // 7 in the damaged file, 7 wins. Moving the rows' strings leaves copy.rows.size() unchanged
    // for the report below.
    for (Row& row : copy.rows) merged.insert_or_assign(std::move(row.key), std::move(row.value));
    for (Row& row : salvaged.rows) merged.insert_or_assign(row.key, row.value);

    std::string what = "Settings file " + file.string() + " is damaged (" + damage + ")";
    fs::path aside;
    std::string moveError;
    // No new store is made in this case, since a log left behind under the old name could be
    // replayed into it.
    if (!MoveAside(file, aside, moveError)) {
        for (auto& [key, value] : merged) LoadValue(key, value);
        Log::Error(what, " and could not be moved aside (", moveError, "); ", merged.size(),
                   " key(s) are loaded and settings live in memory for this session");
        return;
    }
    what += "; moved it to " + aside.string() + ". ";
    if (!salvaged.badSums.empty()) what += "Key(s) failing their checksum: " + KeyList(salvaged.badSums) + ". ";
    std::string error;
    Contents empty;
    // TryOpen runs only if the file was made; its Ok leaves db and the statements ready for the
    // Write below.
    if (!CreateEmpty(file, error) || TryOpen(error, empty) != OpenResult::Ok) {
        for (auto& [key, value] : merged) LoadValue(key, value);
        Log::Error(what, "A new store cannot be made (", error, "); ", merged.size(),
                   " key(s) are loaded and settings live in memory for this session");
        return;
    }
    PendingChanges changes;
    for (auto& [key, value] : merged) {
        LoadValue(key, value);
        changes.writes.emplace(key, value);
    }
    if (!changes.Empty()) Write(changes);

    const std::size_t kept = salvaged.rows.size();
    if (haveCopy) {
        what += "Restored " + std::to_string(copy.rows.size()) + " key(s) from the last good copy " + backup.string() +
                " (saved " + copyTime + ")";
        if (kept > 0) what += " and kept " + std::to_string(kept) + " intact key(s) of the damaged file";
        // A complete read means each remaining row was seen, so only keys with a bad checksum fall
        // back to the copy's older value. After a partial read, unseen keys may have fallen back
        // too.
        what += salvaged.complete && kept > 0
                    ? "; only the keys failing their checksum lose what changed since " + copyTime
                    : "; changes made since " + copyTime + " that were not intact are lost";
    } else {
        what += "There is no good copy to restore from";
        what += kept > 0 ? "; kept " + std::to_string(kept) + " intact key(s), the rest is lost"
                         : "; started a fresh store, its contents are lost";
    }
    Log::Error(what);
    Backup();   // the mended store is the good copy from now on
}

bool SqliteSettingsStore::RetryOpen() {
    const auto now = std::chrono::steady_clock::now();
    if (now < nextRetry) return false;
    // Set before the attempt, so a failed one also waits the full interval and frequent saves do
    // not keep hitting the file. The steady clock is not moved by changes to the system time.
    nextRetry = now + retryInterval;
    std::string error;
    Contents contents;
    if (TryOpen(error, contents) != OpenResult::Ok) {
        Close();
        return false;
    }
    // The file's values count, except where this session has changed them since.
    for (Row& row : contents.rows) {
        // If the file says 'en' and the session has an unsaved 'de', 'de' stays, and Persist
        // writes it right after this returns.
        if (!IsPending(row.key)) LoadValue(std::move(row.key), std::move(row.value));
    }
    retrying = false;
    Log::Info("Settings file ", file.string(), " can be written again; saving the changes kept meanwhile");
    return true;
}

bool SqliteSettingsStore::Backup() {
    if (!db) return false;
    // Set before the work, so a failing backup is not repeated at each commit.
    nextBackup = std::chrono::steady_clock::now() + backupInterval;
    const fs::path target = backupPath();
    const fs::path temp = target.string() + "-new";
    std::error_code ec;
    fs::remove(temp, ec);
    // A leftover journal would be taken for an interrupted transaction of the new file and rolled
    // back into it.
    fs::remove(temp.string() + "-journal", ec);
    sqlite3* copy = nullptr;
    int rc = sqlite3_open_v2(temp.c_str(), &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc == SQLITE_OK) {
        // Copying through the open connection includes what is still in the log, which a plain
        // copy of the main file would miss.
        sqlite3_backup* job = sqlite3_backup_init(copy, "main", db, "main");
        if (!job) {
            rc = sqlite3_errcode(copy);
        } else {
            rc = sqlite3_backup_step(job, -1);
            const int finished = sqlite3_backup_finish(job);
            // The step reports full success as SQLITE_DONE, and then the result of finishing
            // counts; otherwise the step's own error is kept. Finish is called in both cases
            // because it frees the job.
            rc = rc == SQLITE_DONE ? finished : rc;
        }
        // One self-contained file: no log beside it to lose.
        if (rc == SQLITE_OK) rc = sqlite3_exec(copy, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
    }
    const std::string why = rc == SQLITE_OK ? std::string() : Message(copy, rc);
    sqlite3_close_v2(copy);
    if (rc == SQLITE_OK) {
        SyncPath(temp, O_RDONLY);
        // Replaces the old copy in one step and only once the new one is complete and synced, so a
        // failure earlier leaves the previous copy in place.
        fs::rename(temp, target, ec);
    }
    if (rc != SQLITE_OK || ec) {
        fs::remove(temp, ec);
        Log::Warning("Settings: cannot refresh the good copy ", target.string(), " (", rc != SQLITE_OK ? why : ec.message(),
                     "); the previous one is kept");
        return false;
    }
    return true;
}

void SqliteSettingsStore::Close() {
    // Statements go before the connection, which SQLite would otherwise keep alive until they were
    // finalized. Finalizing null does nothing, so Close may be called repeatedly or on a store
    // that was never opened.
    for (sqlite3_stmt** slot : {&beginStmt, &commitStmt, &upsertStmt, &deleteStmt, &clearStmt}) {
        sqlite3_finalize(*slot);
        *slot = nullptr;
    }
    if (db) sqlite3_close_v2(db);
    db = nullptr;
}

int SqliteSettingsStore::Run(sqlite3_stmt* statement) {
    const int rc = sqlite3_step(statement);
    // Reset makes the statement reusable and ends its hold on the database. Clearing the bindings
    // drops pointers to the caller's strings, which were bound without a copy.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return rc;
}

bool SqliteSettingsStore::FailCommit(std::string_view what) {
    // Built before the ROLLBACK, which would replace the connection's error text.
    std::string cause = std::string(what) + ": " + sqlite3_errmsg(db) + " (code " +
                        std::to_string(sqlite3_extended_errcode(db)) + ")";
    // SQLite may already have rolled back on an I/O error; if not, undo the partial transaction.
    if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    // A save that keeps failing for the same reason is logged once. Write clears the text after a
    // success, so the same failure is logged again if it returns later.
    if (cause != lastCommitError) {
        Log::Error("Settings file ", file.string(), ": cannot save (", cause, ")");
        lastCommitError = std::move(cause);
    }
    return false;
}

bool SqliteSettingsStore::Persist(const PendingChanges& changes) {
    if (!db) {
        if (!retrying) return true;   // in-memory session: nowhere to write, so nothing is owed
        if (!RetryOpen()) return false;
    }
    if (!Write(changes)) return false;
    // Reached only after the commit. A failed checkpoint or backup does not turn the save into a
    // failure, since the changes are already in the store.
    AfterCommit();
    return true;
}

void SqliteSettingsStore::AfterCommit() {
    const auto now = std::chrono::steady_clock::now();
    if (now >= nextCheckpoint) {
        // Keeps the log short, so a damaged log can hold little and a start replays little.
        if (nextCheckpoint != std::chrono::steady_clock::time_point{}) {
            // PASSIVE does not wait for other connections; it copies what it can. The first commit
            // of a session skips this and only starts the timer.
            sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        }
        nextCheckpoint = now + checkpointInterval;
    }
    // Driven by commits, so a store with no changes makes no periodic copies.
    if (now >= nextBackup) Backup();
}

bool SqliteSettingsStore::Write(const PendingChanges& changes) {
    // Needs an open db with prepared statements. IMMEDIATE takes the write lock at once, so a lock
    // held elsewhere shows here and not halfway through the batch.
    if (Run(beginStmt) != SQLITE_DONE) return FailCommit("begin");
    // Runs before the single writes, so values in the same batch survive the clearing.
    if (changes.deleteAll && Run(clearStmt) != SQLITE_DONE) return FailCommit("delete all");

    for (const auto& [key, value] : changes.writes) {
        // Keys and values are always bound, never spliced into SQL.
        sqlite3_stmt* statement = value ? upsertStmt : deleteStmt;
        // SQLITE_STATIC means SQLite keeps only the pointer. That holds because changes outlives
        // the step and Run clears the bindings straight after it.
        sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (value) {
            // The tag is the position in the variant, and DecodeRow compares it with PrefType.
            // Reordering either one would change the meaning of files already written.
            sqlite3_bind_int(statement, 2, static_cast<int>(value->index()));
            sqlite3_bind_int64(statement, 4, RowSum(key, *value));
            if (const std::int32_t* i = std::get_if<std::int32_t>(&*value)) {
                sqlite3_bind_int(statement, 3, *i);
            } else if (const float* f = std::get_if<float>(&*value)) {
                sqlite3_bind_double(statement, 3, static_cast<double>(*f));
            } else {
                // A blob keeps every byte, NULs and invalid UTF-8 included.
                const std::string& s = std::get<std::string>(*value);
                sqlite3_bind_blob(statement, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
            }
        }
        // One failed row gives up the whole batch: FailCommit rolls back, so the file keeps its
        // state from before the call.
        if (Run(statement) != SQLITE_DONE) return FailCommit(value ? "write" : "delete");
    }
    if (Run(commitStmt) != SQLITE_DONE) return FailCommit("commit");
    lastCommitError.clear();
    return true;
}

} // namespace rs
