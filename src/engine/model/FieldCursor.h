// Reads the fields of an engine reply front to back: numbers each ended by "|", plain "|"-ended
// strings, literal markers and counted strings ("5:hello"). The bytes need not be text; a counted
// string may hold any byte, "|" and ":" included.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// A non-owning view over reply bytes: the bytes it points into must outlive it. Copy it freely, for
// instance to look ahead without committing.
//
// Every reading operation returns true on success. After a failure the output is unspecified and the
// caller stops parsing. The "|"-ended readers (NextInt, NextUInt, NextFloat, NextDouble, NextString)
// fail without moving when nothing remains, when no "|" remains or when the field is empty; otherwise
// they consume the field and its "|" before checking it, so a malformed field is consumed.
class FieldCursor {
public:
    FieldCursor() = default;
    FieldCursor(const char* data, std::uint64_t remaining) : data_(data), remaining_(remaining) {}
    explicit FieldCursor(std::string_view bytes) : data_(bytes.data()), remaining_(bytes.size()) {}

    const char* Data() const { return data_; }
    std::uint64_t Remaining() const { return remaining_; }
    bool Empty() const { return remaining_ == 0; }
    std::string_view Rest() const { return {data_, static_cast<std::size_t>(remaining_)}; }

    // Moves past `count` bytes; fails without moving when fewer remain.
    bool Advance(std::uint64_t count);

    // Moves past `literal` when the remaining bytes begin with it; else fails without moving.
    bool ConsumePrefix(std::string_view literal);

    // Optional "-" and ASCII digits, -2147483648 to 2147483647.
    bool NextInt(std::int32_t& out);
    // ASCII digits only, 0 to 4294967295.
    bool NextUInt(std::uint32_t& out);
    // A decimal number ("1", "-2.5", "1.", ".5", "3e-2"; no "+", "inf", "nan" or hex), always with "."
    // as the decimal point. A result that overflows, or a non-zero number that underflows to zero,
    // fails.
    bool NextFloat(float& out);
    bool NextDouble(double& out);
    // As many numbers as `out` holds, each read as NextFloat reads it, stopping at the first that
    // fails. The same values as that many NextFloat calls, with the rounding mode looked at once.
    bool NextFloats(std::span<float> out);
    // Any non-empty field, bytes copied unchanged.
    bool NextString(std::string& out);
    // Decimal length, ":", then exactly that many bytes, with no "|" behind them. Fails without
    // moving when the length is malformed or overflows, or when fewer bytes remain than it says.
    bool NextCountedString(std::string& out);
    // The same, as a view of the reply's own bytes rather than a copy.
    bool NextCountedView(std::string_view& out);

private:
    // Takes the next "|"-ended field as the common rule says.
    bool TakeField(std::string_view& field);
    // NextFloat and NextDouble once the rounding mode is round-to-nearest.
    bool ReadFloat(float& out);
    bool ReadDouble(double& out);
    // Consumes the next field, as a reader does with one it refuses.
    void SkipField();

    const char* data_ = nullptr;
    std::uint64_t remaining_ = 0;
};
