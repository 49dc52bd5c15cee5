// The canvas sizes of HEIF grid and overlay items, and whether an AV1
// picture has no data at all, read from the file's
// boxes: meta holds iinf (each item's type), iloc (where its data lies, in
// the file or in meta's idat) and idat. Every field is read within the box
// that holds it; a field that cannot be read ends the search.
#include "readers/detail/heif_canvas.h"
#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// More boxes in one box or items than this: the file is not one a camera
// or an editor writes. Too many items make the picture too big; too many
// boxes end the search.
constexpr uint64_t MAX_ENTRIES = 4096;

struct Box {
    uint64_t body; // the first byte after the header
    uint64_t end;
    char type[4];
};

// The big-endian field of `bytes` bytes (0..8) at `at`, which must lie
// before `limit`.
bool field(PictureFile& f, uint64_t at, uint64_t bytes, uint64_t limit, uint64_t* value)
{
    uint8_t b[8];
    if (bytes > 8 || at > limit || limit - at < bytes || !seek_picture_file(f, at) ||
        read_picture_file(f, b, bytes) != bytes) {
        return false;
    }
    *value = 0;
    for (uint64_t i = 0; i < bytes; i++) {
        *value = *value << 8 | b[i];
    }
    return true;
}

bool box_at(PictureFile& f, uint64_t at, uint64_t limit, Box* box)
{
    uint64_t size = 0;
    uint64_t type = 0;
    uint64_t header = 8;
    if (!field(f, at, 4, limit, &size) || !field(f, at + 4, 4, limit, &type)) {
        return false;
    }
    if (size == 1) {
        header = 16;
        if (!field(f, at + 8, 8, limit, &size)) {
            return false;
        }
    } else if (size == 0) {
        size = limit - at;
    }
    if (size < header || size > limit - at) {
        return false;
    }
    box->body = at + header;
    box->end = at + size;
    for (int i = 0; i < 4; i++) {
        box->type[i] = char(type >> (24 - 8 * i));
    }
    return true;
}

// The first box of that type among those from `at` to `end`.
bool find_box(PictureFile& f, uint64_t at, uint64_t end, const char* type, Box* found)
{
    for (uint64_t n = 0; at < end && n < MAX_ENTRIES; n++) {
        if (!box_at(f, at, end, found)) {
            return false;
        }
        if (std::memcmp(found->type, type, 4) == 0) {
            return true;
        }
        at = found->end;
    }
    return false;
}

struct Meta {
    Box box;
    uint64_t children; // after its version and flags
};

// An item of type grid or iovl, and where its data starts and the end of
// the box or file it lies in; or an AV1 picture (av01), and how long its
// data is.
struct Composed {
    uint64_t id;
    bool grid;
    bool placed;
    uint64_t at;
    uint64_t limit;
    bool av1 = false;
    uint64_t length = 0;
};

// The items whose type is grid or iovl, as iinf lists them: CANVAS_READ,
// CANVAS_TOO_MANY, or CANVAS_DAMAGED when iinf cannot be read.
int composed_items(PictureFile& f, const Meta& meta, std::vector<Composed>* items)
{
    Box iinf{};
    uint64_t version = 0;
    if (!find_box(f, meta.children, meta.box.end, "iinf", &iinf) ||
        !field(f, iinf.body, 1, iinf.end, &version)) {
        return CANVAS_DAMAGED;
    }
    uint64_t at = iinf.body + 4 + (version == 0 ? 2 : 4);
    Box infe{};
    for (uint64_t n = 0; at < iinf.end; n++, at = infe.end) {
        uint64_t infe_version = 0;
        if (n == MAX_ENTRIES) {
            return CANVAS_TOO_MANY;
        }
        if (!box_at(f, at, iinf.end, &infe) || !field(f, infe.body, 1, infe.end, &infe_version)) {
            return CANVAS_DAMAGED;
        }
        uint64_t id_bytes = infe_version == 2 ? 2 : 4;
        uint64_t id = 0;
        uint64_t type = 0;
        if (std::memcmp(infe.type, "infe", 4) != 0 || infe_version < 2) {
            continue;
        }
        if (!field(f, infe.body + 4, id_bytes, infe.end, &id) ||
            !field(f, infe.body + 4 + id_bytes + 2, 4, infe.end, &type)) {
            return CANVAS_DAMAGED;
        }
        bool grid = type == 0x67726964;   // "grid"
        if (grid || type == 0x696F766C) { // "iovl"
            items->push_back(Composed{id, grid, false, 0, 0});
        } else if (type == 0x61763031) { // "av01"
            items->push_back(Composed{id, false, false, 0, 0, true});
        }
    }
    return CANVAS_READ;
}

