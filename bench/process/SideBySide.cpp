// Whole-process figures of the release game beside a general-purpose engine showing the same question
// screen (bench/reference, run by Debian's godot3-server headless and godot3-runner in the window).
// Each figure is measured on both, one after the other and in alternating order, several rounds; the
// medians are printed with their ratio. The window figures need a display (scripts/bench.sh starts
// Xvfb). Nothing is asserted: the table is the result.
//
// How each figure is taken, the same way for both programs wherever both have it:
// - launch to first frame: from just before the process is started to the moment it reports frame 1
//   (our driver's answer to `frames 1`, which comes after the frame was presented and its pacing
//   sleep; in the window also the moment it was presented, from the launch steps ours reports with
//   PELLMOOR_LAUNCH_TIMELINE, printed as a timeline at the end; the reference's frame-1 time stamp,
//   which it takes in its first frame's update, just before that frame is drawn);
// - peak resident memory: the kernel's high-water mark of the finished process (wait4);
// - CPU per frame: the process's CPU clock (all threads) read between two reports of the program,
//   divided by the frames between them, at the 60 fps target in the window;
// - headless frames per second: frames between two reports over the wall time between them;
// - content: loading and validating the shipped content in this process.
//
// Sections: running a process and reading its lines; configuration and the driver scripts; our
// game's figures (launch, window session, headless reveal, content); the reference's figures
// (launch, window, headless reveal); the table and the launch timeline; the command line.
#include "game/content/Content.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

double WallMs() {
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

struct Line {
    std::string text;
    bool fromStderr = false;
    double wallMs = 0.0; // when it arrived
    double cpuMs = -1.0; // the child's CPU time then, all threads
};

struct Finished {
    std::vector<Line> lines;
    double startMs = 0.0;
    double exitMs = 0.0;
    double peakRssMiB = 0.0;
    double cpuMs = 0.0;
    int status = -1;
    bool Ok() const { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }
};

// Starts a program with extra environment, reads its stdout and stderr line by line until both close,
// and reaps it.
Finished Run(const std::vector<std::string>& args, const std::map<std::string, std::string>& env) {
    Finished result;
    int out[2];
    int err[2];
    if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) {
        std::perror("pipe");
        std::exit(1);
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);

    std::map<std::string, std::string> merged;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry(*e);
        const size_t eq = entry.find('=');
        if (eq != std::string::npos) {
            merged[entry.substr(0, eq)] = entry.substr(eq + 1);
        }
    }
    for (const auto& [key, value] : env) {
        merged[key] = value;
    }
    std::vector<std::string> envText;
    for (const auto& [key, value] : merged) {
        envText.push_back(key + "=" + value);
    }
    std::vector<char*> envp;
    for (auto& e : envText) {
        envp.push_back(e.data());
    }
    envp.push_back(nullptr);
    std::vector<std::string> argText = args;
    std::vector<char*> argv;
    for (auto& a : argText) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);

    pid_t pid = 0;
    result.startMs = WallMs();
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) {
        std::fprintf(stderr, "cannot start %s\n", args[0].c_str());
        std::exit(1);
    }
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    close(err[1]);
    clockid_t cpuClock{};
    const bool haveCpuClock = clock_getcpuclockid(pid, &cpuClock) == 0;

    std::string pending[2];
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    int open = 2;
    char buffer[8192];
    while (open > 0) {
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0) {
                continue;
            }
            const ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
            const double now = WallMs();
            double cpu = -1.0;
            timespec t{};
            if (haveCpuClock && clock_gettime(cpuClock, &t) == 0) {
                cpu = static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
            }
            if (got <= 0) {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open;
                continue;
            }
            pending[i].append(buffer, static_cast<size_t>(got));
            for (size_t nl; (nl = pending[i].find('\n')) != std::string::npos;) {
                result.lines.push_back({pending[i].substr(0, nl), i == 1, now, cpu});
                pending[i].erase(0, nl + 1);
            }
        }
    }
    rusage usage{};
    wait4(pid, &result.status, 0, &usage);
    result.exitMs = WallMs();
    result.peakRssMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
    result.cpuMs = (static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3) +
                   (static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3);
    return result;
}

