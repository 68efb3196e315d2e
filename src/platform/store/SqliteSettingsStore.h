#pragma once

#include "platform/store/SettingsStore.h"

#include <filesystem>
#include <memory>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace rs {

// Settings kept in one SQLite file (WAL, synchronous=NORMAL): a killed process loses nothing that
// reached the OS, and each Commit() is one transaction, so a frame's writes land whole or not at all.
class SqliteSettingsStore final : public SettingsStore {
public:
    // Never null. A file that cannot be used is renamed aside and a fresh one started; when no
    // file can be written at all, the store keeps working in memory and persistent() is false.
    static std::unique_ptr<SqliteSettingsStore> Open(const std::filesystem::path& file);

    ~SqliteSettingsStore() override;   // commits what is still pending, then closes

    bool persistent() const { return db != nullptr; }
    const std::filesystem::path& path() const { return file; }

protected:
    bool Persist(const PendingChanges& changes) override;

private:
    enum class OpenResult { Ok, ReadOnly, Transient, Unusable };

    explicit SqliteSettingsStore(std::filesystem::path file);
    OpenResult TryOpen(std::string& error);
    void Close();
    int Run(sqlite3_stmt* statement);
    bool FailCommit(std::string_view what);

    std::filesystem::path file;
    sqlite3* db = nullptr;
    sqlite3_stmt* beginStmt = nullptr;
    sqlite3_stmt* commitStmt = nullptr;
    sqlite3_stmt* upsertStmt = nullptr;
    sqlite3_stmt* deleteStmt = nullptr;
    sqlite3_stmt* clearStmt = nullptr;
    std::string lastCommitError;   // the same cause is logged once, not every frame
};

} // namespace rs
