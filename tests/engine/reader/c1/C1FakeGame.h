/*
 * Stands in for the connection the reader talks to and works out each answer at the moment it is
 * asked. Execute records the macro first, then takes the next queued outcome, else the
 * intercept's, else the one Answer builds from the public fields, so a change to the world shows
 * from the next macro on. Answer recognises macros by fixed pieces of their text and builds the
 * longer replies with the same public functions a test can call. A refusal is still a sent macro
 * with a non-zero status; only an outcome marked as not sent makes Execute return false and sets
 * the error text.
 */
#pragma once
// A small Creatures 1 game inside the test process, for the reader's unit tests: a connection that
// answers each macro the reader sends from a world of creatures the test sets up, as the game would
// (the values the macro emits, separated by "|"), and keeps every macro it was sent. A test changes the
// world between cycles, or replaces one answer, to make the edge cases happen.

#include "engine/connection/IConnection.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace C1Test {

// The member order is the aggregate order tests rely on: {55, 2, 5, 1, 6} is handle 55, family 2,
// genus 5, species 1, neid 6. With handle 0 the other defaults never reach a reply.
struct FakeAgent {
    std::int32_t handle = 0; // 0: none
    std::int32_t family = 2;
    std::int32_t genus = 5;
    std::int32_t species = 1;
    std::int32_t neid = 6;
};

struct FakeCreature {
    std::int32_t handle = 0;
    std::string moniker;
    std::string name; // `mnam` and the overview's name
    std::int32_t genus = 1;
    std::int32_t species = 1;
    std::int32_t lifeStage = 2;
    std::int32_t ageMinutes = 95;
    std::int32_t dead = 0;
    std::int32_t asleep = 0;
    std::int32_t highestDrive = 3;
    std::int32_t baby = 0;
    // Left, top, right, bottom, in the order the core macro asks for posl, post, posr and posb.
    std::array<std::int32_t, 4> bounds{100, 200, 140, 260};
    std::array<std::int32_t, 16> drives{};
    std::array<std::int32_t, 256> chemicals{};
    FakeAgent carrier;
    // Sent only while this creature is the one in `norn`; for others the core reply carries "-".
    FakeAgent attention;
    std::int32_t sex = 1;
};

// One answer of the game: a reply with its result code (0 ran, else refused), or a transport failure.
struct FakeOutcome {
    // When false, Execute ignores the reply and status and reports transportError through
    // LastError.
    bool sent = true;
    std::string reply;
    int status = 0;
    std::string transportError;
};

