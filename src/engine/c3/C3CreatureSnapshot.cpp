#include "engine/c3/C3CreatureSnapshot.h"
#include "engine/c3/BrainStorage.h"
#include "labels/NumberFormat.h"

#include "engine/ScriptEvents.h"
#include "labels/Catalogue.h"
#include "labels/Utf8.h"

#include <array>
#include <charconv>
#include <iterator>
#include <string_view>

namespace {

constexpr char kHeaderError[] = "Invalid creature snapshot header";
constexpr char kRangeError[] = "Creature snapshot contains out-of-range identity or state fields";

bool Fail(std::string& error, std::string message) {
    error = std::move(message);
    return false;
}

// Any count of numbers joined by single blanks.
wxString Numbers(const std::int32_t* begin, const std::int32_t* end) {
    wxString text;
    for (const std::int32_t* value = begin; value != end; ++value) {
        if (!text.empty())
            text += L' ';
        text += InspectorUi::FormatInteger(*value);
    }
    return text;
}

// The numbers joined by single blanks, as "%d %d %d" writes them. The digits are ASCII and widened
// byte for byte, as FormatInteger's text would be, without the toolkit's conversion through the locale.
wxString Numbers(std::initializer_list<std::int32_t> values) {
    wchar_t wide[48];
    std::size_t length = 0;
    for (std::int32_t value : values) {
        char digits[12];
        const auto result = std::to_chars(digits, digits + sizeof digits, value);
        const auto count = static_cast<std::size_t>(result.ptr - digits);
        if (length + count + 1 > std::size(wide))
            return Numbers(values.begin(), values.end());
        if (length != 0)
            wide[length++] = L' ';
        for (std::size_t i = 0; i < count; ++i)
            wide[length++] = static_cast<wchar_t>(digits[i]);
    }
    return wxString(wide, length);
}

// Reads the fields of the section in order, stopping at the first failure with its message.
class SectionReader {
public:
    SectionReader(FieldCursor& cursor, std::string& error) : cursor_(cursor), error_(error) {}

    [[gnu::always_inline]] bool Int(const char* name, std::int32_t& out) {
        if (cursor_.NextInt(out)) [[likely]]
            return true;
        return Refuse("Invalid creature integer: ", name);
    }

    [[gnu::always_inline]] bool Flag(const char* name, bool& out) {
        std::int32_t value = 0;
        if (!cursor_.NextInt(value) || (value != 0 && value != 1)) [[unlikely]]
            return Refuse("Invalid creature flag: ", name);
        out = value == 1;
        return true;
    }

private:
    [[gnu::noinline, gnu::cold]] bool Refuse(const char* what, const char* name) {
        return Fail(error_, std::string(what) + name);
    }

    FieldCursor& cursor_;
    std::string& error_;
};

// Puts a newly made text in place without copying it.
void Place(wxString& to, wxString text) {
    to.swap(text);
}

// Written as a wide literal: a narrow one is converted through the process locale every time.
wxString None() {
    return wxString(L"None");
}

// The running script in words, for a creature part whose script numbers are read.
wxString ScriptText(const Catalogue& catalogue, const CreatureSnapshot& c) {
    if (c.scriptFamily < 0)
        return None();
    wxString label = AgentName(catalogue, c.scriptFamily, c.scriptGenus, c.scriptSpecies);
    // A negative event number is no event; the cast sends it beyond the table.
    if (const char* event = ScriptEventName(static_cast<std::uint32_t>(c.scriptEvent))) {
        if (!label.empty())
            label += L": ";
        label += wxString::FromUTF8(event);
    }
    wxString numbers = Numbers({c.scriptFamily, c.scriptGenus, c.scriptSpecies, c.scriptEvent});
    if (label.empty())
        return numbers;
    return label + L" (" + numbers + L")";
}

// DecodeEngineText of a view, written into `text`. Short ASCII text, which every moniker and most names
// are, is its own UTF-8 decoding and is widened byte for byte into the room `text` has; the rest is
// decoded in full.
void AssignEngineBytes(wxString& text, std::string_view bytes) {
    wchar_t wide[64];
    if (bytes.size() <= std::size(wide)) {
        bool ascii = true;
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            const auto byte = static_cast<unsigned char>(bytes[i]);
            ascii = ascii && byte < 0x80;
            wide[i] = static_cast<wchar_t>(byte);
        }
        if (ascii) {
            text.assign(wide, bytes.size());
            return;
        }
    }
    Place(text, DecodeGameText(std::string(bytes)));
}

wxString DecodeEngineBytes(std::string_view bytes) {
    wxString text;
    AssignEngineBytes(text, bytes);
    return text;
}

// None() written into `text`, in the room it has.
void AssignNone(wxString& text) {
    text.assign(L"None", 4);
}

