// HTTP requests through the page's own fetch(): the browser's network stack, its CORS rules and
// its cache policy, with the limits the desktop's transfers keep. A request answers later, on the
// page's event loop (never inside a frame), by calling its `done` once; a request whose owner went
// is dropped without a call.
// Limits: one time-out over the whole request (the browser exposes no separate connect phase); a
// body over `maxBytes` is cut off as it streams in; a cross-origin answer the server did not allow
// is a failure, as the browser reports it; Retry-After is only readable when same-origin or exposed
// by the server (Access-Control-Expose-Headers). No cookies or credentials are sent, and nothing is
// taken from or put into the HTTP cache.
// Dependencies: the page (emscripten).
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pellmoor::browser {

struct FetchAnswer {
    enum class End { Answered, TooLarge, TimedOut, Failed, Cancelled };
    End end = End::Failed;
    int status = 0;                        // Answered, TooLarge
    std::string statusText;                // the reason phrase, when the browser has one
    std::optional<std::string> retryAfter; // the header, when present and readable
    std::string finalUrl;                  // after redirects
    std::string body;                      // Answered
    std::string error;                     // Failed: the browser's reason
};

struct FetchRequest {
    std::string url; // absolute
    std::chrono::milliseconds timeout{10000};
    std::size_t maxBytes = 256 * 1024;
};

// Ends all its own requests unanswered when it goes.
class Fetcher {
public:
    Fetcher() = default;
    ~Fetcher();
    Fetcher(const Fetcher&) = delete;
    Fetcher& operator=(const Fetcher&) = delete;

    void Start(const FetchRequest& request, std::function<void(FetchAnswer)> done);
    // A request of this fetcher has ended; called by the answer's hand-back.
    void Forget(int id);

private:
    std::vector<int> m_Running;
};

// `url` resolved against `base` as the page resolves links; empty when it cannot be.
std::string ResolveUrl(const std::string& url, const std::string& base);
// The page's own address, for resolving the shipped files beside it.
std::string PageUrl();

} // namespace pellmoor::browser
