// SPDX-License-Identifier: MIT
// Output that reports its failures.
#include "checked_output.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#ifdef _WIN32
#  include <io.h>
#  include <process.h>
#  define TEVORLIN_OPEN_NEW(path) \
    ::_open(path, _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE)
#  define TEVORLIN_FDOPEN ::_fdopen
#  define TEVORLIN_CLOSE ::_close
#  define TEVORLIN_PROCESS_ID ::_getpid
#else
#  include <unistd.h>
#  define TEVORLIN_OPEN_NEW(path) ::open(path, O_WRONLY | O_CREAT | O_EXCL, 0666)
#  define TEVORLIN_FDOPEN ::fdopen
#  define TEVORLIN_CLOSE ::close
#  define TEVORLIN_PROCESS_ID ::getpid
#endif

namespace tevorlin::cli {

namespace {

bool anythingWritten = false;  // to standard output, by this program

std::string describe(int error) { return std::strerror(error); }

// Creates a file of a fresh name beside path, open for writing; returns null with errno set
// when it cannot.
std::FILE* createBeside(const std::string& path, std::string& temporary) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary =
            path + ".tmp" + std::to_string(TEVORLIN_PROCESS_ID()) + "-" + std::to_string(attempt);
        const int descriptor = TEVORLIN_OPEN_NEW(temporary.c_str());
        if (descriptor >= 0) {
            std::FILE* file = TEVORLIN_FDOPEN(descriptor, "wb");
            if (file == nullptr) {
                const int error = errno;
                TEVORLIN_CLOSE(descriptor);
                std::remove(temporary.c_str());
                errno = error;
            }
            return file;
        }
        if (errno != EEXIST) {
            return nullptr;
        }
    }
    return nullptr;
}

}  // namespace

bool writeStandardOutput(const std::string& text, std::string& reason) {
    if (text.empty()) {
        return true;
    }
    anythingWritten = true;
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size()) {
        reason = describe(errno != 0 ? errno : EIO);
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
    reason = describe(error != 0 ? error : EIO);
    return false;
}

bool replaceFile(const std::string& path, const std::string& content, std::string& reason) {
    std::string temporary;
    errno = 0;
    std::FILE* file = createBeside(path, temporary);
    if (file == nullptr) {
        reason = describe(errno != 0 ? errno : EIO);
        return false;
    }
    errno = 0;
    const bool written = std::fwrite(content.data(), 1, content.size(), file) == content.size() &&
                         std::fflush(file) == 0;
    const int writeError = errno;
    errno = 0;
    const bool closed = std::fclose(file) == 0;
    const int closeError = errno;
    if (!written || !closed) {
        std::remove(temporary.c_str());
        const int error = !written ? writeError : closeError;
        reason = describe(error != 0 ? error : EIO);
        return false;
    }
    std::error_code renameError;
    std::filesystem::rename(temporary, path, renameError);  // replaces path, on Windows too
    if (renameError) {
        std::remove(temporary.c_str());
        reason = renameError.message();
        return false;
    }
    return true;
}

}  // namespace tevorlin::cli
