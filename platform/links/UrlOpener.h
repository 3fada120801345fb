// Opening a URL in the store or the system browser. The game asks through the UrlOpener interface;
// the backend here is a stand-in: it checks the address and records the call for the driver's
// `services`, and launches nothing unless its front end can (a page opens a new tab). Only http, https and
// the app stores' own schemes are accepted; anything else (file, javascript, a bare word) is refused with a
// log line, so a bad remote link can never make the game open something local. Depends on the engine only
// (log and service-call record); no SDL.
#pragma once

#include <functional>
#include <string>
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

// `launch`, when given, is how an accepted address is really opened (a browser's new tab).
class RecordingUrlOpener final : public UrlOpener {
public:
    explicit RecordingUrlOpener(Engine& engine, std::function<void(const std::string&)> launch = {})
        : m_Engine(engine), m_Launch(std::move(launch)) {}
    bool OpenURL(std::string_view url) override;

private:
    Engine& m_Engine;
    std::function<void(const std::string&)> m_Launch;
};

} // namespace pellmoor
