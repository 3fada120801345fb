// Header probes for PictureDecoder.h. Every read is bounds-checked against the body: a download is
// outside input and may be cut short or made up anywhere.
#include "platform/pictures/PictureDecoder.h"

#include "engine/io/NumberText.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace pellmoor {

namespace {

// Recognises a picture by its content and reads the size it claims, without decoding pixels.
// ProbePicture chooses one format's probe, which returns a size or sets the reason text. The byte
// readers check no bounds themselves, so a probe must compare the body's length with the last
// offset it needs before calling them. Raster sizes pass through Sized, while an SVG's size is put
// together from its root tag by Attribute and SvgLength. FitWithin works apart from the probes, on
// a size already known.
std::uint32_t Byte(std::string_view bytes, size_t at) {
    // Where char is signed, 0xFF would otherwise widen to 0xFFFFFFFF and spoil every value built
    // from it.
    return static_cast<unsigned char>(bytes[at]);
}
// The bytes 02 80 give 0x0280, which is 640.
std::uint32_t BigEndian16(std::string_view b, size_t at) {
    return Byte(b, at) << 8 | Byte(b, at + 1);
}
std::uint32_t BigEndian32(std::string_view b, size_t at) {
    return BigEndian16(b, at) << 16 | BigEndian16(b, at + 2);
}
std::uint32_t LittleEndian16(std::string_view b, size_t at) {
    return Byte(b, at) | Byte(b, at + 1) << 8;
}
std::uint32_t LittleEndian24(std::string_view b, size_t at) {
    return LittleEndian16(b, at) | Byte(b, at + 2) << 16;
}
// Byte returns an unsigned 32-bit value, so a top byte of 0x80 or more can be shifted by 24
// without signed overflow.
std::uint32_t LittleEndian32(std::string_view b, size_t at) {
    return LittleEndian24(b, at) | Byte(b, at + 3) << 24;
}

// Raster sizes are whole numbers, so this refuses a zero side. The negated comparisons would
// refuse NaN as well.
std::optional<PictureProbe> Sized(PictureFormat format, double width, double height, std::string& why) {
    if (!(width >= 1.0) || !(height >= 1.0)) {
        why = "the " + std::string(PictureFormatName(format)) + " picture has no size";
        return std::nullopt;
    }
    return PictureProbe{format, width, height};
}

std::optional<PictureProbe> ProbePng(std::string_view b, std::string& why) {
    // The first chunk must be IHDR: signature (8), length (4), type (4), width (4), height (4).
    if (b.size() < 24 || b.substr(12, 4) != "IHDR") {
        why = "the PNG picture has no header";
        return std::nullopt;
    }
    // Width and height take bytes 16 to 23, which the length check covers. A double holds any
    // 32-bit value exactly, so even an absurd claim reaches the caller's limit check unchanged.
    return Sized(PictureFormat::Png, BigEndian32(b, 16), BigEndian32(b, 20), why);
}

// Walks the segments from just after the two-byte start marker until a frame header turns up. A
// segment's length counts its own two bytes: with a marker at 2 and a length of 16 at offset 4,
// the next marker is expected at 20. A length that points past the end simply ends the loop.
std::optional<PictureProbe> ProbeJpeg(std::string_view b, std::string& why) {
    size_t at = 2;
    while (at < b.size()) {
        if (Byte(b, at) != 0xFF) {
            break;
        }
        while (at < b.size() && Byte(b, at) == 0xFF) {
            ++at; // fill bytes
        }
        if (at >= b.size()) {
            break;
        }
        const std::uint32_t marker = Byte(b, at++);
        if (marker == 0x01 || marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7)) {
            continue; // markers without a length
        }
        // The last test also guards the two-byte length read below.
        if (marker == 0xD9 || marker == 0xDA || at + 2 > b.size()) {
            break; // the image data or its end, and still no frame header
        }
        const std::uint32_t length = BigEndian16(b, at);
        // C4, C8 and CC lie inside the frame range but are not frame headers, so reading a size
        // from them would give nonsense.
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // Seven bytes cover the length (2), the sample precision (1), the height (2) and the
            // width (2). Height is stored before width, hence offset 5 for the width and 3 for the
            // height.
            if (length < 7 || at + 7 > b.size()) {
                break;
            }
            return Sized(PictureFormat::Jpeg, BigEndian16(b, at + 5), BigEndian16(b, at + 3), why);
        }
        // A length below 2 cannot even cover its own field, so the walk has lost its place.
        if (length < 2) {
            break;
        }
        at += length;
    }
    why = "the JPEG picture has no frame header";
    return std::nullopt;
}

