// The SFC-CAOS/1 framing, the one-shot exchange and the INFO probe.

#include "engine/connection/SfcCaos.h"
#include "engine/connection/ClassicSocketSupport.h"

#include "common/ClosedPort.h"

#include <gtest/gtest.h>

using namespace CreatureConnection;

namespace {

using namespace std::string_literals;

// Checks the SFC-CAOS/1 exchange from the text outwards: building and parsing frames, sending one
// request over a socket, reading INFO into a SocketServerInfo, and scanning a range of ports for
// servers. A frame is one header line with a status or verb and a byte count, followed by that
// many bytes. Sending and parsing are separate steps, so a reply that arrives but makes no sense
// is a success for SendSfcCaosRequest and a failure for ParseSfcCaosReply. RawServer supplies
// fixed bytes where the exact reply matters, and StandinProcess runs a separate process that
// speaks the protocol.
TEST(ClassicFraming, BuildsRequests) {
    EXPECT_EQ(BuildSfcCaosRequest("INFO", "", GameKind::None), "SFC-CAOS/1 INFO 0\n");
    // The header carries the body's length, 6 bytes for "outv 1", and then the number of the game
    // meant. With GameKind::None, as in the line above, that last number is left out.
    EXPECT_EQ(BuildSfcCaosRequest("EXEC", "outv 1", GameKind::Creatures2), "SFC-CAOS/1 EXEC 6 2\noutv 1");
    // The length counts bytes and does not stop at a NUL, so this body has 3. A GameKind of -1
    // adds no game number, just like None.
    EXPECT_EQ(BuildSfcCaosRequest("EXEC", "a\0b"s, static_cast<GameKind>(-1)), "SFC-CAOS/1 EXEC 3\na\0b"s);
}

// statusOrError is read in two ways: as the expected status when ok is true, and as the expected
// error text when it is false.
struct ParseCase {
    std::string raw;
    bool ok;
    std::string statusOrError;
    std::string body;
};

TEST(ClassicFraming, ParsesReplies) {
    // The byte count must match the body exactly: 4 and 2 are both refused for the three bytes
    // "abc". Ten digits are accepted and eleven are not, even with the same value. The kind of
    // fault decides the message: no text, no newline, a header of the wrong shape, or a count that
    // is unreadable or does not fit. A status may be empty.
    const std::vector<ParseCase> cases = {
        {"SFC-CAOS/1 OK 3\nabc", true, "OK", "abc"},
        {"SFC-CAOS/1 OK 0\n", true, "OK", ""},
        {"SFC-CAOS/1 FAIL 4\na\nb\0"s, true, "FAIL", "a\nb\0"s},
        {"SFC-CAOS/1  0\n", true, "", ""},
        {"SFC-CAOS/1 OK 0000000003\nabc", true, "OK", "abc"},
        {"", false, "The engine closed the connection without replying", ""},
        {"SFC-CAOS/1 OK 3", false, "The engine's reply has no header", ""},
        {"SFC-CAOS/1 OK 3\r\nabc", false, "The engine's reply was cut short", ""},
        {"SFC-CAOS/1 OK 4\nabc", false, "The engine's reply was cut short", ""},
        {"SFC-CAOS/1 OK 2\nabc", false, "The engine's reply was cut short", ""},
        {"SFC-CAOS/1 OK 00000000003\nabc", false, "The engine's reply was cut short", ""},
        {"SFC-CAOS/1 OK \nabc", false, "The engine's reply was cut short", ""},
        {"SFC-CAOS/1 OK -3\nabc", false, "The engine's reply was cut short", ""},
        {"SFC-CAOS/1 OK 99999999999999999999\n", false, "The engine's reply was cut short", ""},
        {"SFC-CAOS/1 OK\nabc", false, "The reply is not an SFC-CAOS/1 reply", ""},
        {"SFC-CAOS/2 OK 3\nabc", false, "The reply is not an SFC-CAOS/1 reply", ""},
        {"SFC-CAOS/1 OK 3 x\nabc", false, "The reply is not an SFC-CAOS/1 reply", ""},
        {"SFC-CAOS/10 OK 3\nabc", false, "The reply is not an SFC-CAOS/1 reply", ""},
        {"SFC-CAOS/1 \nabc", false, "The reply is not an SFC-CAOS/1 reply", ""},
        {"\nabc", false, "The reply is not an SFC-CAOS/1 reply", ""},
    };
    for (const ParseCase& c : cases) {
        // The marker text shows that a failed parse leaves the caller's reply alone instead of
        // half filling it.
        SfcCaosReply reply{"untouched", "untouched"};
        std::string error;
        EXPECT_EQ(ParseSfcCaosReply(c.raw, reply, error), c.ok) << c.raw;
        if (c.ok) {
            EXPECT_EQ(reply.status, c.statusOrError) << c.raw;
            EXPECT_EQ(reply.body, c.body) << c.raw;
        } else {
            EXPECT_EQ(error, c.statusOrError) << c.raw;
            EXPECT_EQ(reply.status, "untouched");
        }
        // Parsed in place, the same outcome; the text given is used up only when it parses.
        std::string raw = c.raw;
        // The second overload may take over the caller's string instead of copying it. It has to
        // give the same results, and on failure the string must still be whole so that the caller
        // can use it further.
        SfcCaosReply inPlace{"untouched", "untouched"};
        std::string inPlaceError;
        EXPECT_EQ(ParseSfcCaosReply(std::move(raw), inPlace, inPlaceError), c.ok) << c.raw;
        EXPECT_EQ(inPlace.status, reply.status) << c.raw;
        EXPECT_EQ(inPlace.body, reply.body) << c.raw;
        EXPECT_EQ(inPlaceError, c.ok ? "" : c.statusOrError) << c.raw;
        EXPECT_EQ(raw, c.ok ? "" : c.raw) << c.raw; // NOLINT(bugprone-use-after-move)
    }
}

TEST(ClassicFraming, SplitsInfoFields) {
    // The first "=" splits a line, so a value may contain more of them. For a repeated key the
    // last line wins, a carriage return stays part of the value, and an empty key is kept.
    const auto fields = SplitInfoFields("title=a=b\nnoequals\ngame=2\ngame=1\nwine=1\r\n=empty key\nlast=x");
    EXPECT_EQ(InfoField(fields, "title"), "a=b");
    EXPECT_EQ(InfoField(fields, "game"), "1");
    EXPECT_EQ(InfoField(fields, "wine"), "1\r");
    EXPECT_EQ(InfoField(fields, ""), "empty key");
    EXPECT_EQ(InfoField(fields, "last"), "x");
    EXPECT_EQ(InfoField(fields, "noequals"), "");
    // InfoField also gives an empty string for a missing key, so the map itself is asked whether
    // the line without "=" was really dropped.
    EXPECT_EQ(fields.count("noequals"), 0u);
}

TEST(ClassicExchange, NothingListening) {
    std::string error;
    // Stays alive for the whole test, since the port is expected to have no listener when the
    // request goes out.
    const QuorlinTest::ClosedPort closed;
    const int port = closed.Port();
    // Both outputs start with the opposite of what is expected, which shows that a failed
    // connection clears the reply and sets reached to false.
    std::string reply = "old";
    bool reached = true;
    EXPECT_FALSE(SendSfcCaosRequest(port, "SFC-CAOS/1 INFO 0\n", 1000, 1000, reply, error, reached));
    EXPECT_FALSE(reached);
    EXPECT_EQ(reply, "");
    EXPECT_EQ(error, "Nothing answered on port " + std::to_string(port));
}

TEST(ClassicExchange, ServerThatClosesAtOnceGivesAnEmptyReply) {
    ClassicTest::RawServer server("", true);
    std::string reply;
    std::string error;
    bool reached = false;
    // A connection closed without any data counts as a completed exchange with an empty reply. The
    // parser, not the sender, turns that into an error.
    ASSERT_TRUE(SendSfcCaosRequest(server.Port(), "SFC-CAOS/1 INFO 0\n", 1000, 1000, reply, error, reached));
    EXPECT_TRUE(reached);
    EXPECT_EQ(reply, "");
    SfcCaosReply parsed;
    EXPECT_FALSE(ParseSfcCaosReply(reply, parsed, error));
    EXPECT_EQ(error, "The engine closed the connection without replying");
}

TEST(ClassicExchange, ReplyCeilingIsExactly64MiB) {
    const std::string header = "SFC-CAOS/1 OK 67108847\n";
    ASSERT_EQ(header.size(), 23u);
    {
        // The ceiling covers the whole reply with its header, so the filler is 23 bytes shorter
        // than kMaxSfcCaosReply. A reply of exactly that size is accepted.
        ClassicTest::RawServer server(header + std::string(kMaxSfcCaosReply - header.size(), 'x'));
        std::string reply;
        std::string error;
        bool reached = false;
        ASSERT_TRUE(
            SendSfcCaosRequest(server.Port(), "SFC-CAOS/1 INFO 0\n", 2000, 5000, reply, error, reached))
            << error;
        EXPECT_EQ(reply.size(), kMaxSfcCaosReply);
    }
    {
        // One byte more must be refused. reached stays true, because a server did answer, which
        // sets this apart from a port without a listener.
        ClassicTest::RawServer server(header + std::string(kMaxSfcCaosReply - header.size() + 1, 'x'));
        std::string reply;
        std::string error;
        bool reached = false;
        EXPECT_FALSE(
            SendSfcCaosRequest(server.Port(), "SFC-CAOS/1 INFO 0\n", 2000, 5000, reply, error, reached));
        EXPECT_TRUE(reached);
        EXPECT_EQ(error, "The reply is too large to be from an engine");
    }
}

TEST(ClassicExchange, StalledServerEndsWithTheReplyTimeout) {
    QuorlinTest::StandinProcess standin;
    // The process accepts the connection but sends no reply. Connecting therefore succeeds within
    // its own 1000 ms, and the 300 ms limit for the reply ends the wait and appears in the
    // message.
    ASSERT_TRUE(ClassicTest::StartClassic(standin, 2, 0, {"--classic-fault", "stall"})) << standin.Error();
    std::string reply;
    std::string error;
    bool reached = false;
    EXPECT_FALSE(SendSfcCaosRequest(standin.Port(), BuildSfcCaosRequest("INFO", "", GameKind::None), 1000,
                                    300, reply, error, reached));
    EXPECT_TRUE(reached);
    EXPECT_EQ(error, "No reply within 300 ms");
}

TEST(ClassicExchange, StandinEchoesThroughExec) {
    QuorlinTest::StandinProcess standin;
    ASSERT_TRUE(ClassicTest::StartClassic(standin, 1, 0)) << standin.Error();
    std::string reply;
    std::string error;
    bool reached = false;
    ASSERT_TRUE(SendSfcCaosRequest(
        standin.Port(), BuildSfcCaosRequest("EXEC", "dde: puts [hi there] dde: putv 7", GameKind::Creatures1),
        1000, 2000, reply, error, reached))
        << error;
    // Both outputs are joined with a bar: "hi there" has 8 bytes, and the bar and the 7 make 10,
    // the number in the header.
    EXPECT_EQ(reply, "SFC-CAOS/1 OK 10\nhi there|7");
    ASSERT_TRUE(SendSfcCaosRequest(standin.Port(),
                                   BuildSfcCaosRequest("EXEC", "dde: puts [x]", GameKind::Creatures2), 1000,
                                   2000, reply, error, reached));
    // The request names Creatures 2 but the process plays Creatures 1, so it refuses and gives its
    // own game number as the body. For the sender that is still a delivered reply, hence the true
    // result.
    EXPECT_EQ(reply, "SFC-CAOS/1 WRONGGAME 1\n1");
}

// --- INFO ------------------------------------------------------------------------------------------

std::string InfoReply(const std::string& status, const std::string& body) {
    // The count is taken from the body, so the frames are well formed and the INFO tests fail or
    // pass on their fields alone.
    return "SFC-CAOS/1 " + status + " " + std::to_string(body.size()) + "\n" + body;
}

TEST(ClassicInfo, ReadsEveryField) {
    ClassicTest::RawServer server(InfoReply(
        "OK",
        "game=2\ntitle=Creatures 2\nbuild=45\nworld=World 1\npid=1234\nwine=1\npath.main=C:\\Creatures 2\n"
        "path.empty=\npath.=x\n"));
    SocketServerInfo info;
    std::string error;
    ASSERT_TRUE(ProbeSocketInfo(server.Port(), info, 1000, error)) << error;
    EXPECT_EQ(server.LastRequest(), "SFC-CAOS/1 INFO 0\n");
    EXPECT_EQ(info.game, GameKind::Creatures2);
    EXPECT_EQ(info.port, server.Port());
    EXPECT_EQ(info.title, "Creatures 2");
    EXPECT_EQ(info.build, "45");
    EXPECT_EQ(info.world, "World 1");
    EXPECT_EQ(info.pid, 1234u);
    EXPECT_TRUE(info.wine);
    // The "path." prefix is removed from the keys. path.empty is missing because its value is
    // empty, while "path." has a value and is kept under an empty name.
    const std::map<std::string, std::string> paths = {{"main", "C:\\Creatures 2"}, {"", "x"}};
    EXPECT_EQ(info.paths, paths);
}

// game and wine are the values expected in the SocketServerInfo. They are compared on success, and
// also for replies that were read but name neither game.
struct InfoCase {
    std::string status;
    std::string body;
    bool ok;
    std::string error; // "%d" stands for the port
    int game;
    bool wine;
};

TEST(ClassicInfo, Cases) {
    // The leading digits of game count, so "1x" gives 1 and "two" gives 0; values other than 1 and
    // 2 are refused. wine is true just for the exact text "1", so "true" and a "1" followed by a
    // carriage return both give false. Among repeated game lines the last one decides.
    const std::vector<InfoCase> cases = {
        {"OK", "game=3", false, "Port %d does not name Creatures 1 or 2", 3, false},
        {"OK", "title=x", false, "Port %d does not name Creatures 1 or 2", 0, false},
        {"OK", "game=two", false, "Port %d does not name Creatures 1 or 2", 0, false},
        {"FAIL", "busy", false, "Port %d refused INFO: busy", 0, false},
        {"OK", "game=2\ngame=1", true, "", 1, false},
        {"OK", "game=1x\nwine=true", true, "", 1, false},
        {"OK", "game=2\nwine=1\r", true, "", 2, false},
        {"OK", "game=2\nwine=1", true, "", 2, true},
    };
    for (const InfoCase& c : cases) {
        ClassicTest::RawServer server(InfoReply(c.status, c.body));
        SocketServerInfo info;
        info.title = "untouched";
        std::string error;
        EXPECT_EQ(ProbeSocketInfo(server.Port(), info, 1000, error), c.ok) << c.body;
        std::string expected = c.error;
        // The port is not known until the server has started, so it is put into the expected text
        // here.
        const std::size_t at = expected.find("%d");
        if (at != std::string::npos) {
            expected.replace(at, 2, std::to_string(server.Port()));
        }
        if (!c.ok) {
            EXPECT_EQ(error, expected) << c.body;
        }
        // A reply that names no known game still fills the caller's info, so a game of 3 can be
        // seen there after the failure. A refused INFO leaves the info alone, which the title
        // marker in the other branch shows.
        if (c.ok || c.error.find("does not name") != std::string::npos) {
            EXPECT_EQ(info.game, static_cast<GameKind>(c.game)) << c.body;
            EXPECT_EQ(info.wine, c.wine) << c.body;
        } else {
            EXPECT_EQ(info.title, "untouched") << c.body;
        }
    }
}

TEST(ClassicInfo, StandinDescribesItself) {
    QuorlinTest::StandinProcess standin;
    ASSERT_TRUE(ClassicTest::StartClassic(standin, 2, 0, {"--classic-world", "Albia"})) << standin.Error();
    SocketServerInfo info;
    std::string error;
    ASSERT_TRUE(ProbeSocketInfo(standin.Port(), info, 2000, error)) << error;
    EXPECT_EQ(info.game, GameKind::Creatures2);
    EXPECT_EQ(info.world, "Albia");
    // The process reports its own id, which must match the one the test got when starting it.
    EXPECT_EQ(info.pid, static_cast<std::uint32_t>(standin.Pid()));
    EXPECT_FALSE(info.wine);
    EXPECT_EQ(info.paths.count("main"), 1u);
}

TEST(ClassicInfo, ForeignProtocolIsNotAServer) {
    QuorlinTest::StandinProcess standin;
    ASSERT_TRUE(ClassicTest::StartClassic(standin, 2, 0, {"--classic-fault", "garbage"})) << standin.Error();
    SocketServerInfo info;
    std::string error;
    EXPECT_FALSE(ProbeSocketInfo(standin.Port(), info, 2000, error));
    // The parser's message is passed on as it is, without the port number that the INFO errors
    // carry.
    EXPECT_EQ(error, "The reply is not an SFC-CAOS/1 reply");
}

// --- The scan --------------------------------------------------------------------------------------

TEST(ClassicPortScan, ListsServersInPortOrder) {
    // While this object lives the scan asks its ports, so a server started elsewhere on the
    // machine cannot add to the result.
    ClassicTest::ScopedScanRange range;
    ASSERT_TRUE(range.Valid());
    QuorlinTest::StandinProcess c1;
    QuorlinTest::StandinProcess c2;
    QuorlinTest::StandinProcess notClassic;
    // The server on the higher port is started first. An order by start would then differ from the
    // order by port that is expected.
    ASSERT_TRUE(ClassicTest::StartClassic(c1, 1, range.Port(2))) << c1.Error();
    ASSERT_TRUE(ClassicTest::StartClassic(c2, 2, range.Port(0))) << c2.Error();
    // This one speaks the protocol correctly but reports game 3, so the probe refuses it and the
    // scan must leave it out without ending early.
    ASSERT_TRUE(ClassicTest::StartClassic(notClassic, 2, range.Port(5), {"--classic-info-game", "3"}))
        << notClassic.Error();
    const std::vector<SocketServerInfo> servers = ScanSocketServers(1000);
    ASSERT_EQ(servers.size(), 2u);
    EXPECT_EQ(servers[0].port, range.Port(0));
    EXPECT_EQ(servers[0].game, GameKind::Creatures2);
    EXPECT_EQ(servers[1].port, range.Port(2));
    EXPECT_EQ(servers[1].game, GameKind::Creatures1);
}

} // namespace

