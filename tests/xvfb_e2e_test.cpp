// SPDX-License-Identifier: GPL-3.0-or-later
// End to end on a real X display: starts Xvfb and the real program, finds
// the window by its caption, checks its size and a few pixels after the
// first ticks, clicks Slutt and expects a clean exit; and expects the same
// clean exit when another client destroys the window.
#include "controls.h"
#include "page_controls.h"
#include "test_files.h"

#include <gtest/gtest.h>

// After GoogleTest: Xlib defines macros (None, Bool) that clash with its names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

extern char** environ;

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

pid_t spawn(const std::vector<std::string>& args, const std::vector<std::string>& env)
{
    std::vector<char*> argv, envp;
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const auto& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    pid_t pid = -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Waits for the process to end; its exit status, or nothing on a time-out.
std::optional<int> waitFor(pid_t pid, std::chrono::milliseconds limit)
{
    const auto end = Clock::now() + limit;
    while (Clock::now() < end) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::this_thread::sleep_for(20ms);
    }
    return std::nullopt;
}

std::vector<std::string> environmentWith(const std::string& display)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.rfind("DISPLAY=", 0) == 0 || entry.rfind("QT_QPA_PLATFORM=", 0) == 0
            || entry.rfind("WAYLAND_DISPLAY=", 0) == 0)
            continue;
        env.push_back(entry);
    }
    env.push_back("DISPLAY=" + display);
    return env;
}

std::string windowName(Display* x, Window w)
{
    const Atom netWmName = XInternAtom(x, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(x, "UTF8_STRING", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string name;
    if (XGetWindowProperty(x, w, netWmName, 0, 1024, False, utf8, &type, &format, &count, &after, &data) == Success
        && data) {
        name.assign(reinterpret_cast<char*>(data), count);
        XFree(data);
    }
    return name;
}

std::optional<Window> findWindow(Display* x, Window under, const std::string& caption)
{
    if (windowName(x, under) == caption)
        return under;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(x, under, &root, &parent, &children, &count))
        return std::nullopt;
    std::optional<Window> found;
    for (unsigned int i = 0; i < count && !found; ++i)
        found = findWindow(x, children[i], caption);
    if (children)
        XFree(children);
    return found;
}

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

Rgb pixelAt(XImage* image, int x, int y)
{
    const unsigned long p = XGetPixel(image, x, y);
    return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF), static_cast<int>(p & 0xFF)};
}

// The butterfly's wings, red or violet, near the window opening where it comes in.
bool wingsNearTheOpening(XImage* image)
{
    for (int py = 280; py < 360; ++py)
        for (int px = 0; px < 100; ++px) {
            const Rgb c = pixelAt(image, px, py);
            if (c == Rgb{255, 0, 0} || c == Rgb{204, 102, 255})
                return true;
        }
    return false;
}

class XvfbSession : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int n = 91; n < 140 && !x; ++n) {
            struct stat info;
            const std::string number = std::to_string(n);
            std::string lock = "/tmp/.X";
            lock.append(number).append("-lock");
            if (stat(lock.c_str(), &info) == 0)
                continue;
            std::string name(1, ':');
            display = std::move(name.append(number));
            xvfb = spawn({"/usr/bin/Xvfb", display, "-screen", "0", "1024x768x24", "-nolisten", "tcp"},
                         environmentWith(display));
            ASSERT_GT(xvfb, 0) << "cannot start Xvfb";
            for (auto end = Clock::now() + 10s; Clock::now() < end && !x;) {
                std::this_thread::sleep_for(50ms);
                if (waitpid(xvfb, nullptr, WNOHANG) == xvfb) {
                    xvfb = -1; // that display was taken after all; try the next
                    break;
                }
                x = XOpenDisplay(display.c_str());
            }
        }
        ASSERT_NE(x, nullptr) << "no Xvfb display could be opened";
    }

    void TearDown() override
    {
        if (app > 0 && waitpid(app, nullptr, WNOHANG) == 0) {
            kill(app, SIGKILL);
            waitpid(app, nullptr, 0);
        }
        if (x)
            XCloseDisplay(x);
        if (xvfb > 0) {
            kill(xvfb, SIGTERM);
            waitFor(xvfb, 5000ms);
        }
    }

    // Starts the real program and waits for its window to appear.
    std::optional<Window> launch()
    {
        app = spawn({sommerfugl::testing::files::program}, environmentWith(display));
        if (app <= 0) {
            ADD_FAILURE() << "cannot start " << sommerfugl::testing::files::program;
            return std::nullopt;
        }
        for (auto end = Clock::now() + 20s; Clock::now() < end;) {
            std::this_thread::sleep_for(100ms);
            if (waitpid(app, nullptr, WNOHANG) != 0) {
                ADD_FAILURE() << "the program ended early";
                app = -1;
                return std::nullopt;
            }
            if (const auto window = findWindow(x, DefaultRootWindow(x), "Vekselspreposisjonene"))
                return window;
        }
        ADD_FAILURE() << "no window with the caption Vekselspreposisjonene";
        return std::nullopt;
    }

    // The window as the display shows it, looked at again and again until
    // it shows what is asked; nothing where it never does.
    template <typename Shows> XImage* grabOnce(Window window, int width, int height, Shows shows)
    {
        for (auto end = Clock::now() + 20s; Clock::now() < end; std::this_thread::sleep_for(50ms)) {
            // Found by its caption, the window may not be shown yet, or not at
            // its full size: reading pixels it does not have is an X error that
            // ends the test's own process.
            XWindowAttributes attributes;
            if (!XGetWindowAttributes(x, window, &attributes) || attributes.map_state != IsViewable
                || attributes.width < width || attributes.height < height)
                continue;
            XImage* image = XGetImage(x, window, 0, 0, width, height, AllPlanes, ZPixmap);
            if (image != nullptr && shows(image))
                return image;
            if (image != nullptr)
                XDestroyImage(image);
        }
        return nullptr;
    }

    std::string display;
    pid_t xvfb = -1;
    pid_t app = -1;
    Display* x = nullptr;
};

} // namespace

