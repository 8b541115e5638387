// The host's pointer and keyboard on the SDL2 display: the click that gives
// a window the host's focus reaches the window manager, a caption dragged
// with the mouse moves the window as far as the pointer went, the release
// leaving it there, a click brings the window of a program that lies behind
// another's to the front and takes the keys there, keys still reach a
// program once its popup menu has closed, an Alt held as a window gets
// the focus is no press of Alt there, and a window comes on the screen as
// one host window, made once. The program runs on an X server
// of the test's own, and the pointer is driven through the server's XTEST
// extension, as a user's mouse would drive it.

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "session_peer_process.h"
#include "support/virtual_screen.h"

using testing_support::VirtualScreen;

namespace {

using Clock = std::chrono::steady_clock;

// Far above what a step takes on a loaded machine with the sanitizers.
constexpr auto patience = std::chrono::seconds(10);

// Long enough for a key the program gets to be told; a key it does not get
// is never told.
constexpr auto key_patience = std::chrono::seconds(3);

struct ScreenPoint {
    int x = 0;
    int y = 0;
    bool operator==(const ScreenPoint&) const = default;
};

std::ostream& operator<<(std::ostream& out, const ScreenPoint& p) { return out << p.x << "," << p.y; }

// A window listed by XQueryTree may be gone when it is asked about next (a
// menu that closes): the error that answers is no failure of the test.
int ignore_x_error(Display*, XErrorEvent*) { return 0; }

class HostPointer {
public:
    explicit HostPointer(const std::string& display) : m_display(XOpenDisplay(display.c_str()))
    {
        XSetErrorHandler(ignore_x_error);
    }
    ~HostPointer()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    HostPointer(const HostPointer&) = delete;
    HostPointer& operator=(const HostPointer&) = delete;

    bool is_open() const { return m_display != nullptr; }

    // As another program may: the window goes at once, whatever its owner.
    void destroy_window(Window window)
    {
        XDestroyWindow(m_display, window);
        XSync(m_display, False);
    }

    // The top-level window of that title (and at that place), once it is on
    // the screen.
    std::optional<Window> wait_for_window(const char* title, std::optional<ScreenPoint> place = std::nullopt)
    {
        for (auto end = Clock::now() + patience; Clock::now() < end; pause())
            for (Window found : windows_titled(title))
                if (!place || place_of(found) == *place)
                    return found;
        return std::nullopt;
    }

    // Waits until `wanted`, one of the two windows, stands in front of the
    // other; the one in front then.
    Window wait_for_front(Window a, Window b, Window wanted)
    {
        Window now = front_of(a, b);
        for (auto end = Clock::now() + patience; now != wanted && Clock::now() < end; now = front_of(a, b))
            pause();
        return now;
    }

    // Of two top-level windows, the one in front.
    Window front_of(Window a, Window b)
    {
        Window front = 0;
        for (Window w : stacked_windows())
            if (w == a || w == b)
                front = w;
        return front;
    }

    ScreenPoint place_of(Window window)
    {
        int x = 0, y = 0;
        Window child = 0;
        XTranslateCoordinates(m_display, window, DefaultRootWindow(m_display), 0, 0, &x, &y, &child);
        return {x, y};
    }

    // Waits until the window stands at `wanted`; where it stands then.
    ScreenPoint wait_for_place(Window window, ScreenPoint wanted)
    {
        ScreenPoint now = place_of(window);
        for (auto end = Clock::now() + patience; now != wanted && Clock::now() < end; now = place_of(window))
            pause();
        return now;
    }

    // As another program may (xdotool windowmove): the server moves it at
    // once, whatever its owner.
    void move_window(Window window, ScreenPoint p)
    {
        XMoveWindow(m_display, window, p.x, p.y);
        XSync(m_display, False);
    }

    void move_to(ScreenPoint p)
    {
        XTestFakeMotionEvent(m_display, -1, p.x, p.y, CurrentTime);
        XFlush(m_display);
    }

    void left_button(bool is_down)
    {
        XTestFakeButtonEvent(m_display, Button1, is_down ? True : False, CurrentTime);
        XFlush(m_display);
    }

