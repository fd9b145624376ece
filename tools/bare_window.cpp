// The yardstick of scripts/measure-startup.sh: the least a Qt Widgets
// program of the game's shape does before its first paint. One window with
// the game's own menu bar (its six menus and every item, built from the same
// table), a toolbar of five buttons, a status bar of seven parts and a plain
// area of the game's default board size, painted in one colour. Nothing
// else: no settings, no tiles, no dialogs made ahead.
//
// Built by the script beside the probe; it links only the menu table of
// resources/ and Qt Widgets.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStatusBar>
#include <QToolBar>
#include <QWidget>

#include <vector>

#include "resources/resources.h"

namespace {

// The default sheet: 16 x 12 cells of 32 pixels, framed by 2 pixels, and the
// icon row above the status bar.
constexpr int BoardWidth = 16 * 32 + 4;
constexpr int BoardHeight = 12 * 32 + 4 + 24;

class Board : public QWidget {
public:
    Board() { setFixedSize(BoardWidth, BoardHeight); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0, 0, 128));
    }
};

void FillMenuBar(QMenuBar* bar)
{
    std::vector<QMenu*> open;
    for (size_t i = 0; i < MainMenuResourceCount; ++i) {
        const MenuEntry& entry = MainMenuResource[i];
        const QString text = QString::fromUtf8(entry.Text ? entry.Text : "");
        switch (entry.Kind) {
        case MenuEntryKind::PopupBegin:
            open.push_back(open.empty() ? bar->addMenu(text) : open.back()->addMenu(text));
            break;
        case MenuEntryKind::PopupEnd:
            if (!open.empty())
                open.pop_back();
            break;
        case MenuEntryKind::Separator:
            if (!open.empty())
                open.back()->addSeparator();
            break;
        case MenuEntryKind::Item:
            if (open.empty())
                bar->addAction(text);
            else
                open.back()->addAction(text)->setCheckable(true);
            break;
        }
    }
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle("Kaitel32 yardstick");
    FillMenuBar(window.menuBar());
    QToolBar* toolbar = window.addToolBar("Tools");
    toolbar->setMovable(false);
    for (const char* name : {"New", "High Score", "Again", "Undo", "Redo"})
        toolbar->addAction(name);
    for (int part = 0; part < 7; ++part)
        window.statusBar()->addWidget(new QLabel(QString::number(part * 10)));
    window.setCentralWidget(new Board);
    window.show();
    return application.exec();
}
