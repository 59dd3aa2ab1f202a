// What changed a chemical, as the Creatures 3 / Docking Station chemical ledger names its sources:
// a stimulus, a script's CHEM or DRIV command, a reaction or emitter in an organ, decay and the rest.
#pragma once

#include <wx/string.h>

class Catalogue;
namespace C3Monitor {
struct LedgerEntry;
}

namespace Describe {

// "Reaction 7 in organ 2", "CHEM by Engine", "Stimulus: Eat from Carrot"; "Source N" for a kind the
// engine does not define.
wxString ChemicalChangeCauseText(const Catalogue& catalogue, const C3Monitor::LedgerEntry& source);

} // namespace Describe
