// Tree view controls of dialogs: items with an image and a selected image
// from the control's own image list, inserted sorted among their siblings,
// with expand buttons, lines and the selection always shown. The player's
// selections and expansions are reported to the dialog's procedure; the
// game's own changes report nothing.
#include <QHeaderView>
#include <QImage>
#include <QPixmap>
#include <QSignalBlocker>
#include <QTreeWidget>

#include <map>
#include <vector>

#include "platform/dib_decode.h"
#include "platform/qt/platform_internal.h"

using namespace PlatformInternal;

namespace {

// These roles lie above Qt::UserRole, the range Qt leaves to applications, and are kept on column
// 0 of each item.
constexpr int ItemNumberRole = Qt::UserRole + 1;
constexpr int ImageRole = Qt::UserRole + 2;
constexpr int SelectedImageRole = Qt::UserRole + 3;
constexpr int TreeImageSize = 16;

// Outside this class an item is known by its number: Items leads from number to item, and the
// item's own data leads back. Reports start from Qt signals, so a QSignalBlocker on the tree
// silences them.
class TreeViewControl : public QTreeWidget {
public:
    TreeViewControl(QWidget* parent, DialogId dialog, int id) : QTreeWidget(parent), Dialog(dialog), Id(id)
    {
        setColumnCount(1);
        header()->hide();
        setRootIsDecorated(true);
        setSelectionMode(QAbstractItemView::SingleSelection);
        setDragEnabled(false);
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        setIconSize(QSize(TreeImageSize, TreeImageSize));
        setIndentation(TreeImageSize + 3);
        setUniformRowHeights(true);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        // The item's text decides the width: long names scroll sideways.
        header()->setSectionResizeMode(QHeaderView::ResizeToContents);
        // A stretched last section overrides its resize mode, and the only column is also the
        // last: left on, it would undo the line above.
        header()->setStretchLastSection(false);
        // Qt has already made the new item current when this runs, so the item left behind gets
        // its plain image back. With nothing current any more, the images are still put right but
        // no report goes out.
        connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* now, QTreeWidgetItem* before) {
            ShowImages(before);
            ShowImages(now);
            if (now)
                Report(TreeSelectionChanged, now);
        });
        connect(this, &QTreeWidget::itemExpanded, this,
                [this](QTreeWidgetItem* item) { Report(TreeItemExpanded, item); });
    }

    // Each item shows its selected image while it is the current one.
    void ShowImages(QTreeWidgetItem* item)
    {
        if (!item)
            return;
        // An index outside Images gives an empty icon, so the -1 of a failed AddTreeImage simply
        // shows no image.
        const int image = item->data(0, item == currentItem() ? SelectedImageRole : ImageRole).toInt();
        item->setIcon(0, image >= 0 && image < int(Images.size()) ? Images[size_t(image)] : QIcon());
    }

    QTreeWidgetItem* Item(TreeItem number) const
    {
        auto found = Items.find(number);
        return found == Items.end() ? nullptr : found->second;
    }

    // Gives 0 for no item, a number no item ever has.
    TreeItem Number(QTreeWidgetItem* item) const { return item ? item->data(0, ItemNumberRole).toInt() : 0; }

    std::vector<QIcon> Images;
    // The tree widget owns the items; these are plain pointers. Code that deletes an item must
    // also erase its entry here.
    std::map<TreeItem, QTreeWidgetItem*> Items;
    // Raised before each use, so the first item is number 1 and 0 stays free to mean none or
    // failure.
    TreeItem LastNumber = 0;

private:
    void Report(int code, QTreeWidgetItem* item)
    {
        if (!signalsBlocked())
            DeliverDialogCommand(Dialog, Id, code, Number(item));
    }

    const DialogId Dialog;
    const int Id;
};

TreeViewControl* FindTree(DialogId dialog, int id)
{
    // A missing widget or one of another kind gives null, which the callers below turn into an
    // empty result. The class has no Q_OBJECT, so qobject_cast could not recognise it.
    return dynamic_cast<TreeViewControl*>(DialogItemWidget(dialog, id));
}

