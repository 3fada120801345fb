// Stored settings: values that survive into another instance, texts refused unless UTF-8, a write
// interrupted at any byte, damaged files set aside (and never an earlier copy overwritten), writes
// only on real changes, failed and oversized writes kept for the run, unreadable files and
// read-only folders left alone, and the data folder the environment names.
#include "engine/io/Settings.h"

#include "engine/io/AtomicFile.h"
#include "engine/io/Log.h"

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace pellmoor {
namespace {

namespace fs = std::filesystem;

// Gives each test a temporary folder of its own and a silent log. Tests make subfolders through
// Dir, so several Settings can share a folder, to check what was stored, or be kept apart.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = ::testing::TempDir() + "pellmoor-settings-XXXXXX";
        // mkdtemp replaces the X characters inside pattern itself, so m_Root may be taken from it
        // only after this call.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_Root = pattern;
        m_Log.SetEcho(false);
    }

    void TearDown() override {
        std::error_code ignored;
        // The read-only test may leave a folder we cannot delete from.
        for (const auto& entry : fs::recursive_directory_iterator(m_Root, ignored)) {
            if (entry.is_directory(ignored)) {
                // Adding the owner's bits turns the 0555 left by the read-only test into 0755,
                // without which remove_all could not delete the files inside.
                fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
            }
        }
        fs::remove_all(m_Root, ignored);
    }

    std::string Dir(const std::string& name) const { return m_Root + "/" + name; }

    // A file that cannot be opened reads as an empty text, the same as an empty file; where the
    // difference matters, a test has to ask fs::exists as well.
    static std::string ReadBytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // The unnamed stream is destroyed at the end of its statement, which flushes and closes the
    // file, so a Load on the next line sees all the bytes.
    static void WriteBytes(const std::string& path, const std::string& bytes) {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }

    // Tests count these as well as read them: an unexpected extra warning is a failure just as a
    // missing one is.
    static std::vector<std::string> Warnings(const Log& log) {
        std::vector<std::string> out;
        for (const LogLine& line : log.All()) {
            if (line.level == LogLevel::Warning) {
                out.push_back(line.text);
            }
        }
        return out;
    }

    std::string m_Root;
    // As a fixture member it outlives every Settings made in a test body, which goes on logging to
    // it after construction.
    Log m_Log;
};

TEST_F(SettingsTest, ValuesSurviveIntoAnotherInstance) {
    // Two levels of missing folders: the first run on a fresh phone has no data folder at all.
    const std::string dir = Dir("fresh/data");
    {
        // The inner scope ends this instance before the next one loads, so what second finds can
        // only have come from the file.
        Settings first(dir, m_Log);
        first.Load();
        EXPECT_EQ(first.GetInt("MUSIC", 7), 7);
        first.SetInt("MUSIC", 1);
        first.SetInt("lowest", INT_MIN);
        first.SetInt("highest", INT_MAX);
        first.SetString("rated", "rated");
        first.SetString("name", "Zoë 🎉 日本語");
        first.SetString("blank", "");
        // The same key is set as a number and then as a text: the later call must replace the
        // value and its type, not leave both.
        first.SetInt("switched", 5);
        first.SetString("switched", "now a text");
        first.SetInt("gone", 3);
        first.DeleteKey("gone");
    }

    Settings second(dir, m_Log);
    second.Load();
    EXPECT_EQ(second.GetInt("MUSIC"), 1);
    EXPECT_EQ(second.GetInt("lowest"), INT_MIN);
    EXPECT_EQ(second.GetInt("highest"), INT_MAX);
    EXPECT_EQ(second.GetString("rated"), "rated");
    EXPECT_EQ(second.GetString("name"), "Zoë 🎉 日本語");
    EXPECT_TRUE(second.HasKey("blank"));
    // An empty text is a stored value, not a missing one, so the default must not come back.
    EXPECT_EQ(second.GetString("blank", "default"), "");
    EXPECT_FALSE(second.HasKey("gone"));
    // A key holds one type; the other getter falls back to its default.
    EXPECT_EQ(second.GetString("switched"), "now a text");
    EXPECT_EQ(second.GetInt("switched", -4), -4);
    EXPECT_EQ(second.GetString("MUSIC", "none"), "none");
    // Comparing the whole object also catches what the single getters would miss, such as a
    // leftover "gone" or an extra key.
    EXPECT_EQ(second.ToJson(), nlohmann::json::parse(R"({"MUSIC":1,"lowest":-2147483648,"highest":2147483647,
        "rated":"rated","name":"Zoë 🎉 日本語","blank":"","switched":"now a text"})"));

    second.DeleteAll();
    Settings third(dir, m_Log);
    third.Load();
    EXPECT_EQ(third.ToJson(), nlohmann::json::object());
    // This covers all three loads, the first of them from a folder that did not exist: a missing
    // file is a normal start, not damage.
    EXPECT_TRUE(Warnings(m_Log).empty());
}