    // A key (by its X keysym name) pressed and released.
    void tap_key(const char* name)
    {
        press_key(name, true);
        press_key(name, false);
    }

    void press_key(const char* name, bool is_down)
    {
        KeyCode code = XKeysymToKeycode(m_display, XStringToKeysym(name));
        XTestFakeKeyEvent(m_display, code, is_down ? True : False, CurrentTime);
        XFlush(m_display);
    }

    // Waits until the keyboard focus is on `window`, or, with `is_on` false,
    // on a window other than it (a popup the program just showed takes it
    // once the server has mapped it). A person's next key comes only once the
    // focus has gone where it goes; a focus that never gets there leaves the
    // key to show it, unless the test asks for it (false then).
    bool wait_for_focus(Window window, bool is_on = true)
    {
        for (auto end = Clock::now() + patience; Clock::now() < end; pause()) {
            Window focus = 0;
            int revert = 0;
            XGetInputFocus(m_display, &focus, &revert);
            bool is_window = focus != None && focus != PointerRoot;
            if (is_window && (focus == window) == is_on)
                return true;
        }
        return false;
    }

    // Waits until the window's title, as the host shows it (its UTF-8 name
    // for the window manager), is `wanted`; the title then.
    std::string wait_for_title(Window window, const std::string& wanted)
    {
        std::string now = title_of(window);
        for (auto end = Clock::now() + patience; now != wanted && Clock::now() < end; now = title_of(window))
            pause();
        return now;
    }

    // From now on, counts the top-level windows made on the screen.
    void watch_windows_made()
    {
        XSelectInput(m_display, DefaultRootWindow(m_display), SubstructureNotifyMask);
        XSync(m_display, False);
    }

    // The top-level windows made since watch_windows_made.
    int windows_made()
    {
        XSync(m_display, False);
        while (XPending(m_display)) {
            XEvent event;
            XNextEvent(m_display, &event);
            if (event.type == CreateNotify && event.xcreatewindow.parent == DefaultRootWindow(m_display))
                ++m_windows_made;
        }
        return m_windows_made;
    }

    // The windows on the screen other than `window`.
    std::vector<Window> windows_but(Window window)
    {
        std::vector<Window> others;
        for (Window w : stacked_windows())
            if (w != window)
                others.push_back(w);
        return others;
    }

    // How many colours the window shows.
    size_t colours_of(Window window)
    {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(m_display, window, &attributes))
            return 0;
        XImage* image = XGetImage(m_display, window, 0, 0, static_cast<unsigned>(attributes.width),
                                  static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
        if (!image)
            return 0;
        std::vector<unsigned long> seen;
        for (int y = 0; y < attributes.height; ++y)
            for (int x = 0; x < attributes.width; ++x)
                if (unsigned long p = XGetPixel(image, x, y); std::find(seen.begin(), seen.end(), p) == seen.end())
                    seen.push_back(p);
        XDestroyImage(image);
        return seen.size();
    }

    // Waits until `count` windows are on the screen; how many there are then.
    // A window on the screen other than `known`, once there is one.
    std::optional<Window> wait_for_window_besides(Window known)
    {
        for (auto end = Clock::now() + patience; Clock::now() < end; pause())
            for (Window w : stacked_windows())
                if (w != known)
                    return w;
        return std::nullopt;
    }

    // Waits until `window` shows at least `count` colours (a window comes on
    // the screen before the program has painted it); how many it shows then.
    size_t wait_for_colours(Window window, size_t count)
    {
        size_t now = colours_of(window);
        for (auto end = Clock::now() + patience; now < count && Clock::now() < end; now = colours_of(window))
            pause();
        return now;
    }

    size_t wait_for_window_count(size_t count)
    {
        size_t now = stacked_windows().size();
        for (auto end = Clock::now() + patience; now != count && Clock::now() < end; now = stacked_windows().size())
            pause();
        return now;
    }

private:
    static void pause() { std::this_thread::sleep_for(std::chrono::milliseconds(10)); }

