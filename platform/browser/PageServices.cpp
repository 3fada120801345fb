// The page's clipboard, share sheet, links and stored files (PageServices.h).
#include "platform/browser/PageServices.h"

#include "engine/core/Engine.h"
#include "engine/core/ServiceCalls.h"
#include "engine/io/Log.h"
#include "platform/share/SimulatedShareSheet.h"

#include <emscripten.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <system_error>

namespace pellmoor::browser {

namespace {

// Passes clipboard, sharing and link requests to the page script, and mirrors the data folder into
// browser storage. StoredFolder compares a fresh scan of the folder with m_Stored, its record of
// what storage holds, then stores what differs and forgets what is gone. The strings passed to the
// script are decoded during the call, so temporaries are enough.
EM_JS(int, pellmoor_page_copy, (const char* text),
      { return Module.pellmoorPage.copy(UTF8ToString(text)) ? 1 : 0; });

EM_JS(int, pellmoor_page_can_share, (), { return Module.pellmoorPage.canShare() ? 1 : 0; });

EM_JS(void, pellmoor_page_share, (const char* title, const char* text),
      { Module.pellmoorPage.share(UTF8ToString(title), UTF8ToString(text)); });

EM_JS(void, pellmoor_page_open, (const char* url), { Module.pellmoorPage.open(UTF8ToString(url)); });

// Empty when stored, else the browser's reason.
EM_JS(char*, pellmoor_page_store, (const char* key, const unsigned char* bytes, int size), {
    return Module.pellmoorPage.toC(
        Module.pellmoorPage.store(UTF8ToString(key), HEAPU8.slice(bytes, bytes + size)));
});

EM_JS(void, pellmoor_page_forget, (const char* key), { Module.pellmoorPage.forget(UTF8ToString(key)); });

// A file of exactly 1048576 bytes is still stored; one byte more and Scan leaves it out, so Sync
// also forgets any entry it had.
constexpr std::uintmax_t kLargestStored = 1024 * 1024;

std::string KeyFor(const std::string& name) {
    return "pellmoor/data/" + name;
}

} // namespace

bool PageClipboard::SetText(std::string_view text) {
    // A string_view need not end in a null, which the script's decoding relies on, hence the copy.
    if (pellmoor_page_copy(std::string(text).c_str()) == 0) {
        m_Log.Warning("The browser's clipboard did not take the text");
        return false;
    }
    return true;
}

void PageShareSheet::Share(const ShareRequest& request) {
    // With m_UseNative off the browser is not even asked, so its abilities cannot change the
    // result.
    if (!m_UseNative || pellmoor_page_can_share() == 0) {
        m_Fallback.Share(request);
        return;
    }
    m_Engine.ServiceCalls().Record("share", "Share", {{"title", request.Title()}, {"text", request.Text()}});
    pellmoor_page_share(request.Title().c_str(), request.Text().c_str());
}

void OpenInNewTab(const std::string& url) {
    pellmoor_page_open(url.c_str());
}

StoredFolder::StoredFolder(std::string folder) : m_Folder(std::move(folder)) {
    // What the page wrote back at start is stored already.
    m_Stored = Scan();
}

// Takes regular files directly in the folder, keyed by bare name. A folder that cannot be opened
// gives an empty map, not an exception.
std::map<std::string, StoredFolder::Seen> StoredFolder::Scan() const {
    std::map<std::string, Seen> found;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(m_Folder, ec)) {
        struct stat info {};
        if (::stat(entry.path().c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
            static_cast<std::uintmax_t>(info.st_size) > kLargestStored) {
            continue;
        }
        // A rewrite goes through a new file renamed into place, so its inode changes even when the
        // size and the millisecond clock do not.
        found[entry.path().filename().string()] = {static_cast<std::uint64_t>(info.st_ino),
                                                   static_cast<std::uintmax_t>(info.st_size),
                                                   static_cast<std::int64_t>(info.st_mtime)};
    }
    return found;
}

void StoredFolder::Sync(Log& log, std::uint64_t fileChanges) {
    // m_LookedAt starts empty and equals no number, so the first call always scans. After a
    // refusal the scan repeats even with the counter unchanged, which is what retries the store.
    if (m_LookedAt == fileChanges && !m_Refused) {
        return;
    }
    m_LookedAt = fileChanges;
    const std::map<std::string, Seen> now = Scan();
    if (now == m_Stored) {
        return;
    }
    bool failed = false;
    std::string why;
    for (const auto& [name, seen] : now) {
        const auto stored = m_Stored.find(name);
        if (stored != m_Stored.end() && stored->second == seen) {
            continue;
        }
        std::ifstream in(std::filesystem::path(m_Folder) / name, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The script returns a heap string that this side owns; it is copied into reason and freed
        // before the branch, so neither path leaks it.
        char* refused =
            pellmoor_page_store(KeyFor(name).c_str(), reinterpret_cast<const unsigned char*>(bytes.data()),
                                static_cast<int>(bytes.size()));
        const std::string reason = refused != nullptr ? refused : "";
        std::free(refused);
        if (!reason.empty()) {
            // m_Stored keeps its old record for this file, so the next scan still sees a
            // difference and tries again. The remaining files get their turn, and why ends up with
            // the last reason.
            failed = true;
            why = reason;
            continue;
        }
        m_Stored[name] = seen;
    }
    // Compares names only, so a refused file that still exists keeps its earlier entry. For a
    // rename from a to b, b is stored before a is forgotten.
    for (auto it = m_Stored.begin(); it != m_Stored.end();) {
        if (now.find(it->first) == now.end()) {
            pellmoor_page_forget(KeyFor(it->first).c_str());
            it = m_Stored.erase(it);
        } else {
            ++it;
        }
    }
    if (failed && !m_Refused) {
        log.Warning("The browser did not keep the stored settings (" + why +
                    "); they last until the page closes");
    }
    // Set after the warning, which needs the previous run's value: failures in three runs in a row
    // log once.
    m_Refused = failed;
}

} // namespace pellmoor::browser
