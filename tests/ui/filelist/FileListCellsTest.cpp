/*
 * Checks what the table file list shows for real files, both in the FileListCell values the
 * controller hands out and in the pixels of the rendered viewport. A test writes its files, lists
 * them into a pane's tab and calls apply(), which passes the tab's state to the controller and the
 * selected rows to the shading; the helpers then find cells by file name and column id. Folder
 * sizes, field values and media facts arrive later, so those tests wait before they read them. The
 * cut mark, appearance and theme are shared beyond one test, so the fixture puts them back.
 */
#include "core/files/FieldSchema.h"
#include "core/files/FieldValues.h"
#include "core/files/FileFormatting.h"
#include "core/columns/ListColumns.h"
#include "core/files/FinderTags.h"
#include "core/theme/Appearance.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/ThemeStore.h"
#include "platform/threads/WorkPool.h"
#include "support/EventLoop.h"
#include "ui/theme/ApplyAppearance.h"
#include "files/clipboard/CutMark.h"
#include "media/info/MediaInfoCache.h"
#include "support/MediaFixtures.h"
#include "ui/PaneFixture.h"
#include "ui/filelist/FileListController.h"
#include "ui/filelist/FileListDelegate.h"
#include "ui/filelist/FileListTableView.h"
#include "ui/filelist/ShadingView.h"
#include "ui/kit/RowEnvironment.h"
#include "ui/kit/ViewEnvironment.h"

#include <QFile>
#include <QImageWriter>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <cmath>

namespace tarnwick {
namespace {

using Mode = FileListCell::Mode;

// The table file list over real files: a controller and its table in a
// window, fed the states of a pane's tab.
class FileListCellsTest : public test::PaneWidgetTest {
protected:
    FileListCellsTest()
    {
        table = &controller.makeTable();
        table->setParent(&window);
        showWindow(900, 500);
        table->setGeometry(0, 0, 900, 500);
        table->show();
        // The shading gets a function instead of a pointer, and the function reads the member
        // whenever it is called.
        shading = std::make_unique<ShadingView>(window, [this] { return table; });
    }

    // Runs after a failed assertion too, so a test that stops halfway leaves no cut mark,
    // appearance or theme to the next one.
    ~FileListCellsTest() override
    {
        CutMark::shared().clear();
        Theme::applyAppearance(savedDark ? AppearanceMode::dark : AppearanceMode::light);
        ThemeStore::shared().select(savedTheme);
    }

    // Tests call this again after they change the tab, the theme or the focus, because the list
    // state is built from the tab at the call. The side is fixed to the left: a tab of the right
    // pane has to go to controller.update() directly, as the document test does.
    void apply(TabModel& tab, FileListLayout layout = FileListLayout::files, double iconSize = 16, bool focused = true)
    {
        controller.update(state(), tab, PaneSide::left, layout,
                          FileListState::of(tab, state(), layout, iconSize, focused, true));
        // The selection's band is painted behind the rows, as a list does.
        RowShadingBackground background;
        // The band's rows and focus are passed apart from the controller's state, so both calls
        // must be given the same tab and the same focus.
        background.selectedRows = tab.selectedRows();
        background.focused = focused;
        shading->update(RowShading::none, 0.5, background);
        settle();
    }

    // Field loads run on the global pool; listings as the fixture delivers them.
    static void settleFields()
    {
        // The pool has to be idle before the settling, or a load that ends later would deliver its
        // values after the test has read the cells. The wait has no time limit.
        workPool().waitForDone();
        settle();
    }

