/*
 * Puts together reply text from small inline functions and from structs whose defaults a test
 * overrides one by one. Join, Numbers and Record put bars between fields only, while Fields,
 * Repeat and the header and body functions end each value with a bar so that their results can be
 * appended to one another. Mixing the two styles adds or loses an empty field. Nothing here checks
 * counts or ranges, so a test can also build malformed replies on purpose.
 */
#pragma once
// Builds Creatures 1 and 2 replies from their formats, so that tests state only what they vary.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace ClassicReply {

// An empty list gives empty text, and {"1", "2"} gives "1|2". Fields are not escaped, so a bar
// inside one splits it.
inline std::string Join(const std::vector<std::string>& fields, const std::string& separator = "|") {
    std::string text;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            text += separator;
        text += fields[i];
    }
    return text;
}

// Fields({1, 2}) gives "1|2|". The 64-bit type lets a test write values beyond the 32-bit range.
inline std::string Fields(std::initializer_list<std::int64_t> values) {
    std::string text;
    for (const std::int64_t value : values)
        text += std::to_string(value) + "|";
    return text;
}

// Repeat(7, 4) gives "7|7|7|7|"; a count of 0 gives nothing.
inline std::string Repeat(std::int64_t value, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i)
        text += std::to_string(value) + "|";
    return text;
}

// One lobe of a creature body: neuron outputs and states.
struct Lobe {
    std::vector<int> outputs;
    std::vector<int> states;
};

// The drives default to the 17 of a Creatures 2 body; for Creatures 1 the caller has to set 16,
// because BodyText writes the list at whatever length it has.
struct Body {
    std::vector<int> drives = std::vector<int>(17, 0);
    std::vector<int> chemicals = std::vector<int>(256, 0);
    std::vector<Lobe> lobes;
};

// Drives, chemicals, the lobe count, per lobe its neurons, and the closing extra "|".
inline std::string BodyText(const Body& body) {
    std::string text;
    for (const int d : body.drives)
        text += std::to_string(d) + "|";
    for (const int c : body.chemicals)
        text += std::to_string(c) + "|";
    text += std::to_string(body.lobes.size()) + "|";
    for (const Lobe& lobe : body.lobes) {
        // Only the number of outputs is written as the neuron count, so states needs the same
        // length or the fields after it shift.
        text += std::to_string(lobe.outputs.size()) + "|";
        for (const int o : lobe.outputs)
            text += std::to_string(o) + "|";
        for (const int s : lobe.states)
            text += std::to_string(s) + "|";
    }
    // The extra bar makes an empty last field: one lobe with output 5 and state 1 ends the body as
    // "1|1|5|1||".
    return text + "|";
}

// The thirteen header fields of a Creatures 2 creature reply.
struct C2Header {
    // The fields are text and not numbers, so that a test can also put in an empty or malformed
    // value.
    std::string counter = "100";
    std::string ageTicks = "1800";
    std::string sex = "1";
    std::string lifeStage = "2";
    std::string dead = "0";
    std::string asleep = "0";
    std::string unconscious = "0";
    std::string zombie = "0";
    std::string dreaming = "0";
    std::string instincts = "3";
    std::string decision = "4";
    std::string involuntary = "-1";
    std::string attentionTargetId = "77";
};

// Join leaves the end open, so a bar is added and the name can follow directly.
inline std::string C2HeaderText(const C2Header& h) {
    return Join({h.counter, h.ageTicks, h.sex, h.lifeStage, h.dead, h.asleep, h.unconscious, h.zombie,
                 h.dreaming, h.instincts, h.decision, h.involuntary, h.attentionTargetId}) +
           "|";
}

// Creatures 1: no unconscious and zombie fields; 16 drives in the body.
inline std::string C1HeaderText(const C2Header& h) {
    return Join({h.counter, h.ageTicks, h.sex, h.lifeStage, h.dead, h.asleep, h.dreaming, h.instincts,
                 h.decision, h.involuntary, h.attentionTargetId}) +
           "|";
}

// Both the bar and the backslash get a backslash in front, which NextEscapedField takes away
// again: a|b becomes a\|b. Working in a single pass keeps the added backslashes from being escaped
// themselves.
inline std::string Escape(const std::string& name) {
    std::string text;
    for (const char c : name) {
        if (c == '\\' || c == '|')
            text.push_back('\\');
        text.push_back(c);
    }
    return text;
}

// The name is written as given: pass it through Escape for an escaped reply, or raw to get one
// with a bare bar.
inline std::string C2Snapshot(const C2Header& header, const std::string& nameField, const Body& body) {
    return C2HeaderText(header) + nameField + "|" + BodyText(body);
}

// A lobe layout: count, then per lobe x, y, width, height, flags, sixth, 3 + 3 dendrite values and an
// optional perceptible value.
struct LayoutLobe {
    int x = 0, y = 0, width = 1, height = 1, flags = 0, sixth = 0;
    std::vector<int> dendrites = std::vector<int>(6, 0);
    int perceptible = 0;
};

