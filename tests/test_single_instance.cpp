// The single-instance check between real processes: the built game started
// under Xvfb, two at the same moment, on two displays, and after a game that
// was killed. Windows are counted on each display with xdotool.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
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

// Whether a client can talk to the display now.
bool DisplayAnswers(const std::string& display)
{
    std::string command = "DISPLAY=" + display + " xdotool getdisplaygeometry >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

// An X server of its own, on a display it says is up once it is. With
// other X servers coming and going on the machine, a display it reports can
// still be taken from under it, so the server is only used once a client has
// reached it, and started again otherwise.
struct XServer {
    pid_t Pid = -1;
    std::string Display;

    XServer()
    {
        // Displays far above the ones people and scripts take first, chosen
        // at random so that test programs running side by side rarely meet.
        std::random_device seed;
        std::mt19937 random(seed());
        for (int attempt = 0; attempt < 10 && Display.empty(); ++attempt) {
            Start(":" + std::to_string(std::uniform_int_distribution<int>(200, 9999)(random)));
            if (Display.empty())
                Stop();  // the display was taken
            for (auto end = Clock::now() + std::chrono::seconds(5); !Display.empty() && !DisplayAnswers(Display);) {
                if (Clock::now() > end)
                    Stop();
                else
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        }
    }
    ~XServer() { Stop(); }

    void Start(const std::string& display)
    {
        int report[2];
        if (pipe(report) != 0)
            return;
        Pid = fork();
        if (Pid == 0) {
            close(report[0]);
            int devnull = open("/dev/null", O_RDWR);
            dup2(devnull, 1);
            dup2(devnull, 2);
            std::string fd = std::to_string(report[1]);
            execlp("Xvfb", "Xvfb", display.c_str(), "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0",
                   "1024x768x24", (char*)nullptr);
            _exit(127);
        }
        close(report[1]);
        std::string number;
        char c;
        while (read(report[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(report[0]);
        if (!number.empty())
            Display = ":" + number;
    }
    void Stop()
    {
        if (Pid > 0) {
            kill(Pid, SIGTERM);
            waitpid(Pid, nullptr, 0);
        }
        Pid = -1;
        Display.clear();
    }
};

// The runtime folder of the test's user, private to this test program, so
// that a game the developer is playing is never asked.
std::string RuntimeFolder;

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
        setenv("XDG_RUNTIME_DIR", RuntimeFolder.c_str(), 1);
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
        for (auto end = Clock::now() + std::chrono::seconds(15); Clock::now() < end && codes[0] < 0 && codes[1] < 0;) {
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
    EXPECT_EQ(ExitCodeWithin(after, std::chrono::seconds(15)), 0);
    EXPECT_EQ(ExitCodeWithin(next, std::chrono::milliseconds(10)), -1);
    EXPECT_EQ(WindowCount(first.Display), 1);
    EndGame(next);
    EndGame(other);
}

}  // namespace
