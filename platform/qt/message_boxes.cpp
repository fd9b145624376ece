// Message boxes, the open and save file dialogs and the help viewer.
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>

#include "platform/hook_seams.h"
#include "platform/qt/platform_internal.h"

using namespace PlatformInternal;

// Turns the game's UTF-8 requests into Qt windows and hands the answers back as plain values.
// Message boxes and file dialogs run their own event loop, so their callers wait until the player
// has answered; the help viewer is only shown, and its caller goes on at once. With no application
// object, each entry point returns without making a window. One help viewer at most is kept in a
// file-wide guarded pointer and reused by later requests.
void (*PlatformInternal::MessageBoxShowing)(QMessageBox&, const std::string&, const std::string&) = nullptr;

namespace {

// The help viewer closes from the keyboard, as a help window does. Escape
// must reach it before the game's own Escape (minimise), which is an
// application-wide shortcut.
class HelpBrowser : public QTextBrowser {
public:
    using QTextBrowser::QTextBrowser;

protected:
    // Qt offers a key as ShortcutOverride before it looks for a matching shortcut. Accepting the
    // offer makes the key arrive as an ordinary key press, so the closing itself is left to
    // keyPressEvent.
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::ShortcutOverride && IsCloseKey(static_cast<QKeyEvent*>(event))) {
            event->accept();
            return true;
        }
        return QTextBrowser::event(event);
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        if (IsCloseKey(event)) {
            close();
            return;
        }
        QTextBrowser::keyPressEvent(event);
    }

private:
    static bool IsCloseKey(const QKeyEvent* key)
    {
        // Other modifier flags, such as the keypad's, are dropped before comparing. Ctrl+Shift+W
        // still keeps two flags and so does not close the viewer.
        Qt::KeyboardModifiers modifiers = key->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
        return (key->key() == Qt::Key_Escape && modifiers == Qt::NoModifier) ||
               (key->key() == Qt::Key_W && modifiers == Qt::ControlModifier);
    }
};
// Becomes null by itself when the viewer is deleted, which is how ShowHelpDocument knows to build
// a new one.
QPointer<HelpBrowser> HelpViewer;