// A lobe takes 12 values, or 13 with the perceptible one; without the flag a perceptible value set
// in the lobe is dropped silently. The count of 12 holds only while dendrites has six entries.
inline std::string LayoutText(const std::vector<LayoutLobe>& lobes, bool withPerceptible) {
    std::string text = std::to_string(lobes.size()) + "|";
    for (const LayoutLobe& l : lobes) {
        text += Fields({l.x, l.y, l.width, l.height, l.flags, l.sixth});
        for (const int d : l.dendrites)
            text += std::to_string(d) + "|";
        if (withPerceptible)
            text += std::to_string(l.perceptible) + "|";
    }
    return text;
}

// Monitor sections: lines each ended by a line feed, then "|".
inline std::string SectionLines(const std::vector<std::string>& lines) {
    // {"a", "b"} gives "a\nb\n|", and no lines at all still give the closing "|".
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text + "|";
}

// Event records, fields joined by "|".
inline std::string Record(char kind, std::uint64_t sequence, std::uint64_t tick,
                          const std::vector<std::string>& body) {
    // Kind, sequence and tick lead each record: kind 'W', sequence 1, tick 2 and body {"0"} give
    // "W|1|2|0".
    std::vector<std::string> fields{std::string(1, kind), std::to_string(sequence), std::to_string(tick)};
    fields.insert(fields.end(), body.begin(), body.end());
    return Join(fields);
}

// Numbers({1, 2}) gives "1|2", without the closing bar of Fields, as lines and records need it.
inline std::string Numbers(std::initializer_list<std::int64_t> values) {
    std::vector<std::string> fields;
    for (const std::int64_t v : values)
        fields.push_back(std::to_string(v));
    return Join(fields);
}

// Undoes Join with bars: "a||b" gives "a", "" and "b", a closing bar gives an empty last field,
// and empty text gives one empty field.
inline std::vector<std::string> Split(const std::string& joined) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t bar = joined.find('|', start);
        fields.push_back(joined.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos)
            return fields;
        start = bar + 1;
    }
}

inline std::string SleepRecord(std::uint64_t sequence, std::uint64_t tick, int asleep) {
    return Record('W', sequence, tick, {std::to_string(asleep)});
}

// A stimulus without running script: category, source, stimulus, four bytes, four chemical pairs.
inline std::string StimulusRecord(std::uint64_t sequence, std::uint64_t tick, int stimulus,
                                  std::vector<int> chemicalPairs = std::vector<int>(8, 0)) {
    // Seven fixed values, eight pair numbers and the three leading fields make 18; a list of
    // another length changes the field count.
    std::vector<std::string> body{"2", "500", std::to_string(stimulus), "10", "3", "20", "0"};
    for (const int v : chemicalPairs)
        body.push_back(std::to_string(v));
    return Record('S', sequence, tick, body);
}

// A reinforcement of 25 fields.
inline std::string ReinforcementRecord(std::uint64_t sequence, std::uint64_t tick, int oldStw, int newStw) {
    // Three leading fields, ten numbers, three texts and nine numbers make the 25. Split takes the
    // joined text apart again because Record expects single fields.
    return Record('R', sequence, tick,
                  Split(Numbers({3, 17, 0, 4, 11, 12, 13, 5, 7, 900}) + "|trace|r0|r1|" +
                        Numbers({20, 30, -5, 2, oldStw, newStw, 40, 1, 2})));
}

inline std::string ActionRecord(std::uint64_t sequence, std::uint64_t tick, int from, int to) {
    std::vector<std::string> body{std::to_string(from), std::to_string(to)};
    // The values 0, 10, up to 150 all differ, so one read from the wrong place shows.
    for (int i = 0; i < 16; ++i)
        body.push_back(std::to_string(i * 10));
    return Record('A', sequence, tick, body);
}

inline std::string AttentionRecord(std::uint64_t sequence, std::uint64_t tick) {
    return Record('T', sequence, tick, {"-1", "11", "0", "321"});
}

inline std::string ReflexRecord(std::uint64_t sequence, std::uint64_t tick) {
    return Record('I', sequence, tick, {"3", "200"});
}

inline std::string InstinctRecord(std::uint64_t sequence, std::uint64_t tick) {
    return Record('N', sequence, tick, Split(Numbers({1, 2, 3, 4, 5, 4095, 6, 7, 8})));
}

// A sleep interrupt with 40 fields, or 41 with a cause detail.
inline std::string InterruptRecord(std::uint64_t sequence, std::uint64_t tick, int replacedEvent,
                                   bool withCauseDetail = false, int causeDetail = 0) {
    // Three leading fields and these 19 numbers, then 16 values and two texts, make 40.
    std::vector<std::string> body =
        Split(Numbers({2, 1, 3, replacedEvent, 2, 1, 3, 9, 555, 11, 12, 34, 1, 0, 2, 50, 60, 70, 1}));
    // The detail sits between the 19 numbers and the 16 values, so everything after it moves by
    // one. A causeDetail given without the flag is ignored.
    if (withCauseDetail)
        body.push_back(std::to_string(causeDetail));
    for (int i = 0; i < 16; ++i)
        body.push_back(std::to_string(i));
    body.push_back("dbgm text");
    body.push_back("excerpt");
    return Record('P', sequence, tick, body);
}

// A stream of records: lines, each ended by a line feed, then "|".
inline std::string Stream(const std::vector<std::string>& records) {
    return SectionLines(records);
}

} // namespace ClassicReply
