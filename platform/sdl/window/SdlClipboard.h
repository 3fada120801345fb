// The system clipboard through SDL, for the window's share sheet. SDL's clipboard needs the video
// subsystem, which the window has started by the time anyone can press "Copy".
// Limits: text only. Dependencies: SDL2 (video).
#pragma once

#include "platform/share/Clipboard.h"

namespace pellmoor {
class Log;
}

namespace pellmoor::sdl {

class SdlClipboard final : public Clipboard {
public:
    explicit SdlClipboard(Log& log) : m_Log(log) {}
    bool SetText(std::string_view text) override;

private:
    Log& m_Log;
};

} // namespace pellmoor::sdl