// The chunk name at offset 12 selects one of three layouts. Each minimum length reaches the last
// byte its branch reads: 30 for "VP8 " and "VP8X", 25 for "VP8L". A shorter body or a wrong start
// code falls through to the failure text.
std::optional<PictureProbe> ProbeWebP(std::string_view b, std::string& why) {
    if (b.size() >= 30 && b.substr(12, 4) == "VP8 ") {
        // Lossy: a key frame's start code, then 14-bit sizes.
        if (Byte(b, 23) == 0x9D && Byte(b, 24) == 0x01 && Byte(b, 25) == 0x2A) {
            // The top two bits of each field are a scaling hint, not size; the mask turns 0x4280
            // into 0x0280, or 640.
            return Sized(PictureFormat::WebP, LittleEndian16(b, 26) & 0x3FFF, LittleEndian16(b, 28) & 0x3FFF,
                         why);
        }
    } else if (b.size() >= 25 && b.substr(12, 4) == "VP8L") {
        if (Byte(b, 20) == 0x2F) {
            // Width and height are packed as 14 bits each, stored one less than the real size: 640
            // x 480 is held as 639 in the low bits and 479 above them.
            const std::uint32_t bits = LittleEndian32(b, 21);
            return Sized(PictureFormat::WebP, (bits & 0x3FFF) + 1, ((bits >> 14) & 0x3FFF) + 1, why);
        }
    } else if (b.size() >= 30 && b.substr(12, 4) == "VP8X") {
        // These 24-bit fields are also stored less one.
        return Sized(PictureFormat::WebP, LittleEndian24(b, 24) + 1.0, LittleEndian24(b, 27) + 1.0, why);
    }
    why = "the WebP picture has no header";
    return std::nullopt;
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// An SVG length in CSS pixels (what the rasteriser calls a pixel); nothing for percentages, font
// units and anything unreadable, which leave the size to the viewBox.
std::optional<double> SvgLength(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsSpace(text.back())) {
        text.remove_suffix(1);
    }
    const NumberRead read = ReadDouble(text);
    const double value = read.value;
    if (read.used == 0 || !std::isfinite(value)) {
        return std::nullopt;
    }
    // Whatever follows the number must equal a unit exactly, case included. "72pt" gives 96
    // pixels, while "50%" and "10 px" give nothing.
    const std::string_view unit = text.substr(read.used);
    struct Unit {
        std::string_view name;
        double pixels;
    };
    constexpr std::array<Unit, 7> kUnits{{{"", 1.0},
                                          {"px", 1.0},
                                          {"pt", 96.0 / 72.0},
                                          {"pc", 16.0},
                                          {"mm", 96.0 / 25.4},
                                          {"cm", 96.0 / 2.54},
                                          {"in", 96.0}}};
    for (const Unit& known : kUnits) {
        if (unit == known.name) {
            return value * known.pixels;
        }
    }
    return std::nullopt;
}

// The value of `name` in the attributes of one start tag, or nothing.
std::optional<std::string_view> Attribute(std::string_view tag, std::string_view name) {
    // Attributes are walked one by one, not searched for, so "stroke-width" or text inside another
    // value is never taken for "width". The first exact match wins.
    size_t at = 0;
    while (at < tag.size()) {
        while (at < tag.size() && (IsSpace(tag[at]) || tag[at] == '/')) {
            ++at;
        }
        const size_t nameStart = at;
        while (at < tag.size() && !IsSpace(tag[at]) && tag[at] != '=' && tag[at] != '/') {
            ++at;
        }
        const std::string_view found = tag.substr(nameStart, at - nameStart);
        while (at < tag.size() && IsSpace(tag[at])) {
            ++at;
        }
        if (at >= tag.size() || tag[at] != '=') {
            if (found.empty()) {
                ++at;
            }
            continue; // an attribute without a value
        }
        ++at;
        while (at < tag.size() && IsSpace(tag[at])) {
            ++at;
        }
        if (at >= tag.size() || (tag[at] != '"' && tag[at] != '\'')) {
            return std::nullopt; // not well-formed
        }
        // Only the same kind of quote closes the value, so the other kind may appear inside it.
        const char quote = tag[at++];
        const size_t close = tag.find(quote, at);
        if (close == std::string_view::npos) {
            return std::nullopt;
        }
        if (found == name) {
            return tag.substr(at, close - at);
        }
        at = close + 1;
    }
    return std::nullopt;
}

