#pragma once

#include <curl/curl.h>

#include <initializer_list>
#include <memory>
#include <string>

namespace rs {

// libcurl, opened when the first request goes out rather than linked: curl pulls in two TLS
// stacks, Kerberos, LDAP and more (about 5 MiB resident once loaded), which a run that never
// goes online need not carry. Only the entry points the client uses are looked up.
struct CurlLibrary {
    CURLcode (*global_init)(long flags) = nullptr;
    CURL* (*easy_init)() = nullptr;
    CURLcode (*easy_setopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...) = nullptr;
    void (*easy_cleanup)(CURL*) = nullptr;
    const char* (*easy_strerror)(CURLcode) = nullptr;
    curl_slist* (*slist_append)(curl_slist*, const char*) = nullptr;
    void (*slist_free_all)(curl_slist*) = nullptr;
    CURLM* (*multi_init)() = nullptr;
    CURLMcode (*multi_add_handle)(CURLM*, CURL*) = nullptr;
    CURLMcode (*multi_remove_handle)(CURLM*, CURL*) = nullptr;
    CURLMcode (*multi_perform)(CURLM*, int*) = nullptr;
    CURLMsg* (*multi_info_read)(CURLM*, int*) = nullptr;
    CURLMcode (*multi_poll)(CURLM*, curl_waitfd[], unsigned, int, int*) = nullptr;
    CURLMcode (*multi_wakeup)(CURLM*) = nullptr;
    CURLMcode (*multi_cleanup)(CURLM*) = nullptr;

    // The process-wide library, opened and initialised on the first call (thread-safe); null,
    // with the reason logged once, when no usable libcurl is installed.
    static const CurlLibrary* Get();

    // Opens the first of `names` that loads and has every entry point; null with the reason in
    // `error` otherwise. The shared library stays loaded for the life of the process.
    static std::unique_ptr<CurlLibrary> Open(std::initializer_list<const char*> names, std::string& error);
};

} // namespace rs
