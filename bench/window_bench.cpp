// SPDX-License-Identifier: GPL-3.0-or-later
// Benchmarks of the real window on Qt's offscreen platform:
//   timeline   the lateness of every tick against its nominal time
//   repaint    pixels repainted over a whole flight against the least that must be
//   footprint  start-up time, peak memory and CPU time against a minimal Qt program
// Each prints its figure beside its reference, measured in the same run.
#include "colours.h"
#include "lesson_zones.h"
#include "paint_meter.h"
#include "program.h"
#include "window_probe.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPaintEvent>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// environ is passed to posix_spawn so each child inherits the parent's environment, including the
// QT_QPA_PLATFORM that main may have set.
extern char** environ;

using namespace sommerfugl;
using Clock = std::chrono::steady_clock;

namespace {

// The monotonic clock in nanoseconds, the same in the parent and its children.
long long clockNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

double ms(std::chrono::nanoseconds d) { return static_cast<double>(d.count()) / 1e6; }

// values is taken by copy, so sorting leaves the caller's order intact. For an even count the
// upper middle is taken: {1, 2, 3, 4} gives index 2, which is 3. An empty list gives 0.
double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// ---- timeline -----------------------------------------------------------

int timeline(int ticks)
{
    Program program;
    FormWindow& window = program.window();
    program.show();
    // Lateness is measured from the moment the first tick was scheduled, which is one period
    // before the next tick falls due.
    const auto start = window.nextTickDue() - std::chrono::milliseconds(window.tickPeriod());

    // The reference: a bare precise Qt timer re-armed at the flight's normal pace, doing nothing.
    QElapsedTimer clock;
    clock.start();
    std::vector<double> bareLate;
    QTimer bare;
    bare.setTimerType(Qt::PreciseTimer);
    bare.setSingleShot(true);
    // bareDue is an absolute due time in milliseconds from the clock's start. Each timeout re-arms
    // for the time left until the next due time, not for a fixed interval, so delays do not pile
    // up. A timeout that comes 1 ms late waits one interval minus 1 ms.
    qint64 bareDue = normalTickInterval;
    QObject::connect(&bare, &QTimer::timeout, [&] {
        bareLate.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6 - static_cast<double>(bareDue));
        bareDue += normalTickInterval;
        // The wait is clamped at 0, so a timer overdue by more than one interval fires at once
        // instead of getting a negative delay.
        bare.start(static_cast<int>(std::max<qint64>(0, bareDue - clock.elapsed())));
    });
    bare.start(normalTickInterval);

    std::vector<double> late;
    late.reserve(static_cast<std::size_t>(ticks));
    std::chrono::milliseconds nominal{0};
    int nextPeriod = window.tickPeriod();
    QObject::connect(&window, &FormWindow::timerFired, [&] {
        // The flight changes its interval as it goes. nominal therefore adds the period that was
        // in force when each tick was scheduled, and nextPeriod is read again after every tick.
        nominal += std::chrono::milliseconds(nextPeriod);
        late.push_back(ms(window.clockNow() - (start + nominal)));
        nextPeriod = window.tickPeriod();
        // The loop ends after the requested number of samples. The bare timer is still armed but
        // no longer matters once exec returns.
        if (static_cast<int>(late.size()) == ticks)
            QCoreApplication::quit();
    });
    QApplication::exec();

    const double ours = median(late), reference = median(bareLate);
    std::vector<double> sorted = late;
    std::sort(sorted.begin(), sorted.end());
    // The index rounds down: 400 ticks give 396, the fifth-largest value. This needs at least one
    // tick.
    const double p99 = sorted[sorted.size() * 99 / 100];
    // The last twenty ticks, or every tick when there are fewer than twenty.
    const std::vector<double> lastTwenty(late.end() - std::min<std::ptrdiff_t>(20, std::ssize(late)), late.end());
    const double drift = median(lastTwenty);
    const double nominalMs = static_cast<double>(nominal.count());
    std::printf("timeline: %d ticks through %.1f s nominal\n", ticks, nominalMs / 1000);
    std::printf("  median lateness %.3f ms (bare precise Qt timer in the same run: %.3f ms, ratio %.2f)\n", ours,
                reference, reference > 0 ? ours / reference : 0.0);
    std::printf("  99th percentile %.3f ms, maximum %.3f ms (bare timer maximum %.3f ms)\n", p99, sorted.back(),
                *std::max_element(bareLate.begin(), bareLate.end()));
    std::printf("  drift at the end (median lateness of the last 20 ticks) %.3f ms = %.5f %% of %.1f s; "
                "the last tick alone %.3f ms\n",
                drift, 100.0 * drift / nominalMs, nominalMs / 1000, late.back());
    return 0;
}

// ---- repaint ------------------------------------------------------------

struct LabelLook {
    QString text;
    QColor colour;
    bool operator==(const LabelLook&) const = default;
};

