/*
 * Turns the raw byte sections of one game into decoded tables and answers lookups by number, tag
 * or classifier from them. The two-argument constructor does nearly all the work: it takes the
 * sections over, decodes the name lists, lays the chemical labels over them and then resolves the
 * neuron names lobe by lobe. Later steps read what earlier ones stored, so their order matters.
 * Lookups are const and handle a bad index or a missing section with a numbered text, an empty
 * text, -1 or no value. The free functions at the end pass straight through to the members.
 */
#include "labels/Catalogue.h"

#include "labels/GameLabels.h"
#include "labels/LabelStore.h"
#include "labels/Utf8.h"
#include "labels/Windows1252.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <utility>

#include "labels/NumberFormat.h"

using InspectorUi::DecimalText;

namespace {

bool IsCatalogueSpace(wxUniChar c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Text made only of white space comes back empty: the first loop runs begin up to end, and the
// second then has nothing left to drop.
wxString TrimCatalogueSpace(const wxString& text) {
    size_t begin = 0;
    size_t end = text.length();
    while (begin < end && IsCatalogueSpace(text[begin]))
        ++begin;
    while (end > begin && IsCatalogueSpace(text[end - 1]))
        --end;
    return text.Mid(begin, end - begin);
}

// Upper-casing without the process locale: ASCII and the Latin-1 letters, which is what catalogue
// names in the games' languages begin with.
wxUniChar UpperCaseLetter(wxUniChar c) {
    const wxUint32 v = c.GetValue();
    if (v >= 'a' && v <= 'z')
        return wxUniChar(v - 0x20);
    // In this range capitals lie 0x20 below their small letters, so 0xE9 becomes 0xC9. 0xF7 is the
    // division sign and would turn into the multiplication sign at 0xD7.
    if (v >= 0xE0 && v <= 0xFE && v != 0xF7)
        return wxUniChar(v - 0x20);
    // The capital of this letter lies outside Latin-1, at U+0178, so subtracting 0x20 would give a
    // different letter.
    if (v == 0xFF)
        return wxUniChar(0x178);
    return c;
}

wxString UpperFirst(wxString text) {
    if (!text.empty())
        text[0] = UpperCaseLetter(text[0]);
    return text;
}

// Case-insensitive for ASCII letters only: the locale's case folding could make a non-ASCII letter
// equal to an ASCII one.
bool EqualsIgnoringAsciiCase(const wxString& a, const wxString& b) {
    // Equal lengths are settled first because the loop indexes both texts by the length of a.
    if (a.length() != b.length())
        return false;
    auto fold = [](wxUint32 c) { return c >= 'A' && c <= 'Z' ? c + 0x20 : c; };
    for (size_t i = 0; i < a.length(); ++i) {
        if (fold(a[i].GetValue()) != fold(b[i].GetValue()))
            return false;
    }
    return true;
}

wxString Numbered(const char* noun, std::int32_t n) {
    return InspectorUi::NumberedText(noun, n);
}

wxString Indexed(const std::vector<wxString>& table, std::int32_t index, const char* noun) {
    if (index < 0 || static_cast<size_t>(index) >= table.size())
        return Numbered(noun, index);
    return UpperFirst(table[static_cast<size_t>(index)]);
}

// atoi-like: leading white space, an optional sign, then digits up to the first other character; no
// digits give 0. Values beyond 32 bits saturate rather than wrap.
std::int32_t PlainDecimal(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\v' ||
                               text[i] == '\f' || text[i] == '\r'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    std::int64_t value = 0;
    // The limit is 2147483648, one above the largest 32-bit value, so that a minus sign can still
    // reach -2147483648. Clamping after each digit also keeps the 64-bit product from overflowing,
    // however many digits follow: "99999999999" stops at 2147483648 and ends as 2147483647, or as
    // -2147483648 with a minus sign.
    constexpr std::int64_t limit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > limit)
            value = limit;
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<std::int32_t>::max())
        value = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(value);
}

} // namespace

Catalogue::Catalogue() = default;