struct IlocLayout {
    uint64_t version, offset_size, length_size, base_size, index_size;
};

// Data of a length the file does not state.
constexpr uint64_t LENGTH_UNSTATED = UINT64_MAX;

// One item entry of iloc at `at`: its id, its data's first byte and the
// length of all its extents.
bool read_location(PictureFile& f, const IlocLayout& l, const Box& iloc, uint64_t* at, uint64_t* id,
                   uint64_t* method, uint64_t* start, uint64_t* length)
{
    uint64_t id_bytes = l.version < 2 ? 2 : 4;
    uint64_t base = 0;
    uint64_t extents = 0;
    uint64_t first = 0;
    *method = 0;
    if (!field(f, *at, id_bytes, iloc.end, id)) {
        return false;
    }
    *at += id_bytes;
    if (l.version == 1 || l.version == 2) {
        if (!field(f, *at, 2, iloc.end, method)) {
            return false;
        }
        *method &= 15;
        *at += 2;
    }
    *at += 2; // the data reference
    if (!field(f, *at, l.base_size, iloc.end, &base) ||
        !field(f, *at + l.base_size, 2, iloc.end, &extents)) {
        return false;
    }
    *at += l.base_size + 2;
    *length = l.length_size == 0 ? LENGTH_UNSTATED : 0;
    for (uint64_t e = 0; e < extents; e++) {
        uint64_t offset = 0;
        uint64_t extent = 0;
        *at += l.index_size;
        if (!field(f, *at, l.offset_size, iloc.end, &offset) ||
            !field(f, *at + l.offset_size, l.length_size, iloc.end, &extent)) {
            return false;
        }
        first = e == 0 ? offset : first;
        *length = extent > LENGTH_UNSTATED - *length ? LENGTH_UNSTATED : *length + extent;
        *at += l.offset_size + l.length_size;
    }
    *start = base + first;
    return extents > 0 && *at <= iloc.end;
}