// The text and the Window-role background colour of each lesson label, so that a tick that changes
// either can be detected.
std::vector<LabelLook> looks(const FormWindow& window)
{
    std::vector<LabelLook> out;
    for (std::size_t i = 0; i < labelCount; ++i) {
        const QLabel* label = lessonLabel(window, static_cast<Label>(i));
        out.push_back({label->text(), label->palette().color(QPalette::Window)});
    }
    return out;
}

int repaint(int ticks, int tailFrom)
{
    Program program;
    FormWindow& window = program.window();
    program.show();
    // Paints still pending from start-up are flushed before the meter exists, so they are not
    // counted.
    flushPaints();
    PaintMeter meter(&window);
    long long painted = 0, least = 0, tailPainted = 0;
    const QRect visible = window.rect();
    for (int tick = 1; tick <= ticks; ++tick) {
        // A hidden butterfly contributes an empty rectangle, and so no area.
        const QRect before = butterfly(window)->isHidden() ? QRect() : butterfly(window)->geometry();
        const auto looksBefore = looks(window);
        meter.reset();
        program.flight().tick();
        flushPaints();
        // The least repaint is the union of the butterfly's old and new rectangles, both clipped
        // to the window, plus every label whose look changed. A union counts overlapping pixels
        // only once.
        QRegion must = QRegion(before.intersected(visible)).united(butterfly(window)->geometry().intersected(visible));
        const auto looksAfter = looks(window);
        for (std::size_t i = 0; i < labelCount; ++i)
            if (!(looksBefore[i] == looksAfter[i]))
                must = must.united(lessonLabel(window, static_cast<Label>(i))->geometry());
        painted += meter.pixels();
        least += regionArea(must);
        // The tail sum covers ticks from tailFrom onward; main uses ticks 1700 to 2000.
        if (tick >= tailFrom)
            tailPainted += meter.pixels();
    }
    std::printf("repaint: %d ticks driven one by one\n", ticks);
    std::printf("  pixels repainted %lld, least that must be %lld, ratio %.3f\n", painted, least,
                least ? static_cast<double>(painted) / static_cast<double>(least) : 0.0);
    std::printf("  pixels repainted in the tail (ticks %d to %d, butterfly out of sight): %lld\n", tailFrom, ticks,
                tailPainted);
    return 0;
}

// ---- soak -------------------------------------------------------------

// Resident memory now, in bytes.
long long residentBytes()
{
    long long pages = 0, resident = 0;
    // The first two fields of statm are total pages and resident pages. The resident count is
    // scaled by the page size. An unreadable file or a failed parse gives 0.
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%lld %lld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return resident * sysconf(_SC_PAGESIZE);
}

int soak(long ticks)
{
    Program program;
    program.show();
    flushPaints();
    long long afterWarmUp = 0;
    // Start every 2000 ticks: a whole flight through the farewell and into the tail, again and again.
    for (long tick = 1; tick <= ticks; ++tick) {
        // The first click comes at tick 2000. Each click restarts the flight, so the soak repeats
        // whole flights.
        if (tick % 2000 == 0)
            startButton(program.window())->click();
        program.flight().tick();
        flushPaints();
        // The baseline is taken at tick 10000, so start-up and the first flights are not counted
        // as growth.
        if (tick == 10000)
            afterWarmUp = residentBytes();
    }
    const long long atEnd = residentBytes();
    std::printf("soak: %ld ticks on the window, Start every 2000\n", ticks);
    std::printf("  resident memory after 10000 ticks %.2f MB, at the end %.2f MB, difference %+.3f MB\n",
                static_cast<double>(afterWarmUp) / 1048576.0, static_cast<double>(atEnd) / 1048576.0,
                static_cast<double>(atEnd - afterWarmUp) / 1048576.0);
    return 0;
}

// ---- footprint ----------------------------------------------------------

// A child process: the real program, or the minimal reference; reports the
// time from its spawn to its first painted frame, then runs on for a while.
int child(bool minimal, long long spawnedNs, int seconds)
{
    // These are static because QApplication keeps references to argc and argv for its whole
    // lifetime.
    static int argc = 1;
    static char name[] = "bench-child";
    static char* argv[] = {name, nullptr};
    QApplication application(argc, argv);
    std::unique_ptr<QWidget> minimalWindow;
    std::unique_ptr<Program> program;
    QWidget* window = nullptr;
    if (minimal) {
        minimalWindow = std::make_unique<QWidget>();
        new QLabel(QStringLiteral("Hallo"), minimalWindow.get()); // owned by the window
        minimalWindow->resize(792, 506);
        window = minimalWindow.get();
    } else {
        program = std::make_unique<Program>();
        window = &program->window();
    }
    // Prints, once, the nanoseconds between the parent's spawn and the first paint event of the
    // top-level window. stdout is the pipe to the parent, and the flush sends the number straight
    // away.
    struct FirstPaint : QObject {
        QWidget* window;
        long long spawned;
        bool seen = false;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (!seen && event->type() == QEvent::Paint && watched == window) {
                seen = true;
                std::printf("%lld\n", clockNs() - spawned);
                std::fflush(stdout);
            }
            return false;
        }
    } first;
    first.window = window;
    first.spawned = spawnedNs;
    window->installEventFilter(&first);
    if (program)
        program->show();
    else
        window->show();
    // With 0 seconds, as in the start-up runs, the child quits about 50 ms after its event loop
    // begins.
    QTimer::singleShot(seconds * 1000 + 50, [] { QCoreApplication::quit(); });
    return QApplication::exec();
}

