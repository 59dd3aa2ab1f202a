#include "engine/classic/SeparatorScan.h"

#include "engine/classic/C2SnapshotReply.h"
#include "engine/classic/ClassicFields.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

using ClassicScan::SeparatorScan;
using ClassicScan::ShortDigits;

namespace {

std::vector<std::size_t> Naive(const std::string& text, std::size_t from, char a, char b) {
    std::vector<std::size_t> found;
    for (std::size_t i = from; i < text.size(); ++i) {
        if (text[i] == a || text[i] == b)
            found.push_back(i);
    }
    return found;
}

std::vector<std::size_t> Scanned(SeparatorScan& scan, std::size_t size) {
    std::vector<std::size_t> found;
    for (std::size_t at = scan.Next(); at != size; at = scan.Next())
        found.push_back(at);
    return found;
}

// A body byte as the reply's format allows it: a whole decimal number from 0 to 255 ("-0" included),
// of any number of digits.
std::optional<std::uint8_t> BodyByte(const std::string& field) {
    std::string digits = field;
    if (!digits.empty() && digits[0] == '-')
        digits.erase(0, 1);
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const std::size_t first = digits.find_first_not_of('0');
    const std::string significant = first == std::string::npos ? "0" : digits.substr(first);
    if (significant.size() > 3 || std::stoi(significant) > 255)
        return std::nullopt;
    if (field[0] == '-' && significant != "0")
        return std::nullopt;
    return static_cast<std::uint8_t>(std::stoi(significant));
}

// The chemicals of a body as the format reads them, field by field; none when one is refused.
std::optional<std::vector<std::uint8_t>> ReferenceChemicals(const std::string& body) {
    std::vector<std::uint8_t> chemicals;
    std::size_t at = 0;
    for (int field = 0; field < 17 + 256; ++field) {
        const std::size_t bar = body.find('|', at);
        if (bar == std::string::npos)
            return std::nullopt;
        const auto value = BodyByte(body.substr(at, bar - at));
        if (!value)
            return std::nullopt;
        if (field >= 17)
            chemicals.push_back(*value);
        at = bar + 1;
    }
    return chemicals;
}

} // namespace

// Every separator, in order, wherever it falls against the blocks the scan reads, from any start.
TEST(SeparatorScanTest, FindsWhatASearchFinds) {
    std::mt19937 random(7);
    for (std::size_t size = 0; size < 140; ++size) {
        std::string text(size, 'x');
        for (char& c : text) {
            const unsigned pick = random() % 6;
            c = pick == 0 ? '|' : pick == 1 ? '\n' : pick == 2 ? '\0' : static_cast<char>('0' + pick);
        }
        for (const std::size_t from : {std::size_t{0}, std::size_t{1}, size / 2, size}) {
            SeparatorScan scan(text.data(), text.size(), from, '|', '\n');
            EXPECT_EQ(Scanned(scan, size), Naive(text, from, '|', '\n')) << size << " from " << from;
            SeparatorScan bars(text.data(), text.size(), from, '|', '|');
            EXPECT_EQ(Scanned(bars, size), Naive(text, from, '|', '|')) << size << " from " << from;
        }
        // Going on from a later position forgets what lay before it.
        SeparatorScan scan(text.data(), text.size(), 0, '|', '\n');
        scan.Restart(size / 3);
        EXPECT_EQ(Scanned(scan, size), Naive(text, size / 3, '|', '\n')) << size;
    }
}

