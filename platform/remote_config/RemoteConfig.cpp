// Dependency status names and the typed reads of remote values, as the mobile clients convert them.
// Dependencies: the standard library only.
#include "platform/remote_config/RemoteConfig.h"

#include <array>
#include <charconv>
#include <utility>

namespace pellmoor {

namespace {

// Only `text` is folded, and only for ASCII letters, so `lower` has to be lower case already:
// "YES" matches "yes", but a table word spelled "Yes" could never match.
bool EqualsIgnoringCase(std::string_view text, std::string_view lower) {
    if (text.size() != lower.size()) {
        return false;
    }
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
        if (c != lower[i]) {
            return false;
        }
    }
    return true;
}

bool IsOneOf(std::string_view text, const std::array<std::string_view, 6>& words) {
    for (const std::string_view word : words) {
        if (EqualsIgnoringCase(text, word)) {
            return true;
        }
    }
    return false;
}

} // namespace

std::string_view DependencyStatusName(DependencyStatus status) {
    switch (status) {
    case DependencyStatus::Available:
        return "Available";
    case DependencyStatus::UnavailableDisabled:
        return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid:
        return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing:
        return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission:
        return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdateRequired:
        return "UnavailableUpdateRequired";
    case DependencyStatus::UnavailableUpdating:
        return "UnavailableUpdating";
    case DependencyStatus::UnavailableOther:
        return "UnavailableOther";
    }
    // Reached only by a value that is none of the enumerators, such as a cast integer. With no
    // default label above, a compiler can still point out an enumerator the switch lacks.
    return "UnavailableOther";
}

// The base class is initialised before the members, so the message copies `key` before it is moved
// into m_Key.
ConfigValueError::ConfigValueError(std::string key, std::string text, std::string_view wanted)
    : std::runtime_error("remote parameter " + key + " is not " + std::string(wanted)), m_Key(std::move(key)),
      m_Text(std::move(text)), m_Wanted(wanted) {}

ConfigValue::ConfigValue(std::string key, std::string text, ValueSource source)
    : m_Key(std::move(key)), m_Text(std::move(text)), m_Source(source) {}

bool ConfigValue::BooleanValue() const {
    static constexpr std::array<std::string_view, 6> kTrue{"1", "true", "t", "yes", "y", "on"};
    static constexpr std::array<std::string_view, 6> kFalse{"0", "false", "f", "no", "n", "off"};
    // Empty text is false whatever its source, unlike in LongValue. Words match whole and
    // untrimmed, so " true" and "2" both end in the throw.
    if (m_Text.empty() || IsOneOf(m_Text, kFalse)) {
        return false;
    }
    if (IsOneOf(m_Text, kTrue)) {
        return true;
    }
    throw ConfigValueError(m_Key, m_Text, "a boolean");
}

std::int64_t ConfigValue::LongValue() const {
    // Returns before any parsing, as the empty text of a missing key would throw below; empty text
    // with the remote source does throw.
    if (m_Source == ValueSource::Static) {
        return 0;
    }
    std::string_view digits = m_Text;
    // from_chars takes a minus but not a plus; a lone sign must still fail.
    if (digits.size() > 1 && digits.front() == '+' && digits[1] != '-') {
        // "+5" goes on as "5", while "+" and "+-5" keep their plus and so fail in from_chars.
        digits.remove_prefix(1);
    }
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // from_chars stops at the first character it cannot use: "12ab" yields 12 with `end` at the
    // "a", so only the comparison with the text's end rejects it. A number too large for 64 bits
    // comes back through `error`.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
        throw ConfigValueError(m_Key, m_Text, "an integer");
    }
    return value;
}

} // namespace pellmoor
