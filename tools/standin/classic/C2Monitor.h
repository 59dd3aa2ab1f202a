#pragma once
// The DDE monitor commands of Creatures 2 builds 45 and later ("dde: mmon" and the m... readers of one
// creature), written from the formats of their replies.

#include "standin/classic/ClassicCaos.h"

namespace Standin::Classic {

void AddC2MonitorCommands(Dialect& dialect);

} // namespace Standin::Classic
