#include "platform/store/WalCheck.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

namespace rs {

namespace {

constexpr std::size_t walHeaderBytes = 32;
constexpr std::size_t frameHeaderBytes = 24;
constexpr std::size_t indexHeaderBytes = 48;   // SQLite keeps two copies, back to back

std::uint32_t Big32(const unsigned char* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | std::uint32_t(p[3]);
}

void PutBig32(unsigned char* p, std::uint32_t v) {
    p[0] = static_cast<unsigned char>(v >> 24);
    p[1] = static_cast<unsigned char>(v >> 16);
    p[2] = static_cast<unsigned char>(v >> 8);
    p[3] = static_cast<unsigned char>(v);
}

std::uint32_t Native32(const unsigned char* p) {
    std::uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// The log's running checksum: pairs of 32-bit words in the byte order the header's magic names.
void Checksum(bool bigEndian, const unsigned char* data, std::size_t bytes, std::uint32_t& s1, std::uint32_t& s2) {
    for (std::size_t i = 0; i + 8 <= bytes; i += 8) {
        std::uint32_t a, b;
        if (bigEndian) {
            a = Big32(data + i);
            b = Big32(data + i + 4);
        } else {
            a = std::uint32_t(data[i]) | (std::uint32_t(data[i + 1]) << 8) | (std::uint32_t(data[i + 2]) << 16) |
                (std::uint32_t(data[i + 3]) << 24);
            b = std::uint32_t(data[i + 4]) | (std::uint32_t(data[i + 5]) << 8) | (std::uint32_t(data[i + 6]) << 16) |
                (std::uint32_t(data[i + 7]) << 24);
        }
        s1 += a + s2;
        s2 += b + s1;
    }
}

std::vector<unsigned char> ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

WalCheck::Report WalCheck::Inspect(const std::filesystem::path& db) {
    Report report;
    const std::filesystem::path walFile = db.string() + "-wal";
    const std::filesystem::path shmFile = db.string() + "-shm";
    std::vector<unsigned char> wal = ReadAll(walFile);
    const std::vector<unsigned char> shm = ReadAll(shmFile);
    if (shm.size() < 2 * indexHeaderBytes) return report;

    // The index header is only trusted when both copies agree and it was initialised.
    if (std::memcmp(shm.data(), shm.data() + indexHeaderBytes, indexHeaderBytes) != 0 || shm[12] == 0) return report;
    const std::uint32_t indexed = Native32(shm.data() + 16);
    if (wal.size() < walHeaderBytes) {
        // The log is gone or cut into its header: every frame the index counts is missing.
        report.inspected = true;
        report.indexedFrames = indexed;
        report.missingFrames = indexed;
        return report;
    }
    // A log whose header does not hold is ignored by SQLite as a whole: everything it held is lost.
    const auto headerLost = [&] {
        report.inspected = true;
        report.indexedFrames = indexed;
        report.damagedFrames = indexed;
        return report;
    };
    const std::uint32_t magic = Big32(wal.data());
    if (magic != 0x377f0682 && magic != 0x377f0683) return indexed > 0 ? headerLost() : report;
    const bool bigEndian = (magic & 1) != 0;
    const std::uint32_t pageSize = Big32(wal.data() + 8);
    if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0) return indexed > 0 ? headerLost() : report;
    std::uint32_t s1 = 0, s2 = 0;
    Checksum(bigEndian, wal.data(), 24, s1, s2);
    const bool headerIntact = s1 == Big32(wal.data() + 24) && s2 == Big32(wal.data() + 28);
    // A log begun anew since the index was written is not the one it describes.
    if (std::memcmp(shm.data() + 32, wal.data() + 16, 8) != 0) return headerIntact || indexed == 0 ? report : headerLost();
    if (!headerIntact) return indexed > 0 ? headerLost() : report;
    report.inspected = true;
    report.indexedFrames = indexed;

    const std::size_t frameBytes = frameHeaderBytes + pageSize;
    const std::size_t present = (wal.size() - walHeaderBytes) / frameBytes;
    // Each frame is checked against the chain as stored, so one bad frame does not condemn the
    // frames after it; the renewed chain runs alongside.
    std::uint32_t stored1 = s1, stored2 = s2, renewed1 = s1, renewed2 = s2;
    std::uint32_t lastCommit = 0;
    for (std::uint32_t i = 0; i < indexed && i < present; ++i) {
        unsigned char* frame = wal.data() + walHeaderBytes + std::size_t(i) * frameBytes;
        // Within the indexed range every frame belongs to this log: a wrong salt is damage too.
        const bool saltIntact = std::memcmp(frame + 8, wal.data() + 16, 8) == 0;
        if (!saltIntact) std::memcpy(frame + 8, wal.data() + 16, 8);
        std::uint32_t c1 = stored1, c2 = stored2;
        Checksum(bigEndian, frame, 8, c1, c2);
        Checksum(bigEndian, frame + frameHeaderBytes, pageSize, c1, c2);
        stored1 = Big32(frame + 16);
        stored2 = Big32(frame + 20);
        if (!saltIntact || c1 != stored1 || c2 != stored2) ++report.damagedFrames;
        else if (report.damagedFrames == 0 && Big32(frame + 4) != 0) lastCommit = i + 1;
        Checksum(bigEndian, frame, 8, renewed1, renewed2);
        Checksum(bigEndian, frame + frameHeaderBytes, pageSize, renewed1, renewed2);
        PutBig32(frame + 16, renewed1);
        PutBig32(frame + 20, renewed2);
    }
    report.readableFrames = lastCommit;
    if (present < indexed) report.missingFrames = indexed - std::uint32_t(present);
    if (report.damagedFrames == 0 && report.missingFrames == 0) return report;

    // Keep the log as it was found, then make its committed frames replayable again.
    std::error_code ec;
    std::string aside = walFile.string() + ".damaged";
    for (int n = 2; std::filesystem::exists(aside, ec); ++n) aside = walFile.string() + ".damaged-" + std::to_string(n);
    std::filesystem::copy_file(walFile, aside, ec);
    if (!ec) report.keptAside = aside;
    if (report.damagedFrames > 0 && !ec) {
        std::fstream out(walFile, std::ios::binary | std::ios::in | std::ios::out);
        out.write(reinterpret_cast<const char*>(wal.data()), std::streamsize(wal.size()));
        out.flush();
        report.resealed = bool(out);
    }
    return report;
}

} // namespace rs
