// Libraries opened while the game runs: a function comes back callable, and a missing library or
// symbol is a text to log, never a crash.
#include "engine/io/DynamicLibrary.h"

#include <gtest/gtest.h>

namespace pellmoor {
namespace {

// One real library answers both a good and a bad lookup, so the failed Get also shows that an open
// library can still set an error text of its own.
TEST(DynamicLibraryTest, FindsFunctionsAndSaysWhatIsMissing) {
    DynamicLibrary math("libm.so.6");
    ASSERT_TRUE(math.Ok()) << math.Error();
    double (*cosine)(double) = nullptr;
    ASSERT_TRUE(math.Get("cos", cosine));
    EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
    int (*nothing)() = nullptr;
    EXPECT_FALSE(math.Get("no_such_function_here", nothing));
    // The pointer began as null, so this shows that a failed Get wrote no stray address into it.
    EXPECT_EQ(nothing, nullptr);
    EXPECT_NE(math.Error().find("lacks no_such_function_here"), std::string::npos) << math.Error();

    DynamicLibrary absent("libpellmoor-absent.so.9");
    EXPECT_FALSE(absent.Ok());
    EXPECT_NE(absent.Error().find("cannot load libpellmoor-absent.so.9"), std::string::npos)
        << absent.Error();
    // cosine still holds the working address from math here, so only the returned false tells a
    // caller that this library gave nothing.
    EXPECT_FALSE(absent.Get("cos", cosine));
}

// The pointers have no initialisers, so a table is fit to call only after a resolver has filled
// both and returned true.
struct MathTable {
    double (*cosine)(double);
    double (*sine)(double);
};

TEST(DynamicLibraryTest, ATableIsWholeOrSaysWhichFunctionWasMissing) {
    // The && stops at the first function not found, so the library's last error names that one and
    // not a later one.
    const auto resolveBoth = [](DynamicLibrary& so, MathTable& t) {
        return so.Get("cos", t.cosine) && so.Get("sin", t.sine);
    };
    const FunctionTable<MathTable> math = LoadFunctionTable<MathTable>("libm.so.6", resolveBoth);
    const MathTable* table = math.Get(nullptr);
    ASSERT_NE(table, nullptr) << math.error;
    EXPECT_DOUBLE_EQ(table->cosine(0.0), 1.0);
    EXPECT_DOUBLE_EQ(table->sine(0.0), 0.0);

    // cos is found before no_such_sine fails, which leaves a half-filled table: Get must answer
    // null for it and not hand out the one good pointer.
    const FunctionTable<MathTable> lacking =
        LoadFunctionTable<MathTable>("libm.so.6", [](DynamicLibrary& so, MathTable& t) {
            return so.Get("cos", t.cosine) && so.Get("no_such_sine", t.sine);
        });
    std::string why;
    EXPECT_EQ(lacking.Get(&why), nullptr);
    EXPECT_NE(why.find("lacks no_such_sine"), std::string::npos) << why;

    const FunctionTable<MathTable> absent =
        LoadFunctionTable<MathTable>("libpellmoor-absent.so.9", resolveBoth);
    // why still holds the text about no_such_sine, so finding the load failure in it shows that
    // this call wrote its own reason.
    EXPECT_EQ(absent.Get(&why), nullptr);
    EXPECT_NE(why.find("cannot load libpellmoor-absent.so.9"), std::string::npos) << why;
}

} // namespace
} // namespace pellmoor
