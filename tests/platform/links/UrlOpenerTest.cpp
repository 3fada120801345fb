#include "platform/links/UrlOpener.h"

#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

namespace pellmoor {
namespace {

TEST(UrlOpenerTest, OnlyWebAndStoreAddressesAreOpenedAndEveryCallIsRecorded) {
    struct Case {
        const char* url;
        bool opened;
    };
    const Case cases[] = {
        {"https://store.example.com/developer/pellmoor", true},
        {"http://example.com", true},
        {"HTTPS://EXAMPLE.COM/", true},
        {"market://details?id=com.example.game", true},
        {"itms-apps://apps.example.com/app/id123", true},
        {"file:///etc/passwd", false},
        {"javascript://alert(1)", false},
        {"ftp://example.com", false},
        {"https://", false},
        {"example.com", false},
        {"", false},
        {"https://exa mple.com", false},
        {"https://example.com\nfile:///x", false},
        {" https://example.com", false},
    };
    test::TempDir dir;
    auto engine = test::MakeEngine(dir.Path());
    RecordingUrlOpener opener(*engine);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(IsOpenableUrl(c.url), c.opened);
        EXPECT_EQ(opener.OpenURL(c.url), c.opened);
        const std::vector<ServiceCall> calls = engine->ServiceCalls().Take();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].service, "url");
        EXPECT_EQ(calls[0].call, "OpenURL");
        EXPECT_EQ(calls[0].args, (nlohmann::json{{"url", c.url}}));
        const std::vector<LogLine> lines = engine->GetLog().TakeNew();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].level, c.opened ? LogLevel::Info : LogLevel::Warning);
    }
}

} // namespace
} // namespace pellmoor
