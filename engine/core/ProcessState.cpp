/*
 * Keeps a mutex-guarded list of live fields, which add and remove themselves, so one call can
 * reset them all.
 */
#include "engine/core/ProcessState.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace pellmoor {

namespace {
// Function-local statics so fields defined in any translation unit register safely at start-up.
std::vector<ProcessStateField*>& Registry() {
    static std::vector<ProcessStateField*> fields;
    return fields;
}
std::mutex& RegistryMutex() {
    static std::mutex mutex;
    return mutex;
}
} // namespace

ProcessStateField::ProcessStateField() {
    std::lock_guard lock(RegistryMutex());
    Registry().push_back(this);
}

// The constructor finished building both statics first, so at exit they outlive any static field
// and still work here.
ProcessStateField::~ProcessStateField() {
    std::lock_guard lock(RegistryMutex());
    auto& fields = Registry();
    fields.erase(std::remove(fields.begin(), fields.end(), this), fields.end());
}

void ProcessStateField::ResetAll() {
    // Held through every reset and not recursive, so ResetToLaunchValue must not create or destroy
    // a field.
    std::lock_guard lock(RegistryMutex());
    for (auto* field : Registry()) {
        field->ResetToLaunchValue();
    }
}

} // namespace pellmoor
