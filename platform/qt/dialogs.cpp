// Dialogs built from the game's templates: a top-level window owned by the
// main window with absolutely placed controls, sized in dialog units of the
// template's font, and a procedure that hears about initialisation, commands,
// scrolling, activation and showing. Modal dialogs run a nested event loop.
#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QFont>
#include <QFontMetrics>
#include <QGroupBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>
#include <qdrawutil.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/qt/dialog_controls.h"
#include "platform/qt/platform_internal.h"

using namespace PlatformInternal;

namespace {

// The id a dialog's Escape key and close box report: the "cancel" command.
constexpr int CancelCommand = 2;
// Enter presses the button of this id when a dialog has no default button.
constexpr int OkCommand = 1;

// Templates are data from outside the layer: keep their figures sane.
constexpr int MaxDialogUnits = 32767;
constexpr size_t MaxControls = 255;
constexpr int DefaultFontPoints = 9;

// Default tab stops of a list box: every 32 dialog units (8 average characters).
constexpr int DefaultTabStopUnits = 32;

// The average width of a font's letters, as the original platform measures
// a dialog's font (the 52 letters, rounded). A list box counts its tab stops
// in it: the font's own average, narrower for the proportional fonts here,
// would let a padded label cross a stop that it stays short of there (the
// sound dialog's "Campaign Clear").
int LetterAverageWidth(const QFontMetrics& metrics)
{
    const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    const int letters = metrics.horizontalAdvance(alphabet);
    return std::max((letters / 26 + 1) / 2, 1);
}

class DialogWindow;

struct ControlRecord {
    int Id;
    ControlKind Kind;
    QPointer<QWidget> Widget;
};

struct DialogRecord {
    DialogProcedure Procedure = nullptr;
    QPointer<DialogWindow> Window;
    std::vector<ControlRecord> Controls;
    bool Modal = false;
    bool Destroyed = false;  // DestroyDialog was called: it no longer exists for the game
    bool Ended = false;      // EndModalDialog was called: no more messages
    int Result = 0;
    QEventLoop* Loop = nullptr;
    QPointer<QWidget> ActiveBefore;  // the window a modal dialog gives the activation back to
};

std::map<DialogId, std::unique_ptr<DialogRecord>> Dialogs;
DialogId LastDialogId = 0;
std::vector<DialogId> ModalStack;  // innermost last


DialogRecord* FindRecord(DialogId dialog)
{
    auto found = Dialogs.find(dialog);
    if (found == Dialogs.end() || found->second->Destroyed || !found->second->Window)
        return nullptr;
    return found->second.get();
}

const ControlRecord* FindControl(DialogId dialog, int id)
{
    DialogRecord* record = FindRecord(dialog);
    if (!record)
        return nullptr;
    // Like the original platform, the first control of an id is the one found.
    for (const ControlRecord& control : record->Controls)
        if (control.Id == id && control.Widget)
            return &control;
    return nullptr;
}

template <typename Widget>
Widget* FindControlAs(DialogId dialog, int id)
{
    const ControlRecord* control = FindControl(dialog, id);
    return control ? qobject_cast<Widget*>(control->Widget.data()) : nullptr;
}

// Calls the dialog's procedure now. A dialog being destroyed, or a modal one
// that has been ended, hears nothing more.
int Deliver(DialogId dialog, DialogMessageKind kind, int id = 0, int code = 0, int position = 0)
{
    DialogRecord* record = FindRecord(dialog);
    if (!record || record->Ended || !record->Procedure)
        return 0;
    DialogMessage message{kind, id, code, position};
    return record->Procedure(dialog, message);
}

// ---------------------------------------------------------------------------
// Dialog units

int MulDiv(int value, int numerator, int denominator)
{
    // Rounded to the nearest pixel, halves away from zero, as the original
    // platform maps dialog units.
    int64_t product = int64_t(value) * numerator;
    int64_t half = denominator / 2;
    return int(product >= 0 ? (product + half) / denominator : -((-product + half) / denominator));
}

struct DialogUnits {
    int CharWidth = 1;   // the font's average character width
    int CharHeight = 1;  // the font's height
    int X(int units) const { return MulDiv(std::clamp(units, -MaxDialogUnits, MaxDialogUnits), CharWidth, 4); }
    int Y(int units) const { return MulDiv(std::clamp(units, -MaxDialogUnits, MaxDialogUnits), CharHeight, 8); }
};

// The templates name the original platform's Japanese fonts; these are the
// IPA fonts of the same kind (proportional or fixed, gothic or mincho).
QString FontFamily(const char* name)
{
    static const struct {
        const char* Original;
        const char* Here;
    } families[] = {
        {"ＭＳ Ｐゴシック", "IPAPGothic"},
        {"ＭＳ ゴシック", "IPAGothic"},
        {"ＭＳ 明朝", "IPAMincho"},
        {"ＭＳ Ｐ明朝", "IPAPMincho"},
    };
    if (!name || !*name)
        return QApplication::font().family();
    for (const auto& family : families)
        if (std::string(name) == family.Original)
            return QString::fromUtf8(family.Here);
    return QString::fromUtf8(name);
}

QFont TemplateFont(const DialogTemplate& dialog)
{
    QFont font(FontFamily(dialog.FontName));
    font.setPointSize(dialog.FontPoints > 0 && dialog.FontPoints <= 200 ? dialog.FontPoints : DefaultFontPoints);
    return font;
}

// ---------------------------------------------------------------------------
// The dialog window

class DialogWindow : public QWidget {
public:
    DialogWindow(DialogId dialog, QWidget* owner, Qt::WindowFlags flags, bool frameless)
        : QWidget(owner, flags), Dialog(dialog), Frameless(frameless)
    {
    }

