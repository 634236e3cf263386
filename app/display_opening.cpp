// SPDX-License-Identifier: GPL-3.0-or-later
#include "display_opening.h"

#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <vector>

namespace sommerfugl {

// Returns true as soon as any of the three environment values is non-empty, or as soon as an
// argument after the program name is "-platform" or "--platform" or begins with "-platform=". For
// example, {"sommerfugl", "-platform", "offscreen"} returns true at i = 1 even when all three
// variables are unset.
bool displayConfigured(int argc, const char* const* argv, const char* qpaPlatform, const char* display,
                       const char* waylandDisplay)
{
    // A value counts only when it is non-null and non-empty, so DISPLAY set to "" is treated the
    // same as DISPLAY unset.
    const auto set = [](const char* value) { return value != nullptr && *value != '\0'; };
    if (set(qpaPlatform) || set(display) || set(waylandDisplay))
        return true;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0
            || std::strncmp(argv[i], "-platform=", 10) == 0)
            return true;
    return false;
}

std::string noDisplayLine()
{
    return "sommerfugl: no display found: set DISPLAY (X11) or WAYLAND_DISPLAY to a running desktop, "
           "or start it under xvfb-run";
}

std::string unopenedDisplayLine(std::string_view display)
{
    return "sommerfugl: cannot open the display " + std::string(display)
           + ": no display server answers there or it refuses the connection; set DISPLAY to a running "
             "desktop, or start it under xvfb-run";
}

namespace {

// One message of the toolkit, kept until it can be passed on.
struct HeldMessage {
    QtMsgType type;
    std::string file;
    int line;
    std::string function;
    std::string category;
    QString text;
};

std::mutex heldMutex;
std::vector<HeldMessage> held;
QtMessageHandler passOn = nullptr;

// What the X11 platform says when it cannot reach its display.
constexpr std::string_view cannotConnect = "could not connect to display";

// The display the X11 platform failed to reach, if that is what it reported.
std::optional<std::string> unreachedDisplay(const HeldMessage& message)
{
    // Only messages in the xcb platform's category can name an unreached display; all others give
    // nullopt.
    if (message.category != "qt.qpa.xcb")
        return std::nullopt;
    const std::string text = message.text.toStdString();
    // rfind from position 0 is a prefix test: it matches only text that begins with the phrase.
    if (text.rfind(cannotConnect, 0) != 0)
        return std::nullopt;
    std::string name = text.substr(cannotConnect.size());
    // The name is whatever follows the phrase, with leading spaces dropped, so "could not connect
    // to display :5" gives ":5". Text that is exactly the phrase gives an empty name, which
    // failureLine reports as no display at all.
    name.erase(0, name.find_first_not_of(' '));
    return name;
}

// The one line that says why the toolkit could not start.
std::string failureLine(const QString& fatal)
{
    std::optional<std::string> lastPlatformReport;
    // Messages are scanned in the order they arrived. The first unreached-display report wins
    // outright. Otherwise the last message whose category begins with "qt.qpa" is used, and
    // failing that the fatal text itself.
    for (const HeldMessage& message : held) {
        if (const auto display = unreachedDisplay(message))
            return display->empty() ? noDisplayLine() : unopenedDisplayLine(*display);
        if (message.category.rfind("qt.qpa", 0) == 0)
            lastPlatformReport = message.text.toStdString();
    }
    std::string reason = lastPlatformReport ? *lastPlatformReport : fatal.toStdString();
    // Only the first line is kept. When there is no newline, find returns npos and the whole text
    // stays.
    reason = reason.substr(0, reason.find('\n'));
    return "sommerfugl: cannot start the window system: " + reason;
}

void holdOrFail(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    // The lock is held through the fatal path as well, so no other thread can append to held while
    // failureLine reads it.
    const std::lock_guard lock(heldMutex);
    if (type == QtFatalMsg) {
        const std::string line = failureLine(text) + "\n";
        std::fputs(line.c_str(), stderr);
        std::fflush(stderr);
        // The toolkit is half started: nothing is left to save or tidy up.
        std::_Exit(1);
    }
    // Context pointers may be null. They are stored as empty strings so the message outlives this
    // call, and opened() turns empty strings back into null.
    held.push_back({type, context.file ? context.file : "", context.line, context.function ? context.function : "",
                    context.category ? context.category : "", text});
}

} // namespace

DisplayOpening::DisplayOpening()
{
    const std::lock_guard lock(heldMutex);
    held.clear();
    // The handler that was in place before is kept so that opened() can restore it and replay the
    // held messages through it.
    passOn = qInstallMessageHandler(holdOrFail);
}

// Calling opened() here restores the handler and passes on the held messages even if opened() was
// never called. watching_ makes a second call do nothing.
DisplayOpening::~DisplayOpening() { opened(); }

void DisplayOpening::opened()
{
    if (!watching_)
        return;
    watching_ = false;
    std::vector<HeldMessage> messages;
    {
        const std::lock_guard lock(heldMutex);
        qInstallMessageHandler(passOn);
        // The list is swapped out under the lock and replayed after the lock is released, so the
        // restored handler runs without heldMutex held.
        messages.swap(held);
    }
    // Messages are passed on in the order the toolkit reported them.
    for (const HeldMessage& m : messages) {
        const QMessageLogContext context(m.file.empty() ? nullptr : m.file.c_str(), m.line,
                                         m.function.empty() ? nullptr : m.function.c_str(),
                                         m.category.empty() ? nullptr : m.category.c_str());
        passOn(m.type, context, m.text);
    }
}

} // namespace sommerfugl