    // Writes an extended attribute with the system's tool, so the folder must lie on a file system
    // that keeps user attributes. The assertion leaves only this helper when the tool fails or
    // takes over ten seconds; the calling test goes on. The "--" keeps a path that begins with a
    // dash from being read as an option.
    static void setfattr(const QString& path, const QString& name, const QString& value)
    {
        QProcess process;
        process.start("/usr/bin/setfattr", {"-n", name, "-v", value, "--", path});
        ASSERT_TRUE(process.waitForFinished(10'000) && process.exitCode() == 0)
            << process.readAllStandardError().toStdString();
    }

    // Scans the items anew at each call, so a test holds no row number that a new listing or sort
    // could make stale. A missing name records a failure and gives −1, but does not end the test.
    int rowOf(const QString& name) const
    {
        for (int row = 0; row < controller.rowCount(); ++row) {
            if (controller.items()[row].name == name)
                return row;
        }
        ADD_FAILURE() << "no row " << name.toStdString();
        return -1;
    }

    // Positions depend on layout, preferences and fields, hence the search by id: by default
    // "size" is column 2 in the files layout but column 5 in the slides layout.
    int columnOf(const QString& id) const
    {
        for (int at = 0; at < controller.columns().size(); ++at) {
            if (controller.columns()[at].id == id)
                return at;
        }
        ADD_FAILURE() << "no column " << id.toStdString();
        return -1;
    }

    QModelIndex at(const QString& name, const QString& id) const
    {
        return controller.index(rowOf(name), columnOf(id));
    }

    // The row context is taken from the table at the call, so the cell reflects the focus of that
    // moment. Whether the row counts as selected is the caller's word and is not looked up in the
    // tab.
    FileListCell cell(const QString& name, const QString& id, bool selected = false) const
    {
        return controller.cell(at(name, id), RowContext::of(*table, selected));
    }

    // Reads the cell as an unselected one. In the media layouts this is more than a look: the
    // tests expect an ellipsis from the first call and the fact only after a load.
    QString text(const QString& name, const QString& id) const { return cell(name, id).text; }

    // The cell's frame in the viewport.
    QRect frame(const QString& name, const QString& id) const
    {
        // Pixel checks go through the delegate's own rectangle, so the size given to
        // FileListCell::frames() and the offset added to its parts come from the same frame.
        return FileListDelegate::cellRect(table->visualRect(at(name, id)));
    }

    // The viewport as it paints over the pane's colour.
    QImage painted() const
    {
        // A new QImage holds undefined pixels, so it is filled before anything is drawn. The empty
        // render flags leave out the window background and child widgets that render() would
        // otherwise include. The image has the viewport's size, so the rectangles from frame() can
        // be used on it unchanged.
        QImage image(table->viewport()->size(), QImage::Format_ARGB32);
        image.fill(Theme::pane().resolve());
        table->viewport()->render(&image, {}, {}, QWidget::RenderFlags());
        return image;
    }

    // How far the most inked pixel of the area lies from the ground.
    static int inkIn(const QImage& image, const QRect& area, const QColor& ground)
    {
        // The result is the largest difference in one channel, not a sum: a pixel of 40, 60, 90 on
        // a ground of 250, 250, 250 gives 210. QRect's bottom and right are the last pixels
        // inside, hence the inclusive loops; an empty area gives 0. The area must lie within the
        // image.
        int most = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                most = std::max({most, std::abs(pixel.red() - ground.red()), std::abs(pixel.green() - ground.green()),
                                 std::abs(pixel.blue() - ground.blue())});
            }
        }
        return most;
    }

    // Compares channel by channel with the bound included, so by 3 a red of 100 matches 103 but
    // not 104. Alpha is ignored.
    static bool near(const QColor& one, const QColor& other, int by = 3)
    {
        return std::abs(one.red() - other.red()) <= by && std::abs(one.green() - other.green()) <= by
               && std::abs(one.blue() - other.blue()) <= by;
    }

    // Giving up fails the expectation but lets the test continue. The settling afterwards lets
    // updates that were still under way when the condition came true reach the list before the
    // next checks.
    static void waitUntil(const std::function<bool()>& done)
    {
        EXPECT_TRUE(test::spinUntil(done));
        settle();
    }

