// The native-handler skeleton generator. The texts are the pieces the
// dispatcher module is made of, CR LF line ends included; names go into C
// string literals with their backslashes and quotes escaped, so that each
// compiled string equals its text (a DOS path holds backslashes). Handler
// names that are no C identifiers are written as they are.
#include "cstart_generator.h"

#include "file_replace.h"
#include "packer_messages.h"
#include "run_file_writer.h"

#include <cstring>

std::string chosen_main_file;

namespace {

constexpr char first_line[] = "/* CSTART: the interface between this application's C handlers and the runtime */\r\n\r\n";

// The file's base name: no directory, no extension.
std::string handler_name(const std::string& path)
{
    size_t start = path.find_last_of("\\/:");
    std::string name = path.substr(start == std::string::npos ? 0 : start + 1);
    size_t dot = name.find_last_of('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

std::string c_literal_text(const std::string& text)
{
    std::string escaped;
    for (char c : text) {
        if (c == '\\' || c == '"')
            escaped += '\\';
        escaped += c;
    }
    return escaped;
}

// Writes the text as the new contents of the replacement: 0, or the message
// that says why not.
PackerMessage write_into(FileReplacement* replacement, const std::string& text)
{
    LONG written = _hwrite(replacement->file, text.data(), static_cast<LONG>(text.size()));
    return written == static_cast<LONG>(text.size()) ? PackerMessage{} : PackerMessage::DiskSpaceHeader;
}

} // namespace

std::string cstart_header_text(int n)
{
    std::string text = first_line;
    text += "\r\n /* procedures called from DispatchProc Prototypes */\r\n";
    for (int i = 0; i < n; ++i)
        text += "\r\n void " + handler_name(get_file_list_entry(i)) +
                "(HWND hWnd,int CurFid,WORD EventCode,LPSTR P1,LPSTR P2);";
    return text;
}

std::string cstart_source_text(int n)
{
    std::string text = first_line;
    text += "#include<windows.h>\r\n#include\"cstart.h\"\r\n\r\n\r\n";
    text += "char  MainZnlFile[] = \"" + c_literal_text(chosen_main_file) + "\";\r\n\r\n";
    text += "/*\r\nDispatchProc is called when a script in C language must be executed"
            "\r\n(command CSCRIPT in a method)"
            "\r\nhWnd is the Window handle of the active Screen,"
            "\r\nCurFid is the current FID identifier,"
            "\r\nProc contains the name of the current Screen"
            "\r\n(i.e.: file name without .ZNL extension)"
            "\r\nDispatchProc returns TRUE if dispatch processed\r\n*/\r\n\r\n";
    text += "\r\nBOOL DispatchProc(HWND hWnd,int CurFid,WORD EventCode,LPSTR Proc,LPSTR P1,LPSTR P2)\r\n{\r\n";
    for (int i = 0; i < n; ++i) {
        std::string name = handler_name(get_file_list_entry(i));
        text += "\r\n\tif (lstrcmpi(Proc,\"" + c_literal_text(name) + "\") == 0)\r\n\t{\r\n";
        text += "\r\n\t\t" + name + "(hWnd,CurFid,EventCode,P1,P2);";
        text += "\r\n\t\treturn (TRUE);\r\n\t}";
    }
    text += "\r\n\treturn (FALSE);\r\n}";
    return text;
}

int generate_cstart(const char* prefix, int n)
{
    std::string base = prefix ? prefix : "";
    const std::string texts[2] = {cstart_header_text(n), cstart_source_text(n)};
    const std::string names[2] = {base + "CSTART.H", base + "CSTART.C"};
    FileReplacement files[2];
    PackerMessage failure{};
    std::string reason;
    // Both are written whole before either takes its name.
    for (int i = 0; i < 2 && failure == PackerMessage{}; ++i) {
        if (begin_file_replacement(names[i].c_str(), &files[i], &reason) != 0)
            failure = PackerMessage::FileCreation;
        else
            failure = write_into(&files[i], texts[i]);
    }
    for (int i = 0; i < 2 && failure == PackerMessage{}; ++i)
        if (commit_file_replacement(&files[i], &reason) != 0)
            failure = PackerMessage::DiskSpaceHeader;
    if (failure != PackerMessage{}) {
        for (FileReplacement& file : files)
            abandon_file_replacement(&file);
        free_pack_file_list();
        show_error(failure);
        return 0;
    }
    free_pack_file_list();
    return 0;
}