// The value after `key=` in a line, if the line has it.
std::optional<double> Field(const std::string& line, const std::string& key) {
    const size_t at = line.find(key + "=");
    if (at == std::string::npos) {
        return std::nullopt;
    }
    return std::strtod(line.c_str() + at + key.size() + 1, nullptr);
}

double Median(std::vector<double> values) {
    if (values.empty()) {
        return std::nan("");
    }
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

struct Config {
    std::string game = PELLMOOR_BINARY;
    std::string content = PELLMOOR_SOURCE_DIR "/content";
    std::string reference = PELLMOOR_SOURCE_DIR "/bench/reference";
    std::string server = "godot3-server";
    std::string runner = "godot3-runner";
    int rounds = 5;
    bool withReference = true;
    bool window = true;
    fs::path work;
};

// ---------------------------------------------------------------------------------------------
// Our game, scripted through the automation driver's commands (`--script`).

struct Script {
    std::vector<std::string> commands;
    std::map<size_t, std::string> phaseAfter; // answer index -> the phase that ends with this answer
    void Add(const std::string& command) { commands.push_back(command); }
    // A command whose frames belong to `phase`: measured from the previous answer to its own.
    void Phase(const std::string& phase, const std::string& command) {
        phaseAfter[commands.size()] = phase;
        commands.push_back(command);
    }
    std::string Write(const fs::path& path) const {
        std::ofstream file(path);
        for (const auto& c : commands) {
            file << c << '\n';
        }
        return path.string();
    }
};

std::vector<std::string> OurArgs(const Config& c, const std::string& script, bool headless,
                                 const fs::path& data) {
    std::vector<std::string> args = {c.game,   "--script",        script,   "--content", c.content,
                                     "--data", data.string(),     "--seed", "1",         "--device-language",
                                     "en",     "--remote-config", "none"};
    if (headless) {
        args.insert(args.begin() + 1, "--headless");
    }
    return args;
}

// Menu, a category, ten questions (each: the wipe or the next card, a still spell waiting for a tap,
// the tap and its count-up), then back to the menu.
Script SessionScript() {
    Script s;
    s.Add("frames 1");
    s.Phase("launch", "wait 14.1"); // the launch overlay holds the start for 14 seconds
    s.Add("tap Language_English");
    s.Add("wait 1.5"); // the starter transition and the menu's entrance
    s.Add("tap StartGame");
    s.Add("wait 1.5"); // covered, loaded, uncovered
    s.Add("tap Category_STANDARD");
    for (int q = 0; q < 10; ++q) {
        // The frames right after the tap: the whole-screen wipe for the first question, the next
        // question's entrance for the others.
        s.Phase("transition", "frames 40");
        s.Add("frames 40"); // the buttons unlock 1.1 s after the question loads
        s.Phase("still", "frames 60");
        s.Add(q % 2 == 0 ? "tap Choice1" : "tap Choice2");
        s.Phase("countup", "frames 40");
        s.Add("frames 20");
        s.Add("tap NextButton");
    }
    s.Add("frames 40");
    s.Add("tap PauseButton");
    s.Add("frames 10");
    s.Add("tap MainMenuButton");
    s.Add("wait 1.5");
    s.Add("quit");
    return s;
}

struct Figures {
    std::map<std::string, std::vector<double>> values;
    std::map<std::string, std::vector<std::string>> steps; // per front end, launch steps in order
    void Add(const std::string& name, double v) {
        if (std::isfinite(v)) {
            values[name].push_back(v);
        }
    }
    double Get(const std::string& name) const {
        auto it = values.find(name);
        return it == values.end() ? std::nan("") : Median(it->second);
    }
};

std::vector<Line> Answers(const Finished& run) {
    std::vector<Line> answers;
    for (const Line& line : run.lines) {
        if (!line.fromStderr && line.text.rfind("{", 0) == 0) {
            answers.push_back(line);
        }
    }
    return answers;
}

bool AllOk(const std::vector<Line>& answers, const char* what) {
    for (const Line& a : answers) {
        if (a.text.find("\"ok\":true") == std::string::npos) {
            std::fprintf(stderr, "%s: the script failed: %s\n", what, a.text.c_str());
            return false;
        }
    }
    return true;
}

// `"frame":N` in an answer.
std::optional<double> AnswerFrame(const std::string& text) {
    const size_t at = text.find("\"frame\":");
    if (at == std::string::npos) {
        return std::nullopt;
    }
    return std::strtod(text.c_str() + at + 8, nullptr);
}

// Launches back to back find the display still tearing the last client down, which slows whoever
// comes next; a short rest before each launch keeps that out of both programs' figures.
void Rest() {
    usleep(300 * 1000);
}

void OursLaunch(const Config& c, bool headless, Figures& f) {
    Rest();
    Script s;
    s.Add("frames 1");
    s.Add("quit");
    const fs::path data = c.work / "data-launch";
    const Finished run =
        Run(OurArgs(c, s.Write(c.work / "launch.txt"), headless, data), {{"PELLMOOR_LAUNCH_TIMELINE", "1"}});
    const auto answers = Answers(run);
    if (!run.Ok() || answers.size() != 2 || !AllOk(answers, "launch")) {
        std::fprintf(stderr, "our launch run failed (status %d)\n", run.status);
        return;
    }
    const std::string mode = headless ? "headless" : "window";
    f.Add("first_frame_" + mode, answers.front().wallMs - run.startMs);
    f.Add("exit_" + mode, run.exitMs - run.startMs);
    f.Add("quit_" + mode, run.exitMs - answers.back().wallMs);
    std::vector<std::string>& order = f.steps[mode];
    for (const Line& line : run.lines) {
        const size_t name = line.text.find("launch-step name=");
        const auto at = Field(line.text, "epoch_ms");
        if (!line.fromStderr || name != 0 || !at) {
            continue;
        }
        const std::string step = line.text.substr(17, line.text.find(' ', 17) - 17);
        if (std::find(order.begin(), order.end(), step) == order.end()) {
            order.push_back(step);
        }
        f.Add("step_" + mode + "_" + step, *at - run.startMs);
        // What the player sees: the answer to `frames 1` comes only after the frame's pacing sleep.
        if (step == "first-frame-presented") {
            f.Add("first_frame_shown_" + mode, *at - run.startMs);
        }
    }
    f.Add("rss_launch_" + mode, run.peakRssMiB);
}

void OursSession(const Config& c, Figures& f) {
    const Script s = SessionScript();
    const Finished run = Run(OurArgs(c, s.Write(c.work / "session.txt"), false, c.work / "data-session"), {});
    const auto answers = Answers(run);
    if (!run.Ok() || answers.size() != s.commands.size() || !AllOk(answers, "session")) {
        std::fprintf(stderr, "our window session failed (status %d, %zu answers of %zu)\n", run.status,
                     answers.size(), s.commands.size());
        return;
    }
    f.Add("rss_session", run.peakRssMiB);
    std::map<std::string, double> cpu;
    std::map<std::string, double> frames;
    for (const auto& [index, phase] : s.phaseAfter) {
        const Line& before = answers[index - 1];
        const Line& after = answers[index];
        const auto f0 = AnswerFrame(before.text);
        const auto f1 = AnswerFrame(after.text);
        if (!f0 || !f1 || before.cpuMs < 0 || after.cpuMs < 0) {
            continue;
        }
        cpu[phase] += after.cpuMs - before.cpuMs;
        frames[phase] += *f1 - *f0;
    }
    for (const auto& [phase, ms] : cpu) {
        f.Add("cpu_" + phase, ms / frames[phase]);
    }
}

void OursHeadlessReveal(const Config& c, Figures& f) {
    constexpr int kFrames = 30000;
    Script s;
    s.Add("frames 30"); // the opening wipe
    s.Add("tap Category_STANDARD");
    s.Add("frames 100");
    s.Add("tap Choice1");
    s.Add("frames 1");
    s.Add("frames " + std::to_string(kFrames));
    s.Add("quit");
    std::vector<std::string> args = OurArgs(c, s.Write(c.work / "reveal.txt"), true, c.work / "data-reveal");
    args.insert(args.end(), {"--start-scene", "1"});
    const Finished run = Run(args, {});
    const auto answers = Answers(run);
    if (!run.Ok() || answers.size() != s.commands.size() || !AllOk(answers, "reveal")) {
        std::fprintf(stderr, "our headless reveal run failed\n");
        return;
    }
    const double ms = answers[5].wallMs - answers[4].wallMs;
    f.Add("fps_headless", kFrames / (ms / 1000.0));
}

void OursContent(const Config& c, Figures& f) {
    const auto start = std::chrono::steady_clock::now();
    const pellmoor::ContentResult content = pellmoor::LoadContent(c.content);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (!content.error.empty()) {
        std::fprintf(stderr, "content: %s\n", content.error.c_str());
        return;
    }
    f.Add("content", ms);
}

// ---------------------------------------------------------------------------------------------
// The reference.

std::map<std::string, std::string> ReferenceEnv(const Config& c, std::map<std::string, std::string> extra) {
    const fs::path home = c.work / "reference-home";
    fs::create_directories(home);
    extra["HOME"] = home.string();
    return extra;
}

void ReferenceLaunch(const Config& c, bool headless, Figures& f) {
    Rest();
    auto env = ReferenceEnv(c, {{"QUIT_FRAMES", "1"}, {"BENCH_VERBOSE", "1"}});
    if (!headless) {
        env["TARGET_FPS"] = "60";
    }
    const Finished run = Run({headless ? c.server : c.runner, "--path", c.reference}, env);
    std::optional<double> first;
    for (const Line& line : run.lines) {
        if (auto v = Field(line.text, "frame1_epoch_ms")) {
            first = *v;
        }
    }
    if (!run.Ok() || !first) {
        std::fprintf(stderr, "reference launch run failed (status %d)\n", run.status);
        return;
    }
    const std::string mode = headless ? "headless" : "window";
    f.Add("ref_first_frame_" + mode, *first - run.startMs);
    f.Add("ref_exit_" + mode, run.exitMs - run.startMs);
    f.Add("ref_rss_launch_" + mode, run.peakRssMiB);
}

// CPU per frame between two marks at 60 fps in the window, still or counting up.
void ReferenceWindow(const Config& c, bool countUp, Figures& f) {
    constexpr int kFrom = 120;
    constexpr int kTo = 600;
    auto env = ReferenceEnv(c, {{"QUIT_FRAMES", std::to_string(kTo)},
                                {"TARGET_FPS", "60"},
                                {"MARKS", std::to_string(kFrom) + "," + std::to_string(kTo)},
                                {"COUNT_UP", countUp ? "1" : "0"}});
    const Finished run = Run({c.runner, "--path", c.reference}, env);
    std::vector<Line> marks;
    for (const Line& line : run.lines) {
        if (line.text.rfind("mark=", 0) == 0) {
            marks.push_back(line);
        }
    }
    if (!run.Ok() || marks.size() != 2 || marks[0].cpuMs < 0) {
        std::fprintf(stderr, "reference window run failed (status %d)\n", run.status);
        return;
    }
    f.Add(countUp ? "ref_cpu_countup" : "ref_cpu_still", (marks[1].cpuMs - marks[0].cpuMs) / (kTo - kFrom));
    f.Add("ref_rss_session", run.peakRssMiB);
}

void ReferenceHeadlessReveal(const Config& c, Figures& f) {
    constexpr int kFrom = 100;
    constexpr int kFrames = 30000;
    auto env = ReferenceEnv(c, {{"QUIT_FRAMES", std::to_string(kFrom + kFrames)},
                                {"MARKS", std::to_string(kFrom) + "," + std::to_string(kFrom + kFrames)},
                                {"COUNT_UP", "1"}});
    const Finished run = Run({c.server, "--path", c.reference}, env);
    std::vector<Line> marks;
    for (const Line& line : run.lines) {
        if (line.text.rfind("mark=", 0) == 0) {
            marks.push_back(line);
        }
    }
    if (!run.Ok() || marks.size() != 2) {
        std::fprintf(stderr, "reference headless run failed (status %d)\n", run.status);
        return;
    }
    f.Add("ref_fps_headless", kFrames / ((marks[1].wallMs - marks[0].wallMs) / 1000.0));
}

// ---------------------------------------------------------------------------------------------

struct Row {
    const char* title;
    const char* ours;
    const char* reference; // nullptr: the reference has no such figure
    const char* unit;
    double goal;
    bool higherIsBetter;
};

void Print(const Figures& f, const Config& c) {
    const Row rows[] = {
        {"launch to first frame, headless", "first_frame_headless", "ref_first_frame_headless", "ms", 10,
         false},
        {"launch to exit, headless, 1 frame", "exit_headless", "ref_exit_headless", "ms", NAN, false},
        {"quit request to exit, headless", "quit_headless", nullptr, "ms", 10, false},
        {"launch to first frame shown, window", "first_frame_shown_window", "ref_first_frame_window", "ms",
         35, false},
        {"launch to answer of frames 1, window", "first_frame_window", "ref_first_frame_window", "ms", NAN,
         false},
        {"launch to exit, window, 1 frame", "exit_window", "ref_exit_window", "ms", NAN, false},
        {"quit request to exit, window", "quit_window", nullptr, "ms", 10, false},
        {"peak RSS, headless launch", "rss_launch_headless", "ref_rss_launch_headless", "MiB", NAN, false},
        {"peak RSS, window session (*)", "rss_session", "ref_rss_session", "MiB", 20, false},
        {"CPU per frame at 60 fps, transition", "cpu_transition", "ref_cpu_countup", "ms", 0.6, false},
        {"CPU per frame at 60 fps, count-up", "cpu_countup", "ref_cpu_countup", "ms", 0.6, false},
        {"CPU per frame at 60 fps, still", "cpu_still", "ref_cpu_still", "ms", NAN, false},
        {"CPU per frame at 60 fps, launch overlay", "cpu_launch", nullptr, "ms", NAN, false},
        {"headless frames per second, reveal", "fps_headless", "ref_fps_headless", "fps", 20000, true},
        {"load and validate shipped content", "content", nullptr, "ms", 10, false},
    };
    std::printf("\nSide by side, medians of %d rounds (reference: bench/reference in Godot 3)\n\n", c.rounds);
    std::printf("%-38s %12s %12s %10s %8s %6s\n", "figure", "ours", "reference", "advantage", "goal", "met");
    std::printf("%s\n", std::string(91, '-').c_str());
    for (const Row& row : rows) {
        const double ours = f.Get(row.ours);
        const double ref = row.reference != nullptr && c.withReference ? f.Get(row.reference) : NAN;
        char oursText[32];
        char refText[32];
        char ratioText[32] = "-";
        char goalText[32] = "-";
        const char* precision = row.unit[0] == 'f' ? "%.0f %s" : (ours < 10 ? "%.2f %s" : "%.1f %s");
        std::snprintf(oursText, sizeof oursText, precision, ours, row.unit);
        if (std::isfinite(ref)) {
            std::snprintf(refText, sizeof refText, row.unit[0] == 'f' ? "%.0f %s" : "%.2f %s", ref, row.unit);
        } else {
            std::snprintf(refText, sizeof refText, "-");
        }
        if (std::isfinite(ref) && std::isfinite(ours) && ours > 0 && ref > 0) {
            std::snprintf(ratioText, sizeof ratioText, "%.1fx", row.higherIsBetter ? ours / ref : ref / ours);
        }
        const char* met = "";
        if (std::isfinite(row.goal)) {
            std::snprintf(goalText, sizeof goalText, row.higherIsBetter ? ">= %g" : "<= %g", row.goal);
            met = !std::isfinite(ours)                                         ? "?"
                  : (row.higherIsBetter ? ours >= row.goal : ours <= row.goal) ? "yes"
                                                                               : "NO";
        }
        std::printf("%-38s %12s %12s %10s %8s %6s\n", row.title, oursText, refText, ratioText, goalText, met);
    }
    std::printf("\nadvantage: how many times cheaper (or, for frames per second, faster) ours is.\n"
                "(*) ours: menu, a category, ten questions and back to the menu; the reference: its one\n"
                "screen for 600 frames. The reference's CPU for the transition row is its count-up.\n");
    // Where our launch's milliseconds go: each step's median end, from the process's start, and what
    // it took after the step before it.
    for (const auto& [mode, order] : f.steps) {
        std::printf("\nOur launch to first frame, %s (medians, ms from the start of the process)\n\n",
                    mode.c_str());
        std::printf("%-24s %10s %10s\n", "step", "ends at", "takes");
        // The first step, entering main, takes what the process start and the dynamic linker took.
        double before = 0.0;
        for (const std::string& step : order) {
            const double at = f.Get("step_" + mode + "_" + step);
            std::printf("%-24s %10.1f %10.1f\n", step.c_str(), at, at - before);
            before = at;
        }
        const double answered = f.Get("first_frame_" + mode);
        std::printf("%-24s %10.1f %10.1f\n", "answer to frames 1", answered, answered - before);
    }
}

void Usage() {
    std::printf(
        "Usage: pellmoor_side_by_side [--rounds N] [--no-reference] [--no-window]\n"
        "  [--game PATH] [--content DIR] [--reference DIR] [--godot-server BIN] [--godot-runner BIN]\n");
}

} // namespace

