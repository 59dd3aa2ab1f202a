#include "standin/classic/C2Monitor.h"

namespace Standin::Classic {

void AddC2MonitorCommands(Dialect& d) {
    d.Command("dde: mmon", {Type::Int}, [](Machine& m, const Args& a) {
        m.RequireBuild(45, "dde: mmon");
        m.GetWorld().monitorOn = m.Int(a[0]) != 0;
    });
}

} // namespace Standin::Classic