TEST_F(SettingsTest, TextsThatAreNotUtf8AreRefused) {
    Settings settings(Dir("data"), m_Log);
    settings.Load();
    // In UTF-8 the byte EB opens a three-byte character, but the text ends right after it.
    settings.SetString("name", "Zo\xEB");
    settings.SetString("bad\xFFkey", "fine");
    settings.SetInt("bad\xFFkey", 1);
    EXPECT_EQ(settings.ToJson(), nlohmann::json::object());
    // One warning for each refused call: a bad value, then a bad key through each of the two
    // setters.
    EXPECT_EQ(Warnings(m_Log).size(), 3u);
    // A refused call changes nothing, so it must not create a file either.
    EXPECT_FALSE(fs::exists(settings.FilePath()));
}

// A reference run first yields the exact bytes of the new file. The same change is then cut off
// after each possible number of bytes, and a new instance must still load the old values.
TEST_F(SettingsTest, WriteInterruptedAtAnyByteLeavesTheOldValues) {
    const auto writeOld = [](Settings& settings) {
        settings.SetInt("MUSIC", 1);
        settings.SetString("name", "Zoë");
    };
    const auto writeNew = [](Settings& settings) { settings.SetInt("MUSIC", 0); };

    std::string newBytes;
    {
        // The reference goes through the same two steps as the runs below, so its file has the
        // bytes their interrupted write would have produced.
        Settings reference(Dir("reference"), m_Log);
        reference.Load();
        writeOld(reference);
        writeNew(reference);
        newBytes = ReadBytes(reference.FilePath());
    }
    ASSERT_FALSE(newBytes.empty());

    // The <= is deliberate: at offset == size the temporary file is complete but has not taken the
    // place of the real one, and the old values must still be the ones loaded.
    for (size_t offset = 0; offset <= newBytes.size(); ++offset) {
        SCOPED_TRACE("interrupted after " + std::to_string(offset) + " bytes");
        const std::string dir = Dir("offset-" + std::to_string(offset));
        const std::string firstRunDir = Dir("first-run-" + std::to_string(offset));
        {
            Settings settings(dir, m_Log);
            settings.Load();
            writeOld(settings);
            // Set only after writeOld, so the old values are stored whole and just the second
            // write is cut.
            settings.SimulateCrashOnWrites(offset);
            writeNew(settings);

            // The very first write dying must not leave a file that looks damaged next time.
            Settings firstRun(firstRunDir, m_Log);
            firstRun.SimulateCrashOnWrites(offset);
            writeNew(firstRun);
        }
        const std::string tempPath = AtomicTempPath(dir + "/settings.json");
        // Shows that the write really stopped where it was told to; without this the checks below
        // could pass with no interruption at all. At offset 0 a missing file would pass too, as it
        // also reads as empty.
        ASSERT_EQ(ReadBytes(tempPath), newBytes.substr(0, offset));

        // A new log for each offset, so the check for no warnings speaks only of the two loads
        // that follow the crash.
        Log afterLog;
        afterLog.SetEcho(false);
        Settings after(dir, afterLog);
        after.Load();
        // The default of -1 keeps the outcomes apart: 1 is the old value, 0 the new one, and -1
        // means the key was lost.
        EXPECT_EQ(after.GetInt("MUSIC", -1), 1);
        EXPECT_EQ(after.GetString("name"), "Zoë");
        EXPECT_FALSE(fs::exists(tempPath)) << "leftover temporary file not cleaned up";

        Settings firstRunAfter(firstRunDir, afterLog);
        firstRunAfter.Load();
        // With no earlier file, a cut first write must look like a first start: no values, not
        // even part of the new ones, and no warning.
        EXPECT_EQ(firstRunAfter.ToJson(), nlohmann::json::object());
        EXPECT_TRUE(Warnings(afterLog).empty());
    }

    // And a write that runs to the end after such a crash gives the new values.
    Settings recovered(Dir("offset-0"), m_Log);
    recovered.Load();
    writeNew(recovered);
    Settings reloaded(Dir("offset-0"), m_Log);
    reloaded.Load();
    EXPECT_EQ(reloaded.GetInt("MUSIC", -1), 0);
    // The folder has been through a crash and a recovery, yet its file must match the
    // uninterrupted reference byte for byte.
    EXPECT_EQ(ReadBytes(reloaded.FilePath()), newBytes);
}

