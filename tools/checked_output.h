// SPDX-License-Identifier: MIT
// Output that reports its failures: every write to standard output and to a file is checked.
#ifndef TEVORLIN_CHECKED_OUTPUT_H
#define TEVORLIN_CHECKED_OUTPUT_H

#include <string>

namespace tevorlin::cli {

// Writes text to standard output; on failure returns false and sets reason.
bool writeStandardOutput(const std::string& text, std::string& reason);

// Makes standard output write bytes as they are: on Windows it would turn LF into CRLF.
void useBinaryStandardOutput();

// Whether standard output is a terminal.
bool standardOutputIsTerminal();

// Flushes and closes standard output; on failure returns false and sets reason. Nothing
// written and a stream that was never open is not a failure.
bool closeStandardOutput(std::string& reason);

// Writes content where path points: a regular file (or a new one) is replaced whole by a file
// written beside it and renamed over it, keeping its mode (as root, its owner too), so a failed
// write leaves it as it was and no temporary file; a symbolic link's target is the file written;
// a device, FIFO, socket or /dev/stdout is written in place. On failure returns false and sets
// reason: the cause, without the path.
bool writeFile(const std::string& path, const std::string& content, std::string& reason);

}  // namespace tevorlin::cli

#endif  // TEVORLIN_CHECKED_OUTPUT_H
