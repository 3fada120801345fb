// What every fuzz target uses to say "this must never happen": a failed property prints what broke
// and aborts, so libFuzzer keeps the input as a crash like any sanitizer report. Plain assert would
// vanish from an NDEBUG build and say nothing about the input.
#pragma once

#include <string_view>

namespace pellmoor::fuzz {

[[noreturn]] void Fail(const char* file, int line, std::string_view what, std::string_view detail);

} // namespace pellmoor::fuzz

#define FUZZ_CHECK(condition, detail)                                                                        \
    do {                                                                                                     \
        if (!(condition)) {                                                                                  \
            ::pellmoor::fuzz::Fail(__FILE__, __LINE__, #condition, (detail));                                \
        }                                                                                                    \
    } while (false)