TEST(SeparatorScanTest, ShortDigitsTakesOneToFourDigitsOnly) {
    const struct {
        std::string text; // the field is what follows the first four bytes, up to the end
        bool ok;
        std::uint32_t value;
    } cases[] = {
        {"|||7", true, 7},      {"||12", true, 12},      {"|255", true, 255},
        {"9999", true, 9999},   {"0000", true, 0},       {"||09", true, 9},
        {"xxxx5", true, 5},     {"xxxx0255", true, 255}, {"xxxx12345", false, 0},
        {"xxxx", false, 0},     {"xxxx-1", false, 0},    {"xxxx1a", false, 0},
        {"xxxx1 ", false, 0},   {"xxxx/", false, 0},     {"xxxx:", false, 0},
        {"xxxx\xb0", false, 0}, {"xxxx1\xb1", false, 0}, {std::string("xxxx1\0", 6), false, 0},
    };
    for (const auto& c : cases) {
        const std::size_t start = c.text.size() >= 4 && c.text[0] == 'x' ? 4 : c.text.find_last_of('|') + 1;
        std::uint32_t value = 12345;
        EXPECT_EQ(ShortDigits(c.text.data(), start, c.text.size(), value), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
    // A field that ends within the first four bytes of its text is left to the exact reader.
    std::uint32_t value = 0;
    EXPECT_FALSE(ShortDigits("7|", 0, 1, value));
    EXPECT_FALSE(ShortDigits("123|", 0, 3, value));
}

// Bodies of every field length, so that fields start and end at every place of the blocks the scan
// reads, and each changed by every one-byte change of a chemical field: the body reads its chemicals
// as the format does, field by field.
TEST(SeparatorScanTest, BodyBytesReadAsTheFormatSays) {
    std::mt19937 random(11);
    const std::vector<std::string> forms = {"0", "7", "42", "255", "0255", "-0", "00000000000", "100"};
    for (int round = 0; round < 12; ++round) {
        std::string body;
        for (int field = 0; field < 17 + 256; ++field)
            body += forms[random() % forms.size()] + "|";
        body += "1|2|3|4|5|6||";
        for (std::size_t at = 40; at < 140; ++at) {
            for (const char c : std::string("09|-x") + '\0') {
                std::string changed = body;
                changed[at] = c;
                C2Monitor::Snapshot snapshot;
                std::string error;
                const bool read = C2Monitor::ParseCreatureBody(changed, snapshot, error, 17);
                const auto reference = ReferenceChemicals(changed);
                // A changed bar shifts the later fields, which may then fail in the lobe part: only a
                // refusal of the chemicals must agree.
                if (!reference) {
                    EXPECT_FALSE(read) << changed;
                    continue;
                }
                if (read) {
                    EXPECT_EQ(std::vector<std::uint8_t>(snapshot.chemicals.begin(), snapshot.chemicals.end()),
                              *reference)
                        << changed;
                }
            }
        }
        C2Monitor::Snapshot snapshot;
        std::string error;
        ASSERT_TRUE(C2Monitor::ParseCreatureBody(body, snapshot, error, 17)) << error;
        EXPECT_EQ(std::vector<std::uint8_t>(snapshot.chemicals.begin(), snapshot.chemicals.end()),
                  *ReferenceChemicals(body));
        ASSERT_EQ(snapshot.lobes.size(), 1u);
        EXPECT_EQ(snapshot.lobes[0].outputs, (std::vector<std::uint8_t>{3, 4}));
    }
}

namespace {

// A body read as the format says, field by field: 17 drives, 256 chemicals, a lobe count up to 256, and
// for each lobe a neuron count up to 4096 (and a quarter of the bytes left) with that many output and
// state bytes, then the closing bar. None when any of it is refused.
std::optional<C2Monitor::Snapshot> ReferenceBody(const std::string& body) {
    std::size_t at = 0;
    const auto field = [&]() -> std::optional<std::string> {
        const std::size_t bar = body.find('|', at);
        if (bar == std::string::npos)
            return std::nullopt;
        std::string text = body.substr(at, bar - at);
        at = bar + 1;
        return text;
    };
    const auto bytes = [&](std::uint8_t* out, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            const auto text = field();
            const auto value = text ? BodyByte(*text) : std::nullopt;
            if (!value)
                return false;
            out[i] = *value;
        }
        return true;
    };
    const auto number = [&](std::int32_t highest, std::int32_t& value) {
        std::string_view cursor = std::string_view(body).substr(at);
        if (!C2Monitor::ReadIntField(cursor, value) || value < 0 || value > highest)
            return false;
        at = body.size() - cursor.size();
        return true;
    };
    C2Monitor::Snapshot snapshot;
    std::int32_t lobes = 0;
    if (!bytes(snapshot.drives.data(), snapshot.drives.size()) ||
        !bytes(snapshot.chemicals.data(), snapshot.chemicals.size()) || !number(256, lobes))
        return std::nullopt;
    for (std::int32_t lobe = 0; lobe < lobes; ++lobe) {
        std::int32_t neurons = 0;
        if (!number(4096, neurons) || static_cast<std::size_t>(neurons) > (body.size() - at) / 4)
            return std::nullopt;
        C2Monitor::LobeBytes read;
        read.outputs.resize(static_cast<std::size_t>(neurons));
        read.states.resize(static_cast<std::size_t>(neurons));
        if (!bytes(read.outputs.data(), read.outputs.size()) ||
            !bytes(read.states.data(), read.states.size()))
            return std::nullopt;
        snapshot.lobes.push_back(std::move(read));
    }
    if (body.substr(at) != "|")
        return std::nullopt;
    return snapshot;
}

void ExpectSameBody(const std::string& body) {
    C2Monitor::Snapshot snapshot;
    std::string error;
    const bool read = C2Monitor::ParseCreatureBody(body, snapshot, error, 17);
    const auto reference = ReferenceBody(body);
    ASSERT_EQ(read, reference.has_value()) << error << "\n" << body;
    if (!read)
        return;
    EXPECT_EQ(snapshot.drives, reference->drives) << body;
    EXPECT_EQ(snapshot.chemicals, reference->chemicals) << body;
    ASSERT_EQ(snapshot.lobes.size(), reference->lobes.size()) << body;
    for (std::size_t lobe = 0; lobe < snapshot.lobes.size(); ++lobe) {
        EXPECT_EQ(snapshot.lobes[lobe].outputs, reference->lobes[lobe].outputs) << lobe << "\n" << body;
        EXPECT_EQ(snapshot.lobes[lobe].states, reference->lobes[lobe].states) << lobe << "\n" << body;
    }
}

} // namespace

// Whole bodies with lobes of every size around the sixteen-byte stretches the body is read in, of common
// fields with now and then a rare one, then each with one field of every rare form (long, signed, too
// large, empty) and each with one byte changed anywhere: a body reads, or is refused, as the format says,
// and reads to the same bytes.
TEST(SeparatorScanTest, WholeBodiesReadAsTheFormatSays) {
    std::mt19937 random(23);
    const std::vector<std::string> common = {"0", "1", "9", "10", "42", "99", "100", "199", "200", "255"};
    const std::vector<std::string> taken = {"0255", "-0", "00000000000", "007"};
    const std::vector<std::string> refused = {"256", "300", "999", "1000", "", "-1", "1x", "2550"};
    for (int round = 0; round < 60; ++round) {
        std::vector<std::string> fields;
        std::vector<std::size_t> byteFields;
        const auto byteField = [&] {
            byteFields.push_back(fields.size());
            fields.push_back(round % 2 == 1 && random() % 25 == 0 ? taken[random() % taken.size()]
                                                                  : common[random() % common.size()]);
        };
        for (int i = 0; i < 17 + 256; ++i)
            byteField();
        const int lobes = 1 + static_cast<int>(random() % 6);
        fields.push_back(std::to_string(lobes));
        for (int lobe = 0; lobe < lobes; ++lobe) {
            const int neurons = static_cast<int>(random() % 70);
            fields.push_back(std::to_string(neurons));
            for (int i = 0; i < 2 * neurons; ++i)
                byteField();
        }
        const auto join = [](const std::vector<std::string>& list) {
            std::string text;
            for (const std::string& field : list)
                text += field + "|";
            return text + "|";
        };
        const std::string body = join(fields);
        ExpectSameBody(body);
        for (int change = 0; change < 40; ++change) {
            std::vector<std::string> one = fields;
            const std::vector<std::string>& forms = change % 2 == 0 ? taken : refused;
            one[byteFields[random() % byteFields.size()]] = forms[random() % forms.size()];
            ExpectSameBody(join(one));
            std::string changed = body;
            const char replacements[] = {'0', '3', '9', '|', '-', 'x', '\0', '/', ':'};
            changed[random() % changed.size()] = replacements[random() % std::size(replacements)];
            ExpectSameBody(changed);
        }
    }
}
