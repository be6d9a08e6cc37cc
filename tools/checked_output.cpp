// SPDX-License-Identifier: MIT
// Output that reports its failures.
#include "checked_output.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#ifdef _WIN32
#  include <io.h>
#  include <process.h>
#else
#  include <sys/socket.h>
#  include <sys/un.h>
#  include <unistd.h>
#endif

namespace tevorlin::cli {

namespace {

namespace fs = std::filesystem;

bool anythingWritten = false;  // to standard output, by this program

std::string describe(int error) { return std::strerror(error != 0 ? error : EIO); }

#ifdef _WIN32
int openNew(const std::string& path, int mode) {
    return ::_open(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, mode);
}
int openExisting(const std::string& path) { return ::_open(path.c_str(), _O_WRONLY | _O_BINARY); }
int closeDescriptor(int descriptor) { return ::_close(descriptor); }
bool mayWrite(const std::string& path) { return ::_access(path.c_str(), 2) == 0; }
long long processId() { return ::_getpid(); }
constexpr int NEW_FILE_MODE = _S_IREAD | _S_IWRITE;
constexpr int PRIVATE_FILE_MODE = _S_IREAD | _S_IWRITE;
#else
int openNew(const std::string& path, int mode) {
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
}
int openExisting(const std::string& path) {
    return ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
}
int closeDescriptor(int descriptor) { return ::close(descriptor); }
bool mayWrite(const std::string& path) { return ::access(path.c_str(), W_OK) == 0; }
long long processId() { return ::getpid(); }
constexpr int NEW_FILE_MODE = 0666;      // less the umask, as any new file
constexpr int PRIVATE_FILE_MODE = 0600;  // until it takes the old file's mode and owner
#endif

// Writes all of content to descriptor, however many calls it takes; false with errno set.
bool writeAll(int descriptor, const std::string& content) {
    size_t done = 0;
    while (done < content.size()) {
        const size_t chunk = std::min<size_t>(content.size() - done, size_t{1} << 30);
#ifdef _WIN32
        const int count = ::_write(descriptor, content.data() + done, static_cast<unsigned>(chunk));
#else
        const ssize_t count = ::write(descriptor, content.data() + done, chunk);
#endif
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            if (count == 0) {
                errno = EIO;
            }
            return false;
        }
        done += static_cast<size_t>(count);
    }
    return true;
}

// The descriptor that /dev/stdout, /dev/stderr, /dev/fd/N or /proc/self/fd/N stands for, or
// -1. Written through directly: opening the name anew would truncate a file at its start
// (`>>` would be lost) and cannot open a socket.
int namedDescriptor(const std::string& path) {
#ifdef _WIN32
    (void)path;  // Windows has no such names
#else
    if (path == "/dev/stdout") {
        return STDOUT_FILENO;
    }
    if (path == "/dev/stderr") {
        return STDERR_FILENO;
    }
    for (const std::string_view prefix : {"/dev/fd/", "/proc/self/fd/"}) {
        if (path.compare(0, prefix.size(), prefix) == 0) {
            int descriptor = -1;
            const char* end = path.data() + path.size();
            const auto [stop, ec] = std::from_chars(path.data() + prefix.size(), end, descriptor);
            return ec == std::errc{} && stop == end ? descriptor : -1;
        }
    }
#endif
    return -1;
}

// Opens a connection to the stream socket at path; -1 with errno set when it cannot.
int connectSocket(const std::string& path) {
#ifdef _WIN32
    (void)path;
    errno = ENOTSUP;
    return -1;
#else
    sockaddr_un address{};
    if (path.size() >= sizeof address.sun_path) {
        errno = ENAMETOOLONG;
        return -1;
    }
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (descriptor < 0) {
        return -1;
    }
    if (::connect(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        const int error = errno;
        ::close(descriptor);
        errno = error;
        return -1;
    }
    return descriptor;
#endif
}

// Writes content to a descriptor this program was given, which stays open; false with reason
// set on failure.
bool writeToDescriptor(int descriptor, const std::string& content, std::string& reason) {
    if (!writeAll(descriptor, content)) {
        reason = describe(errno);
        return false;
    }
    return true;
}

// Writes content to an open descriptor and closes it; false with reason set on failure.
bool writeAndClose(int descriptor, const std::string& content, std::string& reason) {
    const bool written = writeAll(descriptor, content);
    const int writeError = errno;
    const bool closed = closeDescriptor(descriptor) == 0;
    if (!written || !closed) {
        reason = describe(!written ? writeError : errno);
        return false;
    }
    return true;
}

// Writes content into what is at path as it stands: a device, FIFO or socket, which a
// replacement would take the place of.
bool writeInPlace(const std::string& path, bool socket, const std::string& content,
                  std::string& reason) {
    errno = 0;
    const int descriptor = socket ? connectSocket(path) : openExisting(path);
    if (descriptor < 0) {
        reason = describe(errno);
        return false;
    }
    return writeAndClose(descriptor, content, reason);
}

// Gives a new file the mode and, where allowed (as root), the owner of the one it replaces.
bool takeOverAttributes(int descriptor, const std::string& old) {
#ifdef _WIN32
    (void)descriptor;
    (void)old;
    return true;
#else
    struct stat attributes {};
    if (::stat(old.c_str(), &attributes) != 0) {
        return errno == ENOENT;  // a new file: the umask's mode
    }
    if (::fchown(descriptor, attributes.st_uid, attributes.st_gid) != 0) {
        (void)::fchown(descriptor, static_cast<uid_t>(-1), attributes.st_gid);  // the group, then
    }
    // After fchown, which may clear set-user-ID.
    return ::fchmod(descriptor, attributes.st_mode & 07777) == 0;
#endif
}

// Creates a file of a fresh name beside path, open for writing; -1 with errno set when it
// cannot.
int createBeside(const std::string& path, bool replacing, std::string& temporary) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = path + ".tmp" + std::to_string(processId()) + "-" + std::to_string(attempt);
        const int descriptor = openNew(temporary, replacing ? PRIVATE_FILE_MODE : NEW_FILE_MODE);
        if (descriptor >= 0 || errno != EEXIST) {
            return descriptor;
        }
    }
    return -1;
}

