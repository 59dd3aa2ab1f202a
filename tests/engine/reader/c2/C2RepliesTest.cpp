// The Creatures 2 reader's reading of replies no stand-in would give: transports failing without a
// message, acknowledgements that are almost right, headers and guards answered oddly. Replies come from
// a scripted connection; everything a game can answer is tested against the stand-in.

#include "engine/reader/FakeEngine.h"
#include "engine/reader/c2/C2Reader.h"

#include <gtest/gtest.h>

namespace {

using ReaderTest::FakeConnection;

// A null `error` stands for two expectations at once: the call returns true, and the error text it
// hands back is empty.
struct Case {
    const char* reply;
    int status;
    const char* error; // nullptr: acknowledged
};

// Pausing and stepping read the same acknowledgement but accept different flags: a toggle passes
// with 0 or 1, a step with 1 alone.
TEST(C2ControlReplies, AcknowledgementMustBeExact) {
    // The whole reply has to match, so one more bar or letter after END fails it, and so does a
    // perfect text that arrives with status 1. The build header has its own message: QLC2BUILT
    // fails as a header although the acknowledgement behind it is good.
    const Case toggle[] = {
        {"QLC2BUILD|44|QLC2CONTROL1|0|END", 0, nullptr},
        {"QLC2BUILD|44|QLC2CONTROL1|1|END", 0, nullptr},
        {"QLC2BUILD|44|QLC2CONTROL1|1|END|", 0, "C2 did not acknowledge the pause/step request"},
        {"QLC2BUILD|44|QLC2CONTROL1|1|ENDX", 0, "C2 did not acknowledge the pause/step request"},
        {"QLC2BUILD|44|QLC2CONTROL1|2|END", 0, "C2 did not acknowledge the pause/step request"},
        {"QLC2BUILD|44|QLC2CONTROL|1|END", 0, "C2 did not acknowledge the pause/step request"},
        {"QLC2BUILD|44|QLC2CONTROL1|1|END", 1, "C2 did not acknowledge the pause/step request"},
        {"QLC2BUILT|44|QLC2CONTROL1|1|END", 0, "Invalid C2 build header"},
    };
    // Each case gets its own connection and reader, so nothing learnt from one reply can colour
    // the next.
    for (const Case& c : toggle) {
        FakeConnection connection(CreatureConnection::TransportKind::ClassicSocket);
        connection.Answer(c.reply, c.status);
        C2Reader reader(connection, {}, {});
        // The stale text proves that a successful call clears the error and does not merely leave
        // it alone.
        std::string error = "old";
        EXPECT_EQ(reader.ControlSimulation(GameControl::TogglePause, error), c.error == nullptr) << c.reply;
        EXPECT_EQ(error, c.error == nullptr ? "" : c.error) << c.reply;
    }
    // The build and the answer must agree. Build 44 with QLC2UNSUPPORTED is an honest refusal and
    // gets the message about build 45; build 45 with QLC2UNSUPPORTED, or build 44 with an
    // acknowledgement, contradicts itself and is reported as an unexpected reply.
    const Case step[] = {
        {"QLC2BUILD|45|QLC2CONTROL1|1|END", 0, nullptr},
        {"QLC2BUILD|45|QLC2CONTROL1|0|END", 0, "C2 did not acknowledge the pause/step request"},
        {"QLC2BUILD|44|QLC2UNSUPPORTED", 0,
         "Stepping one tick at a time requires Creatures 2 build 45 or later."},
        {"QLC2BUILD|45|QLC2UNSUPPORTED", 0,
         "Creatures 2 returned an unexpected reply while checking monitor support."},
        {"QLC2BUILD|44|QLC2CONTROL1|1|END", 0,
         "Creatures 2 returned an unexpected reply while checking monitor support."},
    };
    for (const Case& c : step) {
        FakeConnection connection(CreatureConnection::TransportKind::ClassicSocket);
        connection.Answer(c.reply, c.status);
        C2Reader reader(connection, {}, {});
        std::string error;
        EXPECT_EQ(reader.ControlSimulation(GameControl::Step, error), c.error == nullptr) << c.reply;
        EXPECT_EQ(error, c.error == nullptr ? "" : c.error) << c.reply;
    }
}

// A transport that fails with an empty message leaves the wording to the operation that was
// running; a message it does give is passed on unchanged.
TEST(C2TransportFailures, EachOperationNamesItsOwnFallback) {
    FakeConnection connection(CreatureConnection::TransportKind::ClassicSocket);
    C2Reader reader(connection, {}, {});
    std::string error;
    connection.FailTransport("");
    EXPECT_FALSE(reader.ControlSimulation(GameControl::TogglePause, error));
    EXPECT_EQ(error, "C2 control communication failed");
    connection.FailTransport("");
    EngineCommand camera;
    camera.kind = CommandKind::ShowPosition;
    EXPECT_FALSE(reader.RunCommand(camera, error));
    EXPECT_EQ(error, "C2 command communication failed");
    connection.FailTransport("");
    std::atomic<bool> stop{false};
    // Running a macro through the context directly, with neither a control nor a command around
    // it, brings out the general fallback.
    C2Reader::ExecuteContext context(stop, reader);
    std::string reply;
    EXPECT_FALSE(context.ExecuteChecked("dde: putv 1\n", reply, error, false));
    EXPECT_EQ(error, "C2 communication failed");
    // The count depends on the order of the calls above. The next failed macro moves it from 2 to
    // 3, so a failure here raises it by one whether or not the transport gave a message.
    EXPECT_EQ(reader.ConnectionCounter(), 2u);
    connection.FailTransport("Nothing answered on port 20101");
    EXPECT_FALSE(context.ExecuteChecked("dde: putv 1\n", reply, error, false));
    EXPECT_EQ(error, "Nothing answered on port 20101");
    EXPECT_EQ(reader.ConnectionCounter(), 3u);
}

// Status 0 is not enough for success: "0000" arrives with it and is still a rejection, while a
// text with status 1 is quoted in the error. QLC2CHANGED has a message of its own, apart from a
// malformed acknowledgement such as an empty flag.
TEST(C2CommandReplies, AcknowledgementAndReadBack) {
    const Case cases[] = {
        {"QLC2BUILD|45|QLC2CMD1|1|END", 0, nullptr},
        {"QLC2BUILD|45|QLC2CHANGED", 0, "The creature or world changed before the command ran"},
        {"QLC2BUILD|45|QLC2CMD1|1|END|", 0, "C2 did not acknowledge the command"},
        {"QLC2BUILD|45|QLC2CMD1||END", 0, "C2 did not acknowledge the command"},
        {"Unknown command", 1, "C2 rejected the command: Unknown command"},
        {"0000", 0, "C2 rejected the command macro. Resolve its error dialog, then choose Game > Reconnect."},
        {"QLC2BUILD|x|QLC2CMD1|1|END", 0, "Invalid C2 build header"},
    };
    for (const Case& c : cases) {
        FakeConnection connection(CreatureConnection::TransportKind::ClassicSocket);
        connection.Answer(c.reply, c.status);
        C2Reader reader(connection, {}, {});
        // Only the kind is set, as the scripted reply is the same whatever position the command
        // carries.
        EngineCommand camera;
        camera.kind = CommandKind::ShowPosition;
        std::string error;
        EXPECT_EQ(reader.RunCommand(camera, error), c.error == nullptr) << c.reply;
        EXPECT_EQ(error, c.error == nullptr ? "" : c.error) << c.reply;
    }
}

} // namespace
