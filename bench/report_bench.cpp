// SPDX-License-Identifier: MIT
// The report stage of one calculation as the window runs it with Check1 and
// Check2 set (the window's own ReportOutputs): the line appended to both copies,
// the whole file copy written atomically, the whole clipboard copy put on the
// clipboard (offscreen platform), at 1, 1,000 and 100,000 lines. The floor is
// the same durability for the same bytes in the same folder: write() to a new
// file, fsync(), rename() over the old one, fsync() of the folder. One plain
// write() of the bytes is measured beside it, to show what durability costs.
//
// The folder is a new one under $GRADIX_BENCH_DIR, else $TMPDIR, else /tmp:
// the atomic write syncs the file and its folder to the disk, so what lies
// under that folder decides much of the figure.

#include "app/report_mime_data.h"
#include "bench/runner.h"
#include "convert/scale.h"
#include "i18n/interface_texts.h"
#include "i18n/language.h"
#include "report/report_line.h"
#include "report/report_outputs.h"
#include "report/running_report.h"
#include "sysinfo/file_store.h"

#include <QGuiApplication>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using gradix::Scale;

// What one calculation of 36.6 in Celsius leaves in the fields, and a stamp of
// the usual length.
const gradix::FieldTexts resultTexts{"36.6", " 97.88", " 29.28", " 309.75"};
constexpr std::string_view stamp = "\t( 14:05:09    18.12.2025 )";

constexpr int sizes[] = {1, 1000, 100000};

std::string folder;

// One report size: the copies hold the header and size - 1 lines, so the
// measured calculation writes line `size`.
struct Report {
    int lines = 0;
    std::string header;
    std::string fileBytes; // what the file holds after the calculation

    explicit Report(int n)
        : lines(n),
          header(gradix::reportHeader(gradix::Language::English, "borvin.mestrago@example.org")) {
        const std::string line = gradix::reportLine(Scale::Celsius, resultTexts, stamp);
        fileBytes = header + "\r\n";
        for (int i = 0; i < n; ++i) {
            fileBytes += line;
        }
        fileBytes += gradix::reportFileEnd;
    }
};

std::vector<std::unique_ptr<Report>> reports;

std::string name(const char* what, int lines) {
    return std::string(what) + "/" + std::to_string(lines);
}

enum class Floor : std::uint8_t { Plain, Synced, Durable };

bool plainWrite(const std::string& path, const std::string& bytes, bool sync) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        return false;
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) {
            if (n < 0 && errno == EINTR) {
                continue;
            }
            close(fd);
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    const bool synced = !sync || fsync(fd) == 0;
    return close(fd) == 0 && synced;
}

enum class Stage : std::uint8_t { Whole, FileOnly, ClipboardOnly };

// The window's own report stage (ReportOutputs, as AppendReport drives it),
// started from the header and size - 1 lines. The report grows by one line per
// iteration, as in use; at 100,000 lines the few iterations add nothing that
// shows, and at the smaller sizes fsync outweighs the growth.
void reportStage(benchmark::State& state, const Report* report, Stage stage) {
    const std::string path = folder + "/gradix.txt";
    const std::string line = gradix::reportLine(Scale::Celsius, resultTexts, stamp);
    gradix::ReportOutputs outputs(gradix::offerReportToClipboard);
    outputs.restart(report->header);
    outputs.fillForMeasuring(line, report->lines - 1);
    const bool toFile = stage != Stage::ClipboardOnly;
    const bool toClipboard = stage != Stage::FileOnly;
    for (auto _ : state) {
        const gradix::ReportOutputs::Appended appended =
            outputs.append(path, line, toFile, toClipboard);
        if (toFile) {
            // The save itself, as the writer thread makes it.
            outputs.waitForSaves();
            const auto results = outputs.takeSaveResults();
            if (results.empty() || !results.back().status) {
                state.SkipWithError("the report file could not be written");
                break;
            }
        }
        if (!appended.clipboard) {
            state.SkipWithError("the clipboard did not take the report");
            break;
        }
    }
}

// write() + fsync() to a new file, rename() over `path`, fsync() of the folder.
bool durableWrite(const std::string& path, const std::string& bytes) {
    const std::string temporary = path + ".new";
    if (!plainWrite(temporary, bytes, true) || rename(temporary.c_str(), path.c_str()) != 0) {
        return false;
    }
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool synced = fsync(fd) == 0;
    return close(fd) == 0 && synced;
}

void writeFloor(benchmark::State& state, const Report* report, Floor floor) {
    const char* file = floor == Floor::Durable  ? "/floor-durable.txt"
                       : floor == Floor::Synced ? "/floor-fsync.txt"
                                                : "/floor.txt";
    const std::string path = folder + file;
    for (auto _ : state) {
        const bool written = floor == Floor::Durable
                                 ? durableWrite(path, report->fileBytes)
                                 : plainWrite(path, report->fileBytes, floor == Floor::Synced);
        if (!written) {
            state.SkipWithError(std::strerror(errno));
            break;
        }
        if (floor == Floor::Plain) {
            // Out of the count: the written data goes to the disk now, or the
            // next fsync of the report stage (one journal commit for the
            // whole file system) would pay for the floor's writeback.
            state.PauseTiming();
            const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
            if (fd >= 0) {
                fdatasync(fd);
                close(fd);
            }
            state.ResumeTiming();
        }
    }
}

