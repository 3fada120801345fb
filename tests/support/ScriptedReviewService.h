// A review service for tests: every call is counted (and recorded as service "review" when given a
// record), and each operation either ends at once with a set code or waits, in call order, until
// the test finishes it. Successful requests hand out review information numbered 1, 2, ...
// Dependencies: the engine's asynchronous operation type and service-call record.
#pragma once

#include "platform/review/ReviewService.h"

#include <deque>
#include <memory>
#include <optional>
#include <vector>

namespace pellmoor {

class ServiceCallLog;

class ScriptedReviewService final : public ReviewService {
public:
    explicit ScriptedReviewService(ServiceCallLog* calls = nullptr);
    std::unique_ptr<ReviewManager> CreateClient() override;

    // Unset: operations wait for Finish*.
    void AnswerRequestsWith(std::optional<ReviewErrorCode> code);
    void AnswerLaunchesWith(std::optional<ReviewErrorCode> code);
    // The oldest waiting operation ends with `code`; false when none waits.
    bool FinishRequest(ReviewErrorCode code);
    bool FinishLaunch(ReviewErrorCode code);

    size_t ClientsCreated() const;
    size_t Requests() const;
    size_t PendingRequests() const;
    size_t PendingLaunches() const;
    // The review information of every launch, in order.
    std::vector<ReviewInfo> Launches() const;

    struct State;

private:
    std::shared_ptr<State> m_State;
};

} // namespace pellmoor
