// The stand-in's --help: one usage for both of its modes, on the standard output, with success, and it
// lists the Creatures 1 and 2 socket mode's options as well as the engine's.
#include "common/StandinProcess.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace {

struct Outcome {
    std::string output;
    int status = -1;
};

Outcome RunStandin(const std::string& arguments) {
    Outcome run;
    const std::string command = "'" + QuorlinTest::StandinExecutable() + "' " + arguments + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return run;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        run.output.append(buffer, n);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(StandinUsage, HelpListsBothModesWhateverElseIsGiven) {
    for (const char* arguments : {"--help", "--classic 2 --help", "--help --no-such-option"}) {
        SCOPED_TRACE(arguments);
        const Outcome run = RunStandin(arguments);
        EXPECT_EQ(run.status, 0);
        for (const char* listed : {"--world NAME", "--fault NAME", "--classic 1|2", "--classic-port N",
                                   "20101 to 20110", "--classic-fault NAME"})
            EXPECT_NE(run.output.find(listed), std::string::npos) << listed << "\n" << run.output;
    }
}

} // namespace