    // Enter presses the default button (the first enabled and shown one), or
    // the OK button when there is none.
    void PressDefaultButton()
    {
        DialogRecord* record = FindRecord(Dialog);
        if (!record)
            return;
        QAbstractButton* chosen = nullptr;
        for (const ControlRecord& control : record->Controls) {
            auto* button = qobject_cast<QAbstractButton*>(control.Widget.data());
            if (control.Kind == ControlKind::DefaultButton && button && !button->isHidden() && button->isEnabled()) {
                chosen = button;
                break;
            }
        }
        if (!chosen) {
            auto* ok = FindControlAs<QAbstractButton>(Dialog, OkCommand);
            if (ok && !ok->isHidden() && ok->isEnabled())
                chosen = ok;
        }
        if (chosen)
            chosen->click();
    }

    const DialogId Dialog;

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::WindowActivate)
            Deliver(Dialog, DialogMessageKind::Activate, 0, 1);
        else if (event->type() == QEvent::WindowDeactivate)
            Deliver(Dialog, DialogMessageKind::Activate, 0, 0);
        return QWidget::event(event);
    }

    void showEvent(QShowEvent* event) override
    {
        QWidget::showEvent(event);
        if (!event->spontaneous())
            Deliver(Dialog, DialogMessageKind::Show, 0, 1);
    }

    void hideEvent(QHideEvent* event) override
    {
        QWidget::hideEvent(event);
        if (!event->spontaneous())
            Deliver(Dialog, DialogMessageKind::Show, 0, 0);
    }

    // The close box asks the procedure, as Escape does; the dialog closes
    // only if the procedure says so.
    void closeEvent(QCloseEvent* event) override
    {
        event->ignore();
        Deliver(Dialog, DialogMessageKind::Command, CancelCommand, 0);
    }

    // Keys the focused control left alone.
    void keyPressEvent(QKeyEvent* event) override
    {
        Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
        if (modifiers == Qt::NoModifier && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
            PressDefaultButton();
            return;
        }
        if (modifiers == Qt::NoModifier && event->key() == Qt::Key_Escape) {
            Deliver(Dialog, DialogMessageKind::Command, CancelCommand, 0);
            return;
        }
        QWidget::keyPressEvent(event);
    }

    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        // Without a title bar the dialog still has its raised frame, so that
        // it stands out from the window below it.
        if (Frameless)
            qDrawWinPanel(&painter, rect(), palette(), false);
        // The face is erased; the procedure draws on it what it draws itself.
        painter.setClipRegion(event->region());
        DialogPainting& painting = CurrentDialogPainting();
        const DialogPainting outer = painting;
        painting = {Dialog, &painter};
        Deliver(Dialog, DialogMessageKind::Paint);
        painting = outer;
    }

private:
    const bool Frameless;
};

// The game's message loop does not lead keys through dialog navigation, so
// Tab does not move between the controls of a modeless dialog.
class NoTabNavigation : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
            if (plain && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab))
                return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

// ---------------------------------------------------------------------------
// Building

// The templates were laid out for the original fonts, whose texts run a
// little narrower: a one-line text wider than its control widens it, as far
// as the dialog reaches, rather than being cut.
constexpr const char* TemplateWidthProperty = "TemplateWidth";