int main(int argc, char** argv) {
    Config c;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) {
                Usage();
                std::exit(2);
            }
            return argv[++i];
        };
        if (arg == "--rounds") {
            c.rounds = std::max(1, std::atoi(next().c_str()));
        } else if (arg == "--no-reference") {
            c.withReference = false;
        } else if (arg == "--no-window") {
            c.window = false;
        } else if (arg == "--game") {
            c.game = next();
        } else if (arg == "--content") {
            c.content = next();
        } else if (arg == "--reference") {
            c.reference = next();
        } else if (arg == "--godot-server") {
            c.server = next();
        } else if (arg == "--godot-runner") {
            c.runner = next();
        } else {
            Usage();
            return arg == "--help" ? 0 : 2;
        }
    }
    if (c.window && std::getenv("DISPLAY") == nullptr) {
        std::fprintf(stderr, "no DISPLAY: window figures skipped (run through scripts/bench.sh)\n");
        c.window = false;
    }
    char pattern[] = "/tmp/pellmoor-side-by-side-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    c.work = pattern;
    setenv("SDL_AUDIODRIVER", "dummy", 0);

    Figures f;
    for (int round = 0; round < c.rounds; ++round) {
        std::fprintf(stderr, "round %d of %d\n", round + 1, c.rounds);
        // Each pair in alternating order, so a slow spell of the machine falls on both.
        auto pair = [&](const std::function<void()>& ours, const std::function<void()>& reference) {
            if (!c.withReference) {
                ours();
            } else if (round % 2 == 0) {
                ours();
                reference();
            } else {
                reference();
                ours();
            }
        };
        pair([&] { OursLaunch(c, true, f); }, [&] { ReferenceLaunch(c, true, f); });
        if (c.window) {
            pair([&] { OursLaunch(c, false, f); }, [&] { ReferenceLaunch(c, false, f); });
            pair([&] { OursSession(c, f); },
                 [&] {
                     ReferenceWindow(c, false, f);
                     ReferenceWindow(c, true, f);
                 });
        }
        pair([&] { OursHeadlessReveal(c, f); }, [&] { ReferenceHeadlessReveal(c, f); });
        OursContent(c, f);
    }
    Print(f, c);
    std::error_code ec;
    fs::remove_all(c.work, ec);
    return 0;
}