// Where the composed items' data lies: at a file offset (construction
// method 0) or in meta's idat (method 1), and how long an AV1 picture's is.
// CANVAS_READ when every composed one was found, CANVAS_TOO_MANY, or
// CANVAS_DAMAGED.
int place_items(PictureFile& f, const Meta& meta, std::vector<Composed>* items)
{
    Box iloc{};
    uint64_t sizes = 0;
    uint64_t more = 0;
    IlocLayout l{};
    if (!find_box(f, meta.children, meta.box.end, "iloc", &iloc) ||
        !field(f, iloc.body, 1, iloc.end, &l.version) ||
        !field(f, iloc.body + 4, 1, iloc.end, &sizes) ||
        !field(f, iloc.body + 5, 1, iloc.end, &more)) {
        return CANVAS_DAMAGED;
    }
    l.offset_size = sizes >> 4;
    l.length_size = sizes & 15;
    l.base_size = more >> 4;
    l.index_size = l.version == 1 || l.version == 2 ? more & 15 : 0;
    // libheif reads a field of another size as 0 (an empty extent).
    for (uint64_t size : {l.offset_size, l.length_size, l.base_size, l.index_size}) {
        if (size != 0 && size != 4 && size != 8) {
            return CANVAS_DAMAGED;
        }
    }
    uint64_t count_bytes = l.version < 2 ? 2 : 4;
    uint64_t count = 0;
    if (!field(f, iloc.body + 6, count_bytes, iloc.end, &count)) {
        return CANVAS_DAMAGED;
    }
    if (count > MAX_ENTRIES) {
        return CANVAS_TOO_MANY;
    }
    Box idat{};
    bool has_idat = find_box(f, meta.children, meta.box.end, "idat", &idat);
    uint64_t at = iloc.body + 6 + count_bytes;
    for (uint64_t n = 0; n < count; n++) {
        uint64_t id = 0;
        uint64_t method = 0;
        uint64_t start = 0;
        uint64_t length = 0;
        if (!read_location(f, l, iloc, &at, &id, &method, &start, &length)) {
            return CANVAS_DAMAGED;
        }
        auto item = std::find_if(items->begin(), items->end(),
                                 [id](const Composed& c) { return c.id == id; });
        if (item == items->end()) {
            continue;
        }
        if (item->av1) {
            item->placed = true;
            item->length = length;
        } else if (method == 0) {
            *item = Composed{id, item->grid, true, start, f.size};
        } else if (method == 1 && has_idat && start <= idat.end - idat.body) {
            *item = Composed{id, item->grid, true, idat.body + start, idat.end};
        } else {
            return CANVAS_DAMAGED;
        }
    }
    bool all = std::all_of(items->begin(), items->end(),
                           [](const Composed& c) { return c.av1 || c.placed; });
    return all ? CANVAS_READ : CANVAS_DAMAGED;
}

// A grid: version, flags, rows and columns less one, then the width and
// height; an overlay: version, flags, four fill values, width and height.
// Both are 32-bit when bit 0 of the flags is set, else 16-bit.
bool canvas_pixels(PictureFile& f, const Composed& c, uint64_t* pixels)
{
    uint64_t flags = 0;
    uint64_t width = 0;
    uint64_t height = 0;
    if (!field(f, c.at + 1, 1, c.limit, &flags)) {
        return false;
    }
    uint64_t size = flags & 1 ? 4 : 2;
    uint64_t at = c.at + (c.grid ? 4 : 10);
    if (!field(f, at, size, c.limit, &width) || !field(f, at + size, size, c.limit, &height)) {
        return false;
    }
    *pixels = width * height;
    return true;
}

int largest_canvas(PictureFile& f, uint64_t* pixels)
{
    *pixels = 0;
    Meta meta{};
    std::vector<Composed> items;
    if (!find_box(f, 0, f.size, "meta", &meta.box)) {
        return CANVAS_READ;
    }
    meta.children = meta.box.body + 4;
    int listed = composed_items(f, meta, &items);
    if (listed == CANVAS_TOO_MANY) {
        return listed;
    }
    if (listed != CANVAS_READ || items.empty()) {
        return CANVAS_READ;
    }
    bool composed =
        std::any_of(items.begin(), items.end(), [](const Composed& c) { return !c.av1; });
    if (int placed = place_items(f, meta, &items); placed != CANVAS_READ) {
        // An AV1 picture whose data cannot be told is not decoded.
        return composed || placed == CANVAS_TOO_MANY ? placed : CANVAS_NO_DATA;
    }
    for (const Composed& c : items) {
        uint64_t canvas = 0;
        if (c.av1) {
            if (c.placed && (c.length == 0 || c.length == LENGTH_UNSTATED)) {
                return CANVAS_NO_DATA;
            }
            continue;
        }
        if (!canvas_pixels(f, c, &canvas)) {
            return CANVAS_DAMAGED;
        }
        *pixels = std::max(*pixels, canvas);
    }
    return CANVAS_READ;
}

} // namespace

int heif_largest_canvas(PictureFile& f, uint64_t* pixels)
{
    uint32_t position = f.position;
    int readable = largest_canvas(f, pixels);
    seek_picture_file(f, position);
    return readable;
}
