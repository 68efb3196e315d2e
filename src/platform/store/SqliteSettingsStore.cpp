#include "platform/store/SqliteSettingsStore.h"

#include "platform/core/Log.h"

#include <sqlite3.h>

#include <cfloat>
#include <cmath>
#include <ctime>
#include <limits>
#include <system_error>
#include <utility>
#include <vector>

namespace rs {

namespace {

namespace fs = std::filesystem;

// Keys come from game code and from the file; keep control bytes out of the log.
std::string Printable(std::string_view text) {
    static const char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) {
            out += "\\x";
            out += hex[u >> 4];
            out += hex[u & 0xf];
        } else {
            out += c;
        }
    }
    return out;
}

// A locked or briefly unreadable file is healthy; only damage justifies moving it aside.
bool IsTransient(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_NOMEM ||
           primary == SQLITE_INTERRUPT;
}

std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

constexpr const char* companionSuffixes[] = {"-wal", "-shm", "-journal"};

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
    for (int n = 2; AnyExists(target); ++n) target = base + "-" + std::to_string(n);
    aside = target;

    std::error_code ec;
    fs::rename(file, aside, ec);
    if (ec) {
        error = "cannot rename " + file.string() + " to " + aside.string() + ": " + ec.message();
        return false;
    }
    bool ok = true;
    for (const char* suffix : companionSuffixes) {
        const fs::path from = file.string() + suffix;
        if (!fs::exists(fs::symlink_status(from, ec))) continue;
        fs::rename(from, target + suffix, ec);
        if (ec) {
            error += "cannot rename " + from.string() + ": " + ec.message() + "; ";
            ok = false;
        }
    }
    return ok;
}

std::string Message(sqlite3* db, int rc) {
    std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return text + " (code " + std::to_string(rc) + ")";
}

struct LoadedRow {
    std::string key;
    PrefValue value;
};

// The file is outside input: anything we would not have written ourselves is skipped.
std::optional<PrefValue> DecodeRow(sqlite3_stmt* row, std::string& problem) {
    if (sqlite3_column_type(row, 1) != SQLITE_INTEGER) {
        problem = "type tag is not an integer";
        return std::nullopt;
    }
    const sqlite3_int64 tag = sqlite3_column_int64(row, 1);
    const int valueType = sqlite3_column_type(row, 2);
    switch (tag) {
    case static_cast<int>(PrefType::Int): {
        if (valueType != SQLITE_INTEGER) break;
        const sqlite3_int64 v = sqlite3_column_int64(row, 2);
        if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) {
            problem = "int value " + std::to_string(v) + " is outside 32 bits";
            return std::nullopt;
        }
        return PrefValue(std::in_place_type<std::int32_t>, static_cast<std::int32_t>(v));
    }
    case static_cast<int>(PrefType::Float): {
        if (valueType != SQLITE_FLOAT) break;
        const double v = sqlite3_column_double(row, 2);
        // Narrowing a double beyond float range is undefined behaviour, not infinity.
        if (std::isnan(v) || (std::isfinite(v) && std::fabs(v) > FLT_MAX)) {
            problem = "float value is out of range";
            return std::nullopt;
        }
        return PrefValue(std::in_place_type<float>, static_cast<float>(v));
    }
    case static_cast<int>(PrefType::String): {
        if (valueType != SQLITE_BLOB && valueType != SQLITE_TEXT) break;
        const void* data = valueType == SQLITE_BLOB ? sqlite3_column_blob(row, 2)
                                                    : static_cast<const void*>(sqlite3_column_text(row, 2));
        const int size = sqlite3_column_bytes(row, 2);
        if (!data || size <= 0) return PrefValue(std::in_place_type<std::string>);
        return PrefValue(std::in_place_type<std::string>, static_cast<const char*>(data), static_cast<std::size_t>(size));
    }
    default:
        problem = "unknown type tag " + std::to_string(tag);
        return std::nullopt;
    }
    problem = std::string("value does not match type tag ") + PrefTypeName(static_cast<PrefType>(tag));
    return std::nullopt;
}

} // namespace

SqliteSettingsStore::SqliteSettingsStore(fs::path file) : file(std::move(file)) {}

SqliteSettingsStore::~SqliteSettingsStore() {
    if (db && HasPendingWrites() && !Commit()) {
        Log::Error("Settings: ", PendingCount(), " unsaved change(s) to ", file.string(), " are lost at shutdown");
    }
    Close();
}

std::unique_ptr<SqliteSettingsStore> SqliteSettingsStore::Open(const fs::path& file) {
    std::unique_ptr<SqliteSettingsStore> store(new SqliteSettingsStore(file));
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    const bool existed = fs::exists(fs::symlink_status(file, ec));

    std::string error;
    OpenResult result = store->TryOpen(error);
    switch (result) {
    case OpenResult::Ok: return store;
    case OpenResult::ReadOnly:
        Log::Error("Settings file ", file.string(), " is read-only; its values are loaded but changes made this session will not be saved");
        store->Close();
        return store;
    case OpenResult::Transient:
        Log::Error("Settings file ", file.string(), " cannot be read right now (", error,
                   "); it is left untouched and settings live in memory for this session");
        return store;
    case OpenResult::Unusable: break;
    }

    if (existed) {
        fs::path aside;
        std::string moveError;
        if (!MoveAside(file, aside, moveError)) {
            Log::Error("Settings file ", file.string(), " is unusable (", error, ") and could not be moved aside (",
                       moveError, "); settings live in memory for this session");
            return store;
        }
        Log::Error("Settings file ", file.string(), " is unusable (", error, "); moved it to ", aside.string(),
                   " and started a fresh one");
        result = store->TryOpen(error);
        if (result == OpenResult::Ok) return store;
        store->Close();
    }
    Log::Error("Settings file ", file.string(), " cannot be created (", error,
               "); settings live in memory and will not be saved this session");
    return store;
}

