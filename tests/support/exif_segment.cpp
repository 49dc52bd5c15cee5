/*
 * Builds a small EXIF block around one chosen tag value and splices such blocks into JPEG, PNG or
 * WebP images held as strings. The block is written through Writer in either byte order, and the
 * TIFF form is the same block without its JPEG prefix. The splicing functions work at fixed
 * offsets, so the image must begin with its format's usual header.
 */
#include "support/exif_segment.h"

namespace {

struct Writer {
    bool big_endian;
    std::string out;

    void put16(uint32_t v)
    {
        char a = char(v >> 8 & 0xFF), b = char(v & 0xFF);
        out += big_endian ? a : b;
        out += big_endian ? b : a;
    }
    void put32(uint32_t v)
    {
        // The half that comes first in the file goes first: 8 becomes 00 00 00 08 big-endian and
        // 08 00 00 00 little-endian.
        put16(big_endian ? v >> 16 : v & 0xFFFF);
        put16(big_endian ? v & 0xFFFF : v >> 16);
    }
    // A directory entry of one short, or of one long (signed or not).
    void entry(uint16_t tag, uint16_t value, uint16_t type = EXIF_SHORT)
    {
        put16(tag);
        put16(type);
        put32(1);
        // The value field is four bytes wide and a short sits at its start in both byte orders, so
        // the padding follows it.
        if (type == EXIF_SHORT) {
            put16(value);
            put16(0);
        } else {
            put32(value);
        }
    }
};

void put_be32(std::string& out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8) {
        out += char(v >> shift & 0xFF);
    }
}

void put_le(std::string& out, uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i) {
        out += char(v >> (8 * i) & 0xFF);
    }
}

// PNG's chunk CRC, over the type and the data.
uint32_t png_crc(const std::string& bytes)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (char c : bytes) {
        // Without the cast a signed char of 0x80 or more would extend its sign into the upper CRC
        // bits.
        crc ^= uint8_t(c);
        for (int k = 0; k < 8; ++k) {
            crc = crc & 1 ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
        }
    }
    return crc ^ 0xFFFFFFFFu;
}

// A RIFF chunk: its type, little-endian size, data and a pad byte to an
// even length.
std::string riff_chunk(const char* type, const std::string& data)
{
    std::string out(type, 4);
    // The size leaves out the pad byte: 5 bytes of data give size 5 but a 14-byte chunk.
    put_le(out, uint32_t(data.size()), 4);
    out += data;
    if (data.size() % 2) {
        out += '\0';
    }
    return out;
}

constexpr size_t RIFF_HEADER = 12;  // "RIFF", size, "WEBP"
constexpr uint8_t VP8X_EXIF = 0x08; // the flag of an EXIF chunk

} // namespace

std::string exif_payload(uint16_t value, bool big_endian, int before, uint16_t type)
{
    // The explicit length keeps the two zero bytes, where a plain C string would end at "Exif".
    Writer w{big_endian, std::string("Exif\0\0", 6)};
    w.out += big_endian ? "MM" : "II";
    w.put16(42);
    w.put32(8); // the first directory follows the header
    w.put16(uint16_t(before + 1));
    for (int i = 0; i < before; ++i) {
        // Tags must ascend, so `before` can be at most 3 (0x010F to 0x0111); a fourth would itself
        // be 0x0112.
        w.entry(uint16_t(0x010F + i), 7); // make, model, ...
    }
    w.entry(0x0112, value, type);
    w.put32(0); // no further directory
    return w.out;
}

std::string with_app1(const std::string& jpeg, const std::string& payload)
{
    // The length counts its own two bytes but not the marker, which limits the payload to 65533
    // bytes.
    size_t length = payload.size() + 2;
    std::string segment = "\xFF\xE1";
    segment += char(length >> 8 & 0xFF);
    segment += char(length & 0xFF);
    return jpeg.substr(0, 2) + segment + payload + jpeg.substr(2);
}

std::string tiff_payload(uint16_t value, bool big_endian, int before, uint16_t type)
{
    // Offsets count from the byte order mark, so they still hold once the prefix is cut.
    return exif_payload(value, big_endian, before, type).substr(6);
}

std::string with_exif_chunk(const std::string& png, const std::string& exif)
{
    const size_t after_ihdr = 8 + 8 + 13 + 4; // signature, then IHDR's length, type, data, CRC
    std::string body = "eXIf" + exif;
    std::string chunk;
    put_be32(chunk, uint32_t(exif.size()));
    chunk += body;
    put_be32(chunk, png_crc(body));
    return png.substr(0, after_ihdr) + chunk + png.substr(after_ihdr);
}

std::string with_webp_exif(const std::string& webp, int width, int height, const std::string& exif)
{
    std::string chunks = webp.substr(RIFF_HEADER);
    if (chunks.compare(0, 4, "VP8X") == 0) {
        // The flags byte follows the chunk's 4-byte type and 4-byte size; its other flags are
        // kept.
        chunks[8] = char(uint8_t(chunks[8]) | VP8X_EXIF);
    } else {
        std::string vp8x(1, char(VP8X_EXIF));
        vp8x += std::string(3, '\0');
        // Dimensions are stored less one in three bytes: 640 becomes 7F 02 00.
        put_le(vp8x, uint32_t(width - 1), 3);
        put_le(vp8x, uint32_t(height - 1), 3);
        chunks = riff_chunk("VP8X", vp8x) + chunks;
    }
    chunks += riff_chunk("EXIF", exif);
    std::string out = "RIFF";
    // The RIFF size covers "WEBP" and the chunks, not the eight bytes before them.
    put_le(out, uint32_t(chunks.size() + 4), 4);
    out += "WEBP" + chunks;
    return out;
}