TEST_F(XvfbSession, RealWindowFliesAndSluttEndsIt)
{
    const std::optional<Window> window = launch();
    ASSERT_TRUE(window);

    using namespace sommerfugl::layout;
    const int width = pixelEdge(clientWidth);
    const int height = pixelEdge(clientHeight); // the window above its row of buttons, where the butterfly flies

    // Once the window has drawn its first ticks, the butterfly is on its way in.
    XImage* image = grabOnce(*window, width, height, wingsNearTheOpening);
    ASSERT_NE(image, nullptr) << "the butterfly's wings never showed near the window opening";
    XWindowAttributes attributes;
    ASSERT_TRUE(XGetWindowAttributes(x, *window, &attributes));
    EXPECT_EQ(attributes.width, width);
    EXPECT_EQ(attributes.height, pixelEdge(wholeHeight)) << "the window with its row of buttons";
    EXPECT_EQ(pixelAt(image, 300, 3), (Rgb{0, 0, 0})) << "the ceiling";
    EXPECT_EQ(pixelAt(image, 780, 95), (Rgb{255, 255, 192})) << "the message box, empty and neutral";
    EXPECT_EQ(pixelAt(image, 640, 262), (Rgb{192, 192, 255})) << "the nominative row";
    EXPECT_EQ(pixelAt(image, 640, 288), (Rgb{255, 192, 192})) << "the accusative row";
    XDestroyImage(image);

    // Click Slutt.
    int rootX = 0, rootY = 0;
    Window child = 0;
    XTranslateCoordinates(x, *window, DefaultRootWindow(x), 744, 16, &rootX, &rootY, &child);
    XTestFakeMotionEvent(x, DefaultScreen(x), rootX, rootY, CurrentTime);
    XTestFakeButtonEvent(x, 1, True, CurrentTime);
    XTestFakeButtonEvent(x, 1, False, 50);
    XFlush(x);

    const std::optional<int> status = waitFor(app, 10000ms);
    ASSERT_TRUE(status) << "the program did not end after Slutt";
    EXPECT_EQ(*status, 0);
    app = -1;
}

// A task manager or `xdotool windowclose` destroys the window outright: the
// program ends as when Slutt is clicked, instead of flying on unseen.
TEST_F(XvfbSession, WindowDestroyedByAnotherClientEndsTheProgram)
{
    const std::optional<Window> window = launch();
    ASSERT_TRUE(window);
    // The flight under way: the window has drawn the butterfly.
    XImage* image = grabOnce(*window, sommerfugl::layout::pixelEdge(sommerfugl::layout::clientWidth),
                             sommerfugl::layout::pixelEdge(sommerfugl::layout::clientHeight), wingsNearTheOpening);
    ASSERT_NE(image, nullptr) << "the window never drew the butterfly";
    XDestroyImage(image);
    ASSERT_EQ(waitpid(app, nullptr, WNOHANG), 0) << "the program ended before its window was destroyed";

    XDestroyWindow(x, *window);
    XFlush(x);

    const std::optional<int> status = waitFor(app, 10000ms);
    ASSERT_TRUE(status) << "the program went on running after its window was destroyed";
    EXPECT_EQ(*status, 0);
    app = -1;
}
