#include "labels/CatalogueCache.h"

#include "labels/CatalogueSelection.h"

#include <map>
#include <utility>

namespace {

struct MergedSection {
    std::vector<std::string> values;
    bool override = false;
    bool complete = true;
};

using MergedMap = std::map<std::string, MergedSection>;

MergedSection FromEntry(CatalogueEntry&& entry) {
    return MergedSection{std::move(entry.values), entry.override, entry.complete};
}

// Within one folder the later file (in name order) wins; across folders a docked game extends the
// main game's lists but never shortens them, unless it says OVERRIDE, and an OVERRIDE of the main
// game is only ever replaced by another OVERRIDE.
void MergeInstallationFolder(const CatalogueDirectory& folder, MergedMap& merged) {
    MergedMap own;
    for (const CatalogueFile& file : SelectCatalogueFiles(folder.files)) {
        CatalogueReadResult result = ReadCatalogueFile(file.path);
        if (!result.ok)
            continue;
        for (CatalogueEntry& entry : result.entries) {
            std::string name = entry.name;
            own[std::move(name)] = FromEntry(std::move(entry));
        }
    }
    for (auto& [name, section] : own) {
        auto found = merged.find(name);
        if (found == merged.end()) {
            merged.emplace(name, std::move(section));
        } else if (section.override ||
                   (section.values.size() > found->second.values.size() && !found->second.override)) {
            found->second = std::move(section);
        }
    }
}

// A world may add sections and OVERRIDE existing ones; the first plain redefinition, or the first
// file that does not read cleanly, ends what the world contributes.
void MergeWorldFolder(const CatalogueDirectory& folder, MergedMap& merged) {
    for (const CatalogueFile& file : SelectCatalogueFiles(folder.files)) {
        CatalogueReadResult result = ReadCatalogueFile(file.path);
        for (CatalogueEntry& entry : result.entries) {
            if (!entry.override && merged.count(entry.name) != 0)
                return;
            std::string name = entry.name;
            merged[std::move(name)] = FromEntry(std::move(entry));
        }
        if (!result.ok)
            return;
    }
}

} // namespace

Catalogue::SectionMap MergeCatalogueDirectories(const std::vector<CatalogueDirectory>& listing) {
    MergedMap merged;
    for (const CatalogueDirectory& folder : listing) {
        if (folder.world)
            MergeWorldFolder(folder, merged);
        else
            MergeInstallationFolder(folder, merged);
    }
    // A section cut short by an error is dropped rather than shown half.
    Catalogue::SectionMap sections;
    for (auto& [name, section] : merged) {
        if (section.complete)
            sections.emplace_hint(sections.end(), name, std::move(section.values));
    }
    return sections;
}

CatalogueCache::CatalogueCache(InstallationServices services)
    : m_services(WithPlatformDefaults(std::move(services))),
      m_catalogue(std::make_shared<const Catalogue>()) {}

std::shared_ptr<const Catalogue> CatalogueCache::CurrentCatalogue() const {
    std::lock_guard lock(m_catalogueLock);
    return m_catalogue;
}

Catalogue::SectionMap CatalogueCache::BuildSections(const std::vector<CatalogueDirectory>& listing,
                                                    bool copyCurrent) const {
    if (!listing.empty())
        return MergeCatalogueDirectories(listing);
    if (copyCurrent)
        return CurrentCatalogue()->Sections();
    return {};
}

void CatalogueCache::LoadCatalogue(const std::optional<std::string>& worldName, const std::string& enginePath,
                                   const std::string& gameName) {
    std::lock_guard loadLock(m_loadLock);
    if (worldName)
        m_worldName = *worldName;

    const CatalogueFolders folders = FindCatalogueFolders(m_services, enginePath, m_worldName);
    std::vector<CatalogueDirectory> listing;
    for (std::size_t i = 0; i < folders.installation.size(); ++i) {
        CatalogueDirectory directory{folders.installation[i], false, {}};
        if (!ListCatalogueFiles(directory.path, directory.files)) {
            // Without the main game's folder the docked games' folders mean nothing.
            if (i == 0)
                break;
            continue;
        }
        listing.push_back(std::move(directory));
    }
    if (!listing.empty() && folders.world) {
        CatalogueDirectory directory{*folders.world, true, {}};
        if (ListCatalogueFiles(directory.path, directory.files))
            listing.push_back(std::move(directory));
    }

    const bool sameName = gameName == m_gameName;
    const std::uint64_t generation = m_services.labelGeneration();
    const bool rebuild = !sameName || generation != m_labelGeneration;
    if (!rebuild && listing == m_listing)
        return;

    if (!listing.empty() || rebuild) {
        auto catalogue =
            std::make_shared<const Catalogue>(BuildSections(listing, rebuild && sameName), gameName);
        std::lock_guard lock(m_catalogueLock);
        m_catalogue = std::move(catalogue);
    }
    m_listing = std::move(listing);
    m_gameName = gameName;
    m_labelGeneration = generation;
}
