#pragma once

#include "platform/store/SettingsStore.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace rs {

// Settings kept in one SQLite file (WAL, synchronous=FULL): each Commit() is one transaction that
// is on the disk when it returns, so a frame's writes land whole or not at all, and a killed
// process loses at most the frame in progress.
//
// Every row carries a checksum over its key, type and value, and a last good copy of the store
// (settings.db.backup) is refreshed after each clean start and every few minutes. What happens to
// a file that is not fine:
// - damaged (fails SQLite's check, is not a database, is cut short, or rows fail their checksum):
//   it is moved aside, whatever is still readable and authentic is kept, the rest comes from the
//   last good copy, and the log says what was lost since that copy;
// - merely unreachable (disk full, no file handles, read-only, locked): it is never moved or
//   overwritten; its values are loaded read-only when possible, changes stay queued, and opening
//   it for writing is retried.
class SqliteSettingsStore final : public SettingsStore {
public:
    // Never null. When no file can be used at all, the store works in memory and persistent()
    // is false.
    static std::unique_ptr<SqliteSettingsStore> Open(const std::filesystem::path& file);

    ~SqliteSettingsStore() override;   // commits what is still pending, checkpoints, closes

    bool persistent() const { return db != nullptr; }
    // An intact file could not be written: changes are queued and the file is retried on commit.
    bool waitingForFile() const { return retrying; }
    const std::filesystem::path& path() const { return file; }
    std::filesystem::path backupPath() const { return file.string() + ".backup"; }

    // Refreshes the last good copy now; false (logged) when it cannot be written.
    bool Backup();

    static constexpr std::chrono::seconds backupInterval{300};
    static constexpr std::chrono::seconds checkpointInterval{60};
    // How often a file that could not be opened for writing is tried again (tests shorten it).
    void SetRetryInterval(std::chrono::milliseconds interval) { retryInterval = interval; }

    // What a read of a store file found.
    struct Row {
        std::string key;
        PrefValue value;
    };
    struct Contents {
        std::vector<Row> rows;
        std::vector<std::string> badSums;   // keys whose row failed its checksum
        std::vector<std::size_t> unsummed;  // rows from before checksums, to be given one
        bool complete = false;              // every row was read without error
    };

protected:
    bool Persist(const PendingChanges& changes) override;

private:
    enum class OpenResult { Ok, ReadOnly, Environment, Damaged };

    explicit SqliteSettingsStore(std::filesystem::path file);
    OpenResult TryOpen(std::string& error, Contents& contents);
    void Recover(const std::string& damage, Contents salvaged);
    bool RetryOpen();
    void Close();
    int Run(sqlite3_stmt* statement);
    bool FailCommit(std::string_view what);
    bool Write(const PendingChanges& changes);
    void AfterCommit();

    std::filesystem::path file;
    sqlite3* db = nullptr;
    sqlite3_stmt* beginStmt = nullptr;
    sqlite3_stmt* commitStmt = nullptr;
    sqlite3_stmt* upsertStmt = nullptr;
    sqlite3_stmt* deleteStmt = nullptr;
    sqlite3_stmt* clearStmt = nullptr;
    std::string lastCommitError;   // the same cause is logged once, not every frame
    bool retrying = false;
    std::chrono::milliseconds retryInterval{2000};
    std::chrono::steady_clock::time_point nextRetry{}, nextBackup{}, nextCheckpoint{};
};

} // namespace rs
