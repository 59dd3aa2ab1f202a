/*
 * Splits catalogue file names into base, language, region and extension, ranks the language tag
 * and keeps the lowest rank for each pair of base and extension. Selection works on indexes into
 * the given list and turns them into references at the end, so that list must not be changed while
 * the result is in use.
 */
#include "labels/CatalogueSelection.h"

#include <algorithm>
#include <map>
#include <utility>

CatalogueFileName SplitCatalogueFileName(const std::string& name) {
    CatalogueFileName parts;
    const std::size_t dot = name.find('.');
    // Without a dot, substr(0, npos) takes the whole name and the extension stays empty.
    const std::string stem = name.substr(0, dot);
    if (dot != std::string::npos)
        parts.extension = name.substr(dot);
    const std::size_t firstHyphen = stem.find('-');
    parts.base = stem.substr(0, firstHyphen);
    if (firstHyphen == std::string::npos)
        return parts;
    const std::size_t secondHyphen = stem.find('-', firstHyphen + 1);
    if (secondHyphen == std::string::npos) {
        parts.language = stem.substr(firstHyphen + 1);
    } else {
        parts.language = stem.substr(firstHyphen + 1, secondHyphen - firstHyphen - 1);
        // Everything after the second hyphen is region, further hyphens included:
        // Brain-EN-GB-x.catalogue gives region "GB-x".
        parts.region = stem.substr(secondHyphen + 1);
    }
    return parts;
}

namespace {

// Lower ranks are preferred: "en", then the untranslated file, then "EN", then "EN" with a region,
// then any translation.
int PreferenceRank(const CatalogueFileName& parts) {
    if (parts.language == "en" && parts.region.empty())
        return 0;
    if (parts.language.empty() && parts.region.empty())
        return 1;
    if (parts.language == "EN" && parts.region.empty())
        return 2;
    if (parts.language == "EN")
        return 3;
    // Letter case counts: "en" with a region and "En" both end up here, beside the translations.
    return 4;
}

} // namespace

std::vector<std::reference_wrapper<const CatalogueFile>>
SelectCatalogueFiles(const std::vector<CatalogueFile>& files) {
    // Topic -> the best file so far. The first file of a rank wins, so a later file replaces the
    // chosen one only with a strictly better rank.
    struct Choice {
        std::size_t index;
        int rank;
    };
    std::map<std::pair<std::string, std::string>, Choice> chosen;
    std::vector<std::pair<std::string, std::string>> topicOrder;
    for (std::size_t i = 0; i < files.size(); ++i) {
        CatalogueFileName parts = SplitCatalogueFileName(files[i].name);
        const int rank = PreferenceRank(parts);
        auto topic = std::make_pair(std::move(parts.base), std::move(parts.extension));
        auto found = chosen.find(topic);
        if (found == chosen.end()) {
            chosen.emplace(topic, Choice{i, rank});
            topicOrder.push_back(std::move(topic));
        } else if (rank < found->second.rank) {
            // With Brain.catalogue (rank 1) listed before Brain-en.catalogue (rank 0), the second
            // takes over the topic; in the reverse order 1 < 0 is false and the first stays.
            found->second = Choice{i, rank};
        }
    }

    std::vector<std::reference_wrapper<const CatalogueFile>> result;
    result.reserve(topicOrder.size());
    for (const auto& topic : topicOrder)
        result.push_back(std::cref(files[chosen.at(topic).index]));
    std::stable_sort(result.begin(), result.end(),
                     [](const CatalogueFile& a, const CatalogueFile& b) { return a.name < b.name; });
    return result;
}
