// Two programs on one group: each change is made under the file's lock and
// from what the file holds then, so every MIV is added or refused with a
// message, and no record is lost, doubled or left zero. Two store states in
// one process take turns (each with its own handle), and two processes
// change the group at once.
#include "host/headless.h"
#include "platform/dos.h"
#include "store/group_fixture.h"
#include "store/group_store.h"
#include "textui/keys.h"
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const GroupHeader FOUR = group_header(GROUP_GRAY, 72, 54, 4);

enum class Op { ADD, DELETE_SECOND, MOVE_FIRST_LAST, SETTINGS };

// One program's store: its open group (handle, header, list) and name.
struct Program {
    OpenGroup group{};
    char name[13] = {};
    int number; // of the MIV it adds; 10 more is the X displacement it sets
};

} // namespace

class TwoProgramsTest : public GroupTest {
  protected:
    void SetUp() override
    {
        GroupTest::SetUp();
        start_text_ui();
        one.group = two.group = OpenGroup{};
        active = nullptr;
        headless_on_wait([this] {
            shown += headless_screen();
            headless_key(KEY_ENTER);
        });
        write_group("g.grp", FOUR);
        for (Program* p : {&one, &two}) {
            as(*p);
            ASSERT_TRUE(open_group("g"));
            bool in_place = false;
            ASSERT_TRUE(read_group_list(&in_place));
        }
        shown.clear();
    }
    void TearDown() override
    {
        headless_on_wait(nullptr);
        GroupTest::TearDown();
    }

    // The store becomes p's; the one it was goes back to its program.
    void as(Program& p)
    {
        if (active) {
            active->group = group;
            memcpy(active->name, open_group_name, sizeof active->name);
        }
        group = p.group;
        memcpy(open_group_name, p.name, sizeof open_group_name);
        active = &p;
    }

    bool run(Program& p, Op op)
    {
        as(p);
        switch (op) {
        case Op::ADD:
            prepare_record(FOUR, p.number);
            return put_record(-1);
        case Op::DELETE_SECOND:
            return delete_record(1);
        case Op::MOVE_FIRST_LAST: {
            const int16_t order[] = {1, 2, 3, 0};
            return rewrite_records(order, 4, 0);
        }
        case Op::SETTINGS: {
            GroupHeader edited = group.header;
            edited.x_displacement = uint8_t(p.number + 10);
            return write_group_settings(edited);
        }
        }
        return false;
    }

    Program one{{}, {}, 10};
    Program two{{}, {}, 11};
    Program* active = nullptr;
    std::string shown; // every screen a message box showed
};

// The second program changes the group from what it read before the first
// changed it: appends and changes that need only the count take the file's;
// a deletion or a move whose records moved is refused, naming the group.
TEST_F(TwoProgramsTest, EachOrderOfTwoChangesKeepsEveryRecordOnce)
{
    struct Order {
        const char* what;
        Op first, second;
        bool second_done;
        std::vector<int> after;
        int x_displacement;
    };
    const Order orders[] = {
        {"add, add", Op::ADD, Op::ADD, true, {0, 1, 2, 3, 10, 11}, 10},
        {"add, then delete", Op::ADD, Op::DELETE_SECOND, true, {0, 2, 3, 10}, 10},
        {"delete, then add", Op::DELETE_SECOND, Op::ADD, true, {0, 2, 3, 11}, 10},
        {"move, then add", Op::MOVE_FIRST_LAST, Op::ADD, true, {1, 2, 3, 0, 11}, 10},
        {"add, then move", Op::ADD, Op::MOVE_FIRST_LAST, true, {1, 2, 3, 0, 10}, 10},
        {"delete, then delete", Op::DELETE_SECOND, Op::DELETE_SECOND, false, {0, 2, 3}, 10},
        {"move, then delete", Op::MOVE_FIRST_LAST, Op::DELETE_SECOND, false, {1, 2, 3, 0}, 10},
        {"delete, then move", Op::DELETE_SECOND, Op::MOVE_FIRST_LAST, false, {0, 2, 3}, 10},
        {"settings, then add", Op::SETTINGS, Op::ADD, true, {0, 1, 2, 3, 11}, 20},
        {"add, then settings", Op::ADD, Op::SETTINGS, true, {0, 1, 2, 3, 10}, 21},
        {"delete, then settings", Op::DELETE_SECOND, Op::SETTINGS, true, {0, 2, 3}, 21},
        {"settings, then settings", Op::SETTINGS, Op::SETTINGS, false, {0, 1, 2, 3}, 20},
    };
    for (const Order& o : orders) {
        SCOPED_TRACE(o.what);
        TearDown();
        SetUp();
        EXPECT_TRUE(run(one, o.first));
        EXPECT_EQ(run(two, o.second), o.second_done);
        EXPECT_EQ(record_numbers("g.grp"), o.after);
        EXPECT_TRUE(valid_group("g.grp"));
        EXPECT_EQ(int(header_in("g.grp").x_displacement), o.x_displacement);
        EXPECT_EQ(shown.find("Group g was changed by another program") != std::string::npos,
                  !o.second_done);
        EXPECT_EQ(shown.find("Can't update group"), std::string::npos);
        // Read again, the group is what the file holds.
        bool in_place = false;
        ASSERT_TRUE(read_group_list(&in_place));
        EXPECT_EQ(int(group.header.miv_count), int(o.after.size()));
        EXPECT_EQ(memcmp(&group.file_header, read_file("g.grp").data(), GROUP_HEADER_SIZE), 0);
    }
}

