// The single-instance check between real processes: the built game started
// under Xvfb, two at the same moment, on two displays, and after a game that
// was killed, and beside the files another user of the machine planted
// first. Windows are counted on each display with xdotool.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
// Generous: the sanitizer build starts several times slower.
constexpr auto StartTimeout = std::chrono::seconds(30);

// Folders to remove when the test ends.
std::vector<std::string> Folders;

std::string MakeFolder(const char* what)
{
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string("kaitel-") + what + "-XXXXXX")).string();
    char* made = mkdtemp(pattern.data());
    if (made)
        Folders.push_back(made);
    return made ? std::string(made) : std::string();
}

// An X server of its own, on a free display that Xvfb picks itself and
// names on the descriptor once it takes clients. It never resets: a server
// resets whenever its last client leaves, and a client that connects during
// the reset is dropped ("could not connect to display", "The X11 connection
// broke"); here clients come and go all the time (each xdotool call, each
// game), and the slower the machine, the longer each reset lasts.
struct XServer {
    pid_t Pid = -1;
    std::string Display;

    XServer()
    {
        int report[2];
        if (pipe2(report, O_CLOEXEC) != 0)
            return;
        Pid = fork();
        if (Pid == 0) {
            int devnull = open("/dev/null", O_RDWR);
            dup2(devnull, 1);
            dup2(devnull, 2);
            // The descriptor Xvfb writes to must stay open across exec.
            int fd = dup(report[1]);
            std::string number = std::to_string(fd);
            execlp("Xvfb", "Xvfb", "-displayfd", number.c_str(), "-noreset", "-nolisten", "tcp", "-screen", "0",
                   "1024x768x24", (char*)nullptr);
            _exit(127);
        }
        close(report[1]);
        std::string number;
        for (char c;;) {
            ssize_t got = read(report[0], &c, 1);
            if (got < 0 && errno == EINTR)
                continue;
            if (got != 1 || c == '\n')
                break;
            number += c;
        }
        close(report[0]);
        if (!number.empty())
            Display = ":" + number;
    }
    ~XServer()
    {
        if (Pid > 0) {
            kill(Pid, SIGTERM);
            waitpid(Pid, nullptr, 0);
        }
    }
};

// The runtime folder of the test's user, private to this test program, so
// that a game the developer is playing is never asked; empty for none. The
// temporary folder of the games, when not the test's own.
std::string RuntimeFolder;
std::string TemporaryFolder;

// Every game started, so that none outlives a failed test.
std::vector<pid_t> Started;

pid_t StartGame(const std::string& display, const std::string& folder)
{
    pid_t pid = fork();
    if (pid > 0)
        Started.push_back(pid);
    if (pid == 0) {
        if (chdir(folder.c_str()) != 0)
            _exit(126);
        setenv("DISPLAY", display.c_str(), 1);
        if (RuntimeFolder.empty())
            unsetenv("XDG_RUNTIME_DIR");
        else
            setenv("XDG_RUNTIME_DIR", RuntimeFolder.c_str(), 1);
        if (!TemporaryFolder.empty())
            setenv("TMPDIR", TemporaryFolder.c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        execl(KAITEL_PROGRAM, KAITEL_PROGRAM, (char*)nullptr);
        _exit(127);
    }
    return pid;
}

// The game windows shown on a display.
int WindowCount(const std::string& display)
{
    std::string command = "DISPLAY=" + display + " xdotool search --onlyvisible --name '^Irodama' 2>/dev/null";
    FILE* output = popen(command.c_str(), "r");
    if (!output)
        return -1;
    int lines = 0;
    for (int c; (c = fgetc(output)) != EOF;)
        lines += c == '\n';
    pclose(output);
    return lines;
}

bool WaitForWindows(const std::string& display, int count)
{
    for (auto end = Clock::now() + StartTimeout; Clock::now() < end;) {
        if (WindowCount(display) == count)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// The exit code of a process that ends within the time, -1 for one that
// keeps running.
int ExitCodeWithin(pid_t pid, std::chrono::milliseconds time)
{
    for (auto end = Clock::now() + time; Clock::now() < end;) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
}

void EndGame(pid_t pid, int signal = SIGTERM)
{
    if (kill(pid, signal) == 0)
        waitpid(pid, nullptr, 0);
}

// Lock files this test holds as another user's program would.
std::vector<int> HeldLocks;

constexpr uid_t Nobody = 65534;
const bool AsRoot = geteuid() == 0;

// As root the planted files get another user as their owner (which only
// root can give); that must work, or the case proves nothing.
bool GiveToAnotherUser(const std::string& path)
{
    return !AsRoot || lchown(path.c_str(), Nobody, Nobody) == 0;
}

bool PlantFolder(const std::string& path, mode_t mode, bool anotherUsers)
{
    return mkdir(path.c_str(), 0700) == 0 && chmod(path.c_str(), mode) == 0 &&
           (!anotherUsers || lchown(path.c_str(), Nobody, Nobody) == 0);
}

// A lock file open to all, held for the rest of the test.
bool PlantHeldLock(const std::string& path)
{
    int file = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (file < 0)
        return false;
    HeldLocks.push_back(file);
    return fchmod(file, 0666) == 0 && GiveToAnotherUser(path) && flock(file, LOCK_EX | LOCK_NB) == 0;
}

// A path as another user would see it changed: its owner, its mode, its
// link target and, for a folder, the names in it.
std::string Describe(const std::string& path)
{
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0)
        return path + " missing";
    char mode[16];
    std::snprintf(mode, sizeof mode, "%o", unsigned(info.st_mode));
    std::string text = path + " owner " + std::to_string(info.st_uid) + " mode " + mode;
    std::error_code error;
    if (S_ISLNK(info.st_mode))
        text += " to " + std::filesystem::read_symlink(path, error).string();
    if (S_ISDIR(info.st_mode)) {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path, error))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        for (const std::string& name : names)
            text += " " + name;
    }
    return text;
}

