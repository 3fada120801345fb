/*
 * One thread accepts loopback connections and gives each a thread of its own, which reads a
 * request up to its blank line and then sends the head, the first chunk and repeated chunks.
 * Sending ends when the total is reached, the client goes or the server stops. The threads share
 * the reply, two atomic counters and the atomic stop flag; the mutex guards the list of client
 * threads. Waits on a socket are bounded, because the destructor sets the flag and then joins
 * every thread.
 */
#include "tests/reliability/support/HostileServer.h"

#include <arpa/inet.h>
#include <cerrno>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace pellmoor::test {

namespace {

// A client that stops reading without hanging up would block a plain send for good; the send
// time-out lets the server notice it is being shut down.
bool SendAll(int socket, std::string_view bytes, std::atomic<std::size_t>* counted,
             const std::atomic<bool>& stop) {
    while (!bytes.empty()) {
        const ssize_t sent = ::send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        // The time-out that Serve sets shows up here as EAGAIN or EWOULDBLOCK: the same bytes are
        // tried again until `stop` is set.
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) && !stop) {
            continue;
        }
        if (sent <= 0) {
            return false;
        }
        // A send may take only part: of 10 bytes with 4 taken, 6 stay for the next round and the
        // count grows by 4.
        bytes.remove_prefix(static_cast<size_t>(sent));
        if (counted != nullptr) {
            *counted += static_cast<size_t>(sent);
        }
    }
    return true;
}

} // namespace

HostileServer::HostileServer(HostileReply reply) : m_Reply(std::move(reply)) {
    m_Socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int on = 1;
    ::setsockopt(m_Socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    // The port stays 0, so bind picks a free one and getsockname reads it back for Url.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    const bool ready = m_Socket >= 0 &&
                       ::bind(m_Socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
                       ::listen(m_Socket, 16) == 0 &&
                       ::getsockname(m_Socket, reinterpret_cast<sockaddr*>(&address), &length) == 0;
    EXPECT_TRUE(ready);
    m_Port = ntohs(address.sin_port);
    // Started in the body because the loop uses m_Mutex and m_Clients, which are declared, and so
    // constructed, after m_Acceptor.
    m_Acceptor = std::thread([this] { AcceptLoop(); });
}

HostileServer::~HostileServer() {
    m_Stop = true;
    // The acceptor is joined first: after that nothing adds to m_Clients, so the list taken below
    // is complete.
    m_Acceptor.join();
    std::vector<std::thread> clients;
    {
        const std::lock_guard lock(m_Mutex);
        clients.swap(m_Clients);
    }
    for (std::thread& client : clients) {
        client.join();
    }
    ::close(m_Socket);
}

std::string HostileServer::Url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(m_Port) + std::string(path);
}

void HostileServer::AcceptLoop() {
    while (!m_Stop) {
        pollfd poller{m_Socket, POLLIN, 0};
        // Wakes every 20 ms to look at m_Stop; a blocking accept would hold up the destructor
        // until somebody connected.
        if (::poll(&poller, 1, 20) <= 0) {
            continue;
        }
        const int client = ::accept4(m_Socket, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) {
            continue;
        }
        ++m_Connections;
        const std::lock_guard lock(m_Mutex);
        m_Clients.emplace_back([this, client] { Serve(client); });
    }
}

void HostileServer::Serve(int client) {
    // Read the request head; what it asks for does not matter, every request gets the same reply.
    std::string request;
    char buffer[4096];
    while (request.find("\r\n\r\n") == std::string::npos && !m_Stop) {
        pollfd poller{client, POLLIN, 0};
        if (::poll(&poller, 1, 20) <= 0) {
            continue;
        }
        const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
        if (got <= 0) {
            ::close(client);
            return;
        }
        request.append(buffer, static_cast<size_t>(got));
    }
    const timeval sendTimeout{0, 100'000};
    ::setsockopt(client, SOL_SOCKET, SO_SNDTIMEO, &sendTimeout, sizeof sendTimeout);
    bool open = SendAll(client, m_Reply.head, nullptr, m_Stop) &&
                SendAll(client, m_Reply.firstChunk, &m_BytesSent, m_Stop);
    std::size_t body = 0;
    while (open && !m_Stop && (m_Reply.totalBytes == 0 || body < m_Reply.totalBytes)) {
        std::string_view chunk = m_Reply.chunk;
        if (m_Reply.totalBytes != 0) {
            // Trims the last chunk: with a total of 10 and a chunk of 4 bytes, the sends are 4, 4
            // and 2.
            chunk = chunk.substr(0, m_Reply.totalBytes - body);
        }
        open = SendAll(client, chunk, &m_BytesSent, m_Stop);
        body += chunk.size();
        if (m_Reply.pause.count() > 0) {
            // A hang-up shows as readable (end of stream), so the pause ends early when the client goes.
            pollfd poller{client, POLLIN, 0};
            if (::poll(&poller, 1, static_cast<int>(m_Reply.pause.count())) > 0) {
                open = ::recv(client, buffer, sizeof buffer, MSG_DONTWAIT) > 0;
            }
        }
    }
    ::close(client);
}

} // namespace pellmoor::test
