// fetch() from the page, its answers handed back to C++ by an exported function (BrowserFetch.h).
#include "platform/browser/BrowserFetch.h"

#include <algorithm>
#include <cstdlib>
#include <emscripten.h>
#include <map>

namespace pellmoor::browser {

namespace {

struct Pending {
    Fetcher* owner = nullptr;
    std::function<void(FetchAnswer)> done;
};

std::map<int, Pending>& Requests() {
    static std::map<int, Pending> requests;
    return requests;
}

int g_NextId = 1;

// The browser streams the body in so a large one is stopped at the limit, not after it arrived.
// Every text handed back is UTF-8 in memory the C++ side frees.
EM_JS(void, pellmoor_fetch_start, (int id, const char* url, int timeoutMs, double maxBytes), {
    const address = UTF8ToString(url);
    const controller = new AbortController();
    const state = {controller : controller, timedOut : false, cancelled : false};
    Module.pellmoorFetches = Module.pellmoorFetches || new Map();
    Module.pellmoorFetches.set(id, state);
    const timer = setTimeout(
        function() {
            state.timedOut = true;
            controller.abort();
        },
        timeoutMs);
    const encoder = new TextEncoder();
    const put = function(bytes) {
        const at = _malloc(Math.max(bytes.length, 1));
        HEAPU8.set(bytes, at);
        return at;
    };
    let finished = false;
    const finish = function(end, status, statusText, retryAfter, finalUrl, body, error) {
        if (finished)
            return;
        finished = true;
        clearTimeout(timer);
        Module.pellmoorFetches.delete(id);
        if (state.cancelled)
            return;
        const texts = [ statusText, retryAfter == = null ? "" : retryAfter, finalUrl, error ].map(
            function(t) { return encoder.encode(t); });
        _pellmoor_fetch_done(id, end, status, put(texts[0]), texts[0].length, retryAfter == = null ? 0 : 1,
                             put(texts[1]), texts[1].length, put(texts[2]), texts[2].length, put(body),
                             body.length, put(texts[3]), texts[3].length);
    };
    fetch(address,
          {signal : controller.signal, credentials : "omit", cache : "no-store", redirect : "follow"})
        .then(async function(response) {
            const retryAfter = response.headers.get("Retry-After");
            const declared = Number(response.headers.get("Content-Length") || "0");
            const tooLarge = function() {
                finish(1, response.status, response.statusText, retryAfter, response.url, new Uint8Array(0),
                       "");
                controller.abort();
            };
            if (declared > maxBytes)
                return tooLarge();
            const chunks = [];
            let total = 0;
            if (response.body) {
                const reader = response.body.getReader();
                for (;;) {
                    const part = await reader.read();
                    if (part.done)
                        break;
                    total += part.value.length;
                    if (total > maxBytes)
                        return tooLarge();
                    chunks.push(part.value);
                }
            }
            const body = new Uint8Array(total);
            let at = 0;
            for (const chunk of chunks) {
                body.set(chunk, at);
                at += chunk.length;
            }
            finish(0, response.status, response.statusText, retryAfter, response.url, body, "");
        })
        .catch(function(error) {
            const why = error && error.message ? error.message : String(error);
            finish(state.timedOut ? 2 : 3, 0, "", null, "", new Uint8Array(0), why);
        });
});

EM_JS(void, pellmoor_fetch_cancel, (int id), {
    const state = Module.pellmoorFetches && Module.pellmoorFetches.get(id);
    if (state) {
        state.cancelled = true;
        state.controller.abort();
    }
});

EM_JS(char*, pellmoor_resolve_url, (const char* url, const char* base), {
    let resolved = "";
    try {
        const baseText = UTF8ToString(base);
        resolved = baseText ? new URL(UTF8ToString(url), baseText).href : new URL(UTF8ToString(url)).href;
    } catch (error) {
        resolved = "";
    }
    const bytes = new TextEncoder().encode(resolved);
    const at = _malloc(bytes.length + 1);
    HEAPU8.set(bytes, at);
    HEAPU8[at + bytes.length] = 0;
    return at;
});

EM_JS(char*, pellmoor_page_url, (), {
    const bytes = new TextEncoder().encode(location.href);
    const at = _malloc(bytes.length + 1);
    HEAPU8.set(bytes, at);
    HEAPU8[at + bytes.length] = 0;
    return at;
});

std::string Take(char* data, int size) {
    std::string text(data, static_cast<size_t>(std::max(size, 0)));
    std::free(data);
    return text;
}

std::string TakeCString(char* text) {
    std::string copy(text != nullptr ? text : "");
    std::free(text);
    return copy;
}

} // namespace

Fetcher::~Fetcher() {
    for (const int id : m_Running) {
        Requests().erase(id);
        pellmoor_fetch_cancel(id);
    }
}

void Fetcher::Forget(int id) {
    m_Running.erase(std::remove(m_Running.begin(), m_Running.end(), id), m_Running.end());
}

void Fetcher::Start(const FetchRequest& request, std::function<void(FetchAnswer)> done) {
    const int id = g_NextId++;
    Requests()[id] = Pending{this, std::move(done)};
    m_Running.push_back(id);
    pellmoor_fetch_start(id, request.url.c_str(), static_cast<int>(request.timeout.count()),
                         static_cast<double>(request.maxBytes));
}

std::string ResolveUrl(const std::string& url, const std::string& base) {
    return TakeCString(pellmoor_resolve_url(url.c_str(), base.c_str()));
}

std::string PageUrl() {
    return TakeCString(pellmoor_page_url());
}

} // namespace pellmoor::browser

extern "C" EMSCRIPTEN_KEEPALIVE void pellmoor_fetch_done(int id, int end, int status, char* statusText,
                                                         int statusTextSize, int hasRetryAfter,
                                                         char* retryAfter, int retryAfterSize, char* finalUrl,
                                                         int finalUrlSize, char* body, int bodySize,
                                                         char* error, int errorSize) {
    using namespace pellmoor::browser;
    FetchAnswer answer;
    answer.end = static_cast<FetchAnswer::End>(end);
    answer.status = status;
    answer.statusText = Take(statusText, statusTextSize);
    std::string retry = Take(retryAfter, retryAfterSize);
    if (hasRetryAfter != 0) {
        answer.retryAfter = std::move(retry);
    }
    answer.finalUrl = Take(finalUrl, finalUrlSize);
    answer.body = Take(body, bodySize);
    answer.error = Take(error, errorSize);
    auto& requests = Requests();
    const auto it = requests.find(id);
    if (it == requests.end()) {
        return;
    }
    Pending pending = std::move(it->second);
    requests.erase(it);
    pending.owner->Forget(id);
    pending.done(std::move(answer));
}