// Where a start without a runtime folder of its own keeps its lock, and what
// another user of the machine planted there first.
struct Scene {
    std::string Scratch;    // holds the rest
    std::string Temporary;  // like /tmp: open to all, sticky
    std::string Runtime;    // empty: none
    std::string Elsewhere;  // a private folder of the player's
    std::string PrivateFolder;  // the name the game makes in Temporary
    std::string LockName;   // the name of the game's lock on this display
    std::vector<std::string> Watched;  // what the games must leave as it is
};

enum class Outcome {
    CheckedInThePrivateFolder,  // one of two starts runs, the other is sent to it
    RunsWithoutTheCheck,        // both run
};

struct HostileCase {
    const char* What;
    bool NeedsAnotherUser;  // means nothing when the planted files are the player's
    Outcome Expected;
    bool (*Plant)(Scene&);
};

const HostileCase HostileCases[] = {
    {"nothing planted but the lock in the temporary folder", false, Outcome::CheckedInThePrivateFolder,
     [](Scene&) { return true; }},
    {"another user's folder of the private name, open to all, with a held lock", true,
     Outcome::RunsWithoutTheCheck,
     [](Scene& scene) {
         scene.Watched.push_back(scene.PrivateFolder);
         return PlantFolder(scene.PrivateFolder, 0777, true) && PlantHeldLock(scene.PrivateFolder + "/" + scene.LockName);
     }},
    {"another user's folder of the private name, closed to others, with a held lock", true,
     Outcome::RunsWithoutTheCheck,
     [](Scene& scene) {
         scene.Watched.push_back(scene.PrivateFolder);
         return PlantFolder(scene.PrivateFolder, 0700, true) && PlantHeldLock(scene.PrivateFolder + "/" + scene.LockName);
     }},
    {"the player's folder of the private name, open to all, with another user's held lock", false,
     Outcome::RunsWithoutTheCheck,
     [](Scene& scene) {
         scene.Watched.push_back(scene.PrivateFolder);
         return PlantFolder(scene.PrivateFolder, 0777, false) &&
                PlantHeldLock(scene.PrivateFolder + "/" + scene.LockName);
     }},
    {"a link of the private name to a private folder of the player's with a held lock", false,
     Outcome::RunsWithoutTheCheck,
     [](Scene& scene) {
         scene.Watched.push_back(scene.PrivateFolder);
         scene.Watched.push_back(scene.Elsewhere);
         return PlantHeldLock(scene.Elsewhere + "/" + scene.LockName) &&
                symlink(scene.Elsewhere.c_str(), scene.PrivateFolder.c_str()) == 0 &&
                GiveToAnotherUser(scene.PrivateFolder);
     }},
    {"a file of the private name", false, Outcome::RunsWithoutTheCheck,
     [](Scene& scene) {
         scene.Watched.push_back(scene.PrivateFolder);
         return PlantHeldLock(scene.PrivateFolder);
     }},
    {"a runtime folder of another user with a held lock", true, Outcome::CheckedInThePrivateFolder,
     [](Scene& scene) {
         scene.Runtime = scene.Scratch + "/runtime";
         scene.Watched.push_back(scene.Runtime);
         return PlantFolder(scene.Runtime, 0700, true) && PlantHeldLock(scene.Runtime + "/" + scene.LockName);
     }},
    {"a runtime folder of the player's open to all, with another user's held lock", false,
     Outcome::CheckedInThePrivateFolder,
     [](Scene& scene) {
         scene.Runtime = scene.Scratch + "/runtime";
         scene.Watched.push_back(scene.Runtime);
         return PlantFolder(scene.Runtime, 0777, false) && PlantHeldLock(scene.Runtime + "/" + scene.LockName);
     }},
};

