// The single-instance check. The running game holds an exclusive lock on a
// file for as long as it lives, and listens on a local socket beside it;
// both are named after the window class, the user and the display, so that
// one game runs per user on each display, as a window class is found only
// on its own desktop. The lock decides who runs: of two starts at the same
// moment exactly one gets it. The other asks the holder, through the socket,
// to restore and raise its window, and ends.
//
// Both live in a folder only the player may enter: the runtime folder, or
// else one of the player's own in the temporary folder. A folder another
// user could have made or can write into is never used, because whoever can
// hold a lock there can keep the game from starting; without a trustworthy
// folder the game runs without the check.
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/qt/platform_internal.h"

using namespace PlatformInternal;

bool PlatformInternal::IsolatedInstanceName = false;

namespace {

// The request a second start sends and the answer of the running one.
const char ShowRequest[] = "show\n";
const char ShownAnswer[] = "shown\n";
constexpr size_t MaxRequestLength = 64;
// How long a second start waits for one answer, and for a game that holds
// the lock but is not listening yet (it is just starting).
constexpr int AnswerTimeoutMs = 2000;
constexpr int StartingTimeoutMs = 5000;
constexpr int RetryPauseMs = 10;
// A client that sends nothing is dropped after this long.
constexpr int ClientTimeoutMs = 2000;

struct InstancePaths {
    std::string Lock, Socket;
};

struct RunningInstance {
    int LockFile = -1;  // held, never closed: the lock lives as long as the process
    int Listener = -1;
    QSocketNotifier* Notifier = nullptr;
    InstancePaths Paths;
};
// By window class: the game has one, the tests may ask after others.
std::map<std::string, RunningInstance> Claimed;

// Keeps a name part to characters that are safe in a file name.
std::string FileNamePart(const std::string& text)
{
    std::string part;
    for (char c : text) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                     c == '_' || c == '.';
        part += plain ? c : '_';
    }
    return part;
}

std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// The desktop the game shows on: the X display without its screen number,
// the Wayland display, or else the login session.
std::string DisplayKey()
{
    QString platform = QGuiApplication::platformName();
    if (platform == "xcb") {
        std::string display = Environment("DISPLAY");
        size_t colon = display.rfind(':');
        size_t dot = display.find('.', colon == std::string::npos ? 0 : colon);
        if (colon != std::string::npos && dot != std::string::npos)
            display.erase(dot);
        return "x" + display;
    }
    if (platform.startsWith("wayland")) {
        std::string display = Environment("WAYLAND_DISPLAY");
        return "wayland" + (display.empty() ? std::string("wayland-0") : display);
    }
    return "session" + Environment("XDG_SESSION_ID");
}

// A folder only this user may enter: owned by the user, with no access for
// anyone else. Unless followLink, a link is never taken for its folder.
bool IsPrivateFolder(const std::string& path, bool followLink)
{
    struct stat info {};
    int got = followLink ? stat(path.c_str(), &info) : lstat(path.c_str(), &info);
    return got == 0 && S_ISDIR(info.st_mode) && info.st_uid == getuid() && (info.st_mode & 077) == 0;
}

// The longest name PathsFor makes, with its ending.
constexpr size_t LongestInstanceName = 24 + 1 + 10 + 1 + 20 + 7;
constexpr size_t SocketPathLimit = sizeof(sockaddr_un::sun_path) - 1;

std::string AbsoluteFolder(const std::string& path)
{
    return !path.empty() && path.front() == '/' ? path : std::string();
}