    FileListController controller{defaults};
    // Set in the constructor and parented to the window there.
    FileListTableView* table = nullptr;
    std::unique_ptr<ShadingView> shading;
    // Both values are read while the fixture is being built, before a test body can change them;
    // the destructor relies on that.
    const bool savedDark = Theme::isDark();
    const ThemeSpec savedTheme = ThemeStore::shared().current();
};

// Listing a folder does not measure it: the two dashes stay until computeFolderSizes() has been
// asked for that item and its result has arrived.
TEST_F(FileListCellsTest, FolderSizesReadTwoDashesUntilMeasuredAndUnknownDatesADash)
{
    temp.file("Work/Sub/inside.bin", QByteArray(1500, 'x'));
    temp.file("Work/note.txt", "hello");
    TabModel& tab = list(PaneSide::left, "Work");
    apply(tab);
    EXPECT_EQ(text("Sub", "size"), "––");
    EXPECT_EQ(text("note.txt", "size"), "5 B");
    EXPECT_TRUE(cell("Sub", "size").trailing);
    EXPECT_EQ(text("..", "modified"), "—") << "the parent row has no date";
    // Only the length is checked, as the time is that of the test run: ten characters of date, a
    // space and five of time make 16.
    EXPECT_EQ(text("note.txt", "modified").size(), 16) << "yyyy-MM-dd HH:mm in the C locale";

    tab.computeFolderSizes({controller.items()[rowOf("Sub")]});
    waitUntil([&] { return !tab.folderSizes().isEmpty(); });
    apply(tab);
    const qint64 measured = tab.folderSizes().value(url("Work/Sub"));
    // The measure may count more than the 1500 bytes of the file inside, so the cell is compared
    // with the formatted measured value and not with a literal.
    EXPECT_GE(measured, 1500);
    EXPECT_EQ(text("Sub", "size"), formatBytes(measured));
}

// The two dimmings multiply, so a file both hidden and cut ends at 0.7 × 0.55 = 0.385. The painted
// check works because blending ink over the ground at some alpha scales its distance from the
// ground by that same alpha.
TEST_F(FileListCellsTest, HiddenAndCutNamesAreDimmedAndTheirInkShowsIt)
{
    temp.file("Work/plain.txt", "x");
    temp.file("Work/.hidden.txt", "x");
    temp.file("Work/cut.txt", "x");
    temp.file("Work/.both.txt", "x");
    TabModel& tab = list(PaneSide::left, "Work");
    // Names that begin with a dot are not rows until this is set and the tab has settled; rowOf()
    // would fail on them.
    tab.setShowHidden(true);
    settle();
    CutMark::shared().mark({url("Work/cut.txt"), url("Work/.both.txt")}, 1);
    apply(tab);
    EXPECT_DOUBLE_EQ(cell("plain.txt", "name").alpha, 1);
    EXPECT_DOUBLE_EQ(cell(".hidden.txt", "name").alpha, 0.55);
    EXPECT_DOUBLE_EQ(cell("cut.txt", "name").alpha, 0.7);
    EXPECT_DOUBLE_EQ(cell(".both.txt", "name").alpha, 0.7 * 0.55);

    // The label's strongest ink, against the pane, falls with the alpha.
    const QImage image = painted();
    const QColor ground = Theme::pane().resolve();
    const auto labelInk = [&](const QString& name) {
        const QRect cellFrame = frame(name, "name");
        // The label's frame is relative to the cell. It is moved to the cell's place in the
        // viewport and widened to whole pixels, so no edge of a letter is cut off.
        const QRectF label = cell(name, "name").frames(cellFrame.size()).label;
        return inkIn(image, label.translated(cellFrame.topLeft()).toAlignedRect(), ground);
    };
    const double plain = labelInk("plain.txt");
    // The ratios below divide by this value, so it must be well above zero. At an ink of 60 the
    // tolerance of 0.08 still covers almost five colour levels, enough for rounding.
    ASSERT_GT(plain, 60);
    EXPECT_NEAR(labelInk(".hidden.txt") / plain, 0.55, 0.08);
    EXPECT_NEAR(labelInk("cut.txt") / plain, 0.7, 0.08);
}

// The badge is checked as a flag, as ink and as layout. The accessible text stays the bare file
// name, so the badge does not alter what is read out.
TEST_F(FileListCellsTest, ALinkShowsTheAliasBadgeBesideItsName)
{
    const QString target = temp.file("Work/real.txt", "x");
    ASSERT_TRUE(QFile::link(target, temp / "Work/link.txt"));
    TabModel& tab = list(PaneSide::left, "Work");
    apply(tab);
    EXPECT_TRUE(cell("link.txt", "name").badge);
    EXPECT_FALSE(cell("real.txt", "name").badge);
    EXPECT_EQ(controller.data(at("link.txt", "name"), Qt::AccessibleTextRole).toString(), "link.txt");

    // Where a badge would stand beside the name, only the link has ink.
    const QImage image = painted();
    const QColor ground = Theme::pane().resolve();
    const auto badgeInk = [&](const QString& name) {
        const QRect cellFrame = frame(name, "name");
        FileListCell shown = cell(name, "name");
        // The flag is set on the copy for both names, so the plain file is measured exactly where
        // its badge would stand if it had one.
        shown.badge = true;
        return inkIn(image, shown.frames(cellFrame.size()).badge.translated(cellFrame.topLeft()).toAlignedRect(),
                     ground);
    };
    // The two limits lie far apart, so faint smoothing at the edge of the area cannot pass for a
    // badge, nor a badge for smoothing.
    EXPECT_GT(badgeInk("link.txt"), 40);
    EXPECT_LT(badgeInk("real.txt"), 10);

    // A long name gives up room for the badge, which stays inside the cell.
    const QRect cellFrame = frame("link.txt", "name");
    FileListCell longer = cell("link.txt", "name");
    // Three hundred letters are far wider than the column, so the layout has to shorten the
    // label's frame. The two checks below then mean that the badge neither leaves the cell nor is
    // overlapped.
    longer.text = QString(300, u'w');
    const FileListCell::Frames parts = longer.frames(cellFrame.size());
    EXPECT_LE(parts.badge.right(), cellFrame.width());
    EXPECT_LE(parts.label.right(), parts.badge.left());
}

TEST_F(FileListCellsTest, ThreeTagsAreThreeStripeSegmentsInTheirColours)
{
    const QString file = temp.file("Work/tagged.txt", "x");
    temp.file("Work/plain.txt", "x");
    // All tags sit in one attribute, separated by commas; the segments and the tooltip keep this
    // order.
    setfattr(file, "user.xdg.tags", "Red,Blue,Green");
    TabModel& tab = list(PaneSide::left, "Work");
    apply(tab);
    const FileListCell tags = cell("tagged.txt", "tag");
    EXPECT_EQ(tags.mode, Mode::tags);
    EXPECT_EQ(tags.tagColors, (QList<QColor>{tagColor("Red"), tagColor("Blue"), tagColor("Green")}));
    EXPECT_EQ(controller.data(at("tagged.txt", "tag"), Qt::ToolTipRole).toString(), "Red, Blue, Green");
    EXPECT_FALSE(controller.data(at("plain.txt", "tag"), Qt::ToolTipRole).isValid());

    const QImage image = painted();
    const QRect stripe = frame("tagged.txt", "tag");
    // Three segments share the width left after two gaps of 2 pixels. In a stripe 94 wide each
    // segment is 30, so the loop samples the middles at 15, 47 and 79, and the later check at 31
    // falls in the first gap.
    const double segment = (stripe.width() - 4) / 3.0;
    for (int at = 0; at < 3; ++at) {
        const int x = stripe.left() + int(at * (segment + 2) + segment / 2);
        EXPECT_TRUE(near(image.pixelColor(x, stripe.center().y()), tags.tagColors[at])) << at;
    }
    // Between the segments the row shows through.
    EXPECT_TRUE(near(image.pixelColor(stripe.left() + int(segment + 1), stripe.center().y()),
                     Theme::pane().resolve(), 40));
}

TEST_F(FileListCellsTest, ChoicePillsTakeTheirPaletteEntryAndEmptyCellsShowPlusOnlyUnderThePointer)
{
    // The schema is a file in the listed folder itself, so it has to be written before the folder
    // is listed. The two colours lie outside the palette on purpose, one past its end and one
    // below zero.
    temp.file("Work/" + QString(FieldSchema::kFileName),
              R"({"fields": [{"id": "state", "name": "State", "kind": "choice", "choices": [)"
              R"({"name": "Done", "color": 13}, {"name": "Late", "color": -1}]},)"
              R"( {"id": "client", "name": "Client"}]})");
    const QString done = temp.file("Work/a-done.txt", "x");
    const QString late = temp.file("Work/b-late.txt", "x");
    const QString odd = temp.file("Work/c-odd.txt", "x");
    temp.file("Work/d-empty.txt", "x");
    ASSERT_TRUE(setFieldValue("Done", "state", fileURL(done)));
    ASSERT_TRUE(setFieldValue("Late", "state", fileURL(late)));
    ASSERT_TRUE(setFieldValue("Unheard of", "state", fileURL(odd)));
    ASSERT_TRUE(setFieldValue("Acme", "client", fileURL(done)));
    // The files layout does not show comments by default, so the column is added through the saved
    // preferences of the left list, before the controller is updated.
    saveColumnPrefs({{"comment"}, {}, {}}, columnPrefsKey("left", "list"), defaults);
    TabModel& tab = list(PaneSide::left, "Work");
    // The values are loaded in the background; without this wait the cells could be built while
    // the fields are still empty.
    settleFields();
    apply(tab);

    const auto fill = [&](const QString& name) { return cell(name, "field:state").pill->fill; };
    ASSERT_EQ(cell("a-done.txt", "field:state").mode, Mode::pill);
    // 13 leaves 3 when divided by 10. For −1 the C++ remainder is −1 itself, so ten has to be
    // added to reach entry 9; a bare remainder would index before the palette. A value that
    // matches no choice takes entry 0.
    EXPECT_EQ(fill("a-done.txt"), rgbColor(Theme::choiceColors[3].hex)) << "13 modulo 10";
    EXPECT_EQ(fill("b-late.txt"), rgbColor(Theme::choiceColors[9].hex)) << "−1 made non-negative";
    EXPECT_EQ(fill("c-odd.txt"), rgbColor(Theme::choiceColors[0].hex)) << "a name in no choice";
    EXPECT_EQ(cell("a-done.txt", "field:state").pill->text, "Done");
    EXPECT_EQ(cell("a-done.txt", "field:client").text, "Acme");
    EXPECT_EQ(cell("a-done.txt", "field:client").accessibleName, "Client: Acme");
    EXPECT_EQ(cell("d-empty.txt", "field:client").accessibleName, "Client: empty");

    const QImage image = painted();
    const QRect pill = frame("a-done.txt", "field:state");
    EXPECT_TRUE(near(image.pixelColor(pill.left() + 5, pill.center().y()), fill("a-done.txt")));

    // No "+" until the pointer is over an empty cell; only that cell has it.
    EXPECT_EQ(text("d-empty.txt", "field:client"), "");
    EXPECT_EQ(text("d-empty.txt", "comment"), "");
    EXPECT_EQ(controller.data(at("d-empty.txt", "comment"), Qt::ToolTipRole).toString(),
              "Double-click to add a comment");
    // Started just before the pointer moves and read before it moves again, so it holds only the
    // refreshes caused by entering this one cell.
    QSignalSpy changes(&controller, &QAbstractItemModel::dataChanged);
    QTest::mouseMove(table->viewport(), frame("d-empty.txt", "field:client").center());
    EXPECT_EQ(text("d-empty.txt", "field:client"), "+");
    EXPECT_EQ(text("d-empty.txt", "field:state"), "") << "another column of the row";
    EXPECT_EQ(text("d-empty.txt", "comment"), "");
    EXPECT_EQ(text("c-odd.txt", "field:client"), "");
    // Hovering may refresh only cells that can show a "+": those of the comment and field columns,
    // in the row under the pointer. The check looks at the top left index of each signal.
    for (const QList<QVariant>& change : std::as_const(changes)) {
        const QModelIndex index = change.first().toModelIndex();
        EXPECT_EQ(index.row(), rowOf("d-empty.txt"));
        const FileListColumn::Kind kind = controller.columns()[index.column()].kind;
        EXPECT_TRUE(kind == FileListColumn::Kind::comment || kind == FileListColumn::Kind::field);
    }

    QTest::mouseMove(table->viewport(), frame("c-odd.txt", "comment").center());
    EXPECT_EQ(text("c-odd.txt", "comment"), "+");
    EXPECT_EQ(text("d-empty.txt", "field:client"), "") << "the cell the pointer left";
    QTest::mouseMove(table->viewport(), frame("..", "comment").center());
    EXPECT_EQ(text("..", "comment"), "") << "never on the parent row";
    EXPECT_FALSE(controller.data(at("..", "comment"), Qt::ToolTipRole).isValid());
    // sendEvent() delivers at once, so the event can live on the stack and the hovered cell can be
    // read straight after. A pair of −1 stands for no cell.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(table->viewport(), &leave);
    EXPECT_EQ(controller.hovered(), std::pair(-1, -1));
}

TEST_F(FileListCellsTest, PictureFactsShowAnEllipsisThenTheFactOnceAndADashForAnUnreadableFile)
{
    temp.folder("Photos");
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::red);
    // PNG stores dots per metre: 300 / 0.0254 is 11811.02, stored as 11811. Turned back, that is
    // 299.9994 dpi, so the column must round to show 300.
    image.setDotsPerMeterX(int(std::lround(300 / 0.0254)));
    image.setDotsPerMeterY(int(std::lround(300 / 0.0254)));
    ASSERT_TRUE(QImageWriter(temp / "Photos/print.png").write(image));
    // The length of 8 covers the PNG signature alone. The file begins like a picture but has no
    // usable header after it, so its load ends without facts and the cells go from the ellipsis to
    // a dash.
    temp.file("Photos/broken.png", QByteArray("\x89PNG\r\n\x1a\n", 8) + "cut off here");
    TabModel& tab = list(PaneSide::left, "Photos");
    // Nothing paints, so nothing is read, before the first look.
    table->hide();
    apply(tab, FileListLayout::images);

