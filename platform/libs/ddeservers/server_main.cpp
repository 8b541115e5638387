// Start-up and the main window of a test DDE server.
//
// The program's own file name decides the application: EXCEL.EXE answers
// as "Excel", any other (WINWORD.EXE) as "Winword". The main window is a
// hidden top-level window; it answers WM_DDE_INITIATE for its application
// (or none) on the topic "System", an open document's path, or none (then
// once for "System" and once for each open document).
#include <cstring>

#include "server.h"
#include "win/atoms.h"
#include "win/clipboard.h"
#include "win/dde.h"
#include "win/kernel_text.h"
#include "win/modules.h"
#include "win/user.h"

namespace ddeserver {
namespace {

// DdeServerMain has the WinMain signature and gets no argc or argv, so server_main leaves them
// here for parse_options.
int s_argc = 0;
char** s_argv = nullptr;

const char main_class[] = "ZendrelDdeServer";

bool names_match(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && lstrcmpi(a.c_str(), b.c_str()) == 0;
}

void on_initiate(HWND client, ATOM application_atom, ATOM topic_atom)
{
    Server& s = server();
    std::string application = atom_text(application_atom);
    // A zero application atom is a wildcard. A nonzero atom without a name gives empty text, which
    // matches neither application, so it gets no answer.
    if (application_atom && !names_match(application, application_name(s.application)))
        return;
    // Written after the application check, so an initiate meant for another application leaves no
    // line in the record.
    record_line("INITIATE " + application + " " + atom_text(topic_atom));
    forget_conversations_of_gone_clients();
    if (!topic_atom) {
        answer_initiate(client, -1);
        for (size_t i = 0; i < s.documents.size(); ++i)
            answer_initiate(client, static_cast<int>(i));
        return;
    }
    std::string topic = atom_text(topic_atom);
    int document = names_match(topic, "System") ? -1 : find_document(topic);
    // The -1 from above is ambiguous: it stands for the System topic but is also find_document's
    // "not found". Testing the name again keeps a path that is not open from being answered as
    // System.
    if (document == -1 && !names_match(topic, "System"))
        return;
    answer_initiate(client, document);
}

LRESULT CALLBACK DdeServerWndProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) noexcept
{
    switch (msg) {
    // lparam packs two atoms: the application in the low word, the topic in the high word.
    case WM_DDE_INITIATE: on_initiate(static_cast<HWND>(wparam), dde_low(lparam), dde_high(lparam)); return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    }
    return DefWindowProc(hwnd, msg, wparam, lparam);
}

Application application_of_program(HINSTANCE instance)
{
    char path[260] = "";
    GetModuleFileName(instance, path, sizeof path);
    // Only the part after the last backslash counts: "C:\BIN\EXCEL.EXE" gives "EXCEL.EXE". A path
    // without a backslash is compared whole.
    const char* name = std::strrchr(path, '\\');
    name = name ? name + 1 : path;
    return lstrcmpi(name, "EXCEL.EXE") == 0 ? Application::Excel : Application::Winword;
}

// Returns 2 for bad options, 1 when a class or the window cannot be made, else the quit code.
int WINAPI DdeServerMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    Server& s = server();
    if (!parse_options(s_argc, s_argv, &s.options))
        return 2;
    s.application = application_of_program(instance);
    // Registering a name yields the same number in every program, so these values can be compared
    // with the formats clients ask for.
    s.csv_format = RegisterClipboardFormat("Csv");
    s.rtf_format = RegisterClipboardFormat("Rich Text Format");
    s.printer_picture_format = RegisterClipboardFormat("Printer_Picture");
    s.printer_bitmap_format = RegisterClipboardFormat("Printer_Bitmap");
    WNDCLASS wc {};
    wc.lpfnWndProc = DdeServerWndProc;
    wc.hInstance = instance;
    wc.lpszClassName = main_class;
    if (!RegisterClass(&wc) || !register_conversation_class(instance))
        return 1;
    // It has no parent because broadcast messages reach only top-level windows, and without
    // WS_VISIBLE it stays hidden.
    s.main_window = CreateWindow(main_class, application_name(s.application), WS_OVERLAPPEDWINDOW, 0, 0, 200, 100,
                                 0, 0, instance, nullptr);
    if (!s.main_window)
        return 1;
    MSG m;
    while (GetMessage(&m, 0, 0, 0)) {
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
    return static_cast<int>(m.wParam);
}

} // namespace

std::string atom_text(ATOM atom)
{
    // Starting as an empty string covers both atom 0 and a failed lookup.
    char name[256] = "";
    if (atom)
        GlobalGetAtomName(atom, name, sizeof name);
    return name;
}

Server& server()
{
    // Constructed on the first call; every caller shares and changes this one object.
    static Server s_server;
    return s_server;
}

const char* application_name(Application application)
{
    switch (application) {
    case Application::Excel: return "Excel";
    case Application::Winword: return "Winword";
    }
    return "";
}

int server_main(int argc, char** argv)
{
    s_argc = argc;
    s_argv = argv;
    return run_win_main(argc, argv, DdeServerMain);
}

} // namespace ddeserver
