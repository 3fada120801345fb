#pragma once
// libcurl, loaded the first time a transfer or an address needs it instead of when the program
// starts. Linked in, it and its TLS, Kerberos and LDAP dependencies cost every launch about ten
// milliseconds before main() and several megabytes, even when the game plays offline; loaded on a
// worker thread by the first fetch, that time is spent beside the first frames, not before them.
//
// Only libcurl's header is used, for its types and constants; every call goes through the table
// below. The header's own function names must not be called directly: nothing links them.

#include <chrono>
#include <cstddef>
#include <curl/curl.h>
#include <string>

namespace pellmoor {

struct CurlLibrary {
    CURL* (*easy_init)();
    CURLcode (*easy_setopt)(CURL*, CURLoption, ...);
    CURLcode (*easy_perform)(CURL*);
    CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...);
    void (*easy_cleanup)(CURL*);
    const char* (*easy_strerror)(CURLcode);
    CURLU* (*url)();
    void (*url_cleanup)(CURLU*);
    CURLUcode (*url_get)(const CURLU*, CURLUPart, char**, unsigned int);
    CURLUcode (*url_set)(CURLU*, CURLUPart, const char*, unsigned int);
    const char* (*url_strerror)(CURLUcode);
    void (*free)(void*);
    curl_version_info_data* (*version_info)(CURLversion);
};

// The library, loaded and globally initialised once per process by whichever thread asks first
// (others wait), and never unloaded. Null when it cannot be had; `why` then says why, the same
// text on every call.
const CurlLibrary* Curl(std::string* why = nullptr);

// A response body, gathered up to `limit` bytes; one byte more ends the transfer as too large.
struct CurlBody {
    std::string bytes;
    std::size_t limit = 0;
    bool tooLarge = false;
};

// What every transfer of the game has in common. `state` reaches the header and progress
// callbacks; a non-zero return from `progress` cuts the transfer short.
struct CurlTransferSettings {
    std::chrono::milliseconds connectTimeout{0};
    std::chrono::milliseconds totalTimeout{0};
    char* errorText = nullptr; // CURL_ERROR_SIZE bytes
    CurlBody* body = nullptr;
    curl_write_callback header = nullptr;
    curl_xferinfo_callback progress = nullptr;
    void* state = nullptr;
};

// No signals (transfers run on worker threads), both time limits, verified TLS 1.2 or later, the
// body and its size limit, any content encoding the library decodes, our user agent, the callbacks.
void ApplyTransferSettings(const CurlLibrary& curl, CURL* handle, const CurlTransferSettings& settings);

} // namespace pellmoor
