// Whole-file reads and crash-safe whole-file writes. Phones kill games at any moment (low memory, a
// call, a flat battery), so a stored file must always be either the old one or the new one, never half.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace pellmoor {

// The new bytes go here first; it lives next to the target because rename is only atomic within one
// file system.
std::string AtomicTempPath(const std::string& path);

// Writes the temporary file, flushes it to disk, renames it over path and flushes the folder. Returns an
// empty string on success, otherwise why it failed (the old file is then untouched and the temporary
// file removed). With crashAfterBytes set it writes only that many bytes of the temporary file and stops
// as if the process had died there: no flush, no rename, no clean-up. That is how the tests prove a
// write interrupted at any byte leaves the old file readable.
std::string WriteFileAtomically(const std::string& path, std::string_view bytes,
                                std::optional<size_t> crashAfterBytes = std::nullopt);

// TooLarge: the file is over the reader's limit, which says something is wrong with it rather than
// with reading it.
enum class ReadStatus { Ok, Missing, Failed, TooLarge };

struct ReadResult {
    ReadStatus status = ReadStatus::Failed;
    std::string bytes;
    std::string error; // empty when Ok
};

// Only a regular file is read: a FIFO or a device where a file should be would block the open or the
// reads for ever, so the open never waits and anything else is refused ("not a regular file").
// Unlimited when maxBytes is 0.
ReadResult ReadWholeFile(const std::string& path, size_t maxBytes = 0);

// Writes bytes to a path someone named (a screenshot, which may be a device such as /dev/stdout), in
// place rather than atomically. Empty when every byte reached the file; otherwise the reason, and a
// regular file left partial is removed.
std::string WriteWholeFile(const std::string& path, std::string_view bytes);

// Flushes a folder's entries (a rename or a new name) to disk; some file systems refuse, which is
// harmless because the rename itself already happened.
void SyncFolder(const std::string& folder);

} // namespace pellmoor
