#include "engine/io/Utf8.h"

#include <cstdint>
#include <cstring>

namespace pellmoor {

namespace {

// Length of the valid sequence starting at pos, or 0 when the bytes there are not valid UTF-8.
size_t SequenceLength(std::string_view text, size_t pos) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    if (lead < 0x80) {
        return 1;
    }
    size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // The second byte's range is what rules out overlong forms, surrogates and code points past U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) {
            low = 0xA0;
        } else if (lead == 0xED) {
            high = 0x9F;
        }
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) {
            low = 0x90;
        } else if (lead == 0xF4) {
            high = 0x8F;
        }
    } else {
        return 0;
    }
    if (pos + length > text.size()) {
        return 0;
    }
    if (byte(pos + 1) < low || byte(pos + 1) > high) {
        return 0;
    }
    for (size_t i = 2; i < length; ++i) {
        if ((byte(pos + i) & 0xC0) != 0x80) {
            return 0;
        }
    }
    return length;
}

// Invalid bytes advance by one so callers always make progress.
size_t StepLength(std::string_view text, size_t pos) {
    const size_t length = SequenceLength(text, pos);
    return length == 0 ? 1 : length;
}

} // namespace

size_t InvalidUtf8Offset(std::string_view text) {
    constexpr uint64_t kHighBits = 0x8080808080808080ULL;
    for (size_t pos = 0; pos < text.size();) {
        // Content is mostly ASCII, so eight plain bytes are passed over at a time.
        if (pos + sizeof(uint64_t) <= text.size()) {
            uint64_t eight = 0;
            std::memcpy(&eight, text.data() + pos, sizeof eight);
            if ((eight & kHighBits) == 0) {
                pos += sizeof eight;
                continue;
            }
        }
        const size_t length = SequenceLength(text, pos);
        if (length == 0) {
            return pos;
        }
        pos += length;
    }
    return std::string_view::npos;
}

bool IsValidUtf8(std::string_view text) {
    return InvalidUtf8Offset(text) == std::string_view::npos;
}

size_t CodePointCount(std::string_view text) {
    size_t count = 0;
    for (size_t pos = 0; pos < text.size(); pos += StepLength(text, pos)) {
        ++count;
    }
    return count;
}

void RemoveLastCodePoint(std::string& text) {
    if (text.empty()) {
        return;
    }
    // Walk back over at most three continuation bytes to the lead byte, and only take the whole
    // sequence if it really is one that ends exactly at the end of the text.
    size_t start = text.size() - 1;
    while (start > 0 && text.size() - start < 4 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) {
        --start;
    }
    if (SequenceLength(text, start) == text.size() - start) {
        text.erase(start);
    } else {
        text.pop_back();
    }
}

std::string TruncateToCodePoints(std::string_view text, size_t maxCodePoints) {
    size_t pos = 0;
    for (size_t count = 0; count < maxCodePoints && pos < text.size(); ++count) {
        pos += StepLength(text, pos);
    }
    return std::string(text.substr(0, pos));
}

std::string ControlBytesEscaped(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    const auto hex = [&](std::string_view prefix, unsigned value) {
        out += prefix;
        out += kHex[(value >> 4) & 0x0F];
        out += kHex[value & 0x0F];
    };
    for (size_t pos = 0; pos < text.size();) {
        const auto byte = static_cast<unsigned char>(text[pos]);
        const size_t length = SequenceLength(text, pos);
        if (length == 0) {
            hex("\\x", byte);
            ++pos;
            continue;
        }
        if (length == 1 && byte >= 0x20 && byte != 0x7F) {
            out += text[pos];
        } else if (byte == '\n') {
            out += "\\n";
        } else if (byte == '\t') {
            out += "\\t";
        } else if (length == 1) {
            hex("\\u00", byte);
        } else if (byte == 0xC2 && static_cast<unsigned char>(text[pos + 1]) < 0xA0) {
            // U+0080 to U+009F: terminals read some of them (CSI above all) as the start of a command.
            hex("\\u00", static_cast<unsigned char>(text[pos + 1]));
        } else {
            out.append(text, pos, length);
        }
        pos += length;
    }
    return out;
}

} // namespace pellmoor
