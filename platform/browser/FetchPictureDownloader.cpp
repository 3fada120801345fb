// Picture downloads over the page's fetch() (FetchPictureDownloader.h).
#include "platform/browser/FetchPictureDownloader.h"

#include "engine/core/ServiceCalls.h"
#include "engine/io/Log.h"
#include "engine/io/Utf8.h"
#include "platform/remote_config/RemoteDocument.h"

#include <algorithm>

namespace pellmoor::browser {

// Turns a picture address into an operation that completes with a decoded picture or a failure. An
// address is checked, resolved against the base and checked again before a download slot is taken;
// refusals complete the operation before it is returned. Otherwise the fetcher's later answer
// frees the slot and is translated into a picture response by Answer.
AsyncOperation<PictureResponse> FetchPictureDownloader::GetTexture(std::string_view url) {
    if (m_Options.calls != nullptr) {
        m_Options.calls->Record("web", "GetTexture", {{"url", std::string(url)}});
    }
    AsyncOperation<PictureResponse> operation;
    const auto refuse = [&](const std::string& why) {
        operation.Complete(PictureFailure(WebRequestResult::ConnectionError,
                                          "Refused the picture address \"" + ShownUrl(url) + "\": " + why));
        return operation;
    };
    if (url.empty()) {
        operation.Complete(PictureFailure(WebRequestResult::ConnectionError, "No picture address"));
        return operation;
    }
    // Checked on the raw text, because URL parsing in browsers strips or encodes such characters
    // and the resolved address would no longer show them.
    if (UrlHoldsSpaceOrControl(url)) {
        return refuse("it holds spaces or control characters");
    }
    const std::string resolved = ResolveUrl(std::string(url), m_Options.baseUrl);
    const std::string scheme = UrlScheme(resolved);
    // The scheme is tested after resolving, so a relative address takes the base's scheme, while
    // "data:" or "file:" addresses are turned away.
    if (resolved.empty() || (scheme != "http" && scheme != "https")) {
        return refuse("only http and https pictures are downloaded");
    }
    // With four downloads running a fifth fails at once; it is not queued.
    if (m_Running >= kMaxRunning) {
        operation.Complete(
            PictureFailure(WebRequestResult::ConnectionError, "Too many pictures are downloading at once"));
        return operation;
    }
    ++m_Running;
    FetchRequest request;
    request.url = resolved;
    request.timeout = m_Options.timeout;
    request.maxBytes = m_Options.maxBytes;
    // Capturing `this` relies on m_Fetcher dropping its requests unanswered when the downloader is
    // destroyed.
    m_Fetcher.Start(request, [this, operation, resolved](const FetchAnswer& answer) {
        // Released before completing, so code that reacts to this picture by asking for another
        // finds the slot free.
        --m_Running;
        operation.Complete(Answer(resolved, answer));
    });
    return operation;
}

PictureResponse FetchPictureDownloader::Answer(const std::string& url, const FetchAnswer& answer) const {
    switch (answer.end) {
    case FetchAnswer::End::Answered:
        // The page follows redirects itself, so only the final address can be compared. This comes
        // before the status test: a 404 reached over such a redirect is a connection error, not a
        // protocol error.
        if (UrlScheme(url) == "https" && UrlScheme(answer.finalUrl) == "http") {
            return PictureFailure(WebRequestResult::ConnectionError,
                                  "The picture was redirected from https to http", answer.status);
        }
        if (answer.status >= 400) {
            std::string line = "HTTP " + std::to_string(answer.status);
            // Gives "HTTP 404 Not Found", or just "HTTP 404" where there is no reason phrase, as
            // with HTTP/2.
            if (!answer.statusText.empty()) {
                line += " " + TruncateToCodePoints(answer.statusText, 200);
            }
            return PictureFailure(WebRequestResult::ProtocolError, line, answer.status);
        }
        return DecodePictureBody(answer.body, m_Options.limits, answer.status, true);
    case FetchAnswer::End::TooLarge:
        return PictureFailure(WebRequestResult::DataProcessingError, PictureTooLarge(m_Options.maxBytes),
                              answer.status);
    case FetchAnswer::End::TimedOut:
        return PictureFailure(WebRequestResult::ConnectionError,
                              "No answer within " + std::to_string(m_Options.timeout.count()) + " ms");
    case FetchAnswer::End::Cancelled:
        return PictureFailure(WebRequestResult::ConnectionError,
                              "The download was cut short: the game is closing");
    case FetchAnswer::End::Failed:
        break;
    }
    return PictureFailure(WebRequestResult::ConnectionError,
                          "The picture could not be fetched" +
                              (answer.error.empty() ? "" : ": " + answer.error));
}

} // namespace pellmoor::browser
