// SPDX-License-Identifier: MIT
#include "../support/recorded_save.h"
#include "../support/unprivileged_user.h"
#include "../support/watched_fifo.h"
#include "sysinfo/file_store.h"
#include "sysinfo/text_encoding.h"
#include "temp_folder.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <optional>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

namespace gradix {
namespace {

namespace fs = std::filesystem;

const std::string oldReport = "old report\r\n\r\n";
const std::string newReport = std::string("header\r\n1\xC2\xB0 C\r\n\0binary\r\n\r\n", 25);

mode_t modeOf(const std::string& path) {
    struct stat info{};
    stat(path.c_str(), &info);
    return info.st_mode & 07777;
}

// The process umask for the length of a test.
class PinnedUmask {
public:
    explicit PinnedUmask(mode_t mask) : old_(umask(mask)) {}
    ~PinnedUmask() { umask(old_); }

private:
    mode_t old_;
};

// A limit on the size of files this process writes: the kernel then fails a
// write for real (EFBIG), which stands in for a full disk. SIGXFSZ is ignored
// meanwhile so that the failure comes back as an error.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) : oldHandler_(std::signal(SIGXFSZ, SIG_IGN)) {
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit small = old_;
        small.rlim_cur = bytes;
        EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit old_{};
    void (*oldHandler_)(int);
};

TEST(FileStore, WriteThenReadGivesTheSameBytes) {
    testing::TempFolder temp;
    const std::string path = temp / "gradix.txt";
    ASSERT_TRUE(writeWholeFileAtomically(path, oldReport));
    ASSERT_TRUE(writeWholeFileAtomically(path, newReport));
    const FileReadResult read = readWholeFile(path);
    ASSERT_TRUE(read.status) << read.status.reason;
    EXPECT_EQ(read.bytes, newReport);
    EXPECT_EQ(read.status.reason, "");
    EXPECT_EQ(temp.names(), std::vector<std::string>{"gradix.txt"}); // no temporary file left

    ASSERT_TRUE(writeWholeFileAtomically(path, ""));
    EXPECT_EQ(testing::fileBytes(path), "");
}

TEST(FileStore, LargeFileIsWrittenWhole) {
    testing::TempFolder temp;
    const std::string path = temp / "big.txt";
    std::string bytes;
    for (int i = 0; i < 300000; ++i) {
        bytes += static_cast<char>('a' + i % 26);
    }
    ASSERT_TRUE(writeWholeFileAtomically(path, bytes));
    EXPECT_EQ(testing::fileBytes(path), bytes);
}

TEST(FileStore, ReplacedFileKeepsItsPermissions) {
    PinnedUmask mask(022);
    testing::TempFolder temp;
    const std::string path = temp / "gradix.txt";
    ASSERT_TRUE(writeWholeFileAtomically(path, oldReport));
    EXPECT_EQ(modeOf(path), 0644u) << "a new file gets 0666 less the umask";
    // Any write bit the user's rights let them use makes the file replaceable:
    // root may use the group's or the others' one too.
    std::vector<mode_t> modes = {0640, 0200};
    if (geteuid() == 0) {
        modes.insert(modes.end(), {0020, 0002});
    }
    for (const mode_t mode : modes) {
        SCOPED_TRACE(::testing::Message() << "mode " << std::oct << mode);
        chmod(path.c_str(), mode);
        ASSERT_TRUE(writeWholeFileAtomically(path, newReport));
        EXPECT_EQ(modeOf(path), mode);
        chmod(path.c_str(), 0600);
        EXPECT_EQ(testing::fileBytes(path), newReport);
        testing::writeFile(path, oldReport);
    }
}

TEST(FileStore, MissingFoldersAreCreatedOnlyWhenAsked) {
    testing::TempFolder temp;
    const std::string path = temp / "config/gradix/Setuplog.log";

    const FileResult refused = writeWholeFileAtomically(path, " 0 \r\n");
    EXPECT_EQ(refused.error, FileError::PathNotFound);
    EXPECT_NE(refused.reason, "");
    EXPECT_FALSE(fs::exists(temp / "config"));

    ASSERT_TRUE(writeWholeFileAtomically(path, " 0 \r\n", FileRole::Setting));
    EXPECT_EQ(testing::fileBytes(path), " 0 \r\n");
    EXPECT_TRUE(fs::is_directory(temp / "config/gradix"));
    ASSERT_TRUE(writeWholeFileAtomically(path, " 1 \r\n", FileRole::Setting))
        << "existing folders are fine";
    EXPECT_EQ(testing::fileBytes(path), " 1 \r\n");
}

// A setting's folder and the one above it are made (0700), only in a folder that
// exists: a missing home folder is never created.
TEST(FileStore, SettingFoldersAreMadeOnlyBelowAFolderThatExists) {
    PinnedUmask mask(022);
    testing::TempFolder temp;
    const FileResult noHome = writeWholeFileAtomically(temp / "home/.config/gradix/Setuplog.log",
                                                       " 0 \r\n", FileRole::Setting);
    EXPECT_EQ(noHome.error, FileError::PathNotFound);
    EXPECT_NE(noHome.reason, "");
    EXPECT_EQ(temp.names(), std::vector<std::string>{});

    fs::create_directory(temp / "home");
    ASSERT_TRUE(writeWholeFileAtomically(temp / "home/.config/gradix/Setuplog.log", " 0 \r\n",
                                         FileRole::Setting));
    EXPECT_EQ(modeOf(temp / "home/.config"), 0700u);
    EXPECT_EQ(modeOf(temp / "home/.config/gradix"), 0700u);
    EXPECT_EQ(testing::fileBytes(temp / "home/.config/gradix/Setuplog.log"), " 0 \r\n");
}

// A setting is the program's own file: whatever its mode, it is replaced, and
// left readable and writable by its owner, the other bits as they were.
TEST(FileStore, SettingIsLeftReadableAndWritableByItsOwner) {
    struct Case {
        const char* name;
        std::optional<mode_t> mode; // nullopt: no file yet
        mode_t umask;
        mode_t expected;
    };
    const Case cases[] = {
        {"no permission at all", 0000, 022, 0600},
        {"write only", 0200, 022, 0600},
        {"read-only for all", 0444, 022, 0644},
        {"new file under a umask that takes the owner's bits", std::nullopt, 0277, 0600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TempFolder temp;
        PinnedUmask mask(c.umask);
        const std::string path = temp / "Setuplog.log";
        if (c.mode) {
            testing::writeFile(path, " 1 \r\n");
            chmod(path.c_str(), *c.mode);
        }
        const FileResult result = [&] {
            const testing::UnprivilegedUser user({temp.path()});
            return writeWholeFileAtomically(path, " 0 \r\n", FileRole::Setting);
        }();
        EXPECT_TRUE(result) << result.reason;
        EXPECT_EQ(modeOf(path), c.expected);
        EXPECT_EQ(testing::fileBytes(path), " 0 \r\n");
        EXPECT_EQ(temp.names(), std::vector<std::string>{"Setuplog.log"});
    }
}

// Failures that hold for every user, root included. After each the folder holds
// what it held before: the old file intact and no temporary file.
TEST(FileStore, FailedWritesLeaveEverythingAsItWas) {
    struct Case {
        const char* name;
        std::string relativePath; // below the temporary folder
        FileRole role;
        FileError expected;
    };
    const Case cases[] = {
        {"folder in the file's place", "taken", FileRole::Document, FileError::AccessDenied},
        {"path through a plain file", "plain/gradix.txt", FileRole::Document,
         FileError::PathNotFound},
        {"path through a plain file, creating folders", "plain/sub/gradix.txt", FileRole::Setting,
         FileError::PathNotFound},
        {"missing folder", "missing/gradix.txt", FileRole::Document, FileError::PathNotFound},
        {"path naming a folder", "missing/", FileRole::Document, FileError::AccessDenied},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TempFolder temp;
        fs::create_directory(temp / "taken");
        testing::writeFile(temp / "taken/inside.txt", oldReport);
        testing::writeFile(temp / "plain", oldReport);
        const std::vector<std::string> before = temp.names();

        const FileResult result =
            writeWholeFileAtomically(temp / c.relativePath, newReport, c.role);
        EXPECT_EQ(result.error, c.expected);
        EXPECT_FALSE(result);
        EXPECT_NE(result.reason, "");
        EXPECT_EQ(temp.names(), before);
        EXPECT_EQ(testing::fileBytes(temp / "plain"), oldReport);
        EXPECT_EQ(testing::fileBytes(temp / "taken/inside.txt"), oldReport);
    }
}

TEST(FileStore, EmptyPathIsRefused) {
    EXPECT_EQ(writeWholeFileAtomically("", newReport).error, FileError::EmptyPath);
    EXPECT_EQ(readWholeFile("").status.error, FileError::EmptyPath);
}

// A file-size limit makes the kernel refuse the bytes past it, as a full disk
// does, so the failing-write path runs for real (EFBIG instead of ENOSPC).
TEST(FileStore, WriteThatDoesNotFitKeepsTheOldFile) {
    testing::TempFolder temp;
    const std::string path = temp / "gradix.txt";
    testing::writeFile(path, oldReport);

    const FileResult result = [&] {
        const FileSizeLimit limit(64);
        return writeWholeFileAtomically(path, std::string(100000, 'x'));
    }();

    EXPECT_EQ(result.error, FileError::DiskFull);
    EXPECT_NE(result.reason, "");
    EXPECT_EQ(testing::fileBytes(path), oldReport);
    EXPECT_EQ(temp.names(), std::vector<std::string>{"gradix.txt"});
}

// What the kernel refuses a child process, as a system without it would.
enum class Refused : std::uint8_t {
    Nothing,
    UnnamedFiles, // every O_TMPFILE open fails (EOPNOTSUPP), as on a file system without
    Links,        // every linkat fails (EPERM), as without /proc for an ordinary user
};

// Runs `body` in a child process with `refused` taken away and returns how the
// child ended.
int inChild(Refused refused, const std::function<bool()>& body) {
    const pid_t child = fork();
    if (child == 0) {
        // Little-endian: the open flags are the low half of the third argument.
        sock_filter unnamedFiles[] = {
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_openat, 0, 3),
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[2])),
            BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, O_TMPFILE & ~O_DIRECTORY, 0, 1),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EOPNOTSUPP),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        };
        sock_filter links[] = {
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_linkat, 0, 1),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EPERM),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        };
        const sock_fprog program =
            refused == Refused::Links
                ? sock_fprog{static_cast<unsigned short>(std::size(links)), links}
                : sock_fprog{static_cast<unsigned short>(std::size(unnamedFiles)), unnamedFiles};
        if (refused != Refused::Nothing &&
            (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
             prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0)) {
            _exit(2);
        }
        _exit(body() ? 0 : 1);
    }
    int status = -1;
    waitpid(child, &status, 0);
    return status;
}