SqliteSettingsStore::OpenResult SqliteSettingsStore::TryOpen(std::string& error) {
    Close();
    const auto fail = [&](int rc) {
        error = Message(db, rc);
        Close();
        return IsTransient(rc) ? OpenResult::Transient : OpenResult::Unusable;
    };

    int rc = sqlite3_open_v2(file.string().c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 1000);

    // Opening is lazy: this first read is what notices a file that is not a database at all.
    {
        sqlite3_stmt* check = nullptr;
        rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
        std::string verdict;
        int rows = 0;
        while ((rc = sqlite3_step(check)) == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(check, 0);
            if (rows++ == 0 && text) verdict = reinterpret_cast<const char*>(text);
        }
        sqlite3_finalize(check);
        if (rc != SQLITE_DONE) return fail(rc);
        if (rows != 1 || verdict != "ok") {
            error = "quick_check failed: " + verdict;
            Close();
            return OpenResult::Unusable;
        }
    }

    const bool readOnly = sqlite3_db_readonly(db, "main") == 1;
    if (!readOnly) {
        const char* setup =
            "PRAGMA journal_mode=WAL;"
            "PRAGMA synchronous=NORMAL;"
            "CREATE TABLE IF NOT EXISTS prefs("
            " key TEXT NOT NULL PRIMARY KEY,"
            " type INTEGER NOT NULL,"
            " value) WITHOUT ROWID;";
        rc = sqlite3_exec(db, setup, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return fail(rc);

        const std::pair<sqlite3_stmt**, const char*> statements[] = {
            {&beginStmt, "BEGIN IMMEDIATE"},
            {&commitStmt, "COMMIT"},
            {&upsertStmt, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)"},
            {&deleteStmt, "DELETE FROM prefs WHERE key = ?1"},
            {&clearStmt, "DELETE FROM prefs"},
        };
        for (const auto& [slot, sql] : statements) {
            rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, slot, nullptr);
            if (rc != SQLITE_OK) return fail(rc);
        }
    }

    // Read everything before touching the in-memory copy, so a read that fails halfway leaves it empty.
    std::vector<LoadedRow> loaded;
    {
        sqlite3_stmt* select = nullptr;
        rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &select, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
        int skipped = 0;
        while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
            std::string key;
            std::string problem;
            std::optional<PrefValue> value;
            if (sqlite3_column_type(select, 0) != SQLITE_TEXT) {
                problem = "key is not text";
            } else {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
                const int size = sqlite3_column_bytes(select, 0);
                if (text && size > 0) key.assign(text, static_cast<std::size_t>(size));
                value = DecodeRow(select, problem);
            }
            if (!value) {
                // Skipped rows stay in the file untouched: we never delete what we do not understand.
                if (++skipped <= 20) {
                    Log::Warning("Settings file ", file.string(), ": skipped key '", Printable(key), "': ", problem);
                }
                continue;
            }
            loaded.push_back({std::move(key), std::move(*value)});
        }
        sqlite3_finalize(select);
        if (rc != SQLITE_DONE) return fail(rc);
        if (skipped > 20) Log::Warning("Settings file ", file.string(), ": ", skipped, " rows skipped in all");
    }
    for (LoadedRow& row : loaded) LoadValue(std::move(row.key), std::move(row.value));
    return readOnly ? OpenResult::ReadOnly : OpenResult::Ok;
}

void SqliteSettingsStore::Close() {
    for (sqlite3_stmt** slot : {&beginStmt, &commitStmt, &upsertStmt, &deleteStmt, &clearStmt}) {
        sqlite3_finalize(*slot);
        *slot = nullptr;
    }
    if (db) sqlite3_close_v2(db);
    db = nullptr;
}

int SqliteSettingsStore::Run(sqlite3_stmt* statement) {
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return rc;
}

bool SqliteSettingsStore::FailCommit(std::string_view what) {
    std::string cause = std::string(what) + ": " + sqlite3_errmsg(db) + " (code " +
                        std::to_string(sqlite3_extended_errcode(db)) + ")";
    // SQLite may already have rolled back on an I/O error; if not, undo the partial transaction.
    if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    if (cause != lastCommitError) {
        Log::Error("Settings file ", file.string(), ": cannot save (", cause, ")");
        lastCommitError = std::move(cause);
    }
    return false;
}

bool SqliteSettingsStore::Persist(const PendingChanges& changes) {
    if (!db) return true;   // in-memory session: nowhere to write, so nothing is owed
    if (Run(beginStmt) != SQLITE_DONE) return FailCommit("begin");
    if (changes.deleteAll && Run(clearStmt) != SQLITE_DONE) return FailCommit("delete all");

    for (const auto& [key, value] : changes.writes) {
        // Keys and values are always bound, never spliced into SQL.
        sqlite3_stmt* statement = value ? upsertStmt : deleteStmt;
        sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (value) {
            sqlite3_bind_int(statement, 2, static_cast<int>(value->index()));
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
        if (Run(statement) != SQLITE_DONE) return FailCommit(value ? "write" : "delete");
    }
    if (Run(commitStmt) != SQLITE_DONE) return FailCommit("commit");
    lastCommitError.clear();
    return true;
}

} // namespace rs