// The folder of the lock and the socket, or empty when there is none this
// user alone controls. In the shared temporary folder anyone can make a
// folder of the predictable name first, or a link of it; such a name is left
// alone, as X and ssh leave theirs. The private folder is made with no
// access for others and checked whether made now or found.
std::string InstanceFolder()
{
    std::string runtime = AbsoluteFolder(Environment("XDG_RUNTIME_DIR"));
    if (!runtime.empty() && runtime.size() + 1 + LongestInstanceName <= SocketPathLimit &&
        IsPrivateFolder(runtime, true))
        return runtime;
    std::string temporary = AbsoluteFolder(Environment("TMPDIR"));
    std::string folderName = "/kaitel32-" + std::to_string(getuid());
    if (temporary.empty() || temporary.size() + folderName.size() + 1 + LongestInstanceName > SocketPathLimit)
        temporary = "/tmp";
    std::string folder = temporary + folderName;
    mkdir(folder.c_str(), 0700);
    return IsPrivateFolder(folder, false) ? folder : std::string();
}

InstancePaths PathsFor(const std::string& windowClass)
{
    std::string name = FileNamePart(windowClass) + "-" + std::to_string(getuid()) + "-" + FileNamePart(DisplayKey());
    if (IsolatedInstanceName)
        name += "-" + std::to_string(getpid());
    std::string folder = InstanceFolder();
    if (folder.empty())
        return {};
    // A socket path has a small fixed limit; a long display name is hashed.
    if (folder.size() + 1 + name.size() + 7 > SocketPathLimit)
        name = FileNamePart(windowClass).substr(0, 24) + "-" + std::to_string(getuid()) + "-" +
               std::to_string(std::hash<std::string>{}(name));
    std::string base = folder + "/" + name;
    return {base + ".lock", base + ".sock"};
}

bool SocketAddress(const std::string& path, sockaddr_un& address)
{
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.data(), path.size());
    return true;
}

void AnswerClient(int client)
{
    auto* notifier = new QSocketNotifier(client, QSocketNotifier::Read, qApp);
    auto request = std::make_shared<std::string>();
    auto finish = [notifier, client] {
        notifier->setEnabled(false);
        close(client);
        notifier->deleteLater();
    };
    auto done = std::make_shared<bool>(false);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [=] {
        if (*done)
            return;
        char buffer[MaxRequestLength];
        ssize_t got = recv(client, buffer, sizeof buffer, MSG_DONTWAIT);
        if (got < 0 && (errno == EAGAIN || errno == EINTR))
            return;
        if (got > 0)
            request->append(buffer, size_t(got));
        bool complete = request->find('\n') != std::string::npos;
        if (!complete && got > 0 && request->size() <= MaxRequestLength)
            return;
        *done = true;
        if (*request == ShowRequest) {
            // A game still starting shows its window itself in a moment.
            if (IsMainWindowVisible())
                RestoreAndRaiseMainWindow();
            send(client, ShownAnswer, sizeof ShownAnswer - 1, MSG_NOSIGNAL | MSG_DONTWAIT);
        }
        finish();
    });
    QTimer::singleShot(ClientTimeoutMs, notifier, [=] {
        if (*done)
            return;
        *done = true;
        finish();
    });
}

void AcceptClients(int listener)
{
    for (;;) {
        int client = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (client < 0)
            return;
        // Only the same user may ask.
        ucred peer {};
        socklen_t length = sizeof peer;
        if (getsockopt(client, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 || peer.uid != getuid()) {
            close(client);
            continue;
        }
        AnswerClient(client);
    }
}

// Starts listening beside a lock this process holds. The lock makes any
// socket file of that name a leftover of a program that died.
void Listen(RunningInstance& instance, const InstancePaths& paths)
{
    sockaddr_un address;
    if (!SocketAddress(paths.Socket, address))
        return;
    int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (listener < 0)
        return;
    unlink(paths.Socket.c_str());
    if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(listener, 8) != 0) {
        close(listener);
        return;
    }
    instance.Listener = listener;
    instance.Notifier = new QSocketNotifier(listener, QSocketNotifier::Read, qApp);
    QObject::connect(instance.Notifier, &QSocketNotifier::activated, instance.Notifier,
                     [listener] { AcceptClients(listener); });
}

