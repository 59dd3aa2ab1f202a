/*
 * Answers script queries about rooms, remembered agents, sight and organs by computing each value
 * from the world's current agents, creatures and tick. The script functions are registered as
 * handlers that read their arguments through the machine, and most throw CaosError for input
 * outside their ranges. Dendrite migration is the part that changes state: one function flags the
 * tracts that take part, and another, run with a tick number, moves dendrites in flagged tracts.
 * The flags must therefore be set before the first migration, since they start at zero.
 */
#include "standin/inspection/InspectionWorld.h"

#include "standin/caos/CaosMachine.h"
#include "standin/inspection/CreatureLoci.h"

#include <string>
#include <vector>

namespace Standin::Inspection {
namespace {

using Caos::AgentRef;
using Caos::Args;
using Caos::CaosError;
using Caos::FunctionDef;
using Caos::Machine;
using Caos::Value;
using T = Caos::Type;

// Metaroom 0 has rooms 0 to 7 and metaroom 1 has rooms 8 to 15. RoomAt numbers rooms with this
// constant, and rtyp and prop derive their upper bound from it, so they change together.
constexpr std::int32_t kRoomsPerMetaroom = 8;
constexpr std::int32_t kRoomProperties = 256;

// Evaluates an organ argument and rejects anything outside 0 to kOrganCount - 1, so that orgi and
// orgf can calculate with the result unchecked.
std::int32_t Organ(Machine& m, const Caos::Expr& expr) {
    const std::int32_t organ = m.Int(expr);
    if (organ < 0 || organ >= kOrganCount) {
        throw CaosError("Organ " + std::to_string(organ) + " is out of range");
    }
    return organ;
}

// The agents a creature remembers, one per category: the others in the world in id order, with every
// third category left empty.
AgentRef Remembered(Machine& m, std::int32_t category) {
    // With other agents 10, 20, 30 and 40, categories 0, 1 and 3 give 10, 20 and 40. Category 2 is
    // empty, and agent 30 is passed over rather than moved up to category 3. Categories past the
    // last agent also give an empty reference.
    const Agent& self = m.TargAgent("seen");
    if (!self.creature || category < 0 || category % 3 == 2) {
        return {};
    }
    std::int32_t index = 0;
    for (const auto& [id, agent] : m.GetWorld().agents) {
        if (id == self.id) {
            continue;
        }
        if (index++ == category) {
            return AgentRef{id};
        }
    }
    return {};
}

} // namespace

void MarkMigratingTracts(StandinDumps::Brain& brain) {
    for (StandinDumps::Tract& tract : brain.tracts) {
        // The lobe number is used as a position in the lobe list. A negative number becomes a huge
        // one in the cast, so the single bounds check below covers both ends.
        const auto destination = static_cast<std::size_t>(tract.destination.lobe);
        const bool intoComb = destination < brain.lobes.size() && brain.lobes[destination].token == "comb";
        tract.connectionFlags[0] = intoComb ? 1 : 0;
    }
}

// Moves up to kMovesPerTractAndTick dendrites per flagged tract one neuron onward, leaving sources
// and weights alone. The result depends only on the tick and the current brain, so the same calls
// give the same brain again.
void MigrateDendrites(Creature& creature, std::int32_t tick) {
    auto& lobes = creature.brain.lobes;
    for (StandinDumps::Tract& tract : creature.brain.tracts) {
        const auto destination = static_cast<std::size_t>(tract.destination.lobe);
        if (tract.connectionFlags[0] != 1 || tract.dendrites.empty() || destination >= lobes.size()) {
            continue;
        }
        const std::int64_t neurons =
            static_cast<std::int64_t>(lobes[destination].width) * lobes[destination].height;
        // A lobe with one neuron offers no other destination, and one with none would make the
        // modulo below divide by zero.
        if (neurons < 2) {
            continue;
        }
        const std::size_t count = tract.dendrites.size();
        for (int k = 0; k < kMovesPerTractAndTick; ++k) {
            // Successive ticks take successive windows of the list: with 20 dendrites, tick 5
            // moves 0 to 7 and tick 6 moves 8 to 15. A list shorter than 8 is passed more than
            // once, so some dendrites then move several steps in one tick.
            const std::size_t index =
                (static_cast<std::size_t>(tick) * kMovesPerTractAndTick + static_cast<std::size_t>(k)) %
                count;
            StandinDumps::Dendrite& dendrite = tract.dendrites[index];
            // Wraps at the end of the lobe: with 40 neurons, 39 goes to 0.
            dendrite.destinationNeuron =
                static_cast<std::int32_t>((dendrite.destinationNeuron + 1) % neurons);
        }
    }
}

std::int32_t RoomAt(const World& world, float x, float y) {
    const std::int32_t metaroom = world.MetaroomAt(x, y);
    if (metaroom < 0) {
        return -1;
    }
    const float left = metaroom == 0 ? 0.0f : 10000.0f;
    // Counts whole rooms from the metaroom's left edge: x = 12500 in metaroom 1 gives column 2 and
    // so room 10. The column is not clamped, so a metaroom wider than eight rooms would break the
    // numbering.
    const auto column = static_cast<std::int32_t>((x - left) / 1000.0f);
    return metaroom * kRoomsPerMetaroom + column;
}

void AddInspectionCommands(Caos::Dialect& d) {
    d.Add(FunctionDef{"room", T::Int, {T::Agent}, [](Machine& m, const Args& a) -> Value {
                          const AgentRef ref = m.AgentOf(a[0]);
                          const Agent* agent = m.GetWorld().Find(ref.id);
                          if (agent == nullptr) {
                              throw CaosError("room needs an agent");
                          }
                          return RoomAt(m.GetWorld(), agent->x, agent->y);
                      }});
    // Types repeat every four rooms, so room 10 has type 2; an unknown room gives -1 instead of an
    // error, unlike prop.
    d.Add(FunctionDef{"rtyp", T::Int, {T::Int}, [](Machine& m, const Args& a) -> Value {
                          const std::int32_t room = m.Int(a[0]);
                          return room < 0 || room >= 2 * kRoomsPerMetaroom ? -1 : room % 4;
                      }});
    d.Add(FunctionDef{
        "prop", T::Float, {T::Int, T::Int}, [](Machine& m, const Args& a) -> Value {
            const std::int32_t room = m.Int(a[0]);
            const std::int32_t property = m.Int(a[1]);
            if (room < 0 || room >= 2 * kRoomsPerMetaroom || property < 0 || property >= kRoomProperties) {
                throw CaosError("No such room property");
            }
            // Room signals that drift with the world tick.
            return static_cast<float>((room * 31 + property * 7 + m.GetWorld().tick) % 100) / 100.0f;
        }});
    d.Add(FunctionDef{"seen", T::Agent, {T::Int}, [](Machine& m, const Args& a) -> Value {
                          return Remembered(m, m.Int(a[0]));
                      }});
    d.Add(FunctionDef{"seee", T::Int, {T::Agent, T::Agent}, [](Machine& m, const Args& a) -> Value {
                          const Agent* viewer = m.GetWorld().Find(m.AgentOf(a[0]).id);
                          const Agent* seen = m.GetWorld().Find(m.AgentOf(a[1]).id);
                          if (viewer == nullptr || seen == nullptr) {
                              throw CaosError("seee needs two agents");
                          }
                          // Despite its name, sameRoom compares metarooms. The RoomAt test keeps
                          // two agents that are both outside every metaroom from counting as
                          // together. Beyond that only the horizontal distance matters, and it
                          // must be strictly less than 2000.
                          const bool sameRoom = RoomAt(m.GetWorld(), viewer->x, viewer->y) >= 0 &&
                                                m.GetWorld().MetaroomAt(viewer->x, viewer->y) ==
                                                    m.GetWorld().MetaroomAt(seen->x, seen->y);
                          const float dx = viewer->x - seen->x;
                          return sameRoom && dx < 2000.0f && dx > -2000.0f ? 1 : 0;
                      }});
    d.Add(FunctionDef{"orgn", T::Int, {}, [](Machine& m, const Args&) -> Value {
                          m.TargCreature("orgn");
                          return kOrganCount;
                      }});
    // The counts follow from the organ number alone: organ 3 has 5 receptors, 2 emitters and 9
    // reactions.
    d.Add(FunctionDef{"orgi", T::Int, {T::Int, T::Int}, [](Machine& m, const Args& a) -> Value {
                          m.TargCreature("orgi");
                          const std::int32_t organ = Organ(m, a[0]);
                          switch (m.Int(a[1])) {
                          case 0:
                              return 2 + organ; // receptors
                          case 1:
                              return 1 + organ % 2; // emitters
                          case 2:
                              return 3 * organ; // reactions
                          default:
                              throw CaosError("orgi data must be 0 to 2");
                          }
                      }});
    d.Add(FunctionDef{"orgf", T::Float, {T::Int, T::Int}, [](Machine& m, const Args& a) -> Value {
                          const Creature& creature = m.TargCreature("orgf");
                          const std::int32_t organ = Organ(m, a[0]);
                          const std::int32_t data = m.Int(a[1]);
                          if (data < 0 || data > 9) {
                              throw CaosError("orgf data must be 0 to 9");
                          }
                          // Life force wears down with age; the rest are the organ's fixed traits.
                          const float wear = static_cast<float>(creature.ageTicks % 10000) / 20000.0f;
                          // Wear runs from 0 to just under 0.5 and starts again every 10000 ticks.
                          // At ageTicks 14000 it is 0.2, so entries 5 and 6 are 0.8 and 0.9. The
                          // small share added per organ below makes equal traits differ between
                          // organs.
                          const float values[10] = {0.5f,        0.25f,           0.125f, 0.0f,    1.0f,
                                                    1.0f - wear, 1.0f - wear / 2, 0.75f,  0.0625f, 0.03125f};
                          return values[data] + static_cast<float>(organ) / 1024.0f;
                      }});
    d.Add(FunctionDef{
        "loci", T::Float, {T::Int, T::Int, T::Int, T::Int}, [](Machine& m, const Args& a) -> Value {
            const Creature& creature = m.TargCreature("loci");
            const std::int32_t type = m.Int(a[0]);
            const std::int32_t organ = m.Int(a[1]);
            const std::int32_t tissue = m.Int(a[2]);
            const std::int32_t id = m.Int(a[3]);
            // The whole-creature loci must be tried first: their tissues, 2 to 4, would fail the
            // range check below.
            if (const std::optional<float> whole = CreatureLocus(creature, type, organ, tissue, id))
                return *whole;
            // Tissues 0 and 1; receptors have loci 0 to 3, emitters 0 to 4.
            if (type < 0 || type > 1 || organ < 0 || organ >= kOrganCount || tissue < 0 || tissue > 1 ||
                id < 0 || id > 3 + type) {
                throw CaosError("Invalid locus");
            }
            // Gives each valid address its own chemical: emitter locus 3 in tissue 1 of organ 2 is
            // 32 + 5 + 3 + 64 = 104, so chemical 105. The step of 5 per tissue leaves room for
            // emitter loci 0 to 4, and the final + 1 keeps chemical 0 out.
            const std::size_t chemical =
                static_cast<std::size_t>(organ * 16 + tissue * 5 + id + type * 64) % 255 + 1;
            return creature.chemicals[chemical];
        }});
}

} // namespace Standin::Inspection