    // The top-level windows on the screen, from the bottom of the stack up.
    std::vector<Window> stacked_windows()
    {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        std::vector<Window> stack;
        if (!XQueryTree(m_display, DefaultRootWindow(m_display), &root, &parent, &children, &count))
            return stack;
        for (unsigned i = 0; i < count; ++i) {
            XWindowAttributes attributes;
            if (XGetWindowAttributes(m_display, children[i], &attributes) && attributes.map_state == IsViewable)
                stack.push_back(children[i]);
        }
        XFree(children);
        return stack;
    }

    std::string title_of(Window window)
    {
        Atom name = XInternAtom(m_display, "_NET_WM_NAME", False);
        Atom utf8 = XInternAtom(m_display, "UTF8_STRING", False);
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        std::string title;
        if (XGetWindowProperty(m_display, window, name, 0, 1024, False, utf8, &type, &format, &count, &after, &data) ==
                Success &&
            data) {
            title.assign(reinterpret_cast<const char*>(data), count);
            XFree(data);
        }
        return title;
    }

    std::vector<Window> windows_titled(const char* title)
    {
        std::vector<Window> found;
        for (Window w : stacked_windows()) {
            char* name = nullptr;
            if (XFetchName(m_display, w, &name) && name) {
                if (std::strcmp(name, title) == 0)
                    found.push_back(w);
                XFree(name);
            }
        }
        return found;
    }

    Display* m_display;
    int m_windows_made = 0;
};

ScreenPoint offset(ScreenPoint p, int dx, int dy) { return {p.x + dx, p.y + dy}; }

// Drags with the left button from `from` by (dx, dy) in `steps` steps,
// each step waiting until the window, which stood at `start`, has followed.
void drag_caption(HostPointer& pointer, Window window, ScreenPoint from, ScreenPoint start, int dx, int dy,
                  int steps)
{
    pointer.move_to(from);
    pointer.left_button(true);
    for (int i = 1; i <= steps; ++i) {
        pointer.move_to(offset(from, dx * i / steps, dy * i / steps));
        ScreenPoint wanted = offset(start, dx * i / steps, dy * i / steps);
        ASSERT_EQ(pointer.wait_for_place(window, wanted), wanted) << "step " << i;
    }
    pointer.left_button(false);
}

// A screen of its own with the pointer and keyboard that drive it; SetUp
// skips the test where no X server can be started.
class HostScreenTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (m_screen.display().empty())
            GTEST_SKIP() << "no X server can be started here: " << m_screen.failure();
        m_pointer.emplace(m_screen.display());
        ASSERT_TRUE(m_pointer->is_open());
    }

    // Ends a peer that was started, as a session ends.
    static void end_peer(std::optional<SessionPeer>& peer)
    {
        if (!peer)
            return;
        peer->signal(SIGTERM);
        EXPECT_EQ(peer->wait_exit(patience), 0);
    }

    VirtualScreen m_screen;
    std::optional<HostPointer> m_pointer;
};

// The session peer's window on a screen of its own, just shown.
class HostPointerTest : public HostScreenTest {
protected:
    void SetUp() override
    {
        HostScreenTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_peer.emplace(m_screen.environment(), "agree");
        ASSERT_TRUE(m_peer->is_started());
        ASSERT_EQ(m_peer->next_line(), "ready sdl2");
        std::optional<Window> found = m_pointer->wait_for_window("Session Peer");
        ASSERT_TRUE(found.has_value());
        m_window = *found;
        m_origin = m_pointer->place_of(m_window);
        // A point of the caption, clear of the system menu and the boxes.
        m_caption = offset(m_origin, 60, 10);
    }

    void TearDown() override { end_peer(m_peer); }

    std::optional<SessionPeer> m_peer;
    Window m_window = 0;
    ScreenPoint m_origin;
    ScreenPoint m_caption;
};

} // namespace

TEST_F(HostPointerTest, TheClickThatFocusesAWindowReachesIt)
{
    // The window took the host's focus as it appeared: the press that comes
    // at once is the start of a drag all the same.
    drag_caption(*m_pointer, m_window, m_caption, m_origin, 30, 20, 1);
}

