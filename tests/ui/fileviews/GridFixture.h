#pragma once

#include "platform/sound/SystemBeep.h"
#include "ui/PaneFixture.h"
#include "ui/fileviews/FileGridView.h"
#include "support/ManualClock.h"

#include <QImage>
#include <QScrollBar>
#include <QTest>

#include <memory>

namespace tarnwick::test {

// A real folder of a shoot (folders, a package, pictures made with QImage,
// a frame sequence that collapses into one entry, a hidden file) shown in
// the left pane's icon grid in a window, offscreen, with a typing clock the
// test moves. 10 columns at 64 points: the parent entry, the folders, then
// the files in name order.
class GridTest : public PaneWidgetTest {
protected:
    void SetUp() override
    {
        beepSound = [this] { ++beeps; };
        for (const char* name : {"Shoot/Docs", "Shoot/Drafts", "Shoot/Finals", "Shoot/Deck.rtfd", "Empty"})
            temp.folder(name);
        for (const char* name : {"banner.png", "cover.png", "dossier.png", "Été.png", "sea.png", "sky.png",
                                 "sun.png", "moon.png", "lake.png", "hill.png", "road.png", "tree.png",
                                 "wave.png", "rock.png", "leaf.png", "rain.png", "snow.png"})
            picture(QStringLiteral("Shoot/") + name);
        temp.file("Shoot/a-roll.mov", "mov");
        temp.file("Shoot/notes.txt", "notes");
        temp.file("Shoot/.hidden.txt", "hidden");
        for (const char* name : {"frame_0001.exr", "frame_0002.exr", "frame_0003.exr"})
            temp.file(QStringLiteral("Shoot/") + name, "exr");

        grid = new FileGridView(state(), PaneSide::left, &window, typingClock);
        grid->setGeometry(0, 0, 1020, 700);
        showWindow(1020, 700);
        state().setActiveSide(PaneSide::left);
        TabModel& tab = *state().left().activeTab();
        tab.setShowHidden(true);
        tab.setCollapseSequences(true);
        shown("Shoot");
    }

    void TearDown() override { beepSound = nullptr; }

    void picture(const QString& relative)
    {
        QImage image(48, 32, QImage::Format_RGB32);
        image.fill(QColor::fromHsv(int(qHash(relative) % 360), 160, 200));
        ASSERT_TRUE(image.save(temp.file(relative), "PNG"));
    }

    TabModel& tab() const { return *state_left(); }

    // Lists `folder` in the left tab and shows it in the grid.
    TabModel& shown(const QString& folder, double iconSize = 64)
    {
        TabModel& listed = list(PaneSide::left, folder);
        grid->setTab(&listed, iconSize);
        settle();
        return listed;
    }

    qsizetype index(const QString& name) const
    {
        const DisplayRows& rows = tab().displayItems();
        for (qsizetype at = 0; at < rows.size(); ++at) {
            if (rows[at].name == name)
                return at;
        }
        ADD_FAILURE() << "no item " << name.toStdString();
        return -1;
    }
    QUrl urlAt(qsizetype at) const { return tab().displayItems()[at].url; }
    QSet<QUrl> urlsAt(std::initializer_list<qsizetype> positions) const
    {
        QSet<QUrl> urls;
        for (const qsizetype at : positions)
            urls.insert(urlAt(at));
        return urls;
    }
    // The positions of the selected items (a collapsed sequence's frames
    // are selected with it but are no items of their own).
    QSet<qsizetype> selected() const
    {
        QSet<qsizetype> found;
        const DisplayRows& rows = tab().displayItems();
        for (qsizetype position = 0; position < rows.size(); ++position) {
            if (tab().selection().contains(rows[position].url))
                found.insert(position);
        }
        return found;
    }
    static QSet<qsizetype> at(std::initializer_list<qsizetype> positions) { return QSet<qsizetype>(positions); }
    static QSet<qsizetype> span(qsizetype first, qsizetype last)
    {
        QSet<qsizetype> found;
        for (qsizetype position = first; position <= last; ++position)
            found.insert(position);
        return found;
    }

    QPoint centre(qsizetype at) const { return grid->cellRect(at).center(); }

    void click(qsizetype at, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, modifiers, centre(at));
        settle();
    }

    // A key pressed on the grid; true when the grid took it.
    bool key(int code, Qt::KeyboardModifiers modifiers = {}, const QString& text = {})
    {
        QKeyEvent press(QEvent::KeyPress, code, modifiers, text);
        QApplication::sendEvent(grid, &press);
        settle();
        return press.isAccepted();
    }

    // A drag of the left button from `from` over `through` to `to`, in the
    // viewport; `held` is pressed from the second step on.
    void band(QPoint from, const QList<QPoint>& through, Qt::KeyboardModifiers start = {},
              Qt::KeyboardModifiers held = {}, bool release = true)
    {
        QTest::mousePress(grid->viewport(), Qt::LeftButton, start, from);
        bool first = true;
        for (const QPoint& point : through) {
            QMouseEvent moved(QEvent::MouseMove, point, grid->viewport()->mapToGlobal(point), Qt::NoButton,
                              Qt::LeftButton, first ? start : held);
            QApplication::sendEvent(grid->viewport(), &moved);
            first = false;
        }
        if (release)
            QTest::mouseRelease(grid->viewport(), Qt::LeftButton, held, through.isEmpty() ? from : through.last());
        settle();
    }

    // A point in the gap left of the cell and below the row above it:
    // empty space, where a band can start.
    QPoint gapBefore(qsizetype at) const
    {
        const QRect cell = grid->cellRect(at);
        return {cell.left() - 5, cell.top() - 6};
    }

    std::shared_ptr<ManualClock> typingClock = std::make_shared<ManualClock>();
    FileGridView* grid = nullptr;
    int beeps = 0;

private:
    TabModel* state_left() const { return const_cast<GridTest*>(this)->state().left().activeTab(); }
};

} // namespace tarnwick::test
