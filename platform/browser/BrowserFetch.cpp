// fetch() from the page, its answers handed back to C++ by an exported function (BrowserFetch.h).
#include "platform/browser/BrowserFetch.h"

#include <algorithm>
#include <cstdlib>
#include <emscripten.h>
#include <map>

namespace pellmoor::browser {

namespace {

// Matches answers from the page to the C++ callers waiting for them. Start files the callback
// under a fresh id and passes the id to the page script, which later calls the exported function
// with it; that function takes over the buffers, removes the entry and runs the callback. A
// Fetcher also lists its own ids, so that its destructor can drop and cancel what is still
// running.
struct Pending {
    Fetcher* owner = nullptr;
    std::function<void(FetchAnswer)> done;
};

std::map<int, Pending>& Requests() {
    static std::map<int, Pending> requests;
    return requests;
}

int g_NextId = 1;

// The page script does the fetching (page.js) and answers through pellmoor_fetch_done.
EM_JS(void, pellmoor_fetch_start, (int id, const char* url, int timeoutMs, double maxBytes),
      { Module.pellmoorPage.fetch(id, UTF8ToString(url), timeoutMs, maxBytes); });

EM_JS(void, pellmoor_fetch_cancel, (int id), { Module.pellmoorPage.cancelFetch(id); });

// Texts handed back are UTF-8 in memory the C++ side frees.
EM_JS(char*, pellmoor_resolve_url, (const char* url, const char* base), {
    return Module.pellmoorPage.toC(Module.pellmoorPage.resolveUrl(UTF8ToString(url), UTF8ToString(base)));
});

EM_JS(char*, pellmoor_page_url, (), { return Module.pellmoorPage.toC(location.href); });

// Copies by length, so zero bytes inside a picture body survive; a negative size gives an empty
// text. The buffer is freed here and must not be used again.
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
        // Erased before the cancel, so an answer set off by it finds no entry and cannot call back
        // into a fetcher being destroyed.
        Requests().erase(id);
        pellmoor_fetch_cancel(id);
    }
}

void Fetcher::Forget(int id) {
    m_Running.erase(std::remove(m_Running.begin(), m_Running.end(), id), m_Running.end());
}

void Fetcher::Start(const FetchRequest& request, std::function<void(FetchAnswer)> done) {
    const int id = g_NextId++;
    // Filed before the page is told, so that even an immediate answer finds its entry.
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
    // Taken even when the header is absent, to free the buffer; the flag keeps a missing header
    // apart from an empty one.
    std::string retry = Take(retryAfter, retryAfterSize);
    if (hasRetryAfter != 0) {
        answer.retryAfter = std::move(retry);
    }
    answer.finalUrl = Take(finalUrl, finalUrlSize);
    answer.body = Take(body, bodySize);
    answer.error = Take(error, errorSize);
    auto& requests = Requests();
    const auto it = requests.find(id);
    // The owner has gone. All buffers were taken above, so a dropped answer leaks nothing.
    if (it == requests.end()) {
        return;
    }
    // The entry is moved out and the owner told before the callback, which may start another
    // request or destroy the fetcher; neither is touched after it.
    Pending pending = std::move(it->second);
    requests.erase(it);
    pending.owner->Forget(id);
    pending.done(std::move(answer));
}
