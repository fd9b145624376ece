// Test hooks of the Qt backend's message boxes, dialogs and windows: the
// queued answers are given from inside each box's or dialog's own loop, so
// that the nested loop really runs as it does for a player.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QTextBrowser>
#include <QTimer>
#include <QTreeWidget>

#include "platform/qt/platform_internal.h"
#include "platform/test_hooks.h"
#include "platform/test_hooks_shared.h"

using namespace PlatformInternal;

namespace {

QMessageBox::StandardButton ButtonOfAnswer(int answer)
{
    switch (answer) {
    case AnswerYes:
        return QMessageBox::Yes;
    case AnswerNo:
        return QMessageBox::No;
    default:
        return QMessageBox::Ok;
    }
}

void AnswerMessageBox(QMessageBox& box, const std::string& text, const std::string& caption)
{
    MessageBoxRecord record{text, caption, PlatformInternal::FirstPaintDone()};
    record.ShownText = ToUtf8(box.text());
    record.ShownCaption = ToUtf8(box.windowTitle());
    for (QAbstractButton* button : box.buttons())
        record.ShownButtons.push_back(ToUtf8(button->text()));
    const int answer = TestQueues::NoteMessageBox(record);
    if (answer == 0)
        return;
    QTimer::singleShot(0, &box, [&box, answer] {
        QAbstractButton* button = box.button(ButtonOfAnswer(answer));
        if (!button)
            button = box.escapeButton();
        if (button)
            button->click();
    });
}

// Sets a control's text as the player would type it: the edit is told.
void TypeIntoControl(DialogId dialog, const DialogItemInput& input)
{
    QWidget* control = DialogItemWidget(dialog, input.Id);
    if (!control)
        return;
    QLineEdit* edit = nullptr;
    if (auto* combo = qobject_cast<QComboBox*>(control))
        edit = combo->lineEdit();
    else
        edit = qobject_cast<QLineEdit*>(control);
    if (!edit) {
        SetDialogItemText(dialog, input.Id, input.Text);
        return;
    }
    if (edit->isReadOnly() || !edit->isEnabled())
        return;  // nobody can type there
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
    edit->insert(FromUtf8(input.Text));
}

void AnswerModalDialog(DialogId dialog, const TestQueues::ModalAnswer& answer)
{
    for (const DialogItemInput& input : answer.Inputs) {
        if (!DialogExists(dialog))
            return;
        TypeIntoControl(dialog, input);
    }
    if (!DialogExists(dialog))
        return;
    if (auto* button = qobject_cast<QAbstractButton*>(DialogItemWidget(dialog, answer.Button))) {
        button->click();
        return;
    }
    // No such button: the command still comes, as Escape brings the cancel
    // command to a dialog without a Cancel button.
    DeliverDialogCommand(dialog, answer.Button, 0);
}

void ModalDialogUp(DialogId dialog, QWidget* window)
{
    TestQueues::ModalAnswer answer;
    if (TestQueues::TakeModalAnswer(answer))
        QTimer::singleShot(0, window, [dialog, answer] { AnswerModalDialog(dialog, answer); });
}

[[maybe_unused]] const bool SeamsSet = [] {
    MessageBoxShowing = AnswerMessageBox;
    ModalDialogShowing = ModalDialogUp;
    return true;
}();

}  // namespace

DialogId RunningModalDialog()
{
    return InnermostModalDialog();
}

void UseIsolatedInstanceName()
{
    IsolatedInstanceName = true;
}

std::string HelpViewerText()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == HelpViewerObjectName && window->isVisible())
            if (auto* viewer = qobject_cast<QTextBrowser*>(window))
                return ToUtf8(viewer->toPlainText());
    return std::string();
}

PlatformRect TreeItemRect(DialogId dialog, int id, TreeItem item)
{
    QTreeWidgetItem* found = TreeViewItem(dialog, id, item);
    QTreeWidget* tree = found ? found->treeWidget() : nullptr;
    if (!tree)
        return {0, 0, 0, 0};
    tree->scrollToItem(found);
    QRect area = tree->visualItemRect(found);
    return {area.left(), area.top(), area.right() + 1, area.bottom() + 1};
}
