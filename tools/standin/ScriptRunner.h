#pragma once
// What the stand-in game does with a script, kept apart from how scripts arrive (shared memory or TCP), so
// that the transports need not know how a script runs (the CAOS interpreter, or a reply of fixed size).

#include <cstdint>
#include <memory>
#include <string>

namespace Standin {

struct ScriptResult {
    std::string reply;
    std::int32_t status = 0; // 0: the script ran without error
};

class ScriptRunner {
public:
    virtual ~ScriptRunner() = default;
    // Runs one script as received, "execute\n" prefix included when the client sent one. Called from the
    // transport threads one script at a time.
    virtual ScriptResult Run(const std::string& script) = 0;
};

// Answers every script with `size` bytes of a repeating pattern (for transfers of a known size).
std::unique_ptr<ScriptRunner> MakeFixedReplyRunner(std::size_t size);

// Bytes that follow no reply grammar: no marker, broken counts, NULs and bytes above 127.
std::string GarbageReply();

} // namespace Standin
