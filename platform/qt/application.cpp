// The application object, the message loop and the data folder.
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFont>
#include <QPointer>
#include <QStyleFactory>

#include <filesystem>

#include "platform/qt/platform_internal.h"

using namespace PlatformInternal;

namespace {

struct QuitState {
    bool Pending = false;  // a quit was asked for and no loop has ended on it yet
    int Code = 0;
    QPointer<QEventLoop> Loop;  // the running RunMessageLoop, if any
};
QuitState Quit;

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

void PostQuitRequest(int code)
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
