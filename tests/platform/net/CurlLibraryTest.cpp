/*
 * Checks that CurlLibrary picks a usable curl from a list of library names, reports why others
 * were passed over, and keeps one instance for the process.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/net/CurlLibrary.h"

namespace rs::test {
namespace {

TEST(CurlLibrary, OpensTheFirstUsableCandidateAndSaysWhyOthersFailed) {
    std::string error;
    // Not there, then there but not curl (libc has none of its entry points), then curl.
    const auto lib = CurlLibrary::Open({"libroadside-no-such-curl.so.9", "libc.so.6", "libcurl.so.4"}, error);
    ASSERT_NE(lib, nullptr) << error;
    EXPECT_NE(lib->easy_init, nullptr);
    EXPECT_NE(lib->multi_wakeup, nullptr);
    // Position 0 means the report begins with the first candidate tried. It is filled in even
    // though Open succeeded.
    EXPECT_EQ(error.find("libroadside-no-such-curl.so.9"), 0u) << error;
    EXPECT_NE(error.find("libc.so.6 has no curl_global_init"), std::string::npos) << error;

    EXPECT_EQ(CurlLibrary::Open({"libroadside-no-such-curl.so.9"}, error), nullptr);
    EXPECT_NE(error.find("libroadside-no-such-curl.so.9"), std::string::npos) << error;
}

TEST(CurlLibrary, ProcessWideLibraryIsLoadedAndInitialisedOnce) {
    const CurlLibrary* first = CurlLibrary::Get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(CurlLibrary::Get(), first);
    CURL* easy = first->easy_init();
    ASSERT_NE(easy, nullptr);
    // Only sets an option; no transfer is started, so nothing needs to listen there.
    EXPECT_EQ(first->easy_setopt(easy, CURLOPT_URL, "http://127.0.0.1/"), CURLE_OK);
    first->easy_cleanup(easy);
}

} // namespace
} // namespace rs::test
