/*
 * Turns label files into lookup maps and answers lookups from them. At start-up FindDataFolder
 * records the user folder, picks the first candidate folder that holds the store's marker file and
 * hands it to LoadLabelFiles, which reads the store's files one after another and lets
 * ParseLabelFile add their entries to one local set of maps. Those maps then replace the store's
 * own under m_lock, together with the counts, the problems and the folder that Reload uses again.
 * The lookups take the same lock and return copies, so no caller holds a reference into maps that
 * the next load replaces.
 */
#include "labels/LabelStore.h"
#include "labels/NumberFormat.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace {

// The two special names are matched byte for byte, case included; a file of another name is parsed
// as an ordinary index|label file.
const std::string kNeuronNamesFile = "neuron_names.txt";
const std::string kClassifierNamesFile = "ClassifierNames.txt";

// All four are ASCII, and the bytes of a longer UTF-8 sequence are all 0x80 or above, so trimming
// by this test cannot cut into a character.
bool IsLabelSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Going through u8string makes the path read the bytes as UTF-8 on every platform; built from a
// plain std::string, it would take them in the system's narrow encoding, which on Windows is
// usually a code page.
fs::path PathFromUtf8(const std::string& text) {
    return fs::path(std::u8string(text.begin(), text.end()));
}

std::string Utf8FromPath(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// The error_code overload does not throw: a path that is missing or cannot be queried simply
// counts as no regular file.
bool IsRegularFile(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

// Binary mode keeps the bytes as they are, so a CR before the line feed survives here and is
// trimmed off with the line later. An empty file is read successfully and gives empty bytes.
bool ReadWholeFile(const fs::path& path, std::string& bytes) {
    std::ifstream in(path, std::ios::in | std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// One line of an ordinary label file: index|label or index|label|description.
bool ParseOrdinaryLine(const std::string& line, LabelMaps::IndexMap& labels,
                       LabelMaps::IndexMap& descriptions) {
    // Only the first two bars separate; further ones belong to the description. In
    // "5|Glucose|Sugar" the bars are at 1 and 9, so the label is the 9 - 1 - 1 = 7 bytes from
    // position 2.
    const size_t bar = line.find('|');
    if (bar == std::string::npos)
        return false;
    std::int32_t index = 0;
    if (!ParseIntInRange(line.substr(0, bar), index, 0, 65535))
        return false;
    const size_t second = line.find('|', bar + 1);
    std::string label =
        TrimText(line.substr(bar + 1, second == std::string::npos ? std::string::npos : second - bar - 1));
    // Refused before anything is stored, so an earlier line's label and description for the same
    // index stay as they were.
    if (label.empty())
        return false;
    label = CutLabelText(std::move(label), kMaxLabelTextBytes);
    std::string description = second == std::string::npos ? std::string()
                                                          : CutLabelText(TrimText(line.substr(second + 1)),
                                                                         kMaxLabelDescriptionBytes);
    labels[index] = std::move(label);
    // The later line replaces the whole entry: a description of an earlier line does not outlive it.
    if (description.empty())
        descriptions.erase(index);
    else
        descriptions[index] = std::move(description);
    return true;
}

// A section header of neuron_names.txt: "[Lobe N]" with N in 0..255.
std::optional<std::int32_t> ParseLobeHeader(const std::string& line) {
    static const std::string prefix = "[Lobe ";
    // The shortest header, "[Lobe 7]", has 8 bytes. This check must come before the length below
    // is computed, which is unsigned and would wrap on a shorter line; "[Lobe 12]" gives 9 - 6 - 1
    // = 2 digits.
    if (line.size() < 8 || line.compare(0, prefix.size(), prefix) != 0 || line.back() != ']')
        return std::nullopt;
    std::int32_t lobe = 0;
    if (!ParseIntInRange(line.substr(prefix.size(), line.size() - prefix.size() - 1), lobe, 0, 255))
        return std::nullopt;
    return lobe;
}

bool ParseNeuronLine(const std::string& line, LabelMaps::IndexMap& names) {
    // The first equals sign separates, so the name may contain more of them: "3=a=b" names neuron
    // 3 "a=b".
    const size_t equals = line.find('=');
    if (equals == std::string::npos)
        return false;
    std::int32_t neuron = 0;
    if (!ParseIntInRange(line.substr(0, equals), neuron, 0, 4095))
        return false;
    std::string name = TrimText(line.substr(equals + 1));
    if (name.empty())
        return false;
    names[neuron] = CutLabelText(std::move(name), kMaxLabelTextBytes);
    return true;
}

// family|genus|species|name, an empty genus or species meaning any.
bool ParseClassifierLine(const std::string& line, std::map<ClassifierKey, std::string>& names) {
    std::string fields[4];
    size_t start = 0;
    for (int i = 0; i < 4; ++i) {
        // A start beyond the end means the previous field was the last one, so the line has fewer
        // than four fields. A line ending in a bar leaves start equal to the size instead, which
        // gives an empty field. Text after a fourth bar is ignored.
        if (start > line.size())
            return false;
        const size_t bar = line.find('|', start);
        fields[i] = line.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
        start = bar == std::string::npos ? line.size() + 1 : bar + 1;
    }
    ClassifierKey key;
    if (!ParseIntInRange(fields[0], key.family, 0, 255))
        return false;
    // A blank field keeps the key's default of -1, meaning any; a written "-1" is refused by the
    // range. So "4|1||Tree" is stored under family 4, genus 1, species -1.
    if (!TrimText(fields[1]).empty() && !ParseIntInRange(fields[1], key.genus, 0, 255))
        return false;
    if (!TrimText(fields[2]).empty() && !ParseIntInRange(fields[2], key.species, 0, 65535))
        return false;
    // A species without a genus is refused because ClassifierName never asks for such a key: it
    // widens the species first and the genus after it.
    if (key.genus == -1 && key.species != -1)
        return false;
    std::string name = TrimText(fields[3]);
    if (name.empty())
        return false;
    names[key] = CutLabelText(std::move(name), kMaxLabelTextBytes);
    return true;
}

} // namespace

bool ParseLabelFile(const std::string& fileName, const std::string& bytes, LabelMaps& maps,
                    std::vector<LabelFileProblem>* problems) {
    enum class Format { Ordinary, NeuronNames, ClassifierNames };
    const Format format = fileName == kNeuronNamesFile       ? Format::NeuronNames
                          : fileName == kClassifierNamesFile ? Format::ClassifierNames
                                                             : Format::Ordinary;
    size_t pos = 0;
    // Skips a UTF-8 byte order mark. It is not among the trimmed characters, so the first line
    // would otherwise not be recognised as a comment, a header or a number.
    if (bytes.size() > 2 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0)
        pos = 3;

    // Looked up only when needed, so a file that stores nothing leaves no empty map behind.
    LabelMaps::IndexMap* labels = nullptr;
    LabelMaps::IndexMap* descriptions = nullptr;
    LabelMaps::IndexMap* lobeNames = nullptr;
    std::optional<std::int32_t> lobe;
    LabelMaps::IndexMap scratchDescriptions;
    bool stored = false;

    std::size_t lineNumber = 0;
    // The position may equal the size, which gives one last empty line that is skipped; the
    // position then passes the size and the loop ends. For the four bytes "1|A\n" it goes 0, 4, 5.
    // Empty input takes the same way out.
    while (pos <= bytes.size()) {
        size_t end = bytes.find('\n', pos);
        if (end == std::string::npos)
            end = bytes.size();
        // Blank lines, comments and refused lines count too, so a reported number is the one a
        // text editor shows.
        ++lineNumber;
        // Measured before it is copied: a line of a hundred megabytes is not copied at all.
        if (end - pos > kMaxLabelLineBytes) {
            pos = end + 1;
            if (problems)
                problems->push_back({lineNumber, "the line is longer than " +
                                                     InspectorUi::DecimalText(kMaxLabelLineBytes) +
                                                     " bytes and was not read"});
            continue;
        }
        const std::string line = TrimText(bytes.substr(pos, end - pos));
        pos = end + 1;
        if (line.empty() || line[0] == '#')
            continue;
        switch (format) {
        case Format::Ordinary: {
            // The pointers are kept across lines, which std::map allows: inserting other entries
            // does not move existing ones.
            if (!labels) {
                labels = &maps.labels[fileName];
                descriptions = &maps.descriptions[fileName];
            }
            // The parse call stands on the left of the "or" so that it runs for every line; the
            // other way round, parsing would stop after the first stored entry.
            stored = ParseOrdinaryLine(line, *labels, *descriptions) || stored;
            break;
        }
        case Format::NeuronNames:
            if (line[0] == '[') {
                // A malformed header clears the lobe, so the names below it are dropped until the
                // next valid header instead of going to the previous lobe. Names before the first
                // header are dropped likewise. A repeated header adds to the same lobe's names.
                lobe = ParseLobeHeader(line);
                lobeNames = nullptr;
            } else if (lobe) {
                if (!lobeNames)
                    lobeNames = &maps.neuronNames[*lobe];
                stored = ParseNeuronLine(line, *lobeNames) || stored;
            }
            break;
        case Format::ClassifierNames:
            stored = ParseClassifierLine(line, maps.classifierNames) || stored;
            break;
        }
    }

    // Keep the maps free of empty inner maps (a file of bad lines, a header without names).
    if (labels && labels->empty())
        maps.labels.erase(fileName);
    // Tested apart from the labels, since a file whose lines have no third field fills the labels
    // and leaves this map empty.
    if (descriptions && descriptions->empty())
        maps.descriptions.erase(fileName);
    for (auto it = maps.neuronNames.begin(); it != maps.neuronNames.end();)
        it = it->second.empty() ? maps.neuronNames.erase(it) : std::next(it);
    return stored;
}

LabelStore::LabelStore(std::vector<std::string> files, std::string tag, std::string markerFile,
                       std::vector<std::string> extraFolders)
    : m_files(std::move(files)), m_tag(std::move(tag)), m_markerFile(std::move(markerFile)),
      m_extraFolders(std::move(extraFolders)) {}

// ResourceFolder releases the lock before the load begins; the load locks for itself, and
// std::mutex must not be locked twice by one thread. Before the first load the folder is empty, so
// only user files are read.
bool LabelStore::Reload() {
    return LoadLabelFiles(*this, ResourceFolder());
}

// Only the folder is changed here; the maps stay as they are until the next load reads it.
void LabelStore::SetUserFolder(const std::string& dataRoot) {
    std::string folder;
    if (!dataRoot.empty())
        folder =
            Utf8FromPath((PathFromUtf8(dataRoot) / PathFromUtf8(m_tag)).lexically_normal().make_preferred());
    std::lock_guard lock(m_lock);
    m_userFolder = std::move(folder);
}

std::string LabelStore::UserFolder() const {
    std::lock_guard lock(m_lock);
    return m_userFolder;
}

std::string LabelStore::ResourceFolder() const {
    std::lock_guard lock(m_lock);
    return m_resourceFolder;
}

std::int32_t LabelStore::LoadedFileCount() const {
    std::lock_guard lock(m_lock);
    return m_loadedFileCount;
}

std::int32_t LabelStore::UserFileCount() const {
    std::lock_guard lock(m_lock);
    return m_userFileCount;
}

std::uint64_t LabelStore::LoadGeneration() const {
    std::lock_guard lock(m_lock);
    return m_loadGeneration;
}

std::vector<std::string> LabelStore::LoadProblems() const {
    std::lock_guard lock(m_lock);
    return m_loadProblems;
}

namespace {

// Searches the store's own maps, so the caller must hold m_lock; the text is copied out while it
// is held.
std::optional<std::string> Find(const std::map<std::string, LabelMaps::IndexMap>& files,
                                const std::string& file, std::int32_t index) {
    auto byFile = files.find(file);
    if (byFile == files.end())
        return std::nullopt;
    auto entry = byFile->second.find(index);
    if (entry == byFile->second.end())
        return std::nullopt;
    return entry->second;
}

} // namespace

std::optional<std::string> LabelStore::FileLabel(const std::string& file, std::int32_t index) const {
    std::lock_guard lock(m_lock);
    return Find(m_maps.labels, file, index);
}

// Must not hold m_lock itself, because FileLabel takes it.
std::string LabelStore::FileLabelOr(const std::string& file, std::int32_t index,
                                    const std::string& noun) const {
    if (auto label = FileLabel(file, index))
        return std::move(*label);
    return FallbackLabel(noun, index);
}

std::optional<std::string> LabelStore::FileDescription(const std::string& file, std::int32_t index) const {
    std::lock_guard lock(m_lock);
    return Find(m_maps.descriptions, file, index);
}

std::optional<std::string> LabelStore::NeuronLabel(std::int32_t lobe, std::int32_t neuron) const {
    std::lock_guard lock(m_lock);
    auto byLobe = m_maps.neuronNames.find(lobe);
    if (byLobe == m_maps.neuronNames.end())
        return std::nullopt;
    auto entry = byLobe->second.find(neuron);
    if (entry == byLobe->second.end())
        return std::nullopt;
    return entry->second;
}

std::string LabelStore::NeuronLabelOr(std::int32_t lobe, std::int32_t neuron) const {
    if (auto label = NeuronLabel(lobe, neuron))
        return std::move(*label);
    return FallbackLabel("Neuron", neuron);
}

std::string LabelStore::ClassifierName(std::int32_t family, std::int32_t genus, std::int32_t species) const {
    std::lock_guard lock(m_lock);
    // All three tries run under one lock, so they look at the same load. For 4, 1, 7 the keys are
    // (4, 1, 7), (4, 1, -1) and (4, -1, -1). Stored names are never empty, so an empty result can
    // only mean that none matched.
    for (const ClassifierKey& key : {ClassifierKey{family, genus, species}, ClassifierKey{family, genus, -1},
                                     ClassifierKey{family, -1, -1}}) {
        if (auto it = m_maps.classifierNames.find(key); it != m_maps.classifierNames.end())
            return it->second;
    }
    return std::string();
}

LabelMaps LabelStore::Copy() const {
    std::lock_guard lock(m_lock);
    return m_maps;
}

bool LoadLabelFiles(LabelStore& store, const std::string& folder) {
    // Copied once at the start, so a SetUserFolder call during the load cannot mix files of two
    // user folders.
    const std::string userFolder = store.UserFolder();
    const fs::path user = PathFromUtf8(userFolder);
    const fs::path shipped = PathFromUtf8(folder);

    LabelMaps maps;
    std::int32_t loaded = 0;
    std::int32_t fromUser = 0;
    // A few lines name the fault; a file of a million long lines must not become a million messages.
    constexpr std::size_t kProblemsKept = 5;
    std::vector<std::string> problems;
    std::size_t problemCount = 0;
    for (const std::string& file : store.Files()) {
        const fs::path name = PathFromUtf8(file);
        // Without the test for an empty folder, the bare file name would be looked up in the
        // working directory. The same holds for the shipped folder below.
        const bool inUser = !userFolder.empty() && IsRegularFile(user / name);
        if (!inUser && folder.empty())
            continue;
        // Only regular files are opened: a pipe or a device of a label file's name would block the
        // load or never end.
        const fs::path path = (inUser ? user : shipped) / name;
        std::string bytes;
        // The choice between user and shipped file is already made here: a user file that exists
        // but cannot be read is skipped, and the shipped one does not take its place.
        if (!IsRegularFile(path) || !ReadWholeFile(path, bytes))
            continue;
        std::vector<LabelFileProblem> refused;
        // A file counts as loaded only when it stored an entry; one that holds nothing but
        // comments is read but not counted.
        if (ParseLabelFile(file, bytes, maps, &refused)) {
            ++loaded;
            if (inUser)
                ++fromUser;
        }
        for (const LabelFileProblem& problem : refused) {
            // The count runs on across all files after the messages stop, so eight refused lines
            // give five messages and "and 3 more lines that were not read".
            if (++problemCount <= kProblemsKept)
                problems.push_back(Utf8FromPath(path) + ", line " +
                                   InspectorUi::DecimalText(static_cast<std::int64_t>(problem.line)) + ": " +
                                   problem.reason);
        }
    }
    if (problemCount > kProblemsKept)
        problems.push_back("and " +
                           InspectorUi::DecimalText(static_cast<std::int64_t>(problemCount - kProblemsKept)) +
                           " more lines that were not read");

    {
        // Everything one load produced is published under a single lock. This happens even when no
        // file gave an entry: the old maps are then replaced by empty ones, and the generation
        // still rises, so whoever compares generations notices.
        std::lock_guard lock(store.m_lock);
        store.m_maps = std::move(maps);
        store.m_resourceFolder = folder;
        store.m_loadedFileCount = loaded;
        store.m_userFileCount = fromUser;
        store.m_loadProblems = std::move(problems);
        ++store.m_loadGeneration;
    }
    return loaded > 0;
}

bool FindDataFolder(LabelStore& store, const std::string& executablePath, const std::string& dataRoot) {
    // Must come before the load below, which takes the user folder from the store.
    store.SetUserFolder(dataRoot);
    const fs::path program = PathFromUtf8(executablePath).parent_path();
    const fs::path tag = PathFromUtf8(store.Tag());

    // The order is the precedence, as the first folder with the marker file wins. With a bare
    // program name the parent path is empty, and these paths are then relative to the working
    // directory.
    std::vector<fs::path> candidates = {
        program / "../Resources" / tag, program / tag,
        program / "data" / tag,         program / "../data" / tag,
        program / "../resources" / tag, program / "../share/Quorlin" / tag,
    };
    // Tried after the built-in places. An absolute extra folder replaces the program folder when
    // joined, a relative one is appended to it.
    for (const std::string& extra : store.ExtraFolders())
        candidates.push_back(program / PathFromUtf8(extra));

    const fs::path marker = PathFromUtf8(store.MarkerFile());
    for (const fs::path& candidate : candidates) {
        if (IsRegularFile(candidate / marker))
            return LoadLabelFiles(store, Utf8FromPath(candidate.lexically_normal().make_preferred()));
    }
    // No candidate has the marker. The load still runs, so user files are read, and the empty
    // folder is what a later Reload will use.
    return LoadLabelFiles(store, std::string());
}

std::string FallbackLabel(const std::string& noun, std::int64_t n) {
    return noun + " " + InspectorUi::DecimalText(n);
}

std::string TripleLabel(std::int64_t a, std::int64_t b, std::int64_t c) {
    using InspectorUi::DecimalText;
    return "(" + DecimalText(a) + " " + DecimalText(b) + " " + DecimalText(c) + ")";
}

// The limit includes the three bytes of the ellipsis: at 256 at most 253 bytes of text are kept.
// If the byte at 253 continues a character begun at 252, the cut moves back to 252 and that
// character goes entirely. With a limit below three there is no room for the ellipsis, and the
// result is empty.
std::string CutLabelText(std::string text, std::size_t maxBytes) {
    static const std::string ellipsis = "\xE2\x80\xA6";
    if (text.size() <= maxBytes)
        return text;
    std::size_t keep = maxBytes > ellipsis.size() ? maxBytes - ellipsis.size() : 0;
    // Back to the first byte of a UTF-8 sequence, so that no character is split.
    while (keep > 0 && (static_cast<unsigned char>(text[keep]) & 0xC0) == 0x80)
        --keep;
    text.resize(keep);
    // Trimmed again because the cut may fall just after a blank, which would then stand before the
    // ellipsis.
    text = TrimText(text);
    if (ellipsis.size() <= maxBytes)
        text += ellipsis;
    return text;
}

std::string TrimText(const std::string& text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && IsLabelSpace(text[begin]))
        ++begin;
    // Stops at begin, so a text of nothing but blanks gives an empty result.
    while (end > begin && IsLabelSpace(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

bool ParseIntInRange(const std::string& text, std::int32_t& out, std::int32_t minimum, std::int32_t maximum) {
    const std::string trimmed = TrimText(text);
    // An empty text and a lone "-" both fail the next test, having no digits after the sign. A
    // leading "+" is refused by the digit loop, while leading zeros pass, so "007" reads as 7.
    const size_t digitsAt = !trimmed.empty() && trimmed[0] == '-' ? 1 : 0;
    if (trimmed.size() == digitsAt)
        return false;
    for (size_t i = digitsAt; i < trimmed.size(); ++i) {
        if (trimmed[i] < '0' || trimmed[i] > '9')
            return false;
    }
    std::int32_t value = 0;
    const char* first = trimmed.data();
    const char* last = first + trimmed.size();
    // Reports a number too large for 32 bits as an error instead of wrapping it, so "99999999999"
    // is refused before the range is even looked at.
    const auto result = std::from_chars(first, last, value);
    if (result.ec != std::errc() || result.ptr != last)
        return false;
    if (value < minimum || value > maximum)
        return false;
    out = value;
    return true;
}