std::string makeFolder() {
    const char* base = std::getenv("GRADIX_BENCH_DIR");
    if (!base || !*base) {
        base = std::getenv("TMPDIR");
    }
    if (!base || !*base) {
        base = "/tmp";
    }
    std::string pattern = std::string(base) + "/gradix-bench-XXXXXX";
    if (!mkdtemp(pattern.data())) {
        return {};
    }
    return pattern;
}

void removeFolder() {
    for (const char* f : {"/gradix.txt", "/floor.txt", "/floor-fsync.txt", "/floor-durable.txt",
                          "/floor-durable.txt.new"}) {
        unlink((folder + f).c_str());
    }
    rmdir(folder.c_str());
}

std::string perByte(double seconds, std::size_t bytes) {
    return gradix::bench::fixed(seconds * 1e9 / static_cast<double>(bytes), 3) + " ns/B";
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);

    folder = makeFolder();
    if (folder.empty()) {
        std::fprintf(stderr, "cannot create a folder for the report files: %s\n",
                     std::strerror(errno));
        return 1;
    }
    for (int n : sizes) {
        reports.push_back(std::make_unique<Report>(n));
        const Report* r = reports.back().get();
        benchmark::RegisterBenchmark(name("stage", n).c_str(), reportStage, r, Stage::Whole)
            ->UseRealTime();
        benchmark::RegisterBenchmark(name("durable", n).c_str(), writeFloor, r, Floor::Durable)
            ->UseRealTime();
        benchmark::RegisterBenchmark(name("write", n).c_str(), writeFloor, r, Floor::Plain)
            ->UseRealTime();
        benchmark::RegisterBenchmark(name("file", n).c_str(), reportStage, r, Stage::FileOnly)
            ->UseRealTime();
        benchmark::RegisterBenchmark(name("clipboard", n).c_str(), reportStage, r,
                                     Stage::ClipboardOnly)
            ->UseRealTime();
        benchmark::RegisterBenchmark(name("fsync", n).c_str(), writeFloor, r, Floor::Synced)
            ->UseRealTime();
    }
    gradix::bench::MedianCollector collector;
    // Longer repetitions: a disk's fsync times vary from one call to the next.
    gradix::bench::runAll(argc, argv, collector, "0.2");
    removeFolder();

    namespace gb = gradix::bench;
    std::printf("Report stage of one calculation (append to both copies, atomic file rewrite, "
                "clipboard) against the same durability: write() + fsync() to a new file, "
                "rename(), fsync() of the folder; one plain write() beside it\nfolder: %s\n",
                folder.c_str());
    gb::Table table({"lines", "file bytes", "report stage", "durable write", "ratio", "goal",
                     "verdict", "plain write()", "stage per byte", "durable per byte"});
    for (const auto& r : reports) {
        const double stage = collector.seconds(name("stage", r->lines));
        const double floor = collector.seconds(name("durable", r->lines));
        const bool goalHere = r->lines == sizes[std::size(sizes) - 1];
        table.add({std::to_string(r->lines), std::to_string(r->fileBytes.size()),
                   gb::duration(stage), gb::duration(floor), gb::ratio(stage, floor),
                   goalHere ? "<= 1.5x" : "-", goalHere ? gb::verdict(stage, floor, 1.5) : "-",
                   gb::duration(collector.seconds(name("write", r->lines))),
                   perByte(stage, r->fileBytes.size()), perByte(floor, r->fileBytes.size())});
    }
    table.print();

    std::puts("\nWhere the time goes");
    gb::Table parts({"lines", "file step (atomic, synced)", "clipboard step", "write()+fsync()"});
    for (const auto& r : reports) {
        parts.add({std::to_string(r->lines),
                   gb::duration(collector.seconds(name("file", r->lines))),
                   gb::duration(collector.seconds(name("clipboard", r->lines))),
                   gb::duration(collector.seconds(name("fsync", r->lines)))});
    }
    parts.print();

    // A cost per calculation linear in the report keeps the cost per byte flat
    // from 1,000 to 100,000 lines, up to the caches (the floor shows how much
    // of that the machine itself adds); a quadratic one would multiply it by
    // the growth in size, 100.
    const Report& mid = *reports[1];
    const Report& big = *reports[2];
    const auto perByteGrowth = [&](const char* what) {
        const double small =
            collector.seconds(name(what, mid.lines)) / static_cast<double>(mid.fileBytes.size());
        const double large =
            collector.seconds(name(what, big.lines)) / static_cast<double>(big.fileBytes.size());
        return small > 0 ? large / small : 0.0;
    };
    const double stageGrowth = perByteGrowth("stage");
    const double floorGrowth = perByteGrowth("durable");
    const double sizeGrowth =
        static_cast<double>(big.fileBytes.size()) / static_cast<double>(mid.fileBytes.size());
    std::printf("\nCost per byte, %d lines against %d (the report %sx larger): report stage "
                "%sx, durable write %sx; %s\n",
                big.lines, mid.lines, gb::fixed(sizeGrowth, 0).c_str(),
                gb::fixed(stageGrowth, 2).c_str(), gb::fixed(floorGrowth, 2).c_str(),
                stageGrowth > 0 && stageGrowth < sizeGrowth / 10
                    ? "the cost per calculation grows linearly with the report"
                    : "the cost per calculation grows FASTER than the report");

    for (const std::string& e : collector.errors()) {
        std::fprintf(stderr, "error: %s\n", e.c_str());
    }
    return collector.errors().empty() ? 0 : 1;
}
