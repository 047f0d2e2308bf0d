// The display-manager record: the device table at its end, and disp_Ok's checks.
#include <gtest/gtest.h>
#include <stddef.h>
#include <string.h>
#include "draw/dmgr.h"

// Checks where the fields of the display-manager record lie and when disp_Ok accepts it. control
// is a stub with a recognisable result: set through dig_table and reached through dig_Control, it
// shows that dig_table is the record's own last field and not a copy. The record and its counter
// are globals that tests write directly, so they are zeroed again afterwards.
static int control(_dig_dcmsg, void*, void*) { return 5; }

TEST(Dmgr, DigTableIsTheRecordsLastField)
{
    EXPECT_EQ((void*)&dig_table, (void*)((char*)&curr_dmgrstruc + offsetof(_dmgr, dig)));
    EXPECT_EQ(offsetof(_dmgr, dig) + sizeof(_dig_struct), sizeof(_dmgr));
    dig_table.dControl = control;
    EXPECT_EQ(curr_dmgrstruc.dig.dControl, &control);
    EXPECT_EQ(dig_Control(0, nullptr, nullptr), 5);
    // Clearing the record clears the table with it, after which dig_Control answers 0 instead of
    // calling a null pointer.
    memset(&curr_dmgrstruc, 0, sizeof curr_dmgrstruc);
    EXPECT_EQ(dig_table.dControl, nullptr);
    EXPECT_EQ(dig_Control(0, nullptr, nullptr), 0);
}

TEST(Dmgr, FieldsInOrder)
{
    // The fields other layers share, at their byte offsets.
    EXPECT_EQ(offsetof(_dmgr, mouhandler), 36u);
    EXPECT_EQ(offsetof(_dmgr, curmev), 48u);
    EXPECT_EQ(offsetof(_dmgr, rawpos), 88u);
    EXPECT_EQ(offsetof(_dmgr, pendkey), 108u);
    EXPECT_EQ(offsetof(_dmgr, kbnest), 112u);
    EXPECT_EQ(offsetof(_dmgr, iconmgr), 115u);
    EXPECT_EQ(offsetof(_dmgr, fonttable), 119u);
    EXPECT_EQ(offsetof(_dmgr, ufontmgr), 123u);
    EXPECT_EQ(offsetof(_dmgr, dispinfo), 135u);
    EXPECT_EQ(offsetof(_dmgr, tscrate), 147u);
}

// One state of the record and the expected answer. The three flags choose between a real pointer
// and null.
struct OkCase {
    uint32_t id, counter;
    bool drvdata, info, mode;
    int32_t g0, g1, count;
    int ok;
};

TEST(Dmgr, DispOkTable)
{
    const OkCase cases[] = {
        {1, 1, true, true, true, 0, 0, 1, 1},
        {3, 5, true, true, true, 1, 1, 0, 1},     // count may be 0 with granularity 1
        {3, 5, true, true, true, 1, 0, -1, 0},
        {1, 1, true, true, true, 0, 0, 0, 0},     // count must be positive with granularity 0
        {0, 1, true, true, true, 0, 0, 1, 0},     // closed
        {2, 1, true, true, true, 0, 0, 1, 0},     // beyond the counter
        {1, 1, false, true, true, 0, 0, 1, 0},
        {1, 1, true, false, true, 0, 0, 1, 0},
        {1, 1, true, true, false, 0, 0, 1, 0},
        {1, 1, true, true, true, 2, 0, 1, 0},
        {1, 1, true, true, true, 0, -1, 1, 0},
    };
    for (const OkCase& c : cases) {
        disp_moderec mode = {640, 480, {c.g0, c.g1}, c.count, nullptr};
        disp_infohead info = {};
        info.mode = c.mode ? &mode : nullptr;
        static char drv;
        // Has to come before the fields are set: drvdata lies in the device table, inside the
        // record being cleared.
        memset(&curr_dmgrstruc, 0, sizeof curr_dmgrstruc);
        curr_dmgrstruc.id = c.id;
        // Kept outside the record, so the memset does not reset it.
        dmgr_counter = c.counter;
        dig_table.drvdata = c.drvdata ? &drv : nullptr;
        curr_dmgrstruc.dispinfo = c.info ? &info : nullptr;
        EXPECT_EQ(disp_Ok(), c.ok) << "id " << c.id << " counter " << c.counter << " gran " << c.g0 << ","
                                   << c.g1 << " count " << c.count;
    }
    memset(&curr_dmgrstruc, 0, sizeof curr_dmgrstruc);
    dmgr_counter = 0;
}
