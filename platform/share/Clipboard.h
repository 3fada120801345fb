// The system clipboard, as the share sheet's "Copy" control uses it. The window hands in SDL's
// clipboard (platform/sdl/SdlClipboard); a headless run has no system clipboard, so it keeps the
// text and records the call as service "clipboard", call "SetText", for the driver's `services`.
// Dependencies: the engine's service-call record.
#pragma once

#include <string>
#include <string_view>

namespace pellmoor {

class ServiceCallLog;

class Clipboard {
public:
    virtual ~Clipboard() = default;
    // False when the system would not take the text.
    virtual bool SetText(std::string_view text) = 0;
};

class RecordingClipboard final : public Clipboard {
public:
    explicit RecordingClipboard(ServiceCallLog* calls = nullptr) : m_Calls(calls) {}
    bool SetText(std::string_view text) override;
    const std::string& Text() const { return m_Text; }

private:
    ServiceCallLog* m_Calls;
    std::string m_Text;
};

} // namespace pellmoor
