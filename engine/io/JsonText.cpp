#include "engine/io/JsonText.h"

#include "engine/io/Utf8.h"

#include <set>
#include <vector>

namespace pellmoor {

namespace {

struct Frame {
    bool isArray = false;
    size_t elements = 0;
    std::string key;
    std::set<std::string, std::less<>> keys;
};

std::string PointerOf(const std::vector<Frame>& frames, std::string_view lastKey) {
    std::string pointer;
    for (size_t i = 0; i + 1 < frames.size(); ++i) {
        const Frame& frame = frames[i];
        pointer = frame.isArray ? JsonPointerChild(pointer, frame.elements - 1)
                                : JsonPointerChild(pointer, frame.key);
    }
    return JsonPointerChild(pointer, lastKey);
}

std::string WithoutExceptionPrefix(const std::string& what) {
    // "[json.exception.parse_error.101] parse error at ..." reads better without the library's tag.
    const size_t end = what.find("] ");
    return what.starts_with("[json.exception.") && end != std::string::npos ? what.substr(end + 2) : what;
}

} // namespace

std::string JsonPointerChild(std::string_view parent, std::string_view key) {
    std::string pointer(parent);
    pointer += '/';
    for (const char c : key) {
        if (c == '~') {
            pointer += "~0";
        } else if (c == '/') {
            pointer += "~1";
        } else {
            pointer += c;
        }
    }
    return pointer;
}

std::string JsonPointerChild(std::string_view parent, size_t index) {
    return std::string(parent) + '/' + std::to_string(index);
}

std::string QuotedText(std::string_view text) {
    return nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string DescribeJsonValue(const nlohmann::ordered_json& value) {
    using Type = nlohmann::ordered_json::value_t;
    switch (value.type()) {
    case Type::object:
        return "an object";
    case Type::array:
        return "an array";
    case Type::string:
        return "a text";
    case Type::boolean:
        return "a boolean";
    case Type::number_integer:
    case Type::number_unsigned:
        return "a whole number";
    case Type::number_float:
        return "a decimal number";
    case Type::null:
        return "null";
    case Type::binary:
    case Type::discarded:
        break;
    }
    return "an unexpected value";
}

JsonDocument ParseJsonDocument(std::string_view bytes) {
    JsonDocument document;
    if (bytes.empty()) {
        document.error = "file is empty";
        return document;
    }
    // Checked up front because the parser's own complaint gives a column, not the byte an editor can
    // jump to.
    if (const size_t bad = InvalidUtf8Offset(bytes); bad != std::string_view::npos) {
        document.error = "invalid UTF-8 at byte " + std::to_string(bad);
        return document;
    }

    using Event = nlohmann::ordered_json::parse_event_t;
    std::vector<Frame> frames;
    std::string duplicatePointer;
    std::string duplicateKey;
    const auto startElement = [&] {
        if (!frames.empty() && frames.back().isArray) {
            ++frames.back().elements;
        }
    };
    const auto callback = [&](int, Event event, nlohmann::ordered_json& parsed) {
        switch (event) {
        case Event::object_start:
        case Event::array_start:
            startElement();
            frames.push_back(Frame{event == Event::array_start, 0, {}, {}});
            break;
        case Event::object_end:
        case Event::array_end:
            frames.pop_back();
            break;
        case Event::key: {
            Frame& frame = frames.back();
            frame.key = parsed.get<std::string>();
            if (!frame.keys.insert(frame.key).second && duplicatePointer.empty()) {
                duplicatePointer = PointerOf(frames, frame.key);
                duplicateKey = frame.key;
            }
            break;
        }
        case Event::value:
            startElement();
            break;
        }
        return true;
    };

    try {
        document.value = nlohmann::ordered_json::parse(bytes, callback);
    } catch (const nlohmann::ordered_json::exception& e) {
        document.value = nullptr;
        document.error = WithoutExceptionPrefix(e.what());
        return document;
    }
    if (!duplicatePointer.empty()) {
        document.value = nullptr;
        document.errorPointer = duplicatePointer;
        document.error = "key " + QuotedText(duplicateKey) + " appears more than once";
    }
    return document;
}

} // namespace pellmoor
