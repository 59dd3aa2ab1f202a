/*
 * Wraps one TCP descriptor that its Socket owns and closes. ConnectLoopback and ListenLoopback
 * make the socket, Accept yields further ones, and Send and Receive move bytes. Their waits go
 * through PollFor; the transfer calls then use MSG_DONTWAIT, since the connected descriptor itself
 * is handed out in blocking mode. An fd_ of -1 means nothing is owned, and a Socket in that state
 * is what the failing paths return.
 */
#include "platform/Socket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>

namespace Platform {
namespace {

using Clock = std::chrono::steady_clock;

// poll with EINTR retried against the original deadline. >0 ready, 0 time-out, -1 failure.
int PollFor(int fd, short events, std::int64_t timeoutMs, short& revents) {
    // The deadline is fixed once, so signals cannot stretch the wait: with 100 ms and an
    // interruption after 30, the next poll gets about 70. A negative time-out counts as 0 and
    // polls without waiting.
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        pollfd entry{fd, events, 0};
        const int rc = ::poll(&entry, 1, left < 0 ? 0 : static_cast<int>(left));
        if (rc < 0 && errno == EINTR) {
            continue;
        }
        // poll also counts errors and hang-ups as ready, so a positive result does not mean
        // success; the caller's next call on the descriptor finds out.
        revents = entry.revents;
        return rc;
    }
}

sockaddr_in Loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

bool SetNonBlocking(int fd, bool on) {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0) {
        return false;
    }
    // F_SETFL replaces the whole set of status flags, so the current ones are read first and only
    // O_NONBLOCK is changed.
    return ::fcntl(fd, F_SETFL, on ? flags | O_NONBLOCK : flags & ~O_NONBLOCK) == 0;
}

} // namespace

Socket& Socket::operator=(Socket&& other) noexcept {
    // Without this test, moving a Socket onto itself would close its descriptor and leave it
    // empty.
    if (this != &other) {
        Close();
        fd_ = other.Release();
    }
    return *this;
}

int Socket::Release() {
    return std::exchange(fd_, -1);
}

void Socket::Close() {
    if (fd_ >= 0) {
        ::close(fd_);
        // Resetting to -1 keeps the destructor from closing the same number again, which might by
        // then belong to another open file.
        fd_ = -1;
    }
}

void Socket::Abort() {
    if (fd_ >= 0) {
        linger option{1, 0};
        ::setsockopt(fd_, SOL_SOCKET, SO_LINGER, &option, sizeof option);
        Close();
    }
}

Socket Socket::ConnectLoopback(int port, std::int64_t timeoutMs, ConnectResult& result) {
    Socket socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!socket.IsOpen()) {
        result = ConnectResult::CreateFailed;
        return {};
    }
    // Non-blocking mode lets PollFor bound the connect; blocking mode is restored before the
    // socket is handed out. On an early return the local Socket closes the descriptor.
    if (!SetNonBlocking(socket.fd_, true)) {
        result = ConnectResult::NonBlockingFailed;
        return {};
    }
    const sockaddr_in address = Loopback(port);
    // An interrupted non-blocking connect goes on in the background like one in progress.
    const int rc = ::connect(socket.fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    if (rc < 0) {
        if (errno != EINPROGRESS && errno != EINTR) {
            result = ConnectResult::Refused;
            return {};
        }
        short revents = 0;
        const int ready = PollFor(socket.fd_, POLLOUT, timeoutMs < 1 ? 1 : timeoutMs, revents);
        if (ready == 0) {
            result = ConnectResult::TimedOut;
            return {};
        }
        if (ready < 0) {
            result = ConnectResult::WaitFailed;
            return {};
        }
        int pending = 0;
        socklen_t length = sizeof pending;
        // Writable means only that the attempt has ended. SO_ERROR tells how: 0 for connected,
        // otherwise the error code, such as ECONNREFUSED.
        if (::getsockopt(socket.fd_, SOL_SOCKET, SO_ERROR, &pending, &length) != 0 || pending != 0) {
            result = ConnectResult::Refused;
            return {};
        }
    }
    if (!SetNonBlocking(socket.fd_, false)) {
        result = ConnectResult::BlockingFailed;
        return {};
    }
    result = ConnectResult::Connected;
    return socket;
}

Socket Socket::ListenLoopback(int port, std::string& error) {
    Socket socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!socket.IsOpen()) {
        error = std::string("socket: ") + std::strerror(errno);
        return {};
    }
    // Lets a new listener bind while connections of an earlier one on this port are in TIME_WAIT;
    // it has to be set before bind.
    const int yes = 1;
    ::setsockopt(socket.fd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    const sockaddr_in address = Loopback(port);
    if (::bind(socket.fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        error = "bind to port " + std::to_string(port) + ": " + std::strerror(errno);
        return {};
    }
    if (::listen(socket.fd_, 16) != 0) {
        error = std::string("listen: ") + std::strerror(errno);
        return {};
    }
    return socket;
}

int Socket::LocalPort() const {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    if (fd_ < 0 || ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        return 0;
    }
    return ntohs(address.sin_port);
}

Socket Socket::Accept(std::int64_t timeoutMs) {
    short revents = 0;
    if (fd_ < 0 || PollFor(fd_, POLLIN, timeoutMs, revents) <= 0) {
        return {};
    }
    int fd;
    do {
        fd = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    return Socket(fd);
}

long Socket::Send(const void* data, std::size_t size, std::int64_t timeoutMs) {
    if (fd_ < 0) {
        return -1;
    }
    short revents = 0;
    if (PollFor(fd_, POLLOUT, timeoutMs, revents) <= 0) {
        return -1;
    }
    for (;;) {
        // Non-blocking for this call only, so that a full buffer can never block past the time-out.
        const ssize_t n = ::send(fd_, data, size, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // Readiness can be gone again by the time of the call, so this is a reason to wait once
        // more, not a failure.
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (PollFor(fd_, POLLOUT, timeoutMs, revents) <= 0) {
                return -1;
            }
            continue;
        }
        return n > 0 ? static_cast<long>(n) : -1;
    }
}

// Carries on after what Send took: of 1000 bytes with 600 taken, the next call starts at offset
// 600 with 400 left. After false, part of the data may already have gone out. A size of 0 gives
// true without touching the socket.
bool Socket::SendAll(const void* data, std::size_t size, std::int64_t timeoutMs) {
    const auto* bytes = static_cast<const char*>(data);
    std::size_t sent = 0;
    while (sent < size) {
        const long n = Send(bytes + sent, size - sent, timeoutMs);
        if (n <= 0) {
            return false;
        }
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

long Socket::Receive(void* data, std::size_t size, std::int64_t timeoutMs) {
    if (fd_ < 0) {
        return -1;
    }
    short revents = 0;
    if (PollFor(fd_, POLLIN, timeoutMs, revents) <= 0) {
        return -1;
    }
    for (;;) {
        const ssize_t n = ::recv(fd_, data, size, MSG_DONTWAIT);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (PollFor(fd_, POLLIN, timeoutMs, revents) <= 0) {
                return -1;
            }
            continue;
        }
        // Here 0 is passed on, as it marks the peer's orderly end; Send turns a 0 into -1.
        return static_cast<long>(n);
    }
}

bool Socket::ShutdownSend() {
    return fd_ >= 0 && ::shutdown(fd_, SHUT_WR) == 0;
}

} // namespace Platform
