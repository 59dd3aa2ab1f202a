#pragma once
// The games' dialects of the classic interpreter (standin/classic/ClassicCaos.h says how one plugs in).

#include "standin/classic/ClassicCaos.h"

namespace Standin::Classic {

// Creatures 1, of the given build.
Dialect MakeC1Dialect(int build);
// Creatures 2, of the given build: the DDE monitor commands from build 45, mnam from 46, mlay from 47, voac
// and ivac from 42, dbg: tock from 45. A refused macro is answered "0000".
Dialect MakeC2Dialect(int build);

} // namespace Standin::Classic
