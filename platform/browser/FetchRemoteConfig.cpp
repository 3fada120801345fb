// Remote parameters over the page's fetch() (FetchRemoteConfig.h).
#include "platform/browser/FetchRemoteConfig.h"

#include "platform/remote_config/RemoteDocument.h"

#include <utility>

namespace pellmoor::browser {

// Turns a remote parameter source into a FetchOutcome through the browser's fetch. StartTransfer
// refuses an unusable scheme or hands a request to the fetcher, whose answer goes through Outcome
// and on to Finish with the caller's task. One event loop executor is made here and shared with
// the base client, so both post to the same loop.
FetchRemoteConfig::FetchRemoteConfig(FetchRemoteConfigOptions options)
    : FetchRemoteConfig(std::move(options), std::make_shared<EventLoopExecutor>()) {}

// The base is initialised before the members, so it reads options.client and copies loop before
// either parameter is moved from. Moving them earlier would leave the base with emptied values.
FetchRemoteConfig::FetchRemoteConfig(FetchRemoteConfigOptions options,
                                     std::shared_ptr<EventLoopExecutor> loop)
    : RemoteConfigClient(options.client, loop), m_Options(std::move(options)), m_Loop(std::move(loop)) {}

FetchRemoteConfig::~FetchRemoteConfig() {
    // Shut down while the members still exist, because callbacks posted to the loop capture a bare
    // this.
    m_Loop->Shutdown();
}

Task<DependencyStatus> FetchRemoteConfig::CheckAndFixDependenciesAsync() {
    Record("CheckAndFixDependencies");
    auto task = Task<DependencyStatus>::Create(m_Loop);
    const bool posted = m_Loop->Post([this, task] {
        // "none" counts as available here although StartTransfer fails it; a scheme such as "file"
        // is reported as invalid.
        if (Scheme() != "none" && Scheme() != "http" && Scheme() != "https") {
            Warn("Remote parameters can come from an http or https URL, or none; not " +
                 RedactedUrl(Source()));
            task.Complete(DependencyStatus::UnavailableInvalid);
        } else {
            task.Complete(DependencyStatus::Available);
        }
    });
    if (!posted) {
        // A loop that refuses the post will not run the lambda, so the task is settled here rather
        // than left pending.
        task.Cancel();
    }
    return task;
}

void FetchRemoteConfig::StartTransfer(const Task<NoValue>& task) {
    if (Scheme() != "http" && Scheme() != "https") {
        Finish(FailedFetch("a page fetches remote parameters over http or https only"), task);
        return;
    }
    FetchRequest request;
    request.url = Source();
    request.timeout = m_Options.timeout;
    request.maxBytes = m_Options.maxBodyBytes;
    m_Fetcher.Start(request, [this, task](const FetchAnswer& answer) { Finish(Outcome(answer), task); });
}

FetchOutcome FetchRemoteConfig::Outcome(const FetchAnswer& answer) const {
    switch (answer.end) {
    case FetchAnswer::End::Answered:
        // The browser follows redirects itself, so the downgrade shows only in the final address.
        // A move from http to https passes.
        if (Scheme() == "https" && UrlScheme(answer.finalUrl) == "http") {
            return FailedFetch("redirected from https to http");
        }
        return OutcomeOfAnswer(answer.status, answer.retryAfter, answer.body, Now());
    case FetchAnswer::End::TooLarge:
        return FailedFetch("the document is larger than " + std::to_string(m_Options.maxBodyBytes) +
                           " bytes");
    case FetchAnswer::End::TimedOut:
        return FailedFetch("no answer within " + std::to_string(m_Options.timeout.count()) + " ms");
    case FetchAnswer::End::Cancelled: {
        FetchOutcome canceled;
        canceled.kind = FetchOutcome::Kind::Canceled;
        canceled.error = "the client shut down";
        return canceled;
    }
    case FetchAnswer::End::Failed:
        break;
    }
    // Reached by a failed request, which keeps the fetcher's own reason when there is one.
    return FailedFetch(answer.error.empty() ? std::string("the request failed") : answer.error);
}

} // namespace pellmoor::browser
