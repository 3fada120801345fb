// Everything the desktop's main keeps on its stack, kept here until the game quits: a page's main
// returns to the browser while the game goes on. The launch wiring is the desktop's (Launch.h),
// with the page's own remote parameters, clipboard, share sheet, links and picture download; the
// window is SDL's in the page's canvas, and the page's keyboard and stored folder come with it.
// Limits: one per page. Dependencies: the page's backends (platform/browser), the window layer.
#pragma once

#include "app/launch/Launch.h"
#include "engine/driver/Driver.h"
#include "game/content/Content.h"
#include "game/content/DeckReading.h"
#include "platform/browser/PageKeyboard.h"
#include "platform/browser/PageServices.h"
#include "platform/sdl/window/GameWindow.h"

#include <optional>
#include <string>
#include <string_view>

namespace pellmoor {

// Where the page's files are in the program's own file system.
inline constexpr const char* kPageContentDir = "/content";
inline constexpr const char* kPageDataDir = "/data";

class BrowserGame final : public DriverHost {
public:
    // `content` may be an outline (LoadContentOutline): its question lists are read in the frames
    // that follow the first (DeckReading).
    BrowserGame(const LaunchOptions& options, GameContent content, bool outline,
                const PlatformSettingsResult& platform, bool driverMode);
    ~BrowserGame() override;

    std::optional<std::string> Open() { return m_Window.Open(); }
    bool Start(const LaunchOptions& options);
    bool DriverMode() const { return m_DriverMode; }
    // Also when a question list turned out faulty, which ends the game as a faulty launch does.
    bool HasQuit() const { return m_Launch.GetEngine().HasQuit() || !m_ContentFault.empty(); }
    const std::string& ContentFault() const { return m_ContentFault; }

    // One frame with what the page's keyboard typed since the last, then what follows a frame.
    void RunFrame(const FrameInput& input) override;
    std::optional<std::string> Screenshot(const std::string& path) override { return m_Window.SavePng(path); }

    std::string Drive(std::string_view line) { return Driver::Serialize(m_Driver.Execute(line)); }
    bool DriverFinished() const { return m_Driver.Finished(); }

    browser::PageKeyboard& Keyboard() { return m_Keyboard; }
    // Whether an interactable text field is under a point of the canvas element (CSS pixels).
    bool FieldAt(float x, float y);
    void SyncStorage();

private:
    bool m_DriverMode;
    browser::StoredFolder m_Stored;
    GameContent m_Content;
    DeckReading m_Deck;
    std::string m_ContentFault;
    Launch m_Launch;
    sdl::GameWindow m_Window;
    browser::PageKeyboard m_Keyboard;
    Driver m_Driver;
};

} // namespace pellmoor
