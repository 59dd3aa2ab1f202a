// The SFC-CAOS/1 reply parser and the INFO field splitter over arbitrary bytes: the input is taken as a
// whole reply, and both it and the body of a reply that parsed are split into INFO fields.
#include "engine/connection/SfcCaos.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

namespace {

using CreatureConnection::InfoField;
using CreatureConnection::ParseSfcCaosReply;
using CreatureConnection::SfcCaosReply;
using CreatureConnection::SplitInfoFields;

void Check(bool condition) {
    if (!condition)
        __builtin_trap();
}

bool KnownParseError(const std::string& error) {
    return error == "The engine closed the connection without replying" ||
           error == "The engine's reply has no header" || error == "The reply is not an SFC-CAOS/1 reply" ||
           error == "The engine's reply was cut short";
}

void SplitAndCheck(const std::string& body) {
    const std::map<std::string, std::string> fields = SplitInfoFields(body);
    std::string rebuilt;
    for (const auto& [key, value] : fields) {
        Check(key.find('=') == std::string::npos && key.find('\n') == std::string::npos);
        Check(value.find('\n') == std::string::npos);
        if (key.find('\0') == std::string::npos)
            Check(InfoField(fields, key.c_str()) == value);
        rebuilt += key + "=" + value + "\n";
    }
    // Lines without "=" and replaced keys aside, nothing is lost or invented.
    Check(SplitInfoFields(rebuilt) == fields);
    if (fields.count("game") == 0)
        Check(InfoField(fields, "game").empty());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string raw(reinterpret_cast<const char*>(data), size);

    SfcCaosReply reply{"untouched", "untouched"};
    std::string error;
    if (ParseSfcCaosReply(raw, reply, error)) {
        Check(error.empty());
        Check(reply.status.find(' ') == std::string::npos && reply.status.find('\n') == std::string::npos);
        Check(raw.size() > reply.body.size() &&
              raw.compare(raw.size() - reply.body.size(), std::string::npos, reply.body) == 0);
        Check(raw.compare(0, 11 + reply.status.size() + 1, "SFC-CAOS/1 " + reply.status + " ") == 0);
        // The same status and body framed with a plain length parse back to themselves.
        const std::string framed =
            "SFC-CAOS/1 " + reply.status + " " + std::to_string(reply.body.size()) + "\n" + reply.body;
        SfcCaosReply again;
        std::string againError;
        Check(ParseSfcCaosReply(framed, again, againError));
        Check(again.status == reply.status && again.body == reply.body);
        SplitAndCheck(reply.body);
    } else {
        Check(KnownParseError(error));
        Check(reply.status == "untouched" && reply.body == "untouched");
    }
    SplitAndCheck(raw);
    return 0;
}
