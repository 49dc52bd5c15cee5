// A machine with the text screen up, a PixelBlock, group files at C: and the
// PIC panel drawn over the test's own directory tree.
#pragma once
#include "store/group_store.h"
#include "support/machine.h"
#include <string>
#include <vector>

class PicPanelTest : public MachineTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Sends one key to the panel's handler as the running list would.
    int press(int key);
    // Gives the list's cursor and top as the list box would leave them.
    void move_to(int cursor, int top = 0);
    // The list's rows as the panel draws them.
    std::vector<std::string> rows() const;
    std::vector<std::string> names() const;
    std::vector<int> marks() const;
    // Each time the program waits for a key: the screen is kept and the next
    // answer given; with no answer left the wait fails the test's run.
    void answer_waits(std::vector<int> answers);

    // A group file "name.grp" of a "gray" group with `count` records.
    void write_group(const std::string& name, uint8_t width, uint8_t height, uint16_t count);

    std::vector<std::string> waited_screens;
    std::vector<int> pending_answers;
};

// A GIF picture of width x height in four colours (stripes), written with
// short LZW runs between clear codes.
std::string make_gif(int width, int height);
