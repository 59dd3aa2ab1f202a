// The short texts every tab and the status line use for the selected creature, so that they agree
// word for word. None fails; a creature part that is not valid gives "--" from every function but
// CreatureStateSummary.
#pragma once

#include <wx/string.h>

#include "engine/model/CreatureSnapshot.h"

// "Norn", "Grendel", "Ettin", "Geat" (Creatures 3) or "Shee" (Creatures 1 and 2), "Type unknown" for
// 0, "Unknown genus (%d)" otherwise.
wxString GenusName(const CreatureSnapshot& creature);
// "Adult (tick 1200)"; "Unknown (tick %d)" for a stage outside 0 to 7.
wxString LifeStageText(const CreatureSnapshot& creature);
// "Dead", "Unconscious", "Dreaming", "Asleep", "Zombie" or "Awake", the first that applies; on
// Creatures 3 followed by ", Mind disabled" and ", Motor disabled". Without creature data, the reason
// (or "No creature selected").
wxString CreatureStateSummary(const CreatureSnapshot& creature);
wxString BrainAttentionText(const CreatureSnapshot& creature);
wxString MotorAttentionText(const CreatureSnapshot& creature);
wxString BrainDecisionText(const CreatureSnapshot& creature);
wxString MotorActionText(const CreatureSnapshot& creature);
wxString ReflexText(const CreatureSnapshot& creature);
wxString TargetText(const CreatureSnapshot& creature);
