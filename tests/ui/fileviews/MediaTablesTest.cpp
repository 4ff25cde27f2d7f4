/*
 * Checks the media tables against real pictures, PDFs and videos written to a temporary folder,
 * listed in the left pane and shown by a FileTableView. Its cells ask the shared MediaInfoCache
 * for facts, and the answers come in later through the event loop, so a test waits for a cell to
 * resolve before it compares text. The cache's count of reads tells whether a file was opened at
 * all, and a held read makes the waiting state visible. The last test gives damaged values
 * straight to MediaMetaText, with no files or table.
 */
#include "core/fileops/DragTypes.h"
#include "media/info/MediaInfoCache.h"
#include "platform/files/FileSystemFaults.h"
#include "support/MediaFixtures.h"
#include "support/PollUntil.h"
#include "ui/PaneFixture.h"
#include "ui/fileviews/FileTableModel.h"
#include "ui/fileviews/FileTableView.h"
#include "ui/fileviews/MediaMetaCell.h"

#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QImageWriter>
#include <QMimeData>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSemaphore>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tarnwick {
namespace {

using namespace std::chrono_literals;

constexpr double kMetresPerInch = 0.0254;

// Holds each read of one file's content until the test lets it go, as a
// slow disk would: a header read is quick enough to end before the cell
// awaits it. A read held past the wait goes on, so that a fault shows as a
// failure rather than a hang.
class HeldReads final : public FileSystemFaults {
public:
    explicit HeldReads(QString path) : path_(std::move(path)) {}

    // Each release lets one read through; one given early is kept until a read comes for it.
    QSemaphore letGo;

    int error(Call call, const QString& path) override
    {
        // Other calls and other paths pass without waiting. The matching read waits at most 20
        // seconds, and as 0 is returned in every case, no call is made to fail.
        if (call == Call::read && path == path_)
            letGo.tryAcquire(1, 20000);
        return 0;
    }

private:
    QString path_;
};

// A folder of pictures, videos and documents shown in the left pane's media
// tables, offscreen, with the real media info cache and its helper.
class MediaTablesTest : public test::PaneWidgetTest {
protected:
    void SetUp() override
    {
        // 300 × 300 is 90,000 pixels and 317 × 317 is 100,489, so at one decimal the second is 0.1
        // megapixels. Only the second has megapixels in its tip.
        picture("Shoot/square-300.png", 300, 72);
        picture("Shoot/square-317.png", 317, 300);
        temp.file("Shoot/broken.png", "not a picture");
        temp.file("Shoot/notes.txt", "notes");
        temp.folder("Shoot/Selects");
        showWindow(1200, 600);
        state().setActiveSide(PaneSide::left);
    }

