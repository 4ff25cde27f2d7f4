/*
 * Drives drag and drop between two real list views by building the drag data from a list's own
 * model and sending enter, move and drop events to a viewport. A test lists a folder in a pane,
 * takes drag data from its rows or makes plain file URLs, and checks the action offered, whether
 * the drop was taken, and what the disk holds once the work has ended. File work goes on after the
 * drop event returns, so checks on the disk come after waitFor(). The last two tests call the
 * controller's drag begin and end directly to see how listings are held back meanwhile.
 */
#include "actions/archives/ArchiveBrowser.h"
#include "core/fileops/DragTypes.h"
#include "core/listing/FolderSource.h"
#include "platform/process/ProcessRunner.h"
#include "platform/sound/SystemBeep.h"
#include "ui/PaneFixture.h"
#include "ui/filelist/FileListController.h"
#include "ui/filelist/FileListPages.h"
#include "ui/filelist/FileListTableView.h"
#include "ui/filelist/FileListView.h"
#include "ui/filelist/ShadingView.h"

#include <QApplication>
#include <QDirIterator>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFile>
#include <QMap>
#include <QMimeData>

#include <memory>

namespace tarnwick {
namespace {

using namespace std::chrono_literals;

// Both panes' table lists side by side over real folders; drags are the
// lists' own drag data sent as drag events to a viewport, as the platform
// delivers them.
class FileListDragDropTest : public test::PaneWidgetTest {
protected:
    void SetUp() override
    {
        // The folder source and the beep are shared by the whole process and not by this fixture,
        // so TearDown() has to undo both.
        FolderSource::install(std::make_shared<const ArchiveBrowser::FolderSourceWithArchives>());
        // The hook captures this fixture, so it must not outlive it; a beep after the fixture is
        // gone would write to freed memory.
        beepSound = [this] { ++beeps; };
        temp.file("L/a.txt", "a");
        temp.file("L/b.psd", "layers");
        temp.file("L/Shots/inner/x.exr", "x");
        temp.folder("R");
        temp.file("Outside/photo.jpg", "jpeg");
        temp.file("Outside/Brief/brief.pdf", "pdf");
        temp.file("pack/docs/old.txt", "old");
        // Both archives are packed from within "pack", so their members are stored as
        // docs/old.txt, and "Pack.zip/docs" can be opened like a folder.
        run("/usr/bin/zip", {"-qr", temp / "Pack.zip", "docs"});
        run("/usr/bin/bsdtar", {"-czf", temp / "Pack.tar.gz", "docs"});
        state().setDualPane(true);
        for (const PaneSide side : {PaneSide::left, PaneSide::right}) {
            auto* view = new FileListView(state(), side, &window);
            view->setGeometry(side == PaneSide::left ? 0 : 500, 0, 500, 400);
            lists[side == PaneSide::left ? 0 : 1] = view;
        }
        showWindow(1000, 400);
    }

    void TearDown() override
    {
        beepSound = nullptr;
        FolderSource::install(nullptr);
    }

    // Runs the program with "pack" as its working folder, which makes relative arguments such as
    // "docs" resolve there. The ASSERT ends only this helper, so a failed archive shows up as a
    // failure here and perhaps again in the test that opens it.
    void run(const QString& program, const QStringList& arguments)
    {
        ProcessRunner::Options options;
        options.directory = temp / "pack";
        ASSERT_EQ(ProcessRunner::run(program, arguments, options).status, 0) << program.toStdString();
    }

    FileListView& view(PaneSide side) const { return *lists[side == PaneSide::left ? 0 : 1]; }
    // Dereferences the current page without a check, so a pane is listed with listed() before its
    // page, viewport or rows are asked for.
    FileListController& page(PaneSide side) const { return *view(side).pages().current(); }
    QWidget* viewport(PaneSide side) const { return page(side).table()->viewport(); }

    // Waits for the navigation to finish before the view gets the tab, so the rows are there when
    // it returns and row numbers can be looked up at once.
    TabModel& listed(PaneSide side, const QString& folder)
    {
        TabModel& tab = *state().pane(side).activeTab();
        tab.navigate(url(folder));
        EXPECT_TRUE(test::spinUntil([&] { return !tab.isLoading(); }));
        view(side).setList(&tab, FileListLayout::files, 16, true);
        settle();
        return tab;
    }

    // A missing name fails the test at this point, and the −1 then gives an invalid index further
    // on, with no row's position.
    int rowOf(PaneSide side, const QString& name) const
    {
        for (int row = 0; row < page(side).rowCount(); ++row) {
            if (page(side).items()[row].name == name)
                return row;
        }
        ADD_FAILURE() << "no row " << name.toStdString();
        return -1;
    }

