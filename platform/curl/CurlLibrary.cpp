/*
 * Resolves libcurl's functions by name at run time and gives the transfers that use them their
 * common options. The first call to Curl runs Load, whose result, table or error text, is kept in
 * one static and handed to every later caller. A caller then creates its own handle, passes it to
 * ApplyTransferSettings and performs the transfer, during which WriteBody gathers the answer in
 * the caller's CurlBody.
 */
#include "platform/curl/CurlLibrary.h"

#include "engine/io/DynamicLibrary.h"

namespace pellmoor {

namespace {

FunctionTable<CurlLibrary> Load() {
    FunctionTable<CurlLibrary> loaded;
    DynamicLibrary so(PELLMOOR_CURL_SONAME);
    CurlLibrary& c = loaded.functions;
    // Kept out of the table because it is called just once, below.
    CURLcode (*globalInit)(long) = nullptr;
    // The chain stops at the first name that cannot be resolved, so the error read below belongs
    // to that name.
    const bool resolved =
        so.Get("curl_global_init", globalInit) && so.Get("curl_easy_init", c.easy_init) &&
        so.Get("curl_easy_setopt", c.easy_setopt) && so.Get("curl_easy_perform", c.easy_perform) &&
        so.Get("curl_easy_getinfo", c.easy_getinfo) && so.Get("curl_easy_cleanup", c.easy_cleanup) &&
        so.Get("curl_easy_strerror", c.easy_strerror) && so.Get("curl_url", c.url) &&
        so.Get("curl_url_cleanup", c.url_cleanup) && so.Get("curl_url_get", c.url_get) &&
        so.Get("curl_url_set", c.url_set) && so.Get("curl_url_strerror", c.url_strerror) &&
        so.Get("curl_free", c.free) && so.Get("curl_version_info", c.version_info);
    if (!resolved) {
        loaded.error = so.Error();
        return loaded;
    }
    // Once per process and never undone, before any handle exists: libcurl's global set-up is not
    // safe beside other calls into it, which the once-only load here guarantees.
    if (const CURLcode code = globalInit(CURL_GLOBAL_DEFAULT); code != CURLE_OK) {
        loaded.error = std::string("libcurl did not start: ") + c.easy_strerror(code);
    }
    return loaded;
}

// libcurl calls this once per chunk, and any return other than the chunk's size aborts the
// transfer. With a limit of 10 and 8 bytes held, 2 more still fit; 3 more would make 11, so
// nothing is appended and tooLarge tells the caller why the write failed.
size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto& body = *static_cast<CurlBody*>(user);
    const size_t bytes = size * count;
    if (body.bytes.size() + bytes > body.limit) {
        body.tooLarge = true;
        return 0; // ends the transfer with a write error
    }
    body.bytes.append(data, bytes);
    return bytes;
}

} // namespace

const CurlLibrary* Curl(std::string* why) {
    static const FunctionTable<CurlLibrary> loaded = Load();
    return loaded.Get(why);
}

// The handle keeps the pointers given here, so body, errorText and state must outlive the
// transfer. The body must not be null, since its limit is read at once.
void ApplyTransferSettings(const CurlLibrary& curl, CURL* handle, const CurlTransferSettings& settings) {
    curl.easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    // easy_setopt is variadic and converts nothing, so each number must already have the exact
    // type libcurl reads: long here, curl_off_t for the size limit.
    curl.easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(settings.connectTimeout.count()));
    curl.easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(settings.totalTimeout.count()));
    curl.easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl.easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    curl.easy_setopt(handle, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
    // Lets libcurl refuse a body whose announced size is too large; WriteBody still counts what
    // really arrives.
    curl.easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(settings.body->limit));
    curl.easy_setopt(handle, CURLOPT_ACCEPT_ENCODING, "");
    curl.easy_setopt(handle, CURLOPT_USERAGENT, "pellmoor");
    curl.easy_setopt(handle, CURLOPT_ERRORBUFFER, settings.errorText);
    curl.easy_setopt(handle, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl.easy_setopt(handle, CURLOPT_WRITEDATA, settings.body);
    curl.easy_setopt(handle, CURLOPT_HEADERFUNCTION, settings.header);
    curl.easy_setopt(handle, CURLOPT_HEADERDATA, settings.state);
    // Progress reporting is off by default, and the callback set below would not be called without
    // this.
    curl.easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    curl.easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, settings.progress);
    curl.easy_setopt(handle, CURLOPT_XFERINFODATA, settings.state);
}

} // namespace pellmoor