void FitLabelWidth(QLabel* label)
{
    if (label->wordWrap())
        return;
    int width = label->property(TemplateWidthProperty).toInt();
    int needed = label->fontMetrics().horizontalAdvance(label->text()) + 1;
    int room = label->parentWidget() ? label->parentWidget()->width() - label->x() : width;
    label->resize(std::max(width, std::min(needed, room)), label->height());
}

// So does a push button's caption: the button grows evenly to both sides,
// never past the dialog's edges.
void FitButtonWidth(QPushButton* button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    const int margins = 2 * (button->style()->pixelMetric(QStyle::PM_ButtonMargin, &option, button) +
                             button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, button));
    const int needed = button->fontMetrics().horizontalAdvance(button->text()) + margins;
    QRect area = button->geometry();
    if (needed <= area.width() || !button->parentWidget())
        return;
    const int grow = needed - area.width();
    area.setLeft(std::max(0, area.left() - grow / 2));
    area.setRight(std::min(button->parentWidget()->width() - 1, area.left() + needed - 1));
    button->setGeometry(area);
}

// The width a control needs to show the whole of its text; its own width
// when it has no text that could be cut. A field the player types into
// scrolls instead.
int WidthForText(QWidget* widget)
{
    const int width = widget->width();
    if (auto* label = qobject_cast<QLabel*>(widget); label && label->pixmap().isNull()) {
        const int frame = 2 * label->frameWidth();
        const int line = label->fontMetrics().horizontalAdvance(label->text()) + frame + 1;
        if (!label->wordWrap())
            return std::max(width, line);
        if (label->heightForWidth(width) <= label->height())
            return width;
        for (int tried = width + 1; tried < line; ++tried)
            if (label->heightForWidth(tried) <= label->height())
                return tried;
        return line;
    }
    if (auto* button = qobject_cast<QPushButton*>(widget)) {
        QStyleOptionButton option;
        option.initFrom(button);
        const int margins = 2 * (button->style()->pixelMetric(QStyle::PM_ButtonMargin, &option, button) +
                                 button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, button));
        QString caption = button->text();
        caption.remove(QRegularExpression("&(?!&)"));
        return std::max(width, button->fontMetrics().horizontalAdvance(caption) + margins);
    }
    if (auto* edit = qobject_cast<QLineEdit*>(widget); edit && edit->isReadOnly()) {
        const int margins = width - edit->contentsRect().width() + 5;
        return std::max(width, edit->fontMetrics().horizontalAdvance(edit->text()) + margins);
    }
    if (auto* group = qobject_cast<QGroupBox*>(widget)) {
        const int title = group->fontMetrics().horizontalAdvance(group->title()) + 4 * group->fontMetrics().averageCharWidth();
        return std::max(width, title);
    }
    return width;
}

// The templates were laid out for their own texts. A translated text wider
// than its control widens it; whatever stands to the right of the control's
// old edge moves right as far (the most that any control to its left grew
// and moved), so the columns of a dialog stay aligned, and the controls that
// reached the dialog's right edge stretch with it; the dialog keeps its
// right margin.
void FitTranslatedTexts(QWidget* window, const std::vector<ControlRecord>& controls)
{
    struct Placed {
        QWidget* Widget;
        QRect Was;
        int Grows = 0;
        int Moves = 0;
    };
    std::vector<Placed> placed;
    int rightmost = 0;
    for (const ControlRecord& control : controls) {
        if (!control.Widget)
            continue;
        placed.push_back({control.Widget, control.Widget->geometry()});
        rightmost = std::max(rightmost, control.Widget->geometry().right());
    }
    std::stable_sort(placed.begin(), placed.end(),
                     [](const Placed& a, const Placed& b) { return a.Was.left() < b.Was.left(); });
    for (Placed& control : placed) {
        for (const Placed& before : placed)
            if (&before != &control && before.Was.right() < control.Was.left())
                control.Moves = std::max(control.Moves, before.Moves + before.Grows);
        control.Grows = WidthForText(control.Widget) - control.Was.width();
    }
    int moved = 0;
    for (const Placed& control : placed)
        moved = std::max(moved, control.Moves + control.Grows);
    if (moved <= 0)
        return;
    const int margin = std::max(window->width() - 1 - rightmost, 0);
    int newRightmost = 0;
    for (const Placed& control : placed) {
        QRect area = control.Was.translated(control.Moves, 0);
        area.setWidth(control.Was.width() + control.Grows);
        newRightmost = std::max(newRightmost, area.right());
        control.Widget->setGeometry(area);
    }
    for (const Placed& control : placed) {
        QRect area = control.Widget->geometry();
        if (control.Was.right() >= rightmost - 2 && area.right() < newRightmost) {
            area.setRight(newRightmost);
            control.Widget->setGeometry(area);
        }
    }
    window->setFixedSize(newRightmost + 1 + margin, window->height());
}