// Where a new item with this text goes among its siblings: sorted by text
// without regard to letter case, equal texts in the order they came.
int SortedPosition(TreeViewControl* tree, QTreeWidgetItem* parent, const QString& text)
{
    const int count = parent ? parent->childCount() : tree->topLevelItemCount();
    // A binary search, so the siblings must already stand in this order. Passing over equal texts
    // puts the new one behind them: for "BEAR" among "Apple", "bear", "Bear", "cat", middle 2 is
    // equal and low becomes 3, then "cat" at 3 is greater and high becomes 3, so it goes in at 3.
    int low = 0, high = count;
    while (low < high) {
        int middle = (low + high) / 2;
        QTreeWidgetItem* sibling = parent ? parent->child(middle) : tree->topLevelItem(middle);
        if (QString::compare(sibling->text(0), text, Qt::CaseInsensitive) <= 0)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

}  // namespace

namespace PlatformInternal {

QWidget* BuildTreeViewControl(QWidget* window, DialogId dialog, int id)
{
    return new TreeViewControl(window, dialog, id);
}

QTreeWidgetItem* TreeViewItem(DialogId dialog, int id, TreeItem item)
{
    TreeViewControl* tree = FindTree(dialog, id);
    return tree ? tree->Item(item) : nullptr;
}

}  // namespace PlatformInternal

namespace {

// The colour of the corner pixel is the background: the tree's own colour
// shows there.
QPixmap WithoutBackground(const std::vector<uint32_t>& decoded, int edge)
{
    QImage image(edge, edge, QImage::Format_ARGB32);
    // Needs at least edge times edge pixels, row by row, and so an edge of at least 1.
    const uint32_t background = decoded[0];
    for (int y = 0; y < edge; ++y)
        for (int x = 0; x < edge; ++x) {
            const uint32_t pixel = decoded[size_t(y) * size_t(edge) + size_t(x)];
            // Every pixel equal to the corner turns transparent, also inside the picture. The
            // others are made opaque: 0x00FF0000 becomes 0xFFFF0000, as an alpha of 0 would hide
            // it.
            image.setPixel(x, y, pixel == background ? 0u : (0xFF000000u | pixel));
        }
    return QPixmap::fromImage(image);
}

}  // namespace

int AddTreeImage(DialogId dialog, int id, const uint8_t* info, size_t infoSize, const uint8_t* pixels,
                 size_t pixelsSize, const std::vector<ScaledDib>* scaled)
{
    TreeViewControl* tree = FindTree(dialog, id);
    if (!tree)
        return -1;
    std::vector<uint32_t> decoded;
    if (!DecodeDibStretched(info, infoSize, pixels, pixelsSize, 0, 0, TreeImageSize, TreeImageSize, TreeImageSize,
                            TreeImageSize, decoded))
        return -1;
    QIcon icon(WithoutBackground(decoded, TreeImageSize));
    // Beside it the image in screen pixels, drawn for the ratio.
    if (DevicePixelPercent() > 100) {
        const int edge = int(ToDevice(TreeImageSize));
        // If this decoding fails, the icon still goes in with its plain 16-pixel image alone.
        if (DecodeForDevice(info, infoSize, pixels, pixelsSize, scaled, 0, 0, TreeImageSize, TreeImageSize, edge,
                            edge, decoded)) {
            QPixmap fine = WithoutBackground(decoded, edge);
            // The ratio keeps the size in the layout the same: at 150 percent, a pixmap 24 pixels
            // wide counts as 24 / 1.5 = 16.
            fine.setDevicePixelRatio(DevicePixelPercent() / 100.0);
            icon.addPixmap(fine);
        }
    }
    // Images only grows, so an index once returned keeps naming the same image.
    tree->Images.push_back(icon);
    return int(tree->Images.size()) - 1;
}

TreeItem InsertTreeItem(DialogId dialog, int id, TreeItem parent, const std::string& text, int image,
                        int selectedImage)
{
    TreeViewControl* tree = FindTree(dialog, id);
    if (!tree)
        return 0;
    QTreeWidgetItem* parentItem = nullptr;
    // An unknown parent is refused here, before an item is created or a number used up.
    if (parent != TreeTopLevel && !(parentItem = tree->Item(parent)))
        return 0;
    const QSignalBlocker blocker(tree);
    const QString label = FromUtf8(text);
    auto* item = new QTreeWidgetItem(QStringList(label));
    const TreeItem number = ++tree->LastNumber;
    // The roles must be set before ShowImages below, which picks the icon from them.
    item->setData(0, ItemNumberRole, number);
    item->setData(0, ImageRole, image);
    item->setData(0, SelectedImageRole, selectedImage);
    item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
    const int position = SortedPosition(tree, parentItem, label);
    if (parentItem)
        parentItem->insertChild(position, item);
    else
        tree->insertTopLevelItem(position, item);
    tree->Items[number] = item;
    tree->ShowImages(item);
    return number;
}

// With hasChildren the expand button shows even while the item has no children yet; without it,
// the button depends on the children really there.
void SetTreeItemHasChildren(DialogId dialog, int id, TreeItem item, bool hasChildren)
{
    TreeViewControl* tree = FindTree(dialog, id);
    QTreeWidgetItem* found = tree ? tree->Item(item) : nullptr;
    if (found)
        found->setChildIndicatorPolicy(hasChildren ? QTreeWidgetItem::ShowIndicator
                                                   : QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

TreeItem TreeItemParent(DialogId dialog, int id, TreeItem item)
{
    TreeViewControl* tree = FindTree(dialog, id);
    QTreeWidgetItem* found = tree ? tree->Item(item) : nullptr;
    // A top-level item has no parent item, so it gives 0 just as an unknown number does.
    return found ? tree->Number(found->parent()) : 0;
}

// Lists direct children only, in the order shown; an unknown item gives an empty list.
std::vector<TreeItem> TreeItemChildren(DialogId dialog, int id, TreeItem item)
{
    std::vector<TreeItem> children;
    TreeViewControl* tree = FindTree(dialog, id);
    if (!tree)
        return children;
    if (item == TreeTopLevel) {
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            children.push_back(tree->Number(tree->topLevelItem(i)));
        return children;
    }
    if (QTreeWidgetItem* found = tree->Item(item))
        for (int i = 0; i < found->childCount(); ++i)
            children.push_back(tree->Number(found->child(i)));
    return children;
}

std::string TreeItemText(DialogId dialog, int id, TreeItem item)
{
    TreeViewControl* tree = FindTree(dialog, id);
    QTreeWidgetItem* found = tree ? tree->Item(item) : nullptr;
    return found ? ToUtf8(found->text(0)) : std::string();
}

void ExpandTreeItem(DialogId dialog, int id, TreeItem item)
{
    TreeViewControl* tree = FindTree(dialog, id);
    QTreeWidgetItem* found = tree ? tree->Item(item) : nullptr;
    if (!found)
        return;
    // Without this, itemExpanded would report the game's own change to the dialog as if the player
    // had made it.
    const QSignalBlocker blocker(tree);
    found->setExpanded(true);
}

// An unknown number leaves found null, which clears the current item instead of keeping the old
// one.
void SelectTreeItem(DialogId dialog, int id, TreeItem item)
{
    TreeViewControl* tree = FindTree(dialog, id);
    if (!tree)
        return;
    QTreeWidgetItem* found = tree->Item(item);
    QTreeWidgetItem* before = tree->currentItem();
    // The blocker also keeps the currentItemChanged handler from running, so both images are
    // refreshed by hand below. It lasts through scrollToItem, which may expand the item's parents
    // to bring it into sight.
    const QSignalBlocker blocker(tree);
    tree->setCurrentItem(found);
    tree->ShowImages(before);
    tree->ShowImages(found);
    if (found)
        tree->scrollToItem(found);
}

TreeItem SelectedTreeItem(DialogId dialog, int id)
{
    TreeViewControl* tree = FindTree(dialog, id);
    return tree ? tree->Number(tree->currentItem()) : 0;
}
