/*
 * Prints a failed property with its place and detail to stderr, then aborts; the detail is cut to
 * 400 bytes.
 */
#include "fuzz/FuzzCheck.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace pellmoor::fuzz {

void Fail(const char* file, int line, std::string_view what, std::string_view detail) {
    const std::string shown(detail.substr(0, 400));
    std::fprintf(stderr, "%s:%d: property broken: %s\n  %s\n", file, line, std::string(what).c_str(),
                 shown.c_str());
    std::abort();
}

} // namespace pellmoor::fuzz
