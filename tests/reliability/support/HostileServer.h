// A loopback HTTP server that misbehaves on purpose, for the hostile-input tests: it answers every
// request with a fixed head (status line and headers) and then a body sent chunk by chunk with a
// pause between chunks, up to a total or forever, until the client hangs up. That covers a body
// that never ends, one that trickles a byte at a time, and a flood far bigger than any limit. It
// counts what it sent so a test can prove the client stopped reading early.
// Limits: 127.0.0.1 only, plain HTTP, one thread a connection.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace pellmoor::test {

struct HostileReply {
    std::string head = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n\r\n";
    std::string firstChunk; // sent once, right after the head
    std::string chunk = " ";
    std::chrono::milliseconds pause{0};
    std::size_t totalBytes = 0; // body bytes after firstChunk; 0: forever
};

class HostileServer {
public:
    explicit HostileServer(HostileReply reply);
    ~HostileServer();
    HostileServer(const HostileServer&) = delete;
    HostileServer& operator=(const HostileServer&) = delete;

    std::string Url(std::string_view path) const;
    std::size_t BytesSent() const { return m_BytesSent.load(); }
    int Connections() const { return m_Connections.load(); }

private:
    void AcceptLoop();
    void Serve(int client);

    HostileReply m_Reply;
    int m_Socket = -1;
    int m_Port = 0;
    std::atomic<bool> m_Stop{false};
    std::atomic<std::size_t> m_BytesSent{0};
    std::atomic<int> m_Connections{0};
    std::thread m_Acceptor;
    std::mutex m_Mutex;
    std::vector<std::thread> m_Clients;
};

} // namespace pellmoor::test
