#include "engine/core/Handle.h"

namespace pellmoor {

namespace {
thread_local CloneContext* t_CurrentClone = nullptr;
} // namespace

CloneContext* CloneContext::Current() {
    return t_CurrentClone;
}

void CloneContext::Begin() {
    t_CurrentClone = this;
}

void CloneContext::End() {
    if (t_CurrentClone == this) {
        t_CurrentClone = nullptr;
    }
}

void CloneContext::Map(const void* original, void* clone, const LifeToken& cloneLife) {
    m_Map[original] = Target{clone, cloneLife};
}

const CloneContext::Target* CloneContext::Find(const void* original) const {
    auto it = m_Map.find(original);
    return it == m_Map.end() ? nullptr : &it->second;
}

void CloneContext::ApplyFixups() {
    // Fixups run after every clone exists, so a link to a later sibling resolves too.
    for (const auto& fixup : m_Fixups) {
        fixup.apply(fixup.handle, *this);
    }
    m_Fixups.clear();
}

} // namespace pellmoor
