#include "engine/io/JsonText.h"

#include "engine/io/Utf8.h"

#include <set>
#include <vector>

namespace pellmoor {

namespace {

using Json = nlohmann::ordered_json;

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

// Builds the document from the parser's events. The library's own builder finds each key of an
// object by a linear search (it keeps them in file order), so an object of n keys took n² steps; the
// keys are checked for duplicates here in a sorted set and appended straight to the object. It also
// stops at kMaxJsonDepth: the parser itself keeps no stack, but everything that walks a document
// afterwards (copies, dumps, the checks) recurses once per level.
class DocumentBuilder {
public:
    Json root;
    std::string error;
    std::string duplicatePointer;
    std::string duplicateKey;

    bool null() { return Scalar(nullptr); }
    bool boolean(bool value) { return Scalar(value); }
    bool number_integer(Json::number_integer_t value) { return Scalar(value); }
    bool number_unsigned(Json::number_unsigned_t value) { return Scalar(value); }
    bool number_float(Json::number_float_t value, const Json::string_t&) { return Scalar(value); }
    bool string(Json::string_t& value) { return Scalar(std::move(value)); }
    bool binary(Json::binary_t&) { return Fail("binary values are not JSON"); }
    bool start_object(std::size_t) { return Open(Json::object(), false); }
    bool start_array(std::size_t) { return Open(Json::array(), true); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }

    bool key(Json::string_t& key) {
        Frame& frame = m_Frames.back();
        frame.key = key;
        if (!frame.keys.insert(key).second && duplicatePointer.empty()) {
            duplicatePointer = PointerOf(m_Frames, key);
            duplicateKey = key;
        }
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        return Fail(WithoutExceptionPrefix(e.what()));
    }

private:
    using Members = std::vector<std::pair<const std::string, Json>>;

    bool Scalar(Json value) {
        Add(std::move(value));
        return true;
    }

    bool Fail(std::string why) {
        error = std::move(why);
        return false;
    }

    // Where the next value goes: the root, the end of the open array, or the open object under the
    // last key read. A duplicate key's value is appended as well: the document is refused anyway.
    Json* Add(Json value) {
        if (m_Open.empty()) {
            root = std::move(value);
            return &root;
        }
        Json& parent = *m_Open.back();
        Frame& frame = m_Frames.back();
        ++frame.elements;
        if (frame.isArray) {
            return &parent.get_ref<Json::array_t&>().emplace_back(std::move(value));
        }
        Members& members = parent.get_ref<Json::object_t&>();
        return &members.emplace_back(frame.key, std::move(value)).second;
    }

    bool Open(Json container, bool isArray) {
        if (m_Open.size() >= kMaxJsonDepth) {
            return Fail("nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
        }
        m_Open.push_back(Add(std::move(container)));
        m_Frames.push_back(Frame{isArray, 0, {}, {}});
        return true;
    }

    bool Close() {
        m_Open.pop_back();
        m_Frames.pop_back();
        return true;
    }

    std::vector<Json*> m_Open;
    std::vector<Frame> m_Frames;
};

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
    DocumentBuilder builder;
    const bool parsed = Json::sax_parse(bytes.begin(), bytes.end(), &builder);
    if (!parsed || !builder.error.empty()) {
        document.error = builder.error.empty() ? "cannot be read as JSON" : builder.error;
        return document;
    }
    if (!builder.duplicatePointer.empty()) {
        document.errorPointer = builder.duplicatePointer;
        document.error = "key " + QuotedText(builder.duplicateKey) + " appears more than once";
        return document;
    }
    document.value = std::move(builder.root);
    return document;
}

} // namespace pellmoor
