// The page's own services behind the game's interfaces: the clipboard, the share sheet and opening
// a link, each through the browser (the page script's `pellmoorPage`, app/page/site/page.js), and
// the stored data folder kept in the browser's persistent storage.
// Dependencies: the page (emscripten); the stand-in share sheet as the fallback.
#pragma once

#include "platform/share/Clipboard.h"
#include "platform/share/ShareSheet.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace pellmoor {
class Engine;
class Log;
class SimulatedShareSheet;
} // namespace pellmoor

namespace pellmoor::browser {

// navigator.clipboard where the page may write to it.
class PageClipboard final : public Clipboard {
public:
    explicit PageClipboard(Log& log) : m_Log(log) {}
    bool SetText(std::string_view text) override;

private:
    Log& m_Log;
};

// The browser's own share sheet (title and text as given) where it has one, else the in-game sheet.
// Both record the call as the desktop does.
class PageShareSheet final : public ShareSheet {
public:
    PageShareSheet(Engine& engine, SimulatedShareSheet& fallback, bool useNative)
        : m_Engine(engine), m_Fallback(fallback), m_UseNative(useNative) {}
    void Share(const ShareRequest& request) override;

private:
    Engine& m_Engine;
    SimulatedShareSheet& m_Fallback;
    bool m_UseNative;
};

// Opens an address the game accepted in a new tab, with no handle back to this page.
void OpenInNewTab(const std::string& url);

// The data folder (settings.json and what is set aside beside it) in the browser's persistent
// storage, one entry per file under "pellmoor/data/<name>". The page script writes the entries
// back into the folder before the program starts; Sync stores what changed since it last ran,
// after every frame and when the page goes away. A write the browser refuses (storage full,
// storage off) is logged once until one succeeds again; the game goes on with its files in memory.
class StoredFolder {
public:
    // Made before anything reads the folder, so it knows what the page put back.
    explicit StoredFolder(std::string folder);
    // Looks at the folder only when `fileChanges` (Settings::FileChanges) moved since the last look,
    // or when the browser refused the last store; most frames change nothing.
    void Sync(Log& log, std::uint64_t fileChanges);

private:
    struct Seen {
        std::uint64_t inode = 0;
        std::uintmax_t size = 0;
        std::int64_t modified = 0;
        bool operator==(const Seen&) const = default;
    };
    std::map<std::string, Seen> Scan() const;

    std::string m_Folder;
    std::map<std::string, Seen> m_Stored;
    bool m_Refused = false;
    std::optional<std::uint64_t> m_LookedAt; // the file changes the last look saw
};

} // namespace pellmoor::browser
