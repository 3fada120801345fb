#include "engine/io/Settings.h"

#include "engine/io/AtomicFile.h"
#include "engine/io/JsonText.h"
#include "engine/io/Utf8.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <system_error>
#include <unistd.h>

namespace pellmoor {

namespace {

const char* NonEmptyEnv(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0' ? value : nullptr;
}

bool Exists(const std::string& path) {
    std::error_code ignored;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ignored));
}

} // namespace

std::string DefaultDataDir() {
    // The XDG rules say a relative XDG_DATA_HOME is invalid and must be ignored.
    if (const char* xdg = NonEmptyEnv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
        return std::string(xdg) + "/pellmoor";
    }
    if (const char* home = NonEmptyEnv("HOME")) {
        return std::string(home) + "/.local/share/pellmoor";
    }
    return "./pellmoor-data";
}

Settings::Settings(std::string dataDir, Log& log)
    : m_DataDir(std::move(dataDir)),
      m_FilePath((std::filesystem::path(m_DataDir) / "settings.json").string()), m_Log(log) {}

void Settings::Load() {
    m_Values.clear();
    // A temporary file only survives a write that died before its rename, so the real file still holds
    // the last complete values and the leftover is just noise.
    ::unlink(AtomicTempPath(m_FilePath).c_str());

    m_LeaveFileAlone = false;
    const ReadResult read = ReadWholeFile(m_FilePath, kMaxSettingsBytes);
    if (read.status == ReadStatus::Missing) {
        return;
    }
    if (read.status == ReadStatus::TooLarge) {
        SetAside(read.error);
        return;
    }
    if (read.status == ReadStatus::Failed) {
        // Unreadable is not the same as damaged (it may be a permission slip, or a FIFO someone put
        // there), so it stays where it is, and no save replaces what it may still hold.
        m_LeaveFileAlone = true;
        m_Log.Warning("Could not read stored settings " + m_FilePath + " (" + read.error +
                      "); starting from defaults, and the file is left as it is");
        return;
    }

    const JsonDocument document = ParseJsonDocument(read.bytes);
    if (!document.error.empty()) {
        SetAside(document.error);
        return;
    }
    if (!document.value.is_object()) {
        SetAside("expected an object, found " + DescribeJsonValue(document.value));
        return;
    }
    // Only this class writes the file, so one value of a type we never write means someone or
    // something else edited it; trusting the rest of such a file would be guesswork.
    std::map<std::string, Value, std::less<>> values;
    for (const auto& [key, value] : document.value.items()) {
        if (value.is_string()) {
            values.emplace(key, value.get<std::string>());
            continue;
        }
        if (!value.is_number_integer()) {
            SetAside("value of " + QuotedText(key) + " is " + DescribeJsonValue(value) +
                     ", expected a whole number or a text");
            return;
        }
        const bool fits =
            value.is_number_unsigned()
                ? value.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int>::max())
                : value.get<int64_t>() >= std::numeric_limits<int>::min() &&
                      value.get<int64_t>() <= std::numeric_limits<int>::max();
        if (!fits) {
            SetAside("value of " + QuotedText(key) + " is " + value.dump() +
                     ", which does not fit a 32-bit whole number");
            return;
        }
        values.emplace(key, value.get<int>());
    }
    m_Values = std::move(values);
}

void Settings::SetAside(const std::string& reason) {
    // Keep every damaged copy: an earlier one may be the only evidence of what went wrong.
    std::string target = m_FilePath + ".damaged";
    for (int suffix = 1; Exists(target); ++suffix) {
        target = m_FilePath + ".damaged." + std::to_string(suffix);
    }
    if (::rename(m_FilePath.c_str(), target.c_str()) != 0) {
        m_Log.Warning("Stored settings " + m_FilePath + " were damaged (" + reason +
                      "); could not move them aside (" + std::strerror(errno) + "), starting from defaults");
        return;
    }
    SyncFolder(m_DataDir);
    ++m_FileChanges;
    m_Log.Warning("Stored settings " + m_FilePath + " were damaged (" + reason + "); moved to " + target +
                  " and starting from defaults");
}

int Settings::GetInt(std::string_view key, int defaultValue) const {
    const auto found = m_Values.find(key);
    if (found == m_Values.end()) {
        return defaultValue;
    }
    const int* value = std::get_if<int>(&found->second);
    return value != nullptr ? *value : defaultValue;
}

std::string Settings::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto found = m_Values.find(key);
    if (found == m_Values.end()) {
        return std::string(defaultValue);
    }
    const std::string* value = std::get_if<std::string>(&found->second);
    return value != nullptr ? *value : std::string(defaultValue);
}

void Settings::SetInt(std::string_view key, int value) {
    SetValue(key, value);
}

void Settings::SetString(std::string_view key, std::string_view value) {
    if (!IsValidUtf8(value)) {
        m_Log.Warning("Setting " + QuotedText(key) + " was given a text that is not valid UTF-8; not stored");
        return;
    }
    SetValue(key, std::string(value));
}

void Settings::SetValue(std::string_view key, Value value) {
    if (!IsValidUtf8(key)) {
        m_Log.Warning("Setting key " + QuotedText(key) + " is not valid UTF-8; not stored");
        return;
    }
    const auto found = m_Values.find(key);
    if (found != m_Values.end()) {
        if (found->second == value) {
            return;
        }
        found->second = std::move(value);
    } else {
        m_Values.emplace(std::string(key), std::move(value));
    }
    Persist();
}

bool Settings::HasKey(std::string_view key) const {
    return m_Values.find(key) != m_Values.end();
}

void Settings::DeleteKey(std::string_view key) {
    const auto found = m_Values.find(key);
    if (found == m_Values.end()) {
        return;
    }
    m_Values.erase(found);
    Persist();
}

void Settings::DeleteAll() {
    if (m_Values.empty()) {
        return;
    }
    m_Values.clear();
    Persist();
}

void Settings::Save() {
    Persist();
}

nlohmann::json Settings::ToJson() const {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [key, value] : m_Values) {
        std::visit([&, &key = key](const auto& v) { out[key] = v; }, value);
    }
    return out;
}

void Settings::Persist() {
    // The values in memory stay either way: the player keeps their choice for this run even when the
    // disk is full or the folder is read-only.
    if (m_LeaveFileAlone) {
        return;
    }
    std::error_code error;
    if (!m_DataDir.empty()) {
        std::filesystem::create_directories(m_DataDir, error);
    }
    const std::string bytes = ToJson().dump() + "\n";
    std::string failure;
    if (error) {
        failure = "Could not save settings: cannot create folder " + m_DataDir + " (" + error.message() + ")";
    } else if (bytes.size() > kMaxSettingsBytes) {
        // The next launch would refuse such a file, so the last one it can read stays.
        failure = "Could not save settings to " + m_FilePath + " (they would be larger than " +
                  std::to_string(kMaxSettingsBytes) + " bytes)";
    } else if (std::string why = WriteFileAtomically(m_FilePath, bytes, m_CrashAfterBytes); !why.empty()) {
        failure = "Could not save settings to " + m_FilePath + " (" + why + ")";
    }
    if (failure.empty()) {
        ++m_FileChanges;
        if (m_SaveFailing) {
            m_Log.Info("Stored settings are saved again to " + m_FilePath);
        }
        m_SaveFailing = false;
        return;
    }
    if (!m_SaveFailing) {
        m_Log.Warning(failure + "; the values are kept for this run, and further failures are not reported");
    }
    m_SaveFailing = true;
}

} // namespace pellmoor