// At the end of the program, while the locks are still held. The lock file
// itself stays: a start that opened it just before would otherwise lock a
// file nobody else sees. A name private to one process goes with it.
void RemoveSocketFiles()
{
    for (auto& [windowClass, instance] : Claimed) {
        if (instance.Listener >= 0)
            unlink(instance.Paths.Socket.c_str());
        if (IsolatedInstanceName)
            unlink(instance.Paths.Lock.c_str());
    }
}

enum class ClaimResult { Claimed, HeldElsewhere, Unavailable };

ClaimResult Claim(const std::string& windowClass, const InstancePaths& paths)
{
    if (Claimed.count(windowClass))
        return ClaimResult::Claimed;
    if (paths.Lock.empty())
        return ClaimResult::Unavailable;
    int file = open(paths.Lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (file < 0)
        return ClaimResult::Unavailable;
    if (flock(file, LOCK_EX | LOCK_NB) != 0) {
        bool held = errno == EWOULDBLOCK;
        close(file);
        return held ? ClaimResult::HeldElsewhere : ClaimResult::Unavailable;
    }
    if (Claimed.empty())
        qAddPostRoutine(RemoveSocketFiles);
    RunningInstance& instance = Claimed[windowClass];
    instance.LockFile = file;
    instance.Paths = paths;
    Listen(instance, paths);
    return ClaimResult::Claimed;
}

enum class AskResult { Shown, NoServer, NoAnswer };

AskResult AskToShow(const std::string& socketPath, int timeoutMs)
{
    sockaddr_un address;
    if (!SocketAddress(socketPath, address))
        return AskResult::NoServer;
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return AskResult::NoServer;
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        send(fd, ShowRequest, sizeof ShowRequest - 1, MSG_NOSIGNAL) != ssize_t(sizeof ShowRequest - 1)) {
        close(fd);
        return AskResult::NoServer;
    }
    // The wait runs an event loop rather than blocking, so that a game in
    // this very process can answer too.
    std::string answer;
    bool ended = false;
    QEventLoop loop;
    QSocketNotifier notifier(fd, QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, &loop, [&] {
        char buffer[MaxRequestLength];
        ssize_t got = recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (got < 0 && (errno == EAGAIN || errno == EINTR))
            return;
        if (got > 0)
            answer.append(buffer, size_t(got));
        if (got <= 0 || answer.find('\n') != std::string::npos || answer.size() > MaxRequestLength) {
            ended = true;
            notifier.setEnabled(false);
            loop.quit();
        }
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    if (!ended)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    notifier.setEnabled(false);
    close(fd);
    return answer == ShownAnswer ? AskResult::Shown : AskResult::NoAnswer;
}

void Pause(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace

namespace PlatformInternal {

void StartInstanceServer(const std::string& windowClass)
{
    if (!qApp)
        return;
    // A game whose start found another one holding the lock never gets here;
    // a window made without the check (the tests) claims its name now, and
    // never takes over a name another process holds.
    Claim(windowClass, PathsFor(windowClass));
}

}  // namespace PlatformInternal

bool AskRunningInstanceToShow(const std::string& windowClass)
{
    if (!qApp)
        return false;
    InstancePaths paths = PathsFor(windowClass);
    // This process may be the running game itself.
    if (Claimed.count(windowClass))
        return AskToShow(paths.Socket, AnswerTimeoutMs) == AskResult::Shown;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(StartingTimeoutMs);
    for (;;) {
        switch (Claim(windowClass, paths)) {
        // Without a lock file (a folder that cannot be written) the game
        // runs as it would without the check.
        case ClaimResult::Claimed:
        case ClaimResult::Unavailable: return false;
        case ClaimResult::HeldElsewhere: break;
        }
        AskResult asked = AskToShow(paths.Socket, AnswerTimeoutMs);
        if (asked != AskResult::NoServer)
            return true;
        // The holder is just starting and not listening yet, or has just
        // ended: try again, the lock first.
        if (std::chrono::steady_clock::now() >= deadline)
            return true;
        Pause(RetryPauseMs);
    }
}
