// Forms printed to the PDF printer by print_form, and the look at what came
// out: the one job's file, its page rendered at 300 dpi, the printer's own
// resolution, so that a screen pixel (96 dpi) is 3.125 page pixels.
#pragma once

#include "painted_form.h"
#include "print_job_fixture.h"
#include "shell/form_printing.h"

#include "win/profile.h"

#include <algorithm>

inline constexpr int PAGE_DPI = 300;

// A length in screen pixels as page pixels at 300 dpi.
inline int page(int screen_pixels) { return screen_pixels * PAGE_DPI / 96; }

class FormPrinting : public PaintedForm {
protected:
    testing_support::TempDir prints;

    void SetUp() override
    {
        PaintedForm::SetUp();
        use_pdf_printer(prints);
        set_printer("1", "0", "1", "1");
    }

    void set_printer(const char* bands, const char* text_band, const char* pattern_rects, const char* dibs)
    {
        WriteProfileString("PDF Printer", "Bands", bands);
        WriteProfileString("PDF Printer", "TextBand", text_band);
        WriteProfileString("PDF Printer", "DrawPatternRect", pattern_rects);
        WriteProfileString("PDF Printer", "DibToDevice", dibs);
    }

    int print(const char* name = "")
    {
        if (!m_form)
            show();
        return print_form(GetModuleHandle(nullptr), m_form, m_record, name);
    }

    // The one job's file, its name checked; "" when there is none or more.
    std::string printed_file()
    {
        std::vector<std::string> files = pdf_files(prints.path());
        EXPECT_EQ(files.size(), 1u);
        return files.size() == 1 ? files[0] : "";
    }

    PageImage printed_page()
    {
        std::string file = printed_file();
        EXPECT_EQ(pdf_page_count(file), 1);
        testing_support::TempDir scratch;
        return render_pdf_page(file, 1, PAGE_DPI, scratch.path());
    }
};

// The darkest of the pixels within one of x, y, by its brightest channel
// (0 black, 255 white or any pure colour): the renderer smooths a line one
// page pixel wide over its neighbours.
inline int darkest_near(const PageImage& image, int x, int y)
{
    int darkest = 255;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            long p = image.pixel(x + dx, y + dy);
            if (p >= 0)
                darkest = std::min(darkest, std::max({int(p >> 16), int((p >> 8) & 0xFF), int(p & 0xFF)}));
        }
    return darkest;
}

inline constexpr long RGB_RED = 0xFF0000, RGB_BLUE = 0x0000FF, RGB_WHITE = 0xFFFFFF, RGB_BLACK = 0, RGB_GREEN = 0x00FF00;