Qt::WindowFlags WindowFlagsOf(unsigned style)
{
    if (!(style & DialogCaption)) {
        // No title bar: a frameless window that still takes activation and
        // input like any dialog (a popup would grab the pointer).
        return Qt::Tool | Qt::FramelessWindowHint;
    }
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (style & DialogSystemMenu)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    return flags;
}

QWidget* BuildControl(DialogWindow* window, DialogId dialog, const ControlTemplate& control, const DialogUnits& units,
                      const QFontMetrics& metrics)
{
    // Labels, buttons and frames show their texts in the player's language;
    // an edit field's text is a value the game reads back.
    const bool shown = control.Kind == ControlKind::Static || control.Kind == ControlKind::Button ||
                       control.Kind == ControlKind::DefaultButton || control.Kind == ControlKind::GroupBox;
    const QString raw = control.Text ? QString::fromUtf8(control.Text) : QString();
    const QString text = shown ? Translated(raw) : raw;
    const int id = control.Id;
    QRect area(units.X(control.X), units.Y(control.Y), std::max(units.X(control.Width), 0),
               std::max(units.Y(control.Height), 0));
    QWidget* widget = nullptr;
    switch (control.Kind) {
    case ControlKind::Static: {
        auto* label = new QLabel(window);
        label->setTextFormat(Qt::PlainText);
        const bool centred = control.Style & ControlCentered;
        label->setAlignment((centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop);
        // A line of text wraps when its control has room for more lines; a
        // centred text always keeps within its control.
        label->setWordWrap(centred || area.height() >= 2 * metrics.height());
        if (control.Style & ControlSunken) {
            label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            label->setLineWidth(1);
            // The text starts right inside the edge, as on the original.
            label->setIndent(0);
        }
        label->setText(text);
        label->setProperty(TemplateWidthProperty, area.width());
        widget = label;
        break;
    }
    case ControlKind::Icon: {
        // An icon control shows the icon at its own size, whatever the
        // template says.
        constexpr int IconEdge = 32;
        auto* label = new QLabel(window);
        label->setPixmap(ProgramIcon().pixmap(IconEdge, IconEdge));
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        area.setSize(QSize(IconEdge, IconEdge));
        widget = label;
        break;
    }
    case ControlKind::Edit: {
        auto* edit = new QLineEdit(window);
        edit->setFrame(control.Style & ControlBorder);
        if (control.Style & ControlReadOnly) {
            edit->setReadOnly(true);
            // A read-only field shows the dialog's face, as on the original.
            QPalette palette = edit->palette();
            palette.setColor(QPalette::Base, palette.color(QPalette::Window));
            edit->setPalette(palette);
        }
        edit->setText(text);
        widget = edit;
        break;
    }
    case ControlKind::ListBox: {
        int tabWidth = 0;
        if (control.Style & ControlTabStops)
            tabWidth = std::max(MulDiv(DefaultTabStopUnits, LetterAverageWidth(metrics), 4), 1);
        widget = BuildListBox(window, dialog, id, control.Style, tabWidth);
        break;
    }
    case ControlKind::Button:
    case ControlKind::DefaultButton: {
        auto* button = new QPushButton(text, window);
        // A focused push button is the one Enter presses.
        button->setAutoDefault(true);
        button->setDefault(control.Kind == ControlKind::DefaultButton);
        QObject::connect(button, &QPushButton::clicked, button,
                         [dialog, id] { Deliver(dialog, DialogMessageKind::Command, id, 0); });
        widget = button;
        break;
    }
    case ControlKind::ComboBox: {
        auto* combo = new QComboBox(window);
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setDuplicatesEnabled(true);
        combo->setCompleter(nullptr);
        if (!text.isEmpty())
            combo->setEditText(text);
        QObject::connect(combo, &QComboBox::activated, combo,
                         [dialog, id] { Deliver(dialog, DialogMessageKind::Command, id, ComboSelectionChanged); });
        QObject::connect(combo->lineEdit(), &QLineEdit::textEdited, combo,
                         [dialog, id] { Deliver(dialog, DialogMessageKind::Command, id, ComboEditChanged); });
        // The template's height is that of the dropped-down list; the field
        // itself keeps its own height.
        int fieldHeight = combo->sizeHint().height();
        int rows = (area.height() - fieldHeight) / std::max(metrics.height(), 1);
        combo->setMaxVisibleItems(std::clamp(rows, 1, 100));
        area.setHeight(fieldHeight);
        widget = combo;
        break;
    }
    case ControlKind::HorizontalScrollBar: {
        widget = BuildScrollBar(window, dialog, id);
        break;
    }
    case ControlKind::GroupBox: {
        auto* group = new QGroupBox(text, window);
        widget = group;
        break;
    }
    case ControlKind::TreeView:
        widget = BuildTreeViewControl(window, dialog, id);
        if (!(control.Style & ControlBorder))
            static_cast<QFrame*>(widget)->setFrameShape(QFrame::NoFrame);
        break;
    }
    if (!widget)
        return nullptr;
    widget->setGeometry(area);
    // Translated texts get their room from FitTranslatedTexts, for the
    // whole dialog at once.
    const bool translated = !PlayerLanguage().isEmpty();
    if (auto* label = qobject_cast<QLabel*>(widget); label && control.Kind == ControlKind::Static && !translated)
        FitLabelWidth(label);
    if (auto* button = qobject_cast<QPushButton*>(widget); button && !translated)
        FitButtonWidth(button);
    if (control.Kind == ControlKind::GroupBox) {
        // A frame around other controls: it must never cover them.
        widget->lower();
        widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    if (control.Style & ControlHidden)
        widget->hide();
    if (control.Style & ControlDisabled)
        widget->setEnabled(false);
    return widget;
}

DialogId NewDialogId()
{
    do {
        LastDialogId = LastDialogId == INT32_MAX ? 1 : LastDialogId + 1;
    } while (Dialogs.count(LastDialogId));
    return LastDialogId;
}

DialogId BuildDialog(const DialogTemplate& dialog, DialogProcedure procedure, bool modal)
{
    if (!qApp)
        return 0;
    const DialogId id = NewDialogId();
    auto record = std::make_unique<DialogRecord>();
    record->Procedure = procedure;
    record->Modal = modal;

    QWidget* owner = MainWindow().Frame;
    const bool frameless = !(dialog.Style & DialogCaption);
    auto* window = new DialogWindow(id, owner, WindowFlagsOf(dialog.Style), frameless);
    window->setObjectName(QStringLiteral("Dialog%1").arg(dialog.Id));
    window->setWindowTitle(Translated(dialog.Caption));
    const QFont font = TemplateFont(dialog);
    window->setFont(font);
    const QFontMetrics metrics(font);
    DialogUnits units;
    units.CharWidth = std::max(metrics.averageCharWidth(), 1);
    units.CharHeight = std::max(metrics.height(), 1);
    window->setFixedSize(std::max(units.X(dialog.Width), 1), std::max(units.Y(dialog.Height), 1));
    // Placed at the top-left corner of the main window's client area, where
    // the original puts a dialog whose template says 0, 0.
    if (QWidget* client = MainWindow().Client)
        window->move(client->mapToGlobal(QPoint(0, 0)));
    record->Window = window;

    size_t count = dialog.Controls ? std::min(dialog.ControlCount, MaxControls) : 0;
    for (size_t i = 0; i < count; ++i) {
        const ControlTemplate& control = dialog.Controls[i];
        if (QWidget* widget = BuildControl(window, id, control, units, metrics))
            record->Controls.push_back({control.Id, control.Kind, widget});
    }
    if (!PlayerLanguage().isEmpty())
        FitTranslatedTexts(window, record->Controls);
    if (!modal) {
        auto* filter = new NoTabNavigation(window);
        for (QWidget* child : window->findChildren<QWidget*>())
            child->installEventFilter(filter);
    }
    Dialogs[id] = std::move(record);
    return id;
}

// Hides a dialog's window; when it had the activation, the activation goes
// back to the window it came from (the main window for a modeless dialog).
void HideWindow(DialogRecord& record)
{
    DialogWindow* window = record.Window;
    if (!window || window->isHidden())
        return;
    bool wasActive = window->isActiveWindow();
    window->hide();
    if (!wasActive)
        return;
    QWidget* next = record.ActiveBefore ? record.ActiveBefore.data() : MainWindow().Frame;
    if (next && next->isVisible() && !next->isMinimized())
        next->activateWindow();
}

}  // namespace

// ---------------------------------------------------------------------------

namespace PlatformInternal {

QWidget* DialogWidget(DialogId dialog)
{
    DialogRecord* record = FindRecord(dialog);
    return record ? record->Window.data() : nullptr;
}

QWidget* DialogItemWidget(DialogId dialog, int id)
{
    const ControlRecord* control = FindControl(dialog, id);
    return control ? control->Widget.data() : nullptr;
}

int DeliverDialogCommand(DialogId dialog, int id, int code, int position)
{
    return Deliver(dialog, DialogMessageKind::Command, id, code, position);
}

int DeliverDialogScroll(DialogId dialog, int id, int request, int position)
{
    return Deliver(dialog, DialogMessageKind::Scroll, id, request, position);
}

std::vector<int> ListRowColumnStarts(DialogId dialog, int id, int row)
{
    auto* list = FindControlAs<QListWidget>(dialog, id);
    return list ? ListBoxColumnStarts(list, row) : std::vector<int>();
}

DialogId InnermostModalDialog()
{
    for (auto it = ModalStack.rbegin(); it != ModalStack.rend(); ++it) {
        DialogRecord* record = FindRecord(*it);
        if (record && !record->Ended)
            return *it;
    }
    return 0;
}

void (*ModalDialogShowing)(DialogId, QWidget*) = nullptr;

}  // namespace PlatformInternal

DialogId CreateModelessDialog(const DialogTemplate& dialog, DialogProcedure procedure)
{
    DialogId id = BuildDialog(dialog, procedure, false);
    if (id == 0)
        return 0;
    Deliver(id, DialogMessageKind::Init);
    // The procedure may have destroyed it already.
    return DialogExists(id) ? id : 0;
}

int RunModalDialog(const DialogTemplate& dialog, DialogProcedure procedure)
{
    DialogId id = BuildDialog(dialog, procedure, true);
    if (id == 0)
        return -1;
    ModalStack.push_back(id);
    Deliver(id, DialogMessageKind::Init);

    DialogRecord* record = Dialogs.at(id).get();
    if (!record->Ended && record->Window) {
        DialogWindow* window = record->Window;
        record->ActiveBefore = QApplication::activeWindow();
        window->setWindowModality((dialog.Style & DialogSystemModal) ? Qt::ApplicationModal : Qt::WindowModal);
        window->show();
        window->raise();
        window->activateWindow();
        if (ModalDialogShowing)
            ModalDialogShowing(id, window);
        QEventLoop loop;
        record->Loop = &loop;
        if (!record->Ended)
            loop.exec(QEventLoop::DialogExec);
        record = Dialogs.at(id).get();
        record->Loop = nullptr;
    }

    // A loop ended by the application quitting gives the failure result.
    int result = record->Ended ? record->Result : -1;
    record->Ended = true;
    record->Destroyed = true;
    HideWindow(*record);
    delete record->Window.data();
    ModalStack.erase(std::find(ModalStack.begin(), ModalStack.end(), id));
    Dialogs.erase(id);
    return result;
}

void EndModalDialog(DialogId dialog, int result)
{
    DialogRecord* record = FindRecord(dialog);
    if (!record || !record->Modal || record->Ended)
        return;
    record->Ended = true;
    record->Result = result;
    HideWindow(*record);
    if (record->Loop)
        record->Loop->exit(0);
}

void DestroyDialog(DialogId dialog)
{
    DialogRecord* record = FindRecord(dialog);
    if (!record)
        return;
    if (record->Modal) {
        // RunModalDialog removes it once its loop has ended.
        EndModalDialog(dialog, 0);
        record->Destroyed = true;
        return;
    }
    record->Destroyed = true;
    HideWindow(*record);
    // The procedure may be destroying its own dialog from inside one of the
    // dialog's handlers: the window goes once the event loop turns.
    if (record->Window)
        record->Window->deleteLater();
    Dialogs.erase(dialog);
}

bool DialogExists(DialogId dialog)
{
    return FindRecord(dialog) != nullptr;
}

void ShowDialog(DialogId dialog, bool shown)
{
    DialogRecord* record = FindRecord(dialog);
    if (!record)
        return;
    DialogWindow* window = record->Window;
    if (!shown) {
        HideWindow(*record);
        return;
    }
    window->show();
    window->raise();
    window->activateWindow();
}

bool IsDialogVisible(DialogId dialog)
{
    DialogRecord* record = FindRecord(dialog);
    return record && record->Window->isVisible();
}

void MoveDialog(DialogId dialog, int x, int y, bool repaint)
{
    DialogRecord* record = FindRecord(dialog);
    if (!record)
        return;
    record->Window->move(x, y);
    if (repaint && record->Window->isVisible())
        record->Window->repaint();
}

PlatformPoint DialogPosition(DialogId dialog)
{
    DialogRecord* record = FindRecord(dialog);
    if (!record)
        return {0, 0};
    QPoint position = record->Window->pos();
    return {position.x(), position.y()};
}

void SetDialogItemText(DialogId dialog, int id, const std::string& text)
{
    const ControlRecord* control = FindControl(dialog, id);
    if (!control)
        return;
    QWidget* widget = control->Widget;
    // The game's own changes send no notifications.
    const QSignalBlocker blocker(widget);
    const QString value = FromUtf8(text);
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        label->setText(value);
        FitLabelWidth(label);
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        edit->setText(value);
        // A read-out line of the game's, in a translation, gets the room
        // its text needs as the templates' texts do.
        if (edit->isReadOnly() && !PlayerLanguage().isEmpty())
            if (DialogRecord* record = FindRecord(dialog); record && record->Window)
                FitTranslatedTexts(record->Window, record->Controls);
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        const QSignalBlocker editBlocker(combo->lineEdit());
        combo->setEditText(value);
    } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
        group->setTitle(value);
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        button->setText(value);
    }
}

