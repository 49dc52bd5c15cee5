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
        put16(big_endian ? v >> 16 : v & 0xFFFF);
        put16(big_endian ? v & 0xFFFF : v >> 16);
    }
    // A directory entry of one short, or of one long (signed or not).
    void entry(uint16_t tag, uint16_t value, uint16_t type = EXIF_SHORT)
    {
        put16(tag);
        put16(type);
        put32(1);
        if (type == EXIF_SHORT) {
            put16(value);
            put16(0);
        } else {
            put32(value);
        }
    }
};

} // namespace

std::string exif_payload(uint16_t value, bool big_endian, int before, uint16_t type)
{
    Writer w{big_endian, std::string("Exif\0\0", 6)};
    w.out += big_endian ? "MM" : "II";
    w.put16(42);
    w.put32(8); // the first directory follows the header
    w.put16(uint16_t(before + 1));
    for (int i = 0; i < before; ++i) {
        w.entry(uint16_t(0x010F + i), 7); // make, model, ...
    }
    w.entry(0x0112, value, type);
    w.put32(0); // no further directory
    return w.out;
}

std::string with_app1(const std::string& jpeg, const std::string& payload)
{
    size_t length = payload.size() + 2;
    std::string segment = "\xFF\xE1";
    segment += char(length >> 8 & 0xFF);
    segment += char(length & 0xFF);
    return jpeg.substr(0, 2) + segment + payload + jpeg.substr(2);
}
