// What the tests of data panels share: form sources of bound objects laid
// out one under the other, and the script that logs the panel object's
// events and vetoes the one the global Veto names.
#pragma once

#include "sql_form_fixture.h"

#include "data/panels.h"
#include "script/global_vars.h"

#include <string>
#include <vector>

namespace panel_test {

// An object of the form source on line `id` of the form, with its extra
// source lines.
inline std::string object_at(const char* kind, int id, const std::string& name, const std::string& extra)
{
    int top = 10 + 24 * id;
    return std::string("object ") + kind + " " + std::to_string(id) + " \"" + name + "\"\nrect 10 " +
           std::to_string(top) + " 200 " + std::to_string(top + 20) + "\n" + extra + "\n";
}

// An Edit Box of one line.
inline std::string edit_box(int id, const std::string& name)
{
    return object_at("EditBox", id, name, "style 105\nstyle.window_style 0x40810080\n");
}

// A form of Edit Boxes named in order (ids from 2), the hidden "Main" first
// and more source after them.
inline std::string form_of(const std::vector<std::string>& edit_names, const std::string& more = "")
{
    std::string source = "caption \"Panels\"\nposition 10 10\nsize 600 700\n\nobject MenuItem 1 \"Main\"\n\n";
    int id = 2;
    for (const std::string& name : edit_names)
        source += edit_box(id++, name);
    return source + more;
}

// Names "prefix.column.1" to ".lines" for each column, line by line.
inline std::vector<std::string> lines_of(const std::string& prefix, const std::vector<std::string>& columns, int lines)
{
    std::vector<std::string> names;
    for (int line = 1; line <= lines; ++line)
        for (const std::string& column : columns)
            names.push_back(prefix + "." + column + "." + std::to_string(line));
    return names;
}

// The form's script logs every panel event as "event:object" and vetoes the
// event that the global Veto names.
inline const char* const event_script =
    "DECLARE SUB OnPanel(e, a$, b$)\n"
    "SUB OnPanel(e, a$, b$)\n"
    " x = SetString(\"Log\", GetString$(\"Log\") + LTRIM$(STR$(e)) + \":\" + b$ + \" \")\n"
    " IF e = GetVal(\"Veto\") THEN\n"
    "  y = PanelCancelEvent(GetVal(\"Panel\"))\n"
    " END IF\n"
    "END SUB\n";

// The panel object of panel `name` whose action is that script's OnPanel,
// for the event groups of the mask.
inline std::string panel_object(int id, const std::string& name, const std::string& mask)
{
    return "object Panel " + std::to_string(id) + " \"" + name + "\"\nrect 0 0 1 1\nevents " + mask +
           "\naction \"OnPanel\" \"\" \"\"\n\n";
}

} // namespace panel_test
