// The dialogs' list box: rows one font height tall, tab-separated columns
// lined up on the tab stops, the player's selections reported as the
// original platform reports them, and rows kept in order when it is sorted.
#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QStyledItemDelegate>

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/qt/dialog_controls.h"
#include "platform/qt/platform_internal.h"

using namespace PlatformInternal;

namespace {

using RowColumnList = std::vector<std::pair<int, QString>>;

int NextTabStop(int x, int tabWidth)
{
    return (x / tabWidth + 1) * tabWidth;
}

bool EndsInBlank(const QString& text)
{
    return !text.isEmpty() && text.back().isSpace();
}

// Where each tab-separated column of every row starts, in pixels from the
// text's left edge: each one at the first tab stop past the end of the one
// before. Text padded with blanks is meant to make a column: after it the
// next column starts at the same stop in every row so padded, the first
// past the widest of them, as a fixed-pitch font would have it.
std::vector<RowColumnList> ListColumns(const QStringList& rows, const QFontMetrics& metrics, int tabWidth)
{
    std::vector<RowColumnList> columns(size_t(rows.size()));
    std::vector<QStringList> parts;
    qsizetype most = 0;
    for (qsizetype row = 0; row < rows.size(); ++row) {
        parts.push_back(rows[row].split(QLatin1Char('\t')));
        columns[size_t(row)].push_back({0, parts.back().front()});
        most = std::max(most, parts.back().size());
    }
    for (qsizetype i = 1; i < most; ++i) {
        auto end = [&](size_t row) {
            const auto& before = columns[row].back();
            return before.first + metrics.horizontalAdvance(before.second);
        };
        int widestPadded = -1;
        for (size_t row = 0; row < parts.size(); ++row)
            if (parts[row].size() > i && EndsInBlank(parts[row][i - 1]))
                widestPadded = std::max(widestPadded, end(row));
        for (size_t row = 0; row < parts.size(); ++row) {
            if (parts[row].size() <= i)
                continue;
            const bool padded = EndsInBlank(parts[row][i - 1]);
            columns[row].push_back({NextTabStop(padded ? widestPadded : end(row), tabWidth), parts[row][i]});
        }
    }
    return columns;
}

// Rows one font height tall, as the original list boxes draw them, and with
// ControlTabStops the tab-separated columns lined up on the tab stops.
class ListRowDelegate : public QStyledItemDelegate {
public:
    ListRowDelegate(int tabWidth, QListWidget* list) : QStyledItemDelegate(list), TabWidth(tabWidth), List(list)
    {
        // A row's columns depend on the other rows: any change lays them
        // out again, and shows every row anew.
        QAbstractItemModel* model = list->model();
        QPointer<QWidget> viewport = list->viewport();
        auto changed = [this, viewport] {
            LaidOut = false;
            // The list's own parts go first when it is destroyed.
            if (viewport)
                viewport->update();
        };
        QObject::connect(model, &QAbstractItemModel::rowsInserted, this, changed);
        QObject::connect(model, &QAbstractItemModel::rowsRemoved, this, changed);
        QObject::connect(model, &QAbstractItemModel::rowsMoved, this, changed);
        QObject::connect(model, &QAbstractItemModel::dataChanged, this, changed);
        QObject::connect(model, &QAbstractItemModel::modelReset, this, changed);
        QObject::connect(model, &QAbstractItemModel::layoutChanged, this, changed);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Rows are as wide as their text only where the list scrolls sideways.
        int width = 1;
        if (RowsAsWideAsText)
            width = RowTextWidth(index.row(), index.data(Qt::DisplayRole).toString(), option.font);
        return QSize(width, option.fontMetrics.height());
    }

    int RowTextWidth(int row, const QString& text, const QFont& font) const
    {
        const QFontMetrics metrics(font);
        if (TabWidth <= 0) {
            QString plain = text;
            plain.replace(QLatin1Char('\t'), QLatin1Char(' '));
            return 2 * TextMargin + metrics.horizontalAdvance(plain);
        }
        const RowColumnList& columns = Columns(row, font);
        if (columns.empty())
            return 2 * TextMargin;
        return 2 * TextMargin + columns.back().first + metrics.horizontalAdvance(columns.back().second);
    }

    // The columns of a row with tab stops, empty for a row not in the list.
    const RowColumnList& Columns(int row, const QFont& font) const
    {
        static const RowColumnList none;
        if (!LaidOut || !(font == LaidOutFont)) {
            QStringList rows;
            for (int i = 0; i < List->count(); ++i)
                rows.push_back(List->item(i)->text());
            Laid = ListColumns(rows, QFontMetrics(font), TabWidth);
            LaidOutFont = font;
            LaidOut = true;
        }
        return row >= 0 && size_t(row) < Laid.size() ? Laid[size_t(row)] : none;
    }

