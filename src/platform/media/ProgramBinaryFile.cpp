/*
 * Keeps opaque binary payloads as checksummed files in a cache folder. NameFor digests the inputs
 * into a file name, Encode puts a fixed header before the payload, and Write stores the result
 * through a temporary file and a rename. On the way back Read loads the whole file and Decode
 * checks the header before handing out the payload. File system trouble comes back as false,
 * nullopt or an empty path, and Prune simply leaves such files alone.
 */
#include "platform/media/ProgramBinaryFile.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <system_error>
#include <vector>

namespace rs::ProgramBinaryFile {

namespace {

constexpr char magic[4] = {'R', 'S', 'P', 'B'};
constexpr uint32_t version = 1;
// Magic at 0, version at 4, format at 8, payload length at 12, checksum at 16, so the payload
// starts at byte 24. Encode writes this order and Decode reads by these offsets; they must change
// together, along with the version.
constexpr std::size_t headerBytes = 4 + 4 + 4 + 4 + 8;

// Passing an earlier result as the hash continues that digest, which is how NameFor chains its
// parts. The bytes are taken unsigned because a negative char would set the upper bits too.
uint64_t Fnv(std::string_view data, uint64_t hash = 1469598103934665603ull) {
    for (const unsigned char c : data) hash = (hash ^ c) * 1099511628211ull;
    return hash;
}

// Low byte first whatever the host's own order: 0x01020304 is stored as 04 03 02 01.
void Put32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(char((v >> (8 * i)) & 0xff));
}
void Put64(std::string& out, uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(char((v >> (8 * i)) & 0xff));
}
// Does no range check, so the caller must know that all the bytes are there; Decode compares the
// size with the header first.
uint64_t Get(std::string_view in, std::size_t at, int bytes) {
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= uint64_t(static_cast<unsigned char>(in[at + std::size_t(i)])) << (8 * i);
    return v;
}

std::string Hex(uint64_t v) {
    static const char digits[] = "0123456789abcdef";
    std::string out(16, '0');
    for (int i = 15; i >= 0; --i, v >>= 4) out[std::size_t(i)] = digits[v & 0xf];
    return out;
}

} // namespace

std::filesystem::path DefaultFolder() {
    // Only absolute XDG paths count, as the base-directory rules say.
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg == '/') {
        return std::filesystem::path(xdg) / "roadside" / "programs";
    }
    if (const char* home = std::getenv("HOME"); home && *home == '/') {
        return std::filesystem::path(home) / ".cache" / "roadside" / "programs";
    }
    return {};
}

std::string NameFor(std::initializer_list<std::string_view> parts) {
    // Each part with its length, so moving text from one part to the next is another name; two
    // differently seeded digests make an accidental match of names out of the question.
    uint64_t a = 1469598103934665603ull, b = 0x84222325cbf29ce4ull;
    for (std::string_view part : parts) {
        std::string length;
        Put64(length, part.size());
        a = Fnv(part, Fnv(length, a));
        b = Fnv(part, Fnv(length, b));
    }
    return Hex(a) + Hex(b) + ".bin";
}

std::string Encode(uint32_t format, std::string_view payload) {
    std::string out(magic, sizeof magic);
    Put32(out, version);
    Put32(out, format);
    Put32(out, uint32_t(payload.size()));
    Put64(out, Fnv(payload));
    out.append(payload);
    return out;
}

bool Decode(std::string_view bytes, uint32_t& format, std::string& payload) {
    if (bytes.size() < headerBytes || bytes.size() > maxBytes) return false;
    if (std::memcmp(bytes.data(), magic, sizeof magic) != 0 || Get(bytes, 4, 4) != version) return false;
    const uint64_t length = Get(bytes, 12, 4);
    // The length must match exactly, so extra bytes at the end are refused like missing ones: a
    // 100-byte file has to state 76. An empty payload is refused too.
    if (length == 0 || length != bytes.size() - headerBytes) return false;
    const std::string_view body = bytes.substr(headerBytes);
    if (Fnv(body) != Get(bytes, 16, 8)) return false;
    // The outputs are set only after every check has passed, so a refusal leaves the caller's
    // values untouched.
    format = uint32_t(Get(bytes, 8, 4));
    payload.assign(body);
    return true;
}

std::optional<std::string> Read(const std::filesystem::path& file) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    // The size limit is tested before the buffer is allocated.
    if (ec || size > maxBytes || !std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    std::string bytes(std::size_t(size), '\0');
    if (!in || !in.read(bytes.data(), std::streamsize(bytes.size()))) return std::nullopt;
    return bytes;
}

bool Write(const std::filesystem::path& folder, const std::string& name, std::string_view bytes) {
    // A slash in the name could lead out of the folder.
    if (folder.empty() || name.empty() || name.find('/') != std::string::npos) return false;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return false;
    // Unique to this process and call: two starts writing the same program never share a file.
    static std::atomic<unsigned> serial{0};
    // Lies in the target folder so the rename stays within one file system, and ends in .tmp so
    // Prune can recognise it.
    const std::filesystem::path temp =
        folder / (name + "." + std::to_string(::getpid()) + "." + std::to_string(serial++) + ".tmp");
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
        // Closing flushes the buffer, so a full disk shows up in the test below and not after the
        // rename.
        out.close();
        if (!out) {
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    std::filesystem::rename(temp, folder / name, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

void Prune(const std::filesystem::path& folder, std::size_t keep) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<std::pair<fs::file_time_type, fs::path>> programs;
    const auto now = fs::file_time_type::clock::now();
    // A missing folder sets ec and the loop never runs. Errors on single files go to timeError, so
    // one that vanishes meanwhile does not end the scan.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& file = it->path();
        std::error_code timeError;
        const auto written = fs::last_write_time(file, timeError);
        if (timeError || !it->is_regular_file(timeError)) continue;
        if (file.extension() == ".bin") {
            programs.emplace_back(written, file);
        } else if (file.extension() == ".tmp" && now - written > std::chrono::minutes(10)) {
            fs::remove(file, timeError);   // a start that was killed while writing
        }
    }
    if (programs.size() <= keep) return;
    // Newest first, so everything from index keep onwards is the oldest: with 70 programs and 64
    // kept, the last six go.
    std::sort(programs.begin(), programs.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (std::size_t i = keep; i < programs.size(); ++i) fs::remove(programs[i].second, ec);
}

} // namespace rs::ProgramBinaryFile
