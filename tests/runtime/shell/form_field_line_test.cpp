// The field line of a form: spreading one line of fields over the Edit Boxes
// and Input Boxes, and joining their texts.
#include "object_values_fixture.h"

namespace {

// Spreads one line of text over the edit objects of a form and joins their texts into a line
// again. SetUp places four field objects in array order with objects that take no field between
// them. The first and last keep their text in the object's data, the middle two in a window
// control, so both places are written and read. reset() restores the old texts, and fields()
// gathers all four in order for comparison.
class FieldLine : public ValuesForm {
protected:
    // Four field objects (the second and third with controls) and, between
    // them, objects that take no field.
    void SetUp() override
    {
        ValuesForm::SetUp();
        m_fields.push_back(add(ObjectKind::EditBox, "old 1"));
        add(ObjectKind::ListBox, "not a field");
        m_fields.push_back(add(ObjectKind::InputBox));
        m_edits.push_back(attach(m_fields.back(), "EDIT"));
        m_fields.push_back(add(ObjectKind::EditBox));
        m_edits.push_back(attach(m_fields.back(), "EDIT"));
        add(ObjectKind::Panel, "not a field either");
        m_fields.push_back(add(ObjectKind::EditBox));
        reset();
    }
    void reset()
    {
        for (int i : {0, 3}) {
            FormObject object = object_at(m_record, m_fields[i]);
            if (object.data)
                GlobalFree(object.data);
            // object is a copy, so the new handle counts only after set_object. The old block is
            // freed first because nothing would refer to it afterwards.
            object.data = text_block("old " + std::to_string(i + 1));
            set_object(m_record, m_fields[i], object);
        }
        SetWindowText(m_edits[0], "old 2");
        SetWindowText(m_edits[1], "old 3");
    }
    std::vector<std::string> fields()
    {
        return {data_text(m_fields[0]), window_text(m_edits[0]), window_text(m_edits[1]), data_text(m_fields[3])};
    }
    void load(const std::string& line) { set_form_fields_from_text(m_record, text_block(line)); }

    std::vector<int> m_fields;
    std::vector<HWND> m_edits;
};

TEST_F(FieldLine, FieldsFillTheEditObjectsInArrayOrder)
{
    // A semicolon separates fields as a tab does, and a CR or LF ends the line. "a\tb\r" has two
    // fields, so the last two objects keep their text; fields past the fourth are dropped. An
    // empty line still holds one empty field, which clears the first object.
    const struct {
        const char* line;
        std::vector<std::string> fields;
    } cases[] = {
        {"a;b\tc", {"a", "b", "c", "old 4"}},
        {"a\tb\tc\td\r\n", {"a", "b", "c", "d"}},
        {"a\tb\r", {"a", "b", "old 3", "old 4"}},
        {"a\t\tc\td\te\tf", {"a", "", "c", "d"}},
        {"", {"", "old 2", "old 3", "old 4"}},
        {"\r\n", {"", "old 2", "old 3", "old 4"}},
        {"a\t", {"a", "", "old 3", "old 4"}},
    };
    for (const auto& c : cases) {
        // PrintToString writes tabs and line ends as escapes, so a failing case can be told from
        // its trace.
        SCOPED_TRACE(testing::PrintToString(std::string(c.line)));
        reset();
        load(c.line);
        EXPECT_EQ(fields(), c.fields);
    }
}

TEST_F(FieldLine, AZeroTextChangesNothing)
{
    // A zero handle is not an empty line, which would have cleared the first field.
    set_form_fields_from_text(m_record, 0);
    EXPECT_EQ(fields(), (std::vector<std::string>{"old 1", "old 2", "old 3", "old 4"}));
}

TEST_F(FieldLine, TheTextsJoinWithTabsAndNoLineEnd)
{
    // An empty text still keeps its place, so two tabs follow each other in the joined line.
    SetWindowText(m_edits[1], "");
    HGLOBAL line = get_form_fields_text(m_record);
    EXPECT_EQ(stored_text(line), "old 1\told 2\t\told 4");
    // The block is exactly as long as the text and its closing zero: 18 + 1 = 19 bytes. The caller
    // owns it and frees it.
    EXPECT_EQ(GlobalSize(line), std::string("old 1\told 2\t\told 4").size() + 1);
    GlobalFree(line);
}

TEST_F(FieldLine, AFormWithoutEditObjectsHasNoLine)
{
    HGLOBAL other = new_form_record();
    // With no field object the result is a zero handle, not a block with empty text, and a Panel
    // does not change that.
    EXPECT_EQ(get_form_fields_text(other), 0);
    int index = add_object(&other, ObjectKind::Panel);
    EXPECT_GE(index, 0);
    EXPECT_EQ(get_form_fields_text(other), 0);
    free_form_record(other);
}

} // namespace