    QPoint rowPoint(PaneSide side, int row) const
    {
        return page(side).table()->visualRect(page(side).index(row, 0)).center();
    }
    // Below the last row: the list itself, no folder row.
    QPoint emptySpace(PaneSide side) const { return {40, viewport(side)->height() - 10}; }

    // The list's own drag data for the named rows.
    std::unique_ptr<QMimeData> dragOf(PaneSide side, const QStringList& names) const
    {
        QModelIndexList indexes;
        for (const QString& name : names)
            indexes.append(page(side).index(rowOf(side, name), 0));
        // mimeData() leaves its result to the caller, hence the unique_ptr. It is null when none
        // of the rows can be dragged.
        return std::unique_ptr<QMimeData>(page(side).mimeData(indexes));
    }

    // Another application's drag: file URLs only.
    static std::unique_ptr<QMimeData> outsideDrag(const QList<QUrl>& urls)
    {
        auto data = std::make_unique<QMimeData>();
        data->setUrls(urls);
        return data;
    }

    // Enters the list and moves to the point, as a drag arrives.
    Qt::DropAction moveOver(PaneSide side, QPoint at, const QMimeData& data, Qt::KeyboardModifiers keys = {})
    {
        // The events hold a pointer to the data, not a copy, so the caller has to keep the data
        // alive. All three actions are offered, which leaves the choice among them to the list.
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, &data, Qt::LeftButton, keys);
        QApplication::sendEvent(viewport(side), &enter);
        QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, &data, Qt::LeftButton, keys);
        QApplication::sendEvent(viewport(side), &move);
        // A drag event carries a drop action even if nobody accepts it, so acceptance is looked at
        // first and a refusal is reported as IgnoreAction.
        return move.isAccepted() ? move.dropAction() : Qt::IgnoreAction;
    }

    // Enter, move and drop at one point; whether the drop was taken.
    bool dropOn(PaneSide side, QPoint at, const QMimeData& data, Qt::KeyboardModifiers keys = {})
    {
        // A drop is always preceded by enter and move, as the list may rely on what it worked out
        // while the drag was over it. The work a taken drop starts may still be running when this
        // returns.
        moveOver(side, at, data, keys);
        QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, &data, Qt::LeftButton, keys);
        QApplication::sendEvent(viewport(side), &drop);
        settle();
        return drop.isAccepted();
    }

    // Both conditions are needed. The new file can appear while the operation still runs, for
    // instance before a move has removed its source, and progress may not have started yet when
    // the first look is taken.
    void waitFor(const std::function<bool()>& done)
    {
        EXPECT_TRUE(test::spinUntil([&] { return done() && !state().progress().isRunning(); }, 30s))
            << "the drop's work did not end";
        settle();
    }

    // Maps each path under the temporary folder to its bytes, so two snapshots are equal only if
    // no file was added, removed, renamed or rewritten. A folder cannot be opened for reading and
    // gets the marker instead, so empty folders count too. The settings and the two hidden folders
    // are left out because they can change without any drop.
    QMap<QString, QByteArray> snapshot() const
    {
        QMap<QString, QByteArray> files;
        QDirIterator walk(temp.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                          QDirIterator::Subdirectories);
        while (walk.hasNext()) {
            const QString path = walk.next();
            if (!path.contains("defaults.json") && !path.contains("/.local/") && !path.contains("/.cache/")) {
                QFile file(path);
                files.insert(path, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<folder>"));
            }
        }
        return files;
    }

    // Index 0 is the left pane and 1 the right. The window owns the views.
    std::array<FileListView*, 2> lists{};
    int beeps = 0;
};

TEST_F(FileListDragDropTest, OurOwnDragMovesIntoTheOtherPaneAndCtrlCopies)
{
    listed(PaneSide::left, "L");
    listed(PaneSide::right, "R");
    const auto moved = dragOf(PaneSide::left, {"a.txt"});
    ASSERT_TRUE(moved);
    EXPECT_TRUE(DragTypes::isInternal(*moved));
    EXPECT_EQ(moveOver(PaneSide::right, emptySpace(PaneSide::right), *moved), Qt::MoveAction);
    EXPECT_TRUE(dropOn(PaneSide::right, emptySpace(PaneSide::right), *moved));
    waitFor([&] { return QFile::exists(temp / "R/a.txt"); });
    // The source may be checked only now, after waitFor() has seen the operation end.
    EXPECT_FALSE(QFile::exists(temp / "L/a.txt"));
    EXPECT_EQ(state().activeSide(), PaneSide::right);

    const auto copied = dragOf(PaneSide::left, {"b.psd"});
    // The same kind of drag to the same place differs only in the key held: no key moves between
    // the panes, Ctrl copies. The source must then still be there.
    EXPECT_EQ(moveOver(PaneSide::right, emptySpace(PaneSide::right), *copied, Qt::ControlModifier), Qt::CopyAction);
    EXPECT_TRUE(dropOn(PaneSide::right, emptySpace(PaneSide::right), *copied, Qt::ControlModifier));
    waitFor([&] { return QFile::exists(temp / "R/b.psd"); });
    EXPECT_TRUE(QFile::exists(temp / "L/b.psd"));
}

