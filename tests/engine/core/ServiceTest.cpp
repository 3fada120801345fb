/*
 * Checks that the engine files a service under the interface named by the caller and finds it
 * under that interface only. The rule is kept partly at compile time, by concepts that ask whether
 * a call to Provide compiles, and partly at run time by looking the service up.
 */
#include "engine/core/Engine.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

namespace pellmoor {
namespace {

struct Speaker {
    virtual ~Speaker() = default;
    virtual int Volume() const = 0;
};
struct LoudSpeaker final : Speaker {
    int Volume() const override { return 11; }
};

template <class S>
concept ProvidedByDeduction = requires(Engine& engine, S* service) {
    engine.Provide(service);
};
template <class I, class S>
concept ProvidedAs = requires(Engine& engine, S* service) {
    engine.template Provide<I>(service);
};

// Deducing the type would file a LoudSpeaker where every caller asks for a Speaker.
static_assert(!ProvidedByDeduction<LoudSpeaker>);
static_assert(!ProvidedByDeduction<Speaker>);
static_assert(ProvidedAs<Speaker, LoudSpeaker>);
static_assert(ProvidedAs<const Speaker, const LoudSpeaker>);

TEST(ServiceTest, AServiceIsFoundUnderTheInterfaceItWasProvidedAs) {
    test::TempDir dir;
    auto engine = test::MakeEngine(dir.Path());
    LoudSpeaker speaker;
    engine->Provide<Speaker>(&speaker);
    ASSERT_EQ(engine->Service<Speaker>(), &speaker);
    // Const does not make a separate entry: the service provided as Speaker is found here too.
    EXPECT_EQ(engine->Service<const Speaker>()->Volume(), 11);
    EXPECT_EQ(engine->Service<LoudSpeaker>(), nullptr);
    // Providing null withdraws the service. The speaker, declared after the engine, is destroyed
    // before it.
    engine->Provide<Speaker>(nullptr);
    EXPECT_EQ(engine->Service<Speaker>(), nullptr);
}

} // namespace
} // namespace pellmoor
