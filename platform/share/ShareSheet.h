// The native share sheet, as the share button uses it: create a share request, set its title and its
// text, share. Sharing opens the system sheet and returns at once; the app neither waits for nor
// learns what the player does with it. A request carries no subject, files or target app.
// Backend: SimulatedShareSheet (the app); tests use it too, its effects are plain UI objects.
// Dependencies: none.
#pragma once

#include <string>

namespace pellmoor {

class ShareSheet;

class ShareRequest {
public:
    explicit ShareRequest(ShareSheet& sheet) : m_Sheet(&sheet) {}
    // The title shown on the system sheet.
    void SetTitle(std::string title) { m_Title = std::move(title); }
    // The text handed to the app the player picks.
    void SetText(std::string text) { m_Text = std::move(text); }
    const std::string& Title() const { return m_Title; }
    const std::string& Text() const { return m_Text; }
    // Opens the sheet with what was set; returns at once.
    void Share() const;

private:
    ShareSheet* m_Sheet;
    std::string m_Title;
    std::string m_Text;
};

class ShareSheet {
public:
    virtual ~ShareSheet() = default;
    ShareRequest CreateRequest() { return ShareRequest(*this); }
    virtual void Share(const ShareRequest& request) = 0;
};

inline void ShareRequest::Share() const {
    m_Sheet->Share(*this);
}

} // namespace pellmoor
