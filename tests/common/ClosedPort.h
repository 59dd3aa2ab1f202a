#pragma once

namespace QuorlinTest {

// A loopback port that refuses connections for as long as the object lives. The port is bound but never
// listened on, so no other test or program on the machine can be handed it meanwhile, as it could a
// port that was bound and let go.
class ClosedPort {
public:
    ClosedPort();
    ~ClosedPort();
    ClosedPort(const ClosedPort&) = delete;
    ClosedPort& operator=(const ClosedPort&) = delete;

    int Port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

} // namespace QuorlinTest
