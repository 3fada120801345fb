// Rasterised pictures kept between launches (PictureDiskCache.h). Dependencies: SDL2, SDL2_image.
#include "platform/sdl/render/PictureDiskCache.h"

#include "engine/io/AtomicFile.h"
#include "platform/sdl/render/MediaLibraries.h"

#include <SDL.h>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace pellmoor::sdl {

namespace {

// Decoded pixels are kept one picture to a file, named by a hash of the SVG bytes, the size and
// the SDL_image version. Store packs the rows behind a header, writes them and trims the folder;
// Load finds the same path and returns a surface only if file size, header and checksum all agree.
// Anything else is a miss, reported as null. Load also renews the file's modification time, by
// which Trim picks what to remove.
constexpr char kMagic[8] = {'P', 'M', 'P', 'I', 'X', 'E', 'L', '1'};
constexpr const char* kSuffix = ".pixels";

// Copied to and from the file as raw memory, so field order, widths and the machine's byte order
// are the file format. The fields come to 40 bytes without padding; a changed layout needs a
// different kMagic, or old entries would be misread.
struct Header {
    char magic[8];
    std::uint64_t key;
    std::uint32_t width;
    std::uint32_t height;
    std::uint32_t opaque;
    std::uint32_t reserved;
    std::uint64_t checksum;
};

// The shifted running hash goes into each step, so the order in which values are mixed in counts.
std::uint64_t Mix(std::uint64_t hash, std::uint64_t value) {
    hash ^= value + 0x9E3779B97F4A7C15ull + (hash << 6) + (hash >> 2);
    return hash * 0x100000001B3ull;
}

std::uint64_t Key(const std::string& svgBytes, int width, int height) {
    std::uint64_t hash = 0xCBF29CE484222325ull;
    for (const char c : svgBytes) {
        // The cast stops bytes from 0x80 up being sign-extended where char is signed.
        hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001B3ull;
    }
    // This loads SDL_image if nothing has yet, so even working out an entry's path needs the
    // library.
    const SDL_version* image = Images().Linked_Version();
    // Width fills the high half and height the low, so 450 x 800 and 800 x 450 get different
    // values.
    hash = Mix(hash, static_cast<std::uint64_t>(width) << 32 | static_cast<std::uint32_t>(height));
    return Mix(hash, static_cast<std::uint64_t>(image->major) << 16 | image->minor << 8 | image->patch);
}

bool ReadFully(int fd, void* into, std::size_t size) {
    auto* at = static_cast<unsigned char*>(into);
    while (size > 0) {
        const ssize_t got = ::read(fd, at, size);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        // Zero means the file ended early: a partial read counts as failure, whatever already
        // reached the buffer.
        if (got <= 0) {
            return false;
        }
        at += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

std::uint64_t Checksum(const unsigned char* bytes, std::size_t size) {
    std::uint64_t hash = 0x84222325CBF29CE4ull;
    std::size_t i = 0;
    // Eight bytes at a time, with the rest singly: a 3 x 1 picture has 12 bytes, hashed as one
    // word and four bytes. memcpy avoids an unaligned read.
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes + i, 8);
        hash = (hash ^ word) * 0x100000001B3ull;
    }
    for (; i < size; ++i) {
        hash = (hash ^ bytes[i]) * 0x100000001B3ull;
    }
    return hash;
}

} // namespace

std::string PictureDiskCache::EntryPath(const std::string& svgBytes, int width, int height) const {
    char name[32];
    std::snprintf(name, sizeof name, "%016llx",
                  static_cast<unsigned long long>(Key(svgBytes, width, height)));
    return m_Folder + "/" + name + kSuffix;
}

