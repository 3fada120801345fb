// Servers for the remote configuration tests, on 127.0.0.1 with a port the kernel picks: an HTTP
// server whose answers each test sets per path, and one that takes connections and never answers.
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace httplib {
class Server;
}

namespace pellmoor::test {

class LoopbackServer {
public:
    struct Reply {
        int status = 200;
        std::string body;
        std::vector<std::pair<std::string, std::string>> headers;
    };

    LoopbackServer();
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // Unknown paths answer 404.
    void Serve(const std::string& path, Reply reply);
    std::string Url(std::string_view path) const;
    int Hits(const std::string& path) const;

private:
    std::unique_ptr<httplib::Server> m_Server;
    std::thread m_Thread;
    int m_Port = 0;
    mutable std::mutex m_Mutex;
    std::map<std::string, Reply> m_Replies;
    std::map<std::string, int> m_Hits;
};

// Listens, so connections complete in the kernel's backlog, but never reads or writes.
class SilentServer {
public:
    SilentServer();
    ~SilentServer();
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;
    std::string Url() const;

private:
    int m_Socket = -1;
    int m_Port = 0;
};

} // namespace pellmoor::test