TEST_F(SettingsTest, DamagedFileIsSetAsideAndDefaultsUsed) {
    struct Case {
        const char* label;
        std::string bytes;
        std::string reason; // the start of the reason in the warning
    };
    // Positions in the reasons can be counted by hand. {"MUSIC":1 is 10 characters long, so its
    // parse error is at column 11, where the text ends. In the UTF-8 case 21 bytes come before EB,
    // and as bytes are counted from 0 it is byte 21.
    const std::vector<Case> cases = {
        {"empty file", "", "file is empty"},
        {"not JSON", "MUSIC=1", "parse error at line 1, column 1"},
        {"cut short", R"({"MUSIC":1)", "parse error at line 1, column 11"},
        {"text after the object", R"({"MUSIC":1} x)", "parse error at line 1, column 13"},
        {"array", "[1,2]", "expected an object, found an array"},
        {"bare text", R"("MUSIC")", "expected an object, found a text"},
        {"array value", R"({"MUSIC":1,"list":[1]})",
         R"(value of "list" is an array, expected a whole number or a text)"},
        {"decimal value", R"({"MUSIC":1.5})", R"(value of "MUSIC" is a decimal number)"},
        {"whole decimal value", R"({"MUSIC":1.0})", R"(value of "MUSIC" is a decimal number)"},
        {"boolean value", R"({"MUSIC":true})", R"(value of "MUSIC" is a boolean)"},
        {"null value", R"({"MUSIC":null})", R"(value of "MUSIC" is null)"},
        {"object value", R"({"MUSIC":{"on":1}})", R"(value of "MUSIC" is an object)"},
        {"too large", R"({"MUSIC":2147483648})",
         R"(value of "MUSIC" is 2147483648, which does not fit a 32-bit whole number)"},
        {"too small", R"({"MUSIC":-2147483649})", R"(value of "MUSIC" is -2147483649)"},
        {"invalid UTF-8", "{\"MUSIC\":1,\"name\":\"Zo\xEB\"}", "invalid UTF-8 at byte 21"},
        {"duplicate key", R"({"MUSIC":1,"MUSIC":0})", R"(key "MUSIC" appears more than once)"},
        {"nested too deep",
         R"({"x":)" + std::string(100000, '[') + std::string(100000, ']') + R"(,"MUSIC":1})",
         "nested deeper than 64 levels"},
        {"larger than the limit",
         R"({"MUSIC":1,"x":")" + std::string(Settings::kMaxSettingsBytes, 'a') + R"("})",
         "file is larger than 262144 bytes"},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.label);
        const std::string dir = Dir("case-" + std::to_string(i));
        Log log;
        log.SetEcho(false);
        Settings settings(dir, log);
        // FilePath is usable before Load, and WriteBytes creates the folder, so the damaged file
        // is in place when the settings first look.
        WriteBytes(settings.FilePath(), c.bytes);

        settings.Load();
        // Several cases hold a perfectly good MUSIC next to the bad part. Nothing is taken from
        // such a file: it loads whole or not at all.
        EXPECT_FALSE(settings.HasKey("MUSIC"));
        EXPECT_EQ(settings.ToJson(), nlohmann::json::object());
        EXPECT_FALSE(fs::exists(settings.FilePath()));
        const std::string damagedPath = settings.FilePath() + ".damaged";
        // The bytes must be kept exactly, even for the file over the size limit, so that a
        // player's values can still be recovered by hand.
        EXPECT_EQ(ReadBytes(damagedPath), c.bytes);
        const std::vector<std::string> warnings = Warnings(log);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("Stored settings " + settings.FilePath() + " were damaged (" + c.reason),
                  std::string::npos)
            << warnings[0];
        EXPECT_NE(warnings[0].find("moved to " + damagedPath + " and starting from defaults"),
                  std::string::npos)
            << warnings[0];

        // The next change starts a fresh, healthy file.
        settings.SetInt("MUSIC", 2);
        Settings reloaded(dir, log);
        reloaded.Load();
        EXPECT_EQ(reloaded.GetInt("MUSIC"), 2);
        // reloaded writes to the same log, so a count that stays at 1 shows that the new file
        // loaded without complaint.
        EXPECT_EQ(Warnings(log).size(), 1u);
    }
}

