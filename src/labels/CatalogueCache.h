#pragma once
// The catalogue of a running Creatures 3 / Docking Station game, built from its installation's
// catalogue files and kept until they change. The reader asks on every refresh, so each call only
// finds the folders and lists the files with their sizes and write times; files are parsed and a
// new Catalogue is built only when that listing, the game name or the Creatures 3 label files
// changed. Otherwise CurrentCatalogue keeps handing out the very same object.

#include "labels/Catalogue.h"
#include "labels/Installation.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class CatalogueCache {
public:
    // machine.cfg is read through services.machineCfgPath and services.machineCfgValue, which the
    // owner fills (the engine session, with its machine.cfg reader); without them no installation
    // is ever found. The other members default to the platform's answers.
    explicit CatalogueCache(InstallationServices services = {});
    CatalogueCache(const CatalogueCache&) = delete;
    CatalogueCache& operator=(const CatalogueCache&) = delete;

    // Finds the installation of the engine at enginePath (empty: the engine running now) and
    // publishes a new catalogue when anything changed. An absent world name keeps the last one
    // given. Reports nothing: what cannot be found or read only gives fewer sections.
    void LoadCatalogue(const std::optional<std::string>& worldName, const std::string& enginePath,
                       const std::string& gameName);

    // Never null; a default catalogue until the first load publishes one.
    std::shared_ptr<const Catalogue> CurrentCatalogue() const;

private:
    Catalogue::SectionMap BuildSections(const std::vector<CatalogueDirectory>& listing,
                                        bool copyCurrent) const;

    const InstallationServices m_services;

    std::mutex m_loadLock; // held for the whole of each LoadCatalogue
    std::vector<CatalogueDirectory> m_listing;
    std::string m_worldName;
    std::string m_gameName;
    std::uint64_t m_labelGeneration = 0;

    mutable std::mutex m_catalogueLock; // guards m_catalogue only
    std::shared_ptr<const Catalogue> m_catalogue;
};

// The sections of a game's catalogue merged from listed folders (installation folders first, the
// world's last), as the cache builds them.
Catalogue::SectionMap MergeCatalogueDirectories(const std::vector<CatalogueDirectory>& listing);
