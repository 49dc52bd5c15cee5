// A machine with the text screen up, a PixelBlock, group files at C: and the
// PIC panel drawn over the test's own directory tree.
#pragma once
#include "support/group_files.h"
#include "support/screen.h"
#include <string>
#include <vector>

class PicPanelTest : public GroupFileTest {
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
    std::vector<Screen> screens; // kept by keep_screens
};

// The same, run with the parameter's count of workers making MIVs (1 makes
// each in its turn), pictures made keeping their aspect ratio.
class PicWorkersTest : public PicPanelTest, public ::testing::WithParamInterface<int> {
  protected:
    void SetUp() override;
    void TearDown() override;
};

// A GIF picture of width x height in four colours (stripes), written with
// short LZW runs between clear codes.
std::string make_gif(int width, int height);