// The folder a file is in, as a message names it.
std::string folderOf(const std::string& path) {
    const std::string folder = fs::path(path).parent_path().string();
    return folder.empty() ? "." : folder;
}

// Writes content to a file of a fresh name beside path and renames it over path, so that a
// failed write leaves an existing file as it was and a reader never sees half of it.
bool replaceRegularFile(const std::string& path, bool exists, const std::string& content,
                        std::string& reason) {
    if (exists && !mayWrite(path)) {  // replacing would overrule the file's own permissions
        reason = describe(errno);
        return false;
    }
    std::string temporary;
    errno = 0;
    const int descriptor = createBeside(path, exists, temporary);
    if (descriptor < 0) {
        const int error = errno;
        reason = describe(error);
        if (error == EACCES || error == EPERM) {  // the folder refuses, not the file
            reason = "cannot create a file in its folder '" + folderOf(path) + "': " + reason;
        }
        return false;
    }
    errno = 0;
    if (!takeOverAttributes(descriptor, path)) {
        reason = describe(errno);
        closeDescriptor(descriptor);
        std::remove(temporary.c_str());
        return false;
    }
    if (!writeAndClose(descriptor, content, reason)) {
        std::remove(temporary.c_str());
        return false;
    }
    std::error_code renameError;
    fs::rename(temporary, path, renameError);  // replaces path, on Windows too
    if (renameError) {
        std::remove(temporary.c_str());
        reason = renameError.message();
        return false;
    }
    return true;
}

