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

// A direct call would link nowhere (only the table below is filled, at run time), so the header's
// function names do not compile past this point. The ones it defines as macros go first.
#undef curl_easy_setopt
#undef curl_easy_getinfo
#undef curl_share_setopt
#undef curl_multi_setopt
#undef curl_multi_socket
#pragma GCC poison curl_easy_cleanup curl_easy_duphandle curl_easy_escape curl_easy_getinfo curl_easy_header           \
    curl_easy_init curl_easy_nextheader curl_easy_option_by_id curl_easy_option_by_name curl_easy_option_next          \
        curl_easy_pause curl_easy_perform curl_easy_recv curl_easy_reset curl_easy_send curl_easy_setopt               \
            curl_easy_strerror curl_easy_unescape curl_easy_upkeep curl_escape curl_formadd curl_formfree              \
                curl_formget curl_free curl_getdate curl_getenv curl_global_cleanup curl_global_init                   \
                    curl_global_init_mem curl_global_sslset curl_maprintf curl_mfprintf curl_mime_addpart              \
                        curl_mime_data curl_mime_data_cb curl_mime_encoder curl_mime_filedata curl_mime_filename       \
                            curl_mime_free curl_mime_headers curl_mime_init curl_mime_name curl_mime_subparts          \
                                curl_mime_type curl_mprintf curl_msnprintf curl_msprintf curl_multi_add_handle         \
                                    curl_multi_assign curl_multi_cleanup curl_multi_fdset curl_multi_info_read         \
                                        curl_multi_init curl_multi_perform curl_multi_poll curl_multi_remove_handle    \
                                            curl_multi_setopt curl_multi_socket curl_multi_socket_action               \
                                                curl_multi_socket_all curl_multi_strerror curl_multi_timeout           \
                                                    curl_multi_wait curl_multi_wakeup curl_mvaprintf                   \
                                                        curl_mvfprintf curl_mvprintf curl_mvsnprintf curl_mvsprintf    \
                                                            curl_pushheader_byname curl_pushheader_bynum               \
                                                                curl_share_cleanup curl_share_init curl_share_setopt   \
                                                                    curl_share_strerror curl_slist_append              \
                                                                        curl_slist_free_all curl_strequal              \
                                                                            curl_strnequal curl_unescape curl_url      \
                                                                                curl_url_cleanup curl_url_dup          \
                                                                                    curl_url_get curl_url_set          \
                                                                                        curl_url_strerror curl_version \
                                                                                            curl_version_info          \
                                                                                                curl_ws_meta           \
                                                                                                    curl_ws_recv       \
                                                                                                        curl_ws_send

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
