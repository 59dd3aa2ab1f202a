/*
 * Builds dialect number 1, adding just the core commands.
 */
#include "standin/classic/Dialects.h"

namespace Standin::Classic {

Dialect MakeC1Dialect(int build) {
    Dialect dialect(1, build);
    AddCoreCommands(dialect);
    return dialect;
}

} // namespace Standin::Classic
