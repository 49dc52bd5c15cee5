#include "panels/pic_fixture.h"
#include "host/headless.h"
#include "panels/detail/pic_list.h"
#include "panels/pic_panel.h"
#include "platform/dos.h"
#include "platform/memory.h"
#include "readers/input_buffer.h"
#include "shell/dos_handlers.h"
#include "shell/globals.h"
#include "support/group_files.h"
#include <cstring>
#include <filesystem>

void PicPanelTest::SetUp()
{
    MachineTest::SetUp();
    start_text_ui();
    ASSERT_TRUE(alloc_pixel_block());
    ASSERT_TRUE(alloc_input_buffer());
    group = OpenGroup{};
    strcpy(group_path, "C:");
    start_dir_name[0] = 0;
    install_text_error_handler();
    take_critical_error();
    waited_screens.clear();
    pending_answers.clear();
}

void PicPanelTest::TearDown()
{
    close_group();
    MachineTest::TearDown();
}

int PicPanelTest::press(int key)
{
    int cursor = pic_list.cursor, top = pic_list.top, count = pic_list.count;
    int code = pic_panel_keys(key, &cursor, &top, &count);
    EXPECT_EQ(count, pic_list.count);
    return code;
}

void PicPanelTest::move_to(int cursor, int top)
{
    pic_list.cursor = cursor;
    pic_list.top = top;
}

std::vector<std::string> PicPanelTest::rows() const
{
    std::vector<std::string> out;
    for (int i = 0; i < pic_list.count; ++i) {
        out.push_back(pic_row_text(i));
    }
    return out;
}

std::vector<std::string> PicPanelTest::names() const
{
    std::vector<std::string> out;
    for (int i = 0; i < pic_list.count; ++i) {
        out.push_back(pic_entry(i).name);
    }
    return out;
}

std::vector<int> PicPanelTest::marks() const
{
    return std::vector<int>(pic_list.marks, pic_list.marks + pic_list.count);
}

void PicPanelTest::answer_waits(std::vector<int> answers)
{
    pending_answers = std::move(answers);
    headless_on_wait([this] {
        waited_screens.push_back(headless_screen());
        if (!pending_answers.empty()) {
            headless_key(pending_answers.front());
            pending_answers.erase(pending_answers.begin());
        }
    });
}

void PicPanelTest::write_group(const std::string& name, uint8_t width, uint8_t height,
                               uint16_t count)
{
    GroupHeader h = test_group_header(GROUP_GRAY, width, height, count);
    std::string record = miv_record(h, test_miv_header("old.gif", "OLD"), '\x40');
    write_file(name + ".grp", group_file(h, [&](int) { return record; }));
}

namespace {

void put_word(std::string* out, int value)
{
    out->push_back(char(value & 0xFF));
    out->push_back(char(value >> 8));
}

// LSB-first packing of 3-bit codes into sub-blocks.
struct CodeWriter {
    std::string bytes;
    uint32_t bits = 0;
    int count = 0;
    void put(int code)
    {
        bits |= uint32_t(code) << count;
        count += 3;
        while (count >= 8) {
            bytes.push_back(char(bits & 0xFF));
            bits >>= 8;
            count -= 8;
        }
    }
    std::string blocks()
    {
        if (count > 0) {
            bytes.push_back(char(bits & 0xFF));
        }
        std::string out;
        for (size_t at = 0; at < bytes.size(); at += 255) {
            std::string part = bytes.substr(at, 255);
            out.push_back(char(part.size()));
            out += part;
        }
        out.push_back(0);
        return out;
    }
};

} // namespace

std::string make_gif(int width, int height)
{
    std::string gif = "GIF87a";
    put_word(&gif, width);
    put_word(&gif, height);
    gif += std::string("\x81\x00\x00", 3); // a global table of four colours
    gif += std::string("\x00\x00\x00\xFF\x00\x00\x00\xFF\x00\xFF\xFF\xFF", 12);
    gif.push_back(',');
    put_word(&gif, 0);
    put_word(&gif, 0);
    put_word(&gif, width);
    put_word(&gif, height);
    gif.push_back(0);
    gif.push_back(2); // minimum code size: codes of 3 bits, clear 4, end 5
    // Two pixels after each clear code add one table entry at most, so the
    // code width never grows.
    CodeWriter codes;
    long pixels = long(width) * height;
    for (long i = 0; i < pixels; ++i) {
        if (i % 2 == 0) {
            codes.put(4);
        }
        codes.put(int((i % width) / 4 % 4));
    }
    codes.put(5);
    gif += codes.blocks();
    gif.push_back(';');
    return gif;
}
