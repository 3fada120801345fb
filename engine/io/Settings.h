// Stored settings: the player's choices (music, language, ...) kept across runs in one small JSON file
// in the data folder. Every change goes straight to disk because a phone game can be killed at any time
// without warning; losing a toggled setting is the kind of bug players notice.
// Used from the game thread only.
#pragma once

#include "engine/io/Log.h"

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace pellmoor {

// $XDG_DATA_HOME/pellmoor, else $HOME/.local/share/pellmoor, else ./pellmoor-data.
std::string DefaultDataDir();

class Settings {
public:
    Settings(std::string dataDir, Log& log);

    // Far above what the game stores; a file past it is damaged, not read.
    static constexpr size_t kMaxSettingsBytes = 256 * 1024;

    // Replaces the values in memory with the stored ones. A missing file means a first run; a damaged
    // one (not JSON, values of the wrong types, too large) is set aside as settings.json.damaged (then
    // .damaged.1, ...) and the game starts from defaults. One that cannot be read (no permission, not
    // a regular file) is left where it is and never replaced in this run: the game runs on defaults.
    void Load();

    // A key holds one type at a time; asking for the other type gives the default.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    void SetInt(std::string_view key, int value);
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    // Texts must be valid UTF-8 (so are keys); anything else is refused with a warning rather than
    // stored in a form the next run would read back differently.
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes even when nothing changed; the setters already write whenever a value changes. A write
    // that fails warns once; later failures stay quiet until a write succeeds again.
    void Save();

    nlohmann::json ToJson() const;
    const std::string& FilePath() const { return m_FilePath; }
    // How often this object has changed the files of its folder (a write, or a damaged file set
    // aside), so whoever mirrors the folder elsewhere knows when to look.
    std::uint64_t FileChanges() const { return m_FileChanges; }

    // Testing hook: every later write stops after this many bytes of the temporary file, as if the game
    // died right there.
    void SimulateCrashOnWrites(std::optional<size_t> afterBytes) { m_CrashAfterBytes = afterBytes; }

private:
    using Value = std::variant<int, std::string>;

    void SetValue(std::string_view key, Value value);
    void Persist();
    void SetAside(const std::string& reason);

    std::uint64_t m_FileChanges = 0;
    std::string m_DataDir;
    std::string m_FilePath;
    Log& m_Log;
    std::map<std::string, Value, std::less<>> m_Values;
    std::optional<size_t> m_CrashAfterBytes;
    // Set by a failed write, cleared by the next good one: a read-only folder is worth one warning,
    // not one for every tap on the music switch.
    bool m_SaveFailing = false;
    // Set when the file is there but could not be read: saving would overwrite values never seen.
    bool m_LeaveFileAlone = false;
};

} // namespace pellmoor
