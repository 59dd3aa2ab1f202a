#pragma once
// How the stand-in's monitor commands behave, from the command line:
//   --no-monitor                a community edition without the monitor commands
//   --monitor-ring N            events the ring holds before the oldest are lost (default 1024)
//   --monitor-events-per-tick N events recorded per world tick for the watched creature (default 1)
//   --monitor-fault vanish|cut|bad-record
//                               vanish: the monitor session disappears after a chosen "mon: evnt";
//                               cut: that batch is cut in the middle of its last record;
//                               bad-record: its first record has a kind no reader knows
//   --monitor-fault-after N     the chosen "mon: evnt" is the N-th (default 1)

#include <cstdint>
#include <string>

namespace Standin {

struct MonitorConfig {
    enum class Fault { None, Vanish, Cut, BadRecord };

    bool enabled = true;
    std::uint32_t ringCapacity = 1024;
    std::uint32_t eventsPerTick = 1;
    Fault fault = Fault::None;
    std::uint32_t faultAfter = 1;
};

// Takes one monitor option with its value (`value` may be null when none follows). Returns how many
// arguments it used (1 or 2), 0 when the option is not a monitor option, -1 with `error` for a bad value.
int ParseMonitorOption(const std::string& option, const char* value, MonitorConfig& config,
                       std::string& error);

} // namespace Standin