// The numbers of the section, read before any of them is kept.
struct Core {
    std::int32_t uniqueId = 0;
    std::int32_t worldTick = 0;
    bool paused = false;
    bool communityEdition = false;
    bool invoCapable = false;
    std::int32_t involuntary = -1;
    std::int32_t attention = 0;
    std::int32_t decision = 0;
    std::int32_t highestDrive = 0;
    std::int32_t ageStage = 0;
    std::int32_t ageTicks = 0;
    bool dead = false;
    bool asleep = false;
    bool dreaming = false;
    bool unconscious = false;
    bool zombie = false;
    bool mindEnabled = true;
    bool motorEnabled = true;
    std::int32_t direction = 0;
    std::int32_t expression = 0;
    bool canReach = false;
    std::int32_t instincts = 0;
    std::int32_t scriptFamily = -1;
    std::int32_t scriptGenus = -1;
    std::int32_t scriptSpecies = -1;
    std::int32_t scriptEvent = -1;
    bool carrying = false;
    std::int32_t sex = -1;
    std::int32_t targetAgent = 0;
    std::int32_t carriedAgent = 0;
    std::int32_t genus = 0;
    std::array<float, CreatureSnapshot::kDriveCount> drives;       // read whole before they are kept
    std::array<float, CreatureSnapshot::kChemicalCount> chemicals; // likewise
};

#if defined(__x86_64__) && defined(__GLIBCXX__)
// A member added to the creature part is to be set by the reading below, and this size changed with it.
static_assert(sizeof(CreatureSnapshot) == 1816, "every member of a creature part is set by the reading");
#endif

struct Classifier {
    std::int32_t family = 0;
    std::int32_t genus = 0;
    std::int32_t species = 0;
};

} // namespace

wxString DecodeEngineText(const std::string& bytes) {
    return DecodeEngineBytes(bytes);
}

wxString AgentNameText(const Catalogue& catalogue, std::int32_t family, std::int32_t genus,
                       std::int32_t species) {
    const wxString numbers = Numbers({family, genus, species});
    if (family != 0) {
        const wxString name = AgentName(catalogue, family, genus, species);
        if (!name.empty())
            return name + L" (" + numbers + L")";
    }
    return numbers;
}

bool ParseC3CreatureSnapshot(FieldCursor& cursor, const Catalogue& catalogue, CreatureSnapshot& creature,
                             std::string& error) {
    return ParseC3CreatureSnapshot(cursor, catalogue, creature, error, BrainStoragePool::Shared().get());
}

