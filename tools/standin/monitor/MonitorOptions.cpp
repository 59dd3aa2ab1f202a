/*
 * Turns one command-line option at a time into monitor settings, checking numbers against a range
 * for each option and fault names against a fixed set.
 */
#include "standin/monitor/MonitorConfig.h"

#include <charconv>
#include <cstring>

namespace Standin {
namespace {

// The whole text must be a plain decimal number: "12x", "-1", " 5" and an empty string all fail.
// The number is parsed straight into out, so out is meaningful only when the result is true.
bool Number(const char* value, std::uint32_t low, std::uint32_t high, std::uint32_t& out) {
    const char* end = value + std::strlen(value);
    const auto [ptr, ec] = std::from_chars(value, end, out);
    return ec == std::errc() && ptr == end && ptr != value && out >= low && out <= high;
}

} // namespace

int ParseMonitorOption(const std::string& option, const char* value, MonitorConfig& config,
                       std::string& error) {
    if (option == "--no-monitor") {
        config.enabled = false;
        return 1;
    }
    // Foreign options leave before the null check, so an unrelated option at the end of the line
    // is not reported as lacking a value.
    if (option != "--monitor-ring" && option != "--monitor-events-per-tick" && option != "--monitor-fault" &&
        option != "--monitor-fault-after") {
        return 0;
    }
    if (value == nullptr) {
        error = option + " needs a value";
        return -1;
    }
    bool ok = true;
    if (option == "--monitor-fault") {
        const std::string text = value;
        ok = text == "vanish" || text == "cut" || text == "bad-record";
        // The last branch also catches unknown names, so the setting counts only when ok is true.
        config.fault = text == "vanish" ? MonitorConfig::Fault::Vanish
                       : text == "cut"  ? MonitorConfig::Fault::Cut
                                        : MonitorConfig::Fault::BadRecord;
    } else if (option == "--monitor-ring") {
        ok = Number(value, 1, 10000000, config.ringCapacity);
    } else if (option == "--monitor-events-per-tick") {
        ok = Number(value, 0, 100000, config.eventsPerTick);
    } else {
        ok = Number(value, 1, 2147483647, config.faultAfter);
    }
    if (!ok) {
        error = "bad value for " + option + ": " + value;
        return -1;
    }
    return 2;
}

} // namespace Standin