    // Started after apply(), so the changes made by filling the list are not counted among the
    // refreshes.
    QSignalSpy changes(&controller, &QAbstractItemModel::dataChanged);
    EXPECT_EQ(text("print.png", "dimensions"), "…");
    EXPECT_EQ(text("broken.png", "color"), "…");
    // Asked again and drawn while the read runs (or just after it ended).
    for (int again = 0; again < 3; ++again)
        text("print.png", "dpi");
    table->show();
    // A copy of the item, which the condition below uses to ask the cache about this file.
    const FileItem printed = controller.items()[rowOf("print.png")];
    // The cache holds the facts first; the rows show them once the load's
    // end has reached the list.
    waitUntil([&] {
        return MediaInfoCache::shared().cachedImage(printed).has_value() && text("print.png", "dimensions") != "…"
            && text("broken.png", "color") != "…";
    });
    settle();
    EXPECT_EQ(text("print.png", "dimensions"), "40 × 30");
    EXPECT_EQ(text("print.png", "dpi"), "300");
    EXPECT_TRUE(cell("print.png", "dpi").trailing);
    EXPECT_EQ(text("print.png", "color"), "RGB · 8 bit");
    // 40 × 30 is 1200 pixels, or 0.0012 megapixels, so that part is left out of the tooltip.
    EXPECT_EQ(cell("print.png", "dimensions").toolTip, "40 × 30 px · 300 dpi · RGB")
        << "no megapixels under a tenth of one";
    EXPECT_EQ(text("broken.png", "dimensions"), "—");
    // Counts only signals that start at the picture's row; the broken file refreshes a row of its
    // own. A count of one shows that the repeated questions and the painting shared a single load.
    int printRefreshes = 0;
    for (const QList<QVariant>& change : std::as_const(changes))
        printRefreshes += change.first().toModelIndex().row() == rowOf("print.png") ? 1 : 0;
    EXPECT_EQ(printRefreshes, 1) << "one load for the file's version, which refreshes its row once";
}

// Both halves hide the table before filling it, so that painting cannot start a read and the first
// text() call still meets the ellipsis.
TEST_F(FileListCellsTest, VideoAndDocumentFactsComeFromTheirFiles)
{
    temp.folder("Media");
    temp.folder("Docs");
    // One second of 64 × 36 at 25 frames gives the duration, dimensions and rate expected below.
    // The "avc1" of the tooltip comes from encoding as H.264 into an MP4.
    ASSERT_TRUE(test::makeWithFfmpeg(temp / "Media/clip.mp4",
                                     {"-f", "lavfi", "-i", "testsrc=size=64x36:duration=1:rate=25", "-c:v", "libx264",
                                      "-pix_fmt", "yuv420p"}));
    TabModel& videos = list(PaneSide::left, "Media");
    table->hide();
    apply(videos, FileListLayout::video);
    EXPECT_EQ(text("clip.mp4", "duration"), "…");
    table->show();
    const FileItem clip = controller.items()[rowOf("clip.mp4")];
    waitUntil([&] { return MediaInfoCache::shared().cachedVideo(clip).has_value() && text("clip.mp4", "duration") != "…"; });
    settle();
    EXPECT_EQ(text("clip.mp4", "duration"), "0:01.0");
    EXPECT_EQ(text("clip.mp4", "dimensions"), "64 × 36");
    EXPECT_EQ(text("clip.mp4", "fps"), "25 fps");
    EXPECT_EQ(cell("clip.mp4", "fps").toolTip, "0:01.0 · 64 × 36 px · 25 fps · avc1");

    QPdfWriter writer(temp / "Docs/brief.pdf");
    writer.setPageSize(QPageSize(QPageSize::A4));
    {
        // Beginning to paint opens the first page and newPage() adds the second, hence "2". The
        // inner block ends the painter, which finishes the PDF, before the folder is listed.
        QPainter painter(&writer);
        writer.newPage();
    }
    // A plain folder named like a document: its format must be a dash, not an ellipsis waiting for
    // a load.
    temp.folder("Docs/Plain folder.pdf");
    // This tab belongs to the right pane, so the update below is written out instead of going
    // through apply().
    TabModel& docs = *state().pane(PaneSide::right).activeTab();
    show(docs, "Docs");
    settle();
    table->hide();
    controller.update(state(), docs, PaneSide::right, FileListLayout::slides,
                      FileListState::of(docs, state(), FileListLayout::slides, 16, true, true));
    settle();
    EXPECT_EQ(text("brief.pdf", "pages"), "…");
    table->show();
    const FileItem brief = controller.items()[rowOf("brief.pdf")];
    waitUntil([&] { return MediaInfoCache::shared().cachedDoc(brief).has_value() && text("brief.pdf", "pages") != "…"; });
    settle();
    EXPECT_EQ(text("brief.pdf", "pages"), "2");
    EXPECT_EQ(cell("brief.pdf", "pages").toolTip, "2 pages");
    EXPECT_EQ(text("brief.pdf", "format"), "A4");
    EXPECT_EQ(text("brief.pdf", "color"), "—") << "the colour is not measured yet";
    EXPECT_EQ(text("Plain folder.pdf", "format"), "—") << "a folder that is no package";
}

TEST_F(FileListCellsTest, LargeIconsWaitForTheirThumbnails)
{
    temp.folder("Photos");
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Qt::green);
    ASSERT_TRUE(QImageWriter(temp / "Photos/wide.png").write(image));
    TabModel& tab = list(PaneSide::left, "Photos");
    apply(tab, FileListLayout::images, 32);
    // The file's icon until the thumbnail comes (which may be at once).
    const FileListCell first = cell("wide.png", "name");
    // Exactly one of the two pictures must be present. Comparing their null states holds whether
    // or not the thumbnail was ready at the first look.
    EXPECT_NE(first.thumbnail.isNull(), first.icon.isNull());
    waitUntil([&] { return !cell("wide.png", "name").thumbnail.isNull(); });
    EXPECT_EQ(cell("wide.png", "name").iconSide, 32);
}

