/*
 * Checks what can be learned about processes: their identity, the process that listens on a TCP
 * port, and the Windows program behind a Wine loader. The parsing rules are tested first on
 * made-up input, a socket table in the kernel's text form and lists of command line arguments. The
 * same questions are then put to the running system, with sockets this process opens and a spawned
 * program dressed up as a Wine process. The live tests need Linux's /proc.
 */
#include "platform/Process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <arpa/inet.h>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

TEST(Process, QueriesOfThisProcess) {
    const auto self = Platform::CurrentProcessId();
    EXPECT_TRUE(Platform::ProcessIsRunning(self));
    EXPECT_TRUE(Platform::ProcessStartTime(self).has_value());
    EXPECT_EQ(Platform::ProcessExecutablePath(self), std::filesystem::canonical("/proc/self/exe").string());
    // This is the file name of the test program itself, so renaming the build target means
    // changing it here.
    EXPECT_EQ(Platform::ProcessExecutableName(self), "quorlin_platform_tests");
    EXPECT_EQ(Platform::ProcessCurrentDirectory(self), std::filesystem::current_path().string());
    const auto ids = Platform::ListProcessIds();
    // The list has to contain this process and be in ascending order.
    EXPECT_NE(std::find(ids.begin(), ids.end(), self), ids.end());
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
}

TEST(Process, UnknownProcessGivesNothing) {
    EXPECT_FALSE(Platform::ProcessIsRunning(0));
    // 0x7FFFFFF0 still fits a signed 32-bit process id but lies far above the highest one Linux
    // hands out (4194304), so no process can have it.
    EXPECT_FALSE(Platform::ProcessIsRunning(0x7FFFFFF0));
    EXPECT_FALSE(Platform::ProcessStartTime(0x7FFFFFF0).has_value());
    EXPECT_EQ(Platform::ProcessExecutableName(0x7FFFFFF0), "");
    EXPECT_EQ(Platform::ProcessCurrentDirectory(0x7FFFFFF0), "");
}

TEST(Process, ElevationCanBeSetForTests) {
    Platform::SetElevatedOverrideForTesting(false);
    EXPECT_FALSE(Platform::ProcessIsElevated());
    Platform::SetElevatedOverrideForTesting(true);
    EXPECT_TRUE(Platform::ProcessIsElevated());
    // The override lasts until it is changed, so it is cleared last; otherwise later tests in this
    // process would see the forced answer. Without it the effective user decides.
    Platform::SetElevatedOverrideForTesting(std::nullopt);
    EXPECT_EQ(Platform::ProcessIsElevated(), ::geteuid() == 0);
}

} // namespace

