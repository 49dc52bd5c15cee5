// Hostile group files through the store. The input is opened and every
// record read (which must change nothing); a copy then loses one record and
// gains one. Afterwards the copy's length agrees with its count, the
// records kept are the ones that were there, and the new one is last.
#include "fuzz_machine.h"
#include "graphics/video_modes.h"
#include "platform/para_block.h"
#include "store/group_store.h"
#include <cstring>
#include <vector>

namespace {

uint16_t raw_seg;

using Record = std::string;

Record raw_record()
{
    return Record(reinterpret_cast<const char*>(far_ptr(raw_seg)), group.record_size);
}

// Every read of the open group, in range and out of it.
void read_everything()
{
    int count = group.header.miv_count;
    for (int n = -1; n <= count; n++) {
        get_miv_header(n);
        get_record(n);
        get_raw_record(n, raw_seg);
    }
}

// The records that can be read whole, in order, up to the first that cannot.
std::vector<Record> whole_records()
{
    std::vector<Record> records;
    for (int n = 0; n < group.header.miv_count && get_raw_record(n, raw_seg); n++) {
        records.push_back(raw_record());
    }
    return records;
}

// The record put_record(-1) appends: a header and pixels of its own.
Record prepare_new_record()
{
    memset(&current_header, 0, sizeof current_header);
    strcpy(current_header.pic_name, "new.gif");
    strcpy(current_header.disk_name, "FUZZDISK");
    memset(pixel_block, 0xA5, group.pixel_bytes);
    Record r(reinterpret_cast<const char*>(&current_header), MIV_HEADER_SIZE);
    r.append(group.pixel_bytes, char(0xA5));
    return r;
}

Record record_in(const std::string& file, int n, uint32_t size)
{
    return file.substr(GROUP_HEADER_SIZE + size_t(n) * size, size);
}

void change_copy(const uint8_t* data, size_t size)
{
    fuzz::write_file("copy.grp", data, size);
    if (!open_group("COPY")) {
        fuzz::fail("a copy of an opened group does not open");
    }
    std::vector<Record> before = whole_records();
    int count = group.header.miv_count;
    bool all_whole = int(before.size()) == count;
    int victim = count > 0 ? data[size - 1] % count : 0;
    bool deleted = count > 0 && delete_record(victim);
    if (count > 0 && all_whole && !deleted) {
        fuzz::fail("delete_record failed though every record was whole");
    }
    Record added = prepare_new_record();
    bool appended = put_record(-1);
    GroupHeader header = group.header;
    uint32_t record_size = group.record_size;
    close_group();

    std::string file = fuzz::read_file("copy.grp");
    if (file.size() != GROUP_HEADER_SIZE + uint64_t(header.miv_count) * record_size) {
        fuzz::fail("the group file's length disagrees with its header");
    }
    // The display mode lowered at opening, and a count lowered to the whole
    // records there, reach the file only with a header rewrite, which a
    // failed append does not make.
    GroupHeader on_disk;
    memcpy(&on_disk, file.data(), GROUP_HEADER_SIZE);
    on_disk.display_mode = header.display_mode;
    if (!deleted && !appended) {
        on_disk.miv_count = header.miv_count;
    }
    if (memcmp(&on_disk, &header, GROUP_HEADER_SIZE) != 0) {
        fuzz::fail("the header in the file is not the header in memory");
    }
    int kept = count > 0 ? count - 1 : 0;
    if (header.miv_count != kept + (appended ? 1 : 0)) {
        fuzz::fail("miv_count is not one less and one more");
    }
    // Records in front of the deleted one stay; those behind it move down
    // when the deletion succeeded.
    for (int n = 0; n < victim && n < int(before.size()); n++) {
        if (record_in(file, n, record_size) != before[n]) {
            fuzz::fail("a record in front of the deleted one changed");
        }
    }
    for (int n = victim; deleted && n < kept && n + 1 < int(before.size()); n++) {
        if (record_in(file, n, record_size) != before[n + 1]) {
            fuzz::fail("a record behind the deleted one did not move down whole");
        }
    }
    if (appended && record_in(file, header.miv_count - 1, record_size) != added) {
        fuzz::fail("the appended record is not the last");
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::set_up();
    detect_video_modes(false);
    any_hicolor = true;
    if (!alloc_para_block(MAX_RECORD_SIZE, &raw_seg)) {
        abort();
    }
    fuzz::baseline().far_left = far_core_left();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::write_file("fuzz.grp", data, size);
    if (open_group("FUZZ")) {
        read_everything();
        close_group();
        if (fuzz::read_file("fuzz.grp") != std::string(reinterpret_cast<const char*>(data), size)) {
            fuzz::fail("reading a group changed its file");
        }
        change_copy(data, size);
    }
    fuzz::check_clean();
    return 0;
}