// The sections are moved in before the body runs, because SectionTexts and SectionIntegers read
// m_sections and not the parameter.
Catalogue::Catalogue(SectionMap sections, const std::string& gameName) : m_sections(std::move(sections)) {
    m_agentCategoryNames = SectionTexts("Agent Categories");
    m_cellularAutomataNames = SectionTexts("Cellular Automata Names");
    m_creatureActionNames = SectionTexts("Creature Actions");
    m_driveNames = SectionTexts("Creature Drives");
    m_chemicalNames = SectionTexts("chemical_names");
    // Needs the decoded chemical names in place, since it keeps or replaces each one by what it
    // says now.
    OverlayChemicalLabels(gameName);
    m_lobeNames = SectionTexts("Brain Lobes");
    m_lobeTags = SectionTexts("Brain Lobe Quads");
    // Kept in step with m_lobeTags, one for one, so a position found among the bytes is also the
    // lobe's index.
    m_lobeTagBytes.reserve(m_lobeTags.size());
    for (const wxString& tag : m_lobeTags)
        m_lobeTagBytes.push_back(tag.utf8_string());
    m_driveChemicalNumbers = SectionIntegers("drive_chemical_numbers");
    m_actionNeuronMapping = SectionIntegers("Action Script To Neuron Mappings");
    if (auto it = m_sections.find("Brain Lobe Neuron Names"); it != m_sections.end())
        m_lobeNeuronSections = it->second;
    m_neuronSectionShapes.resize(m_lobeNeuronSections.size());
    for (std::size_t lobe = 0; lobe < m_lobeNeuronSections.size(); ++lobe) {
        NeuronSectionShape& shape = m_neuronSectionShapes[lobe];
        // A section that exists but is empty gives 0, while a missing one leaves -1. NeuronEntry
        // relies on this difference to know that the section can be found.
        if (const auto section = m_sections.find(m_lobeNeuronSections[lobe]); section != m_sections.end())
            shape.entries = static_cast<std::int64_t>(section->second.size());
        // The list of tags may be shorter than the list of neuron sections, so the position is
        // tested before the tag is read.
        shape.actionLobe =
            lobe < m_lobeTags.size() && (m_lobeTags[lobe] == L"decn" || m_lobeTags[lobe] == L"verb");
    }
    // A second pass, because NeuronEntry reads the shapes and the action mapping, both of which
    // must be complete by now.
    m_neuronNameTables.resize(m_lobeNeuronSections.size());
    for (std::size_t lobe = 0; lobe < m_lobeNeuronSections.size(); ++lobe) {
        const auto section = m_sections.find(m_lobeNeuronSections[lobe]);
        if (section == m_sections.end())
            continue;
        // No entry lies past the lobe's own section, nor, for an action lobe, past its 14 mapped
        // neurons.
        const std::size_t bound = std::max<std::size_t>(section->second.size(), 14);
        std::vector<wxString> names;
        // With an action section of 10 entries the loop still runs to neuron 13, which may be
        // mapped to entry 2. For a plain lobe of 5 entries, neurons 5 to 13 simply have no entry.
        for (std::size_t n = 0; n < bound; ++n) {
            std::optional<wxString> entry =
                NeuronEntry(static_cast<std::int32_t>(lobe), static_cast<std::int32_t>(n));
            if (entry && !entry->empty()) {
                // The table grows only as far as the last named neuron. Names for neurons 0 and 3
                // give a size of 4 with empty texts at 1 and 2, so a reader must check the size
                // before indexing.
                names.resize(n + 1);
                names[n] = std::move(*entry);
            }
        }
        if (!names.empty())
            m_neuronNameTables[lobe] = std::make_shared<const std::vector<wxString>>(std::move(names));
    }
}

const std::shared_ptr<const std::vector<wxString>>& Catalogue::NeuronNameTable(std::int32_t lobe) const {
    // Static because the function returns a reference, which has to outlive the call.
    static const std::shared_ptr<const std::vector<wxString>> none;
    if (lobe < 0 || static_cast<std::size_t>(lobe) >= m_neuronNameTables.size())
        return none;
    return m_neuronNameTables[static_cast<std::size_t>(lobe)];
}

wxString Catalogue::DecodeCatalogueText(const std::string& bytes) {
    return DecodeGameText(bytes);
}