TEST_F(HostPointerTest, ADraggedCaptionFollowsThePointerAndStaysWhereReleased)
{
    // Each step waits until the window has caught up: the pointer then keeps
    // its place in the window as both move on.
    ASSERT_NO_FATAL_FAILURE(drag_caption(*m_pointer, m_window, m_caption, m_origin, 120, 80, 4));
    // A second drag from where the first one ended follows the pointer from
    // there only when the release moved nothing.
    drag_caption(*m_pointer, m_window, offset(m_caption, 120, 80), offset(m_origin, 120, 80), 40, 60, 4);
}

// The pointer moved over a window, no button down, is told to it at each
// place: the host reports such moves through its input extension as well,
// and the window must hear them all the same.
TEST_F(HostPointerTest, APointerMovedOverTheWindowIsToldEachPlace)
{
    m_pointer->tap_key("H");
    ASSERT_EQ(m_peer->next_line(), "key 72");
    ScreenPoint inside = offset(m_origin, 100, 70);
    m_pointer->move_to(inside);
    int x = 0, y = 0;
    ASSERT_EQ(std::sscanf(m_peer->next_line().c_str(), "move %d %d", &x, &y), 2);
    m_pointer->move_to(offset(inside, 10, 5));
    EXPECT_EQ(m_peer->next_line(key_patience), "move " + std::to_string(x + 10) + " " + std::to_string(y + 5));
}

// A window that another client moves (no window manager asks the program)
// is at its new place for the program too: the pointer over it is told at
// the same place in the window as before the move, and a caption dragged
// there moves the window on from where it stands.
TEST_F(HostPointerTest, AWindowMovedByAnotherClientIsWhereTheHostShowsIt)
{
    m_pointer->tap_key("H");
    ASSERT_EQ(m_peer->next_line(), "key 72");
    ScreenPoint inside = offset(m_origin, 100, 70);
    m_pointer->move_to(inside);
    std::string before = m_peer->next_line();
    ASSERT_EQ(before.rfind("move ", 0), 0u) << before;
    ScreenPoint moved = offset(m_origin, 150, 90);
    m_pointer->move_window(m_window, moved);
    ASSERT_EQ(m_pointer->wait_for_place(m_window, moved), moved);
    m_pointer->move_to(offset(inside, 150, 90));
    std::string after = m_peer->next_line(key_patience);
    EXPECT_EQ(after, before);
    drag_caption(*m_pointer, m_window, offset(m_caption, 150, 90), moved, 30, 20, 2);
}

