// A shared library opened while the program runs rather than when it starts, for the big ones only
// some runs need: each linked library costs every launch its loading and relocation before main().
// Never closed: what it hands out stays valid until the process ends.
#pragma once

#include <string>
#include <thread>
#include <utility>

namespace pellmoor {

class DynamicLibrary {
public:
    // Opens `soname` (resolving every symbol now, so a missing one fails here, not mid-game).
    explicit DynamicLibrary(const char* soname);
    bool Ok() const { return m_Handle != nullptr && m_Error.empty(); }
    // Why the library, or the last symbol asked for, could not be had.
    const std::string& Error() const { return m_Error; }
    // Points `into` at the function `name`; false (and Error()) when the library lacks it.
    template <typename Function>
    bool Get(const char* name, Function& into) {
        void* symbol = Find(name);
        into = reinterpret_cast<Function>(symbol);
        return symbol != nullptr;
    }

private:
    void* Find(const char* name);
    void* m_Handle = nullptr;
    std::string m_Name;
    std::string m_Error;
};

// The functions a caller took from a library, or why it could not have them all; made once (a
// function-local static) and read from any thread after.
template <typename Table>
struct FunctionTable {
    Table functions{};
    std::string error; // empty when every function was found and set up

    const Table* Get(std::string* why) const {
        if (!error.empty() && why != nullptr) {
            *why = error;
        }
        return error.empty() ? &functions : nullptr;
    }
};

// Opens `soname` and hands it to `resolve`, which sets every function of the table (and may ready the
// library) and says whether it had them all: the table, or why the library could not serve.
template <typename Table, typename Resolve>
FunctionTable<Table> LoadFunctionTable(const char* soname, Resolve resolve) {
    FunctionTable<Table> loaded;
    DynamicLibrary so(soname);
    if (!resolve(so, loaded.functions)) {
        loaded.error = so.Error();
    }
    return loaded;
}

// Runs a loader once on a thread of its own, ahead of the first use; joined when the process's
// statics go, so an early exit never leaves a loader mid-way. Kept as a function-local static.
class AheadLoader {
public:
    AheadLoader() = default;
    AheadLoader(const AheadLoader&) = delete;
    AheadLoader& operator=(const AheadLoader&) = delete;
    ~AheadLoader() {
        if (m_Thread.joinable()) {
            m_Thread.join();
        }
    }

    template <typename Load>
    void Start(Load load) {
        if (!m_Thread.joinable()) {
            m_Thread = std::thread(std::move(load));
        }
    }

private:
    std::thread m_Thread;
};

} // namespace pellmoor
