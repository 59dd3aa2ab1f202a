#pragma once
// Which catalogue files of one folder are read: one per topic (a topic is a file name without its
// language tag), the English or untranslated variant by preference, in name order.

#include "labels/CatalogueFile.h"

#include <functional>
#include <string>
#include <vector>

// A catalogue file name taken apart: Brain-EN-GB.catalogue has base "Brain", language "EN", region
// "GB" and extension ".catalogue". Hyphens after the first dot belong to the extension.
struct CatalogueFileName {
    std::string base;
    std::string extension;
    std::string language;
    std::string region;
};

CatalogueFileName SplitCatalogueFileName(const std::string& name);

// One file per topic out of a folder's files (in enumeration order), sorted by name byte by byte.
// The result refers into files, which must outlive it.
std::vector<std::reference_wrapper<const CatalogueFile>>
SelectCatalogueFiles(const std::vector<CatalogueFile>& files);
