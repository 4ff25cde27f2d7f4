/*
 * Sends Backspace, Delete and Shift+Delete to the file views of the left pane, and a Shift+click
 * after a change of sort order, then checks the tab's folder, its selection and the entries on
 * disk. The tests loop over rows of kEveryView: list() opens a folder with its selection, showIn()
 * brings up the view with the focus, and press() sends the key to whatever has the focus, so
 * showIn() has to come first. Names made from the view's name keep the entries of one turn apart
 * from those of the next.
 */
#include "MainWindowFixture.h"
#include "core/journal/OperationJournal.h"
#include "core/panes/ViewMode.h"
#include "platform/files/FileSystem.h"
#include "platform/sound/SystemBeep.h"
#include "support/AlertDriver.h"
#include "support/EventLoop.h"
#include "ui/fileviews/FileGridView.h"
#include "ui/fileviews/FileTableView.h"

#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QPushButton>

namespace tarnwick {
namespace {

using namespace std::chrono_literals;

// One of the views a pane shows its folder in.
struct FileView {
    // Goes into file names as well as failure messages, so it has to differ from row to row.
    const char* name;
    ViewMode mode;
    bool classic; // the setting classicFileList: the declarative and media tables
};

// The Shift+click test takes the first four rows by index, so a new row belongs at the end.
const QList<FileView> kEveryView{
    {"list", ViewMode::list, false},        {"icons", ViewMode::icons, false},
    {"table", ViewMode::list, true},        {"images table", ViewMode::images, true},
    {"video table", ViewMode::video, true}, {"slides table", ViewMode::slides, true},
};

// The keys of every file view of the left pane, on the real window over
// real folders, with the real Trash of the temporary home.
class FileViewKeysTest : public test::JournaledWindowTest {
protected:
    // The left pane shows its tab in the view, which has the keyboard.
    QWidget& showIn(const FileView& view)
    {
        // A question answered before leaves no window active offscreen.
        main->activateWindow();
        // An ASSERT macro needs a function that returns void; this one returns the view, so its
        // checks are EXPECT and the run goes on past a failure.
        EXPECT_TRUE(QTest::qWaitForWindowActive(main.get(), int(test::kEventWait.count())));
        defaults.set("classicFileList", view.classic);
        state().setViewMode(view.mode, state().left(), PaneSide::left);
        // The pane reads the setting when it is rebuilt.
        state().setActiveSide(PaneSide::right);
        settle();
        state().setActiveSide(PaneSide::left);
        settle();
        PaneView& pane = paneView(PaneSide::left);
        QWidget* shown = nullptr;
        // For icons the mode alone decides; for the rest the setting comes first. A classic list
        // is the pane's table(), while classic images, video and slides come from mediaTable().
        if (view.mode == ViewMode::icons)
            shown = &pane.grid();
        else if (!view.classic)
            shown = table(PaneSide::left);
        else if (view.mode == ViewMode::list)
            shown = &pane.table().table();
        else
            shown = &pane.mediaTable()->table();
        EXPECT_TRUE(shown->isVisible()) << view.name;
        shown->setFocus();
        settle();
        return *shown;
    }

    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Like a real keyboard, this sends the key to the focused widget, so a view that lost the
        // focus fails the test instead of getting the key anyway. The window takes it when nothing
        // has the focus.
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : main.get(), key, modifiers);
        settle();
    }

    // An item keeps its name in the Trash only while no other trashed item has it, hence the
    // separate names per view.
    QString trashed(const QString& name) const { return home.path() + "/.local/share/Trash/files/" + name; }
};

TEST_F(FileViewKeysTest, BackspaceGoesUpAndTrashesNothingInEveryFileView)
{
    for (const FileView& view : kEveryView) {
        // A folder, which every view shows.
        const QString name = QString("%1 folder").arg(view.name);
        temp.file("Left/Sub/" + name + "/inside.txt", "x");
        list(PaneSide::left, "Left/Sub", {name});
        QWidget& shown = showIn(view);
        // Without a selected folder Backspace would have nothing to trash, and the checks below
        // would hold for no reason.
        ASSERT_EQ(tab(PaneSide::left).selection(), QSet<QUrl>{url("Left/Sub/" + name)}) << view.name;
        press(Qt::Key_Backspace);
        EXPECT_TRUE(test::spinUntil([&] { return tab(PaneSide::left).url() == url("Left"); })) << view.name;
        // A wrong move to the Trash could come after the change of folder, and nothing signals its
        // absence, so the loop runs a little longer.
        test::runEventLoop(50ms);
        EXPECT_TRUE(entryExists(url("Left/Sub/" + name))) << view.name;
        EXPECT_FALSE(entryExists(QUrl::fromLocalFile(trashed(name)))) << view.name;
        EXPECT_TRUE(shown.isVisible()) << view.name;
    }
}

