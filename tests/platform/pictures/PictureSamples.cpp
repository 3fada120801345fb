#include "tests/platform/pictures/PictureSamples.h"

#include <algorithm>
#include <array>
#include <vector>

namespace pellmoor::test {

namespace {

std::uint32_t Crc32(const std::string& bytes) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc = table[(crc ^ static_cast<unsigned char>(byte)) & 0xFF] ^ (crc >> 8);
    }
    return crc ^ 0xFFFFFFFFu;
}

void PutBigEndian32(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out += static_cast<char>((value >> shift) & 0xFF);
    }
}

void Chunk(std::string& png, const char* type, const std::string& data) {
    PutBigEndian32(png, static_cast<std::uint32_t>(data.size()));
    const std::string typed = std::string(type) + data;
    png += typed;
    PutBigEndian32(png, Crc32(typed));
}

std::string Header(std::uint32_t width, std::uint32_t height) {
    std::string ihdr;
    PutBigEndian32(ihdr, width);
    PutBigEndian32(ihdr, height);
    ihdr += std::string("\x08\x06\x00\x00\x00", 5); // 8 bits, RGBA, deflate, no filter, no interlace
    std::string png("\x89PNG\r\n\x1A\n", 8);
    Chunk(png, "IHDR", ihdr);
    return png;
}

} // namespace

std::string PngBytes(int width, int height, Color fill) {
    std::string raw;
    for (int y = 0; y < height; ++y) {
        raw += '\0'; // no filter on this row
        for (int x = 0; x < width; ++x) {
            raw += static_cast<char>(fill.r);
            raw += static_cast<char>(fill.g);
            raw += static_cast<char>(fill.b);
            raw += static_cast<char>(fill.a);
        }
    }
    // zlib around stored deflate blocks of at most 65535 bytes.
    std::string zlib("\x78\x01", 2);
    size_t at = 0;
    do {
        const size_t size = std::min<size_t>(65535, raw.size() - at);
        const bool last = at + size == raw.size();
        zlib += static_cast<char>(last ? 1 : 0);
        zlib += static_cast<char>(size & 0xFF);
        zlib += static_cast<char>(size >> 8);
        zlib += static_cast<char>(~size & 0xFF);
        zlib += static_cast<char>((~size >> 8) & 0xFF);
        zlib.append(raw, at, size);
        at += size;
    } while (at < raw.size());
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (const char byte : raw) {
        a = (a + static_cast<unsigned char>(byte)) % 65521;
        b = (b + a) % 65521;
    }
    PutBigEndian32(zlib, b << 16 | a);

    std::string png = Header(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height));
    Chunk(png, "IDAT", zlib);
    Chunk(png, "IEND", "");
    return png;
}

std::string PngHeaderOnly(std::uint32_t width, std::uint32_t height) {
    return Header(width, height);
}

} // namespace pellmoor::test
