// The yardstick of scripts/measure-startup.sh: the least a Qt Widgets
// program of the game's shape does before its first paint. One window with
// the game's own menu bar (its six menus and every item, built from the same
// table), a toolbar of five buttons, a status bar of seven parts and a plain
// area of the game's default board size, painted in one colour. Nothing
// else: no settings, no tiles, no dialogs made ahead.
//
// Built by the scripts beside their probes (measure-startup.sh and
// measure-actions.sh); it links only the menu table of resources/ and Qt
// Widgets.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPaintEvent>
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

// The cell under the pointer is lit, as the least a Qt Widgets program does
// to answer a motion with a small repaint: the floor that
// scripts/measure-actions.sh times the game's hover against. Until the
// pointer moves over it, the board is one colour.
class Board : public QWidget {
public:
    Board()
    {
        setFixedSize(BoardWidth, BoardHeight);
        setMouseTracking(true);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.fillRect(event->rect(), QColor(0, 0, 128));
        if (!lit.isNull())
            painter.fillRect(lit, QColor(255, 255, 0));
    }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        const QPoint at = event->position().toPoint();
        const QRect cell(at.x() / CellSize * CellSize, at.y() / CellSize * CellSize, CellSize, CellSize);
        if (cell == lit)
            return;
        update(lit);
        update(cell);
        lit = cell;
    }

private:
    static constexpr int CellSize = 4;
    QRect lit;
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