TEST_F(FileViewKeysTest, DeleteTrashesAndShiftDeleteAsksInEveryFileView)
{
    for (const FileView& view : kEveryView) {
        // Folders, which every view shows.
        const QString trash = QString("%1 trash").arg(view.name);
        const QString kept = QString("%1 kept").arg(view.name);
        temp.file("Left/Sub/" + trash + "/inside.txt", "x");
        temp.file("Left/Sub/" + kept + "/inside.txt", "x");

        list(PaneSide::left, "Left/Sub", {trash});
        showIn(view);
        press(Qt::Key_Delete);
        EXPECT_TRUE(test::spinUntil([&] { return !entryExists(url("Left/Sub/" + trash)); })) << view.name;
        // The trash ends by leaving the tab what it could not move: nothing.
        EXPECT_TRUE(test::spinUntil([&] { return tab(PaneSide::left).selection().isEmpty(); })) << view.name;
        EXPECT_TRUE(entryExists(QUrl::fromLocalFile(trashed(trash)))) << view.name;
        EXPECT_EQ(tab(PaneSide::left).url(), url("Left/Sub")) << view.name;

        list(PaneSide::left, "Left/Sub", {kept});
        showIn(view);
        bool asked = false;
        // Registered before the key press so that the answer is ready when the box opens. Clicking
        // the default button shows which one that is: were it the one that deletes, the kept
        // folder would be gone.
        test::whenShown([&](QMessageBox& box) {
            asked = true;
            box.defaultButton()->click();
        });
        press(Qt::Key_Delete, Qt::ShiftModifier);
        EXPECT_TRUE(test::spinUntil([&] { return asked; })) << view.name;
        settle();
        EXPECT_TRUE(entryExists(url("Left/Sub/" + kept))) << view.name << ": Cancel is the default";
    }
}

// "banner.png" starts in row 0 and is in row 11 once the order is reversed, with "cover.png" in
// row 10. The Shift+click must select rows 10 and 11, two files; an anchor left at row 0 would
// take rows 0 to 10, eleven files, and Delete would trash them.
TEST_F(FileViewKeysTest, AShiftClickAfterANewOrderSelectsTwoAndDeleteTrashesTwo)
{
    const QStringList names{"banner.png", "cover.png", "dossier.png", "hill.png", "lake.png", "leaf.png",
                            "moon.png",   "rain.png",  "road.png",    "rock.png", "sea.png",  "sky.png"};
    for (const FileView& view : {kEveryView[0], kEveryView[1], kEveryView[2], kEveryView[3]}) {
        const QString folder = QString("Left/%1").arg(view.name);
        for (const QString& name : names)
            temp.file(folder + "/" + name, "png");
        TabModel& left = list(PaneSide::left, folder);
        left.setSortOrder({{FileItemKey::name, true}});
        settle();
        QWidget& shown = showIn(view);
        const auto positionOf = [&](const QString& name) {
            const DisplayRows& rows = left.displayItems();
            for (qsizetype at = 0; at < rows.size(); ++at) {
                if (rows[at].name == name)
                    return at;
            }
            return qsizetype(-1);
        };
        const auto centre = [&](qsizetype at) {
            if (auto* grid = qobject_cast<FileGridView*>(&shown))
                return grid->cellRect(at).center();
            auto& table = static_cast<QTableView&>(shown);
            return table.visualRect(table.model()->index(int(at), 0)).center();
        };
        // Mouse events of a scroll area arrive at its viewport, and visualRect() counts from there
        // too.
        QWidget* surface = qobject_cast<QAbstractScrollArea*>(&shown)->viewport();
        QTest::mouseClick(surface, Qt::LeftButton, {}, centre(positionOf("banner.png")));
        settle();
        ASSERT_EQ(left.selection(), QSet<QUrl>{url(folder + "/banner.png")}) << view.name;

        left.setSortOrder({{FileItemKey::name, false}});
        settle();
        // Descending, "cover.png" comes just before "banner.png".
        const qsizetype cover = positionOf("cover.png");
        ASSERT_EQ(positionOf("banner.png"), cover + 1) << view.name;
        QTest::mouseClick(surface, Qt::LeftButton, Qt::ShiftModifier, centre(cover));
        settle();
        EXPECT_EQ(left.selection(), (QSet<QUrl>{url(folder + "/banner.png"), url(folder + "/cover.png")})) << view.name;

        shown.setFocus();
        press(Qt::Key_Delete);
        EXPECT_TRUE(test::spinUntil([&] { return !entryExists(url(folder + "/cover.png")); })) << view.name;
        EXPECT_TRUE(test::spinUntil([&] { return !entryExists(url(folder + "/banner.png")); })) << view.name;
        EXPECT_TRUE(test::spinUntil([&] { return left.selection().isEmpty(); })) << view.name;
        // The ten files from "dossier.png" on must stay; the pause gives a trash that takes too
        // many time to show itself.
        test::runEventLoop(100ms);
        for (const QString& name : names.mid(2))
            EXPECT_TRUE(entryExists(url(folder + "/" + name))) << view.name << ": " << name.toStdString();
    }
}

} // namespace
} // namespace tarnwick