TEST_F(FileListDragDropTest, AFolderRowIsTheTargetWhileTheDragIsOverItAndTakesTheDrop)
{
    TabModel& left = listed(PaneSide::left, "L");
    const auto data = dragOf(PaneSide::left, {"a.txt"});
    const QPoint shots = rowPoint(PaneSide::left, rowOf(PaneSide::left, "Shots"));

    // Hovering alone is enough to set the tab's drop folder; nothing has been dropped yet.
    moveOver(PaneSide::left, shots, *data);
    EXPECT_EQ(left.hoveredDropFolder(), url("L/Shots"));
    settle();
    // The tab knows its target at once, while the shading is asked only after settle().
    EXPECT_EQ(view(PaneSide::left).pages().shading()->dropRow(), rowOf(PaneSide::left, "Shots"))
        << "the shading draws the drop row";
    // A file row and empty space are no targets.
    moveOver(PaneSide::left, rowPoint(PaneSide::left, rowOf(PaneSide::left, "b.psd")), *data);
    EXPECT_EQ(left.hoveredDropFolder(), std::nullopt);
    // Hovers over the folder once more, since the file row cleared the target and the leave event
    // would otherwise have nothing to clear.
    moveOver(PaneSide::left, shots, *data);
    QDragLeaveEvent leave;
    QApplication::sendEvent(viewport(PaneSide::left), &leave);
    EXPECT_EQ(left.hoveredDropFolder(), std::nullopt) << "leaving clears it";

    EXPECT_TRUE(dropOn(PaneSide::left, shots, *data));
    EXPECT_EQ(left.hoveredDropFolder(), std::nullopt) << "the drop clears it";
    waitFor([&] { return QFile::exists(temp / "L/Shots/a.txt"); });
    EXPECT_FALSE(QFile::exists(temp / "L/a.txt"));
}

// Three ways lead into the folder itself: its own row, its child's row in the other pane, and the
// empty space of a pane that shows it. A move along any of them would put the folder inside
// itself.
TEST_F(FileListDragDropTest, AFolderDroppedOnItselfOrItsOwnChildIsRefusedAndNothingChanges)
{
    listed(PaneSide::left, "L");
    listed(PaneSide::right, "L/Shots");
    const QMap<QString, QByteArray> before = snapshot();
    const auto shots = dragOf(PaneSide::left, {"Shots"});

    EXPECT_FALSE(dropOn(PaneSide::left, rowPoint(PaneSide::left, rowOf(PaneSide::left, "Shots")), *shots));
    EXPECT_FALSE(dropOn(PaneSide::right, rowPoint(PaneSide::right, rowOf(PaneSide::right, "inner")), *shots));
    EXPECT_FALSE(dropOn(PaneSide::right, emptySpace(PaneSide::right), *shots)) << "into itself as the pane's folder";
    settle();
    EXPECT_FALSE(state().progress().isRunning());
    EXPECT_EQ(snapshot(), before);
}

TEST_F(FileListDragDropTest, OurOwnRowsDroppedBackIntoTheirOwnFolderLoseNothing)
{
    listed(PaneSide::left, "L");
    const QMap<QString, QByteArray> before = snapshot();
    const auto data = dragOf(PaneSide::left, {"a.txt", "b.psd"});
    // The answer of the drop is left open on purpose, as either answer will do; what counts is
    // that every file is still there with its contents.
    dropOn(PaneSide::left, emptySpace(PaneSide::left), *data);
    // Whatever work the drop started has had its time.
    test::spinUntil([] { return false; }, 1s);
    // With a condition that is always true, this waits just for the progress to stop.
    waitFor([] { return true; });
    EXPECT_EQ(snapshot(), before);
}

