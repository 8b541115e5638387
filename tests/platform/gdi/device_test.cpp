// A DC with a device of its own (as a metafile DC records) receives every
// drawing and attribute call with its logical arguments, and nothing reaches
// a surface.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gdi/dc.h"

namespace {

struct Recorded {
    platform::DeviceCall call;
    std::vector<LONG> values;
    std::string text;
    int points = 0;
};

// The log is held by reference and not owned, so it has to outlive the DC, which owns this device
// through its unique_ptr.
class RecordingDevice : public platform::DcDevice {
public:
    explicit RecordingDevice(std::vector<Recorded>& log) : m_log(log) {}
    LONG take_call(platform::Dc&, const platform::DeviceCallArgs& args) noexcept override
    {
        // Everything is copied out of args, so an entry stays readable after the call returns. The
        // text is taken by its length and needs no terminator; a null text is logged as an empty
        // string.
        m_log.push_back({args.call, std::vector<LONG>(args.values),
                         args.text ? std::string(args.text, static_cast<size_t>(args.text_length)) : std::string(),
                         args.point_count});
        // SelectObject answers with the object itself as the "previous" one.
        return args.call == platform::DeviceCall::SelectObject ? *args.values.begin() : 1;
    }

private:
    std::vector<Recorded>& m_log;
};

} // namespace

TEST(Device, DrawingCallsGoToTheDeviceWithTheirArguments)
{
    using platform::DeviceCall;
    // Declared before the device that refers to it, and still alive when DeleteDC runs at the end.
    std::vector<Recorded> log;
    HDC hdc = platform::add_dc(platform::DcKind::Information);
    platform::dc_from_handle(hdc)->device = std::make_unique<RecordingDevice>(log);
    HBRUSH brush = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));

    SetBkColor(hdc, RGB(1, 2, 3));
    SetMapMode(hdc, MM_ANISOTROPIC);
    // From here a mapped coordinate would differ from the one passed in. The entries expected
    // below still hold 3, 4 for LineTo, which shows that the device sees logical values.
    SetWindowExt(hdc, 100, 200);
    MoveTo(hdc, 1, 2);
    LineTo(hdc, 3, 4);
    Rectangle(hdc, 1, 2, 3, 4);
    POINT triangle[] = {{0, 0}, {5, 0}, {0, 5}};
    Polygon(hdc, triangle, 3);
    TextOut(hdc, 7, 8, "hi", 2);
    RECT r{0, 0, 10, 10};
    FillRect(hdc, &r, brush);
    Pie(hdc, 0, 0, 10, 10, 10, 5, 5, 0);
    IntersectClipRect(hdc, 1, 1, 9, 9);

    // The order is that of the calls above. Eleven calls make thirteen entries, because FillRect
    // alone accounts for three.
    const std::vector<std::pair<DeviceCall, std::vector<LONG>>> expected{
        {DeviceCall::SetBkColor, {static_cast<LONG>(RGB(1, 2, 3))}},
        {DeviceCall::SetMapMode, {MM_ANISOTROPIC}},
        {DeviceCall::SetWindowExt, {100, 200}},
        {DeviceCall::MoveTo, {1, 2}},
        {DeviceCall::LineTo, {3, 4}},
        {DeviceCall::Rectangle, {1, 2, 3, 4}},
        {DeviceCall::Polygon, {3}},
        {DeviceCall::TextOut, {7, 8}},
        {DeviceCall::SelectObject, {brush}}, // FillRect: brush in, PatBlt, brush out
        {DeviceCall::PatBlt, {0, 0, 10, 10, static_cast<LONG>(PATCOPY)}},
        {DeviceCall::SelectObject, {brush}},
        {DeviceCall::Pie, {0, 0, 10, 10, 10, 5, 5, 0}},
        {DeviceCall::IntersectClipRect, {1, 1, 9, 9}},
    };
    // The loop indexes log by the size of expected, so a differing count has to stop the test
    // here.
    ASSERT_EQ(log.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(log[i].call, expected[i].first) << i;
        EXPECT_EQ(log[i].values, expected[i].second) << i;
    }
    // Entry 6 is the Polygon and entry 7 the TextOut; point count and text are kept apart from
    // values.
    EXPECT_EQ(log[6].points, 3);
    EXPECT_EQ(log[7].text, "hi");
    DeleteDC(hdc);
}
