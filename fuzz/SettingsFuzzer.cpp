// Fuzzes the stored settings reader with whatever a settings file could hold after a crash, a full
// disk or a hand edit. Input: the file's bytes. Properties: loading never crashes; a file it cannot
// take is moved aside byte for byte as settings.json.damaged (never lost, never overwritten) and the
// values start empty; a file it takes survives a save and a reload unchanged. The tail of the input
// also goes through the setters as a key and a text, which must either be refused with a warning or
// come back identical after a reload.
#include "engine/io/Log.h"
#include "engine/io/Settings.h"
#include "engine/io/Utf8.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzScene.h"

#include <cstddef>
#include <cstdint>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

using namespace pellmoor;

const std::string& Dir() {
    static const std::string dir = fuzz::ScratchDir("settings");
    return dir;
}

void WriteRaw(const std::string& path, std::string_view bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    FUZZ_CHECK(fd >= 0, path);
    FUZZ_CHECK(::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()), path);
    ::close(fd);
}

std::string ReadRaw(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool Exists(const std::string& path) {
    return ::access(path.c_str(), F_OK) == 0;
}

size_t Warnings(const Log& log) {
    size_t count = 0;
    for (const LogLine& line : log.All()) {
        count += line.level == LogLevel::Warning ? 1 : 0;
    }
    return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    fuzz::EmptyDir(Dir());
    Log log;
    log.SetEcho(false);
    Settings settings(Dir(), log);
    WriteRaw(settings.FilePath(), bytes);
    settings.Load();

    const std::string damaged = settings.FilePath() + ".damaged";
    if (Exists(damaged)) {
        FUZZ_CHECK(!Exists(settings.FilePath()), "the damaged file was left in place");
        FUZZ_CHECK(ReadRaw(damaged) == bytes, "the damaged copy changed");
        FUZZ_CHECK(settings.ToJson().empty(), "values kept from a damaged file");
        FUZZ_CHECK(Warnings(log) == 1, "one warning for a damaged file");
        return 0;
    }
    FUZZ_CHECK(Warnings(log) == 0, "a warning for a file that was taken");
    const nlohmann::json loaded = settings.ToJson();
    settings.Save();
    {
        Settings again(Dir(), log);
        again.Load();
        FUZZ_CHECK(again.ToJson() == loaded,
                   loaded.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
        FUZZ_CHECK(Warnings(log) == 0, "a saved file did not read back");
    }

    // The setters with hostile keys and texts: refused with a warning, or kept exactly.
    const std::string_view key = bytes.substr(0, size / 2);
    const std::string_view text = bytes.substr(size / 2);
    settings.SetString(key, text);
    settings.SetInt(text, static_cast<int>(size));
    Settings reread(Dir(), log);
    reread.Load();
    FUZZ_CHECK(reread.ToJson() == settings.ToJson(), "what was set did not read back");
    if (IsValidUtf8(key) && IsValidUtf8(text) && key != text) {
        FUZZ_CHECK(reread.GetString(key, "\x01missing") == text, "a valid text was not kept");
        FUZZ_CHECK(reread.GetInt(text, -1) == static_cast<int>(size), "a valid key was not kept");
    }
    return 0;
}
