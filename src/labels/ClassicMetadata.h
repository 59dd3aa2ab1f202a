#pragma once
// Catalogue sections for Creatures 1 and 2, which come without catalogue files: built from the
// program's own label store of the game, under the section names of a Creatures 3 catalogue, plus a
// marker section ("C1 Metadata" or "C2 Metadata": the game's number and the store's load generation).

#include "labels/Catalogue.h"
#include "labels/LabelStore.h"

#include <cstdint>
#include <memory>
#include <string>

// Each call reads the label store afresh and returns a new map; the store is not loaded here.
Catalogue::SectionMap BuildC1Metadata();
Catalogue::SectionMap BuildC2Metadata();
// A new catalogue from BuildC2Metadata, with an empty game name (no chemical overlay).
std::shared_ptr<const Catalogue> MakeC2Catalogue();

// Appends `count` entries to a section from one label file of a copy of the store: the label at each
// index, else the noun, a blank and the index.
void FillMetadataSection(Catalogue::SectionMap& sections, const std::string& section, const LabelMaps& labels,
                         const std::string& file, std::int32_t count, const std::string& noun);
// The same, asking the live Creatures 1 store label by label.
void FillC1MetadataSection(Catalogue::SectionMap& sections, const std::string& section,
                           const LabelStore& store, const std::string& file, std::int32_t count,
                           const std::string& noun);

// The sections as built from any store: what the two builders share, for tests of other stores.
Catalogue::SectionMap BuildC2MetadataFrom(const LabelStore& store);
Catalogue::SectionMap BuildC1MetadataFrom(const LabelStore& store);
