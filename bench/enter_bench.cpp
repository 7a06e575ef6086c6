// SPDX-License-Identifier: MIT
// Enter to the Kelvin field repainted, in the real program on the X server
// named by $DISPLAY (Xvfb in tools/bench.sh), with a report of 0, 10,000 and
// 100,000 lines, the report file and the clipboard on against both off.
//
//   gradix_enter_bench [--enters N] [--sizes N,N,...] [--timeout S] [--no-split]
//                      [--pause-ms MS] [--slow-sync LIBRARY] [--sync-delay-ms MS]
//                      [--floods N,N,...] [--flood-runs N] [--pastes N] [--report PATH]
//                      PROGRAM
//
// Each configuration is one run of PROGRAM with GRADIX_FILL_REPORT set to the
// size (a build with the bench hooks fills both report copies at start-up).
// The benchmark clicks into the Celsius field, tries one calculation to learn
// which outputs the check boxes start with, clicks the boxes it must change,
// and then N times types a value (two values in turn, so the result always
// changes) and presses Enter with XTest, the pointer moved off the window
// (no tooltip, no hover). The time is from the Enter key press being sent
// (then synced) to the first XDamage rectangle on the Kelvin field. Each output
// is also measured alone, to show which one costs what (--no-split leaves those
// runs out). The next value is typed as soon as the field is repainted, or
// --pause-ms later, as a person would.
//
// With both outputs on it also reads the program's resident memory after one
// calculation, once the report file has stopped changing, and gives its growth
// per byte of report text against the run at the smallest size. With
// --slow-sync, the largest size runs once more with that library preloaded
// (bench/slow_sync.cpp: each fsync waits --sync-delay-ms first).
//
// Runs per size in --floods (default 20,000 and 100,000; --flood-runs of each,
// default 3) and one with --pastes (default 10) measure memory, both outputs
// on. A flood: N Enters sent as fast as the X server takes them (each press
// and release synced, as `xdotool key --delay 0 --repeat N Return` sends
// them) into a field holding 1,5, from an empty report; the resident memory's
// growth per byte of report text, once every line is saved and the memory has
// settled, the median of the runs with their range (how far the program falls
// behind the keys, and so what Qt holds for it at once, differs from run to
// run). Pastes: the largest size's report pasted that many times with xclip;
// the resident memory after them against before.

#include "bench/measured_program.h"
#include "bench/statistics.h"
#include "bench/table.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using gradix::bench::median;
using gradix::bench::procField;
using gradix::bench::quantile;
using gradix::bench::stopProgram;
using gradix::bench::windowPid;

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// The window's layout in twips (15 to a pixel at scale 1) from the top-left of
// its client area: left, top, width, height.
constexpr int twipsPerPixel = 15;
constexpr int clientWidthTwips = 5745;
struct TwipsBox {
    int left, top, width, height;
};
constexpr TwipsBox celsiusField{240, 240, 1575, 375};
constexpr TwipsBox kelvinField{240, 1680, 1575, 375};
constexpr TwipsBox check1Box{2325, 150, 3480, 465};
constexpr TwipsBox check2Box{2325, 690, 3345, 375};

// The two values typed in turn into the Celsius field.
constexpr const char* typedValues[] = {"36.6", "37.5"};

struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Options {
    int enters = 100;
    std::vector<long> sizes{0, 10000, 100000};
    double timeoutSeconds = 10;
    std::string slowSync;
    long syncDelayMs = 100;
    std::string reportPath;
    std::string program;
    bool split = true; // each output alone too
    int pauseMs = 0;   // between a repaint and the next value typed
    std::vector<long> floods{20000, 100000};
    int floodRuns = 3;
    int pastes = 10;
};

struct Outputs {
    bool file = false;
    bool clipboard = false;
};

struct Configuration {
    long lines = 0;
    Outputs outputs;
    bool slowDisk = false;
    long flood = 0; // Enters sent in one flood instead of the timed ones
    int pastes = 0; // pastes instead of the timed Enters
};

struct Memory {
    long rssKiB = 0;
    long pssKiB = 0; // 0 where smaps_rollup is missing
    long fileBytes = 0;
};

struct RunResult {
    std::vector<double> enterSeconds;
    std::optional<Memory> memory;
    // Before and after the flood or the pastes.
    std::optional<Memory> before;
    std::optional<Memory> after;
};