struct ChildRun {
    double startupMs = 0;
    double peakMb = 0;
    double cpuSeconds = 0;
};

ChildRun runChild(const char* self, bool minimal, int seconds)
{
    int out[2];
    if (pipe(out) != 0)
        std::exit(1);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // In the child, stdout becomes the pipe's write end and the read end is closed.
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    // The spawn time is taken just before the spawn and passed as text. The child subtracts it
    // from the same monotonic clock.
    const long long spawned = clockNs();
    const std::string spawnedText = std::to_string(spawned), secondsText = std::to_string(seconds);
    const char* argv[]
        = {self, minimal ? "child-minimal" : "child-flight", spawnedText.c_str(), secondsText.c_str(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, self, &actions, nullptr, const_cast<char* const*>(argv), environ) != 0)
        std::exit(1);
    posix_spawn_file_actions_destroy(&actions);
    // The parent closes its copy of the write end, so read reports end of file once the child
    // exits.
    close(out[1]);
    std::string text;
    char buffer[64];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    close(out[0]);
    int status = 0;
    rusage usage{};
    // wait4 both reaps the child and returns its resource use. On Linux ru_maxrss is in kilobytes,
    // so dividing by 1024 gives megabytes. CPU time is user time plus system time.
    wait4(pid, &status, 0, &usage);
    ChildRun run;
    // If the child printed nothing, atof of the empty text gives 0.
    run.startupMs = std::atof(text.c_str()) / 1e6;
    run.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    run.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
                     + static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    return run;
}

int footprint(const char* self, int cpuSeconds)
{
    std::vector<double> oursStart, minimalStart, oursPeak, minimalPeak;
    for (int i = 0; i < 5; ++i) {
        // Each round runs the program and then the reference, so both face similar conditions.
        // With 0 seconds they measure start-up and peak memory only.
        const ChildRun ours = runChild(self, false, 0), bare = runChild(self, true, 0);
        oursStart.push_back(ours.startupMs);
        minimalStart.push_back(bare.startupMs);
        oursPeak.push_back(ours.peakMb);
        minimalPeak.push_back(bare.peakMb);
    }
    // Separate long runs, one of each, measure CPU time.
    const ChildRun ours = runChild(self, false, cpuSeconds);
    const ChildRun bare = runChild(self, true, cpuSeconds);
    std::printf("footprint (medians of 5 starts; CPU over %d s of flight)\n", cpuSeconds);
    std::printf("  start-up to first painted frame %.1f ms, minimal Qt program %.1f ms, ratio %.2f\n",
                median(oursStart), median(minimalStart), median(oursStart) / median(minimalStart));
    std::printf("  peak resident memory %.1f MB, minimal Qt program %.1f MB, ratio %.2f\n", median(oursPeak),
                median(minimalPeak), median(oursPeak) / median(minimalPeak));
    std::printf("  CPU time %.3f s = %.3f %% of one core (minimal Qt program idle: %.3f s)\n", ours.cpuSeconds,
                100.0 * ours.cpuSeconds / cpuSeconds, bare.cpuSeconds);
    return 0;
}

int usage()
{
    std::fputs("usage: sommerfugl-bench-window timeline [--full] | repaint | soak [TICKS] | footprint [SECONDS]\n",
               stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    // The offscreen platform is used unless the caller chose one. It is set before any spawn, so
    // the children inherit it.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc < 2)
        return usage();
    const std::string what = argv[1];
    // Child modes are handled before any QApplication exists here, because each child builds its
    // own.
    if (what == "child-flight" || what == "child-minimal") {
        if (argc != 4)
            return usage();
        return child(what == "child-minimal", std::atoll(argv[2]), std::atoi(argv[3]));
    }
    // footprint only spawns children and never creates a QApplication in this process.
    if (what == "footprint")
        return footprint(argv[0], argc > 2 ? std::atoi(argv[2]) : 60);
    QApplication application(argc, argv);
    if (what == "timeline")
        return timeline(argc > 2 && std::strcmp(argv[2], "--full") == 0 ? 1516 : 400);
    if (what == "repaint")
        return repaint(2000, 1700);
    if (what == "soak")
        return soak(argc > 2 ? std::atol(argv[2]) : 1000000);
    return usage();
}
