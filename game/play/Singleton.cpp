/*
 * Turns a type's mangled name into the short one used in logs and object names, keeping the raw
 * name if demangling fails.
 */
#include "game/play/Singleton.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace pellmoor {

std::string SingletonTypeName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle allocates with malloc, so the buffer must go to std::free.
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // The namespace says nothing to someone reading the log.
    if (const size_t colon = name.rfind("::"); colon != std::string::npos) {
        name.erase(0, colon + 2);
    }
    return name;
}

} // namespace pellmoor
