#pragma once
// Catalogue files: the ".catalogue" text files in which a Creatures Evolution Engine installation
// names its chemicals, drives, lobes, neurons and the rest. The reader turns one file into its
// statements; choosing and merging files is left to the catalogue cache.
//
// Players edit these files by hand, so the reader trusts nothing in them: every problem ends the
// reading with ok = false and the statements read so far, never an exception, and no number in a
// file decides how much memory is reserved.

#include <cstdint>
#include <filesystem>
#include <istream>
#include <string>
#include <vector>

// One ".catalogue" file found in a catalogue folder.
struct CatalogueFile {
    std::filesystem::path path;
    std::string name;           // last path element, UTF-8
    std::uint64_t size = 0;     // bytes
    std::int64_t writeTime = 0; // last-write time; only ever compared for equality
    bool operator==(const CatalogueFile&) const = default;
};

// One statement of a catalogue file.
struct CatalogueEntry {
    std::string name;
    std::vector<std::string> values;
    bool override = false; // the statement carried "OVERRIDE"
    bool complete = true;  // false when an error cut off a statement whose length was not given
    bool operator==(const CatalogueEntry&) const = default;
};

struct CatalogueReadResult {
    std::vector<CatalogueEntry> entries; // in file order; a name defined twice gives two entries
    bool ok = false;                     // the end of the file was reached without error
};

enum CatalogueToken : int {
    CatalogueTokenEnd = 0,
    CatalogueTokenError = 1,
    CatalogueTokenString = 2,
    CatalogueTokenNumber = 3,
    CatalogueTokenWord = 4,
};

// Skips white space and "#" / "*" comments, reads one token and returns its kind. text holds a
// string's content (quotes removed, escapes resolved) or a number's or word's characters. Looks one
// character ahead and consumes nothing beyond the token.
int NextCatalogueToken(std::istream& in, std::string& text);

// Reads the statements of a catalogue file. A file that cannot be opened gives no entries.
CatalogueReadResult ReadCatalogueFile(const std::filesystem::path& path);
// The same for text already open (the file reader and the fuzz target use it).
CatalogueReadResult ReadCatalogueStream(std::istream& in);
