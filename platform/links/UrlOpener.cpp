/*
 * Checks whether an address may be opened and passes accepted ones to the launcher given at
 * construction. OpenURL records the request first, so refused addresses are on record too, then
 * lets IsOpenableUrl decide from the scheme and characters, logs the outcome and calls the
 * launcher if there is one.
 */
#include "platform/links/UrlOpener.h"

#include "engine/core/Engine.h"
#include "engine/io/Log.h"
#include "engine/io/Utf8.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace pellmoor {

namespace {

// The web, the Android store and the iOS store.
constexpr std::array<std::string_view, 5> kSchemes{"http", "https", "market", "itms-apps", "itms-appss"};

bool SameLetters(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

bool IsOpenableUrl(std::string_view url) {
    const size_t separator = url.find("://");
    if (separator == std::string_view::npos || separator + 3 >= url.size()) {
        return false;
    }
    const std::string_view scheme = url.substr(0, separator);
    const bool known = std::any_of(kSchemes.begin(), kSchemes.end(),
                                   [&](std::string_view accepted) { return SameLetters(scheme, accepted); });
    return known && !UrlHoldsSpaceOrControl(url);
}

bool RecordingUrlOpener::OpenURL(std::string_view url) {
    m_Engine.ServiceCalls().Record("url", "OpenURL", {{"url", std::string(url)}});
    if (!IsOpenableUrl(url)) {
        m_Engine.GetLog().Warning("Refused to open \"" + ShownUrl(url) +
                                  "\": only http, https and store addresses are opened");
        return false;
    }
    m_Engine.GetLog().Info("Opening " + ShownUrl(url));
    if (m_Launch) {
        m_Launch(std::string(url));
    }
    // Means accepted: without a launcher the answer is still true, though nothing was opened.
    return true;
}

} // namespace pellmoor
