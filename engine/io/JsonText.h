// Strict JSON reading for files other people edit. The library quietly keeps the last of two equal keys,
// which would silently drop half of a hand-merged file, so duplicates are a fault here.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace pellmoor {

struct JsonDocument {
    // Keys stay in file order so "the first fault" means the first one the author would read.
    nlohmann::ordered_json value;
    // Both empty when the text parsed. The pointer is only set for a duplicate key; every other fault
    // concerns the whole file.
    std::string errorPointer;
    std::string error;
};

// Deeper than any file of ours needs and far inside the stack of every thread that reads one
// (including the sanitizer build's larger frames): a document nested deeper is refused.
inline constexpr size_t kMaxJsonDepth = 64;

// Linear in the size of the text, whatever its shape.
JsonDocument ParseJsonDocument(std::string_view bytes);

// RFC 6901 escaping, so a key holding '/' or '~' still points at the right member.
std::string JsonPointerChild(std::string_view parent, std::string_view key);
std::string JsonPointerChild(std::string_view parent, size_t index);

// "a text", "an array", ... for messages written to whoever edits the file.
std::string DescribeJsonValue(const nlohmann::ordered_json& value);

// A JSON-quoted copy, so a message shows exactly which key or path was meant, control bytes and all.
std::string QuotedText(std::string_view text);

} // namespace pellmoor