    void picture(const QString& relative, int side, int dpi)
    {
        QImage image(side, side, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        // The image keeps whole dots per metre: 72 / 0.0254 = 2834.6 becomes 2835, which reads
        // back as 72.01 and is shown as 72. In the same way 300 becomes 11811, or just under 300.
        image.setDotsPerMeterX(int(std::lround(dpi / kMetresPerInch)));
        image.setDotsPerMeterY(int(std::lround(dpi / kMetresPerInch)));
        // QImageWriter does not create folders, so the parent must exist before it opens the file.
        temp.folder(QFileInfo(relative).path());
        QImageWriter writer(temp / relative);
        ASSERT_TRUE(writer.write(image)) << writer.errorString().toStdString();
    }

    void pdf(const QString& relative, const QPageSize& size, QPageLayout::Orientation orientation, int pages)
    {
        temp.folder(QFileInfo(relative).path());
        QPdfWriter writer(temp / relative);
        // The layout is set before the painter begins, because a later change would reach only the
        // pages started after it.
        writer.setPageSize(size);
        writer.setPageOrientation(orientation);
        writer.setPageMargins({});
        QPainter painter(&writer);
        // The painter opens the first page itself, so three pages need two calls. Being declared
        // after the writer, it is destroyed first, which finishes the document while the writer
        // still exists.
        for (int page = 1; page < pages; ++page)
            writer.newPage();
    }

    FileTableView& shown(FileTableKind kind, const QString& folder)
    {
        // The window owns the view as its parent; the member only points to it, for the lookups
        // below. They need this call to have been made first.
        view = new FileTableView(state(), PaneSide::left, kind, &window);
        view->setGeometry(0, 0, 1200, 600);
        view->show();
        view->setTab(&list(PaneSide::left, folder), 16);
        settle();
        return *view;
    }

    int row(const QString& name) const
    {
        // Searches the model's present order, so a row number holds only until the table is sorted
        // or listed again. A name that is not there records a failure and gives -1, and the test
        // goes on.
        for (int at = 0; at < view->model().rowCount(); ++at) {
            if (view->model().items()[at].name == name)
                return at;
        }
        ADD_FAILURE() << "no row " << name.toStdString();
        return -1;
    }
    int column(const QString& title) const
    {
        // Columns are found by their title, which keeps the tests free of column numbers that
        // differ between the kinds of table.
        for (int at = 0; at < view->model().columnCount(); ++at) {
            if (view->model().headerData(at, Qt::Horizontal, Qt::DisplayRole).toString() == title)
                return at;
        }
        ADD_FAILURE() << "no column " << title.toStdString();
        return -1;
    }
    // Looks up the row and column on each call and returns the cell as it stands, with or without
    // its answer.
    MediaMetaCell& cell(const QString& name, const QString& title) { return view->mediaCell(row(name), column(title)); }

    // Waits until the cell has its answer.
    MediaMetaCell& resolved(const QString& name, const QString& title)
    {
        MediaMetaCell& found = cell(name, title);
        // Each poll lets the event loop run first, since that is where the answer arrives. After
        // 20 seconds without one a failure is recorded and the cell is returned unresolved.
        EXPECT_TRUE(test::pollUntil([&] {
            settle();
            return found.resolved();
        }, 20s)) << name.toStdString();
        return found;
    }

    FileTableView* view = nullptr;
};

TEST_F(MediaTablesTest, EachTableHasItsColumnsInOrderAndOnlyTheFixedOnesSort)
{
    const QList<std::pair<FileTableKind, QStringList>> tables{
        {FileTableKind::images, {"Name", "#", "Size", "Dimensions", "DPI", "Color", "Modified"}},
        {FileTableKind::video, {"Name", "#", "Duration", "Dimensions", "Frame rate", "Size", "Modified"}},
        {FileTableKind::slides, {"Name", "#", "Format", "Color", "Pages", "Size", "Modified"}},
    };
    for (const auto& [kind, titles] : tables) {
        FileTableModel model(kind);
        QStringList shown;
        for (int at = 0; at < model.columnCount(); ++at)
            shown.append(model.headerData(at, Qt::Horizontal, Qt::DisplayRole).toString());
        EXPECT_EQ(shown, titles);
        // Each column must have either a sort key or a media field, never both and never neither.
        for (int at = 0; at < model.columnCount(); ++at)
            EXPECT_EQ(model.sortKey(at).has_value(), !model.mediaField(at).has_value()) << titles[at].toStdString();
    }
    EXPECT_EQ(FileTableModel(FileTableKind::slides).headerData(0, Qt::Horizontal, Qt::SizeHintRole).toSize().width(),
              240);
    EXPECT_EQ(FileTableModel(FileTableKind::images).headerData(0, Qt::Horizontal, Qt::SizeHintRole).toSize().width(),
              220);
}

TEST_F(MediaTablesTest, AMediaHeaderClickLeavesTheOrderAndTheTagHeaderSortsByRank)
{
    shown(FileTableKind::images, "Shoot");
    TabModel& tab = *state().left().activeTab();
    const QList<SortDescriptor> before = tab.sortOrder();
    for (const char* title : {"Dimensions", "DPI", "Color"}) {
        // Emits the header's own signal, so the click needs no mouse position and the column need
        // not be in view.
        view->table().horizontalHeader()->sectionClicked(column(title));
        settle();
        EXPECT_EQ(tab.sortOrder(), before) << title;
    }
    view->table().horizontalHeader()->sectionClicked(column("#"));
    settle();
    ASSERT_FALSE(tab.sortOrder().isEmpty());
    EXPECT_EQ(tab.sortOrder().first().key, FileItemKey::tagSortRank);
}

TEST_F(MediaTablesTest, TheParentEntryIsARowAndDropsGoIntoFolderRowsOrTheTabsFolder)
{
    temp.file("Elsewhere/a.txt", "a");
    temp.file("Elsewhere/b.txt", "b");
    shown(FileTableKind::video, "Shoot");
    ASSERT_TRUE(view->model().items().first().isParentLink);
    EXPECT_EQ(view->model().data(view->model().index(0, column("Name")), Qt::DisplayRole).toString(), "..");

    // Plays a whole drag on the viewport, where item views receive their drag events: enter, move
    // and drop with the same data at the same point. The result is whether the drop was accepted.
    const auto drop = [&](const QString& file, QPoint at) {
        QMimeData data;
        data.setUrls({url(file)});
        DragTypes::markInternal(data);
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(view->table().viewport(), &enter);
        QDragMoveEvent moving(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(view->table().viewport(), &moving);
        QDropEvent dropped(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(view->table().viewport(), &dropped);
        return dropped.isAccepted();
    };
    // The point lies in the Duration column, so the whole row of a folder has to count as the
    // folder, not just its name.
    const QRect folder = view->table().visualRect(view->model().index(row("Selects"), column("Duration")));
    EXPECT_TRUE(drop("Elsewhere/a.txt", folder.center()));
    // Each move ends before the next starts: both would report to the one
    // progress, and the first one's end would leave the second unawaited.
    EXPECT_TRUE(test::pollUntil([&] {
        settle();
        return QFile::exists(temp / "Shoot/Selects/a.txt") && !state().progress().isRunning();
    }, 5s));
    // A file cannot take a drop, so b.txt has to land in Shoot, the folder of the tab. The row is
    // looked up again because the first move may have changed the listing.
    const QRect file = view->table().visualRect(view->model().index(row("notes.txt"), column("Name")));
    EXPECT_TRUE(drop("Elsewhere/b.txt", file.center()));
    EXPECT_TRUE(test::pollUntil([&] {
        settle();
        return QFile::exists(temp / "Shoot/b.txt") && !state().progress().isRunning();
    }, 5s));
}

TEST_F(MediaTablesTest, PictureCellsShowTheirFactsWithTheSameTipInEveryColumn)
{
    shown(FileTableKind::images, "Shoot");
    EXPECT_EQ(resolved("square-300.png", "DPI").valueText(), "72");
    EXPECT_EQ(resolved("square-300.png", "Dimensions").valueText(), "300 × 300");
    EXPECT_EQ(resolved("square-300.png", "Color").valueText(), "RGB · 8 bit");
    // No wait is needed here, as the lines above have already resolved the cells of both columns.
    EXPECT_EQ(cell("square-300.png", "DPI").helpText(), "300 × 300 px · 72 dpi · RGB") << "no megapixels";
    EXPECT_EQ(cell("square-300.png", "Color").helpText(), cell("square-300.png", "DPI").helpText());
    EXPECT_EQ(resolved("square-317.png", "Dimensions").helpText(), "317 × 317 px · 0.1 MP · 300 dpi · RGB");

    // The name promises a picture but the content is none: the cell still resolves, with a dash
    // and no tip, and does not stay at the waiting sign.
    MediaMetaCell& broken = resolved("broken.png", "Dimensions");
    EXPECT_EQ(broken.valueText(), "—");
    EXPECT_EQ(broken.helpText(), "");
}

TEST_F(MediaTablesTest, ARewrittenFileIsReadAgainAndKeepsItsOldFactsUntilThen)
{
    // No table: nothing else reads the file when its folder is listed anew.
    const DisplayRows rows = list(PaneSide::left, "Shoot").displayItems();
    const auto found = std::ranges::find(rows, QStringLiteral("square-300.png"), &FileItem::name);
    ASSERT_NE(found, rows.end());
    // A copy, so that its date can be changed while the listed row stays as it is.
    FileItem item = *found;
    // A version of the file the table has not read yet.
    item.dateModified = item.dateModified.addSecs(-60);
    // In place before the cell asks, so that the read cannot end ahead of the checks on the
    // waiting state.
    HeldReads held(temp / "Shoot/square-300.png");
    MediaMetaCell dimensions(ImageField::dimensions);
    dimensions.show(item);
    EXPECT_FALSE(dimensions.resolved());
    EXPECT_EQ(dimensions.valueText(), "…") << "while reading";
    EXPECT_EQ(dimensions.helpText(), "");
    // Lets only this read through; the one after the rewrite is held until the next release.
    held.letGo.release();
    ASSERT_TRUE(test::pollUntil([&] {
        settle();
        return dimensions.resolved();
    }, 20s));
    EXPECT_EQ(dimensions.valueText(), "300 × 300");

    picture("Shoot/square-300.png", 400, 72);
    item.dateModified = QFileInfo(temp / "Shoot/square-300.png").lastModified();
    // Five seconds past the file's own date makes this a version that no earlier read can have
    // answered.
    item.dateModified = item.dateModified.addSecs(5);
    const qint64 reads = MediaInfoCache::shared().reads();
    dimensions.show(item);
    EXPECT_EQ(dimensions.valueText(), "300 × 300") << "the old facts until the new ones come";
    // The count goes up as soon as the cell asks, while the read itself is still held.
    EXPECT_EQ(MediaInfoCache::shared().reads(), reads + 1);
    held.letGo.release();
    // The cell goes on showing its old facts during the read, so the wait is for the new text and
    // not for resolved().
    ASSERT_TRUE(test::pollUntil([&] {
        settle();
        return dimensions.valueText() == "400 × 400";
    }, 20s));
}

TEST_F(MediaTablesTest, AFolderOrATextFileShowsADashAtOnceAndIsNeverRead)
{
    shown(FileTableKind::images, "Shoot");
    // Taken after the table has settled, because the pictures in the same folder do get read.
    const qint64 reads = MediaInfoCache::shared().reads();
    for (const char* name : {"notes.txt", "Selects"}) {
        for (const char* title : {"Dimensions", "DPI", "Color"}) {
            MediaMetaCell& shownCell = cell(name, title);
            // Uses cell() and not the waiting helper, as the dash has to be there without any turn
            // of the event loop.
            EXPECT_TRUE(shownCell.resolved()) << name;
            EXPECT_EQ(shownCell.valueText(), "—") << name;
            EXPECT_EQ(shownCell.helpText(), "") << name;
        }
    }
    settle();
    EXPECT_EQ(MediaInfoCache::shared().reads(), reads);
}

TEST_F(MediaTablesTest, DocumentsShowPaperFormatAndPagesAndOnlyPackagesOfFoldersAreRead)
{
    pdf("Deck/letter.pdf", QPageSize(QPageSize::Letter), QPageLayout::Portrait, 1);
    pdf("Deck/a4.pdf", QPageSize(QPageSize::A4), QPageLayout::Portrait, 3);
    pdf("Deck/a4-wide.pdf", QPageSize(QPageSize::A4), QPageLayout::Landscape, 2);
    pdf("Deck/slide.pdf", QPageSize(QSizeF(1920, 1080), QPageSize::Point), QPageLayout::Portrait, 1);
    // A plain folder whose name ends like a document's, to show that the name alone does not get
    // it read.
    temp.folder("Deck/Plain.pdf");
    shown(FileTableKind::slides, "Deck");

    EXPECT_EQ(resolved("letter.pdf", "Format").valueText(), "Letter");
    EXPECT_EQ(resolved("letter.pdf", "Pages").helpText(), "1 pages");
    EXPECT_EQ(resolved("a4.pdf", "Format").valueText(), "A4");
    EXPECT_EQ(resolved("a4.pdf", "Pages").valueText(), "3");
    // Landscape keeps the name of the paper and adds the arrow.
    EXPECT_EQ(resolved("a4-wide.pdf", "Format").valueText(), "A4 ↔");
    // No paper has this size, so it is written in millimetres: 1920 / 72 × 25.4 = 677.3 and 1080 /
    // 72 × 25.4 = 381.
    EXPECT_EQ(resolved("slide.pdf", "Format").valueText(), "677 × 381 mm");
    EXPECT_TRUE(cell("slide.pdf", "Format").helpText().endsWith(" · 16:9")) << cell("slide.pdf", "Format").helpText().toStdString();
    EXPECT_EQ(resolved("slide.pdf", "Color").valueText(), "—") << "colour use is not measured yet";

    const qint64 reads = MediaInfoCache::shared().reads();
    const FileItem& plain = view->model().items()[row("Plain.pdf")];
    // Whether such a folder counts as a document is left to the listing, so this check runs only
    // if it does. The copies below set both flags themselves and cover either case.
    if (plain.isDocument) {
        MediaMetaCell& folder = cell("Plain.pdf", "Pages");
        EXPECT_TRUE(folder.resolved());
        EXPECT_EQ(folder.valueText(), "—");
    }
    FileItem package = plain;
    package.isDocument = true;
    package.isPackage = true;
    MediaMetaCell asPackage(DocField::pages);
    asPackage.show(package);
    // Unresolved right after show() means that a read is under way; the plain folder below has its
    // dash at once.
    EXPECT_FALSE(asPackage.resolved()) << "a document package is read";
    FileItem folder = plain;
    folder.isDocument = true;
    folder.isPackage = false;
    MediaMetaCell asFolder(DocField::pages);
    asFolder.show(folder);
    EXPECT_TRUE(asFolder.resolved());
    EXPECT_EQ(asFolder.valueText(), "—");
    ASSERT_TRUE(test::pollUntil([&] {
        settle();
        return asPackage.resolved();
    }, 20s));
    // One read more than before, so neither the table's own row for the folder nor the folder copy
    // caused any.
    EXPECT_EQ(MediaInfoCache::shared().reads(), reads + 1) << "the package only";
}

TEST_F(MediaTablesTest, VideoCellsShowDurationSizeAndRate)
{
    temp.folder("Clips");
    // The clip is generated by ffmpeg's test source. At 30 frames a second, 5.3 seconds are
    // exactly 159 frames, so the tenths in the text are exact.
    ASSERT_TRUE(test::makeWithFfmpeg(temp / "Clips/thirty.mp4",
                                     {"-f", "lavfi", "-i", "testsrc=size=320x240:rate=30", "-t", "5.3"}));
    ASSERT_TRUE(test::makeWithFfmpeg(temp / "Clips/ntsc.mp4",
                                     {"-f", "lavfi", "-i", "testsrc=size=320x240:rate=30000/1001", "-t", "2"}));
    temp.file("Clips/broken.mp4", "not a video");
    shown(FileTableKind::video, "Clips");

    EXPECT_EQ(resolved("thirty.mp4", "Duration").valueText(), "0:05.3");
    EXPECT_EQ(resolved("thirty.mp4", "Frame rate").valueText(), "30 fps");
    EXPECT_EQ(resolved("thirty.mp4", "Dimensions").valueText(), "320 × 240");
    EXPECT_TRUE(cell("thirty.mp4", "Dimensions").helpText().startsWith("0:05.3 · 320 × 240 px · 30 fps"));
    // 30000 / 1001 is 29.97003, shown with two decimals, while a whole rate such as 30 is shown
    // with none.
    EXPECT_EQ(resolved("ntsc.mp4", "Frame rate").valueText(), "29.97 fps");
    EXPECT_EQ(resolved("broken.mp4", "Dimensions").valueText(), "—");
}

// A clip with a square picture, or with none when the width stays 0. Values left at 0 are shown as
// a dash.
VideoInfo clip(double duration, double fps = 0, qint64 width = 0)
{
    VideoInfo info;
    info.duration = duration;
    info.fps = fps;
    info.width = width;
    info.height = width;
    return info;
}

TEST(MediaMetaTextTest, DamagedValuesShowADashAndNeverStopTheProgram)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    for (const double duration : {0.0, -1.0, nan, inf})
        EXPECT_EQ(MediaMetaText::video(clip(duration), VideoField::duration).value, "—") << duration;
    // Finite and positive, so a check for the values above would let it through. Its tenths do not
    // fit any integer type, and converting such a double to an integer is undefined in C++.
    EXPECT_EQ(MediaMetaText::video(clip(1e300), VideoField::duration).value, "—")
        << "beyond any whole number of tenths";
    for (const double fps : {0.0, nan, -inf})
        EXPECT_EQ(MediaMetaText::video(clip(0, fps), VideoField::fps).value, "—");
    // Only the missing size turns into a dash; duration and rate keep their place in the tip.
    const MediaMetaText noSize = MediaMetaText::video(clip(2, 25), VideoField::dimensions);
    EXPECT_EQ(noSize.value, "—");
    EXPECT_EQ(noSize.toolTip, "0:02.0 · — px · 25 fps");
    const DocInfo vast{.pages = 1, .widthPoints = 1e300, .heightPoints = 100};
    EXPECT_TRUE(MediaMetaText::doc(vast, DocField::format).value.endsWith(" mm")) << "written out, not stopped";
    for (const double side : {nan, inf, -5.0}) {
        const DocInfo damaged{.pages = 1, .widthPoints = side, .heightPoints = 100};
        EXPECT_EQ(MediaMetaText::doc(damaged, DocField::format).value, "—") << side;
        EXPECT_EQ(MediaMetaText::doc(damaged, DocField::format).toolTip, "") << side;
    }
    // Multiplied as qint64 these sides would overflow, which is undefined for signed integers. The
    // check asks only that a tip comes out, not what it says.
    ImageInfo huge;
    huge.pixelWidth = std::numeric_limits<qint64>::max();
    huge.pixelHeight = 3;
    huge.colorModel = "RGB";
    EXPECT_FALSE(MediaMetaText::image(huge, ImageField::dimensions).toolTip.isEmpty());
    // 59.96 must be rounded to 600 tenths before it is split into minutes, or it would read
    // 0:60.0. 3723.4 is 3600 + 120 + 3.4, so the hour appears and the minutes get two digits.
    for (const auto& [duration, text] : QList<std::pair<double, QString>>{
             {5.3, "0:05.3"}, {59.96, "1:00.0"}, {3723.4, "1:02:03.4"}})
        EXPECT_EQ(MediaMetaText::video(clip(duration), VideoField::duration).value, text);
}

} // namespace
} // namespace tarnwick