SDL_Surface* PictureDiskCache::Load(const std::string& svgBytes, int width, int height, bool& opaque) const {
    const std::string path = EntryPath(svgBytes, width, height);
    // Without blocking: a FIFO under an entry's name would otherwise hold the decode for ever.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return nullptr;
    }
    // Straight into the surface: a second copy of a full-window picture costs as much as the read.
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    const std::size_t pixelBytes = rowBytes * static_cast<std::size_t>(height);
    struct stat info {};
    Header header{};
    SDL_Surface* surface = nullptr;
    // The order matters: type and exact size are checked before reading, and header fields only
    // after a full read. A 450 x 800 picture must be 40 + 1,440,000 bytes long.
    bool intact =
        ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
        static_cast<std::size_t>(info.st_size) == sizeof(Header) + pixelBytes &&
        ReadFully(fd, &header, sizeof header) && std::memcmp(header.magic, kMagic, sizeof kMagic) == 0 &&
        header.key == Key(svgBytes, width, height) && header.width == static_cast<std::uint32_t>(width) &&
        header.height == static_cast<std::uint32_t>(height);
    if (intact) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        // Pixels are stored without row padding, so a single read fits only a surface whose pitch
        // equals the row size.
        intact = surface != nullptr && static_cast<std::size_t>(surface->pitch) == rowBytes &&
                 ReadFully(fd, surface->pixels, pixelBytes) &&
                 header.checksum == Checksum(static_cast<const unsigned char*>(surface->pixels), pixelBytes);
    }
    ::close(fd);
    if (!intact) {
        SDL_FreeSurface(surface); // null is fine
        return nullptr;
    }
    // `opaque` is written only on a hit; after a miss the caller's value stands. The returned
    // surface is the caller's to free.
    opaque = header.opaque != 0;
    // Recently used: the last to go when the folder is trimmed.
    std::error_code ec;
    // A failure here is ignored: the picture is still good, and the entry merely looks older to
    // Trim.
    std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now(), ec);
    return surface;
}

void PictureDiskCache::Store(const std::string& svgBytes, SDL_Surface* argb, bool opaque) const {
    if (argb == nullptr || argb->format->format != SDL_PIXELFORMAT_ARGB8888) {
        return;
    }
    const int width = argb->w;
    const int height = argb->h;
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    std::string bytes(sizeof(Header) + rowBytes * static_cast<std::size_t>(height), '\0');
    auto* pixels = reinterpret_cast<unsigned char*>(bytes.data()) + sizeof(Header);
    for (int y = 0; y < height; ++y) {
        // Copying row by row drops any padding the surface's pitch adds, giving the packed layout
        // Load expects.
        std::memcpy(pixels + static_cast<std::size_t>(y) * rowBytes,
                    static_cast<const unsigned char*>(argb->pixels) +
                        static_cast<std::size_t>(y) * argb->pitch,
                    rowBytes);
    }
    Header header{};
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    header.key = Key(svgBytes, width, height);
    header.width = static_cast<std::uint32_t>(width);
    header.height = static_cast<std::uint32_t>(height);
    header.opaque = opaque ? 1 : 0;
    header.checksum = Checksum(pixels, rowBytes * static_cast<std::size_t>(height));
    // The header goes in last because its checksum needs the packed pixels.
    std::memcpy(bytes.data(), &header, sizeof header);
    std::error_code ec;
    std::filesystem::create_directories(m_Folder, ec);
    // An empty result counts as success; only then can the folder have grown, so only then is it
    // trimmed.
    if (WriteFileAtomically(EntryPath(svgBytes, width, height), bytes).empty()) {
        Trim();
    }
}

void PictureDiskCache::Trim() const {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<std::pair<fs::file_time_type, fs::path>> entries;
    for (const fs::directory_entry& entry : fs::directory_iterator(m_Folder, ec)) {
        std::error_code timeError;
        const auto when = entry.last_write_time(timeError);
        // Files with another extension are neither counted nor removed.
        if (!timeError && entry.path().extension() == kSuffix) {
            entries.emplace_back(when, entry.path());
        }
    }
    if (entries.size() <= kMaxEntries) {
        return;
    }
    // Oldest first; equal times fall back to path order.
    std::sort(entries.begin(), entries.end());
    // Adding kMaxEntries to i avoids an unsigned subtraction. With three entries too many, indices
    // 0 to 2 go.
    for (std::size_t i = 0; i + kMaxEntries < entries.size(); ++i) {
        fs::remove(entries[i].second, ec);
    }
}

} // namespace pellmoor::sdl