TEST_F(FileListCellsTest, ASelectedRowOfTheOtherPaneKeepsItsInksAndOnlyTheActiveOneGlows)
{
    ThemeSpec theme = ThemeSpec::graphite();
    theme.accent = 0x0A0A14; // below 0.07 of luminance: a white glow at full strength
    Theme::applyAppearance(AppearanceMode::light);
    ThemeStore::shared().select(theme);
    temp.file("Work/chosen.txt", "x");
    // The name in the list makes the file selected in the tab, which is where apply() gets the
    // rows for the band.
    TabModel& tab = list(PaneSide::left, "Work", {"chosen.txt"});
    apply(tab);

    // The environment is handed a pointer to this local, so it must stay in scope while cells are
    // built and painted. Focus reaches the list by two ways, the window's environment and
    // apply()'s last argument, and the test changes both together.
    PaneFocus off(false);
    ViewEnvironment::set<PaneFocusKey>(window, &off);
    apply(tab, FileListLayout::files, 16, false);
    const FileListCell name = cell("chosen.txt", "name", true);
    EXPECT_EQ(name.ink, Theme::text().resolve()) << "the name keeps the normal ink";
    EXPECT_EQ(cell("chosen.txt", "size", true).ink, rgbColor(Theme::secondaryTextLightRGB())) << "and sizes the dim";
    EXPECT_EQ(name.glow, 0);
    const QImage inactive = painted();
    // Worked out once and used on the later images as well; those apply() calls change focus and
    // theme but keep the icon size and the window.
    const QRect iconFrame = cell("chosen.txt", "name", true)
                                .frames(frame("chosen.txt", "name").size())
                                .icon.translated(frame("chosen.txt", "name").topLeft())
                                .toAlignedRect();
    // The file has no tags, so the middle of its tag cell shows the bare band.
    EXPECT_TRUE(near(inactive.pixelColor(frame("chosen.txt", "tag").center()), Theme::inactiveSelection().resolve(), 4))
        << "the other pane's selection band";

    PaneFocus on(true);
    ViewEnvironment::set<PaneFocusKey>(window, &on);
    apply(tab);
    EXPECT_EQ(cell("chosen.txt", "name", true).ink, rgbColor(Theme::onAccentRGB()));
    EXPECT_EQ(cell("chosen.txt", "name", true).glow, 1) << "full strength under so dark an accent";
    // The glow around the icon only ever lightens the dark band.
    const QRect around = iconFrame.adjusted(-3, -3, 3, 3);
    // Adds up the lightness of the icon and three pixels around it. For an icon of 16 × 16 that is
    // 22 × 22 = 484 pixels, so the margin of 300 asked for below is less than one level per pixel.
    const auto lightness = [&](const QImage& image) {
        qint64 sum = 0;
        for (int y = around.top(); y <= around.bottom(); ++y) {
            for (int x = around.left(); x <= around.right(); ++x)
                sum += image.pixelColor(x, y).lightness();
        }
        return sum;
    };
    const QImage glowing = painted();
    // Sampled away from the icon, so it is the band without glow, against which the flat theme is
    // compared.
    const QColor band = glowing.pixelColor(frame("chosen.txt", "tag").center());

    // Only this flag changes between the two images, so a difference in lightness around the icon
    // comes from the glow.
    theme.flat = true;
    ThemeStore::shared().select(theme);
    apply(tab);
    EXPECT_EQ(cell("chosen.txt", "name", true).glow, 0);
    const QImage flat = painted();
    EXPECT_TRUE(near(flat.pixelColor(around.topRight()), band, 4)) << "no glow on a flat theme";
    EXPECT_GT(lightness(glowing), lightness(flat) + 300) << "the white glow";
    // One pixel above the icon's top edge, so the difference cannot come from the icon's own
    // picture.
    EXPECT_GT(glowing.pixelColor(iconFrame.left() + 1, iconFrame.top() - 1).lightness(),
              flat.pixelColor(iconFrame.left() + 1, iconFrame.top() - 1).lightness());
}

} // namespace
} // namespace tarnwick
