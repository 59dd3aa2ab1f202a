/*
 * Puts a script event number into words by indexing a table of 256 pointers that is filled at
 * compile time. ScriptEventName is the only way in: it checks the number against the table's size,
 * then hands out the entry as it stands. The entries are string literals or null, so a result
 * stays valid for the whole run and nobody has to free it.
 */
#include "engine/ScriptEvents.h"

#include <array>

namespace {

// Each name is assigned by its event number rather than listed in sequence, so gaps such as 11, 15
// and 30 need no placeholder and a new name cannot shift the others.
constexpr std::array<const char*, 256> MakeScriptEventNames() {
    // The empty braces set all 256 pointers to null. An entry that is not assigned below therefore
    // reads as "no name" instead of holding an indeterminate pointer.
    std::array<const char*, 256> names{};
    names[0] = "Deactivate";
    names[1] = "Activate 1";
    names[2] = "Activate 2";
    names[3] = "Hit";
    names[4] = "Pickup";
    names[5] = "Drop";
    names[6] = "Collision";
    names[7] = "Bump";
    names[8] = "Impact";
    names[9] = "Timer";
    names[10] = "Constructor";
    names[12] = "Eat";
    names[13] = "Start Hold Hands";
    names[14] = "Stop Hold Hands";
    names[16] = "Quiescent";
    names[17] = "Activate 1 on Agent";
    names[18] = "Activate 2 on Agent";
    names[19] = "Deactivate on Agent";
    names[20] = "Approach";
    names[21] = "Retreat";
    // The same text as event 4. Names are not unique, so a name cannot be turned back into one
    // event number.
    names[22] = "Pickup";
    names[23] = "Drop";
    names[24] = "Need";
    names[25] = "Rest";
    names[26] = "West";
    names[27] = "East";
    names[28] = "Eat";
    names[29] = "Hit";
    names[32] = "Quiescent on Creature";
    names[33] = "Activate 1 on Creature";
    names[34] = "Activate 2 on Creature";
    names[35] = "Deactivate on Creature";
    names[36] = "Approach Creature";
    names[37] = "Retreat from Creature";
    names[38] = "Pickup on Creatures";
    names[39] = "Drop Creature";
    names[40] = "Need";
    names[41] = "Rest";
    names[42] = "West";
    names[43] = "East";
    names[44] = "Eat Creature";
    names[45] = "Hit Creature";
    names[64] = "Flinch";
    names[65] = "Lay Egg";
    names[66] = "Sneeze";
    names[67] = "Cough";
    names[68] = "Shiver";
    names[69] = "Sleep";
    names[70] = "Fainting";
    names[71] = "Drowning";
    names[72] = "Die";
    names[73] = "Raw Key Down";
    names[74] = "Raw Key Up";
    names[75] = "Raw Mouse Move";
    names[76] = "Raw Mouse Down";
    names[77] = "Raw Mouse Up";
    names[78] = "Raw Mouse Wheel";
    names[79] = "Raw Translated Char";
    names[92] = "UI Mouse Down";
    names[101] = "Pointer Activate 1";
    names[102] = "Pointer Activate 2";
    names[103] = "Pointer Deactivate";
    names[104] = "Pointer Pickup";
    names[105] = "Pointer Drop";
    names[110] = "Pointer Port Select";
    names[111] = "Pointer Port Connect";
    names[112] = "Pointer Port Disconnect";
    names[113] = "Pointer Port Cancel";
    names[114] = "Pointer Port Error";
    names[116] = "Pointer Clicked Background";
    names[117] = "Pointer Action Dispatch";
    names[118] = "Connection Break";
    names[120] = "Selected Creature Changed";
    names[121] = "Vehicle Pickup";
    names[122] = "Vehicle Drop";
    names[123] = "Window Resized";
    names[124] = "Got Carried Agent";
    names[125] = "Lost Carried Agent";
    names[126] = "Make Speech Bubble";
    names[127] = "Life Event";
    names[128] = "World Loaded";
    names[135] = "Net Online";
    names[136] = "Net Offline";
    names[137] = "User Online";
    names[138] = "User Offline";
    names[150] = "Navigation Valid IT";
    names[151] = "Navigation Outside Rooms";
    names[152] = "Navigation Neighbour";
    names[153] = "Navigation Link";
    names[154] = "Navigation Current Best";
    names[160] = "Creature Aging";
    names[200] = "Mate";
    names[255] = "Agent Exception";
    return names;
}

// Being constexpr, the table is complete before any code runs, so static initialisers elsewhere
// can already look names up.
constexpr std::array<const char*, 256> kScriptEventNames = MakeScriptEventNames();

} // namespace

// The parameter is unsigned, so a negative number converted to it becomes a huge one and fails the
// single range test. For example, 9 gives "Timer", while 11 (an empty entry) and 256 (past the
// table) both give nullptr. Test the result before building a string from it.
const char* ScriptEventName(std::uint32_t event) {
    return event < kScriptEventNames.size() ? kScriptEventNames[event] : nullptr;
}