bool Catalogue::IsBlankOrNumber(const wxString& text) {
    const wxString trimmed = TrimCatalogueSpace(text);
    // Empty text skips the loop and counts as blank. A sign or an inner space is not a digit, so
    // "-3" and "1 2" give false.
    for (wxUniChar c : trimmed) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

std::vector<wxString> Catalogue::SectionTexts(const std::string& name) const {
    std::vector<wxString> texts;
    auto it = m_sections.find(name);
    if (it == m_sections.end())
        return texts;
    texts.reserve(it->second.size());
    for (const std::string& entry : it->second)
        texts.push_back(DecodeCatalogueText(entry));
    return texts;
}

std::vector<std::int32_t> Catalogue::SectionIntegers(const std::string& name) const {
    std::vector<std::int32_t> numbers;
    auto it = m_sections.find(name);
    if (it == m_sections.end())
        return numbers;
    numbers.reserve(it->second.size());
    // An entry without digits becomes 0 rather than being skipped, so that each number keeps the
    // position of its text.
    for (const std::string& entry : it->second)
        numbers.push_back(PlainDecimal(entry));
    return numbers;
}

void Catalogue::OverlayChemicalLabels(const std::string& gameName) {
    for (const auto& [number, label] : ChemicalLabelsForGame(gameName)) {
        if (number < 0 || number > 255)
            continue;
        const auto n = static_cast<size_t>(number);
        // Growing the table leaves empty texts in the gap, which ChemicalName shows as numbered
        // names. The new last entry is blank as well, so the label below fills it.
        if (m_chemicalNames.size() <= n)
            m_chemicalNames.resize(n + 1);
        const wxString current = TrimCatalogueSpace(m_chemicalNames[n]);
        // Only placeholders give way to a label; a real name from the catalogue stays. At number
        // 5, "chemical 5" is replaced but "Chemical 6" is kept, because the number must be the
        // entry's own.
        const bool replace = IsBlankOrNumber(current) ||
                             EqualsIgnoringAsciiCase(current, Numbered("Chemical", number)) ||
                             (number == 0 && current == wxString("<error - chemical id 0>"));
        // A label that does not decode leaves the entry empty, and the lookup then falls back to
        // the numbered name.
        if (replace)
            m_chemicalNames[n] = DecodeUtf8(label).value_or(wxString());
    }
}

wxString Catalogue::CategoryName(std::int32_t index) const {
    return Indexed(m_agentCategoryNames, index, "Category");
}

wxString Catalogue::ActionName(std::int32_t index) const {
    return Indexed(m_creatureActionNames, index, "Action");
}

wxString Catalogue::DriveName(std::int32_t index) const {
    return Indexed(m_driveNames, index, "Drive");
}

wxString Catalogue::LobeName(std::int32_t index) const {
    return Indexed(m_lobeNames, index, "Lobe");
}

wxString Catalogue::CellularAutomataName(std::int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= m_cellularAutomataNames.size())
        return wxString();
    return UpperFirst(m_cellularAutomataNames[static_cast<size_t>(index)]);
}

wxString Catalogue::ChemicalName(std::int32_t number) const {
    if (number >= 0 && static_cast<size_t>(number) < m_chemicalNames.size()) {
        const wxString& entry = m_chemicalNames[static_cast<size_t>(number)];
        // Stricter than Indexed, which returns an empty or numeric entry as it stands.
        if (!IsBlankOrNumber(entry))
            return UpperFirst(entry);
    }
    return Numbered("Chemical", number);
}

wxString Catalogue::NeuronName(std::int32_t lobe, std::int32_t neuron) const {
    // The numbered text is made only when it is the answer.
    std::optional<wxString> entry = NeuronEntry(lobe, neuron);
    // An entry that exists but is empty is returned empty; only a neuron without an entry gets the
    // numbered text.
    return entry ? std::move(*entry) : Numbered("Neuron", neuron);
}

std::optional<wxString> Catalogue::NeuronEntry(std::int32_t lobe, std::int32_t neuron) const {
    if (lobe < 0 || neuron < 0)
        return std::nullopt;
    const auto lobeAt = static_cast<size_t>(lobe);
    if (lobeAt >= m_neuronSectionShapes.size())
        return std::nullopt;
    const NeuronSectionShape& shape = m_neuronSectionShapes[lobeAt];
    if (shape.entries < 0)
        return std::nullopt;
    std::int64_t position = neuron;
    if (shape.actionLobe) {
        // A mapping shorter than 14 leaves the neurons past its end without an entry.
        const size_t bound = std::min<size_t>(14, m_actionNeuronMapping.size());
        if (static_cast<size_t>(neuron) >= bound)
            return std::nullopt;
        // The mapping holds positions in the section: if its item 3 is 7, neuron 3 takes entry 7.
        // A negative item means no entry.
        position = m_actionNeuronMapping[static_cast<size_t>(neuron)];
        if (position < 0)
            return std::nullopt;
    }
    if (position >= shape.entries)
        return std::nullopt;
    // The result needs no test against end(): a count of 0 or more was set only when the section
    // was found, and the sections do not change after construction.
    const auto section = m_sections.find(m_lobeNeuronSections[lobeAt]);
    return UpperFirst(DecodeCatalogueText(section->second[static_cast<size_t>(position)]));
}

wxString Catalogue::FindAgentHelp(std::int32_t family, std::int32_t genus, std::int32_t species) const {
    const std::string name =
        "Agent Help " + DecimalText(family) + " " + DecimalText(genus) + " " + DecimalText(species);
    auto it = m_sections.find(name);
    // Only the first text is used, and a blank one looks the same to AgentName as a missing
    // section, so its search goes on.
    if (it == m_sections.end() || it->second.empty())
        return wxString();
    return UpperFirst(DecodeCatalogueText(it->second.front()));
}