// A write that dies part-way, as by kill -9: the file-size limit makes the
// kernel end the process with SIGXFSZ in the middle of writing the bytes.
bool crashWhileWriting(const std::string& path) {
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    rlimit small{};
    getrlimit(RLIMIT_FSIZE, &small);
    small.rlim_cur = 64;
    setrlimit(RLIMIT_FSIZE, &small);
    std::signal(SIGXFSZ, SIG_DFL);
    (void)writeWholeFileAtomically(path, std::string(100000, 'x'));
    return false; // not reached
}

void setAge(const std::string& path, int seconds) {
    const timespec times[2] = {{time(nullptr) - seconds, 0}, {time(nullptr) - seconds, 0}};
    utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

// The new content goes into an unnamed file, linked in only once complete: a
// crash part-way leaves nothing beside the old report. Leftovers of an earlier
// crash (a named temporary file) are removed once older than a minute.
TEST(FileStore, CrashDuringAWriteLeavesNothingBehind) {
    testing::TempFolder temp;
    const std::string path = temp / "gradix.txt";
    testing::writeFile(path, oldReport);
    testing::writeFile(temp / ".gradix.txt.k3x9q1", "left by an earlier crash");
    setAge(temp / ".gradix.txt.k3x9q1", 120);

    const int status = inChild(Refused::Nothing, [&] { return crashWhileWriting(path); });
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
    EXPECT_EQ(temp.names(), std::vector<std::string>{"gradix.txt"});
    EXPECT_EQ(testing::fileBytes(path), oldReport);

    ASSERT_TRUE(writeWholeFileAtomically(path, newReport));
    EXPECT_EQ(testing::fileBytes(path), newReport);
    EXPECT_EQ(temp.names(), std::vector<std::string>{"gradix.txt"});
}

// Where unnamed files are refused, a named temporary file is written as before;
// what a crash leaves of it goes at a save once older than a minute, and nothing
// else does.
TEST(FileStore, WithoutUnnamedFilesOldLeftoversAreRemovedAtTheNextSave) {
    testing::TempFolder temp;
    const std::string path = temp / "gradix.txt";
    testing::writeFile(path, oldReport);

    const int crashed = inChild(Refused::UnnamedFiles, [&] { return crashWhileWriting(path); });
    ASSERT_TRUE(WIFSIGNALED(crashed) && WTERMSIG(crashed) == SIGXFSZ) << crashed;
    std::vector<std::string> names = temp.names();
    ASSERT_EQ(names.size(), 2u);
    const std::string leftover = names.front();
    EXPECT_EQ(leftover.substr(0, 12), ".gradix.txt.");
    EXPECT_EQ(leftover.size(), 18u);
    EXPECT_EQ(testing::fileBytes(path), oldReport);

    setAge(temp / leftover, 61 + 60);
    const std::vector<std::string> kept = {
        ".gradix.txt.abc12",  // not six characters
        ".gradix.txt.ABC123", // not the program's letters
        ".gradix.txt.fresh1", // not a minute old
        ".gradix.txt.dir123", // a folder
        ".other.txt.abc123",  // another file's
        "gradix.txt.abc123",  // not hidden
    };
    for (const std::string& name : kept) {
        if (name == ".gradix.txt.dir123") {
            fs::create_directory(temp / name);
        } else {
            testing::writeFile(temp / name, "x");
        }
        if (name != ".gradix.txt.fresh1") {
            setAge(temp / name, 3600);
        }
    }

    const int saved = inChild(Refused::UnnamedFiles, [&] {
        return static_cast<bool>(writeWholeFileAtomically(path, newReport));
    });
    ASSERT_TRUE(WIFEXITED(saved)) << saved;
    ASSERT_EQ(WEXITSTATUS(saved), 0) << "2: the kernel refused the filter";
    EXPECT_EQ(testing::fileBytes(path), newReport);
    names = kept;
    names.push_back("gradix.txt");
    std::sort(names.begin(), names.end());
    EXPECT_EQ(temp.names(), names);
}

// An unnamed file that cannot be given a name (no /proc, no privilege) does not
// stop the save: a named temporary file is written instead.
TEST(FileStore, AnUnnamedFileThatCannotBeLinkedGivesWayToANamedOne) {
    testing::TempFolder temp;
    const std::string path = temp / "gradix.txt";
    testing::writeFile(path, oldReport);
    const int saved = inChild(Refused::Links, [&] {
        return static_cast<bool>(writeWholeFileAtomically(path, newReport));
    });
    ASSERT_TRUE(WIFEXITED(saved)) << saved;
    EXPECT_EQ(WEXITSTATUS(saved), 0) << "1: the save failed, 2: the kernel refused the filter";
    EXPECT_EQ(testing::fileBytes(path), newReport);
    EXPECT_EQ(temp.names(), std::vector<std::string>{"gradix.txt"});
}

// The steps of a save, in order, as the recorder saw them: the writes of the
// new file (the one now at `path`) as one step, its sync, the link and the
// rename that name it, and the syncs of its folder. Calls on anything else (the
// program's own output) are left out.
std::vector<std::string> saveSteps(const std::string& log, const std::string& folder,
                                   const std::string& path) {
    const std::string newFile = testing::recordedName(path);
    const std::string theFolder = testing::recordedName(folder);
    const std::string hiddenName = folder + "/.gradix.txt.";
    std::vector<std::string> steps;
    std::string linkedName;
    for (const std::vector<std::string>& call : testing::recordedCalls(log)) {
        const std::string what = call.size() == 3 ? call[1] + " " + call[2] : "";
        std::string step;
        if (call[0] == "write" && what == newFile) {
            step = "write the new file";
        } else if (call[0] == "fsync" && what == newFile) {
            step = "sync the new file";
        } else if (call[0] == "fsync" && what == theFolder) {
            step = "sync the folder";
        } else if (call[0] == "link") {
            linkedName = call[2];
            step = linkedName.starts_with(hiddenName) ? "link it to a hidden name"
                                                      : "link it to " + linkedName;
        } else if (call[0] == "rename") {
            const bool fromLink =
                linkedName.empty() ? call[1].starts_with(hiddenName) : call[1] == linkedName;
            step = fromLink && call[2] == path ? "rename it over the target"
                                               : "rename " + call[1] + " to " + call[2];
        }
        if (!step.empty() && (steps.empty() || steps.back() != step)) {
            steps.push_back(step);
        }
    }
    return steps;
}

// What makes the save durable is the order of its system calls: the new file
// is complete on the disk before it gets the target's name, and the folder's
// new entry is on the disk before the save reports success. The real save runs
// in a program of its own with every such call recorded, once with an unnamed
// new file and once with a named one.
TEST(FileStore, SaveWritesSyncsRenamesThenSyncsTheFolder) {
    if (testing::preloadRefused) {
        GTEST_SKIP() << testing::preloadRefusedReason;
    }
    struct Case {
        const char* name;
        Refused refused;
        std::vector<std::string> steps;
    };
    const Case cases[] = {
        {"unnamed new file",
         Refused::Nothing,
         {"write the new file", "sync the new file", "link it to a hidden name",
          "rename it over the target", "sync the folder"}},
        {"named new file",
         Refused::UnnamedFiles,
         {"write the new file", "sync the new file", "rename it over the target",
          "sync the folder"}},
    };
    const std::string text = "header\r\n1\xC2\xB0 C\r\n\r\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TempFolder temp;
        testing::TempFolder logs;
        const std::string path = temp / "gradix.txt";
        testing::writeFile(path, oldReport);
        const int saved = inChild(c.refused, [&] {
            testing::execRecordedSave(path, text, logs / "calls");
            return false;
        });
        ASSERT_TRUE(WIFEXITED(saved)) << saved;
        ASSERT_EQ(WEXITSTATUS(saved), 0)
            << "1: the save failed, 2: the kernel refused the filter, 127: no program";
        EXPECT_EQ(testing::fileBytes(path), text);
        EXPECT_EQ(saveSteps(logs / "calls", temp.path(), path), c.steps);
    }
}

