/*
 * Turns an address into either a target or a reason for refusing it, and starts an opener program
 * on a target as a child process. Resolve only computes its decision, and Spawn does not check the
 * target it is given, so Resolve has to come first and only a non-empty target should go on. The
 * ids of started openers sit in one mutex-guarded list: Spawn adds to it, and Reap, which Spawn
 * also runs first, takes out those that have ended.
 */
#include "platform/net/UrlOpener.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/core/Log.h"

extern char** environ;

namespace rs {
namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    // The unsigned char parameter matters: tolower is undefined for the negative values a plain
    // char can hold.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

bool Unreserved(unsigned char c) { return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~'; }

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string Decode(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // An escape needs two hex digits after the percent sign, otherwise the sign is kept as it
        // stands: "%41" gives "A", while "%4" and "%zz" come through unchanged.
        if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            out += char(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else if (text[i] == '+') {
            out += ' ';
        } else {
            out += text[i];
        }
    }
    return out;
}

// The value of `name` in a query string "a=1&b=2"; nullopt when absent.
std::optional<std::string> QueryValue(std::string_view query, std::string_view name) {
    while (!query.empty()) {
        const auto amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        const auto eq = pair.find('=');
        // The first pair with the name wins, and only its value is decoded. Without a '=' eq is
        // npos, so the whole pair is compared as the name and the value is empty, which differs
        // from the nullopt for an absent name.
        if (pair.substr(0, eq) == name) return Decode(eq == std::string_view::npos ? std::string_view() : pair.substr(eq + 1));
        if (amp == std::string_view::npos) break;
        query.remove_prefix(amp + 1);
    }
    return std::nullopt;
}

std::mutex childrenMutex;
std::vector<pid_t> children;

} // namespace

std::string UrlOpener::Encode(std::string_view text) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (Unreserved(c)) {
            out += char(c);
        } else {
            out += '%';
            // The high four bits give the first digit and the low four the second, so a space
            // (0x20) becomes "%20". Text beyond ASCII is escaped byte by byte.
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

UrlOpener::Decision UrlOpener::Resolve(std::string_view url, std::string_view storeWebUrl) {
    if (url.empty()) return {{}, "the address is empty"};
    // A real address has no raw spaces or control characters; one that does was built wrong or
    // came from somewhere hostile, and no handler should have to guess what it means.
    for (unsigned char c : url) {
        if (c <= 0x20 || c == 0x7f) return {{}, "the address contains spaces or control characters"};
    }
    const auto colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return {{}, "the address has no scheme"};
    const std::string scheme = Lower(url.substr(0, colon));
    if (scheme == "http" || scheme == "https") {
        if (url.substr(colon + 1, 2) != "//" || url.size() <= colon + 3) return {{}, "the address has no host"};
        return {std::string(url), {}};
    }
    if (scheme == "mailto") return {std::string(url), {}};
    if (scheme == "market") {
        const std::string_view rest = url.substr(colon + 1);
        constexpr std::string_view details = "//details?";
        if (rest.substr(0, details.size()) != details) return {{}, "only market://details links are known"};
        const auto id = QueryValue(rest.substr(details.size()), "id");
        if (!id || id->empty()) return {{}, "the store link names no app id"};
        if (storeWebUrl.empty()) return {{}, "no store web address is configured"};
        // QueryValue has decoded the id, so it is escaped again here; otherwise a '&' or '#'
        // inside it would start a new parameter or a fragment. "a%26b" is read as "a&b" and goes
        // out as "a%26b".
        return {std::string(storeWebUrl) + Encode(*id), {}};
    }
    return {{}, "the scheme '" + scheme + "' is not opened"};
}

void UrlOpener::Reap() {
    std::lock_guard lock(childrenMutex);
    std::erase_if(children, [](pid_t pid) {
        int status = 0;
        // WNOHANG gives 0 for a child still running, its pid once it has ended and -1 on an error.
        // Until it is waited for, an ended child stays behind as a zombie.
        const pid_t r = ::waitpid(pid, &status, WNOHANG);
        return r != 0;   // finished, or not ours to wait for any more
    });
}

bool UrlOpener::Spawn(const std::string& program, const std::string& target) {
    Reap();
    if (program.empty()) {
        Log::Error("OpenURL: no opener program is configured");
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv{const_cast<char*>(program.c_str()), const_cast<char*>(target.c_str()), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns the error number itself, so the message below is made from that and not
    // from errno.
    const int error = ::posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        Log::Error("OpenURL: cannot start '", program, "': ", std::strerror(error));
        return false;
    }
    // Taken only now because Reap locks the same non-recursive mutex; calling Reap with it held
    // would deadlock.
    std::lock_guard lock(childrenMutex);
    children.push_back(pid);
    return true;
}

} // namespace rs
