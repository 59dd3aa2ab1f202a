// The Creatures 1 and 2 monitor event stream, and the filing of its events into a detail capture:
// the first byte says whether events are recorded, the rest is the stream, parsed twice so that the
// second pass meets the first one's sequences.

#include "engine/classic/DetailCapture.h"
#include "engine/classic/EventStream.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const bool record = (data[0] & 1) != 0;
    const std::string stream(reinterpret_cast<const char*>(data + 1), size - 1);
    C2Details::Capture capture;
    for (int pass = 0; pass < 2; ++pass) {
        std::string_view text = stream;
        std::vector<C2Details::Event> events;
        std::string error;
        if (C2Details::ParseEventStream(text, events, error, &capture.diagnostics))
            C2Details::BuildEventRecords(capture, events, record);
    }
    return 0;
}
