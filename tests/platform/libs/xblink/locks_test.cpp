// Locks keep programs apart: another process is refused while a lock is
// held and succeeds once it is released.
#include "xblink_fixture.h"

#include <functional>
#include <sys/wait.h>
#include <unistd.h>

using namespace xblink_testing;

namespace {

// What `work` returns in another process, which opens its own files.
int in_other_program(const std::function<int()>& work)
{
    // The child starts with a copy of this process's memory, handles included, so the work has to
    // open its files itself to count as another program.
    pid_t child = fork();
    // Leaving through _exit keeps the child from running the test runner's own exit code. The
    // result travels as an exit status, so it must fit into 0 to 255.
    if (child == 0)
        _exit(work());
    int status = 0;
    // Waiting here puts the steps in order: the other program has ended, and its files are closed,
    // before the test goes on. A child that dies from a signal gives -1, which no exit status can
    // equal.
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class Locks : public XblinkTest {
protected:
    void SetUp() override
    {
        // One field of ten characters makes a record of 11 bytes with the deletion mark in front.
        // The buffers in append_blank and rewrite rely on that length.
        m_table = create_and_open("SHARED.DBF", {field("NAME", 'C', 10)});
        for (const char* name : {"one", "two", "three", "four"})
            append(m_table, {name});
    }
    void TearDown() override { xb_close_table(m_table); }

    // An operation on the table opened shared by another program.
    int other(const std::function<int(WORD)>& operation)
    {
        return in_other_program([&] {
            WORD table = 0;
            int opened = xb_open_table(dos("SHARED.DBF").c_str(), 0, &table);
            // Adding 100 keeps a failed open apart from a failed operation, so a refusal to open
            // cannot pass for the XB_LOCKED a test expects.
            return opened != XB_OK ? 100 + opened : operation(table);
        });
    }

    WORD m_table = 0;
};

int append_blank(WORD table)
{
    // An append must name the record after the last one, so the count is fetched afresh: four
    // records give number 5.
    DWORD count = 0;
    xb_record_count(table, &count);
    std::string record(11, ' ');
    return xb_append_record(table, count + 1, record.data());
}

int rewrite(WORD table, DWORD record)
{
    std::string buffer(11, ' ');
    return xb_rewrite_record(table, record, buffer.data());
}

} // namespace

TEST_F(Locks, ATableLockKeepsOtherProgramsFromLockingAndWritingButNotReading)
{
    // The last argument is 1 for an exclusive lock and 0 for a shared one.
    ASSERT_EQ(xb_lock_table(m_table, 1), XB_OK);
    EXPECT_EQ(other([](WORD t) { return xb_lock_table(t, 0); }), XB_LOCKED);
    EXPECT_EQ(other(append_blank), XB_LOCKED);
    EXPECT_EQ(other([](WORD t) { return xb_delete_record(t, 1); }), XB_LOCKED);
    // The comparison runs in the child and comes back as 0 or 1, since an exit status cannot carry
    // the text. The field is read at its full width of ten, blanks included.
    EXPECT_EQ(other([this](WORD t) { return read_field(t, 2, 1) == "two       " ? 0 : 1; }), 0);
    EXPECT_EQ(append_blank(m_table), XB_OK) << "the holder writes";
    // The first argument picks the kind of handle, 0 for a table and 1 for an index. The last is 0
    // for the table lock or the first record of a locked range.
    ASSERT_EQ(xb_release(0, m_table, 0), XB_OK);
    EXPECT_EQ(other(append_blank), XB_OK);

    // Shared locks let each other be but keep every writer out, the holders
    // too while another holds one.
    ASSERT_EQ(xb_lock_table(m_table, 0), XB_OK);
    // The shared lock taken here goes when the child ends, which leaves this process the only
    // holder for the append below.
    EXPECT_EQ(other([](WORD t) { return xb_lock_table(t, 0); }), XB_OK);
    EXPECT_EQ(other([](WORD t) { return xb_lock_table(t, 1); }), XB_LOCKED);
    EXPECT_EQ(other(append_blank), XB_LOCKED);
    EXPECT_EQ(append_blank(m_table), XB_OK) << "the only holder writes";
    DWORD count = 0;
    xb_record_count(m_table, &count);
    // Four records from SetUp, two appends by the holder and one by the other program make 7; the
    // refused appends added nothing.
    EXPECT_EQ(count, 7u) << "the other program's append is counted";
}

TEST_F(Locks, RecordRangesAreLockedApart)
{
    // The range is given as first record and count, so this locks records 2 and 3. Below, 3 and 4
    // overlap it at 3, while 4 alone does not.
    ASSERT_EQ(xb_lock_records(m_table, 2, 2, 1), XB_OK);
    EXPECT_EQ(other([](WORD t) { return rewrite(t, 2); }), XB_LOCKED);
    EXPECT_EQ(other([](WORD t) { return rewrite(t, 1); }), XB_OK);
    EXPECT_EQ(other([](WORD t) { return xb_lock_records(t, 3, 2, 0); }), XB_LOCKED);
    EXPECT_EQ(other([](WORD t) { return xb_lock_records(t, 4, 1, 1); }), XB_OK);
    // A lock on the whole table covers the records too, so one range held elsewhere is enough to
    // refuse even a shared one.
    EXPECT_EQ(other([](WORD t) { return xb_lock_table(t, 0); }), XB_LOCKED);
    EXPECT_EQ(other(append_blank), XB_OK) << "appends take the header, not the records";
    EXPECT_EQ(rewrite(m_table, 3), XB_OK);
    EXPECT_EQ(xb_release(0, m_table, 3), XB_BAD_ARGUMENT) << "no range starts there";
    ASSERT_EQ(xb_release(0, m_table, 2), XB_OK);
    EXPECT_EQ(other([](WORD t) { return rewrite(t, 2); }), XB_OK);
    EXPECT_EQ(xb_lock_records(m_table, 0, 1, 1), XB_BAD_ARGUMENT);
    EXPECT_EQ(xb_lock_table(m_table, 2), XB_BAD_ARGUMENT);
}

TEST_F(Locks, AnIndexLockKeepsOthersFromTheTreeAndClosingFreesIt)
{
    // No key for "two" is added by hand, yet the seek at the end of the lock checks finds it:
    // creating the index takes in the records already in the table.
    ASSERT_EQ(xb_create_index(dos("SHARED.DBF").c_str(), dos("NAME.NDX").c_str(), 1, 'C'), XB_OK);
    WORD index = 0;
    ASSERT_EQ(xb_open_index(dos("NAME.NDX").c_str(), 0, &index), XB_OK);
    auto other_index = [&](const std::function<int(WORD)>& operation) {
        return in_other_program([&] {
            WORD opened = 0;
            int result = xb_open_index(dos("NAME.NDX").c_str(), 0, &opened);
            return result != XB_OK ? 100 + result : operation(opened);
        });
    };
    auto seek = [](WORD i) {
        DWORD record;
        return xb_seek_key(i, "two", &record);
    };
    ASSERT_EQ(xb_lock_index(index, 1), XB_OK);
    EXPECT_EQ(other_index([](WORD i) { return xb_add_key(i, "five", 5); }), XB_LOCKED);
    // Unlike a table lock, which still lets others read records, an exclusive index lock refuses a
    // seek as well.
    EXPECT_EQ(other_index(seek), XB_LOCKED);
    EXPECT_EQ(xb_add_key(index, "five", 5), XB_OK);
    // The lock is still held at this point, so the seek that follows succeeds because closing gave
    // it up.
    xb_close_index(index);
    EXPECT_EQ(other_index(seek), XB_OK);
    EXPECT_EQ(xb_release(1, 99, 0), XB_BAD_HANDLE);
    // The handle is valid here, so it is the kind 2 that gets refused.
    EXPECT_EQ(xb_release(2, m_table, 0), XB_BAD_ARGUMENT);

    // A read-only open takes shared locks only.
    ASSERT_EQ(xb_open_index(dos("NAME.NDX").c_str(), 1, &index), XB_OK);
    EXPECT_EQ(xb_lock_index(index, 1), XB_READ_ONLY);
    EXPECT_EQ(xb_lock_index(index, 0), XB_OK);
    // Holding a shared lock does not make a read-only index writable.
    EXPECT_EQ(xb_add_key(index, "six", 6), XB_READ_ONLY);
    xb_close_index(index);
}