TEST_F(FileListDragDropTest, AnotherApplicationsFilesAreShownAndSelectedNotCopied)
{
    listed(PaneSide::left, "L");
    TabModel& right = listed(PaneSide::right, "R");
    const QMap<QString, QByteArray> before = snapshot();
    const auto files = outsideDrag({url("Outside/photo.jpg")});
    EXPECT_FALSE(DragTypes::isInternal(*files));
    // Without a key, files from outside give a link, not a copy or a move: the drop takes the pane
    // to the folder they are in.
    EXPECT_EQ(moveOver(PaneSide::right, emptySpace(PaneSide::right), *files), Qt::LinkAction);
    EXPECT_TRUE(dropOn(PaneSide::right, emptySpace(PaneSide::right), *files));
    // Two things must have happened: the tab has left "R" and finished loading, and the dropped
    // file is selected. An ASSERT is used because the checks below mean nothing before that.
    ASSERT_TRUE(test::spinUntil([&] { return !right.isLoading() && !right.selection().isEmpty(); }));
    EXPECT_EQ(right.url(), url("Outside"));
    EXPECT_EQ(right.selection(), QSet<QUrl>{url("Outside/photo.jpg")});
    EXPECT_EQ(state().activeSide(), PaneSide::right);
    EXPECT_EQ(snapshot(), before) << "nothing copied";
    EXPECT_TRUE(test::spinUntil([&] { return page(PaneSide::right).table()->hasFocus(); }, 3s))
        << "the pane's list takes the focus once the files are listed";

    // A lone folder is entered.
    const auto folder = outsideDrag({url("Outside/Brief")});
    EXPECT_TRUE(dropOn(PaneSide::right, emptySpace(PaneSide::right), *folder));
    ASSERT_TRUE(test::spinUntil([&] { return !right.isLoading(); }));
    EXPECT_EQ(right.url(), url("Outside/Brief"));

    // Files that are not there are refused with the beep.
    const auto gone = outsideDrag({url("Outside/missing.jpg")});
    EXPECT_FALSE(dropOn(PaneSide::right, emptySpace(PaneSide::right), *gone));
    // Exactly one beep, so the two drops taken before made none.
    EXPECT_EQ(beeps, 1);
}

TEST_F(FileListDragDropTest, AnotherApplicationsFilesAreCopiedWithCtrl)
{
    listed(PaneSide::right, "R");
    const auto files = outsideDrag({url("Outside/photo.jpg")});
    // Ctrl turns the link of the same drag into a copy, and the pane stays the target instead of
    // moving to the files' folder.
    EXPECT_EQ(moveOver(PaneSide::right, emptySpace(PaneSide::right), *files, Qt::ControlModifier), Qt::CopyAction);
    EXPECT_TRUE(dropOn(PaneSide::right, emptySpace(PaneSide::right), *files, Qt::ControlModifier));
    waitFor([&] { return QFile::exists(temp / "R/photo.jpg"); });
    EXPECT_TRUE(QFile::exists(temp / "Outside/photo.jpg"));
}

// Inside an archive there is no link for outside files: a zip takes them as a copy even without
// Ctrl, and a tar.gz takes nothing, already during the move.
TEST_F(FileListDragDropTest, IntoAZipFolderCopiesAndIntoATarGzFolderIsRefused)
{
    listed(PaneSide::right, "Pack.tar.gz/docs");
    const QMap<QString, QByteArray> before = snapshot();
    const auto files = outsideDrag({url("Outside/photo.jpg")});
    EXPECT_EQ(moveOver(PaneSide::right, emptySpace(PaneSide::right), *files), Qt::IgnoreAction);
    EXPECT_FALSE(dropOn(PaneSide::right, emptySpace(PaneSide::right), *files));
    EXPECT_EQ(snapshot(), before);

    TabModel& zip = listed(PaneSide::right, "Pack.zip/docs");
    EXPECT_EQ(moveOver(PaneSide::right, emptySpace(PaneSide::right), *files), Qt::CopyAction);
    EXPECT_TRUE(dropOn(PaneSide::right, emptySpace(PaneSide::right), *files));
    // The member is not a file on the disk, so the wait lists the archive's folder and looks for
    // the name there.
    waitFor([&] {
        const QList<FileItem> members = ArchiveBrowser::items(url("Pack.zip/docs"));
        return std::ranges::any_of(members, [](const FileItem& item) { return item.name == "photo.jpg"; });
    });
    EXPECT_TRUE(QFile::exists(temp / "Outside/photo.jpg")) << "copied, not moved";
    (void)zip;
}

