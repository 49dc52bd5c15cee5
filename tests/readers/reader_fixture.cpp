/*
 * Gives the reader tests a machine with an input buffer and an Enter key for every wait, and
 * collects decoded rows in one global `capture` that tests reset between decodes.
 */
#include "reader_fixture.h"
#include "host/headless.h"
#include "readers/input_buffer.h"
#include "textui/keys.h"
#include <fstream>
#include <sstream>

Capture capture;

// The row that reaches the limit is still kept: with `stop_after` 2 the second row is stored, then
// `stop_code` is returned.
int capture_sink(uint8_t* row, uint16_t length)
{
    capture.rows.emplace_back(row, row + length);
    if (capture.stop_after >= 0 && int(capture.rows.size()) >= capture.stop_after) {
        return capture.stop_code;
    }
    return 1;
}

void ReaderTest::SetUp()
{
    MachineTest::SetUp();
    ASSERT_EQ(alloc_input_buffer(), 1);
    headless_on_wait([] { headless_key(KEY_ENTER); });
    capture = Capture{};
    headless_take_stdout();
}

void ReaderTest::TearDown()
{
    headless_on_wait(nullptr);
    free_input_buffer();
    MachineTest::TearDown();
}

std::string ReaderTest::messages()
{
    return headless_take_stdout();
}

std::string host_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string damaged(const std::string& good, uint32_t& r, int count, size_t from)
{
    std::string bytes = good;
    for (int k = 0; k < count; k++) {
        r = r * 1103515245u + 12345u;
        // `from` must be below the size, since the remainder divides by the bytes after it.
        bytes[from + (r >> 8) % (bytes.size() - from)] = char(r >> 24);
    }
    return bytes;
}