std::string describe(const Configuration& c) {
    std::string text = std::to_string(c.lines) + " lines, ";
    text += c.outputs.file ? (c.outputs.clipboard ? "file and clipboard" : "file")
                           : (c.outputs.clipboard ? "clipboard" : "outputs off");
    if (c.slowDisk) {
        text += ", slow fsync";
    }
    if (c.flood > 0) {
        text += ", a flood of " + std::to_string(c.flood) + " Enters";
    }
    if (c.pastes > 0) {
        text += ", " + std::to_string(c.pastes) + " pastes";
    }
    return text;
}

std::optional<long> fileSize(const std::string& path) {
    struct stat info{};
    if (stat(path.c_str(), &info) != 0) {
        return std::nullopt;
    }
    return static_cast<long>(info.st_size);
}

// How many entries besides `name` the folder holds (a save's temporary file).
int otherEntries(const std::string& folder, const std::string& name) {
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) {
        return 0;
    }
    int count = 0;
    while (const dirent* entry = readdir(dir)) {
        const std::string n = entry->d_name;
        if (n != "." && n != ".." && n != name) {
            ++count;
        }
    }
    closedir(dir);
    return count;
}

std::string lastLine(const std::string& path, long& lineCount) {
    std::ifstream file(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    lineCount = static_cast<long>(std::count(text.begin(), text.end(), '\n'));
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.pop_back();
    }
    const std::size_t start = text.rfind('\n');
    return start == std::string::npos ? text : text.substr(start + 1);
}

int xErrors = 0;
int onXError(Display*, XErrorEvent*) {
    ++xErrors;
    return 0;
}

// One run of the program: its process, its window and the damage on it.
class Session {
public:
    Session(Display* display, int damageEventBase, const Options& options,
            const Configuration& configuration)
        : display_(display), damageEventBase_(damageEventBase), options_(options),
          configuration_(configuration),
          timeout_(std::chrono::duration_cast<Clock::duration>(
              std::chrono::duration<double>(options.timeoutSeconds))) {
        clipboard_ = XInternAtom(display_, "CLIPBOARD", False);
        // A window of the benchmark's own: it owns the clipboard before a
        // calculation, so that the program's taking it over shows.
        own_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    ~Session() {
        if (damage_ != None) {
            XDamageDestroy(display_, damage_);
        }
        XDestroyWindow(display_, own_);
        XSync(display_, False);
        stop();
    }

    RunResult run() {
        unlink(options_.reportPath.c_str());
        start();
        findWindow();
        // Time for the language to be applied (Timer4) and, with the hooks,
        // the report to be filled, before the first click.
        settle(1s);
        XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
        XSync(display_, False);
        damage_ = XDamageCreate(display_, window_, XDamageReportRawRectangles);
        XSync(display_, False);

        click(celsiusField);
        // The first calculation shows which outputs the check boxes start with.
        const Outputs initial = calculateAndSee(typedValues[0]);
        const Outputs& wanted = configuration_.outputs;
        if (initial.file != wanted.file) {
            click(check1Box);
        }
        if (initial.clipboard != wanted.clipboard) {
            click(check2Box);
        }
        if (initial.file != wanted.file || initial.clipboard != wanted.clipboard) {
            click(celsiusField);
        }
        const Outputs now = calculateAndSee(typedValues[1]);
        if (now.file != wanted.file || now.clipboard != wanted.clipboard) {
            throw Failure("after the clicks on the check boxes the outputs are: file " +
                          std::string(now.file ? "on" : "off") + ", clipboard " +
                          (now.clipboard ? "on" : "off") + "; wanted " + describe(configuration_));
        }

        parkPointer();
        RunResult result;
        if (configuration_.flood > 0 || configuration_.pastes > 0) {
            if (configuration_.flood > 0) {
                typeAndEnter("1,5");
            }
            result.before = settledMemory();
            if (configuration_.flood > 0) {
                flood(configuration_.flood);
            } else {
                paste(configuration_.pastes);
            }
            result.after = settledMemory();
            return result;
        }
        if (wanted.file && wanted.clipboard && !configuration_.slowDisk) {
            result.memory = memoryAfterSave();
        }
        result.enterSeconds.reserve(static_cast<std::size_t>(options_.enters));
        for (int i = 0; i < options_.enters; ++i) {
            const char* value = typedValues[i % 2];
            result.enterSeconds.push_back(typeAndEnter(value));
            if (options_.pauseMs > 0) {
                settle(std::chrono::milliseconds(options_.pauseMs));
            }
        }
        if (wanted.file) {
            // The saves that the calculations made reach the file in the end.
            waitForSavedFile();
            long lines = 0;
            lastLine(options_.reportPath, lines);
            const long expected = configuration_.lines + options_.enters + 2;
            if (lines < expected) {
                throw Failure("the report file holds " + std::to_string(lines) +
                              " lines after the calculations, expected at least " +
                              std::to_string(expected));
            }
        }
        return result;
    }

private:
    void start() {
        std::vector<std::string> variables;
        for (char** e = environ; *e != nullptr; ++e) {
            const std::string_view v = *e;
            if (v.rfind("GRADIX_FILL_REPORT=", 0) != 0 && v.rfind("LD_PRELOAD=", 0) != 0 &&
                v.rfind("GRADIX_SYNC_DELAY_MS=", 0) != 0) {
                variables.emplace_back(v);
            }
        }
        variables.push_back("GRADIX_FILL_REPORT=" + std::to_string(configuration_.lines));
        if (configuration_.slowDisk) {
            variables.push_back("LD_PRELOAD=" + options_.slowSync);
            variables.push_back("GRADIX_SYNC_DELAY_MS=" + std::to_string(options_.syncDelayMs));
        }
        std::vector<char*> envp;
        envp.reserve(variables.size() + 1);
        for (std::string& v : variables) {
            envp.push_back(v.data());
        }
        envp.push_back(nullptr);
        std::vector<char*> argv{const_cast<char*>(options_.program.c_str()), nullptr};
        drain();
        if (const int rc = posix_spawn(&pid_, options_.program.c_str(), nullptr, nullptr,
                                       argv.data(), envp.data());
            rc != 0) {
            pid_ = 0;
            throw Failure(options_.program + ": " + std::strerror(rc));
        }
    }

    void stop() {
        if (pid_ == 0) {
            return;
        }
        // SIGTERM ends the program as a close does: the pending save finishes
        // first, which on the slow disk takes a while.
        stopProgram(pid_, 30s);
        pid_ = 0;
    }

    void checkAlive() {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = 0;
            throw Failure(options_.program + " ended (" +
                          (WIFEXITED(status) ? "exit status " + std::to_string(WEXITSTATUS(status))
                                             : "signal " + std::to_string(WTERMSIG(status))) +
                          ") during " + describe(configuration_));
        }
    }

