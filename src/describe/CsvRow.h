// Rows of the event-log exports: cells joined by "," and ended by CR LF.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

#include "describe/CsvField.h"

namespace Describe {

class CsvRow {
public:
    explicit CsvRow(std::ostream& out) : m_out(out) {}
    ~CsvRow() { m_out << "\r\n"; }
    CsvRow(const CsvRow&) = delete;
    CsvRow& operator=(const CsvRow&) = delete;

    // A fixed word of the format ("creature", "lost_events", a header).
    CsvRow& Word(std::string_view word) {
        Separate();
        WriteCsvField(m_out, word);
        return *this;
    }
    // A text from the game, the player or a description.
    CsvRow& Text(std::string_view text) {
        Separate();
        WriteCsvTextCell(m_out, text);
        return *this;
    }
    CsvRow& Number(std::int64_t value) { return Word(std::to_string(value)); }
    CsvRow& Number(std::uint64_t value) { return Word(std::to_string(value)); }

private:
    void Separate() {
        if (!m_first)
            m_out << ',';
        m_first = false;
    }

    std::ostream& m_out;
    bool m_first = true;
};

} // namespace Describe
