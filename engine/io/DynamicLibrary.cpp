/*
 * Wraps dlopen and dlsym, keeping the text of a failure for Ok() and Error() to report.
 */
#include "engine/io/DynamicLibrary.h"

#include <dlfcn.h>

namespace pellmoor {

DynamicLibrary::DynamicLibrary(const char* soname) : m_Name(soname) {
    m_Handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (m_Handle == nullptr) {
        const char* error = dlerror();
        m_Error = "cannot load " + m_Name + ": " + (error != nullptr ? error : "not found");
    }
}

void* DynamicLibrary::Find(const char* name) {
    if (m_Handle == nullptr) {
        return nullptr;
    }
    void* symbol = dlsym(m_Handle, name);
    if (symbol == nullptr) {
        // Nothing clears this text, so one missing symbol leaves Ok() false from then on.
        m_Error = m_Name + " lacks " + name;
    }
    return symbol;
}

} // namespace pellmoor
