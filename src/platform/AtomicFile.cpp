#include "platform/AtomicFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace Platform {
namespace {

// mkstemp makes its file readable by the owner alone; a replaced file keeps the mode it had and a new
// one gets the mode any other program would give it, so an export can be shared as before. The umask
// is read from /proc, because setting it to read it back would race with other threads' files.
mode_t ModeForNewFile(const std::string& path) {
    struct stat existing {};
    if (::stat(path.c_str(), &existing) == 0) {
        return existing.st_mode & 07777;
    }
    mode_t mask = 022;
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Umask:", 0) == 0) {
            mask = static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8)) & 0777;
            break;
        }
    }
    return 0666 & ~mask;
}

} // namespace

bool WriteFileAtomically(const std::string& path, const std::string& contents, std::string& error) {
    const std::filesystem::path target(path);
    const std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    std::error_code kind;
    if (!std::filesystem::is_directory(folder, kind)) {
        // The system's reason, so that the user learns whether the disk, a permission or a file standing
        // where the folder should be is at fault.
        const std::error_code reason = ec ? ec : std::make_error_code(std::errc::not_a_directory);
        error = "Cannot create the folder " + folder.string() + ": " + reason.message();
        return false;
    }
    std::string temporary = (folder / (target.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        error = "Cannot create a temporary file beside " + path + ": " + std::strerror(errno);
        return false;
    }
    // errno is taken at once, before a close or an unlink can change it.
    const auto fail = [&](const std::string& what, int code) {
        error = what + " " + temporary + ": " + std::strerror(code);
        ::unlink(temporary.c_str());
        return false;
    };
    const auto failAndClose = [&](const std::string& what, int code) {
        ::close(fd);
        return fail(what, code);
    };
    std::size_t written = 0;
    while (written < contents.size()) {
        const ssize_t n = ::write(fd, contents.data() + written, contents.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return failAndClose("Cannot write", errno);
        }
        if (n == 0) {
            // A regular file that takes no byte has no room left for it.
            return failAndClose("Cannot write", ENOSPC);
        }
        written += static_cast<std::size_t>(n);
    }
    if (::fchmod(fd, ModeForNewFile(path)) != 0) {
        return failAndClose("Cannot set the mode of", errno);
    }
    if (::fsync(fd) != 0) {
        return failAndClose("Cannot flush", errno);
    }
    if (::close(fd) != 0) {
        return fail("Cannot close", errno);
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int code = errno;
        error = "Cannot replace " + path + ": " + std::strerror(code);
        ::unlink(temporary.c_str());
        return false;
    }
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

} // namespace Platform
