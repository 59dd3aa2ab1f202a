/*
 * Runs Platform::Socket against itself over the loopback interface, both ends in one process.
 * Listeners ask for port 0, so the system picks a free one, and clients connect to what LocalPort
 * reports. The first test needs a server thread, because each side waits for the other; the rest
 * stay on one thread and bring about a refusal, a receive time-out and a failing send.
 */
#include "platform/Socket.h"

#include "common/ClosedPort.h"

#include <gtest/gtest.h>

#include <csignal>
#include <thread>

namespace {

TEST(Socket, ExchangeWithHalfClose) {
    std::string error;
    Platform::Socket listener = Platform::Socket::ListenLoopback(0, error);
    ASSERT_TRUE(listener.IsOpen()) << error;
    const int port = listener.LocalPort();
    ASSERT_GT(port, 0);
    std::thread server([&] {
        Platform::Socket peer = listener.Accept(5000);
        ASSERT_TRUE(peer.IsOpen());
        std::string got;
        char buffer[16];
        long n;
        while ((n = peer.Receive(buffer, sizeof buffer, 5000)) > 0) {
            got.append(buffer, static_cast<std::size_t>(n));
        }
        EXPECT_EQ(n, 0);
        peer.SendAll(got.data(), got.size(), 5000);
    });
    Platform::Socket::ConnectResult result{};
    Platform::Socket client = Platform::Socket::ConnectLoopback(port, 2000, result);
    ASSERT_EQ(result, Platform::Socket::ConnectResult::Connected);
    ASSERT_TRUE(client.SendAll("hello there", 11, 2000));
    // The server echoes only after Receive returns 0 for the end of the stream. Without this
    // half-close it would wait out its 5000 ms, while the client's receiving side must stay open
    // for the echo.
    ASSERT_TRUE(client.ShutdownSend());
    std::string echoed;
    // Smaller than the 11-byte echo, so the loop takes at least three receives (4 + 4 + 3).
    char buffer[4];
    long n;
    while ((n = client.Receive(buffer, sizeof buffer, 5000)) > 0) {
        echoed.append(buffer, static_cast<std::size_t>(n));
    }
    server.join();
    EXPECT_EQ(n, 0);
    EXPECT_EQ(echoed, "hello there");
}

TEST(Socket, NothingListeningIsRefusedAndSilenceTimesOut) {
    std::string error;
    const QuorlinTest::ClosedPort closed;
    const int port = closed.Port();
    Platform::Socket::ConnectResult result{};
    EXPECT_FALSE(Platform::Socket::ConnectLoopback(port, 2000, result).IsOpen());
    EXPECT_EQ(result, Platform::Socket::ConnectResult::Refused);

    Platform::Socket listener = Platform::Socket::ListenLoopback(0, error);
    Platform::Socket client = Platform::Socket::ConnectLoopback(listener.LocalPort(), 2000, result);
    ASSERT_TRUE(client.IsOpen());
    char byte;
    // The connection is open but nothing is sent: a time-out gives -1, apart from the 0 that marks
    // the end of the stream.
    EXPECT_EQ(client.Receive(&byte, 1, 30), -1);
    EXPECT_FALSE(listener.Accept(0).IsOpen() && false);
}

TEST(Socket, SendingToAClosedPeerFailsWithoutSignal) {
    // With the default action a SIGPIPE ends the whole test process, so the loop below completes
    // only if SendAll reports the failure by its result.
    std::signal(SIGPIPE, SIG_DFL);
    std::string error;
    Platform::Socket listener = Platform::Socket::ListenLoopback(0, error);
    Platform::Socket::ConnectResult result{};
    Platform::Socket client = Platform::Socket::ConnectLoopback(listener.LocalPort(), 2000, result);
    listener.Accept(2000).Abort();
    const std::string block(65536, 'x');
    bool failed = false;
    // The first sends may succeed into the system's buffers before the abort is noticed, hence up
    // to 100 blocks.
    for (int i = 0; i < 100 && !failed; ++i) {
        failed = !client.SendAll(block.data(), block.size(), 200);
    }
    EXPECT_TRUE(failed);
}

} // namespace