    bool RowsAsWideAsText = false;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem item(option);
        initStyleOption(&item, index);
        const QString text = item.text;
        item.text.clear();
        const QWidget* widget = item.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);

        painter->save();
        painter->setFont(item.font);
        bool selected = item.state & QStyle::State_Selected;
        QPalette::ColorGroup group = item.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
        painter->setPen(item.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
        QRect area = item.rect.adjusted(TextMargin, 0, 0, 0);
        if (TabWidth > 0) {
            for (const auto& [x, column] : Columns(index.row(), item.font)) {
                if (x >= area.width())
                    break;
                QRect cell(area.left() + x, area.top(), area.width() - x, area.height());
                painter->drawText(cell, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, column);
            }
        } else {
            QString plain = text;
            plain.replace(QLatin1Char('\t'), QLatin1Char(' '));
            painter->drawText(area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, plain);
        }
        painter->restore();
    }

    static constexpr int TextMargin = 2;
    const int TabWidth;  // 0: no tab stops

private:
    QListWidget* const List;
    mutable bool LaidOut = false;
    mutable QFont LaidOutFont;
    mutable std::vector<RowColumnList> Laid;
};

// A list box reports the player's selections: every click in it, as the
// original platform does (also a click on the row already selected), and
// keys that move the selection; a double click reports itself. Changes made
// by the game report nothing.
class ListBoxControl : public QListWidget {
public:
    ListBoxControl(QWidget* parent, DialogId dialog, int id, bool notify)
        : QListWidget(parent), Dialog(dialog), Id(id), Notify(notify)
    {
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton)
            Pressed = true;
        QListWidget::mousePressEvent(event);
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        QListWidget::mouseReleaseEvent(event);
        if (event->button() == Qt::LeftButton && Pressed) {
            Pressed = false;
            if (count() > 0)
                Report(ListSelectionChanged);
        }
    }

    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        // The release that ends a double click reports no selection.
        Pressed = false;
        QListWidget::mouseDoubleClickEvent(event);
        if (event->button() == Qt::LeftButton)
            Report(ListDoubleClicked);
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        const int before = SelectedRow();
        QListWidget::keyPressEvent(event);
        if (SelectedRow() != before)
            Report(ListSelectionChanged);
    }

private:
    int SelectedRow() const
    {
        const QModelIndexList rows = selectionModel()->selectedIndexes();
        return rows.isEmpty() ? -1 : rows.front().row();
    }

    void Report(int notification)
    {
        if (Notify)
            DeliverDialogCommand(Dialog, Id, notification);
    }

    const DialogId Dialog;
    const int Id;
    const bool Notify;
    bool Pressed = false;
};

// A list box with ControlSorted keeps its rows in order of their text.
constexpr const char* SortedListProperty = "SortedList";

void ConfigureListScrollingAndOrder(QListWidget* list, ListRowDelegate* delegate, unsigned style)
{
    if (style & ControlHorizontalScroll) {
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        list->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
        // Each row's own width, so that the widest one sets the scroll range.
        list->setUniformItemSizes(false);
        delegate->RowsAsWideAsText = true;
    }
    if (style & ControlSorted)
        list->setProperty(SortedListProperty, true);
}

}  // namespace

namespace PlatformInternal {

QListWidget* BuildListBox(QWidget* window, DialogId dialog, int id, unsigned style, int tabWidth)
{
    auto* list = new ListBoxControl(window, dialog, id, style & ControlNotify);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setUniformItemSizes(true);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollBarPolicy((style & ControlVerticalScroll) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    if (!(style & ControlBorder))
        list->setFrameShape(QFrame::NoFrame);
    auto* delegate = new ListRowDelegate(tabWidth, list);
    list->setItemDelegate(delegate);
    ConfigureListScrollingAndOrder(list, delegate, style);
    return list;
}

bool IsSortedList(const QListWidget* list)
{
    return list->property(SortedListProperty).toBool();
}

int SortedRowPosition(QListWidget* list, const QString& row)
{
    int low = 0, high = list->count();
    while (low < high) {
        int middle = (low + high) / 2;
        if (QString::compare(list->item(middle)->text(), row, Qt::CaseInsensitive) <= 0)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

std::vector<int> ListBoxColumnStarts(QListWidget* list, int row)
{
    std::vector<int> starts;
    if (row < 0 || row >= list->count())
        return starts;
    auto* delegate = dynamic_cast<ListRowDelegate*>(list->itemDelegate());
    if (!delegate)
        return starts;
    if (delegate->TabWidth <= 0) {
        starts.push_back(ListRowDelegate::TextMargin);
        return starts;
    }
    for (const auto& column : delegate->Columns(row, list->font()))
        starts.push_back(ListRowDelegate::TextMargin + column.first);
    return starts;
}

}  // namespace PlatformInternal