std::string DialogItemText(DialogId dialog, int id)
{
    const ControlRecord* control = FindControl(dialog, id);
    if (!control)
        return std::string();
    QWidget* widget = control->Widget;
    if (auto* label = qobject_cast<QLabel*>(widget))
        return ToUtf8(label->text());
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        return ToUtf8(edit->text());
    if (auto* combo = qobject_cast<QComboBox*>(widget))
        return ToUtf8(combo->currentText());
    if (auto* group = qobject_cast<QGroupBox*>(widget))
        return ToUtf8(group->title());
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        return ToUtf8(button->text());
    return std::string();
}

void ShowDialogItem(DialogId dialog, int id, bool shown)
{
    if (const ControlRecord* control = FindControl(dialog, id))
        control->Widget->setVisible(shown);
}

bool IsDialogItemVisible(DialogId dialog, int id)
{
    // The control's own state, also while its dialog is hidden.
    const ControlRecord* control = FindControl(dialog, id);
    return control && !control->Widget->isHidden();
}

void EnableDialogItem(DialogId dialog, int id, bool enabled)
{
    if (const ControlRecord* control = FindControl(dialog, id))
        control->Widget->setEnabled(enabled);
}

bool IsDialogItemEnabled(DialogId dialog, int id)
{
    const ControlRecord* control = FindControl(dialog, id);
    return control && control->Widget->isEnabled();
}