TEST(FileStore, TextInPiecesIsWrittenAsOneFile) {
    testing::TempFolder temp;
    const std::string path = temp / "gradix.txt";
    ASSERT_TRUE(writeTextFileAtomically(path, {"header\r\n", "1\xC2\xB0 C\r\n", "", "\r\n"}));
    EXPECT_EQ(testing::fileBytes(path), "header\r\n1\xC2\xB0 C\r\n\r\n");

    // A failure part-way leaves the old file whole, as for a single piece.
    const std::string big(100000, 'x');
    const FileResult result = [&] {
        const FileSizeLimit limit(64);
        return writeTextFileAtomically(path, {"first\r\n", big});
    }();
    EXPECT_EQ(result.error, FileError::DiskFull);
    EXPECT_EQ(testing::fileBytes(path), "header\r\n1\xC2\xB0 C\r\n\r\n");
    EXPECT_EQ(temp.names(), std::vector<std::string>{"gradix.txt"});
}

TEST(FileStore, ReadOnlyFolderKeepsTheOldFile) {
    testing::TempFolder temp;
    const testing::UnprivilegedUser user({temp.path()});
    const std::string folder = temp / "desk";
    fs::create_directory(folder);
    testing::writeFile(folder + "/gradix.txt", oldReport);
    chmod(folder.c_str(), 0500);
    const FileResult result = writeWholeFileAtomically(folder + "/gradix.txt", newReport);
    chmod(folder.c_str(), 0700);
    EXPECT_EQ(result.error, FileError::AccessDenied);
    EXPECT_EQ(testing::fileBytes(folder + "/gradix.txt"), oldReport);
}

