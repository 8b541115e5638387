// Documents of the test word-processor server: one item, "\Doc", the whole
// text, served as text and as "Rich Text Format" and changed by a poke of
// text.
#include "server.h"
#include "win/clipboard.h"
#include "win/kernel_text.h"

namespace ddeserver {
namespace {

const char whole_document_item[] = "\\Doc";

// The text as an RTF document: braces and backslashes escaped, each line
// break a paragraph.
std::string rich_text(const std::string& text)
{
    std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs20 ";
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        if (c == '\r' || c == '\n')
            rtf += "\\par\r\n";
        else if (c == '\\' || c == '{' || c == '}')
            rtf += std::string("\\") + c;
        else
            rtf += c;
    }
    return rtf + "}";
}

} // namespace

bool render_text_document(const Document& document, const std::string& item, UINT format, std::string* value)
{
    if (lstrcmpi(item.c_str(), whole_document_item) != 0)
        return false;
    if (format == CF_TEXT)
        *value = document.text;
    else if (format == server().rtf_format)
        *value = rich_text(document.text);
    else
        return false;
    return true;
}

bool poke_text_document(Document& document, const std::string& item, const std::string& value)
{
    if (lstrcmpi(item.c_str(), whole_document_item) != 0)
        return false;
    document.text = value;
    return true;
}

} // namespace ddeserver
