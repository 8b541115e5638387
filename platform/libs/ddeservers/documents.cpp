// The documents a test DDE server has open: read whole from their files
// when an open command names them, kept and changed in memory, never
// written back. The spreadsheet reads a chart (".XLC") or a sheet; the word
// processor reads any file as text.
#include "server.h"
#include "win/kernel_files.h"
#include "win/kernel_text.h"

namespace ddeserver {
namespace {

// The largest document read: the servers are test peers, not editors.
constexpr LONG max_document_bytes = 4 * 1024 * 1024;

bool read_file(const std::string& path, std::string* bytes)
{
    HFILE file = _lopen(path.c_str(), OF_READ);
    if (file == HFILE_ERROR)
        return false;
    LONG size = _llseek(file, 0, 2);
    bool is_read = size >= 0 && size <= max_document_bytes && _llseek(file, 0, 0) == 0;
    if (is_read) {
        bytes->resize(static_cast<size_t>(size));
        is_read = _hread(file, bytes->data(), size) == size;
    }
    _lclose(file);
    return is_read;
}

bool ends_with(const std::string& path, const char* ending)
{
    size_t length = lstrlen(ending);
    return path.size() >= length && lstrcmpi(path.c_str() + path.size() - length, ending) == 0;
}

} // namespace

int find_document(const std::string& topic)
{
    const auto& documents = server().documents;
    for (size_t i = 0; i < documents.size(); ++i)
        if (documents[i].is_open && lstrcmpi(documents[i].path.c_str(), topic.c_str()) == 0)
            return static_cast<int>(i);
    return -1;
}

int open_document(const std::string& path)
{
    int open = find_document(path);
    if (open >= 0)
        return open;
    std::string bytes;
    if (!read_file(path, &bytes))
        return -1;
    Document document;
    document.path = path;
    if (server().application == Application::Winword) {
        document.kind = DocumentKind::Text;
        document.text = bytes;
    } else {
        document.kind = ends_with(path, ".XLC") ? DocumentKind::Chart : DocumentKind::Sheet;
        if (!read_sheet(bytes, &document))
            return -1;
    }
    server().documents.push_back(std::move(document));
    return static_cast<int>(server().documents.size()) - 1;
}

void close_document(int index)
{
    terminate_document_conversations(index);
    Document& document = server().documents[index];
    document.is_open = false;
    document.cells.clear();
    document.text.clear();
}

} // namespace ddeserver
