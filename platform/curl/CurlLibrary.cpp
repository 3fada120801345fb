#include "platform/curl/CurlLibrary.h"

#include <dlfcn.h>

namespace pellmoor {

namespace {

struct Loaded {
    CurlLibrary library{};
    bool ok = false;
    std::string why;
};

template <typename Function>
bool Resolve(void* handle, const char* name, Function& into, std::string& why) {
    void* symbol = dlsym(handle, name);
    if (symbol == nullptr) {
        why = std::string("libcurl lacks ") + name;
        return false;
    }
    into = reinterpret_cast<Function>(symbol);
    return true;
}

Loaded Load() {
    Loaded loaded;
    void* handle = dlopen(PELLMOOR_CURL_SONAME, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* error = dlerror();
        loaded.why = std::string("cannot load libcurl: ") + (error != nullptr ? error : PELLMOOR_CURL_SONAME);
        return loaded;
    }
    CurlLibrary& c = loaded.library;
    CURLcode (*globalInit)(long) = nullptr;
    std::string& why = loaded.why;
    const bool resolved =
        Resolve(handle, "curl_global_init", globalInit, why) &&
        Resolve(handle, "curl_easy_init", c.easy_init, why) &&
        Resolve(handle, "curl_easy_setopt", c.easy_setopt, why) &&
        Resolve(handle, "curl_easy_perform", c.easy_perform, why) &&
        Resolve(handle, "curl_easy_getinfo", c.easy_getinfo, why) &&
        Resolve(handle, "curl_easy_cleanup", c.easy_cleanup, why) &&
        Resolve(handle, "curl_easy_strerror", c.easy_strerror, why) &&
        Resolve(handle, "curl_url", c.url, why) && Resolve(handle, "curl_url_cleanup", c.url_cleanup, why) &&
        Resolve(handle, "curl_url_get", c.url_get, why) && Resolve(handle, "curl_url_set", c.url_set, why) &&
        Resolve(handle, "curl_url_strerror", c.url_strerror, why) &&
        Resolve(handle, "curl_free", c.free, why) &&
        Resolve(handle, "curl_version_info", c.version_info, why);
    if (!resolved) {
        return loaded;
    }
    // Once per process and never undone, before any handle exists: libcurl's global set-up is not
    // safe beside other calls into it, which the once-only load here guarantees.
    if (const CURLcode code = globalInit(CURL_GLOBAL_DEFAULT); code != CURLE_OK) {
        loaded.why = std::string("libcurl did not start: ") + c.easy_strerror(code);
        return loaded;
    }
    loaded.ok = true;
    return loaded;
}

} // namespace

const CurlLibrary* Curl(std::string* why) {
    static const Loaded loaded = Load();
    if (!loaded.ok && why != nullptr) {
        *why = loaded.why;
    }
    return loaded.ok ? &loaded.library : nullptr;
}

void ApplyTransferSettings(const CurlLibrary& curl, CURL* handle, const CurlTransferSettings& settings) {
    curl.easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl.easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(settings.connectTimeout.count()));
    curl.easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(settings.totalTimeout.count()));
    curl.easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl.easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    curl.easy_setopt(handle, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
    curl.easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(settings.maxBytes));
    curl.easy_setopt(handle, CURLOPT_ACCEPT_ENCODING, "");
    curl.easy_setopt(handle, CURLOPT_USERAGENT, "pellmoor");
    curl.easy_setopt(handle, CURLOPT_ERRORBUFFER, settings.errorText);
    curl.easy_setopt(handle, CURLOPT_WRITEFUNCTION, settings.body);
    curl.easy_setopt(handle, CURLOPT_WRITEDATA, settings.state);
    curl.easy_setopt(handle, CURLOPT_HEADERFUNCTION, settings.header);
    curl.easy_setopt(handle, CURLOPT_HEADERDATA, settings.state);
    curl.easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    curl.easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, settings.progress);
    curl.easy_setopt(handle, CURLOPT_XFERINFODATA, settings.state);
}

} // namespace pellmoor
