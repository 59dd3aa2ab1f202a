#include "labels/LabelStore.h"

#include <charconv>

std::string FallbackLabel(const std::string& noun, std::int64_t n) {
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, n);
    return noun + " " + std::string(buffer, result.ptr);
}