    void findWindow() {
        const Clock::time_point deadline = Clock::now() + 30s;
        while (window_ == None) {
            if (XPending(display_) == 0) {
                checkAlive();
                if (Clock::now() > deadline) {
                    throw Failure(options_.program + " showed no window within 30 s");
                }
                pollfd fd{ConnectionNumber(display_), POLLIN, 0};
                poll(&fd, 1, 20);
                continue;
            }
            XEvent event;
            XNextEvent(display_, &event);
            if (event.type == MapNotify && !event.xmap.override_redirect &&
                windowPid(display_, event.xmap.window) == pid_) {
                window_ = event.xmap.window;
            }
        }
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display_, window_, &attributes) == 0) {
            throw Failure("the program's window went away");
        }
        const double scale = attributes.width * twipsPerPixel / double(clientWidthTwips);
        if (scale < 0.99 || std::abs(scale - std::round(scale)) > 0.01) {
            throw Failure("the program's window is " + std::to_string(attributes.width) +
                          " pixels wide, not a multiple of " +
                          std::to_string(clientWidthTwips / twipsPerPixel) +
                          ": is this the main window?");
        }
        pixelsPerTwip_ = std::round(scale) / twipsPerPixel;
        kelvin_ = box(kelvinField);
    }

    XRectangle box(const TwipsBox& b) const {
        const auto px = [this](int twips) {
            return static_cast<int>(std::lround(twips * pixelsPerTwip_));
        };
        return {static_cast<short>(px(b.left)), static_cast<short>(px(b.top)),
                static_cast<unsigned short>(px(b.width)),
                static_cast<unsigned short>(px(b.height))};
    }

    static bool overlaps(const XRectangle& a, const XRectangle& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
               b.y < a.y + a.height;
    }

    void drain() {
        while (XPending(display_) > 0) {
            XEvent discarded;
            XNextEvent(display_, &discarded);
        }
    }

    // Reads events until `until`; returns the moment of the first damage on
    // the Kelvin field, if one came.
    std::optional<Clock::time_point> kelvinDamage(Clock::time_point until) {
        for (;;) {
            while (XPending(display_) > 0) {
                XEvent event;
                XNextEvent(display_, &event);
                if (event.type == damageEventBase_ + XDamageNotify) {
                    XDamageNotifyEvent notify;
                    std::memcpy(&notify, &event, sizeof notify);
                    if (notify.drawable == window_ && overlaps(notify.area, kelvin_)) {
                        return Clock::now();
                    }
                }
            }
            const Clock::time_point now = Clock::now();
            if (now >= until) {
                return std::nullopt;
            }
            checkAlive();
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - now);
            pollfd fd{ConnectionNumber(display_), POLLIN, 0};
            poll(&fd, 1, static_cast<int>(std::clamp<long>(left.count() + 1, 1, 20)));
        }
    }

    // Waits until the Kelvin field has had no damage for `quiet`.
    void settleKelvin(std::chrono::milliseconds quiet) {
        const Clock::time_point deadline = Clock::now() + timeout_;
        while (kelvinDamage(Clock::now() + quiet)) {
            if (Clock::now() > deadline) {
                throw Failure("the Kelvin field keeps being repainted");
            }
        }
    }

    void settle(std::chrono::milliseconds time) {
        const Clock::time_point until = Clock::now() + time;
        while (Clock::now() < until) {
            kelvinDamage(until);
        }
    }

    void click(const TwipsBox& b) {
        const XRectangle r = box(b);
        int x = 0;
        int y = 0;
        Window child = None;
        XTranslateCoordinates(display_, window_, DefaultRootWindow(display_), r.x + r.width / 2,
                              r.y + r.height / 2, &x, &y, &child);
        XTestFakeMotionEvent(display_, DefaultScreen(display_), x, y, CurrentTime);
        XTestFakeButtonEvent(display_, 1, True, CurrentTime);
        XTestFakeButtonEvent(display_, 1, False, CurrentTime);
        XSync(display_, False);
        settle(150ms);
        // A click into a field that did not have the focus empties the
        // fields; one that had it does not.
        if (&b == &celsiusField) {
            kelvinShowsResult_ = false;
        }
    }

    // Moves the pointer below the window, or above it on a short screen.
    void parkPointer() {
        XWindowAttributes attributes;
        int x = 0;
        int y = 0;
        Window child = None;
        if (XGetWindowAttributes(display_, window_, &attributes) == 0 ||
            !XTranslateCoordinates(display_, window_, DefaultRootWindow(display_), 0, 0, &x, &y,
                                   &child)) {
            throw Failure("the program's window went away");
        }
        const int below = y + attributes.height + 20;
        const int parked =
            below < DisplayHeight(display_, DefaultScreen(display_)) ? below : std::max(0, y - 20);
        XTestFakeMotionEvent(display_, DefaultScreen(display_), x + attributes.width / 2, parked,
                             CurrentTime);
        XSync(display_, False);
        settle(150ms);
    }

    void key(KeySym symbol, bool press) {
        const KeyCode code = XKeysymToKeycode(display_, symbol);
        if (code == 0) {
            throw Failure("the X server's keyboard has no key for keysym " +
                          std::to_string(symbol));
        }
        XTestFakeKeyEvent(display_, code, press ? True : False, CurrentTime);
    }

    static KeySym symbolOf(char c) {
        switch (c) {
        case '.':
            return XK_period;
        case ',':
            return XK_comma;
        case '-':
            return XK_minus;
        default:
            return XK_0 + (c - '0');
        }
    }

    void type(char c) {
        key(symbolOf(c), true);
        key(symbolOf(c), false);
        XSync(display_, False);
    }

    // Types `value` into the Celsius field, whose first character empties the
    // fields (the Kelvin field's repaint is waited for, so that it does not
    // count against the Enter), and presses Enter; the seconds from the Enter
    // to the first damage on the Kelvin field.
    double typeAndEnter(const char* value) {
        type(value[0]);
        if (kelvinShowsResult_) {
            if (!kelvinDamage(Clock::now() + timeout_)) {
                throw Failure(
                    "typing into the Celsius field did not empty the Kelvin field within " +
                    gradix::bench::fixed(options_.timeoutSeconds, 0) +
                    " s: is the focus in the Celsius field?");
            }
        } else {
            // After a click the fields may or may not have been emptied.
            kelvinDamage(Clock::now() + 300ms);
        }
        for (const char* c = value + 1; *c != '\0'; ++c) {
            type(*c);
        }
        settleKelvin(30ms);
        XDamageSubtract(display_, damage_, None, None);
        XSync(display_, False);
        drain();
        // The clock starts as the key press leaves: taken after the sync, it
        // would start late whenever the program, woken by the same key, runs
        // before the benchmark does.
        const Clock::time_point sent = Clock::now();
        key(XK_Return, true);
        XSync(display_, False);
        key(XK_Return, false);
        XFlush(display_);
        const auto painted = kelvinDamage(sent + timeout_);
        if (!painted) {
            throw Failure("no repaint of the Kelvin field within " +
                          gradix::bench::fixed(options_.timeoutSeconds, 0) + " s of an Enter (" +
                          describe(configuration_) + ")");
        }
        kelvinShowsResult_ = true;
        return std::chrono::duration<double>(*painted - sent).count();
    }

    Window clipboardOwner() { return XGetSelectionOwner(display_, clipboard_); }

    // One calculation, and which outputs took it: the report file appears or
    // changes, the program takes the clipboard from the benchmark's window.
    Outputs calculateAndSee(const char* value) {
        XSetSelectionOwner(display_, clipboard_, own_, CurrentTime);
        XSync(display_, False);
        if (clipboardOwner() != own_) {
            throw Failure("the benchmark could not take the clipboard");
        }
        const std::optional<long> before = fileSize(options_.reportPath);
        typeAndEnter(value);
        Outputs seen;
        const Clock::time_point until = Clock::now() + 2s;
        while (Clock::now() < until && !(seen.file && seen.clipboard)) {
            seen.clipboard = seen.clipboard || clipboardOwner() != own_;
            seen.file = seen.file || fileSize(options_.reportPath) != before;
            std::this_thread::sleep_for(10ms);
            checkAlive();
        }
        if (seen.file) {
            waitForSavedFile();
            long lines = 0;
            const std::string line = lastLine(options_.reportPath, lines);
            if (line.rfind(value, 0) != 0) {
                throw Failure("the report's last line is \"" + line + "\", not the " + value +
                              " typed into the Celsius field");
            }
            if (lines < configuration_.lines + 2) {
                throw Failure("the report file holds " + std::to_string(lines) +
                              " lines where the program was asked to start with " +
                              std::to_string(configuration_.lines) +
                              " (GRADIX_FILL_REPORT): build it with GRADIX_BENCH_HOOKS=ON");
            }
        }
        return seen;
    }

    // Waits until the report file has kept its size for half a second with no
    // temporary file beside it: the writer thread has finished.
    void waitForSavedFile() {
        const std::string& path = options_.reportPath;
        const std::size_t slash = path.rfind('/');
        const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
        const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
        const Clock::time_point deadline = Clock::now() + 60s;
        std::optional<long> size = fileSize(path);
        Clock::time_point since = Clock::now();
        while (Clock::now() - since < 500ms || otherEntries(folder, name) > 0 || !size) {
            if (Clock::now() > deadline) {
                throw Failure("the report file " + path + " kept changing for 60 s");
            }
            std::this_thread::sleep_for(20ms);
            checkAlive();
            const std::optional<long> now = fileSize(path);
            if (now != size || otherEntries(folder, name) > 0) {
                size = now;
                since = Clock::now();
            }
        }
    }

    // Sends `enters` Enters into the field, which holds 1.5 after the comma's
    // normalisation, as fast as the X server takes them, and waits until each
    // one's line is in the report file.
    void flood(long enters) {
        long before = 0;
        lastLine(options_.reportPath, before);
        for (long i = 0; i < enters; ++i) {
            key(XK_Return, true);
            key(XK_Return, false);
            XSync(display_, False);
        }
        // The saves follow one another while the program works through the
        // flood: the file is read as it stands until it holds every line.
        const Clock::time_point deadline = Clock::now() + std::chrono::seconds(60 + enters / 100);
        for (long lines = before; lines < before + enters;) {
            if (Clock::now() > deadline) {
                throw Failure("the report file holds " + std::to_string(lines - before) +
                              " of the flood's " + std::to_string(enters) + " lines");
            }
            std::this_thread::sleep_for(500ms);
            checkAlive();
            lastLine(options_.reportPath, lines);
        }
        waitForSavedFile();
    }

    // Pastes the clipboard's report `count` times with xclip, each checked for
    // the report's length.
    void paste(int count) {
        const std::string output = options_.reportPath + ".pasted";
        for (int i = 0; i < count; ++i) {
            const std::string command =
                "xclip -selection clipboard -o -t UTF8_STRING > '" + output + "'";
            if (std::system(command.c_str()) != 0) {
                throw Failure("xclip could not paste the clipboard (is xclip installed?)");
            }
            long lines = 0;
            lastLine(output, lines);
            if (lines < configuration_.lines) {
                throw Failure("paste " + std::to_string(i + 1) + " holds " + std::to_string(lines) +
                              " lines, not the report's " + std::to_string(configuration_.lines) +
                              " and more");
            }
        }
        unlink(output.c_str());
    }

    // The memory once the report is saved and the resident set has kept its
    // size for two seconds: the program hands freed memory back a second
    // after the last line, and a paste's text once it is sent.
    Memory settledMemory() {
        waitForSavedFile();
        const Clock::time_point deadline = Clock::now() + 60s;
        Memory m = readMemory();
        Clock::time_point since = Clock::now();
        while (Clock::now() - since < 2s) {
            if (Clock::now() > deadline) {
                throw Failure("the resident memory kept changing for 60 s");
            }
            std::this_thread::sleep_for(100ms);
            checkAlive();
            const Memory now = readMemory();
            if (now.rssKiB != m.rssKiB || now.fileBytes != m.fileBytes) {
                m = now;
                since = Clock::now();
            }
        }
        return m;
    }

    Memory memoryAfterSave() {
        waitForSavedFile();
        return readMemory();
    }

    Memory readMemory() {
        Memory m;
        const std::string proc = "/proc/" + std::to_string(pid_);
        m.rssKiB = procField(proc + "/status", "VmRSS:");
        m.pssKiB = procField(proc + "/smaps_rollup", "Pss:");
        m.fileBytes = fileSize(options_.reportPath).value_or(0);
        return m;
    }

    Display* display_;
    int damageEventBase_;
    const Options& options_;
    Configuration configuration_;
    Clock::duration timeout_;
    Atom clipboard_ = None;
    Window own_ = None;
    pid_t pid_ = 0;
    Window window_ = None;
    Damage damage_ = None;
    double pixelsPerTwip_ = 1.0 / twipsPerPixel;
    XRectangle kelvin_{};
    bool kelvinShowsResult_ = false;
};