void FocusDialogItem(DialogId dialog, int id)
{
    // In a dialog not shown yet this picks the control that gets the focus
    // when the dialog is activated.
    if (const ControlRecord* control = FindControl(dialog, id))
        control->Widget->setFocus(Qt::OtherFocusReason);
}

void SelectAllDialogItemText(DialogId dialog, int id)
{
    const ControlRecord* control = FindControl(dialog, id);
    if (!control)
        return;
    if (auto* edit = qobject_cast<QLineEdit*>(control->Widget.data()))
        edit->selectAll();
    else if (auto* combo = qobject_cast<QComboBox*>(control->Widget.data()))
        combo->lineEdit()->selectAll();
}

PlatformRect DialogItemRect(DialogId dialog, int id)
{
    const ControlRecord* control = FindControl(dialog, id);
    if (!control)
        return {0, 0, 0, 0};
    QRect area = control->Widget->geometry();
    return {area.left(), area.top(), area.left() + area.width(), area.top() + area.height()};
}

// ---------------------------------------------------------------------------
// Lists. A combo box's list changes never touch its edit field (only a
// selection does), as on the original platform.

void ClearListRows(DialogId dialog, int id)
{
    const ControlRecord* control = FindControl(dialog, id);
    if (!control)
        return;
    const QSignalBlocker blocker(control->Widget);
    if (auto* list = qobject_cast<QListWidget*>(control->Widget.data())) {
        list->clear();
    } else if (auto* combo = qobject_cast<QComboBox*>(control->Widget.data())) {
        const QSignalBlocker editBlocker(combo->lineEdit());
        combo->clear();
        combo->setEditText(QString());
    }
}