std::optional<PictureProbe> ProbeSvg(std::string_view b, std::string& why) {
    size_t at = 0;
    while (true) {
        // The character after "<svg" must end the name, or the search goes on past it; "<svgx" is
        // another element. The length test makes that character readable.
        at = b.find("<svg", at);
        if (at == std::string_view::npos || at + 4 >= b.size()) {
            why = "the SVG picture has no svg element";
            return std::nullopt;
        }
        const char next = b[at + 4];
        if (IsSpace(next) || next == '>' || next == '/') {
            break;
        }
        at += 4;
    }
    const size_t end = b.find('>', at);
    if (end == std::string_view::npos) {
        why = "the SVG picture's svg element is cut short";
        return std::nullopt;
    }
    const std::string_view tag = b.substr(at + 4, end - at - 4);
    std::optional<double> width;
    std::optional<double> height;
    if (auto text = Attribute(tag, "width")) {
        width = SvgLength(*text);
    }
    if (auto text = Attribute(tag, "height")) {
        height = SvgLength(*text);
    }
    // The viewBox fills in only what is missing. With width "100%", height "50" and viewBox "0 0
    // 200 80" the result is 200 x 50.
    if (auto box = Attribute(tag, "viewBox"); box && (!width || !height)) {
        std::array<double, 4> numbers{};
        size_t read = 0;
        const char* cursor = box->data();
        const char* const stop = box->data() + box->size();
        while (read < numbers.size()) {
            while (cursor < stop && (IsSpace(*cursor) || *cursor == ',')) {
                ++cursor;
            }
            const NumberRead number =
                ReadDouble(std::string_view(cursor, static_cast<size_t>(stop - cursor)));
            // Stopping when nothing was read keeps the loop from standing still. Fewer than four
            // numbers leave the box unused.
            if (number.used == 0) {
                break;
            }
            numbers[read] = number.value;
            cursor += number.used;
            ++read;
        }
        if (read == numbers.size()) {
            width = width ? width : numbers[2];
            height = height ? height : numbers[3];
        }
    }
    // Zero and negative sizes are refused here, as are infinities: viewBox numbers were not
    // checked earlier, and a finite length can overflow when its unit is applied.
    if (!width || !height || !std::isfinite(*width) || !std::isfinite(*height) || *width <= 0.0 ||
        *height <= 0.0) {
        why = "the SVG picture does not state its size (width and height, or a viewBox)";
        return std::nullopt;
    }
    return PictureProbe{PictureFormat::Svg, std::ceil(*width), std::ceil(*height)};
}

// A byte order mark and leading white space are skipped, and "<svg" may come later, so an XML
// declaration or comment can precede it. ProbeSvg does the stricter check.
bool LooksLikeSvg(std::string_view b) {
    if (b.starts_with("\xEF\xBB\xBF")) {
        b.remove_prefix(3);
    }
    while (!b.empty() && IsSpace(b.front())) {
        b.remove_prefix(1);
    }
    return b.starts_with('<') && b.find("<svg") != std::string_view::npos;
}

} // namespace

std::string_view PictureFormatName(PictureFormat format) {
    switch (format) {
    case PictureFormat::Png:
        return "PNG";
    case PictureFormat::Jpeg:
        return "JPEG";
    case PictureFormat::WebP:
        return "WebP";
    case PictureFormat::Svg:
        return "SVG";
    }
    return "PNG";
}

// The fixed signatures are tried first; the SVG test comes last because it may search the whole
// body. The probes rely on this order, as they do not check their signatures again.
std::optional<PictureProbe> ProbePicture(std::string_view bytes, std::string& why) {
    if (bytes.starts_with("\x89PNG\r\n\x1A\n")) {
        return ProbePng(bytes, why);
    }
    if (bytes.starts_with("\xFF\xD8\xFF")) {
        return ProbeJpeg(bytes, why);
    }
    if (bytes.size() >= 12 && bytes.starts_with("RIFF") && bytes.substr(8, 4) == "WEBP") {
        return ProbeWebP(bytes, why);
    }
    if (LooksLikeSvg(bytes)) {
        return ProbeSvg(bytes, why);
    }
    why = bytes.empty() ? "the body is empty, not a picture"
                        : "the body is not a picture (PNG, JPEG, WebP or SVG)";
    return std::nullopt;
}

PixelSize FitWithin(double width, double height, int maxWidth, int maxHeight) {
    // Limits below 1 must leave here, because clamp needs its lower bound not to exceed its upper
    // one.
    if (!(width > 0.0) || !(height > 0.0) || maxWidth < 1 || maxHeight < 1) {
        return {1, 1};
    }
    double w = std::ceil(width);
    double h = std::ceil(height);
    if (w > maxWidth || h > maxHeight) {
        // The smaller ratio keeps both sides within the limits, and rounding down keeps them
        // there. For 8192 x 1 within 4096 x 4096 the scale is 0.5, the height drops to 0, and the
        // clamp below lifts it back to 1.
        const double scale = std::min(maxWidth / width, maxHeight / height);
        w = std::floor(width * scale);
        h = std::floor(height * scale);
    }
    return {static_cast<int>(std::clamp(w, 1.0, static_cast<double>(maxWidth))),
            static_cast<int>(std::clamp(h, 1.0, static_cast<double>(maxHeight)))};
}

} // namespace pellmoor