namespace {

namespace fs = std::filesystem;

// A /proc/net/tcp address as the kernel writes it: each 32-bit word of the address as the machine holds
// it, in hexadecimal.
std::string KernelAddress(std::initializer_list<unsigned> bytes) {
    std::vector<unsigned char> raw(bytes.begin(), bytes.end());
    std::string text;
    // Takes four bytes at a time, so the number of bytes must be a multiple of 4. The copy keeps
    // the machine's byte order: on a little-endian machine 127, 0, 0, 1 is the word 0x0100007F and
    // prints as "0100007F".
    for (std::size_t word = 0; word < raw.size(); word += 4) {
        std::uint32_t value = 0;
        std::memcpy(&value, raw.data() + word, 4);
        // Eight digits and the ending zero.
        char hex[9];
        std::snprintf(hex, sizeof hex, "%08X", value);
        text += hex;
    }
    return text;
}

// Builds one row of the table. `local` must end in a colon and four port digits: those 5
// characters are taken off its length to get a remote address of equal width, 13 - 5 = 8 zeros for
// IPv4 and 37 - 5 = 32 for IPv6.
std::string TableLine(int slot, const std::string& local, const char* state, unsigned long inode) {
    return "  " + std::to_string(slot) + ": " + local + " " + std::string(local.size() - 5, '0') + ":0000 " +
           state + " 00000000:00000000 00:00000000 00000000  1000        0 " + std::to_string(inode) +
           " 1 0000000000000000 100 0 0 10 0\n";
}

// Port 20001 is 4E21 in hexadecimal and 20002 is 4E22. Each row has its own inode, so the returned
// list tells exactly which rows were accepted. The last rows are malformed and must be passed over
// without spoiling the good ones: one cut short, one with an address that isn't hexadecimal, one
// without the colon after its slot, and one that ends in the middle.
TEST(TcpPortListener, TheTablesLineOfAListeningSocketThatLoopbackReaches) {
    const std::string v4Loopback = KernelAddress({127, 0, 0, 1});
    const std::string v4Any = KernelAddress({0, 0, 0, 0});
    const std::string v6Any = KernelAddress({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    const std::string v6Mapped = KernelAddress({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 127, 0, 0, 1});
    const std::string v6Loopback = KernelAddress({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1});
    const std::string table =
        "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  timeout inode\n" +
        TableLine(0, v4Loopback + ":4E21", "0A", 101) +                      // 127.0.0.1:20001, listening
        TableLine(1, v4Any + ":4E21", "0A", 102) +                           // every address
        TableLine(2, KernelAddress({127, 0, 0, 2}) + ":4E21", "0A", 103) +   // another loopback address
        TableLine(3, v4Loopback + ":4E21", "01", 104) +                      // a connection, not a listener
        TableLine(4, v4Loopback + ":4E22", "0A", 105) +                      // another port
        TableLine(5, KernelAddress({192, 168, 1, 9}) + ":4E21", "0A", 106) + // an outside address
        TableLine(6, v6Any + ":4E21", "0A", 107) + TableLine(7, v6Mapped + ":4E21", "0A", 108) +
        TableLine(8, v6Loopback + ":4E21", "0A", 109) + // ::1 is not 127.0.0.1
        TableLine(9, v4Loopback + ":4E21", "0A", 0) +   // no inode: nobody holds it
        "  10: " + v4Loopback + ":4E21 garbage\n" + "  11: ZZZZZZZZ:4E21 00000000:0000 0A 0 0 0 0 0 110\n" +
        "12 " + v4Loopback + ":4E21 00000000:0000 0A 0 0 0 0 0 111\n" + "no line end " + v4Loopback;
    EXPECT_EQ(Platform::LoopbackListenerInodes(table, 20001),
              (std::vector<std::uint64_t>{101, 102, 107, 108}));
    EXPECT_EQ(Platform::LoopbackListenerInodes(table, 20002), (std::vector<std::uint64_t>{105}));
    EXPECT_TRUE(Platform::LoopbackListenerInodes(table, 20003).empty());
    EXPECT_TRUE(Platform::LoopbackListenerInodes("", 20001).empty());
}

// Opens a listening socket on a port the system picks, since the port in the zeroed address stays
// 0. Returns -1 if any step fails; otherwise the caller owns the descriptor and must close it.
int ListenOn(int family) {
    const int fd = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    int bound = -1;
    if (family == AF_INET) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    } else {
        sockaddr_in6 address{};
        address.sin6_family = AF_INET6;
        // IPv4 uses the loopback address, IPv6 every address, so the two runs cover two different
        // kinds of table row.
        address.sin6_addr = in6addr_any;
        bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    }
    if (bound != 0 || ::listen(fd, 4) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Finds the port the system picked. The storage is large enough for either family, and the family
// filled in decides which structure to read; ntohs turns the port from network order into the
// machine's. Gives 0 on failure.
int PortOf(int fd) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return 0;
    return address.ss_family == AF_INET ? ntohs(reinterpret_cast<sockaddr_in*>(&address)->sin_port)
                                        : ntohs(reinterpret_cast<sockaddr_in6*>(&address)->sin6_port);
}

TEST(TcpPortListener, IsTheProcessThatHoldsTheListeningSocket) {
    for (const int family : {AF_INET, AF_INET6}) {
        SCOPED_TRACE(family == AF_INET ? "IPv4 loopback" : "IPv6, every address");
        const int fd = ListenOn(family);
        // Only IPv6 may be missing; a failure for IPv4 goes on to the ASSERT and fails the test.
        if (fd < 0 && family == AF_INET6)
            continue; // a machine without IPv6
        ASSERT_GE(fd, 0);
        const int port = PortOf(fd);
        // Asked twice: the second answer comes from the holder found the first time.
        EXPECT_EQ(Platform::TcpPortListener(port), Platform::CurrentProcessId());
        EXPECT_EQ(Platform::TcpPortListener(port), Platform::CurrentProcessId());
        ::close(fd);
        // The holder remembered from the earlier calls must not be given once the socket is
        // closed.
        EXPECT_EQ(Platform::TcpPortListener(port), std::nullopt) << "a closed socket listens no more";
    }
    // 0 and 65536 lie just outside the valid ports, 1 to 65535.
    EXPECT_EQ(Platform::TcpPortListener(0), std::nullopt);
    EXPECT_EQ(Platform::TcpPortListener(65536), std::nullopt);
}

// A Wine prefix with drive C and the engine's program in it.
class WinePrefixFolder {
public:
    WinePrefixFolder() {
        // A writable array, because mkdtemp puts the name it chose in place of the X's.
        char pattern[] = "/tmp/quorlin-wine-XXXXXX";
        root_ = ::mkdtemp(pattern);
        fs::create_directories(Prefix() / "drive_c/Program Files/Docking Station");
        fs::create_directories(Prefix() / "dosdevices");
        // The link's target is relative to the folder that holds the link, so "../drive_c" leads
        // from dosdevices to the prefix's own drive_c.
        fs::create_directory_symlink("../drive_c", Prefix() / "dosdevices/c:");
        std::ofstream(Prefix() / "drive_c/Program Files/Docking Station/engine.exe") << "MZ";
    }
    ~WinePrefixFolder() {
        // With an error code remove_all reports a failure instead of throwing, which a destructor
        // must not do.
        std::error_code error;
        fs::remove_all(root_, error);
    }
    fs::path Root() const { return root_; }
    fs::path Prefix() const { return root_ / "prefix"; }
    // The path goes through the "c:" link and is not resolved to drive_c, because that is the form
    // a drive letter path is translated to.
    std::string Program() const {
        return (Prefix() / "dosdevices/c:/Program Files/Docking Station/engine.exe").string();
    }

private:
    fs::path root_;
};

TEST(WineProgramPath, TheWindowsProgramOfTheCommandLine) {
    const WinePrefixFolder wine;
    const std::string prefix = wine.Prefix().string();
    // The same folder reached directly through drive_c. Cases that start from a path of this
    // system or from a current folder expect this form, not the one through the drive link.
    const std::string folder = (wine.Prefix() / "drive_c/Program Files/Docking Station").string();
    struct Case {
        const char* what;
        std::vector<std::string> commandLine;
        // Relative program names are looked up from here: "engine.exe" is found when this is the
        // program's folder, and gives an empty result when this is empty.
        std::string currentFolder;
        std::string expected;
    };
    const Case cases[] = {
        {"as Wine writes it", {"C:\\Program Files\\Docking Station\\engine.exe", "-w"}, "/", wine.Program()},
        {"in another case", {"c:\\PROGRAM FILES\\docking station\\Engine.EXE"}, "/", wine.Program()},
        {"before Wine rewrites it",
         {"/usr/bin/wine64-preloader", "/usr/lib/wine/wine64", "engine.exe"},
         folder,
         folder + "/engine.exe"},
        {"after the loader", {"wine", "C:/Program Files/Docking Station/engine.exe"}, "/", wine.Program()},
        {"the whole command line in one argument",
         {"\"C:\\Program Files\\Docking Station\\engine.exe\" --fullscreen"},
         "/",
         wine.Program()},
        {"unquoted, with arguments",
         {"C:\\Program Files\\Docking Station\\engine.exe -w"},
         "/",
         wine.Program()},
        {"a path of this system", {"wine", folder + "/engine.exe"}, "/", folder + "/engine.exe"},
        {"a drive the prefix lacks", {"D:\\Games\\engine.exe"}, "/", ""},
        {"a relative path without a folder", {"engine.exe"}, "", ""},
        {"only the loader", {"/usr/bin/wine"}, "/", ""},
        {"nothing", {}, "/", ""},
    };
    // Letter case doesn't matter in the input, but the result has the spelling found on disk:
    // "Engine.EXE" gives "engine.exe".
    for (const Case& c : cases)
        EXPECT_EQ(Platform::WineProgramPath(c.commandLine, c.currentFolder, prefix), c.expected) << c.what;
    // Beginning with "wine" is not enough to be a loader, as the second name shows.
    EXPECT_TRUE(Platform::IsWineLoaderName("wine64-preloader"));
    EXPECT_FALSE(Platform::IsWineLoaderName("wineserver"));
}

// A program that runs as Wine runs one: its executable is Wine's loader (here a copy of sleep under the
// loader's name) and its command line starts with the Windows program's path.
TEST(WineProgramPath, AProcessUnderWineIsNamedAfterItsWindowsProgram) {
    const WinePrefixFolder wine;
    const fs::path loader = wine.Root() / "wine64-preloader";
    fs::copy_file("/bin/sleep", loader);
    const std::string program = "C:\\Program Files\\Docking Station\\engine.exe";
    const std::string prefixVariable = "WINEPREFIX=" + wine.Prefix().string();
    // The first argument is free text to the system, so it can name the Windows program while the
    // file really run is the loader copy. sleep reads only the "30", which also limits how long
    // the child could outlive a broken test.
    std::vector<char*> argv = {const_cast<char*>(program.c_str()), const_cast<char*>("30"), nullptr};
    // The child gets this one variable and nothing else, which is why HOME must be reported as
    // absent below.
    std::vector<char*> envp = {const_cast<char*>(prefixVariable.c_str()), nullptr};
    pid_t pid = -1;
    ASSERT_EQ(::posix_spawn(&pid, loader.c_str(), nullptr, nullptr, argv.data(), envp.data()), 0);
    const auto id = static_cast<Platform::ProcessId>(pid);
    // Gives the child up to 500 x 10 ms, or 5 seconds, to show its command line. The check after
    // the loop repeats the comparison, so running out of tries counts as a failure.
    for (int i = 0; i < 500 && Platform::ProcessCommandLine(id) != std::vector<std::string>{program, "30"};
         ++i)
        Platform::SleepMilliseconds(10);
    EXPECT_EQ(Platform::ProcessCommandLine(id), (std::vector<std::string>{program, "30"}));
    EXPECT_EQ(Platform::ProcessEnvironmentValue(id, "WINEPREFIX"), wine.Prefix().string());
    EXPECT_EQ(Platform::ProcessEnvironmentValue(id, "HOME"), std::nullopt);
    EXPECT_EQ(Platform::ProcessWinePrefix(id), wine.Prefix().string());
    // The path and the name are those of the Windows program inside the prefix, not of the loader
    // copy that is really running.
    EXPECT_EQ(Platform::ProcessExecutablePath(id), wine.Program());
    EXPECT_EQ(Platform::ProcessExecutableName(id), "engine.exe");
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

} // namespace
