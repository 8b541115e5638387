// The zoom effect: the outlines drawn, step by step, through the centre
// square, and the screen left as it was.
#include "shell/form_frame.h"

#include "win/gdi.h"
#include "win/metafile.h"
#include "win/user.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

struct Outline {
    int left, top, right, bottom;
    bool operator==(const Outline&) const = default;
};

struct Recording {
    std::vector<Outline> outlines;
    std::vector<int> rop_modes;
    std::vector<POINT> points;  // of the MoveTo and LineTo records of the outline being drawn
};

// MoveTo and LineTo records are the point's y, then its x.
// The recording being filled (LPARAM is too narrow for a pointer).
Recording* s_recording = nullptr;

int CALLBACK collect(HDC, HANDLETABLE*, METARECORD* record, int, LPARAM)
{
    Recording* recording = s_recording;
    switch (record->rdFunction) {
    case META_SETROP2: recording->rop_modes.push_back(record->rdParm[0]); break;
    case META_MOVETO:
    case META_LINETO: {
        POINT p{static_cast<int16_t>(record->rdParm[1]), static_cast<int16_t>(record->rdParm[0])};
        recording->points.push_back(p);
        if (recording->points.size() == 5) {
            const auto& q = recording->points;
            EXPECT_EQ(record->rdFunction, META_LINETO);
            EXPECT_TRUE(q[0].x == q[4].x && q[0].y == q[4].y && q[1].y == q[0].y && q[2].x == q[1].x &&
                        q[3].y == q[2].y && q[3].x == q[0].x)
                << "an outline runs top-left, top-right, bottom-right, bottom-left, top-left";
            recording->outlines.push_back({q[0].x, q[0].y, q[2].x, q[2].y});
            recording->points.clear();
        }
        break;
    }
    default: break;
    }
    return 1;
}

Recording record_zoom(const RECT& from, const RECT& to, int steps_in, int trail_in, int steps_out, int trail_out)
{
    HDC dc = CreateMetaFile(nullptr);
    zoom_between_rects(dc, from, to, steps_in, trail_in, steps_out, trail_out);
    HMETAFILE metafile = CloseMetaFile(dc);
    Recording recording;
    s_recording = &recording;
    HDC reader = CreateCompatibleDC(0);
    EnumMetaFile(reader, metafile, collect, 0);
    DeleteDC(reader);
    DeleteMetaFile(metafile);
    return recording;
}

// The distinct outlines in the order they were first drawn; each must be
// drawn an even number of times (NOTXOR: drawn, then erased).
std::vector<Outline> steps_of(const std::vector<Outline>& drawn)
{
    std::vector<Outline> steps;
    for (const Outline& o : drawn) {
        size_t times = std::count(drawn.begin(), drawn.end(), o);
        EXPECT_EQ(times % 2, 0u) << o.left << "," << o.top;
        if (std::find(steps.begin(), steps.end(), o) == steps.end())
            steps.push_back(o);
    }
    return steps;
}

} // namespace

TEST(ZoomEffect, TwoLegsThroughTheCentreSquareEndOneIncrementShort)
{
    RECT from{100, 100, 200, 150}, to{400, 300, 700, 500};
    Recording r = record_zoom(from, to, 4, 2, 5, 3);
    // Union (100,100)-(700,500): the square's corner is its centre (400,300).
    std::vector<Outline> expected_in = {
        {100, 100, 200, 150}, {175, 150, 252, 190}, {250, 200, 304, 230}, {325, 250, 356, 270}};
    std::vector<Outline> expected_out = {
        {400, 300, 410, 310}, {400, 300, 468, 348}, {400, 300, 526, 386}, {400, 300, 584, 424}, {400, 300, 642, 462}};
    std::vector<Outline> expected = expected_in;
    expected.insert(expected.end(), expected_out.begin(), expected_out.end());
    EXPECT_EQ(steps_of(r.outlines), expected);
    EXPECT_EQ(r.outlines.size(), 2 * expected.size());
    ASSERT_EQ(r.rop_modes.size(), 4u);
    EXPECT_EQ(r.rop_modes[0], R2_NOTXORPEN);
    EXPECT_EQ(r.rop_modes[2], R2_NOTXORPEN);
}

TEST(ZoomEffect, TheTrailErasesTheOutlineDrawnThatManyStepsEarlier)
{
    RECT from{0, 0, 100, 100}, to{0, 0, 100, 100};
    Recording r = record_zoom(from, to, 6, 3, 0, 1);
    // Step i draws outline i, then erases outline i - 3 (ring slot i mod 3);
    // the end erases the ring slot by slot: slot 0 holds the last outline.
    std::vector<int> order;
    std::vector<Outline> steps = steps_of(r.outlines);
    for (const Outline& o : r.outlines)
        order.push_back(static_cast<int>(std::find(steps.begin(), steps.end(), o) - steps.begin()));
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 0, 4, 1, 5, 2, 5, 3, 4}));
}

namespace {

int s_records_left = 0;

int CALLBACK play_some(HDC dc, HANDLETABLE* table, METARECORD* record, int objects, LPARAM)
{
    if (s_records_left-- <= 0)
        return 0;
    PlayMetaFileRecord(dc, table, record, static_cast<UINT>(objects));
    return 1;
}

} // namespace

TEST(ZoomEffect, TheTrailShowsOnTheSurfaceAndTheEndLeavesItAsItWas)
{
    HDC dc = CreateCompatibleDC(0);
    HBITMAP bitmap = CreateBitmap(400, 400, 1, 32, nullptr);
    HGDIOBJ old_bitmap = SelectObject(dc, bitmap);
    RECT area{0, 0, 400, 400};
    FillRect(dc, &area, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    auto pixels = [&] {
        std::vector<COLORREF> all;
        for (int y = 0; y < 400; y += 3)
            for (int x = 0; x < 400; ++x)
                all.push_back(GetPixel(dc, x, y));
        return all;
    };
    std::vector<COLORREF> before = pixels();

    // A square zooming into its own centre (150,150): outline k of the first
    // leg is (25k, 25k)-(300-23k, 300-23k), and its top edge holds the point
    // (25k+1, 25k), which no other outline touches.
    RECT square{0, 0, 300, 300};
    zoom_between_rects(dc, square, square, 6, 3, 4, 2);
    EXPECT_EQ(pixels(), before);
    EXPECT_EQ(GetROP2(dc), R2_COPYPEN);

    // The same calls, stopped where the first leg has drawn its six outlines
    // and erased the three oldest: the SetROP2, six outlines and three
    // erasures of five records each.
    HDC recorder = CreateMetaFile(nullptr);
    zoom_between_rects(recorder, square, square, 6, 3, 4, 2);
    HMETAFILE metafile = CloseMetaFile(recorder);
    s_records_left = 1 + 9 * 5;
    EnumMetaFile(dc, metafile, play_some, 0);
    DeleteMetaFile(metafile);
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(GetPixel(dc, 25 * k + 1, 25 * k), k < 3 ? RGB(255, 255, 255) : RGB(0, 0, 0)) << k;
    SelectObject(dc, old_bitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
}