// While another program holds the group (in the middle of a change of its
// own), every change is refused with a message naming the group, and the
// file is left as it was; once it lets go, the change is made.
TEST_F(TwoProgramsTest, AGroupHeldElsewhereIsRefusedNamingIt)
{
    dos_set_sharing_retry(0, 0);
    uint16_t other = 0;
    ASSERT_EQ(dos_open("C:\\g.grp", DOS_OPEN_READWRITE, &other), DOS_OK);
    ASSERT_EQ(dos_lock(other, 0, DOS_WHOLE_FILE), DOS_OK);
    std::string before = read_file("g.grp");
    for (Op op : {Op::ADD, Op::DELETE_SECOND, Op::MOVE_FIRST_LAST, Op::SETTINGS}) {
        SCOPED_TRACE(int(op));
        shown.clear();
        EXPECT_FALSE(run(one, op));
        EXPECT_TRUE(change_refused());
        EXPECT_NE(shown.find("Another program is changing group g"), std::string::npos);
        EXPECT_EQ(read_file("g.grp"), before);
    }
    dos_unlock(other, 0, DOS_WHOLE_FILE);
    EXPECT_TRUE(run(one, Op::ADD));
    EXPECT_FALSE(change_refused());
    EXPECT_EQ(record_numbers("g.grp"), (std::vector<int>{0, 1, 2, 3, 10}));
    dos_close(other);
}

namespace {

// The test record number of a listed MIV (pic<n>.gif), or -1.
int listed_number(const MivHeader& m)
{
    int n = -1;
    return sscanf(m.pic_name, "pic%d.gif", &n) == 1 ? n : -1;
}

} // namespace

// Two processes on one group at once, each adding MIVs of its own numbers
// and deleting some of them again, every change read from the list it read
// last. What each reports done is exactly what the file holds afterwards.
TEST_F(TwoProgramsTest, TwoProcessesChangingAtOnceLoseNothing)
{
    for (Program* p : {&one, &two}) {
        as(*p);
        close_group();
    }
    constexpr int CHANGES = 40;
    int pipes[2][2];
    pid_t children[2];
    for (int c = 0; c < 2; c++) {
        ASSERT_EQ(pipe(pipes[c]), 0);
        children[c] = fork();
        ASSERT_GE(children[c], 0);
        if (children[c] != 0) {
            close(pipes[c][1]);
            continue;
        }
        // A program of its own: its own handle, lock and list.
        group = OpenGroup{};
        FILE* report = fdopen(pipes[c][1], "w");
        int base = 100 * (c + 1);
        if (!open_group("g")) {
            _exit(2);
        }
        for (int i = 0; i < CHANGES; i++) {
            bool in_place = false;
            read_group_list(&in_place);
            if (i % 3 == 2) {
                int place = -1;
                for (int k = 0; k < group.listed.count; k++) {
                    int n = listed_number(group.listed.records[k]);
                    place = n >= base && n < base + 100 ? k : place;
                }
                if (place >= 0) {
                    int n = listed_number(group.listed.records[place]);
                    bool deleted = delete_record(place);
                    fprintf(report, "%c %d\n", deleted ? 'D' : change_refused() ? 'R' : 'F', n);
                }
            } else {
                prepare_record(FOUR, base + i);
                bool added = put_record(-1);
                fprintf(report, "%c %d\n", added ? 'A' : change_refused() ? 'R' : 'F', base + i);
            }
        }
        fclose(report);
        _exit(0);
    }
    std::multiset<int> expected{0, 1, 2, 3};
    int refused = 0, added = 0;
    for (int c = 0; c < 2; c++) {
        FILE* report = fdopen(pipes[c][0], "r");
        char kind;
        int n;
        while (fscanf(report, " %c %d", &kind, &n) == 2) {
            EXPECT_NE(kind, 'F') << "a change of " << n << " failed";
            if (kind == 'A') {
                expected.insert(n);
                added++;
            } else if (kind == 'D') {
                auto it = expected.find(n);
                ASSERT_NE(it, expected.end()) << n << " deleted twice";
                expected.erase(it);
            } else {
                refused++;
            }
        }
        fclose(report);
        int status = -1;
        waitpid(children[c], &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    std::vector<int> numbers = record_numbers("g.grp");
    EXPECT_EQ(std::multiset<int>(numbers.begin(), numbers.end()), expected)
        << added << " added, " << refused << " refused";
    EXPECT_TRUE(valid_group("g.grp"));
    EXPECT_GT(added, 0);
}