// The pointer moved over the screen clear of the program's windows does not
// wake the program: with five programs open, each move would otherwise cost
// each of them a wake-up. Moved over its window, it wakes for each move.
TEST_F(HostPointerTest, APointerMovedClearOfTheWindowWakesTheProgramNot)
{
    constexpr int moves = 60;
    auto switches_over_moves = [&](ScreenPoint from) {
        m_pointer->move_to(from);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        long before = m_peer->voluntary_switches();
        for (int i = 1; i <= moves; ++i) {
            m_pointer->move_to(offset(from, i % 2, i % 3));
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        return m_peer->voluntary_switches() - before;
    };
    // Below and right of the window, which stands at the top left.
    EXPECT_LT(switches_over_moves(offset(m_origin, 500, 400)), moves / 4) << "moves clear of the window";
    EXPECT_GE(switches_over_moves(offset(m_origin, 100, 70)), moves / 4) << "moves over the window";
}

// A minimized window shows its title under its icon at the bottom left of
// the screen (the first icon place: the icon 32 pixels square in a place of
// 64), in pixels that are no window of the program; restored, it has none.
TEST_F(HostPointerTest, AMinimizedWindowShowsItsTitleUnderItsIcon)
{
    m_pointer->tap_key("N");
    ASSERT_EQ(m_peer->next_line(), "key 78");
    ScreenPoint icon{16, 768 - 64 + 16};
    ASSERT_EQ(m_pointer->wait_for_place(m_window, icon), icon);
    ASSERT_EQ(m_pointer->wait_for_window_count(2), 2u) << "the icon and its title";
    std::vector<Window> others = m_pointer->windows_but(m_window);
    ASSERT_EQ(others.size(), 1u);
    ScreenPoint title = m_pointer->place_of(others.front());
    EXPECT_EQ(title.y, icon.y + 32 + 1) << "just under the icon";
    EXPECT_LE(title.x, icon.x);
    EXPECT_GE(m_pointer->wait_for_colours(others.front(), 2), 2u) << "the text on its background";

    // A double click on the icon restores the window.
    m_pointer->move_to(offset(icon, 16, 16));
    for (int i = 0; i < 2; ++i) {
        m_pointer->left_button(true);
        m_pointer->left_button(false);
    }
    EXPECT_EQ(m_pointer->wait_for_place(m_window, m_origin), m_origin);
    EXPECT_EQ(m_pointer->wait_for_window_count(1), 1u) << "the title went with the icon";
}

// A window comes on the screen once, as the host window it keeps: a host
// window made anew under it would lose what reached the first one, the
// press or the key that comes as the window appears.
TEST(HostWindows, AWindowIsMadeOnceOnTheScreen)
{
    VirtualScreen screen;
    if (screen.display().empty())
        GTEST_SKIP() << "no X server can be started here: " << screen.failure();
    HostPointer pointer(screen.display());
    ASSERT_TRUE(pointer.is_open());
    pointer.watch_windows_made();
    SessionPeer peer(screen.environment(), "agree");
    ASSERT_EQ(peer.next_line(), "ready sdl2");
    ASSERT_TRUE(pointer.wait_for_window("Session Peer").has_value());
    EXPECT_EQ(pointer.windows_made(), 1);
    peer.signal(SIGTERM);
    EXPECT_EQ(peer.wait_exit(patience), 0);
}

// Another client of the X server may destroy a host window of the program:
// the program lives on, and its window is closed as the user would close
// it. A window that refuses to close is on the screen again at once, though
// it draws nothing. Neither is an error of the program's own to report.
TEST(HostWindows, AHostWindowDestroyedByAnotherClientIsClosedAndTheProgramGoesOn)
{
    VirtualScreen screen;
    if (screen.display().empty())
        GTEST_SKIP() << "no X server can be started here: " << screen.failure();
    HostPointer pointer(screen.display());
    ASSERT_TRUE(pointer.is_open());
    for (const char* answer : {"agree", "refuse"}) {
        SCOPED_TRACE(answer);
        int errors = -1;
        SessionPeer peer(screen.environment(), answer, &errors);
        ASSERT_EQ(peer.next_line(), "ready sdl2");
        std::optional<Window> first = pointer.wait_for_window("Session Peer");
        ASSERT_TRUE(first.has_value());
        pointer.destroy_window(*first);
        EXPECT_EQ(peer.next_line(patience), "close");
        if (std::string(answer) == "agree") {
            peer.signal(SIGTERM);
            EXPECT_EQ(peer.next_line(patience), "quit") << "no window is left to ask";
        } else {
            std::optional<Window> again = pointer.wait_for_window("Session Peer");
            ASSERT_TRUE(again.has_value()) << "the window is on the screen again";
            EXPECT_NE(*again, *first);
            pointer.wait_for_focus(*again);
            pointer.tap_key("K");
            EXPECT_EQ(peer.next_line(key_patience), "key 75") << "and takes keys";
            peer.signal(SIGTERM);
            EXPECT_EQ(peer.next_line(patience), "query");
            EXPECT_EQ(peer.next_line(patience), "end 0");
            peer.signal(SIGTERM);
        }
        EXPECT_EQ(peer.wait_exit(patience), 0);
        EXPECT_EQ(testing_support::read_all_and_close(errors), "");
    }
}

// An open menu, which no user can close, comes back at once when another
// client destroys its host window: it still takes its keys, and Escape
// closes it.
TEST_F(HostPointerTest, AnOpenMenuWhoseHostWindowIsDestroyedComesBack)
{
    m_pointer->tap_key("M");
    ASSERT_EQ(m_peer->next_line(), "key 77");
    std::optional<Window> menu = m_pointer->wait_for_window_besides(m_window);
    ASSERT_TRUE(menu.has_value());
    m_pointer->destroy_window(*menu);
    std::optional<Window> again = m_pointer->wait_for_window_besides(m_window);
    ASSERT_TRUE(again.has_value()) << "the menu is on the screen again";
    EXPECT_NE(*again, *menu);
    m_pointer->wait_for_focus(m_window, false);
    m_pointer->tap_key("Escape");
    ASSERT_EQ(m_pointer->wait_for_window_count(1), 1u) << "the menu has closed";
    m_pointer->wait_for_focus(m_window);
    m_pointer->tap_key("K");
    EXPECT_EQ(m_peer->next_line(key_patience), "key 75");
}

// The title under a minimized window's icon comes back at once as well.
TEST_F(HostPointerTest, AnIconsTitleWhoseHostWindowIsDestroyedComesBack)
{
    m_pointer->tap_key("N");
    ASSERT_EQ(m_peer->next_line(), "key 78");
    ASSERT_EQ(m_pointer->wait_for_window_count(2), 2u) << "the icon and its title";
    std::optional<Window> title = m_pointer->wait_for_window_besides(m_window);
    ASSERT_TRUE(title.has_value());
    m_pointer->destroy_window(*title);
    std::optional<Window> again = m_pointer->wait_for_window_besides(m_window);
    ASSERT_TRUE(again.has_value()) << "the title is on the screen again";
    EXPECT_NE(*again, *title);
}

// A window that its program retitles shows the new title on the host, in
// the host's UTF-8.
TEST_F(HostPointerTest, ARetitledWindowShowsItsNewTitleOnTheHost)
{
    EXPECT_EQ(m_pointer->wait_for_title(m_window, "Session Peer"), "Session Peer");
    m_pointer->tap_key("T");
    ASSERT_EQ(m_peer->next_line(), "key 84");
    EXPECT_EQ(m_pointer->wait_for_title(m_window, "Caf\xC3\xA9 Peer"), "Caf\xC3\xA9 Peer");
}


TEST_F(HostPointerTest, KeysStillReachTheProgramOnceItsPopupMenuHasClosed)
{
    m_pointer->tap_key("M");
    ASSERT_EQ(m_peer->next_line(), "key 77");
    ASSERT_EQ(m_pointer->wait_for_window_count(2), 2u) << "the menu is on the screen";
    m_pointer->wait_for_focus(m_window, false);
    m_pointer->tap_key("Escape");
    ASSERT_EQ(m_pointer->wait_for_window_count(1), 1u) << "the menu has closed";
    m_pointer->wait_for_focus(m_window);
    m_pointer->tap_key("K");
    EXPECT_EQ(m_peer->next_line(key_patience), "key 75");
}

// Two programs on a screen of their own, the window of the later one
// ("over") over part of the earlier's ("behind"), which is the earlier
// program's active window all along; the earlier program brings its window
// to the top when it is signalled.
class HostPointerStack : public HostScreenTest {
protected:
    void SetUp() override
    {
        HostScreenTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_behind.emplace(m_screen.environment(), "raise", nullptr, std::vector<std::string>{"10", "10"});
        ASSERT_EQ(m_behind->next_line(), "ready sdl2");
        m_over.emplace(m_screen.environment(), "agree", nullptr, std::vector<std::string>{"100", "50"});
        ASSERT_EQ(m_over->next_line(), "ready sdl2");
        std::optional<Window> first = m_pointer->wait_for_window("Session Peer", ScreenPoint{10, 10});
        std::optional<Window> second = m_pointer->wait_for_window("Session Peer", ScreenPoint{100, 50});
        ASSERT_TRUE(first && second);
        m_first = *first;
        m_second = *second;
    }

    void TearDown() override
    {
        end_peer(m_behind);
        end_peer(m_over);
    }

    // A click on the part of the earlier program's window that the later
    // one leaves free.
    void click_behind()
    {
        m_pointer->move_to({40, 20});
        m_pointer->left_button(true);
        m_pointer->left_button(false);
    }

    std::optional<SessionPeer> m_behind;
    std::optional<SessionPeer> m_over;
    Window m_first = 0;
    Window m_second = 0;
};

TEST_F(HostPointerStack, AClickBringsTheWindowOfAProgramBehindAnotherToTheFront)
{
    ASSERT_EQ(m_pointer->front_of(m_first, m_second), m_second);
    click_behind();
    EXPECT_EQ(m_pointer->wait_for_front(m_first, m_second, m_first), m_first);
    m_pointer->wait_for_focus(m_first);
    m_pointer->tap_key("K");
    EXPECT_EQ(m_behind->next_line(key_patience), "key 75") << "the keys go where the click was";
}

// A program that brings its window to the top while another program's
// window has the keyboard, as the debugger does at a stop, has it in front
// and takes the keys, on a screen without a window manager: it was raised
// only among the program's own windows, and the keys went on to the other.
TEST_F(HostPointerStack, AWindowBroughtToTheTopByItsProgramTakesTheKeys)
{
    m_pointer->wait_for_focus(m_second);
    m_behind->signal(SIGUSR1);
    ASSERT_EQ(m_behind->next_line(), "raised");
    EXPECT_EQ(m_pointer->wait_for_front(m_first, m_second, m_first), m_first);
    m_pointer->wait_for_focus(m_first);
    m_pointer->tap_key("K");
    EXPECT_EQ(m_behind->next_line(key_patience), "key 75") << "the keys go to the window brought up";
}

// A press in the window behind gives it the host's focus, and the host
// library answers that focus with a release of every hold on the pointer:
// the drag that the press began still follows the pointer beyond the window.
TEST_F(HostPointerStack, ADragBegunInTheWindowBehindFollowsThePointerBeyondIt)
{
    ScreenPoint caption{40, 20};
    m_pointer->move_to(caption);
    m_pointer->left_button(true);
    m_pointer->wait_for_focus(m_first);
    // Once the key is told, the program has heard the focus come.
    m_pointer->tap_key("K");
    ASSERT_EQ(m_behind->next_line(key_patience), "key 75");
    // Clear of both windows.
    m_pointer->move_to(offset(caption, 300, 250));
    EXPECT_EQ(m_pointer->wait_for_place(m_first, {310, 260}), (ScreenPoint{310, 260}));
    m_pointer->left_button(false);
}

// The program in front ends: the window behind takes the activation and the
// host's keyboard focus, wherever the pointer stands, as a keyboard user
// goes on there at once.
TEST_F(HostPointerStack, TheWindowBehindTakesTheKeysWhenTheProgramInFrontEnds)
{
    ASSERT_TRUE(m_pointer->wait_for_focus(m_second)) << "the later program's window has the keys first";
    m_pointer->move_to({900, 700}); // clear of both windows
    end_peer(m_over);
    ASSERT_FALSE(HasFailure()) << "the program in front ended as a session ends";
    m_over.reset();
    ASSERT_TRUE(m_pointer->wait_for_focus(m_first)) << "the host's keyboard came to the window behind";
    m_pointer->tap_key("K");
    EXPECT_EQ(m_behind->next_line(key_patience), "key 75");
}

// The host library tells a window that gets the focus of each modifier held
// down as if it went down there (an X server without a window manager moves
// the focus to each window shown, a menu's too). An Alt held as the focus
// comes and released there was never pressed there: it opens no menu,
// and closes none.
TEST_F(HostPointerStack, AnAltHeldAsTheFocusComesIsNoPressOfAlt)
{
    m_pointer->wait_for_focus(m_second);
    m_pointer->press_key("Alt_L", true);
    click_behind();
    m_pointer->wait_for_focus(m_first);
    m_pointer->press_key("Alt_L", false);
    m_pointer->tap_key("K");
    EXPECT_EQ(m_behind->next_line(key_patience), "key 75") << "the key goes to the window, not to its menu bar";
}
