/*
 * Runs an httplib server on its own thread, where one catch-all GET handler counts each request by
 * path and answers from a table that tests fill through Serve. The handler runs on the server's
 * threads while the test calls Serve and Hits, so both maps are touched only under m_Mutex. The
 * second class is a bare listening socket on which nothing accepts, so a client can connect and
 * then waits for an answer.
 */
#include "tests/platform/remote_config/support/LoopbackServer.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace pellmoor::test {

LoopbackServer::LoopbackServer() : m_Server(std::make_unique<httplib::Server>()) {
    m_Server->Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
        std::lock_guard lock(m_Mutex);
        // Counted before the lookup, so a path that answers 404 still counts as a hit.
        ++m_Hits[request.path];
        const auto it = m_Replies.find(request.path);
        if (it == m_Replies.end()) {
            response.status = 404;
            return;
        }
        response.status = it->second.status;
        for (const auto& [name, value] : it->second.headers) {
            response.set_header(name, value);
        }
        response.set_content(it->second.body, "application/json");
    });
    // Bound and listening before the accept loop starts, so no request can arrive too early.
    m_Port = m_Server->bind_to_any_port("127.0.0.1");
    EXPECT_GT(m_Port, 0);
    m_Thread = std::thread([this] { m_Server->listen_after_bind(); });
}

LoopbackServer::~LoopbackServer() {
    // The accept loop returns only once the server is stopped, so a join placed first would wait
    // forever.
    m_Server->stop();
    m_Thread.join();
}

void LoopbackServer::Serve(const std::string& path, Reply reply) {
    std::lock_guard lock(m_Mutex);
    m_Replies[path] = std::move(reply);
}

std::string LoopbackServer::Url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(m_Port) + std::string(path);
}

int LoopbackServer::Hits(const std::string& path) const {
    std::lock_guard lock(m_Mutex);
    const auto it = m_Hits.find(path);
    return it == m_Hits.end() ? 0 : it->second;
}

SilentServer::SilentServer() {
    m_Socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    // The chain ends at the first call that fails. getsockname comes last because it overwrites
    // the requested port 0 with the one the kernel chose.
    const bool ready = m_Socket >= 0 &&
                       ::bind(m_Socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
                       ::listen(m_Socket, 16) == 0 &&
                       ::getsockname(m_Socket, reinterpret_cast<sockaddr*>(&address), &length) == 0;
    EXPECT_TRUE(ready);
    m_Port = ntohs(address.sin_port);
}

SilentServer::~SilentServer() {
    if (m_Socket >= 0) {
        ::close(m_Socket);
    }
}

std::string SilentServer::Url() const {
    return "http://127.0.0.1:" + std::to_string(m_Port) + "/config";
}

} // namespace pellmoor::test