bool ParseC3CreatureSnapshot(FieldCursor& cursor, const Catalogue& catalogue, CreatureSnapshot& creature,
                             std::string& error, BrainStoragePool* storage) {
    FieldCursor in = cursor;
    if (in.Remaining() < 9 || !in.ConsumePrefix("QLSTATE1|"))
        return Fail(error, kHeaderError);
    Core c;
    std::string_view worldName;
    std::string_view moniker;
    std::string_view name;
    if (!in.NextCountedView(worldName) || !in.NextCountedView(moniker) || !in.NextCountedView(name))
        return Fail(error, kHeaderError);

    SectionReader read(in, error);
    bool target = false;
    Classifier targetClass;
    Classifier carriedClass;
    if (!read.Int("agent", c.uniqueId) || !read.Int("world tick", c.worldTick) ||
        !read.Flag("paused", c.paused) || !read.Flag("CE", c.communityEdition) ||
        !read.Flag("INVO capability", c.invoCapable) || !read.Int("involuntary", c.involuntary) ||
        !read.Int("attention", c.attention) || !read.Int("decision", c.decision) ||
        !read.Int("highest drive", c.highestDrive) || !read.Int("age stage", c.ageStage) ||
        !read.Int("age ticks", c.ageTicks) || !read.Flag("dead", c.dead) || !read.Flag("asleep", c.asleep) ||
        !read.Flag("dreaming", c.dreaming) || !read.Flag("unconscious", c.unconscious) ||
        !read.Flag("zombie", c.zombie) || !read.Flag("mind", c.mindEnabled) ||
        !read.Flag("motor", c.motorEnabled) || !read.Int("direction", c.direction) ||
        !read.Int("expression", c.expression) || !read.Flag("reach", c.canReach) ||
        !read.Int("instincts", c.instincts) || !read.Flag("target", target) ||
        !read.Int("target family", targetClass.family) || !read.Int("target genus", targetClass.genus) ||
        !read.Int("target species", targetClass.species) || !read.Int("script family", c.scriptFamily) ||
        !read.Int("script genus", c.scriptGenus) || !read.Int("script species", c.scriptSpecies) ||
        !read.Int("script event", c.scriptEvent) || !read.Flag("carrying", c.carrying) ||
        !read.Int("carried family", carriedClass.family) || !read.Int("carried genus", carriedClass.genus) ||
        !read.Int("carried species", carriedClass.species))
        return false;

    if (c.uniqueId < 1 || c.ageStage < 0 || c.ageStage > 7 || c.ageTicks < 0 || c.direction < 0 ||
        c.direction > 3 || c.instincts < 0 || c.highestDrive < 0 ||
        c.highestDrive >= static_cast<std::int32_t>(CreatureSnapshot::kDriveCount) || moniker.empty() ||
        c.involuntary < -1 || c.involuntary > 7)
        return Fail(error, kRangeError);

    if (!in.NextFloats(c.drives))
        return Fail(error, "Invalid or missing drive concentration");
    if (!in.NextFloats(c.chemicals))
        return Fail(error, "Invalid or missing chemical concentration");

    if (!read.Int("sex", c.sex) || !read.Int("target agent", c.targetAgent) ||
        !read.Int("carried agent", c.carriedAgent) || !read.Int("biological genus", c.genus))
        return false;
    if (c.genus < 0)
        return Fail(error, "Creature snapshot contains a negative biological genus");
    if ((c.sex != -1 && c.sex != 1 && c.sex != 2) || c.targetAgent < 0 || c.carriedAgent < 0 ||
        target != (c.targetAgent != 0) || c.carrying != (c.carriedAgent != 0))
        return Fail(error, "Creature snapshot contains inconsistent sex or agent identity fields");
    if (in.Rest() != "ENDCORE|")
        return Fail(error, "Incomplete creature snapshot or unexpected trailing data");
    in.Advance(in.Remaining());

    // Nothing can fail from here on. Every member of the caller's creature part is set in place, to what
    // the section says or to what a new part holds, so that nothing of what it held before is left and
    // its texts and lists keep their room. The texts are written in the room of a dropped reading's
    // where there is one: a text moved is copied, as the toolkit's strings have no moves.
    CreatureSnapshot& t = creature;
    t.valid = true;
    t.game = GameKind::Creatures3;
    t.worldName.assign(worldName);
    t.uniqueId = c.uniqueId;
    t.sex = c.sex;
    t.genus = c.genus;
    t.classifierGenus = 0;
    t.targetAgent = c.targetAgent;
    t.carriedAgent = c.carriedAgent;
    t.worldTick = c.worldTick;
    t.paused = c.paused;
    t.invoCapable = c.invoCapable;
    t.ageStage = c.ageStage;
    t.ageTicks = c.ageTicks;
    t.dead = c.dead;
    t.asleep = c.asleep;
    t.dreaming = c.dreaming;
    t.unconscious = c.unconscious;
    t.zombie = c.zombie;
    t.mindEnabled = c.mindEnabled;
    t.motorEnabled = c.motorEnabled;
    t.attention = c.attention;
    t.decision = c.decision;
    t.involuntary = c.involuntary;
    t.highestDrive = c.highestDrive;
    t.direction = c.direction;
    t.expression = c.expression;
    t.canReach = c.canReach;
    t.instincts = c.instincts;
    t.hasTarget = target;
    t.scriptFamily = c.scriptFamily;
    t.scriptGenus = c.scriptGenus;
    t.scriptSpecies = c.scriptSpecies;
    t.scriptEvent = c.scriptEvent;
    t.carrying = c.carrying;
    t.carrierText.clear();
    t.ageMinutes.reset();
    t.brainAttention = -1;
    t.brainDecision = -1;
    t.communityEdition = c.communityEdition;
    t.drives = c.drives;
    t.chemicals = c.chemicals;
    t.lobeWinners.clear();
    t.error.clear();
    if (storage)
        storage->TakeCreatureTexts(creature);
    AssignEngineBytes(creature.moniker, moniker);
    AssignEngineBytes(creature.name, name);
    if (target)
        Place(creature.targetText,
              AgentNameText(catalogue, targetClass.family, targetClass.genus, targetClass.species));
    else
        AssignNone(creature.targetText);
    if (creature.carrying)
        Place(creature.carriedText,
              AgentNameText(catalogue, carriedClass.family, carriedClass.genus, carriedClass.species));
    else
        AssignNone(creature.carriedText);
    if (creature.scriptFamily < 0)
        AssignNone(creature.scriptText);
    else
        Place(creature.scriptText, ScriptText(catalogue, creature));
    Place(creature.attentionName, CategoryName(catalogue, creature.attention));
    Place(creature.decisionName, ActionName(catalogue, creature.decision));
    creature.brainAttentionName.clear();
    creature.brainDecisionName.clear();
    cursor = in;
    error.clear();
    return true;
}
