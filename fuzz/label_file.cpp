// Label-file parser: any bytes, in each of the three formats. Whatever it keeps must hold the
// invariants lookups rely on: trimmed, non-empty texts and numbers within their ranges.

#include "labels/LabelStore.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

void Check(bool condition) {
    if (!condition)
        __builtin_trap();
}

bool IsTrimmedText(const std::string& text, std::size_t maxBytes = kMaxLabelTextBytes) {
    return !text.empty() && text.size() <= maxBytes && TrimText(text) == text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // An empty input has no format byte: data[0] below would read past the end and size - 1 would
    // wrap to a huge length.
    if (size == 0)
        return 0;
    // The first byte picks the format, so one corpus covers all three.
    static const char* const files[] = {"chemicals.txt", "neuron_names.txt", "ClassifierNames.txt"};
    // A first byte of 4 gives 4 % 3 = 1, so the remaining bytes are parsed as neuron_names.txt.
    const std::string file = files[data[0] % 3];
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

    LabelMaps maps;
    std::vector<LabelFileProblem> problems;
    const bool stored = ParseLabelFile(file, bytes, maps, &problems);
    std::size_t lastLine = 0;
    for (const LabelFileProblem& problem : problems) {
        // lastLine starts at 0, so line numbers must count from 1; the strict comparison also
        // demands file order and at most one problem per line.
        Check(problem.line > lastLine && !problem.reason.empty());
        lastLine = problem.line;
    }
    const bool any = !maps.labels.empty() || !maps.neuronNames.empty() || !maps.classifierNames.empty();
    // Descriptions are left out of this test because each one must sit beside a label, as checked
    // below.
    Check(stored == any);
    for (const auto& [name, entries] : maps.labels) {
        Check(name == file);
        for (const auto& [index, text] : entries)
            Check(index >= 0 && index <= 65535 && IsTrimmedText(text));
    }
    for (const auto& [name, entries] : maps.descriptions) {
        // A description may exist only beside a label of the same file and index; at() throws if
        // the file has no labels, which ends the run as well.
        for (const auto& [index, text] : entries)
            Check(IsTrimmedText(text, kMaxLabelDescriptionBytes) && maps.labels.at(name).count(index) == 1);
    }
    for (const auto& [lobe, entries] : maps.neuronNames) {
        Check(lobe >= 0 && lobe <= 255 && !entries.empty());
        for (const auto& [neuron, text] : entries)
            Check(neuron >= 0 && neuron <= 4095 && IsTrimmedText(text));
    }
    for (const auto& [key, text] : maps.classifierNames) {
        Check(key.family >= 0 && key.family <= 255);
        Check(key.genus >= -1 && key.genus <= 255);
        Check(key.species >= -1 && key.species <= 65535);
        // A species needs a genus: family 2 with {-1, -1} passes, with {-1, 5} it traps.
        Check(key.genus != -1 || key.species == -1);
        Check(IsTrimmedText(text));
    }

    std::int32_t value = 7;
    if (ParseIntInRange(bytes, value, -1000, 1000))
        Check(value >= -1000 && value <= 1000);
    return 0;
}