void InsertListRow(DialogId dialog, int id, int index, const std::string& text)
{
    const ControlRecord* control = FindControl(dialog, id);
    if (!control)
        return;
    const QSignalBlocker blocker(control->Widget);
    const QString row = FromUtf8(text);
    if (auto* list = qobject_cast<QListWidget*>(control->Widget.data())) {
        if (index < 0 || index > list->count())
            index = list->count();
        if (IsSortedList(list))
            index = SortedRowPosition(list, row);
        list->insertItem(index, row);
    } else if (auto* combo = qobject_cast<QComboBox*>(control->Widget.data())) {
        if (index < 0 || index > combo->count())
            index = combo->count();
        const QSignalBlocker editBlocker(combo->lineEdit());
        const QString field = combo->currentText();
        combo->insertItem(index, row);
        combo->setEditText(field);
    }
}

int AppendListRow(DialogId dialog, int id, const std::string& text)
{
    int count = ListRowCount(dialog, id);
    if (!FindControlAs<QListWidget>(dialog, id) && !FindControlAs<QComboBox>(dialog, id))
        return -1;
    auto* list = FindControlAs<QListWidget>(dialog, id);
    if (list && IsSortedList(list))
        count = SortedRowPosition(list, FromUtf8(text));
    InsertListRow(dialog, id, count, text);
    return count;
}

