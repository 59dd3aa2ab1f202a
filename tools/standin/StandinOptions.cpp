#include "standin/StandinOptions.h"

#include <charconv>
#include <cstring>
#include <utility>

namespace Standin {
namespace {

bool ParseSize(const char* text, std::size_t& value) {
    const char* end = text + std::strlen(text);
    const auto [ptr, ec] = std::from_chars(text, end, value);
    return ec == std::errc() && ptr == end;
}

const std::pair<const char*, Fault> faults[] = {
    {"refuse", Fault::Refuse},
    {"stall", Fault::Stall},
    {"close-mid-reply", Fault::CloseMidReply},
    {"drip", Fault::Drip},
    {"read-until-eof", Fault::ReadUntilEof},
    {"bad-magic", Fault::BadMagic},
    {"bad-capacity", Fault::BadCapacity},
    {"bad-length", Fault::BadLength},
    {"huge-reply", Fault::HugeReply},
    {"exit-during-request", Fault::ExitDuringRequest},
    {"no-nul", Fault::NoNul},
};

} // namespace

bool ParseOptions(int argc, char** argv, Options& options, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        const auto needValue = [&]() {
            if (value == nullptr) {
                error = option + " needs a value";
                return false;
            }
            ++i;
            return true;
        };
        std::size_t number = 0;
        if (option == "--no-tcp") {
            options.tcp = false;
        } else if (option == "--no-shm") {
            options.shm = false;
        } else if (option == "--echo-request") {
            options.echoRequest = true;
        } else if (option == "--game") {
            if (!needValue()) {
                return false;
            }
            options.game = value;
        } else if (option == "--grab-mutex") {
            if (!needValue()) {
                return false;
            }
            options.grabMutex = value;
        } else if (option == "--port" || option == "--capacity" || option == "--fixed-reply" ||
                   option == "--drip-ms") {
            if (!needValue()) {
                return false;
            }
            if (!ParseSize(value, number)) {
                error = option + " needs a number";
                return false;
            }
            if (option == "--port") {
                if (number > 65535) {
                    error = "--port must be 0 to 65535";
                    return false;
                }
                options.port = static_cast<int>(number);
            } else if (option == "--capacity") {
                options.capacity = number;
            } else if (option == "--fixed-reply") {
                options.fixedReply = true;
                options.fixedReplySize = number;
            } else {
                options.dripMs = static_cast<int>(number);
            }
        } else if (option == "--fault") {
            if (!needValue()) {
                return false;
            }
            bool known = false;
            for (const auto& [name, fault] : faults) {
                if (std::strcmp(name, value) == 0) {
                    options.fault = fault;
                    known = true;
                }
            }
            if (!known) {
                error = std::string("unknown fault ") + value;
                return false;
            }
        } else {
            error = "unknown option " + option;
            return false;
        }
    }
    return true;
}

} // namespace Standin
