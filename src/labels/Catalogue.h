#pragma once
// The name book of one game: named sections of texts (from a game's catalogue files, or built from
// the program's own label files for Creatures 1 and 2) and the typed name tables derived from them.
// A catalogue never changes after construction; it is shared as std::shared_ptr<const Catalogue>
// and replaced, never modified, so any number of threads may read it without a lock.

#include <wx/string.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class Catalogue {
public:
    // Section name -> its texts, bytes exactly as read; ordered by plain byte comparison.
    using SectionMap = std::map<std::string, std::vector<std::string>>;

    // The catalogue of a game of which nothing is known: every lookup gives its fallback.
    Catalogue();
    // Takes the sections over. The game name (may be empty) picks the program's chemical labels that
    // are laid over the catalogue's own chemical names.
    Catalogue(SectionMap sections, const std::string& gameName);

    // Indexed lookups: the entry with its first character upper-cased (an empty entry stays empty),
    // else "Category %d", "Action %d", "Drive %d", "Lobe %d".
    wxString CategoryName(std::int32_t index) const;
    wxString ActionName(std::int32_t index) const;
    wxString DriveName(std::int32_t index) const;
    wxString LobeName(std::int32_t index) const;
    // Empty text when there is no entry.
    wxString CellularAutomataName(std::int32_t index) const;
    // "Chemical %d" when the entry is missing, blank or only digits.
    wxString ChemicalName(std::int32_t number) const;
    // The name of a neuron of the lobe at this position; "Neuron %d" with the neuron index otherwise.
    wxString NeuronName(std::int32_t lobe, std::int32_t neuron) const;
    // The catalogue's own entry for the neuron (which may be empty), none when it has no entry.
    std::optional<wxString> NeuronEntry(std::int32_t lobe, std::int32_t neuron) const;
    // Every neuron entry of the lobe at this position by neuron index, as NeuronEntry gives them (an
    // empty text where there is none), made once with the catalogue so that each reading of a brain
    // shares it; null when the catalogue names no neuron of the lobe.
    const std::shared_ptr<const std::vector<wxString>>& NeuronNameTable(std::int32_t lobe) const;
    // The "Agent Help" name of a classifier; an empty text when unknown. A catalogue built from the
    // Creatures 1 or 2 label files also tries the genus-wide and then the family-wide name.
    wxString AgentName(std::int32_t family, std::int32_t genus, std::int32_t species) const;
    // Position of the lobe with this tag (exact, case-sensitive; "situ" also finds "sitn"), else -1.
    std::int32_t LobeIndex(const std::string& tag) const;
    // The second entry of "Migration Parameters" when it lies in 0..7.
    std::optional<std::int32_t> MigrationParameters() const;

    const SectionMap& Sections() const { return m_sections; }

    // The typed tables, decoded once at construction.
    const std::vector<wxString>& AgentCategoryNames() const { return m_agentCategoryNames; }
    const std::vector<wxString>& CellularAutomataNames() const { return m_cellularAutomataNames; }
    const std::vector<wxString>& CreatureActionNames() const { return m_creatureActionNames; }
    const std::vector<wxString>& DriveNames() const { return m_driveNames; }
    const std::vector<wxString>& ChemicalNames() const { return m_chemicalNames; }
    const std::vector<wxString>& LobeNames() const { return m_lobeNames; }
    const std::vector<wxString>& LobeTags() const { return m_lobeTags; }
    const std::vector<std::int32_t>& DriveChemicalNumbers() const { return m_driveChemicalNumbers; }
    const std::vector<std::string>& LobeNeuronSections() const { return m_lobeNeuronSections; }
    const std::vector<std::int32_t>& ActionNeuronMapping() const { return m_actionNeuronMapping; }

    // Catalogue texts are UTF-8 when they are valid UTF-8, else Windows-1252, decided per text.
    static wxString DecodeCatalogueText(const std::string& bytes);
    // True when the text, trimmed of white space, is empty or only the digits 0 to 9.
    static bool IsBlankOrNumber(const wxString& text);

private:
    std::vector<wxString> SectionTexts(const std::string& name) const;
    std::vector<std::int32_t> SectionIntegers(const std::string& name) const;
    wxString FindAgentHelp(std::int32_t family, std::int32_t genus, std::int32_t species) const;
    void OverlayChemicalLabels(const std::string& gameName);

    SectionMap m_sections;
    std::vector<wxString> m_agentCategoryNames;
    std::vector<wxString> m_cellularAutomataNames;
    std::vector<wxString> m_creatureActionNames;
    std::vector<wxString> m_driveNames;
    std::vector<wxString> m_chemicalNames;
    std::vector<wxString> m_lobeNames;
    std::vector<wxString> m_lobeTags;
    std::vector<std::string> m_lobeTagBytes; // m_lobeTags in UTF-8
    std::vector<std::int32_t> m_driveChemicalNumbers;
    std::vector<std::string> m_lobeNeuronSections;
    std::vector<std::int32_t> m_actionNeuronMapping;
    std::vector<std::shared_ptr<const std::vector<wxString>>> m_neuronNameTables;
    // Per lobe position, what a neuron lookup needs before it finds the section: so that a neuron
    // without an entry, the usual answer, is told without a search of the sections.
    struct NeuronSectionShape {
        std::int64_t entries = -1; // -1: the lobe names no section, or the section is missing
        bool actionLobe = false;   // "decn" or "verb": neurons are mapped to their entries
    };
    std::vector<NeuronSectionShape> m_neuronSectionShapes;
};

// The lookups the engine side names the numbers of a capture with. None fails: each gives the
// catalogue's name or its numbered fallback.
wxString CategoryName(const Catalogue& catalogue, std::int32_t category);
wxString ActionName(const Catalogue& catalogue, std::int32_t action);
wxString AgentName(const Catalogue& catalogue, std::int32_t family, std::int32_t genus, std::int32_t species);
// The catalogue lobe number for a lobe token as the engine's brain data names it, else -1.
std::int32_t LobeIndexForToken(const Catalogue& catalogue, const std::string& token);
wxString CatalogueLobeName(const Catalogue& catalogue, std::int32_t lobe);
wxString NeuronName(const Catalogue& catalogue, std::int32_t lobe, std::int32_t neuron);
wxString DriveName(const Catalogue& catalogue, std::int32_t drive);
wxString ChemicalName(const Catalogue& catalogue, std::int32_t chemical);
wxString CellularAutomataName(const Catalogue& catalogue, std::int32_t index);
std::optional<std::int32_t> MigrationParameters(const Catalogue& catalogue);
