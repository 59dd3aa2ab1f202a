/*
 * Turns the fixed-size rule bytes of a tract dump into sixteen uniform entries, then walks every
 * path through them to find which source neuron states can be read. A step of the walk is an entry
 * number plus whether the accumulator still holds its starting value. Steps lead only to later
 * entries, so the walk ends, and bits are only added to the mask, so path order does not matter.
 */
#include "engine/c3/SvRule.h"

#include "engine/c3/DumpBytes.h"

#include <cmath>
#include <vector>

namespace {

// A state variable operand names one of the eight; a larger or (in 1.1) negative argument names none.
std::uint8_t StateBit(std::int32_t argument) {
    // The cast makes a negative argument huge, so one comparison rejects both ends: -1 gives 0,
    // while 2 gives the bit value 4.
    const auto n = static_cast<std::uint32_t>(argument);
    return n < 8 ? static_cast<std::uint8_t>(1u << n) : 0;
}

bool InRange(std::int32_t op, std::int32_t low, std::int32_t high) {
    return op >= low && op <= high;
}

bool ReadsAccumulator(std::int32_t op) {
    return InRange(op, 4, 9) || InRange(op, 16, 23) || op == 25 || op == 28 || op == 29 ||
           InRange(op, 48, 51) || InRange(op, 53, 56) || op == 67 || op == 68;
}

bool ReplacesAccumulator(std::int32_t op) {
    return op == 3 || op == 26 || op == 27 || op == 32 || op == 33;
}

// Nearest integer, halves to even, independent of the floating-point rounding mode.
double RoundHalfEven(double value) {
    const double low = std::floor(value);
    const double fraction = value - low;
    if (fraction > 0.5)
        return low + 1.0;
    if (fraction < 0.5)
        return low;
    // An exact half goes to the even neighbour: 2.5 has low 2 and stays 2, 3.5 has low 3 and
    // becomes 4.
    return std::fmod(low, 2.0) == 0.0 ? low : low + 1.0;
}

struct Walker {
    explicit Walker(const SvRule& r) : rule(r) {}

    const SvRule& rule;
    std::uint8_t mask = 0;
    // Indexed by entry and fresh flag, because the same entry can add bit 0 in one case and not
    // the other. It keeps paths that meet again from being walked repeatedly.
    bool visited[16][2] = {};
    struct State {
        int entry;
        bool fresh;
    };
    std::vector<State> stack;

    void Push(int entry, bool fresh) { stack.push_back({entry, fresh}); }

    // Pushes the entry a jump lands on. The target is judged as a floating-point number first, so a
    // huge or non-finite value never reaches an integer conversion.
    void PushJump(int i, const SvRuleEntry& entry, bool fresh) {
        const double value = entry.value;
        double target = 0.0;
        switch (entry.operandType) {
        case 9:
            target = 0.0;
            break;
        case 10:
            target = 1.0;
            break;
        case 11:
            target = value;
            break;
        case 12:
            target = -value;
            break;
        case 13:
            target = value * 10.0;
            break;
        case 14:
            target = value / 10.0;
            break;
        case 15:
            target = RoundHalfEven(value * 248.0);
            break;
        default:
            // No target can be worked out from the entry alone, so every later entry counts as
            // possible: the mask may hold too much rather than too little.
            for (int j = i + 1; j <= 15; ++j)
                Push(j, fresh);
            return;
        }
        const double t = RoundHalfEven(target) - 1.0;
        if (!(t <= 16.0)) // beyond the rule, or not a number at all
            return;
        // Targets count from 1 and entries from 0; a target at or before this entry leads to the
        // next one. At entry 2, type 13 with value 0.5 gives target 5, so entry 4; type 9 gives
        // -1, so entry 3.
        Push(t < i + 1 ? i + 1 : static_cast<int>(t), fresh);
    }

    void Visit(int i, bool fresh) {
        const SvRuleEntry& entry = rule.entries[static_cast<std::size_t>(i)];
        const std::int32_t op = entry.opcode;
        if (op < 1 || op > 68)
            return;
        if (op == 30 || op == 31 || op == 42) {
            Push(i + 1, fresh);
            return;
        }
        if (op == 1 || op == 2 || op == 34 || op == 35 || op == 45) {
            // In this group operand types 1 to 4 count as reading an untouched accumulator, except
            // for op 1, which adds nothing to the mask.
            if (op != 1 && InRange(entry.operandType, 1, 4) && fresh)
                mask |= 1;
            if ((op == 34 || op == 35) && entry.operandType == 1)
                mask |= StateBit(entry.operandArgument);
            Push(i + 1, fresh);
            return;
        }
        if (entry.operandType == 0 && fresh)
            mask |= 1;
        if (entry.operandType == 1)
            mask |= StateBit(entry.operandArgument);
        if (ReadsAccumulator(op) && fresh)
            mask |= 1;
        // Must follow the reads above: op 3 with operand type 0 still reads the starting value,
        // and only its successors see it replaced.
        if (ReplacesAccumulator(op))
            fresh = false;
        if (InRange(op, 4, 15)) {
            Push(i + 1, fresh);
            Push(i + 2, fresh);
        } else if (op == 48 || op == 49 || op == 67 || op == 68) {
            Push(i + 1, fresh);
            PushJump(i, entry, fresh);
        } else if (op == 52) {
            PushJump(i, entry, fresh);
        } else {
            Push(i + 1, fresh);
        }
    }

    std::uint8_t Run() {
        Push(0, true);
        while (!stack.empty()) {
            const State state = stack.back();
            stack.pop_back();
            // The range test comes first, since pushes from entry 15 can give 16 or 17, past the
            // table's end.
            if (state.entry > 15 || visited[state.entry][state.fresh])
                continue;
            visited[state.entry][state.fresh] = true;
            Visit(state.entry, state.fresh);
        }
        return mask;
    }
};

} // namespace

SvRule DecodeSvRule(std::string_view dump, std::size_t offset, bool version11) {
    SvRule rule;
    const std::size_t size = SvRuleSize(version11);
    // Testing the offset first keeps the unsigned subtraction from wrapping to a huge remainder.
    if (offset > dump.size() || dump.size() - offset < size)
        return rule;
    const char* p = dump.data() + offset;
    for (SvRuleEntry& entry : rule.entries) {
        if (version11) {
            entry.opcode = DumpBytes::ReadInt32(p);
            entry.operandType = DumpBytes::ReadInt32(p + 4);
            entry.operandArgument = DumpBytes::ReadInt32(p + 8);
            entry.value = DumpBytes::FloatFromBits(DumpBytes::ReadUInt32(p + 12));
            p += 16;
        } else {
            entry.opcode = static_cast<unsigned char>(p[0]);
            entry.operandType = static_cast<unsigned char>(p[1]);
            entry.operandArgument = static_cast<unsigned char>(p[2]);
            entry.value = DumpBytes::FloatFromBits(DumpBytes::ReadUInt32(p + 3));
            p += 7;
        }
    }
    return rule;
}

std::uint8_t AnalyseSvRule(const SvRule& rule) {
    Walker walker(rule);
    walker.stack.reserve(64);
    return walker.Run();
}
