#include "engine/io/JsonText.h"

#include <gtest/gtest.h>
#include <string>

namespace pellmoor {
namespace {

// {"a":[[...[]...]],"b":1} with `depth` levels in all, the shape that overflowed the stack: a deep
// value followed by another key.
std::string DeepThenKey(size_t depth, bool arrays) {
    const size_t inner = depth - 1;
    const std::string open = arrays ? "[" : "{\"k\":";
    const std::string close = arrays ? "]" : "}";
    std::string text = "{\"a\":";
    for (size_t i = 0; i < inner; ++i) {
        text += open;
    }
    text += arrays ? "" : "0";
    for (size_t i = 0; i < inner; ++i) {
        text += close;
    }
    return text + ",\"b\":1}";
}

TEST(JsonTextTest, NestingPastTheLimitIsAParseErrorAtAnyDepth) {
    const std::string tooDeep = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
    for (const bool arrays : {true, false}) {
        SCOPED_TRACE(arrays ? "arrays" : "objects");
        // At the limit the document is whole, and whatever walks it afterwards (a copy, a dump, a
        // comparison) does so in the sanitizer build's stack too.
        JsonDocument atLimit = ParseJsonDocument(DeepThenKey(kMaxJsonDepth, arrays));
        ASSERT_EQ(atLimit.error, "");
        EXPECT_EQ(atLimit.value["b"], 1);
        const nlohmann::ordered_json copy = atLimit.value;
        EXPECT_EQ(copy, atLimit.value);
        EXPECT_EQ(nlohmann::ordered_json::parse(copy.dump()), copy);

        for (const size_t depth : {kMaxJsonDepth + 1, size_t{5000}, size_t{200000}}) {
            SCOPED_TRACE(depth);
            const JsonDocument document = ParseJsonDocument(DeepThenKey(depth, arrays));
            EXPECT_EQ(document.error, tooDeep);
            EXPECT_EQ(document.errorPointer, "");
            EXPECT_TRUE(document.value.is_null());
        }
    }
    // Only open levels count: many shallow ones side by side are fine.
    std::string wide = "[";
    for (int i = 0; i < 10000; ++i) {
        wide += i == 0 ? "[[]]" : ",[[]]";
    }
    EXPECT_EQ(ParseJsonDocument(wide + "]").error, "");
}

TEST(JsonTextTest, LargeFlatDocumentsAreReadWhole) {
    // An object of many keys was read in time growing with the square of the count; these shapes are
    // what the figures in docs/reliability.md were taken with.
    constexpr int kCount = 200000;
    std::string object = "{";
    std::string array = "[";
    for (int i = 0; i < kCount; ++i) {
        object += (i == 0 ? "\"k" : ",\"k") + std::to_string(i) + "\":" + std::to_string(i);
        array += (i == 0 ? "\"" : ",\"") + std::to_string(i) + "\"";
    }
    const JsonDocument objectDocument = ParseJsonDocument(object + "}");
    ASSERT_EQ(objectDocument.error, "");
    ASSERT_EQ(objectDocument.value.size(), size_t{kCount});
    EXPECT_EQ(objectDocument.value.begin().key(), "k0");
    EXPECT_EQ(objectDocument.value.back(), kCount - 1);
    const JsonDocument arrayDocument = ParseJsonDocument(array + "]");
    ASSERT_EQ(arrayDocument.error, "");
    EXPECT_EQ(arrayDocument.value.size(), size_t{kCount});

    // A duplicate among them is still found, with its pointer.
    const JsonDocument duplicate = ParseJsonDocument(object + ",\"k17\":0}");
    EXPECT_EQ(duplicate.error, R"(key "k17" appears more than once)");
    EXPECT_EQ(duplicate.errorPointer, "/k17");
}

} // namespace
} // namespace pellmoor
