// Damaged and truncated form files are refused with a message, never read
// out of bounds.
#include "form_fixture.h"

#include "form_image_builder.h"
#include "kernel/memory_blocks.h"

#include <heapward.h>

namespace {

using B = FormImageBuilder;

// A valid version 7 form of one object whose blocks the cases damage.
B one_object_form(WORD kind = 51)
{
    // Version 7 with room for 20 objects and one in use, so the array takes 20 * 82 = 1640 bytes
    // after the 184-byte header. The object has id 1, and its rectangle is in twips: 150 of them
    // are 10 pixels at 96 dpi.
    B file(7, 20, 1);
    file.set_object(0, 1, kind, RECT{0, 0, 150, 150});
    return file;
}

// Works on its own copy of the bytes. The size must lie below the current one, since resize would
// otherwise append zeros instead of cutting.
std::vector<BYTE> cut(std::vector<BYTE> bytes, size_t size)
{
    bytes.resize(size);
    return bytes;
}

// The name labels the case in a failure report. The message need only occur somewhere in the
// reader's error, so a case can leave out the end of a long one.
struct DamagedCase {
    const char* name;
    std::vector<BYTE> image;
    const char* message;
};

// Each case starts from a fresh builder, so one damage never hides behind another and the message
// can be tied to a single cause.
std::vector<DamagedCase> damaged_cases()
{
    std::vector<DamagedCase> cases;
    cases.push_back({"empty", {}, "the header is cut short (0 of 184 bytes)"});
    cases.push_back({"header cut", cut(one_object_form().bytes(), 100), "the header is cut short (100 of 184 bytes)"});
    {
        B f = one_object_form();
        f.set16(B::VERSION, 8);
        cases.push_back({"version 8", f.bytes(), ".ZNL file Version not supported"});
    }
    {
        B f = one_object_form();
        // One above the capacity of 20, the smallest count that must be refused.
        f.set16(B::COUNT, 21);
        cases.push_back({"count beyond the capacity", f.bytes(), "object count 21 exceeds the capacity 20"});
    }
    // Ten of the 20 entries are left: 184 + 820 = 1004 bytes, where the whole array would end at
    // 1824.
    cases.push_back({"array cut", cut(one_object_form().bytes(), 184 + 10 * 82),
                     "the object array of 1640 bytes at 184 runs past the end (1004)"});
    {
        B f = one_object_form();
        // 65535 * 82 = 5373870, a size that 16 bits could not hold.
        f.set16(B::CAPACITY, 0xFFFF);
        cases.push_back({"huge capacity", f.bytes(), "the object array of 5373870 bytes at 184 runs past the end"});
    }
    {
        B old(3, 20, 1);
        // Version 3 entries take 72 bytes, not 82, so the array is 20 * 72 = 1440 bytes long and
        // the file ends one byte before its end.
        cases.push_back({"old array cut", cut(old.bytes(), 184 + 20 * 72 - 1), "the object array of 1440 bytes"});
    }
    {
        B f = one_object_form();
        // A block is described by a pair of 32-bit numbers: its offset, then its length four bytes
        // further on.
        f.set32(B::MENU, 5000);
        f.set32(B::MENU + 4, 10);
        cases.push_back({"menu block outside", f.bytes(), "the menu block of 10 bytes at 5000 runs past the end"});
    }
    {
        B f = one_object_form();
        // In 32 bits 0xFFFFFFF0 + 0x20 wraps round to 0x10, which lies inside the file. A check
        // that merely adds the two and compares the sum with the file size would let this block
        // through.
        f.set32(B::NAMES, 0xFFFFFFF0);
        f.set32(B::NAMES + 4, 0x20);
        cases.push_back({"offset and length overflow", f.bytes(), "the name block of 32 bytes at 4294967280"});
    }
    // The numbers are the places of the three pairs within an object's entry. Each pair claims 101
    // bytes for a block of 100, and the expected message is just the beginning that the three
    // cases share.
    for (auto [pair, what] : {std::pair<size_t, const char*>{58, "style"}, {66, "data"}, {74, "action"}}) {
        B f = one_object_form();
        f.add_block(f.entry(0) + pair, std::vector<BYTE>(100, 0));
        f.set32(f.entry(0) + pair + 4, 101);
        cases.push_back({what, f.bytes(), "object 1: the "});
    }
    {
        B f = one_object_form();
        f.add_block(B::NAMES, {'a', 'b', 'c'});
        cases.push_back({"name without NUL", f.bytes(), "object 1: its name in the name block has no NUL"});
    }
    {
        B f(7, 20, 2);
        f.set_object(0, 1, 51, RECT{0, 0, 150, 150});
        f.set_object(1, 2, 51, RECT{0, 0, 150, 150});
        // The first name is complete, so the search has to go on to the second, which starts at
        // offset 6 and runs for 21 bytes to the end of the block without a NUL.
        std::vector<BYTE> names = {'F', 'I', 'R', 'S', 'T', 0};
        names.insert(names.end(), 21, 'n');
        f.add_block(B::NAMES, names);
        cases.push_back({"long second name without NUL", f.bytes(), "object 2: its name in the name block has no NUL"});
    }
    {
        B f = one_object_form();
        // One byte under the minimum of 88.
        f.add_block(f.style_pair(0), std::vector<BYTE>(87, 0));
        cases.push_back({"short style", f.bytes(), "object 1: its style record of 87 bytes is shorter than 88"});
    }
    {
        B f = one_object_form(558);
        // 200 bytes would satisfy the 88 asked of other styles; only the stricter size for data
        // fields, kind 558, refuses them.
        f.add_block(f.style_pair(0), std::vector<BYTE>(200, 0));
        cases.push_back({"short data field", f.bytes(), "its data field record of 200 bytes is shorter than 242"});
    }
    {
        B f = one_object_form(558);
        // With byte 178 left at zero a value text is expected right behind the 242 fixed bytes,
        // and "Ada" reaches the end of the block unterminated.
        std::vector<BYTE> field(242, 0);
        field.insert(field.end(), {'A', 'd', 'a'});
        f.add_block(f.style_pair(0), field);
        cases.push_back({"data field text without NUL", f.bytes(), "the data field's value text has no NUL"});
    }
    {
        B f = one_object_form(558);
        std::vector<BYTE> field(242, 0);
        field[178] = 1; // an integer: no value text, three texts follow
        // Only two of the three texts are there, so the block is used up when the help text is
        // due.
        field.insert(field.end(), {'x', 0, 'y', 0});
        f.add_block(f.style_pair(0), field);
        cases.push_back({"data field help text missing", f.bytes(), "the data field's help text has no NUL"});
    }
    {
        // Refused half-way: the objects before and after the damaged one
        // have names and blocks that must all be given back.
        B f(7, 20, 3);
        for (int i = 0; i < 3; ++i) {
            f.set_object(i, static_cast<WORD>(i + 1), 551, RECT{0, 0, 150, 150});
            f.add_block(f.data_pair(i), {'v', 0});
            f.add_block(f.action_pair(i), std::vector<BYTE>(12, 1));
        }
        // The first and third styles are long enough; only the second, at 40 bytes, stops the
        // reading.
        f.add_block(f.style_pair(0), std::vector<BYTE>(105, 0));
        f.add_block(f.style_pair(1), std::vector<BYTE>(40, 0));
        f.add_block(f.style_pair(2), std::vector<BYTE>(105, 0));
        f.add_block(B::NAMES, {'O', 'N', 'E', 0, 'T', 'W', 'O', 0, 'S', 'I', 'X', 0});
        cases.push_back({"short style of the second of three", f.bytes(),
                         "object 2: its style record of 40 bytes is shorter than 88"});
    }
    return cases;
}

using DamagedFormFile = FormFileTest;

TEST_F(DamagedFormFile, IsRefusedWithAMessage)
{
    // The heap's first segment, which stays, is made before counting.
    free_form_record(read_form_image(one_object_form().bytes(), "BASE.ZNL").record);
    for (const DamagedCase& c : damaged_cases()) {
        SCOPED_TRACE(c.name);
        // Counted anew for each case, so a leak is reported under the case that caused it and does
        // not spoil the later ones.
        uint32_t blocks = platform::global_blocks().live_count();
        uint32_t names = heapward::live_block_count(main_heap);
        FormReadResult result = read_form_image(c.image, "DAMAGED.ZNL");
        EXPECT_EQ(result.record, 0);
        EXPECT_EQ(platform::global_blocks().live_count(), blocks) << "every block made is given back";
        EXPECT_EQ(heapward::live_block_count(main_heap), names) << "every name made is given back";
        // rfind with position 0 can match only at the start, so this asks that the error begin
        // with the file's name.
        EXPECT_EQ(result.error.rfind("DAMAGED.ZNL: ", 0), 0u) << result.error;
        EXPECT_NE(result.error.find(c.message), std::string::npos) << result.error;
    }
}

TEST_F(DamagedFormFile, TheUndamagedBaseLoads)
{
    // If the base itself were refused, the cases above would prove nothing about their damage.
    FormReadResult result = read_form_image(one_object_form().bytes(), "BASE.ZNL");
    ASSERT_NE(result.record, 0) << result.error;
    free_form_record(result.record);
}

} // namespace