TEST(SfcCaos, InfoFieldsOfLinesWithoutEquals) {
    using CreatureConnection::SplitInfoFields;
    // These bodies have lines without "=" in front of lines with one. A "=" found further down
    // must not be paired with an earlier line: "a\nb\nc=d" gives the single key c, not a key that
    // spans three lines.
    const struct {
        std::string body;
        std::map<std::string, std::string> fields;
    } cases[] = {
        {"a\nb\nc=d", {{"c", "d"}}},
        {"a\nb\n\n\nc", {}},
        {"\n\n=\n", {{"", ""}}},
        {"x\n=y\nk=v=w\nk2=\r\n", {{"", "y"}, {"k", "v=w"}, {"k2", "\r"}}},
        {std::string(50, '\n') + "game=2", {{"game", "2"}}},
        {"nothing\nhere\n" + std::string(40, 'z') + "\nlast=1\nlast=2", {{"last", "2"}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitInfoFields(c.body), c.fields) << c.body;
}

namespace {

// The splitter as it was, searching on past the line for its "=", to hold the in-line search to it.
std::map<std::string, std::string> InfoFieldsTheSlowWay(const std::string& body) {
    std::map<std::string, std::string> fields;
    std::size_t start = 0;
    while (start < body.size()) {
        std::size_t end = body.find('\n', start);
        // The last line may lack a newline and then runs to the end of the body. The step to end +
        // 1 further down goes past the size and ends the loop.
        if (end == std::string::npos)
            end = body.size();
        const std::size_t equals = body.find('=', start);
        // The "=" may belong to a later line, so it counts just when it lies before the end of
        // this one. For "a\nb=c" the first line ends at 1 and the "=" is at 3, so the line is
        // skipped; the second line starts at 2 and gives b with the value c.
        if (equals != std::string::npos && equals < end)
            fields[body.substr(start, equals - start)] = body.substr(equals + 1, end - equals - 1);
        start = end + 1;
    }
    return fields;
}

TEST(SfcCaos, InfoFieldsReadAsTheSlowWayOnRandomBodies) {
    // Newline and "=" are listed twice, so half of the drawn characters are separators and short
    // lines, empty keys and repeated keys turn up often. Carriage return and NUL check that both
    // are treated as ordinary text.
    const char alphabet[] = {'\n', '\n', '=', '=', 'a', 'b', '\r', '\0'};
    // A fixed seed makes the 3000 bodies the same on every run, so a failure can be repeated. The
    // unsigned 32-bit arithmetic wraps around by definition.
    std::uint32_t seed = 99;
    for (int i = 0; i < 3000; ++i) {
        std::string body;
        seed = seed * 1103515245u + 12345u;
        // The lowest bits of such a generator repeat after a few steps, so they are shifted away
        // before the remainder is taken. Lengths run from 0 to 59, which includes the empty body.
        const std::size_t length = (seed >> 8) % 60;
        for (std::size_t j = 0; j < length; ++j) {
            seed = seed * 1103515245u + 12345u;
            body += alphabet[(seed >> 8) % sizeof alphabet];
        }
        ASSERT_EQ(CreatureConnection::SplitInfoFields(body), InfoFieldsTheSlowWay(body)) << body;
    }
}

} // namespace
