/*
 * Builds the typed values and UTF-16 byte strings that automation calls carry, and supplies a
 * backend for a system without COM. That backend answers its COM calls with NotImplemented and
 * hands out no object, while its process list and elevation come from the running system. One
 * instance is shared by all callers.
 */
#include "platform/Automation.h"

#include "platform/Process.h"

#include <fstream>
#include <sstream>

namespace Platform {

const char* const kAutomationUnavailable = "OLE automation is not available on this system";

AutomationVariant AutomationVariant::Bool(bool value) {
    AutomationVariant v;
    v.type = Type::Bool;
    v.number = value ? 1 : 0;
    return v;
}

AutomationVariant AutomationVariant::I2(std::int16_t value) {
    AutomationVariant v;
    v.type = Type::I2;
    v.number = value;
    return v;
}

AutomationVariant AutomationVariant::I4(std::int32_t value) {
    AutomationVariant v;
    v.type = Type::I4;
    v.number = value;
    return v;
}

AutomationVariant AutomationVariant::Text(const std::u16string& text) {
    return Bytes(Utf16Bytes(text));
}

AutomationVariant AutomationVariant::Bytes(std::string bytes) {
    AutomationVariant v;
    v.type = Type::Bstr;
    v.bstr = std::move(bytes);
    return v;
}

// Leaves `bstr` without a value, which is distinct from Bytes(""), whose `bstr` holds an empty
// string.
AutomationVariant AutomationVariant::NullBstr() {
    AutomationVariant v;
    v.type = Type::Bstr;
    return v;
}

std::string Utf16Bytes(const std::u16string& text) {
    std::string bytes;
    bytes.reserve(text.size() * 2);
    for (const char16_t unit : text) {
        // The low byte goes first whatever the host's byte order, so U+20AC becomes AC 20.
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>((unit >> 8) & 0xFF);
    }
    return bytes;
}

std::u16string Utf16FromBytes(const std::string& bytes) {
    std::u16string text;
    text.reserve(bytes.size() / 2);
    // Testing i + 1 drops an odd last byte and also handles empty input, where size() - 1 would
    // wrap around.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        // Without the unsigned casts a byte from 0x80 up would be sign-extended and overwrite the
        // other half: AC 20 must give 0x20AC.
        text += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                      (static_cast<unsigned char>(bytes[i + 1]) << 8));
    }
    return text;
}

namespace {

// The effective user id from /proc/PID/status: elevated when it is 0.
int ElevationOf(ProcessId pid) {
    // If the process has already ended, the file does not open, the loop is not entered and the
    // answer is 0, undetermined.
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.compare(0, 4, "Uid:") == 0) {
            std::istringstream fields(line.substr(4));
            fields.imbue(std::locale::classic());
            unsigned long real = 0;
            unsigned long effective = 0;
            // The real id comes first and the effective one second, so a line starting 1000 0
            // counts as elevated.
            if (fields >> real >> effective) {
                return effective == 0 ? 2 : 1;
            }
            return 0;
        }
    }
    return 0;
}

class UnavailableBackend : public AutomationBackend {
public:
    std::string UnavailableReason() const override { return kAutomationUnavailable; }
    HResult InitializeThread() override { return Hr::NotImplemented; }
    void UninitializeThread() override {}
    HResult ClassIdFromProgId(const std::u16string&, std::string&) override { return Hr::NotImplemented; }
    HResult GetActiveObject(const std::string&, std::shared_ptr<AutomationObject>&) override {
        return Hr::NotImplemented;
    }
    HResult CreateLocalServer(const std::string&, std::shared_ptr<AutomationObject>&) override {
        return Hr::NotImplemented;
    }
    std::vector<AutomationProcess> ListProcesses() override {
        std::vector<AutomationProcess> processes;
        for (const ProcessId pid : ListProcessIds()) {
            AutomationProcess process;
            process.processId = pid;
            process.fullImagePath = ProcessExecutablePath(pid);
            process.exeName = ProcessExecutableName(pid);
            // A process can end between the listing and these reads; its entry is still kept, with
            // 0 for a start time that cannot be read.
            process.creationTime = ProcessStartTime(pid).value_or(0);
            process.elevation = ElevationOf(pid);
            processes.push_back(std::move(process));
        }
        return processes;
    }
    int OwnElevation() override { return ProcessIsElevated() ? 2 : 1; }
};

} // namespace

std::shared_ptr<AutomationBackend> SystemAutomationBackend() {
    static const std::shared_ptr<AutomationBackend> backend = std::make_shared<UnavailableBackend>();
    return backend;
}

} // namespace Platform
