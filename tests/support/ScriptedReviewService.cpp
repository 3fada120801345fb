/*
 * Plays the review service from one State object that the service and each client it creates hold
 * together. Clients add to the counts and either complete an operation at once, when an answer is
 * set, or queue it. The test then ends queued operations through the service, whichever client
 * started them. State has no lock, so the service and its clients belong on one thread.
 */
#include "tests/support/ScriptedReviewService.h"

#include "engine/core/ServiceCalls.h"

namespace pellmoor {

struct ScriptedReviewService::State {
    ServiceCallLog* calls = nullptr;
    std::optional<ReviewErrorCode> requestAnswer;
    std::optional<ReviewErrorCode> launchAnswer;
    std::deque<AsyncOperation<ReviewInfoResult>> pendingRequests;
    std::deque<AsyncOperation<ReviewErrorCode>> pendingLaunches;
    std::vector<ReviewInfo> launches;
    size_t clients = 0;
    size_t requests = 0;
    // Advances on success only, so a failed request followed by a good one still hands out 1.
    std::uint64_t nextInfo = 1;

    void Record(const char* call, nlohmann::json args = nlohmann::json::object()) {
        if (calls != nullptr) {
            calls->Record("review", call, std::move(args));
        }
    }
    // Shared by the immediate and the waiting path, so numbers follow the order in which requests
    // succeed, not the order they were made.
    void FinishRequest(const AsyncOperation<ReviewInfoResult>& operation, ReviewErrorCode code) {
        ReviewInfoResult result;
        result.error = code;
        if (code == ReviewErrorCode::NoError) {
            result.info = ReviewInfo{nextInfo++};
        }
        operation.Complete(result);
    }
};

namespace {

// Holds State by shared pointer, so a client stays usable after the service that made it is gone.
class ScriptedClient final : public ReviewManager {
public:
    explicit ScriptedClient(std::shared_ptr<ScriptedReviewService::State> state)
        : m_State(std::move(state)) {}

    AsyncOperation<ReviewInfoResult> RequestReviewFlow() override {
        m_State->Record("RequestReviewFlow");
        ++m_State->requests;
        AsyncOperation<ReviewInfoResult> operation;
        if (m_State->requestAnswer) {
            m_State->FinishRequest(operation, *m_State->requestAnswer);
        } else {
            // The queue keeps a copy of the operation the caller receives; finishing that copy
            // later is what ends the caller's.
            m_State->pendingRequests.push_back(operation);
        }
        return operation;
    }

    AsyncOperation<ReviewErrorCode> LaunchReviewFlow(const ReviewInfo& info) override {
        m_State->Record("LaunchReviewFlow", {{"info", info.id}});
        // Noted before the outcome is known, so Launches() also lists launches that fail or still
        // wait.
        m_State->launches.push_back(info);
        AsyncOperation<ReviewErrorCode> operation;
        if (m_State->launchAnswer) {
            operation.Complete(*m_State->launchAnswer);
        } else {
            m_State->pendingLaunches.push_back(operation);
        }
        return operation;
    }

private:
    std::shared_ptr<ScriptedReviewService::State> m_State;
};

} // namespace

ScriptedReviewService::ScriptedReviewService(ServiceCallLog* calls) : m_State(std::make_shared<State>()) {
    m_State->calls = calls;
}

std::unique_ptr<ReviewManager> ScriptedReviewService::CreateClient() {
    m_State->Record("CreateClient");
    ++m_State->clients;
    return std::make_unique<ScriptedClient>(m_State);
}

// Applies to later requests only. Those already waiting stay queued until FinishRequest is called,
// even once an answer is set.
void ScriptedReviewService::AnswerRequestsWith(std::optional<ReviewErrorCode> code) {
    m_State->requestAnswer = code;
}

void ScriptedReviewService::AnswerLaunchesWith(std::optional<ReviewErrorCode> code) {
    m_State->launchAnswer = code;
}

bool ScriptedReviewService::FinishRequest(ReviewErrorCode code) {
    if (m_State->pendingRequests.empty()) {
        return false;
    }
    // Copied out because pop_front destroys the queued element. Popping before completing means a
    // handler that runs during completion and asks again joins a queue this operation has already
    // left.
    const auto operation = m_State->pendingRequests.front();
    m_State->pendingRequests.pop_front();
    m_State->FinishRequest(operation, code);
    return true;
}

bool ScriptedReviewService::FinishLaunch(ReviewErrorCode code) {
    if (m_State->pendingLaunches.empty()) {
        return false;
    }
    const auto operation = m_State->pendingLaunches.front();
    m_State->pendingLaunches.pop_front();
    // A launch yields just the code, so unlike a request it needs no result built and uses up no
    // number.
    operation.Complete(code);
    return true;
}

size_t ScriptedReviewService::ClientsCreated() const {
    return m_State->clients;
}

size_t ScriptedReviewService::Requests() const {
    return m_State->requests;
}

size_t ScriptedReviewService::PendingRequests() const {
    return m_State->pendingRequests.size();
}

size_t ScriptedReviewService::PendingLaunches() const {
    return m_State->pendingLaunches.size();
}

std::vector<ReviewInfo> ScriptedReviewService::Launches() const {
    return m_State->launches;
}

} // namespace pellmoor
