/*
 * Moves whole files between memory and disk through POSIX descriptors. Both writers share one loop
 * for short writes and turn errno into text at the step that failed, one working on a temporary
 * sibling and the other on the target itself. The reader inspects the descriptor it opened, then
 * collects bytes in chunks and reports a status beside the text.
 */
#include "engine/io/AtomicFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace pellmoor {

namespace {

std::string ErrnoText(std::string_view what) {
    return std::string(what) + ": " + std::strerror(errno);
}

// write() may stop short (signals, pipes, nearly full disks); keep going until everything is out.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            // A signal arrived before any byte was written, so the same slice is sent again.
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

std::string FolderOf(const std::string& path) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    // A bare file name has an empty parent, which open() would refuse, so the current folder is
    // named explicitly.
    return folder.empty() ? "." : folder;
}

} // namespace

std::string AtomicTempPath(const std::string& path) {
    return path + ".tmp";
}

void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return;
    }
    ::fsync(fd);
    ::close(fd);
}

std::string WriteFileAtomically(const std::string& path, std::string_view bytes,
                                std::optional<size_t> crashAfterBytes) {
    const std::string tempPath = AtomicTempPath(path);
    const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return ErrnoText("cannot create " + tempPath);
    }
    if (crashAfterBytes) {
        // substr clamps the count: 10 bytes with a limit of 50 are all written, and the text still
        // says interrupted after 10 bytes.
        WriteAll(fd, bytes.substr(0, *crashAfterBytes));
        // A dead process leaves its descriptors to the kernel, which closes them without flushing.
        ::close(fd);
        return "write interrupted after " + std::to_string(std::min(*crashAfterBytes, bytes.size())) +
               " bytes";
    }
    std::string error;
    // The flush has to come before the rename, or a power loss could leave the final name on data
    // that never reached the disk. The first failure is the one reported, and later steps keep its
    // text.
    if (!WriteAll(fd, bytes)) {
        error = ErrnoText("cannot write " + tempPath);
    } else if (::fsync(fd) != 0) {
        error = ErrnoText("cannot flush " + tempPath);
    }
    // close() can report a delayed write error on network file systems.
    if (::close(fd) != 0 && error.empty()) {
        error = ErrnoText("cannot close " + tempPath);
    }
    // Reached with an empty error only when write, flush and close all succeeded, so the old file
    // is never replaced by a partial one.
    if (error.empty() && ::rename(tempPath.c_str(), path.c_str()) != 0) {
        error = ErrnoText("cannot replace " + path);
    }
    if (!error.empty()) {
        ::unlink(tempPath.c_str());
        return error;
    }
    SyncFolder(FolderOf(path));
    return {};
}

std::string WriteWholeFile(const std::string& path, std::string_view bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd < 0) {
        return ErrnoText("cannot create " + path);
    }
    std::string error;
    if (!WriteAll(fd, bytes)) {
        error = ErrnoText("cannot write " + path);
    }
    // A full disk may only say so when the delayed writes are flushed.
    if (::close(fd) != 0 && error.empty()) {
        error = ErrnoText("cannot close " + path);
    }
    struct stat info {};
    // The path may name a device, and unlinking that would remove its node, so only a regular file
    // is deleted.
    if (!error.empty() && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
        ::unlink(path.c_str());
    }
    return error;
}

ReadResult ReadWholeFile(const std::string& path, size_t maxBytes) {
    ReadResult result;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        // ENOTDIR: a file sits where a folder on the path should be, so this file cannot exist either.
        result.status = errno == ENOENT || errno == ENOTDIR ? ReadStatus::Missing : ReadStatus::Failed;
        result.error = "cannot open file";
        return result;
    }
    struct stat info {};
    // Asking the descriptor rather than the path means the file checked is the file read, even if
    // the path is replaced meanwhile. The status stays at its default, Failed.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        result.error = "not a regular file";
        return result;
    }
    const auto tooLarge = [&] {
        ::close(fd);
        result.bytes.clear();
        result.status = ReadStatus::TooLarge;
        result.error = "file is larger than " + std::to_string(maxBytes) + " bytes";
        return result;
    };
    // The limit itself is allowed: with maxBytes 1000, a file of 1000 bytes is read and one of
    // 1001 is refused before any read.
    if (maxBytes != 0 && static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        return tooLarge();
    }
    char buffer[16384];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            ::close(fd);
            // Drops what was read so far, so a failed result never carries part of a file.
            result.bytes.clear();
            result.error = "cannot read file";
            return result;
        }
        // Zero means end of file, so an empty file ends as Ok with no bytes, distinct from
        // Missing.
        if (got == 0) {
            break;
        }
        result.bytes.append(buffer, static_cast<size_t>(got));
        // The size was checked, but a file may still be growing while it is read.
        if (maxBytes != 0 && result.bytes.size() > maxBytes) {
            return tooLarge();
        }
    }
    ::close(fd);
    result.status = ReadStatus::Ok;
    return result;
}

} // namespace pellmoor
