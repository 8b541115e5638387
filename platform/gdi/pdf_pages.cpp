// PDF pages: the runs of text of a page, and the document that the PDF
// writer of the layer's module "pdf" writes (see pdf_pages.h, pdf_writer.h).
#include "gdi/pdf_pages.h"

#include <utility>

#include "gdi/pdf_writer.h"
#include "kernel/lazy_libraries.h"

namespace platform {

void add_page_text(std::vector<PdfText>& texts, PdfText text)
{
    for (PdfText& kept : texts) {
        bool is_same_run = kept.utf8 == text.utf8 && kept.advances == text.advances && kept.x == text.x &&
                           kept.baseline == text.baseline && kept.font_file == text.font_file &&
                           kept.face_index == text.face_index && kept.em == text.em && kept.bold == text.bold &&
                           kept.italic == text.italic && kept.color == text.color;
        if (is_same_run) {
            kept.clip.insert(kept.clip.end(), text.clip.begin(), text.clip.end());
            return;
        }
    }
    texts.push_back(std::move(text));
}

PdfDocument::PdfDocument(const std::string& path, int width, int height, int dpi)
{
    using OpenWriter = PdfWriter* (*)(const char*, int, int, int);
    auto open = reinterpret_cast<OpenWriter>(library_symbol(layer_module(pdf_writer_module), pdf_writer_entry));
    if (open)
        m_writer.reset(open(path.c_str(), width, height, dpi));
}

PdfDocument::~PdfDocument() = default;

bool PdfDocument::is_open() const { return m_writer && m_writer->is_open(); }

void PdfDocument::add_page(const Surface& page, const std::vector<PdfText>& texts)
{
    if (m_writer)
        m_writer->add_page(page, texts);
}

bool PdfDocument::close() { return m_writer && m_writer->close(); }

} // namespace platform
