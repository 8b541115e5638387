// The commands a test DDE server carries out on WM_DDE_EXECUTE: a text of
// bracketed commands, each in the spreadsheet's or the word processor's
// syntax, in English or in French:
//   Excel    [OPEN("path"<sep>0)]  [OUVRIR("path"<sep>0)]  [CLOSE()]  [FERMER()]
//            (<sep> is the [intl] list separator; the arguments after the
//            path are accepted and not used; "(" "path" ")" alone also opens)
//   Winword  [FileOpen "path"]  [FichierOuvrir "path"]  [FileClose]  [FichierFermer]
// A close closes the document opened last. The text is refused whole when
// any command is unknown, malformed or fails; the commands before it stay
// done, as a real program leaves them.
#include <string_view>

#include "server.h"
#include "win/kernel_text.h"
#include "win/profile.h"

namespace ddeserver {
namespace {

enum class Verb { Open, Close };

const struct {
    const char* name;
    Application application;
    Verb verb;
} commands[] = {
    {"OPEN", Application::Excel, Verb::Open},           {"OUVRIR", Application::Excel, Verb::Open},
    {"CLOSE", Application::Excel, Verb::Close},         {"FERMER", Application::Excel, Verb::Close},
    {"FileOpen", Application::Winword, Verb::Open},     {"FichierOuvrir", Application::Winword, Verb::Open},
    {"FileClose", Application::Winword, Verb::Close},   {"FichierFermer", Application::Winword, Verb::Close},
};

char list_separator()
{
    char separator[4] = "";
    GetProfileString("intl", "sList", ",", separator, sizeof separator);
    return separator[0] ? separator[0] : ',';
}

// Reads a double-quoted text at *at; false when there is none.
bool take_quoted(std::string_view body, size_t* at, std::string* text)
{
    if (*at >= body.size() || body[*at] != '"')
        return false;
    size_t end = body.find('"', *at + 1);
    if (end == std::string_view::npos)
        return false;
    *text = std::string(body.substr(*at + 1, end - *at - 1));
    *at = end + 1;
    return !text->empty();
}

// The path of an open command's arguments: ("path") or ("path"<sep>...)
// for the spreadsheet, a blank and "path" for the word processor.
bool open_path(Application application, std::string_view arguments, std::string* path)
{
    size_t at = 0;
    if (application == Application::Excel) {
        if (arguments.size() < 2 || arguments.front() != '(' || arguments.back() != ')')
            return false;
        at = 1;
        if (!take_quoted(arguments, &at, path))
            return false;
        return arguments[at] == ')' ? at + 1 == arguments.size() : arguments[at] == list_separator();
    }
    while (at < arguments.size() && arguments[at] == ' ')
        ++at;
    return take_quoted(arguments, &at, path) && arguments.substr(at).find_first_not_of(' ') == std::string_view::npos;
}

bool close_arguments_valid(Application application, std::string_view arguments)
{
    return application == Application::Excel ? arguments == "()" : arguments.empty();
}

int last_open_document()
{
    const auto& documents = server().documents;
    for (int i = static_cast<int>(documents.size()) - 1; i >= 0; --i)
        if (documents[i].is_open)
            return i;
    return -1;
}

bool execute_one(std::string_view command)
{
    Application application = server().application;
    size_t name_end = command.find_first_of("( ");
    std::string name(command.substr(0, name_end));
    std::string_view arguments = name_end == std::string_view::npos ? "" : command.substr(name_end);
    for (const auto& c : commands) {
        if (c.application != application || lstrcmpi(c.name, name.c_str()) != 0)
            continue;
        switch (c.verb) {
        case Verb::Open: {
            std::string path;
            return open_path(application, arguments, &path) && open_document(path) >= 0;
        }
        case Verb::Close: {
            int document = last_open_document();
            if (!close_arguments_valid(application, arguments) || document < 0)
                return false;
            close_document(document);
            return true;
        }
        }
    }
    return false;
}

// Where the command that begins the text ends: its "]", which a quoted
// path may hold as well; npos when there is none.
size_t command_end(std::string_view text)
{
    bool is_quoted = false;
    for (size_t at = 0; at < text.size(); ++at) {
        if (text[at] == '"')
            is_quoted = !is_quoted;
        else if (text[at] == ']' && !is_quoted)
            return at;
    }
    return std::string_view::npos;
}

} // namespace

bool execute_commands(const std::string& text)
{
    std::string_view rest = text;
    bool any = false;
    while (!rest.empty()) {
        if (rest.front() != '[')
            return false;
        size_t end = command_end(rest);
        if (end == std::string_view::npos || !execute_one(rest.substr(1, end - 1)))
            return false;
        any = true;
        rest.remove_prefix(end + 1);
    }
    return any;
}

} // namespace ddeserver