TEST_F(SettingsTest, LaterDamagedCopiesNeverOverwriteEarlierOnes) {
    Settings settings(Dir("data"), m_Log);
    const std::vector<std::string> damaged = {"first junk", "second junk", "third junk"};
    for (const std::string& bytes : damaged) {
        WriteBytes(settings.FilePath(), bytes);
        // Each Load moves the file away, so the next WriteBytes makes a new one and the next Load
        // has to find a free name: .damaged, then .damaged.1, then .damaged.2.
        settings.Load();
    }
    EXPECT_EQ(ReadBytes(settings.FilePath() + ".damaged"), damaged[0]);
    EXPECT_EQ(ReadBytes(settings.FilePath() + ".damaged.1"), damaged[1]);
    EXPECT_EQ(ReadBytes(settings.FilePath() + ".damaged.2"), damaged[2]);
    EXPECT_TRUE(m_Log.Contains("moved to " + settings.FilePath() + ".damaged.2"));
}

TEST_F(SettingsTest, OnlyRealChangesWrite) {
    Settings settings(Dir("data"), m_Log);
    settings.Load();
    settings.SetInt("MUSIC", 1);
    settings.SetString("language", "ES");
    // Deleting the file behind its back shows whether anything was written since.
    const auto written = [&] {
        // Asking also removes the file, so each call covers only what happened since the call
        // before. The order of changes and checks in this test therefore matters.
        const bool exists = fs::exists(settings.FilePath());
        fs::remove(settings.FilePath());
        return exists;
    };
    ASSERT_TRUE(written());

    // The file has just been removed, so a false below also shows that values are compared with
    // those in memory and not with the disk.
    settings.SetInt("MUSIC", 1);
    settings.SetString("language", "ES");
    settings.DeleteKey("never set");
    EXPECT_FALSE(written());

    // The same digits as a text are a different value.
    settings.SetString("MUSIC", "1");
    EXPECT_TRUE(written());
    settings.DeleteKey("language");
    EXPECT_TRUE(written());
    settings.DeleteAll();
    EXPECT_TRUE(written());
    // Nothing is left to delete, so this one must not write, unlike the first DeleteAll, which
    // emptied a store that still held MUSIC.
    settings.DeleteAll();
    EXPECT_FALSE(written());
    // An explicit Save writes even though nothing has changed, which brings back a file that was
    // removed.
    settings.Save();
    EXPECT_TRUE(written());
}

TEST_F(SettingsTest, FailedWriteWarnsAndKeepsTheValueForThisRun) {
    // A regular file where the data folder should be defeats even root.
    WriteBytes(Dir("blocker"), "not a folder");
    // The folder cannot be created because its parent is a regular file, so both the write from
    // SetInt and the one from Save fail.
    Settings settings(Dir("blocker/data"), m_Log);
    settings.Load();
    settings.SetInt("MUSIC", 1);
    settings.Save();
    EXPECT_EQ(settings.GetInt("MUSIC"), 1);
    // One warning for the run, not one a write.
    const std::vector<std::string> warnings = Warnings(m_Log);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("Could not save settings"), std::string::npos) << warnings[0];
}

TEST_F(SettingsTest, AValueThatWouldMakeTheFileTooLargeToReadIsKeptOnlyForThisRun) {
    Settings settings(Dir("data"), m_Log);
    settings.Load();
    settings.SetInt("MUSIC", 1);
    // The text alone is as long as the limit, so with its key, quotes and braces the file would be
    // over it. Load would then set that file aside as damaged, and MUSIC would be lost with it.
    settings.SetString("note", std::string(Settings::kMaxSettingsBytes, 'a'));
    EXPECT_EQ(settings.GetString("note").size(), Settings::kMaxSettingsBytes);
    EXPECT_TRUE(m_Log.Contains("Could not save settings to " + settings.FilePath() +
                               " (they would be larger than 262144 bytes)"));

    Settings reloaded(Dir("data"), m_Log);
    reloaded.Load();
    // The refused write must leave the earlier file in place, with the value stored just before.
    EXPECT_EQ(reloaded.GetInt("MUSIC"), 1);
    EXPECT_FALSE(reloaded.HasKey("note"));
}