wxString Catalogue::AgentName(std::int32_t family, std::int32_t genus, std::int32_t species) const {
    wxString name = FindAgentHelp(family, genus, species);
    if (!name.empty())
        return name;
    // Without either marker section only the exact classifier counts. With one, 2 13 5 is followed
    // by 2 13 -1 and then 2 -1 -1, from the narrowest to the widest.
    if (m_sections.count("C2 Metadata") == 0 && m_sections.count("C1 Metadata") == 0)
        return wxString();
    name = FindAgentHelp(family, genus, -1);
    if (!name.empty())
        return name;
    return FindAgentHelp(family, -1, -1);
}

std::int32_t Catalogue::LobeIndex(const std::string& tag) const {
    // Compared as bytes first: a lobe batch looks up every lobe of every reading, and a tag whose
    // UTF-8 form is the token's is the one the token decodes to.
    const auto bytes = [this](const std::string& wanted) -> std::int32_t {
        // The first match wins when a tag occurs twice.
        for (size_t i = 0; i < m_lobeTagBytes.size(); ++i) {
            if (m_lobeTagBytes[i] == wanted)
                return static_cast<std::int32_t>(i);
        }
        return -1;
    };
    if (const std::int32_t found = bytes(tag); found >= 0)
        return found;
    // Tried only after the exact search, so a catalogue with both tags answers with "situ" itself.
    // It must come before the ASCII return below, which would otherwise give -1.
    if (tag == "situ") {
        if (const std::int32_t found = bytes("sitn"); found >= 0)
            return found;
    }
    if (m_lobeTags.empty())
        return -1;
    // An ASCII token decodes to itself, and a decoded tag equal to it is ASCII too, whose UTF-8 form is
    // the token: the byte comparison above would have found it.
    if (std::all_of(tag.begin(), tag.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return -1;
    auto find = [this](const wxString& wanted) -> std::int32_t {
        for (size_t i = 0; i < m_lobeTags.size(); ++i) {
            if (m_lobeTags[i] == wanted)
                return static_cast<std::int32_t>(i);
        }
        return -1;
    };
    // Tokens come from the engine as UTF-8; one that is not cannot equal any decoded tag.
    const std::optional<wxString> wanted = DecodeUtf8(tag);
    if (!wanted)
        return -1;
    const std::int32_t found = find(*wanted);
    if (found >= 0 || tag != "situ")
        return found;
    return find(wxString("sitn"));
}

std::optional<std::int32_t> Catalogue::MigrationParameters() const {
    const std::vector<std::int32_t> numbers = SectionIntegers("Migration Parameters");
    // The size is tested before the second number is read. PlainDecimal saturates, so a huge
    // number stays out of range instead of wrapping into 0..7.
    if (numbers.size() < 2 || numbers[1] < 0 || numbers[1] > 7)
        return std::nullopt;
    return numbers[1];
}

wxString CategoryName(const Catalogue& catalogue, std::int32_t category) {
    return catalogue.CategoryName(category);
}

wxString ActionName(const Catalogue& catalogue, std::int32_t action) {
    return catalogue.ActionName(action);
}

wxString AgentName(const Catalogue& catalogue, std::int32_t family, std::int32_t genus,
                   std::int32_t species) {
    return catalogue.AgentName(family, genus, species);
}

// A result of -1 may be handed on to CatalogueLobeName or NeuronName, which answer with their
// numbered texts.
std::int32_t LobeIndexForToken(const Catalogue& catalogue, const std::string& token) {
    return catalogue.LobeIndex(token);
}

wxString CatalogueLobeName(const Catalogue& catalogue, std::int32_t lobe) {
    return catalogue.LobeName(lobe);
}

wxString NeuronName(const Catalogue& catalogue, std::int32_t lobe, std::int32_t neuron) {
    return catalogue.NeuronName(lobe, neuron);
}

wxString DriveName(const Catalogue& catalogue, std::int32_t drive) {
    return catalogue.DriveName(drive);
}

// Numbers are not limited to 0..255 here: one past the end of the table gets its numbered name.
wxString ChemicalName(const Catalogue& catalogue, std::int32_t chemical) {
    return catalogue.ChemicalName(chemical);
}

wxString CellularAutomataName(const Catalogue& catalogue, std::int32_t index) {
    return catalogue.CellularAutomataName(index);
}

std::optional<std::int32_t> MigrationParameters(const Catalogue& catalogue) {
    return catalogue.MigrationParameters();
}
