// The number reader of NumberText.h: the text is checked against from_chars' grammar first, then
// converted by strtod, which agrees with it on everything that grammar lets through.
#include "engine/io/NumberText.h"

#include <cctype>
#include <cstdlib>
#include <string>

namespace pellmoor {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool StartsWithWord(std::string_view text, std::string_view word) {
    if (text.size() < word.size()) {
        return false;
    }
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != word[i]) {
            return false;
        }
    }
    return true;
}

// The length of the number at the start of `text` (sign excluded), by from_chars' general format.
std::size_t NumberLength(std::string_view text) {
    for (std::string_view word : {"infinity", "inf", "nan"}) {
        if (StartsWithWord(text, word)) {
            return word.size();
        }
    }
    std::size_t i = 0;
    std::size_t digits = 0;
    while (i < text.size() && IsDigit(text[i])) {
        ++i;
        ++digits;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i])) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0) {
        return 0;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
            ++j;
        }
        if (j < text.size() && IsDigit(text[j])) {
            while (j < text.size() && IsDigit(text[j])) {
                ++j;
            }
            i = j;
        }
    }
    return i;
}

} // namespace

NumberRead ReadDouble(std::string_view text) {
    const std::size_t sign = !text.empty() && text.front() == '-' ? 1 : 0;
    const std::size_t length = NumberLength(text.substr(sign));
    if (length == 0) {
        return {};
    }
    const std::string number(text.substr(0, sign + length));
    return {std::strtod(number.c_str(), nullptr), number.size()};
}

} // namespace pellmoor
