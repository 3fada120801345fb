/*
 * Keeps the last text set and, when given a call log, records the call there too.
 */
#include "platform/share/Clipboard.h"

#include "engine/core/ServiceCalls.h"

namespace pellmoor {

bool RecordingClipboard::SetText(std::string_view text) {
    m_Text = std::string(text);
    if (m_Calls != nullptr) {
        m_Calls->Record("clipboard", "SetText", {{"text", m_Text}});
    }
    return true;
}

} // namespace pellmoor