#ifdef _WIN32
// An open descriptor on NUL, CON, a COM port or a named pipe at path, or -1: std::filesystem
// does not see these names, but their handles say what they are.
int openWindowsDevice(const std::string& path) {
    const int descriptor = openExisting(path);
    struct _stat64 attributes {};
    if (descriptor >= 0 && ::_fstat64(descriptor, &attributes) == 0 &&
        (attributes.st_mode & (_S_IFCHR | _S_IFIFO)) != 0) {
        return descriptor;
    }
    if (descriptor >= 0) {
        closeDescriptor(descriptor);
    }
    return -1;
}
#endif

bool endsInSeparator(const std::string& path) {
#ifdef _WIN32
    return path.back() == '/' || path.back() == '\\';
#else
    return path.back() == '/';
#endif
}

// writeFile's work, with SIGPIPE ignored.
bool writeWherePointed(const std::string& path, const std::string& content, std::string& reason) {
    if (endsInSeparator(path)) {
        reason = std::string("the name ends in '") + path.back() +
                 "', so it names a directory, not a file";
        return false;
    }
    if (const int descriptor = namedDescriptor(path); descriptor >= 0) {
        return writeToDescriptor(descriptor, content, reason);
    }
#ifdef _WIN32
    if (const int device = openWindowsDevice(path); device >= 0) {
        return writeAndClose(device, content, reason);
    }
#endif
    std::error_code ec;
    const fs::file_type type = fs::status(path, ec).type();  // through symbolic links
    if (type == fs::file_type::directory) {
        reason = describe(EISDIR);
        return false;
    }
    if (type != fs::file_type::regular && type != fs::file_type::not_found &&
        type != fs::file_type::none) {
        return writeInPlace(path, type == fs::file_type::socket, content, reason);
    }
    // A regular file, or none yet: the one written is where the symbolic links lead, which stay.
    fs::path target(path);
    for (int link = 0; fs::is_symlink(fs::symlink_status(target, ec)); ++link) {
        const fs::path next = fs::read_symlink(target, ec);
        if (ec || link == 40) {
            reason = ec ? ec.message() : describe(ELOOP);
            return false;
        }
        target = target.parent_path() / next;  // an absolute next replaces it whole
        if (const int descriptor = namedDescriptor(target.string()); descriptor >= 0) {
            return writeToDescriptor(descriptor, content, reason);
        }
    }
    return replaceRegularFile(target.string(), type == fs::file_type::regular, content, reason);
}

}  // namespace

bool writeStandardOutput(const std::string& text, std::string& reason) {
    if (text.empty()) {
        return true;
    }
    anythingWritten = true;
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size()) {
        reason = describe(errno);
        return false;
    }
    return true;
}

void useBinaryStandardOutput() {
#ifdef _WIN32
    std::fflush(stdout);
    _setmode(_fileno(stdout), _O_BINARY);
#endif
}

bool standardOutputIsTerminal() {
#ifdef _WIN32
    return _isatty(_fileno(stdout)) != 0;
#else
    return ::isatty(STDOUT_FILENO) != 0;
#endif
}

bool closeStandardOutput(std::string& reason) {
    errno = 0;
    const bool flushed = std::fflush(stdout) == 0;
    const int flushError = errno;
    errno = 0;
    const bool closed = std::fclose(stdout) == 0;
    const int closeError = errno;
    if (flushed && closed) {
        return true;
    }
    const int error = !flushed ? flushError : closeError;
    if (!anythingWritten && error == EBADF) {
        return true;  // started without standard output and never needed it
    }
    reason = describe(error);
    return false;
}

bool writeFile(const std::string& path, const std::string& content, std::string& reason) {
    // A write to a pipe whose reader has left then fails with EPIPE, reported with the file's
    // name, instead of ending the program without a word. Windows has no such signal.
#ifdef SIGPIPE
    void (*const previous)(int) = std::signal(SIGPIPE, SIG_IGN);
#endif
    const bool written = writeWherePointed(path, content, reason);
#ifdef SIGPIPE
    if (previous != SIG_ERR) {
        std::signal(SIGPIPE, previous);
    }
#endif
    return written;
}

}  // namespace tevorlin::cli