TEST_F(FileListDragDropTest, TheParentRowNeverDragsAndASequenceRowDragsEveryFrame)
{
    temp.file("Seq/shot_0001.exr", "1");
    temp.file("Seq/shot_0002.exr", "2");
    temp.file("Seq/shot_0003.exr", "3");
    temp.file("Seq/notes.txt", "n");
    // Set before the folder is listed, so that the three frames arrive as one row.
    state().pane(PaneSide::left).activeTab()->setCollapseSequences(true);
    listed(PaneSide::left, "Seq");
    ASSERT_TRUE(page(PaneSide::left).isParentRow(0));
    // The unique_ptr frees the data should the model return some after all.
    EXPECT_EQ(std::unique_ptr<QMimeData>(page(PaneSide::left).mimeData({page(PaneSide::left).index(0, 0)})), nullptr);
    EXPECT_FALSE(page(PaneSide::left).flags(page(PaneSide::left).index(0, 0)) & Qt::ItemIsDragEnabled);

    // The row is found by the start of its name, because the collapsed row is named after the
    // frames' range and not after one file.
    int sequence = -1;
    for (int row = 0; row < page(PaneSide::left).rowCount(); ++row) {
        if (page(PaneSide::left).items()[row].name.startsWith("shot_["))
            sequence = row;
    }
    ASSERT_GE(sequence, 0) << page(PaneSide::left).items()[1].name.toStdString();
    // The parent row is passed in with the others, as a selection that spans it would do. It has
    // to be dropped without spoiling the rest of the drag.
    const std::unique_ptr<QMimeData> data(page(PaneSide::left).mimeData(
        {page(PaneSide::left).index(0, 0), page(PaneSide::left).index(sequence, 0),
         page(PaneSide::left).index(rowOf(PaneSide::left, "notes.txt"), 0)}));
    ASSERT_TRUE(data);
    QList<QUrl> urls = data->urls();
    // Sorted by path, so the check does not depend on the order in which the URLs are put into the
    // drag: 1 note and 3 frames make 4.
    std::ranges::sort(urls, {}, [](const QUrl& each) { return each.path(); });
    EXPECT_EQ(urls, (QList<QUrl>{url("Seq/notes.txt"), url("Seq/shot_0001.exr"), url("Seq/shot_0002.exr"),
                                 url("Seq/shot_0003.exr")}))
        << "the parent row left out, the sequence as its frames";
}

TEST_F(FileListDragDropTest, AListingThatChangesDuringADragWaitsForItsEnd)
{
    TabModel& left = listed(PaneSide::left, "L");
    FileListController& list = page(PaneSide::left);
    const qsizetype rows = list.rowCount();
    // Called by hand in place of a real drag, which would block the test until the button is
    // released.
    list.dragWillBegin();
    temp.file("L/new.txt", "n");
    left.reload();
    // The tab itself is not held back: it already has the new file, and its count includes the
    // parent row just as rowCount() does. Only the controller keeps the old rows.
    ASSERT_TRUE(test::spinUntil([&] { return !left.isLoading() && left.displayItems().size() == rows + 1; }));
    settle();
    EXPECT_TRUE(list.reloadPending());
    EXPECT_EQ(list.rowCount(), rows) << "the rows stay as the drag saw them";
    // The end of the drag loads the waiting rows within the call; there is no apply() or settle()
    // before the checks.
    list.dragDidEnd();
    EXPECT_FALSE(list.reloadPending());
    EXPECT_EQ(list.rowCount(), rows + 1);
}

TEST_F(FileListDragDropTest, ADragWhoseEndIsNeverToldEndsTwentySecondsLaterWithNoButtonDown)
{
    TabModel& left = listed(PaneSide::left, "L");
    FileListController& list = page(PaneSide::left);
    const qsizetype rows = list.rowCount();
    list.dragWillBegin();
    temp.file("L/late.txt", "n");
    left.reload();
    ASSERT_TRUE(test::spinUntil([&] { return !left.isLoading() && left.displayItems().size() == rows + 1; }));
    settle();
    // One second short of the limit the drag still counts as running and the rows are still the
    // old ones; the next second makes it 20 and releases them.
    advance(19s);
    EXPECT_TRUE(list.dragging());
    EXPECT_EQ(list.rowCount(), rows);
    advance(1s);
    EXPECT_FALSE(list.dragging());
    EXPECT_EQ(list.rowCount(), rows + 1);

    // The check of an earlier drag does not end a later one.
    list.dragWillBegin();
    list.dragDidEnd();
    advance(10s);
    list.dragWillBegin();
    advance(10s);
    EXPECT_TRUE(list.dragging()) << "the first drag's check has no say over the second";
    list.dragDidEnd();
}

} // namespace
} // namespace tarnwick