class SingleInstance : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(first.Display.empty()) << "Xvfb is needed: scripts/install-deps.sh --tests";
        RuntimeFolder = MakeFolder("runtime");
        ASSERT_FALSE(RuntimeFolder.empty());
        ASSERT_EQ(chmod(RuntimeFolder.c_str(), 0700), 0);
    }
    void TearDown() override
    {
        for (pid_t pid : Started)
            if (waitpid(pid, nullptr, WNOHANG) == 0)
                EndGame(pid, SIGKILL);
        Started.clear();
        for (int file : HeldLocks)
            close(file);
        HeldLocks.clear();
        TemporaryFolder.clear();
        for (const std::string& folder : Folders)
            std::filesystem::remove_all(folder);
        Folders.clear();
    }
    XServer first;
};

TEST_F(SingleInstance, OfTwoStartsAtTheSameMomentExactlyOneRuns)
{
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::string folder = MakeFolder("instance");
        pid_t games[2] = {StartGame(first.Display, folder), StartGame(first.Display, folder)};
        ASSERT_TRUE(WaitForWindows(first.Display, 1))
            << WindowCount(first.Display) << " windows; exits " << ExitCodeWithin(games[0], std::chrono::milliseconds(1))
            << " " << ExitCodeWithin(games[1], std::chrono::milliseconds(1));
        // The other one asks the first to show itself and ends with 0.
        int codes[2] = {-1, -1};
        for (auto end = Clock::now() + StartTimeout; Clock::now() < end && codes[0] < 0 && codes[1] < 0;) {
            codes[0] = ExitCodeWithin(games[0], std::chrono::milliseconds(5));
            codes[1] = ExitCodeWithin(games[1], std::chrono::milliseconds(5));
        }
        ASSERT_TRUE(codes[0] == 0 || codes[1] == 0) << "one start ends with code 0";
        ASSERT_TRUE(codes[0] == -1 || codes[1] == -1) << "the other keeps running";
        pid_t running = codes[0] == 0 ? games[1] : games[0];
        EXPECT_EQ(ExitCodeWithin(running, std::chrono::milliseconds(500)), -1) << "the other keeps running";
        EXPECT_EQ(WindowCount(first.Display), 1);
        EndGame(running);
    }
}

TEST_F(SingleInstance, AStartOnAnotherDisplayRunsOnItsOwnAndAKilledGameStopsNoStart)
{
    XServer second;
    ASSERT_FALSE(second.Display.empty());
    std::string folder = MakeFolder("instance");
    pid_t one = StartGame(first.Display, folder);
    ASSERT_TRUE(WaitForWindows(first.Display, 1));
    pid_t other = StartGame(second.Display, folder);
    ASSERT_TRUE(WaitForWindows(second.Display, 1)) << "a game on another display shows its own window";
    EXPECT_EQ(ExitCodeWithin(other, std::chrono::milliseconds(500)), -1);
    EXPECT_EQ(ExitCodeWithin(one, std::chrono::milliseconds(10)), -1);
    EXPECT_EQ(WindowCount(first.Display), 1);

    // A game that dies leaves its socket file; the next start runs all the
    // same, and a start after it is sent to it.
    EndGame(one, SIGKILL);
    pid_t next = StartGame(first.Display, folder);
    ASSERT_TRUE(WaitForWindows(first.Display, 1));
    pid_t after = StartGame(first.Display, folder);
    EXPECT_EQ(ExitCodeWithin(after, StartTimeout), 0);
    EXPECT_EQ(ExitCodeWithin(next, std::chrono::milliseconds(10)), -1);
    EXPECT_EQ(WindowCount(first.Display), 1);
    EndGame(next);
    EndGame(other);
}

