#pragma once
// The label files of one game: small text files beside the program (and, hiding them file by file, in
// the user's own label folder) that name chemicals, drives, lobes, neurons, agents and the rest.
// Lookups answer from any thread; a load builds new maps without the lock and publishes them in one
// step, so a lookup sees either the old maps or the new ones.

#include <compare>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct ClassifierKey {
    std::int32_t family = 0;
    std::int32_t genus = -1;   // -1: any genus
    std::int32_t species = -1; // -1: any species
    auto operator<=>(const ClassifierKey&) const = default;
};

// A label file line longer than this is no label anyone wrote by hand: it is refused, with its file
// and line named, rather than read into memory that every table would copy and measure again.
inline constexpr std::size_t kMaxLabelLineBytes = 4096;
// Stored texts are cut to what a table cell can show, once, when the file is read: a label or name to
// this many bytes, a description to four times as many, both ending in an ellipsis when cut.
inline constexpr std::size_t kMaxLabelTextBytes = 256;
inline constexpr std::size_t kMaxLabelDescriptionBytes = 4 * kMaxLabelTextBytes;

// Every text is the trimmed, non-empty UTF-8 bytes of a label file, cut to the lengths above.
struct LabelMaps {
    using IndexMap = std::map<std::int32_t, std::string>;
    std::map<std::string, IndexMap> labels;       // file name -> index -> label
    std::map<std::string, IndexMap> descriptions; // file name -> index -> description
    std::map<std::int32_t, IndexMap> neuronNames; // lobe -> neuron -> name
    std::map<ClassifierKey, std::string> classifierNames;
};

class LabelStore {
public:
    LabelStore(std::vector<std::string> files, std::string tag, std::string markerFile,
               std::vector<std::string> extraFolders);
    LabelStore(const LabelStore&) = delete;
    LabelStore& operator=(const LabelStore&) = delete;

    // Fixed for the store's life; read without the lock.
    const std::vector<std::string>& Files() const { return m_files; }
    const std::string& Tag() const { return m_tag; }
    const std::string& MarkerFile() const { return m_markerFile; }
    const std::vector<std::string>& ExtraFolders() const { return m_extraFolders; }

    // Loads again from the folder of the last load; the user folder stays as it was set.
    bool Reload();
    // The user folder becomes dataRoot / tag (empty when dataRoot is empty); nothing is created.
    void SetUserFolder(const std::string& dataRoot);

    std::string UserFolder() const;
    std::string ResourceFolder() const;
    std::int32_t LoadedFileCount() const;
    std::int32_t UserFileCount() const;
    std::uint64_t LoadGeneration() const;
    // What the last load refused, one line of text each ("<path>, line 12: ..."); empty when it read
    // every line it was given. A load keeps the first few and counts the rest in a last line.
    std::vector<std::string> LoadProblems() const;

    std::optional<std::string> FileLabel(const std::string& file, std::int32_t index) const;
    // The label, else the noun, a blank and the index.
    std::string FileLabelOr(const std::string& file, std::int32_t index, const std::string& noun) const;
    std::optional<std::string> FileDescription(const std::string& file, std::int32_t index) const;
    std::optional<std::string> NeuronLabel(std::int32_t lobe, std::int32_t neuron) const;
    // The name, else "Neuron" and the neuron number.
    std::string NeuronLabelOr(std::int32_t lobe, std::int32_t neuron) const;
    // The exact classifier's name, else the genus-wide one, else the family-wide one, else empty.
    std::string ClassifierName(std::int32_t family, std::int32_t genus, std::int32_t species) const;
    // All four maps, copied together.
    LabelMaps Copy() const;

private:
    friend bool LoadLabelFiles(LabelStore& store, const std::string& folder);

    const std::vector<std::string> m_files;
    const std::string m_tag;
    const std::string m_markerFile;
    const std::vector<std::string> m_extraFolders;

    mutable std::mutex m_lock;
    LabelMaps m_maps;
    std::string m_resourceFolder;
    std::string m_userFolder;
    std::int32_t m_loadedFileCount = 0;
    std::int32_t m_userFileCount = 0;
    std::uint64_t m_loadGeneration = 0;
    std::vector<std::string> m_loadProblems;
};

// Start-up load: sets the user folder from dataRoot (the "data" folder in the user data folder), looks
// for the store's label folder near the executable, and loads. Paths are UTF-8.
bool FindDataFolder(LabelStore& store, const std::string& executablePath, const std::string& dataRoot);
// Loads the store's files from folder (may be empty: then only user files are read), each file from
// the user folder when it is there. True when at least one file gave an entry.
bool LoadLabelFiles(LabelStore& store, const std::string& folder);

// A line of a label file that was refused: its number (from 1) and why.
struct LabelFileProblem {
    std::size_t line = 0;
    std::string reason;
};

// Parses one label file's bytes into maps by the format its name selects: "neuron_names.txt",
// "ClassifierNames.txt" or the ordinary format. Lines that do not fit are skipped silently; a line longer
// than kMaxLabelLineBytes is skipped and, with `problems`, reported there. True when at least one entry
// was stored.
bool ParseLabelFile(const std::string& fileName, const std::string& bytes, LabelMaps& maps,
                    std::vector<LabelFileProblem>* problems = nullptr);

// The text cut to at most maxBytes bytes without splitting a UTF-8 sequence, ending in "…" when cut.
std::string CutLabelText(std::string text, std::size_t maxBytes);

// "Chemical 12": the noun, a blank, n in signed decimal.
std::string FallbackLabel(const std::string& noun, std::int64_t n);
// "(2 14 3)".
std::string TripleLabel(std::int64_t a, std::int64_t b, std::int64_t c);
// Without leading and trailing space, TAB, LF and CR.
std::string TrimText(const std::string& text);
// Optional "-" and decimal digits only (after trimming), within [minimum, maximum]; the output is
// written only on success.
bool ParseIntInRange(const std::string& text, std::int32_t& out, std::int32_t minimum, std::int32_t maximum);
