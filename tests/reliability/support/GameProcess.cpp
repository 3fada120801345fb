/*
 * Runs the game binary as a child process and talks to it over two pipes: a command line goes to
 * its standard input, a JSON line comes back from its standard output. The constructor starts the
 * child, Ask pairs one Send with one Answer, and bytes read past a line wait in m_Buffer for the
 * next read. Finish ends the input and waits for the exit code, while Kill stops the child at
 * once; both reap it and clear m_Pid. RunProgram is the one-shot form, which keeps only the exit
 * code and the error text.
 */
#include "tests/reliability/support/GameProcess.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <poll.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace pellmoor::test {

namespace {

// Shows the test what went wrong instead of hanging it.
[[noreturn]] void Fatal(const std::string& what) {
    // Reads errno, so call it straight after the failed call, before another one can overwrite it.
    throw std::runtime_error(what + ": " + std::strerror(errno));
}

// args[0] must be a path, since execv does not search PATH. The caller still owns the three
// descriptors and closes its copies afterwards.
pid_t Spawn(const std::vector<std::string>& args, int stdinFd, int stdoutFd, int stderrFd) {
    std::vector<char*> argv;
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) {
        Fatal("fork");
    }
    // dup2 copies do not inherit close-on-exec, so these three streams survive execv. If execv
    // fails, _exit leaves without running the test's own exit handlers, and the parent sees code
    // 127.
    if (pid == 0) {
        ::dup2(stdinFd, STDIN_FILENO);
        ::dup2(stdoutFd, STDOUT_FILENO);
        ::dup2(stderrFd, STDERR_FILENO);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    return pid;
}

int OpenForStderr(const std::string& path) {
    // Appending lets several launches share one error file without wiping what earlier ones wrote.
    const int fd = path.empty() ? ::open("/dev/null", O_WRONLY | O_CLOEXEC)
                                : ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        Fatal("open " + path);
    }
    return fd;
}

} // namespace

GameProcess::GameProcess(const GameLaunch& launch) {
    std::vector<std::string> args{PELLMOOR_BINARY,
                                  "--headless",
                                  "--driver",
                                  "--seed",
                                  std::to_string(launch.seed),
                                  "--device-language",
                                  launch.language,
                                  "--content",
                                  launch.contentDir.empty() ? std::string(PELLMOOR_SOURCE_DIR) + "/content"
                                                            : launch.contentDir,
                                  "--data",
                                  launch.dataDir,
                                  "--remote-config",
                                  launch.remoteConfig};
    args.insert(args.end(), launch.extraArgs.begin(), launch.extraArgs.end());
    int toChild[2];
    int fromChild[2];
    // Without close-on-exec the child would keep its own copy of the write end of its input, and
    // closing m_In would never give it end of file.
    if (::pipe2(toChild, O_CLOEXEC) != 0 || ::pipe2(fromChild, O_CLOEXEC) != 0) {
        Fatal("pipe");
    }
    const int errFd = OpenForStderr(launch.stderrFile);
    m_Pid = Spawn(args, toChild[0], fromChild[1], errFd);
    ::close(toChild[0]);
    ::close(fromChild[1]);
    ::close(errFd);
    m_In = toChild[1];
    m_Out = fromChild[0];
}

GameProcess::~GameProcess() {
    if (m_Pid > 0) {
        Kill();
    }
    if (m_In >= 0) {
        ::close(m_In);
    }
    if (m_Out >= 0) {
        ::close(m_Out);
    }
}

void GameProcess::Send(std::string_view command) {
    std::string line(command);
    line += '\n';
    // A game that died already leaves a closed pipe; the answer that never comes tells the test.
    const auto previous = std::signal(SIGPIPE, SIG_IGN);
    // A pipe may take only part of the line, so the loop sends the remainder until nothing is left
    // or the write fails.
    std::string_view rest = line;
    while (!rest.empty()) {
        const ssize_t written = ::write(m_In, rest.data(), rest.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            break;
        }
        rest.remove_prefix(static_cast<size_t>(written));
    }
    std::signal(SIGPIPE, previous);
}

