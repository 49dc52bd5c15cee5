/*
 * Puts up the text screen, pixel block and input buffer that the PIC panel works with, then clears
 * the open group and the remembered directory name so that a test starts without either. Keys go
 * straight to the panel's handler through press, while rows, names and marks copy the shared
 * pic_list out as vectors for comparison.
 */
#include "panels/pic_fixture.h"
#include "host/headless.h"
#include "miv/making_ahead.h"
#include "panels/detail/pic_state.h"
#include "panels/pic_panel.h"
#include "platform/dos.h"
#include "readers/input_buffer.h"
#include "setup/setup_options.h"
#include "store/group_store.h"
#include "support/gif_encoder.h"
#include "support/group_files.h"
#include "textui/dos_handlers.h"
#include <cstring>

void PicPanelTest::SetUp()
{
    GroupFileTest::SetUp();
    record = numbered_record;
    start_text_ui();
    ASSERT_TRUE(alloc_pixel_block());
    ASSERT_TRUE(alloc_input_buffer());
    group = OpenGroup{};
    strcpy(group_path, "C:");
    start_dir_name[0] = 0;
    install_text_error_handler();
    take_critical_error();
}

void PicPanelTest::TearDown()
{
    // The wait hook goes first: tests install lambdas that capture their own locals by reference,
    // and those are gone by now.
    headless_on_wait(nullptr);
    close_group();
    GroupFileTest::TearDown();
}

int PicPanelTest::press(int key)
{
    // The handler gets copies; only what it stores in pic_list itself outlasts the call, and the
    // count must agree in both.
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
    out.reserve(size_t(pic_list.count));
    for (int i = 0; i < pic_list.count; ++i) {
        out.push_back(pic_row_text(i));
    }
    return out;
}

std::vector<std::string> PicPanelTest::names() const
{
    std::vector<std::string> out;
    out.reserve(size_t(pic_list.count));
    for (int i = 0; i < pic_list.count; ++i) {
        out.push_back(pic_entry(i).name);
    }
    return out;
}

std::vector<int> PicPanelTest::marks() const
{
    return std::vector<int>(pic_list.marks, pic_list.marks + pic_list.count);
}

void PicWorkersTest::SetUp()
{
    PicPanelTest::SetUp();
    setup.keep_aspect = 1;
    set_making_workers(GetParam());
}

void PicWorkersTest::TearDown()
{
    set_making_workers(0);
    PicPanelTest::TearDown();
}

std::string make_gif(int width, int height)
{
    GifPicture gif;
    gif.width = uint16_t(width);
    gif.height = uint16_t(height);
    gif.min_code_size = 2;
    gif.global_table = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {255, 255, 255}};
    gif.clear_every = 2;
    for (long i = 0; i < long(width) * height; ++i) {
        // Stripes four columns wide: columns 0 to 3 take colour 0, 4 to 7 colour 1, and column 16
        // starts again at 0.
        gif.pixels.push_back(uint8_t((i % width) / 4 % 4));
    }
    return encode_gif(gif);
}
