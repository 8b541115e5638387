// The dBASE tests: a start form window as the session client's tests have
// it, tables made at test time by python3-dbf and by XBLINK, read back by
// dbfread, and every slot closed after each test.
#pragma once

#include "data/data_access.h"
#include "platform/libs/xblink/xblink_fixture.h"
#include "runtime/data/sql_form_fixture.h"
#include "shell/intl_settings.h"

#include <string>

namespace dbf_test {

using xblink_testing::run_python;
using xblink_testing::ToolRun;

// PEOPLE.DBF, written by python3-dbf as a dBASE III table with a memo file
// in code page 850:
//   record  NAME      QTY  PRICE  BORN        OK  deleted
//      1    Ann         1   1.50  1990-01-02  T   yes
//      2    Bob         2   2.25  1995-03-15  F
//      3    Müller      3   3.00  1925-06-01  T
//      4    Zoe         4   4.75  (none)      F
//      5    Eve         5   5.00  2024-02-29  T   yes
inline const char* const people_rows = "(\"Ann\", 1, 1.5, date(1990,1,2), True, \"a memo\"),"
                                       "(\"Bob\", 2, 2.25, date(1995,3,15), False, \"\"),"
                                       "(\"M\\u00fcller\", 3, 3, date(1925,6,1), True, \"\"),"
                                       "(\"Zoe\", 4, 4.75, None, False, \"\"),"
                                       "(\"Eve\", 5, 5, date(2024,2,29), True, \"\")";

class DbfTest : public sql_test::SqlFormTest {
protected:
    void TearDown() override
    {
        dbf_close_all();
        dbf_close_all_indexes();
        SqlFormTest::TearDown();
    }

    std::string host(const std::string& name) const { return dir.file(name); }
    std::string dos(const std::string& name) const { return dir.dos_file(name); }

    // Writes PEOPLE.DBF (above) and returns its DOS path.
    std::string make_people()
    {
        ToolRun made = run_python("import dbf\nfrom datetime import date\n"
                                  "t = dbf.Table(\"" + host("PEOPLE.DBF") +
                                  "\", \"name C(10); qty N(5,0); price N(8,2); born D; ok L; notes M\","
                                  " dbf_type=\"db3\", codepage=\"cp850\")\n"
                                  "t.open(dbf.READ_WRITE)\n"
                                  "for row in [" + std::string(people_rows) + "]: t.append(row)\n"
                                  "dbf.delete(t[0])\ndbf.delete(t[4])\nt.close()\n");
        EXPECT_EQ(made.status, 0) << made.output;
        return dos("PEOPLE.DBF");
    }

    // The records of the table as dbfread gives them in code page 850, one
    // line each, deleted ones left out.
    std::string dbfread_rows(const std::string& name)
    {
        ToolRun run = run_python("from dbfread import DBF\n"
                                 "for r in DBF(\"" + host(name) + "\", encoding=\"cp850\", char_decode_errors=\"strict\"):"
                                 " print(list(r.values()))\n");
        EXPECT_EQ(run.status, 0) << run.output;
        return run.output;
    }

    // Field n of the slot's record buffer in display form.
    static std::string field(int slot, int n)
    {
        char text[dbf_text_size];
        dbf_get_field(slot, n, text, nullptr);
        return text;
    }
};

} // namespace dbf_test