// Returns the line without its newline, or nothing on time-out, error or end of stream. An
// unfinished line stays in m_Buffer.
std::optional<std::string> GameProcess::ReadLine(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // One read can bring several lines, so the buffer is searched before waiting: with "A\nB"
        // held, "A" is returned and "B" stays.
        if (const size_t end = m_Buffer.find('\n'); end != std::string::npos) {
            std::string line = m_Buffer.substr(0, end);
            m_Buffer.erase(0, end + 1);
            return line;
        }
        // Recomputed each round, so output arriving in pieces cannot stretch the total wait beyond
        // the time-out.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return std::nullopt;
        }
        pollfd poller{m_Out, POLLIN, 0};
        const int ready = ::poll(&poller, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            return std::nullopt;
        }
        char chunk[65536];
        const ssize_t got = ::read(m_Out, chunk, sizeof chunk);
        if (got <= 0) {
            return std::nullopt;
        }
        m_Buffer.append(chunk, static_cast<size_t>(got));
    }
}

std::optional<nlohmann::json> GameProcess::Answer(std::chrono::milliseconds timeout) {
    const std::optional<std::string> line = ReadLine(timeout);
    if (!line) {
        return std::nullopt;
    }
    nlohmann::json answer = nlohmann::json::parse(*line, nullptr, false);
    if (answer.is_discarded()) {
        throw std::runtime_error("the driver answered with a line that is not JSON: " + *line);
    }
    return answer;
}

// Takes the next line as the answer, so replies to earlier commands must have been read first.
std::optional<nlohmann::json> GameProcess::Ask(std::string_view command) {
    Send(command);
    return Answer();
}

void GameProcess::Kill() {
    if (m_Pid <= 0) {
        return;
    }
    ::kill(m_Pid, SIGKILL);
    int status = 0;
    while (::waitpid(m_Pid, &status, 0) < 0 && errno == EINTR) {
    }
    m_Pid = -1;
}

std::vector<nlohmann::json> GameProcess::DrainAnswers() {
    std::vector<nlohmann::json> answers;
    // The writer is gone, so the pipe ends at what it held; only a torn last line can stay behind.
    while (std::optional<std::string> line = ReadLine(std::chrono::milliseconds(200))) {
        nlohmann::json answer = nlohmann::json::parse(*line, nullptr, false);
        if (!answer.is_discarded()) {
            answers.push_back(std::move(answer));
        }
    }
    return answers;
}

// Waits with no time limit. Exit code 2 returns 2; death by a signal, or a child already reaped,
// returns -1.
int GameProcess::Finish() {
    if (m_In >= 0) {
        ::close(m_In);
        m_In = -1;
    }
    if (m_Pid <= 0) {
        return -1;
    }
    int status = 0;
    while (::waitpid(m_Pid, &status, 0) < 0 && errno == EINTR) {
    }
    m_Pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int RunProgram(const std::vector<std::string>& args, std::string* stderrText) {
    // A file, unlike a pipe, cannot fill up and block the child while this function only waits.
    // mkstemp writes the real name into pattern.
    std::string pattern = ::testing::TempDir() + "pellmoor-stderr-XXXXXX";
    const int errFd = ::mkstemp(pattern.data());
    if (errFd < 0) {
        Fatal("mkstemp");
    }
    const int nullIn = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    const int nullOut = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    const pid_t pid = Spawn(args, nullIn, nullOut, errFd);
    ::close(nullIn);
    ::close(nullOut);
    ::close(errFd);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (stderrText != nullptr) {
        *stderrText = ReadFileText(pattern);
    }
    ::unlink(pattern.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A file that cannot be opened reads as empty text.
std::string ReadFileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace pellmoor::test
