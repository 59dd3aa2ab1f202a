#pragma once
// The DDE monitor commands of Creatures 1 builds 6 and later ("dde: mmon", the m... readers of the
// target creature, "dde: cell" and "fire"), written from the formats of their replies. An older build
// refuses each of them when it runs.

#include "standin/classic/ClassicCaos.h"

namespace Standin::Classic {

void AddC1MonitorCommands(Dialect& dialect);

} // namespace Standin::Classic
