/*
 * Creates and replaces files in one folder, reporting failures as text instead of throwing its own
 * errors. Write checks the name against the plain rules and the reserved prefixes, then hands over
 * to WriteNew. Replace checks only the plain rules, lets WriteNew fill a temporary file and
 * renames that over the target. The folder is opened first and files are reached relative to its
 * descriptor. The list of reserved prefixes is shared between threads and guarded by a mutex.
 */
#include "platform/core/DataFileWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/core/AppServices.h"

namespace rs {

namespace {

constexpr std::size_t maxNameBytes = 255;   // NAME_MAX on every file system we run on

// Hold this while reading or changing the list that Reserved() returns.
std::mutex reservedMutex;

// Entries must be lower case, since CheckName compares them with a lowered name; Reserve lowers
// what it adds.
std::vector<std::string>& Reserved() {
    // Prefixes, so the store's -wal/-shm/-journal, its kept-aside copies and the old log match too.
    static std::vector<std::string> names = {"settings.db", "roadside.log", "analytics.jsonl", "config.json", "cache"};
    return names;
}

// The lambda takes unsigned char because tolower is undefined for negative values, which a plain
// char can hold for non-ASCII bytes.
std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

std::string Errno(const char* what, int error) { return std::string(what) + ": " + std::strerror(error); }

// Closes the descriptor on each way out of a scope. An fd of -1 means there is nothing to close.
struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

// The checks every name gets, reserved or not.
std::string CheckPlainName(std::string_view name) {
    // Bytes from 0x80 up pass, so UTF-8 names are accepted; the length limit counts bytes, not
    // characters.
    if (name.empty()) return "the file name is empty";
    if (name.size() > maxNameBytes) return "the file name is longer than " + std::to_string(maxNameBytes) + " bytes";
    for (char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\') return "give a plain file name, without a folder; files go to the data folder";
        if (u < 0x20 || u == 0x7f) return "the file name contains a control character";
    }
    // This also rules out "." and "..", and keeps dot names free for the temporaries of Replace.
    if (name.front() == '.') return "the file name may not start with '.'";
    return {};
}

} // namespace

// "Settings.DB-wal" is lowered to "settings.db-wal", begins with "settings.db" and is refused. The
// prefix match is broad: "cached.txt" is refused because of "cache".
std::string DataFileWriter::CheckName(std::string_view name) {
    if (std::string error = CheckPlainName(name); !error.empty()) return error;
    const std::string lower = Lower(name);
    std::lock_guard lock(reservedMutex);
    for (const std::string& prefix : Reserved()) {
        if (lower.starts_with(prefix)) return "'" + std::string(name) + "' is one of the game's own files";
    }
    return {};
}

void DataFileWriter::Reserve(std::string prefix) {
    std::lock_guard lock(reservedMutex);
    Reserved().push_back(Lower(prefix));
}

std::string DataFileWriter::Write(std::string_view name, std::string_view bytes, const std::filesystem::path& folder) {
    if (std::string error = CheckName(name); !error.empty()) return error;
    return WriteNew(name, bytes, folder);
}

std::string DataFileWriter::Replace(std::string_view name, std::string_view bytes, const std::filesystem::path& folder) {
    if (std::string error = CheckPlainName(name); !error.empty()) return error;
    // A dot name is never one a caller may ask for, so the temporary cannot meet a real file.
    const std::string temp = "." + std::string(name) + ".tmp" + std::to_string(::getpid());
    // The temporary adds a dot, ".tmp" and the process id. With a five-digit id that is 10 bytes,
    // so the longest name that fits is 245 bytes.
    if (temp.size() > maxNameBytes) return "the file name is too long to be replaced safely";
    const std::filesystem::path dir = folder.empty() ? std::filesystem::path(AppServices::persistentDataPath()) : folder;
    if (dir.empty()) return "there is no data folder to write to";
    Descriptor directory{::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (directory.fd < 0) return Errno(("cannot open the data folder " + dir.string()).c_str(), errno);
    ::unlinkat(directory.fd, temp.c_str(), 0);   // left by a run killed halfway
    // The temporary begins with a dot, which CheckName would refuse; WriteNew does not check
    // names, so it can be used here.
    if (std::string error = WriteNew(temp, bytes, dir); !error.empty()) return error;
    // Both names are in the same folder, so the rename stays within one file system and swaps the
    // file in one step.
    if (::renameat(directory.fd, temp.c_str(), directory.fd, std::string(name).c_str()) != 0) {
        // Saved first, because the unlinkat below may overwrite errno.
        const int error = errno;
        ::unlinkat(directory.fd, temp.c_str(), 0);
        return Errno(("cannot replace '" + std::string(name) + "'").c_str(), error);
    }
    return {};
}

std::string DataFileWriter::WriteNew(std::string_view name, std::string_view bytes, const std::filesystem::path& folder) {
    const std::filesystem::path dir = folder.empty() ? std::filesystem::path(AppServices::persistentDataPath()) : folder;
    if (dir.empty()) return "there is no data folder to write to";

    Descriptor directory{::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (directory.fd < 0) return Errno(("cannot open the data folder " + dir.string()).c_str(), errno);
    const std::string file(name);
    // Created new, never through a link: nothing that already sits under the name is touched.
    Descriptor out{::openat(directory.fd, file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644)};
    if (out.fd < 0) {
        if (errno == EEXIST) return "'" + file + "' already exists in the data folder";
        return Errno(("cannot create '" + file + "'").c_str(), errno);
    }
    std::string error;
    // write may take only part of the data: if 4096 of 10000 bytes go through, the next pass
    // starts at offset 4096. An interrupted call is retried, and a return of 0 counts as an I/O
    // error so that the loop cannot spin.
    for (std::size_t done = 0; done < bytes.size() && error.empty();) {
        const ssize_t n = ::write(out.fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) error = Errno(("cannot write '" + file + "'").c_str(), n < 0 ? errno : EIO);
        else done += std::size_t(n);
    }
    // A full disk often shows only here, when the data is really written.
    if (error.empty() && ::fsync(out.fd) != 0) error = Errno(("cannot write '" + file + "'").c_str(), errno);
    // Taken out of Descriptor so that the result of close can be checked and the destructor does
    // not close the same number again.
    const int fd = out.fd;
    out.fd = -1;
    if (::close(fd) != 0 && error.empty()) error = Errno(("cannot write '" + file + "'").c_str(), errno);
    // O_EXCL guarantees that this call created the file, so removing it cannot delete an older
    // one.
    if (!error.empty()) ::unlinkat(directory.fd, file.c_str(), 0);
    return error;
}

} // namespace rs