int usage() {
    std::fputs("usage: gradix_enter_bench [--enters N] [--sizes N,N,...] [--timeout S] "
               "[--no-split] [--pause-ms MS] [--slow-sync LIBRARY] [--sync-delay-ms MS] "
               "[--floods N,N,...] [--flood-runs N] [--pastes N] [--report PATH] PROGRAM\n",
               stderr);
    return 2;
}

bool parseSizes(std::string_view text, std::vector<long>& sizes) {
    sizes.clear();
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        const std::string_view piece = text.substr(0, comma);
        long value = 0;
        if (std::from_chars(piece.data(), piece.data() + piece.size(), value).ec != std::errc() ||
            value < 0) {
            return false;
        }
        sizes.push_back(value);
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    }
    std::sort(sizes.begin(), sizes.end());
    return !sizes.empty();
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        const auto value = [&]() -> std::string_view {
            return i + 1 < argc ? std::string_view(argv[++i]) : std::string_view();
        };
        const auto number = [](std::string_view v, auto& target) {
            return !v.empty() &&
                   std::from_chars(v.data(), v.data() + v.size(), target).ec == std::errc();
        };
        bool understood = true;
        if (a == "--enters") {
            understood = number(value(), options.enters) && options.enters >= 1;
        } else if (a == "--sizes") {
            understood = parseSizes(value(), options.sizes);
        } else if (a == "--timeout") {
            understood = number(value(), options.timeoutSeconds) && options.timeoutSeconds > 0;
        } else if (a == "--slow-sync") {
            options.slowSync = value();
            understood = !options.slowSync.empty();
        } else if (a == "--sync-delay-ms") {
            understood = number(value(), options.syncDelayMs);
        } else if (a == "--pause-ms") {
            understood = number(value(), options.pauseMs) && options.pauseMs >= 0;
        } else if (a == "--floods") {
            understood = parseSizes(value(), options.floods);
            std::erase(options.floods, 0); // --floods 0: none
        } else if (a == "--flood-runs") {
            understood = number(value(), options.floodRuns) && options.floodRuns > 0;
        } else if (a == "--pastes") {
            understood = number(value(), options.pastes) && options.pastes >= 0;
        } else if (a == "--no-split") {
            options.split = false;
        } else if (a == "--report") {
            options.reportPath = value();
            understood = !options.reportPath.empty();
        } else if (!a.empty() && a.front() != '-' && options.program.empty()) {
            options.program = a;
        } else {
            understood = false;
        }
        if (!understood) {
            return usage();
        }
    }
    if (options.program.empty()) {
        return usage();
    }
    if (options.reportPath.empty()) {
        const char* home = std::getenv("HOME");
        if (home == nullptr || *home == '\0') {
            std::fputs("HOME is not set: give the report file with --report\n", stderr);
            return 1;
        }
        options.reportPath = std::string(home) + "/Desktop/gradix.txt";
    }
    if (!options.slowSync.empty() && access(options.slowSync.c_str(), R_OK) != 0) {
        std::fprintf(stderr, "%s: %s\n", options.slowSync.c_str(), std::strerror(errno));
        return 1;
    }

    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "cannot open the X display \"%s\"\n",
                     std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "");
        return 1;
    }
    XSetErrorHandler(onXError);
    int damageEventBase = 0;
    int damageErrorBase = 0;
    int xtestEvent = 0;
    int xtestError = 0;
    int major = 0;
    int minor = 0;
    if (!XDamageQueryExtension(display, &damageEventBase, &damageErrorBase)) {
        std::fputs("the X server has no DAMAGE extension\n", stderr);
        return 1;
    }
    if (!XTestQueryExtension(display, &xtestEvent, &xtestError, &major, &minor)) {
        std::fputs("the X server has no XTEST extension\n", stderr);
        return 1;
    }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    // At each size, from the smallest: off, both on, then each output alone;
    // the slow disk last.
    std::vector<Configuration> configurations;
    for (long lines : options.sizes) {
        configurations.push_back({lines, {false, false}, false});
        configurations.push_back({lines, {true, true}, false});
        if (options.split) {
            configurations.push_back({lines, {true, false}, false});
            configurations.push_back({lines, {false, true}, false});
        }
    }
    if (!options.slowSync.empty()) {
        configurations.push_back({options.sizes.back(), {true, true}, true});
    }
    for (long enters : options.floods) {
        for (int run = 0; run < options.floodRuns; ++run) {
            configurations.push_back({0, {true, true}, false, enters, 0});
        }
    }
    if (options.pastes > 0) {
        configurations.push_back({options.sizes.back(), {true, true}, false, 0, options.pastes});
    }
    std::vector<RunResult> results;
    for (const Configuration& c : configurations) {
        std::fprintf(stderr, "%s ...\n", describe(c).c_str());
        try {
            Session session(display, damageEventBase, options, c);
            results.push_back(session.run());
        } catch (const Failure& f) {
            std::fprintf(stderr, "%s: %s\n", describe(c).c_str(), f.what());
            XCloseDisplay(display);
            return 1;
        }
    }
    XCloseDisplay(display);
    unlink(options.reportPath.c_str());
    const auto resultOf = [&](long lines, bool file, bool clipboard,
                              bool slowDisk = false) -> const RunResult* {
        for (std::size_t i = 0; i < configurations.size(); ++i) {
            const Configuration& c = configurations[i];
            if (c.lines == lines && c.outputs.file == file && c.outputs.clipboard == clipboard &&
                c.slowDisk == slowDisk && c.flood == 0 && c.pastes == 0) {
                return &results[i];
            }
        }
        return nullptr;
    };

    namespace gb = gradix::bench;
    std::printf("Enter to the Kelvin field repainted (XTest key press to the first XDamage "
                "rectangle on the field), median of %d Enters; file and clipboard on against "
                "both off\n",
                options.enters);
    gb::Table table({"lines", "on (file, clipboard)", "off", "ratio", "goal", "verdict",
                     "file only", "clipboard only", "on 90th pct", "off 90th pct"});
    const auto medianOf = [](const RunResult* r) {
        return r == nullptr ? std::string("-") : gb::duration(median(r->enterSeconds));
    };
    const auto row = [&](const std::string& label, const RunResult& on, const RunResult& off,
                         const RunResult* fileOnly, const RunResult* clipboardOnly) {
        const double s = median(on.enterSeconds);
        const double f = median(off.enterSeconds);
        table.add({label, gb::duration(s), gb::duration(f), gb::ratio(s, f), "<= 1.5x",
                   gb::verdict(s, f, 1.5), medianOf(fileOnly), medianOf(clipboardOnly),
                   gb::duration(quantile(on.enterSeconds, 0.9)),
                   gb::duration(quantile(off.enterSeconds, 0.9))});
    };
    for (long lines : options.sizes) {
        row(std::to_string(lines), *resultOf(lines, true, true), *resultOf(lines, false, false),
            resultOf(lines, true, false), resultOf(lines, false, true));
    }
    if (!options.slowSync.empty()) {
        const long lines = options.sizes.back();
        row(std::to_string(lines) + ", fsync +" + std::to_string(options.syncDelayMs) + " ms",
            *resultOf(lines, true, true, true), *resultOf(lines, false, false), nullptr, nullptr);
    }
    table.print();

    std::printf("\nResident memory after one calculation with file and clipboard on, the save "
                "finished; growth per byte of report text against %ld lines (the report filled "
                "at start-up), and after a flood of Enters against before it\n",
                options.sizes.front());
    gb::Table memory(
        {"report", "gradix.txt", "VmRSS", "Pss", "growth per byte", "goal", "verdict"});
    // Every run with both outputs on and the usual disk reads the memory.
    const auto memoryOf = [&](long lines) -> const Memory* {
        const std::optional<Memory>& m = resultOf(lines, true, true)->memory;
        return m ? &*m : nullptr;
    };
    const Memory* const baseReading = memoryOf(options.sizes.front());
    const auto mib = [](long kib) {
        return gb::fixed(static_cast<double>(kib) / 1024, 1) + " MiB";
    };
    for (long lines : options.sizes) {
        const Memory* const reading = memoryOf(lines);
        if (baseReading == nullptr || reading == nullptr) {
            std::fprintf(stderr, "no memory reading at %ld lines\n", lines);
            return 1;
        }
        const Memory& base = *baseReading;
        const Memory& m = *reading;
        const bool first = lines == options.sizes.front();
        const long textBytes = m.fileBytes - base.fileBytes;
        const double growth =
            textBytes > 0 ? static_cast<double>(m.rssKiB - base.rssKiB) * 1024 / textBytes : 0;
        memory.add({std::to_string(lines), std::to_string(m.fileBytes) + " B", mib(m.rssKiB),
                    m.pssKiB > 0 ? mib(m.pssKiB) : "-", first ? "-" : gb::fixed(growth, 2) + " B/B",
                    first ? "-" : "<= 2 B/B",
                    first ? "-" : (growth <= 2 ? "within goal" : "MISSED")});
    }
    const auto growthPerByte = [](const Memory& before, const Memory& after) {
        const long textBytes = after.fileBytes - before.fileBytes;
        return textBytes > 0 ? static_cast<double>(after.rssKiB - before.rssKiB) * 1024 / textBytes
                             : 0;
    };
    for (long enters : options.floods) {
        std::vector<double> growths;
        const Memory* median = nullptr; // the run whose growth is the median
        for (std::size_t i = 0; i < configurations.size(); ++i) {
            if (configurations[i].flood == enters) {
                growths.push_back(growthPerByte(*results[i].before, *results[i].after));
            }
        }
        const double growth = gb::median(growths);
        for (std::size_t i = 0; i < configurations.size() && median == nullptr; ++i) {
            if (configurations[i].flood == enters &&
                growthPerByte(*results[i].before, *results[i].after) == growth) {
                median = &*results[i].after;
            }
        }
        const auto [low, high] = std::minmax_element(growths.begin(), growths.end());
        std::string shown = gb::fixed(growth, 2) + " B/B";
        if (growths.size() > 1) {
            shown += " (" + gb::fixed(*low, 2) + "-" + gb::fixed(*high, 2) + ", " +
                     std::to_string(growths.size()) + " runs)";
        }
        const std::string rss = median != nullptr ? mib(median->rssKiB) : "-";
        const std::string pss = median != nullptr && median->pssKiB > 0 ? mib(median->pssKiB) : "-";
        const std::string bytes =
            median != nullptr ? std::to_string(median->fileBytes) + " B" : "-";
        memory.add({std::to_string(enters) + " Enters flooded", bytes, rss, pss, shown,
                    "<= 1.5 B/B", growth <= 1.5 ? "within goal" : "MISSED"});
    }
    memory.print();

    for (std::size_t i = 0; i < configurations.size(); ++i) {
        const Configuration& c = configurations[i];
        if (c.pastes == 0) {
            continue;
        }
        const Memory& before = *results[i].before;
        const Memory& after = *results[i].after;
        const long growth = after.rssKiB - before.rssKiB;
        std::printf("\nResident memory after %d pastes of the %ld-line report (%ld B, xclip), "
                    "against before them\n",
                    c.pastes, c.lines, after.fileBytes);
        gb::Table pastes({"before", "after", "growth", "goal", "verdict"});
        pastes.add({mib(before.rssKiB), mib(after.rssKiB),
                    gb::fixed(static_cast<double>(growth) / 1024, 2) + " MiB", "<= 1 MiB",
                    growth <= 1024 ? "within goal" : "MISSED"});
        pastes.print();
    }
    if (xErrors > 0) {
        std::fprintf(stderr, "%d X errors on the way\n", xErrors);
    }
    return 0;
}
