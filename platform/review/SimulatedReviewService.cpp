/*
 * Plays the store's side of a review: each call is recorded, a timed routine is started, and the
 * caller gets back an operation that is still open. When the wait ends, the callback completes
 * that operation with the configured outcome or, for a successful launch, shows the dialog and
 * leaves completion to its closing. Core holds all the state, and the service, its clients and the
 * waiting callbacks share ownership of it. Core keeps only a reference to the engine, so the
 * engine must outlive them all.
 */
#include "platform/review/SimulatedReviewService.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "platform/device/Device.h"
#include "platform/review/ReviewDialog.h"

#include <array>
#include <functional>
#include <nlohmann/json.hpp>

namespace pellmoor {

namespace {

constexpr const char* kService = "review";

// Runs the simulation's delays on game time, so headless runs are exact.
class ReviewServiceClock final : public Component {
public:
    // Both parameters are taken by value because the routine suspends: a reference could dangle by
    // the time the wait ends.
    Routine After(double seconds, std::function<void()> callback) {
        co_await WaitSeconds(seconds);
        callback();
    }
};

// The dialog's texts in the device's language, English for any other.
ReviewDialogTexts TextsFor(const Engine& engine, std::string title) {
    struct Row {
        const char* language;
        const char* message;
        const char* notNow;
        const char* thanks;
    };
    static constexpr std::array<Row, 6> kRows{{
        {"English", "Enjoying the game? Tap a star to rate it.", "Not now", "Thanks for your rating!"},
        {"Spanish", "¿Te gusta el juego? Toca una estrella para valorarlo.", "Ahora no",
         "¡Gracias por tu valoración!"},
        {"Portuguese", "Está gostando do jogo? Toque numa estrela para avaliá-lo.", "Agora não",
         "Obrigado pela avaliação!"},
        {"German", "Gefällt dir das Spiel? Tippe auf einen Stern, um es zu bewerten.", "Nicht jetzt",
         "Danke für deine Bewertung!"},
        {"French", "Le jeu te plaît ? Touche une étoile pour le noter.", "Plus tard", "Merci pour ta note !"},
        {"Italian", "Ti piace il gioco? Tocca una stella per valutarlo.", "Non ora",
         "Grazie per la valutazione!"},
    }};
    const Device* device = engine.Service<Device>();
    const std::string language = device != nullptr ? device->SystemLanguage() : std::string("English");
    // Starts at English and moves only on an exact name match: "German" selects the fourth row,
    // while "Dutch" matches none and stays on the first.
    const Row* row = &kRows[0];
    for (const Row& candidate : kRows) {
        if (language == candidate.language) {
            row = &candidate;
        }
    }
    // The order follows the fields of ReviewDialogTexts; swapping two would still compile and show
    // the wrong text.
    return {std::move(title), row->message, row->notNow, row->thanks};
}

} // namespace

// Must be owned by a shared_ptr, since Request and Launch call shared_from_this to keep it alive
// until their callbacks have run.
struct SimulatedReviewService::Core : std::enable_shared_from_this<Core> {
    Core(Engine& owner, ReviewSimulation simulation, std::string name)
        : engine(owner), settings(simulation), appName(std::move(name)) {}

    void Record(const char* call, nlohmann::json args = nlohmann::json::object()) {
        engine.ServiceCalls().Record(kService, call, std::move(args));
    }

    // The clock object is made on first use and again if its handle no longer resolves. It
    // survives scene loads, so a wait begun in one scene can finish in another.
    void After(double seconds, std::function<void()> callback) {
        ReviewServiceClock* live = clock.Get();
        if (live == nullptr) {
            SceneObject* object = engine.CreateObject("ReviewService");
            engine.MarkSurviving(object);
            live = object->AddComponent<ReviewServiceClock>();
            clock = Handle<ReviewServiceClock>(live);
        }
        live->StartRoutine(live->After(seconds, std::move(callback)));
    }

    AsyncOperation<ReviewInfoResult> Request() {
        Record("RequestReviewFlow");
        AsyncOperation<ReviewInfoResult> operation;
        const ReviewErrorCode outcome = settings.request.outcome;
        // The callback completes its own copy of the operation, which shares its result with the
        // one returned below.
        After(settings.request.seconds, [self = shared_from_this(), operation, outcome] {
            ReviewInfoResult result;
            result.error = outcome;
            if (outcome == ReviewErrorCode::NoError) {
                // Ids are handed out on completion, not on request: the first success gets 1, the
                // next 2, and a failed request uses none.
                result.info = ReviewInfo{self->nextInfo++};
            }
            operation.Complete(result);
        });
        return operation;
    }

    // The info is only written to the call record; the outcome does not depend on it.
    AsyncOperation<ReviewErrorCode> Launch(const ReviewInfo& info) {
        Record("LaunchReviewFlow", {{"info", info.id}});
        AsyncOperation<ReviewErrorCode> operation;
        const ReviewErrorCode outcome = settings.launch.outcome;
        After(settings.launch.seconds, [self = shared_from_this(), operation, outcome] {
            if (outcome != ReviewErrorCode::NoError) {
                operation.Complete(outcome);
                return;
            }
            // Checked after the wait rather than at the call, so of two launches waiting together,
            // the first to finish shows the dialog and the other ends here. Nothing resets this
            // handle by hand; it has to test false once the dialog's object is gone.
            if (self->dialog) {
                operation.Complete(ReviewErrorCode::NoError);
                return;
            }
            self->dialog = Handle<SceneObject>(
                ShowReviewDialog(self->engine, TextsFor(self->engine, self->appName),
                                 [operation] { operation.Complete(ReviewErrorCode::NoError); }));
        });
        return operation;
    }

    Engine& engine;
    ReviewSimulation settings;
    std::string appName;
    Handle<ReviewServiceClock> clock;
    Handle<SceneObject> dialog;
    // Starting at 1 keeps the first id apart from a default ReviewInfo, whose id is 0.
    std::uint64_t nextInfo = 1;
};

namespace {

// Defined after Core because its methods call into it and need the complete type.
class SimulatedClient final : public ReviewManager {
public:
    explicit SimulatedClient(std::shared_ptr<SimulatedReviewService::Core> core) : m_Core(std::move(core)) {}
    AsyncOperation<ReviewInfoResult> RequestReviewFlow() override { return m_Core->Request(); }
    AsyncOperation<ReviewErrorCode> LaunchReviewFlow(const ReviewInfo& info) override {
        return m_Core->Launch(info);
    }

private:
    std::shared_ptr<SimulatedReviewService::Core> m_Core;
};

} // namespace

SimulatedReviewService::SimulatedReviewService(Engine& engine, ReviewSimulation settings, std::string appName)
    : m_Core(std::make_shared<Core>(engine, settings, std::move(appName))) {}

// Releases only the service's share of Core; clients and pending callbacks may keep it alive
// longer.
SimulatedReviewService::~SimulatedReviewService() = default;

std::unique_ptr<ReviewManager> SimulatedReviewService::CreateClient() {
    m_Core->Record("CreateClient");
    return std::make_unique<SimulatedClient>(m_Core);
}

} // namespace pellmoor
