#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace rs {

// Opens addresses in the desktop's handler. Never through a shell: the opener program is
// started with posix_spawnp and the address as its one argument. Only http, https and mailto
// are opened; a store link "market://details?id=X" becomes the store's web page for X (there is
// no store application on the desktop).
class UrlOpener {
public:
    struct Decision {
        std::string target;   // what the opener gets; empty when refused
        std::string refused;  // why not, for the log
    };

    // What an address opens as, with `storeWebUrl` the store's web address ending in "?id=".
    static Decision Resolve(std::string_view url, std::string_view storeWebUrl);

    // Starts `program` (looked up on PATH) with the address as its only argument, its standard
    // input and output on /dev/null (stdout carries automation replies). False with an error
    // line when it cannot be started. Children are reaped as later calls come in.
    static bool Spawn(const std::string& program, const std::string& target);
    // Collects finished openers; cheap, never waits.
    static void Reap();

    // "%XX" escaping of everything but unreserved characters, for ids that become part of an
    // address.
    static std::string Encode(std::string_view text);
};

} // namespace rs
