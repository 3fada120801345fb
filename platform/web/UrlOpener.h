// Opening a URL in the store or the system browser. The game asks through the UrlOpener interface;
// the backend here is a stand-in: it checks the address and records the call for the driver's
// `services`, and launches nothing. Only http, https and the app stores' own schemes are accepted;
// anything else (file, javascript, a bare word) is refused with a log line, so a bad remote link can
// never make the game open something local.
// Depends on the engine only (log and service-call record); no SDL.
#pragma once

#include <string_view>

namespace pellmoor {

class Engine;

// Whether `url` has a scheme we open (case-insensitive) and something after "scheme://".
bool IsOpenableUrl(std::string_view url);

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // True when the address was handed on; false when it was refused.
    virtual bool OpenURL(std::string_view url) = 0;
};

class RecordingUrlOpener final : public UrlOpener {
public:
    explicit RecordingUrlOpener(Engine& engine) : m_Engine(engine) {}
    bool OpenURL(std::string_view url) override;

private:
    Engine& m_Engine;
};

} // namespace pellmoor