TEST_F(SettingsTest, AFileThatCannotBeReadIsNeverReplaced) {
    // What it may still hold ("rated", say) is worth more than this run's choices.
    struct Case {
        const char* label;
        // place puts the obstacle at the settings path before Load, and untouched looks at it
        // after the writes. The order is fixed: for the unreadable file, untouched first restores
        // the mode so that it can compare the bytes.
        std::function<void(const std::string&)> place;
        const char* reason;
        std::function<bool(const std::string&)> untouched;
    };
    const std::string stored = R"({"rated":"rated"})";
    const std::vector<Case> cases = {
        {"a FIFO, which a blocking open would wait on for ever",
         [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); }, "not a regular file",
         [](const std::string& path) { return fs::is_fifo(path); }},
        {"a folder", [](const std::string& path) { fs::create_directories(path + "/inside"); },
         "not a regular file", [](const std::string& path) { return fs::exists(path + "/inside"); }},
        {"no read permission",
         [&](const std::string& path) {
             WriteBytes(path, stored);
             ASSERT_EQ(::chmod(path.c_str(), 0), 0);
         },
         "cannot open file",
         [&](const std::string& path) {
             ::chmod(path.c_str(), 0644);
             return ReadBytes(path) == stored;
         }},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.label);
        if (std::string_view(c.label) == "no read permission" && ::geteuid() == 0) {
            continue; // root reads it anyway
        }
        const std::string dir = Dir("case-" + std::to_string(i));
        // mkfifo does not create parent folders, so the folder has to exist before place runs.
        fs::create_directories(dir);
        Log log;
        log.SetEcho(false);
        Settings settings(dir, log);
        c.place(settings.FilePath());

        settings.Load();
        EXPECT_EQ(settings.ToJson(), nlohmann::json::object());
        // After a failed read both calls may change only memory. A write here would put a file
        // with just MUSIC where "rated" may still be stored.
        settings.SetInt("MUSIC", 1);
        settings.Save();
        EXPECT_EQ(settings.GetInt("MUSIC"), 1);
        EXPECT_TRUE(c.untouched(settings.FilePath()));
        const std::vector<std::string> warnings = Warnings(log);
        // The one warning comes from Load; the two writes held back after it add none.
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("Could not read stored settings " + settings.FilePath() + " (" + c.reason +
                                   "); starting from defaults, and the file is left as it is"),
                  std::string::npos)
            << warnings[0];
    }
}

TEST_F(SettingsTest, ReadOnlyFolderWarnsAndKeepsTheStoredFile) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root ignores folder permissions";
    }
    const std::string dir = Dir("data");
    // This first round has to come before the chmod, as it creates the folder and the file that
    // must survive.
    Settings settings(dir, m_Log);
    settings.Load();
    settings.SetInt("MUSIC", 1);
    // Without write permission on the folder no file can be created in it or renamed into it,
    // whatever the mode of the settings file itself.
    ASSERT_EQ(::chmod(dir.c_str(), 0555), 0);

    settings.SetInt("MUSIC", 2);
    EXPECT_EQ(settings.GetInt("MUSIC"), 2);
    EXPECT_TRUE(m_Log.Contains("Could not save settings to " + settings.FilePath()));

    Settings reloaded(dir, m_Log);
    reloaded.Load();
    // 0555 still allows reading, so the reload finds the last value that reached the disk, 1, and
    // not the 2 held in memory.
    EXPECT_EQ(reloaded.GetInt("MUSIC"), 1);
}

TEST_F(SettingsTest, DefaultDataDirFollowsTheEnvironment) {
    // Copies the text, since the pointer from getenv may stop being valid once the variable is
    // changed. An unset variable becomes nullopt, which keeps it apart from an empty one.
    const auto saved = [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
    };
    // A null value removes the variable, so the table and the restoring lines at the end can
    // express "unset" as well as "empty".
    const auto put = [](const char* name, const char* value) {
        if (value != nullptr) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    };
    const std::optional<std::string> xdg = saved("XDG_DATA_HOME");
    const std::optional<std::string> home = saved("HOME");

    struct Case {
        const char* xdg;
        const char* home;
        std::string expected;
    };
    // XDG_DATA_HOME counts only when it is an absolute path: empty and relative values fall
    // through to HOME, just as an unset one does. With HOME empty or unset too, the folder is
    // relative to the current one.
    const std::vector<Case> cases = {
        {"/xdg/data", "/home/player", "/xdg/data/pellmoor"},
        {nullptr, "/home/player", "/home/player/.local/share/pellmoor"},
        {"", "/home/player", "/home/player/.local/share/pellmoor"},
        {"relative/data", "/home/player", "/home/player/.local/share/pellmoor"},
        {nullptr, "", "./pellmoor-data"},
        {nullptr, nullptr, "./pellmoor-data"},
    };
    for (const Case& c : cases) {
        put("XDG_DATA_HOME", c.xdg);
        put("HOME", c.home);
        // EXPECT rather than ASSERT: a mismatch must not leave the test here, or the changed
        // variables would stay set for the tests that run after it in this process.
        EXPECT_EQ(DefaultDataDir(), c.expected);
    }

    put("XDG_DATA_HOME", xdg ? xdg->c_str() : nullptr);
    put("HOME", home ? home->c_str() : nullptr);
}

} // namespace
} // namespace pellmoor