void DeleteListRow(DialogId dialog, int id, int index)
{
    const ControlRecord* control = FindControl(dialog, id);
    if (!control || index < 0)
        return;
    const QSignalBlocker blocker(control->Widget);
    if (auto* list = qobject_cast<QListWidget*>(control->Widget.data())) {
        if (index < list->count())
            delete list->takeItem(index);
    } else if (auto* combo = qobject_cast<QComboBox*>(control->Widget.data())) {
        if (index >= combo->count())
            return;
        const QSignalBlocker editBlocker(combo->lineEdit());
        const QString field = combo->currentText();
        combo->removeItem(index);
        combo->setEditText(field);
    }
}

int ListRowCount(DialogId dialog, int id)
{
    if (auto* list = FindControlAs<QListWidget>(dialog, id))
        return list->count();
    if (auto* combo = FindControlAs<QComboBox>(dialog, id))
        return combo->count();
    return 0;
}

std::string ListRow(DialogId dialog, int id, int index)
{
    if (index < 0)
        return std::string();
    if (auto* list = FindControlAs<QListWidget>(dialog, id))
        return index < list->count() ? ToUtf8(list->item(index)->text()) : std::string();
    if (auto* combo = FindControlAs<QComboBox>(dialog, id))
        return index < combo->count() ? ToUtf8(combo->itemText(index)) : std::string();
    return std::string();
}

void SelectListRow(DialogId dialog, int id, int index)
{
    const ControlRecord* control = FindControl(dialog, id);
    if (!control)
        return;
    const QSignalBlocker blocker(control->Widget);
    if (auto* list = qobject_cast<QListWidget*>(control->Widget.data())) {
        if (index < 0 || index >= list->count()) {
            // No row, or one that does not exist: nothing stays selected.
            list->clearSelection();
            list->setCurrentRow(-1);
            return;
        }
        list->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
        list->scrollToItem(list->item(index));
    } else if (auto* combo = qobject_cast<QComboBox*>(control->Widget.data())) {
        const QSignalBlocker editBlocker(combo->lineEdit());
        // Selecting a row shows it in the field; selecting none empties it.
        combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
        if (combo->currentIndex() < 0)
            combo->setEditText(QString());
    }
}

int SelectedListRow(DialogId dialog, int id)
{
    if (auto* list = FindControlAs<QListWidget>(dialog, id)) {
        const QModelIndexList rows = list->selectionModel()->selectedIndexes();
        return rows.isEmpty() ? -1 : rows.front().row();
    }
    if (auto* combo = FindControlAs<QComboBox>(dialog, id))
        return combo->currentIndex();
    return -1;
}

// ---------------------------------------------------------------------------
// Scroll bars: only the game moves them.

void SetScrollRange(DialogId dialog, int id, int minimum, int maximum)
{
    if (auto* bar = FindControlAs<QScrollBar>(dialog, id)) {
        const QSignalBlocker blocker(bar);
        bar->setRange(minimum, std::max(minimum, maximum));
    }
}

void SetScrollPosition(DialogId dialog, int id, int position)
{
    if (auto* bar = FindControlAs<QScrollBar>(dialog, id)) {
        const QSignalBlocker blocker(bar);
        bar->setValue(position);
    }
}

int ScrollPosition(DialogId dialog, int id)
{
    auto* bar = FindControlAs<QScrollBar>(dialog, id);
    return bar ? bar->value() : 0;
}