// What the user set on the report stays: a file they may not write is refused
// and kept as it is, nothing beside it. A file with no write bit for anyone is
// read-only whoever runs the program, root included, though root could open it
// for writing.
TEST(FileStore, FileTheUserMayNotWriteIsRefusedAndKept) {
    struct Case {
        const char* name;
        mode_t mode;
        bool throughLink;
        bool asOrdinaryUser;
        bool foreign = false; // owned by root, in a folder anyone may write
    };
    const Case cases[] = {
        {"read-only", 0444, false, false},
        {"no permission at all", 0000, false, false},
        {"read-only target of a symbolic link", 0444, true, false},
        {"read-only, as an ordinary user", 0444, false, true},
        {"no permission at all, as an ordinary user", 0000, false, true},
        {"read-only target of a symbolic link, as an ordinary user", 0444, true, true},
        {"someone else's file, as an ordinary user", 0644, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.foreign && geteuid() != 0) {
            continue; // only root can make a file of someone else's
        }
        testing::TempFolder temp;
        const std::string target = temp / "kept.txt";
        const std::string path = c.throughLink ? temp / "gradix.txt" : target;
        testing::writeFile(target, oldReport);
        if (c.throughLink) {
            ASSERT_EQ(symlink("kept.txt", path.c_str()), 0);
        }
        chmod(target.c_str(), c.mode);
        if (c.foreign) {
            chmod(temp.path().c_str(), 0777); // the rename alone could replace the file
        }
        const std::vector<std::string> before = temp.names();

        const FileResult result = [&] {
            std::optional<testing::UnprivilegedUser> user;
            if (c.asOrdinaryUser) {
                user.emplace(c.foreign ? std::vector<std::string>{}
                                       : std::vector<std::string>{temp.path()});
            }
            return writeWholeFileAtomically(path, newReport);
        }();
        EXPECT_EQ(result.error, FileError::AccessDenied);
        EXPECT_EQ(result.reason, std::strerror(EACCES));
        EXPECT_EQ(temp.names(), before);
        EXPECT_EQ(modeOf(target), c.mode);
        chmod(target.c_str(), 0600);
        EXPECT_EQ(testing::fileBytes(target), oldReport);
        EXPECT_TRUE(fs::is_symlink(path) == c.throughLink);
    }
}

