// The application object, the message loop, the data folder and the
// single-instance check.
#include <QApplication>
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFont>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QStyleFactory>
#include <QTimer>

#include <unistd.h>

#include <filesystem>

#include "platform/qt/platform_internal.h"
#include "platform/test_hooks.h"

using namespace PlatformInternal;

namespace {

bool IsolatedInstanceName = false;

struct QuitState {
    bool Pending = false;  // a quit was asked for and no loop has ended on it yet
    int Code = 0;
    QPointer<QEventLoop> Loop;  // the running RunMessageLoop, if any
};
QuitState Quit;

QPointer<QLocalServer> InstanceServer;

QString InstanceName(const std::string& windowClass)
{
    QString name = FromUtf8(windowClass) + "-" + QString::number(getuid());
    if (IsolatedInstanceName)
        name += "-" + QString::number(getpid());
    return name;
}

// The request a second start sends and the answer of the running one.
const QByteArray ShowRequest = "show\n";
const QByteArray ShownAnswer = "shown\n";
constexpr int MaxRequestLength = 64;
constexpr int AnswerTimeoutMs = 2000;

void AnswerInstanceRequest(QLocalSocket* socket)
{
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > MaxRequestLength)
            socket->abort();
        return;
    }
    QByteArray request = socket->readLine(MaxRequestLength);
    if (request == ShowRequest) {
        RestoreAndRaiseMainWindow();
        socket->write(ShownAnswer);
        socket->flush();
    }
    socket->disconnectFromServer();
}

QtMessageHandler PreviousMessageHandler = nullptr;

// The offscreen platform reports every window call it cannot carry out
// (raising, size hints); those notices say nothing about the program.
void DropPlatformNotices(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.startsWith("This plugin does not support"))
        return;
    if (PreviousMessageHandler)
        PreviousMessageHandler(type, context, message);
}

}  // namespace

namespace PlatformInternal {

QString FromUtf8(const std::string& text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

std::string ToUtf8(const QString& text)
{
    return text.toUtf8().toStdString();
}

void StartInstanceServer(const std::string& windowClass)
{
    if (InstanceServer)
        return;
    QString name = InstanceName(windowClass);
    // Only a start that found no running instance gets here, so a socket file
    // of that name is left over from a program that died.
    QLocalServer::removeServer(name);
    auto* server = new QLocalServer(qApp);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(name)) {
        delete server;
        return;
    }
    QObject::connect(server, &QLocalServer::newConnection, server, [server] {
        while (QLocalSocket* socket = server->nextPendingConnection()) {
            QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket] { AnswerInstanceRequest(socket); });
            QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            if (socket->bytesAvailable() > 0)
                AnswerInstanceRequest(socket);
        }
    });
    InstanceServer = server;
}

}  // namespace PlatformInternal

int RunPlatformProgram(int argc, char** argv, int (*gameMain)())
{
    PreviousMessageHandler = qInstallMessageHandler(DropPlatformNotices);
    QApplication application(argc, argv);
    if (QStyle* style = QStyleFactory::create("Fusion"))
        QApplication::setStyle(style);
    // The main window's close box only asks the game, and tests run without
    // any window shown: the program ends when the game says so.
    QApplication::setQuitOnLastWindowClosed(false);
    // Japanese texts come out in the IPA fonts whatever the default font is.
    const QStringList japanese = {"IPAPGothic", "IPAGothic"};
    QFont::insertSubstitutions(QApplication::font().family(), japanese);
    QFont::insertSubstitutions("Sans Serif", japanese);
    return gameMain ? gameMain() : 0;
}

std::string DataDirectory()
{
    if (!QCoreApplication::instance())
        return std::string();
    QString base = QCoreApplication::applicationDirPath();
    QString beside = base + "/data/";
    if (QDir(beside).exists())
        return ToUtf8(beside);
    return ToUtf8(QDir::cleanPath(base + "/../share/kaitel32") + "/");
}

std::string CurrentDirectoryPath()
{
    std::error_code error;
    std::string path = std::filesystem::current_path(error).string();
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

bool AskRunningInstanceToShow(const std::string& windowClass)
{
    if (!QCoreApplication::instance())
        return false;
    QLocalSocket socket;
    QEventLoop loop;
    bool answered = false;
    auto readAnswer = [&] {
        if (socket.canReadLine()) {
            answered = socket.readLine(MaxRequestLength) == ShownAnswer;
            loop.quit();
        }
    };
    QObject::connect(&socket, &QLocalSocket::connected, &loop, [&] { socket.write(ShowRequest); });
    QObject::connect(&socket, &QLocalSocket::readyRead, &loop, readAnswer);
    QObject::connect(&socket, &QLocalSocket::disconnected, &loop, [&] {
        readAnswer();
        loop.quit();
    });
    QObject::connect(&socket, &QLocalSocket::errorOccurred, &loop, [&] { loop.quit(); });
    socket.connectToServer(InstanceName(windowClass));
    if (socket.state() == QLocalSocket::UnconnectedState)
        return false;
    // The wait runs an event loop rather than blocking, so that a server in
    // this very process can answer too.
    QTimer::singleShot(AnswerTimeoutMs, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    socket.abort();
    return answered;
}

#ifdef KAITEL_TEST_HOOKS
void UseIsolatedInstanceName()
{
    IsolatedInstanceName = true;
}
#endif

int RunMessageLoop()
{
    if (!QCoreApplication::instance())
        return 0;
    if (!Quit.Pending) {
        QEventLoop loop;
        Quit.Loop = &loop;
        loop.exec();
        Quit.Loop = nullptr;
    }
    Quit.Pending = false;
    return Quit.Code;
}

void PostQuitMessage(int code)
{
    Quit.Pending = true;
    Quit.Code = code;
    if (Quit.Loop)
        Quit.Loop->exit(code);
}

void ProcessPendingEvents()
{
    if (!QCoreApplication::instance())
        return;
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}