// Another user of the machine plants a lock, a folder or a link under the
// names the game would use, first; the game must start all the same, and
// touch none of it.
TEST_F(SingleInstance, WhatAnotherUserPlantedFirstStopsNoStart)
{
    std::vector<std::string> leftOut;
    std::string display = first.Display.substr(1);
    for (const HostileCase& hostile : HostileCases) {
        SCOPED_TRACE(hostile.What);
        if (hostile.NeedsAnotherUser && !AsRoot) {
            leftOut.push_back(hostile.What);
            continue;
        }
        std::string scratch = MakeFolder("hostile");
        ASSERT_FALSE(scratch.empty());
        Scene scene;
        scene.Scratch = scratch;
        scene.Temporary = scratch + "/tmp";
        scene.Elsewhere = scratch + "/elsewhere";
        scene.PrivateFolder = scene.Temporary + "/kaitel32-" + std::to_string(getuid());
        scene.LockName = "Kaitel32-" + std::to_string(getuid()) + "-x_" + display + ".lock";
        ASSERT_TRUE(PlantFolder(scene.Temporary, 01777, false));
        ASSERT_TRUE(PlantFolder(scene.Elsewhere, 0700, false));
        // Where the lock once was, in every case: right in the temporary
        // folder, under a name anyone could predict.
        ASSERT_TRUE(PlantHeldLock(scene.Temporary + "/" + scene.LockName)) << std::strerror(errno);
        scene.Watched.push_back(scene.Temporary + "/" + scene.LockName);
        ASSERT_TRUE(hostile.Plant(scene)) << std::strerror(errno);
        std::vector<std::string> before;
        for (const std::string& path : scene.Watched)
            before.push_back(Describe(path));

        RuntimeFolder = scene.Runtime;
        TemporaryFolder = scene.Temporary;
        std::string folder = MakeFolder("instance");
        pid_t games[2] = {StartGame(first.Display, folder), StartGame(first.Display, folder)};
        if (hostile.Expected == Outcome::RunsWithoutTheCheck) {
            EXPECT_TRUE(WaitForWindows(first.Display, 2)) << WindowCount(first.Display) << " windows";
            EXPECT_EQ(ExitCodeWithin(games[0], std::chrono::milliseconds(500)), -1);
            EXPECT_EQ(ExitCodeWithin(games[1], std::chrono::milliseconds(10)), -1);
        } else {
            EXPECT_TRUE(WaitForWindows(first.Display, 1)) << WindowCount(first.Display) << " windows";
            int codes[2] = {-1, -1};
            for (auto end = Clock::now() + StartTimeout; Clock::now() < end && codes[0] < 0 && codes[1] < 0;) {
                codes[0] = ExitCodeWithin(games[0], std::chrono::milliseconds(5));
                codes[1] = ExitCodeWithin(games[1], std::chrono::milliseconds(5));
            }
            EXPECT_TRUE((codes[0] == 0 && codes[1] == -1) || (codes[0] == -1 && codes[1] == 0))
                << "exits " << codes[0] << " " << codes[1];
            struct stat info {};
            ASSERT_EQ(lstat(scene.PrivateFolder.c_str(), &info), 0) << "the game made no private folder";
            EXPECT_TRUE(S_ISDIR(info.st_mode));
            EXPECT_EQ(info.st_uid, getuid());
            EXPECT_EQ(info.st_mode & 07777, 0700u);
            EXPECT_EQ(access((scene.PrivateFolder + "/" + scene.LockName).c_str(), F_OK), 0)
                << "the lock is in the private folder";
        }
        for (size_t i = 0; i < scene.Watched.size(); ++i)
            EXPECT_EQ(Describe(scene.Watched[i]), before[i]);
        for (pid_t game : games)
            EndGame(game);
        ASSERT_TRUE(WaitForWindows(first.Display, 0));
    }
    if (!leftOut.empty()) {
        std::string names;
        for (const std::string& name : leftOut)
            names += "\n  " + name;
        GTEST_SKIP() << "only root can give files to another user; left out:" << names;
    }
}

}  // namespace