QMessageBox::Icon BoxIcon(MessageBoxIcon icon)
{
    switch (icon) {
    case MessageBoxIcon::Information:
        return QMessageBox::Information;
    case MessageBoxIcon::Question:
        return QMessageBox::Question;
    case MessageBoxIcon::Warning:
        return QMessageBox::Warning;
    case MessageBoxIcon::Error:
        return QMessageBox::Critical;
    case MessageBoxIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// "Bitmap" and "*.mid;*.rmi" make "Bitmap (*.mid *.rmi)".
QString FileFilter(const FileDialogRequest& request)
{
    QString patterns = FromUtf8(request.FilterPattern);
    patterns.replace(';', ' ');
    // A pattern that is empty, or only semicolons and blanks, lists every file.
    if (patterns.trimmed().isEmpty())
        patterns = "*";
    QString name = Translated(FromUtf8(request.FilterName));
    return name.isEmpty() ? patterns : name + " (" + patterns + ")";
}

// The document of the player's language where there is one: "Kaitel_ja.hlp"
// beside "Kaitel.hlp".
QString LanguageDocument(const QString& path)
{
    const QString language = PlayerLanguage();
    if (language.isEmpty())
        return QString();
    const QFileInfo file(path);
    const QString suffix = file.suffix().isEmpty() ? QString() : "." + file.suffix();
    // Only the last suffix is split off: with "ja", "a.b.hlp" gives "a.b_ja.hlp". An empty result
    // tells the caller to keep the document it has.
    const QString candidate = file.path() + "/" + file.completeBaseName() + "_" + language + suffix;
    return QFileInfo(candidate).isFile() ? candidate : QString();
}

// Tries the path as asked, then its file name in the data directory, then the same base name with
// ".html". The first file found wins, and its language variant is preferred if there is one. Empty
// when nothing is found.
QString HelpDocumentPath(const QString& asked)
{
    if (QFileInfo(asked).isFile()) {
        const QString local = LanguageDocument(asked);
        return local.isEmpty() ? asked : local;
    }
    QString data = FromUtf8(DataDirectory());
    QFileInfo file(asked);
    for (const QString& name : {file.fileName(), file.completeBaseName() + ".html"}) {
        // Joined without a separator, so the data directory's text must already end in one.
        QString candidate = data + name;
        if (!name.isEmpty() && QFileInfo(candidate).isFile()) {
            const QString local = LanguageDocument(candidate);
            return local.isEmpty() ? candidate : local;
        }
    }
    return QString();
}

}  // namespace

int ShowMessageBox(const std::string& text, const std::string& caption, MessageBoxButtons buttons,
                   MessageBoxIcon icon)
{
    bool yesNo = buttons == MessageBoxButtons::YesNo;
    // Closing the box with Esc or its close box is its escape answer.
    int escapeAnswer = yesNo ? AnswerNo : AnswerOk;
    if (!qApp)
        return escapeAnswer;
    QMessageBox box(BoxIcon(icon), Translated(FromUtf8(caption)), Translated(FromUtf8(text)),
                    yesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, MainWindow().Frame);
    box.setWindowModality(Qt::WindowModal);
    box.setEscapeButton(yesNo ? QMessageBox::No : QMessageBox::Ok);
    // Enter answers Yes where Esc answers No.
    box.setDefaultButton(yesNo ? QMessageBox::Yes : QMessageBox::Ok);
    // Must come before exec, which does not return until the box is closed. The hook gets the
    // texts untranslated.
    if (MessageBoxShowing)
        MessageBoxShowing(box, text, caption);
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    // button() gives null for a button the box does not have. Without the test of clicked, an OK
    // box closed with no button would compare null with null and answer Yes.
    if (clicked && clicked == box.button(QMessageBox::Yes))
        return AnswerYes;
    if (clicked && clicked == box.button(QMessageBox::No))
        return AnswerNo;
    if (clicked && clicked == box.button(QMessageBox::Ok))
        return AnswerOk;
    return escapeAnswer;
}

bool ShowFileDialog(FileDialogRequest& request)
{
    bool answered = false;
    // When the hook returns true it has stood in for the dialog, and its answered value is the
    // result.
    if (HookSeams::AnswerFileDialog && HookSeams::AnswerFileDialog(request, answered))
        return answered;
    if (!qApp)
        return false;
    QFileDialog dialog(MainWindow().Frame, QString(), FromUtf8(request.InitialFolder), FileFilter(request));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The game's dialogs never ask before overwriting, and never let a
    // missing file be opened.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(request.Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!request.FileName.empty())
        dialog.selectFile(FromUtf8(request.FileName));
    // The places join the side panel for this dialog only: the toolkit keeps
    // the panel in its own settings when the dialog closes, so they are
    // taken out again before, and the player's own places stay as they are.
    QList<QUrl> added;
    if (!request.Places.empty()) {
        QList<QUrl> places = dialog.sidebarUrls();
        for (const std::string& place : request.Places) {
            // The path is cleaned so that two spellings of one folder, such as "/a/b/" and
            // "/a/./b", make one entry.
            const QUrl url = QUrl::fromLocalFile(QDir::cleanPath(FromUtf8(place)));
            if (!places.contains(url)) {
                places.append(url);
                // Holds only places the panel lacked, so the removal below cannot take out one the
                // player already had.
                added.append(url);
            }
        }
        dialog.setSidebarUrls(places);
    }
    const bool accepted = dialog.exec() == QDialog::Accepted;
    if (!added.isEmpty()) {
        // Read afresh, as the player may have changed the panel while the dialog was open. This
        // runs before the result is looked at, so a cancelled dialog is tidied too.
        QList<QUrl> places = dialog.sidebarUrls();
        for (const QUrl& url : added)
            places.removeAll(url);
        dialog.setSidebarUrls(places);
    }
    if (!accepted)
        return false;
    QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty() || chosen.front().isEmpty())
        return false;
    // Written only on acceptance: a cancelled dialog leaves the request's file name as it was.
    request.FileName = ToUtf8(QDir::cleanPath(chosen.front()));
    return true;
}

void ShowHelpDocument(const std::string& path)
{
    if (!qApp)
        return;
    if (!HelpViewer) {
        HelpViewer = new HelpBrowser;
        HelpViewer->setObjectName(HelpViewerObjectName);
        // Closing deletes the viewer, so a later request starts with a fresh window.
        HelpViewer->setAttribute(Qt::WA_DeleteOnClose);
        HelpViewer->setWindowTitle(FromUtf8(TranslateText("Kaitel32 Help")));
        HelpViewer->setOpenLinks(true);
        HelpViewer->resize(640, 480);
    }
    QString asked = FromUtf8(path);
    QString document = HelpDocumentPath(asked);
    if (document.isEmpty()) {
        // Both texts are escaped because setHtml reads markup: a path with "&" or "<" in it is
        // shown literally.
        HelpViewer->setHtml("<p>" + FromUtf8(TranslateText("The help file cannot be found:")).toHtmlEscaped() + "</p><p>" +
                            asked.toHtmlEscaped() + "</p>");
    } else {
        // The type is given outright, so a document is read as HTML whatever its suffix, ".hlp"
        // included.
        HelpViewer->setSource(QUrl::fromLocalFile(document), QTextDocument::HtmlResource);
    }
    HelpViewer->show();
    // A viewer already open may lie behind other windows, where show alone would not bring it
    // forward.
    HelpViewer->raise();
    HelpViewer->activateWindow();
}