// The longest value, -9223372036854775808, takes 20 characters, so the buffer cannot be too small
// and the error code of to_chars needs no check. Only the digits are copied, as to_chars writes no
// terminator.
inline std::string Decimal(std::int64_t value) {
    char buffer[24];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

class FakeC1Game : public CreatureConnection::IConnection {
public:
    explicit FakeC1Game(
        CreatureConnection::TransportKind transport = CreatureConnection::TransportKind::Ole) {
        // LastError returns this transport kind from the start, before anything has failed.
        // Execute later changes the message only, so the kind stays what the test chose.
        error_.transport = transport;
    }

    // From 6 on, the discovery reply carries names and the monitor-off macro is answered as
    // supported.
    std::int32_t build = 5;
    std::int32_t hour = 10;
    std::int32_t mins = 30;
    std::int32_t norn = 0; // the game's selected creature
    std::vector<FakeCreature> creatures;
    // The overview table as the game keeps it; empty: one record per creature.
    std::optional<std::string> overview;
    CreatureConnection::ConnectionSettings settings;
    std::vector<std::string> scripts;
    // Answers queued for the next macros, before the world is asked.
    std::deque<FakeOutcome> queued;
    // Asked before the world for each macro; an answer replaces the world's.
    std::function<std::optional<FakeOutcome>(const std::string& macro)> intercept;

    // The pointer goes into the vector, so adding or removing creatures can invalidate it. With a
    // duplicate handle the first creature wins.
    FakeCreature* Find(std::int32_t handle) {
        for (FakeCreature& creature : creatures)
            if (creature.handle == handle)
                return &creature;
        return nullptr;
    }
    // Counts macros, not occurrences: a macro that holds the text twice adds one.
    std::size_t CountHolding(const std::string& text) const {
        std::size_t n = 0;
        for (const std::string& script : scripts)
            n += script.find(text) != std::string::npos ? 1 : 0;
        return n;
    }

    bool Connect() override { return true; }
    void Disconnect() override {}
    bool IsConnected() override { return true; }
    bool Execute(const std::string& script, std::string& reply, int& status) override {
        // Recorded before an outcome is chosen, so refused and failed macros are counted as well.
        scripts.push_back(script);
        FakeOutcome outcome;
        if (!queued.empty()) {
            // Moved out first, because pop_front destroys the element.
            outcome = std::move(queued.front());
            queued.pop_front();
        } else if (std::optional<FakeOutcome> replaced = intercept ? intercept(script) : std::nullopt) {
            outcome = std::move(*replaced);
        } else {
            outcome = Answer(script);
        }
        // On a transport failure the caller's reply and status stay as they were.
        if (!outcome.sent) {
            error_.message = outcome.transportError;
            return false;
        }
        reply = std::move(outcome.reply);
        status = outcome.status;
        return true;
    }
    bool Ping() override { return true; }
    bool ConnectWithRetry(int, int) override { return true; }
    CreatureConnection::ConnectionError LastError() override { return error_; }
    CreatureConnection::ConnectionSettings GetSettings() override { return settings; }
    void SetSettings(const CreatureConnection::ConnectionSettings& value) override { settings = value; }
    std::uint32_t MaxRequestSize() override { return 0; }
    std::size_t LastReplySize() override { return 0; }
    void SetKeepOpen(bool) override {}
    bool KeepOpen() override { return false; }
    GameKind ServedGame() override { return GameKind::Creatures1; }

    // The replies the world gives, for tests that build one by hand.
    std::string DiscoveryReply() const {
        // Two creatures 7 and 9 with genus 1 and 2, at build 5, 10:30 and with 7 selected, give
        // QLC1DISC1|5|10|30|7|7|1|0|9|2|0|ENDROSTER.
        std::vector<std::string> items{"QLC1DISC1", Decimal(build), Decimal(hour), Decimal(mins),
                                       Decimal(norn)};
        for (const FakeCreature& creature : creatures) {
            items.push_back(Decimal(creature.handle));
            items.push_back(Decimal(creature.genus));
            items.push_back(Decimal(creature.dead));
            // Follows the `doif vrsn ge 6` branch of the discovery macro, so a roster entry has
            // three items before build 6 and four from then on.
            if (build >= 6)
                items.push_back(Escaped(creature.name));
        }
        items.push_back("ENDROSTER");
        return Joined(items);
    }
    // The items must keep the order of CoreMacro, since the reply carries no field names. An
    // unselected creature without a carrier gives 292 items: the marker, 16 values, 16 drives, 256
    // chemicals, "0" for the carrier, "-" for the attention and ENDCORE.
    std::string CoreReply(const FakeCreature& creature) const {
        std::vector<std::string> items{"QLC1CORE1"};
        for (const std::int32_t value :
             {norn, 4, creature.genus, creature.species, creature.lifeStage, creature.ageMinutes,
              creature.dead, creature.asleep, creature.highestDrive, creature.baby, creature.bounds[0],
              creature.bounds[1], creature.bounds[2], creature.bounds[3], hour, mins})
            items.push_back(Decimal(value));
        for (const std::int32_t drive : creature.drives)
            items.push_back(Decimal(drive));
        for (const std::int32_t chemical : creature.chemicals)
            items.push_back(Decimal(chemical));
        AddAgent(items, creature.carrier);
        // The macro reads `attn` only when the target is the selected creature, so "-" (not asked)
        // stays distinct from "0" (attending to nothing).
        if (norn == creature.handle)
            AddAgent(items, creature.attention);
        else
            items.push_back("-");
        items.push_back("ENDCORE");
        return Joined(items);
    }
    std::string OverviewReply() const {
        // A text set by the test goes out unchanged, even an empty one.
        if (overview)
            return *overview;
        std::vector<std::string> records;
        // Ten fields per record. Only the name, moniker and sex come from the creature; the rest
        // is the same for each one, such as "97%" and room 3, which tests compare against.
        for (const FakeCreature& creature : creatures)
            records.push_back(Joined({creature.name, creature.moniker, Decimal(creature.sex), "Adult", "No",
                                      "97%", "Good", "3", "120", "240"}));
        std::string text;
        // Records are separated by "&", the fields inside them by "|".
        for (std::size_t i = 0; i < records.size(); ++i)
            text += (i > 0 ? "&" : "") + records[i];
        return text;
    }

private:
    // Puts the separator between items only. A trailing one would add an empty item at the end,
    // which the reader refuses after ENDROSTER.
    static std::string Joined(const std::vector<std::string>& items) {
        std::string text;
        for (std::size_t i = 0; i < items.size(); ++i)
            text += (i > 0 ? "|" : "") + items[i];
        return text;
    }
    // Puts a backslash before each backslash and bar, so that a name cannot be split into two
    // items: A|n becomes A\|n.
    static std::string Escaped(const std::string& text) {
        std::string escaped;
        for (const char c : text) {
            if (c == '\\' || c == '|')
                escaped += '\\';
            escaped += c;
        }
        return escaped;
    }
    static void AddAgent(std::vector<std::string>& items, const FakeAgent& agent) {
        items.push_back(Decimal(agent.handle));
        // Mirrors the macro's `doif var1 ne 0`: no agent is the single item "0", an agent is five
        // items.
        if (agent.handle == 0)
            return;
        for (const std::int32_t value : {agent.family, agent.genus, agent.species, agent.neid})
            items.push_back(Decimal(value));
    }
    // The handle a per-creature macro aims at.
    static std::int32_t TargetOf(const std::string& macro) {
        // In "doif targ eq 7,setv ..." from_chars stops at the comma and gives 7. If the text is
        // absent or no number follows, the result stays 0.
        const std::string key = "doif targ eq ";
        const std::size_t at = macro.find(key);
        std::int32_t handle = 0;
        if (at != std::string::npos)
            std::from_chars(macro.data() + at + key.size(), macro.data() + macro.size(), handle);
        return handle;
    }

    FakeOutcome Answer(const std::string& macro) {
        // Only the start is compared, so the rest of the discovery macro may change without this
        // answer being lost.
        if (macro.rfind("dde: puts [QLC1DISC1]", 0) == 0)
            return {true, DiscoveryReply()};
        if (macro == "dde: getb ovvd")
            return {true, OverviewReply()};
        // Tested before the aimed macros, because this one names no creature. Build 6 answers
        // QLC1BUILD|6|QLC1MONITOROFF.
        if (macro.find("[QLC1MONITOROFF]") != std::string::npos)
            return {true,
                    "QLC1BUILD|" + Decimal(build) + (build >= 6 ? "|QLC1MONITOROFF" : "|QLC1UNSUPPORTED")};
        const FakeCreature* creature = Find(TargetOf(macro));
        const bool aimed = macro.find("doif targ eq ") != std::string::npos;
        // Takes the place of the macro's own else branch. The branches below may use the pointer
        // only because an aimed macro without a creature has returned here.
        if (aimed && creature == nullptr)
            return {true, "QLC1GONE"};
        if (aimed && macro.find("dde: getb monk") != std::string::npos)
            return {true, creature->moniker};
        if (aimed && macro.find("[QLC1CORE1]") != std::string::npos)
            return {true, CoreReply(*creature)};
        // Whatever this world does not know is refused with a non-zero status, not dropped, so the
        // reader sees a game that answered.
        return {true, "Unknown macro", -1};
    }

    CreatureConnection::ConnectionError error_;
};

// A creature with plausible values.
inline FakeCreature Creature(std::int32_t handle, std::string moniker, std::string name,
                             std::int32_t genus = 1) {
    // Drives become 0, 10, 20 up to 150 and chemicals 255 down to 0, so a value read from a wrong
    // index differs from the expected one: chemical 9 is 246, chemical 10 is 245.
    FakeCreature creature;
    creature.handle = handle;
    creature.moniker = std::move(moniker);
    creature.name = std::move(name);
    creature.genus = genus;
    for (std::size_t i = 0; i < creature.drives.size(); ++i)
        creature.drives[i] = static_cast<std::int32_t>(i * 10);
    for (std::size_t i = 0; i < creature.chemicals.size(); ++i)
        creature.chemicals[i] = static_cast<std::int32_t>(255 - i);
    return creature;
}

} // namespace C1Test
