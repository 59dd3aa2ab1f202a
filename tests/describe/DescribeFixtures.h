#pragma once
// What the description tests share: a small Creatures 3 catalogue and the Creatures 1 and 2 label
// files of tests/fixtures/describe/labels, loaded into the label stores for the whole program.

#include <memory>

class Catalogue;

namespace DescribeTest {

// Agent Help 2 21 3 "Carrot"; categories "toy", "food"; actions "quiescent", "push", "rest" mapped
// to decn neurons 0, 1, 2; drives "pain", "hunger"; chemical 3 "Glucose"; lobes "attn",
// "decn", "driv" with decn's neurons named by the actions.
std::shared_ptr<const Catalogue> TestCatalogue();

} // namespace DescribeTest
