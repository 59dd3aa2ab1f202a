#include "ui/widgets/ToolkitLook.h"

namespace InspectorUi {

namespace {

// Windows live on the toolkit's thread alone.
std::uint64_t generation = 1;
int questions = 0;

} // namespace

void ForgetToolkitLooks() {
    ++generation;
}

std::uint64_t ToolkitLookGeneration() {
    return generation;
}

int ToolkitLookQuestions() {
    return questions;
}

void CountToolkitLookQuestion() {
    ++questions;
}

} // namespace InspectorUi
