/*
 * Loads libcurl at run time and offers it to the process as a table of function pointers. Open
 * tries the library names in order and uses Find to fill each slot; a library that lacks an entry
 * point is closed and the next name is tried. Get runs Open and curl's global initialisation
 * exactly once and keeps the outcome, so a failure is remembered just as a success is.
 */
#include "platform/net/CurlLibrary.h"

#include <dlfcn.h>

#include <memory>
#include <mutex>

#include "platform/core/Log.h"

namespace rs {

namespace {

// F is deduced from the slot, so the symbol is cast to whatever type the member declares; the
// compiler cannot check that the name matches. Only the first absent name is kept in `missing`.
template <typename F>
bool Find(void* handle, const char* name, F& slot, std::string& missing) {
    slot = reinterpret_cast<F>(dlsym(handle, name));
    if (!slot && missing.empty()) missing = name;
    return slot != nullptr;
}

} // namespace

// Test the returned pointer, not `error`: when the first name fails and the second loads, the text
// of the first failure is still there.
std::unique_ptr<CurlLibrary> CurlLibrary::Open(std::initializer_list<const char*> names, std::string& error) {
    error.clear();
    for (const char* name : names) {
        // RTLD_NOW makes unresolved symbols fail here instead of at some later call; RTLD_LOCAL
        // keeps curl's symbols from satisfying libraries loaded afterwards.
        void* handle = dlopen(name, RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* why = dlerror();
            error += std::string(error.empty() ? "" : "; ") + (why ? why : name);
            continue;
        }
        auto lib = std::make_unique<CurlLibrary>();
        std::string missing;
        Find(handle, "curl_global_init", lib->global_init, missing);
        Find(handle, "curl_easy_init", lib->easy_init, missing);
        Find(handle, "curl_easy_setopt", lib->easy_setopt, missing);
        Find(handle, "curl_easy_getinfo", lib->easy_getinfo, missing);
        Find(handle, "curl_easy_cleanup", lib->easy_cleanup, missing);
        Find(handle, "curl_easy_strerror", lib->easy_strerror, missing);
        Find(handle, "curl_slist_append", lib->slist_append, missing);
        Find(handle, "curl_slist_free_all", lib->slist_free_all, missing);
        Find(handle, "curl_multi_init", lib->multi_init, missing);
        Find(handle, "curl_multi_add_handle", lib->multi_add_handle, missing);
        Find(handle, "curl_multi_remove_handle", lib->multi_remove_handle, missing);
        Find(handle, "curl_multi_perform", lib->multi_perform, missing);
        Find(handle, "curl_multi_info_read", lib->multi_info_read, missing);
        Find(handle, "curl_multi_poll", lib->multi_poll, missing);
        Find(handle, "curl_multi_wakeup", lib->multi_wakeup, missing);
        Find(handle, "curl_multi_cleanup", lib->multi_cleanup, missing);
        if (!missing.empty()) {
            // Too old a curl (curl_multi_wakeup is 7.68): not one to run on.
            error += std::string(error.empty() ? "" : "; ") + name + " has no " + missing;
            // The pointers already found dangle from here on, but `lib` is destroyed unused by the
            // continue.
            dlclose(handle);
            continue;
        }
        // The handle is kept for good: curl's TLS libraries do not all survive being unloaded.
        return lib;
    }
    return nullptr;
}

const CurlLibrary* CurlLibrary::Get() {
    static const CurlLibrary* library = nullptr;
    static std::once_flag once;
    std::call_once(once, [] {
        std::string error;
        // The OpenSSL build first (what we build against), else Debian's GnuTLS one: same ABI.
        std::unique_ptr<CurlLibrary> lib = Open({"libcurl.so.4", "libcurl-gnutls.so.4"}, error);
        if (!lib) {
            Log::Error("Network: libcurl could not be loaded (", error, "); web requests fail");
            return;
        }
        // Global initialisation has to come before any other curl call, so the table is published
        // only after it succeeds.
        if (lib->global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            Log::Error("Network: libcurl did not initialise; web requests fail");
            return;
        }
        // Never freed: the web client still calls into curl while statics are destroyed at exit.
        library = lib.release();
    });
    return library;
}

} // namespace rs
