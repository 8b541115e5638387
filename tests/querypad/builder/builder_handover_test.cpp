// The hand-over store's silent limits and the shared object names.
#include "builder_handover.h"
#include "builder_utilities.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Drives the hand-over store through its setters and reads the values back through its getters.
// The store is not a member of the fixture and its values outlive a test, so SetUp resets it
// first; without that, a slot filled by one test could satisfy or spoil the next. A refused write
// is silent, so the tests prove it by what a later read returns.
class BuilderHandover : public testing::Test {
protected:
    void SetUp() override { reset_builder_handover(); }
};

std::string fetched(int slot)
{
    // The filler tells a fetch that wrote nothing from one that wrote an empty text: for slot 20
    // the caller gets "untouched" back, not "".
    char buffer[SHARED_STRING_SIZE] = "untouched";
    fetch_shared_string(buffer, slot);
    return buffer;
}

TEST_F(BuilderHandover, StringSlotsTakeTextsOfAtMost49CharactersInSlots0To19)
{
    const std::string longest(49, 'x');
    const struct {
        const char* name;
        std::string text;
        int slot;
        std::string slot_holds;
    } cases[] = {
        {"49 characters", longest, 3, longest},
        {"50 characters", std::string(50, 'y'), 3, "before"},
        {"the last slot", "t", 19, "t"},
        {"slot 20", "t", 20, "untouched"},
        {"slot -1", "t", -1, "untouched"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reset_builder_handover();
        // Slot 3 holds a known text before the case runs. With 50 characters the expected "before"
        // shows that a text too long is refused whole, neither cut to 49 nor emptying the slot.
        store_shared_string("before", 3);
        store_shared_string(c.text.c_str(), c.slot);
        EXPECT_EQ(fetched(c.slot), c.slot_holds);
    }
}

TEST_F(BuilderHandover, WordAndWindowSlotsOutsideTheTwentyReadZeroAndChangeNothing)
{
    set_shared_word(-4, 19);
    set_shared_word(7, 25);
    set_shared_word(7, -1);
    EXPECT_EQ(get_shared_word(19), -4);
    EXPECT_EQ(get_shared_word(20), 0);
    EXPECT_EQ(get_shared_word(25), 0);
    // The writes to 25 and -1 must not land in a neighbouring slot, so slots 0 to 18 are read as
    // well.
    for (int slot = 0; slot < 19; ++slot)
        EXPECT_EQ(get_shared_word(slot), 0) << slot;

    set_form_slot(42, 19);
    set_form_slot(43, 20);
    EXPECT_EQ(get_form_slot(19), 42);
    EXPECT_EQ(get_form_slot(20), 0);
}

TEST_F(BuilderHandover, HandOverTextsKeep255CharactersAndStartEmpty)
{
    char buffer[HANDOVER_TEXT_SIZE] = "x";
    get_handover_text(buffer);
    EXPECT_STREQ(buffer, "");
    // Unlike the string slots, this text is cut rather than refused: of 300 characters the first
    // 255 stay, which with the ending zero makes 256 bytes.
    set_handover_text(std::string(300, 'a').c_str());
    get_handover_text(buffer);
    EXPECT_EQ(std::string(buffer), std::string(255, 'a'));
    set_handover_text2("tbcols");
    get_handover_text2(buffer);
    EXPECT_STREQ(buffer, "tbcols");
    get_handover_text(buffer);
    EXPECT_EQ(std::string(buffer), std::string(255, 'a')) << "the two texts are apart";

    EXPECT_EQ(get_table_selection_mode(), TABLE_SELECTION_NONE);
    set_table_selection_mode(TABLE_SELECTION_BOTH);
    set_link_code(23);
    EXPECT_EQ(get_table_selection_mode(), TABLE_SELECTION_BOTH);
    EXPECT_EQ(get_link_code(), 23);
    reset_builder_handover();
    EXPECT_EQ(get_link_code(), 0);
}

TEST(BuilderObjectNames, NumbersFrom500To529NameTheSharedObjects)
{
    const struct {
        int number;
        const char* name;
    } cases[] = {
        {499, ""}, {500, "agg"}, {507, "editor"}, {516, "returnwind"}, {528, "tempo"}, {529, "sqllisret1"},
        {530, ""}, {0, ""},     {-500, ""},
    };
    // 499 and 530 lie just outside the range at either end, and they read as an empty string
    // rather than a null pointer, which EXPECT_STREQ would tell apart.
    for (const auto& c : cases)
        EXPECT_STREQ(builder_object_name(c.number), c.name) << c.number;
    EXPECT_STREQ(builder_object_name(BuilderObject::CurrentJoins), "curjoins");
}

} // namespace
