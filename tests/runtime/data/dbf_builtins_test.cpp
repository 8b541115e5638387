// The dBASE built-ins as a compiled script calls them: each passes its
// arguments in the order of its row.
#include "dbf_fixture.h"

#include "runtime/script/run_fixture.h"

using dbf_test::DbfTest;
using namespace script_test;

namespace {

// Opens the form before each test, because DbfLocateToForm writes into its Edit Boxes.
class DbfBuiltins : public DbfTest {
protected:
    void SetUp() override
    {
        DbfTest::SetUp();
        open_form();
    }
    // Puts the DOS paths of the table and its index into t$ and x$ ahead of the given lines, so
    // scripts can name both files without building paths.
    Outcome run(const std::string& lines)
    {
        return run_main(dir, " t$ = \"" + dos("CODES.DBF") + "\"\n x$ = \"" + dos("CODES.NDX") + "\"\n" + lines, form);
    }
};

} // namespace

TEST_F(DbfBuiltins, AScriptMakesATableWritesItAndKeysIt)
{
    // The steps build on each other: the fields are defined before DbfCreate uses them, two
    // records are written before the moves and locates, and the index is made from the table
    // before keys are added or sought. DbfRecordCount comes once more after DbfClose to show that
    // a closed slot gives 0.
    Outcome out = run(" d = DbfDefineField(\"code\", \"character\", 6, 0)\n"
                      " d = d + DbfDefineField(\"amount\", \"n\", 8, 2)\n"
                      " c = DbfCreate(t$)\n"
                      " old = DbfSetOpenMode(0)\n"
                      " s = DbfOpen(t$)\n"
                      " a = DbfMove(s, \"append\")\n"
                      " p = DbfPutField(s, 1, \"AB\") + DbfPutField(s, 2, \"3.5\")\n"
                      " w = DbfWrite(s)\n"
                      " a2 = DbfMove(s, \"a\")\n"
                      " p = p + DbfPutField(s, 1, \"CD\")\n"
                      " w2 = DbfWrite(s)\n"
                      " g = DbfGoto(s, 1)\n"
                      " f$ = DbfGetField$(s, 2)\n"
                      " ty$ = DbfFieldType$(s, 2)\n"
                      " nm$ = DbfFieldName$(s, 1)\n"
                      " no = DbfFieldNumber(s, \"Amount\")\n"
                      " wd = DbfFieldWidth(s, 2) * 10 + DbfFieldDecimals(s, 2)\n"
                      " n = DbfRecordCount(s) * 10 + DbfFieldCount(s)\n"
                      " m = DbfMove(s, \"\")\n"
                      " l = DbfLocate(s, 1, \"CD\", 1)\n"
                      " lf = DbfLocateToForm(1, \"AB\", 1)\n"
                      " del = DbfDelete(s, 0)\n"
                      " isd = DbfIsDeleted(s)\n"
                      " rec = DbfRecall(s, 0)\n"
                      " lk = DbfTableRequestExt(s, 1, 2, 1)\n"
                      " rl = DbfTableRelease(s, 1)\n"
                      " tq = DbfTableRequest(s, 0)\n"
                      " ci = DbfCreateIndex(t$, x$, 1, \"Char\")\n"
                      " i = DbfOpenIndex(x$)\n"
                      " k = DbfAddKey(i, \"EF\", 3)\n"
                      " first$ = DbfIndexMove$(i, \"first\")\n"
                      " last$ = DbfIndexMove$(i, \"l\")\n"
                      " seek$ = DbfIndexSeek$(i, \"C\")\n"
                      " r = DbfIndexRecno(i)\n"
                      " e$ = DbfIndexExpression$(i)\n"
                      " kl = DbfIndexKeyLength(i)\n"
                      " iq = DbfIndexRequest(i, 1) + DbfIndexRelease(i, 0)\n"
                      " dk = DbfDeleteKey(i, \"EF\", 3)\n"
                      " ic = DbfCloseIndex(i)\n"
                      " sc = DbfClose(s)\n"
                      " gone = DbfRecordCount(s)\n");
    ASSERT_EQ(out.result, 1) << out.fault;
    // Some variables hold two results in one number: WD is width 8 * 10 + 2 decimals = 82, and N
    // is 2 records * 10 + 2 fields = 22. P adds up three successful puts. A2 and W2 are 2 because
    // the second append works on record 2.
    const struct {
        const char* name;
        int32_t value;
    } numbers[] = {
        {"D", 2},  {"C", 1},   {"OLD", 0},  {"S", 1},   {"A", 1},   {"P", 3},  {"W", 1},  {"A2", 2},
        {"W2", 2}, {"G", 1},   {"NO", 2},   {"WD", 82}, {"N", 22},  {"M", 1},  {"L", 2},  {"LF", 1},
        {"DEL", 1}, {"ISD", 1}, {"REC", 1}, {"LK", 0},  {"RL", 0},  {"TQ", 0}, {"CI", 1}, {"I", 1},
        {"K", 1},  {"R", 2},   {"KL", 6},   {"IQ", 0},  {"DK", 1},  {"IC", 1}, {"SC", 1}, {"GONE", 0},
    };
    for (const auto& n : numbers)
        EXPECT_EQ(out.long_of(n.name), n.value) << n.name;
    // The "3.5" put into a field of width 8 with 2 decimals comes back right-aligned: four spaces
    // and "3.50".
    EXPECT_EQ(out.string_of("F$"), "    3.50");
    EXPECT_EQ(out.string_of("TY$"), "N");
    EXPECT_EQ(out.string_of("NM$"), "CODE");
    EXPECT_EQ(out.string_of("FIRST$"), "AB");
    // EF is in no record; DbfAddKey put it into the index for record 3, and it is the last key
    // until DbfDeleteKey removes it.
    EXPECT_EQ(out.string_of("LAST$"), "EF");
    // Seeking "C" stops at the first key that begins with it, and R confirms that this key belongs
    // to record 2.
    EXPECT_EQ(out.string_of("SEEK$"), "CD");
    EXPECT_EQ(out.string_of("E$"), "CODE");
    // DbfLocateToForm found record 1, so the boxes show its two fields: the code in "Notes" and
    // the amount in "Name".
    EXPECT_EQ(value("Notes") + "|" + value("Name"), "AB|    3.50") << "the record located into the Edit Boxes";
}
