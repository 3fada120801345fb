/*
 * Turns the program's arguments into LaunchOptions in one pass from left to right, and finds the
 * content folder when none was named. Parsing stops at the first bad argument with a message in
 * the result's error, while the options keep what was read before it, so a caller must test the
 * error before using them. Rules between two options wait until the loop is over, so the order of
 * the arguments does not matter to them. Printing and exiting are left to the caller.
 */
#include "app/launch/CommandLine.h"

#include <charconv>
#include <filesystem>

namespace pellmoor {

namespace {

// Accepts a number only when it fills the whole text. from_chars stops at the first character that
// does not belong, so 12 ends at the end and passes, while 12x stops at the x and fails with 12
// already written to out. Leading spaces and a plus sign are refused, as is a minus sign for an
// unsigned T, and a value too large for T sets ec.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return !text.empty() && ec == std::errc() && ptr == end;
}

bool IsClockText(const std::string& text) {
    // YYYY-MM-DD HH:MM:SS, digits where digits belong; ranges are checked by whoever reads it.
    static constexpr const char* kShape = "dddd-dd-dd dd:dd:dd";
    // Settling the length first keeps the loop's index inside kShape, which is 19 characters long
    // too.
    if (text.size() != 19) {
        return false;
    }
    for (size_t i = 0; i < text.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        // A d in the shape asks for a digit, and anything else asks for itself: index 4 holds a
        // dash, so a date written 2024/01/02 fails there. 2024-99-99 99:99:99 passes, as it has
        // the right shape.
        if (kShape[i] == 'd' ? !digit : text[i] != kShape[i]) {
            return false;
        }
    }
    return true;
}

} // namespace

// Kept in step with ParseCommandLine by hand: a new option needs a branch there and a line here.
std::string UsageText() {
    return "Usage: pellmoor [options]\n"
           "\n"
           "  --headless              run without a window or audio device, fixed 1/60 s frames\n"
           "  --driver                read automation commands on stdin, answer JSON lines on stdout\n"
           "  --frames N              run N frames, then quit\n"
           "  --start-scene INDEX     load this scene first instead of the main menu\n"
           "  --content DIR           the content folder (default: the one shipped with the game)\n"
           "  --data DIR              where stored settings live (default: the per-user data folder)\n"
           "  --device-language L     the device language, e.g. en-US or de\n"
           "  --seed N                seed for the random questions\n"
           "  --clock \"YYYY-MM-DD HH:MM:SS\"  the device's local date and time\n"
           "  --remote-config URL     remote parameters from http(s):// or file:// URL, or none\n"
           "  --platform FILE         platform simulation settings (ads, review, share)\n"
           "  --check-content DIR     validate a content folder and exit (0 good, 2 faulty)\n"
           "  --script FILE           play the automation commands in FILE, in the window or headless;\n"
           "                          answers on stdout (for benchmarks and smoke runs)\n"
           "  --help                  show this text\n";
}

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult result;
    LaunchOptions& o = result.options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // An empty value is never what was meant (an unset shell variable, most often), and taking
        // it as "not given" would quietly pick a default folder or file instead.
        auto value = [&](std::string& out) {
            // A refusal leaves both out and i alone; the caller then returns the result with the
            // error set here.
            if (i + 1 >= args.size()) {
                result.error = arg + " needs a value";
                return false;
            }
            if (args[i + 1].empty()) {
                result.error = arg + " needs a value, not an empty text";
                return false;
            }
            // Stepping i onto the value keeps the loop from reading it as the next option. The
            // value is taken whatever it starts with, so a file name beginning with a dash works.
            out = args[++i];
            return true;
        };
        std::string text;
        if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--driver") {
            o.driver = true;
        } else if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--frames") {
            // Parsed into a local so that o.frames stays unset unless a count was given. Zero is a
            // count like any other and differs from no --frames at all.
            std::uint64_t frames = 0;
            if (!value(text)) {
                return result;
            }
            if (!ParseNumber(text, frames)) {
                result.error = "--frames needs a whole number, not \"" + text + "\"";
                return result;
            }
            o.frames = frames;
        } else if (arg == "--start-scene") {
            int scene = 0;
            if (!value(text)) {
                return result;
            }
            // The type is signed, so -1 parses as a number and needs its own test. Whether a scene
            // with that index exists is not checked here.
            if (!ParseNumber(text, scene) || scene < 0) {
                result.error = "--start-scene needs a scene index, not \"" + text + "\"";
                return result;
            }
            o.startScene = scene;
        } else if (arg == "--seed") {
            if (!value(text)) {
                return result;
            }
            if (!ParseNumber(text, o.seed)) {
                result.error = "--seed needs a whole number, not \"" + text + "\"";
                return result;
            }
            // Zero is both the default and a usable seed, so only this flag can tell --seed 0 from
            // no seed.
            o.seedGiven = true;
        } else if (arg == "--clock") {
            if (!value(o.clock)) {
                return result;
            }
            if (!IsClockText(o.clock)) {
                result.error = "--clock needs \"YYYY-MM-DD HH:MM:SS\", not \"" + o.clock + "\"";
                return result;
            }
        } else if (arg == "--content") {
            if (!value(o.contentDir)) {
                return result;
            }
        } else if (arg == "--data") {
            if (!value(o.dataDir)) {
                return result;
            }
        } else if (arg == "--device-language") {
            if (!value(o.deviceLanguage)) {
                return result;
            }
        } else if (arg == "--remote-config") {
            if (!value(o.remoteConfig)) {
                return result;
            }
        } else if (arg == "--platform") {
            if (!value(o.platformFile)) {
                return result;
            }
        } else if (arg == "--check-content") {
            if (!value(o.checkContent)) {
                return result;
            }
        } else if (arg == "--script") {
            if (!value(o.script)) {
                return result;
            }
            // A folder opens as a stream that reads nothing, which would play an empty script and
            // exit 0; it is refused here, before anything starts.
            std::error_code error;
            // With an error code this does not throw: a missing or unreachable path gives false
            // and gets the same message as a folder. A named pipe is refused as well, not being a
            // regular file.
            if (!std::filesystem::is_regular_file(o.script, error)) {
                result.error = "--script needs a file of commands, not \"" + o.script + "\"";
                return result;
            }
        } else {
            result.error = "unknown option \"" + arg + "\"";
            return result;
        }
    }
    // With --driver and --script but no --headless, this first message wins, since just one error
    // is reported.
    if (o.driver && !o.headless) {
        result.error = "--driver runs headless: add --headless";
    } else if (o.driver && !o.script.empty()) {
        result.error = "--driver reads standard input and --script a file: pick one";
    }
    return result;
}

std::string FindContentDir(const std::string& programPath) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // A relative program path is taken from the current folder: build/dev/pellmoor started in /src
    // gives /src/build/dev, and the first candidate below then comes out as /src/content.
    const fs::path exeDir = fs::absolute(fs::path(programPath), ec).parent_path();
    // A build tree (build/<preset>/pellmoor), an installed copy (content beside the program), or the
    // current folder.
    for (const fs::path& candidate :
         {exeDir / ".." / ".." / "content", exeDir / "content", fs::path("content")}) {
        // The index file is the test, not the folder, so a content folder without categories.json
        // is passed over for the next candidate.
        if (fs::is_regular_file(candidate / "categories.json", ec)) {
            return fs::weakly_canonical(candidate, ec).string();
        }
    }
    return "content";
}

} // namespace pellmoor
