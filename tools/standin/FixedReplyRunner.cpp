/*
 * Provides replies that need no world: a pattern of a chosen length, built once and returned for
 * every script, and a block of malformed bytes.
 */
#include "standin/ScriptRunner.h"

namespace Standin {
namespace {

class FixedReplyRunner : public ScriptRunner {
public:
    explicit FixedReplyRunner(std::size_t size) : reply_(size, '\0') {
        for (std::size_t i = 0; i < size; ++i) {
            // Index 25 gives 'z' and 26 starts again at 'a', so a size of 28 ends in "ab".
            reply_[i] = static_cast<char>('a' + i % 26);
        }
    }
    ScriptResult Run(const std::string&) override { return {reply_, 0}; }

private:
    std::string reply_;
};

} // namespace

std::unique_ptr<ScriptRunner> MakeFixedReplyRunner(std::size_t size) {
    return std::make_unique<FixedReplyRunner>(size);
}

std::string GarbageReply() {
    static const char bytes[] = "\xff\xfe"
                                "\x00"
                                "QL|99999999999:|-|"
                                "\x80\x81"
                                "END DUMP"
                                "\x00\x01"
                                ":|";
    std::string reply;
    for (int i = 0; i < 8; ++i) {
        // The explicit length keeps the NULs inside the bytes, where a plain append would stop at
        // the first; the - 1 drops the literal's closing NUL.
        reply.append(bytes, sizeof bytes - 1);
    }
    return reply;
}

} // namespace Standin
