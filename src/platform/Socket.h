#pragma once
// POSIX TCP sockets on 127.0.0.1, standing in for Windows Sockets. Every wait has a time-out (poll), every
// send uses MSG_NOSIGNAL so that a peer that went away never raises SIGPIPE, and EINTR is retried.

#include <cstddef>
#include <cstdint>
#include <string>

namespace Platform {

class Socket {
public:
    enum class ConnectResult {
        Connected,
        CreateFailed,      // no socket could be made
        NonBlockingFailed, // the socket could not be switched to non-blocking mode
        Refused,           // the connect failed (nothing listening, or another error)
        TimedOut,          // no outcome within the time-out
        WaitFailed,        // the wait for the outcome itself failed
        BlockingFailed,    // the socket could not be switched back to blocking mode
    };

    Socket() = default;
    explicit Socket(int fd) : fd_(fd) {}
    ~Socket() { Close(); }
    Socket(Socket&& other) noexcept : fd_(other.Release()) {}
    Socket& operator=(Socket&& other) noexcept;
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    // Connects to 127.0.0.1:port, giving up after timeoutMs (at least 1 ms).
    static Socket ConnectLoopback(int port, std::int64_t timeoutMs, ConnectResult& result);
    // Listens on 127.0.0.1:port (0: a free port the system picks; LocalPort tells which).
    static Socket ListenLoopback(int port, std::string& error);

    bool IsOpen() const { return fd_ >= 0; }
    int Descriptor() const { return fd_; }
    int LocalPort() const;

    // Waits up to timeoutMs for a connection; a closed socket when none came or the wait failed.
    Socket Accept(std::int64_t timeoutMs);

    // Sends at most `size` bytes once the socket can take some, waiting up to timeoutMs. The number sent
    // (at least 1), or -1 on failure or time-out.
    long Send(const void* data, std::size_t size, std::int64_t timeoutMs);
    // Sends everything, each wait up to timeoutMs; false on the first failure.
    bool SendAll(const void* data, std::size_t size, std::int64_t timeoutMs);
    // Receives at most `size` bytes, waiting up to timeoutMs for some to arrive: the number received,
    // 0 when the peer closed its side, -1 on failure or time-out.
    long Receive(void* data, std::size_t size, std::int64_t timeoutMs);

    // Ends the sending direction: the peer reads end of stream, we can still receive.
    bool ShutdownSend();
    // Closes so that the peer sees a reset instead of an orderly end (SO_LINGER 0).
    void Abort();
    void Close();
    int Release();

private:
    int fd_ = -1;
};

} // namespace Platform