// A symbolic link at the report's place is written through: its target is
// replaced, atomically in the target's own folder, and keeps its permissions.
TEST(FileStore, SymbolicLinkIsWrittenThrough) {
    struct Case {
        const char* name;
        std::string linkText;   // "@" stands for the temporary folder
        std::string targetFile; // below the temporary folder
        bool targetExists;
    };
    const Case cases[] = {
        {"relative, same folder", "report.txt", "desk/report.txt", true},
        {"relative, another folder", "../store/report.txt", "store/report.txt", true},
        {"absolute", "@/store/report.txt", "store/report.txt", true},
        {"link to a link", "chain", "store/report.txt", true},
        {"dangling: the target is made", "../store/new.txt", "store/new.txt", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PinnedUmask mask(022);
        testing::TempFolder temp;
        fs::create_directory(temp / "desk");
        fs::create_directory(temp / "store");
        const std::string target = temp / c.targetFile;
        if (c.targetExists) {
            testing::writeFile(target, oldReport);
            chmod(target.c_str(), 0640);
        }
        ASSERT_EQ(symlink("../store/report.txt", (temp / "desk/chain").c_str()), 0);
        std::string linkText = c.linkText;
        if (linkText.front() == '@') {
            linkText.replace(0, 1, temp.path());
        }
        const std::string link = temp / "desk/gradix.txt";
        ASSERT_EQ(symlink(linkText.c_str(), link.c_str()), 0);

        ASSERT_TRUE(writeWholeFileAtomically(link, newReport));
        ASSERT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(fs::read_symlink(link).string(), linkText);
        EXPECT_EQ(testing::fileBytes(target), newReport);
        EXPECT_EQ(modeOf(target), c.targetExists ? 0640u : 0644u);
        // No temporary file in either folder.
        for (const char* folder : {"desk", "store"}) {
            for (const auto& entry : fs::directory_iterator(temp / folder)) {
                EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
            }
        }
    }
}

TEST(FileStore, ReadFailures) {
    testing::TempFolder temp;
    testing::writeFile(temp / "plain", oldReport);
    struct Case {
        const char* name;
        std::string path;
        FileError expected;
    };
    const Case cases[] = {
        {"missing file", temp / "Setuplog.log", FileError::NotFound},
        {"missing folder", temp / "missing/Setuplog.log", FileError::NotFound},
        {"path through a plain file", temp / "plain/Setuplog.log", FileError::PathNotFound},
        {"folder in the file's place", temp.path(), FileError::AccessDenied},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FileReadResult read = readWholeFile(c.path);
        EXPECT_EQ(read.status.error, c.expected);
        EXPECT_NE(read.status.reason, "");
        EXPECT_EQ(read.bytes, "");
    }
}

// Only a regular file of at most 64 KiB is read; the open never waits.
TEST(FileStore, SpecialAndLargeFilesAreNotRead) {
    testing::TempFolder temp;
    const testing::WatchedFifo fifo(temp / "fifo");
    ASSERT_EQ(symlink("/dev/zero", (temp / "zeros").c_str()), 0);
    testing::writeFile(temp / "large", std::string(std::size_t{64} * 1024 + 1, ' '));
    testing::writeFile(temp / "largest", std::string(std::size_t{64} * 1024, ' '));
    struct Case {
        const char* name;
        std::string path;
        FileError expected;
    };
    const Case cases[] = {
        {"a FIFO", temp / "fifo", FileError::AccessDenied},
        {"a link to /dev/zero", temp / "zeros", FileError::AccessDenied},
        {"one byte over 64 KiB", temp / "large", FileError::Other},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FileReadResult read = readWholeFile(c.path);
        EXPECT_EQ(read.status.error, c.expected);
        EXPECT_NE(read.status.reason, "");
        EXPECT_EQ(read.bytes, "");
    }
    const FileReadResult largest = readWholeFile(temp / "largest");
    EXPECT_TRUE(largest.status) << largest.status.reason;
    EXPECT_EQ(largest.bytes.size(), std::size_t{64} * 1024);
}

// Only a regular file is ever replaced. A save through a link to a device (or
// to a FIFO) would rename a new file over the node itself, and root may do so
// even in /dev; the node is refused and left as it is, whichever role.
TEST(FileStore, WritesNeverReplaceADeviceOrAFifo) {
    testing::TempFolder temp;
    const testing::WatchedFifo fifo(temp / "fifo");
    ASSERT_EQ(symlink((temp / "fifo").c_str(), (temp / "to-fifo").c_str()), 0);
    // A device node of its own, as /dev/zero is: only root may make one (and
    // only root could replace one in /dev).
    const bool device = mknod((temp / "zeros").c_str(), S_IFCHR | 0666, makedev(1, 5)) == 0;
    if (device) {
        ASSERT_EQ(symlink((temp / "zeros").c_str(), (temp / "to-zeros").c_str()), 0);
    }
    struct Case {
        const char* name;
        std::string path;
        std::string node;
        mode_t type;
    };
    std::vector<Case> cases = {
        {"a FIFO", temp / "fifo", temp / "fifo", S_IFIFO},
        {"a link to a FIFO", temp / "to-fifo", temp / "fifo", S_IFIFO},
    };
    if (device)
        cases.push_back({"a link to a device", temp / "to-zeros", temp / "zeros", S_IFCHR});
    for (const Case& c : cases) {
        for (const FileRole role : {FileRole::Document, FileRole::Setting}) {
            SCOPED_TRACE(std::string(c.name) +
                         (role == FileRole::Document ? ", a document" : ", a setting"));
            const FileResult written = writeWholeFileAtomically(c.path, " 1 \r\n", role);
            EXPECT_EQ(written.error, FileError::AccessDenied);
            EXPECT_EQ(written.reason, "not a regular file");
            struct stat info{};
            ASSERT_EQ(lstat(c.node.c_str(), &info), 0);
            EXPECT_EQ(info.st_mode & S_IFMT, c.type) << "the node was replaced";
        }
    }
}

TEST(FileStore, SystemEncodingIsUtf8OnPosix) {
    const std::string text = "Рабочий стол \xC2\xB0";
    EXPECT_EQ(toSystemEncoding(text), text);
    EXPECT_EQ(fromSystemEncoding(text), text);
}

} // namespace
} // namespace gradix
