// What the Creatures 2 reader keeps in the shared Creatures 1 and 2 capture record beyond the sections
// every reader fills, and the main window reads of it: the creature it belongs to, the capture's tick, age
// and build, the detail wishes of its request, the width of its first lobe and the camera focus. The record
// holds these in members named for the readers' own use; this is the one place that says which member holds
// what:
//   identity.worldName, .moniker, .agent   the creature: connection key, moniker, unid (low 32 bits)
//   identity.captureCounter                the creature's age (its snapshot's counter) at the capture
//   identity.readerNumber                  the world tick of the capture
//   identity.readerFlag                    the section wishes: bit 0 memory, 1 goals, 2 organs,
//                                          3 instincts, 4 lobe properties
//   identity.readerWideValues              the neuron wishes, lobe in the high and neuron in the low half
//   identity.readerValues                  the chemical wishes
//   identity.readerSerial                  the event-recording wish (1 on, 0 off)
//   identity.readerCount, .readerWide      the focus wish: agent unid and serial
//   readerState                            the engine build of the capture
//   readerMark                             the width of the first lobe of the last accepted lobe layout
//   readerWideA, readerWideB, readerByte   the last camera focus: serial, agent unid, and whether the
//                                          agent existed (0 not known, 1 no, 2 yes)
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/model/C2DetailsCapture.h"
#include "engine/model/InspectionRequest.h"

namespace C2Details {

inline const std::string& CaptureWorldText(const Capture& capture) {
    return capture.identity.worldName;
}
inline const std::string& CaptureMoniker(const Capture& capture) {
    return capture.identity.moniker;
}
inline std::int32_t CaptureUnid(const Capture& capture) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(capture.identity.agent));
}
inline std::uint32_t CaptureAge(const Capture& capture) {
    return static_cast<std::uint32_t>(capture.identity.captureCounter);
}
inline std::int32_t CaptureTick(const Capture& capture) {
    return capture.identity.readerNumber;
}
inline std::int32_t CaptureBuild(const Capture& capture) {
    return capture.readerState;
}

inline void SetCaptureIdentity(Capture& capture, const std::string& worldText, const std::string& moniker,
                               std::int32_t unid, std::int32_t tick, std::uint32_t age, std::int32_t build) {
    capture.identity.worldName = worldText;
    capture.identity.moniker = moniker;
    capture.identity.agent = static_cast<std::uint32_t>(unid);
    capture.identity.readerNumber = tick;
    capture.identity.captureCounter = static_cast<std::int32_t>(age);
    capture.readerState = build;
}

inline void SetDetailWishes(Capture& capture, const ClassicSections& wishes) {
    CaptureIdentity& identity = capture.identity;
    identity.readerFlag =
        static_cast<std::uint8_t>((wishes.memory ? 1 : 0) | (wishes.goals ? 2 : 0) | (wishes.organs ? 4 : 0) |
                                  (wishes.instincts ? 8 : 0) | (wishes.lobeDetails ? 16 : 0));
    identity.readerWideValues.clear();
    for (const auto& [lobe, neuron] : wishes.neurons) {
        identity.readerWideValues.push_back(static_cast<std::uint64_t>(static_cast<std::uint32_t>(lobe))
                                                << 32 |
                                            static_cast<std::uint32_t>(neuron));
    }
    identity.readerValues.clear();
    for (const std::int32_t chemical : wishes.chemicals) {
        identity.readerValues.push_back(static_cast<std::uint32_t>(chemical));
    }
    identity.readerSerial = wishes.recordEvents ? 1 : 0;
    identity.readerCount = wishes.focusAgent;
    identity.readerWide = wishes.focusSerial;
}

inline void SetFirstLobeWidth(Capture& capture, std::optional<std::int32_t> width) {
    capture.readerMark =
        width ? std::optional<std::uint32_t>(static_cast<std::uint32_t>(*width)) : std::nullopt;
}

// The camera focus the reader last sent.
struct FocusRecord {
    std::uint64_t serial = 0;
    std::int32_t agent = 0;
    std::optional<bool> found;
};

inline void SetFocusOutcome(Capture& capture, std::uint64_t serial, std::int32_t agent,
                            std::optional<bool> found) {
    capture.readerWideA = serial;
    capture.readerWideB = static_cast<std::uint32_t>(agent);
    capture.readerByte = !found ? 0 : *found ? 2 : 1;
}

inline FocusRecord FocusOf(const Capture& capture) {
    FocusRecord focus;
    focus.serial = capture.readerWideA;
    focus.agent = static_cast<std::int32_t>(static_cast<std::uint32_t>(capture.readerWideB));
    if (capture.readerByte != 0) {
        focus.found = capture.readerByte == 2;
    }
    return focus;
}

// A section that failed: its message, and it no longer counts as captured.
inline void RecordSectionFailure(Capture& capture, const std::string& key, const std::string& message) {
    capture.sectionErrors[key] = message;
    capture.sectionTicks.erase(key);
}

inline void MarkCaptured(Capture& capture, const std::string& key, std::int32_t tick) {
    capture.sectionTicks[key] = tick;
}

} // namespace C2Details
