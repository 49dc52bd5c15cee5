// "Change drive": a choice of the drives that answer, then a first touch of
// the chosen one.
#include "panels/pic_panel.h"
#include "platform/dos.h"
#include "textui/dos_handlers.h"
#include "textui/messages.h"

namespace {

constexpr int DRIVE_COUNT = 26;
constexpr int MAX_DRIVE_CHOICES = 10; // what the choice prompt offers
constexpr int ITEM_LENGTH = 5;        // "  : /"

struct DriveChoices {
    char text[MAX_DRIVE_CHOICES * ITEM_LENGTH + 1];
    int drives[MAX_DRIVE_CHOICES];
    int count;
    int start; // the choice of the current drive, counted from 0
};

// The drives that answer, found by selecting each one and reading it back.
DriveChoices find_drives(int current)
{
    DriveChoices choices{};
    for (int drive = 0; drive < DRIVE_COUNT && choices.count < MAX_DRIVE_CHOICES; ++drive) {
        dos_select_drive(drive);
        if (dos_current_drive() != drive) {
            continue;
        }
        char* item = choices.text + size_t(choices.count) * ITEM_LENGTH;
        item[0] = ' ';
        item[1] = char('A' + drive);
        item[2] = ':';
        item[3] = ' ';
        item[4] = '/';
        if (drive == current) {
            choices.start = choices.count;
        }
        choices.drives[choices.count++] = drive;
    }
    dos_select_drive(current);
    return choices;
}

} // namespace

bool choose_drive()
{
    int current = dos_current_drive();
    for (;;) {
        DriveChoices choices = find_drives(current);
        int answer = choose("Choose new drive", choices.text, choices.start);
        if (answer == 0) {
            return false;
        }
        dos_select_drive(choices.drives[answer - 1]);
        take_critical_error(); // only a failure of this touch counts
        DosFindData found{};
        dos_find_first("*.*", 0, &found);
        if (!take_critical_error()) {
            return true;
        }
        dos_select_drive(current);
    }
}
