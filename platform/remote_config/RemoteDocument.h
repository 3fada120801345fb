// The pieces of a remote configuration fetch that need no network: reading the parameter document
// (a JSON object of key to text), reading a Retry-After header, and the URL forms the client takes
// and logs. Kept apart from the transfer so each rule is checked on its own.
// Limits: Retry-After is honoured for at most a day, so a wrong server clock cannot switch the
// parameters off for the rest of a player's week. Dependencies: the engine's strict JSON reader.
#pragma once

#include "engine/io/Log.h" // RedactedUrl, for the address a fetch went to
#include "platform/remote_config/RemoteConfig.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace pellmoor {

inline constexpr std::chrono::hours kMaxRetryAfter{24};

// The parameters, or nullopt with the reason in `why`: not JSON (or duplicate keys, or not UTF-8),
// not an object, or a member whose value is not a text.
std::optional<ConfigValues> ParseRemoteDocument(std::string_view body, std::string& why);

// Delay seconds ("120") or an HTTP date ("Wed, 21 Oct 2037 07:28:00 GMT"), as the end time.
std::optional<std::chrono::system_clock::time_point>
ParseRetryAfter(std::string_view header, std::chrono::system_clock::time_point now);

// The scheme in lower case ("http", "file"), empty when the text has none.
std::string UrlScheme(std::string_view url);

// A file:// URL for a local path, made absolute, with every byte that is not plainly safe escaped.
std::string FileUrlFromPath(const std::filesystem::path& path);

} // namespace pellmoor
