/*
 * Checks how wide the controller makes its columns: what a column needs for its texts, when a new
 * column is fitted at once and when it waits, and which widths are left alone. The tests write
 * files, field values or a picture, let background work finish, apply the tab's state and compare
 * columnWidth() with fittingWidth() or with a width worked out from font metrics. A column's width
 * leaves out the spacing between cells, while a header section includes it, so tests that resize
 * sections add kIntercellSpacing. Stored widths have to be written before the update that should
 * respect them.
 */
#include "core/columns/ColumnWidths.h"
#include "core/files/FieldSchema.h"
#include "core/files/FieldValues.h"
#include "core/theme/Typography.h"
#include "media/info/MediaInfoCache.h"
#include "platform/threads/WorkPool.h"
#include "support/EventLoop.h"
#include "ui/PaneFixture.h"
#include "ui/filelist/FileListController.h"
#include "ui/filelist/FileListTableView.h"

#include <QFontMetricsF>
#include <QHeaderView>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <cmath>

namespace tarnwick {
namespace {

class FileListFittingTest : public test::PaneWidgetTest {
protected:
    FileListFittingTest()
    {
        table = &controller.makeTable();
        table->setParent(&window);
        showWindow(1000, 500);
        place(1000);
        table->show();
    }

    void place(int width)
    {
        table->setGeometry(0, 0, width, 500);
        settle();
    }

    // Waits for the pool first and then settles, so results computed in the background are
    // delivered before the state is taken. The layout goes in twice, for the state and for the
    // controller, and has to be the same in both.
    void apply(TabModel& tab, FileListLayout layout = FileListLayout::files)
    {
        workPool().waitForDone();
        settle();
        controller.update(state(), tab, PaneSide::left, layout, FileListState::of(tab, state(), layout, 16, true, true));
        settle();
    }

    int columnOf(const QString& id) const
    {
        for (int at = 0; at < controller.columns().size(); ++at) {
            if (controller.columns()[at].id == id)
                return at;
        }
        ADD_FAILURE() << "no column " << id.toStdString();
        return -1;
    }

    double fit(const QString& id) const { return controller.fittingWidth(columnOf(id)); }

    // A text of `wanted` whole points in the content font at the list's size.
    QString textOfWidth(double wanted)
    {
        // Tries up to 29 of one letter followed by up to 29 of another until the rounded-up width
        // is the wanted one. This lets the tests expect exact widths such as 50 + 4 whatever font
        // is installed. Comparing doubles with == is fine here, as ceil() gives whole numbers;
        // `wanted` must be whole too, or nothing matches.
        const QFontMetricsF metrics(Typography::contentFont(FileListState::listFont(state().listFontSize())));
        const QString letters = QStringLiteral("mwoneail.");
        for (const QChar wideLetter : letters) {
            for (const QChar narrowLetter : letters) {
                for (int wide = 0; wide < 30; ++wide) {
                    for (int narrow = 0; narrow < 30; ++narrow) {
                        const QString text = QString(wide, wideLetter) + QString(narrow, narrowLetter);
                        if (std::ceil(metrics.horizontalAdvance(text)) == wanted)
                            return text;
                    }
                }
            }
        }
        ADD_FAILURE() << "no text of " << wanted << " points";
        return {};
    }

    FileListController controller{defaults};
    FileListTableView* table = nullptr;
};

TEST_F(FileListFittingTest, AChoiceFieldFitsItsLongestValueWithRoomForThePillAndTagsFitAt26)
{
    // The one declared choice is "x", while the rows below get other values, so the expected width
    // can come only from the values in the rows.
    temp.file("Work/" + QString(FieldSchema::kFileName),
              R"({"fields": [{"id": "stage", "name": "Stage", "kind": "choice", "choices": [{"name": "x", "color": 1}]},)"
              R"( {"id": "client", "name": "Client"}]})");
    const QString fifty = textOfWidth(50);
    const QString first = temp.file("Work/a.txt", "x");
    const QString second = temp.file("Work/b.txt", "x");
    ASSERT_TRUE(setFieldValue(fifty, "stage", fileURL(first)));
    ASSERT_TRUE(setFieldValue("mmm", "stage", fileURL(second)));
    ASSERT_TRUE(setFieldValue(fifty, "client", fileURL(second)));
    TabModel& tab = list(PaneSide::left, "Work");
    apply(tab);

    EXPECT_EQ(fit("field:stage"), 74) << "50 + 20 for the pill + 4";
    EXPECT_EQ(fit("field:client"), 54) << "a text field: 50 + 4";
    EXPECT_EQ(fit("tag"), 26);
    EXPECT_EQ(controller.columnWidth(columnOf("field:stage")), 74) << "new columns were fitted";
    EXPECT_EQ(controller.columnWidth(columnOf("tag")), 26) << "the tags keep their ideal width";

    // A divider's double click asks the same width.
    EXPECT_EQ(static_cast<QAbstractItemView*>(table)->sizeHintForColumn(columnOf("field:stage")),
              74 + FileListController::kIntercellSpacing);
}

TEST_F(FileListFittingTest, TheNameIsCappedByTheListsWidthAndByTheRoomTheOthersLeave)
{
    // Over 200 letters make the name wider than any cap below, so the results show the caps and
    // not the text.
    temp.file("Work/" + QString(1, u'A') + QString(200, u'w') + ".txt", "x");
    TabModel& tab = list(PaneSide::left, "Work");
    apply(tab);
    QHeaderView* header = table->horizontalHeader();
    // Starts with the name column's own spacing, since the other sections already include theirs.
    // The viewport's width less this sum is the room left for the name's text.
    const auto others = [&] {
        double sum = FileListController::kIntercellSpacing;
        for (int section = 1; section < header->count(); ++section)
            sum += header->sectionSize(section);
        return sum;
    };

    // 1000 wide: the others leave less than 0.8 of it, and the name is wider
    // than that room already after the fit.
    const double view = table->viewport()->width();
    const double room = view - others();
    ASSERT_LT(room, 0.8 * view);
    // The fit stops at the room left, but does not go below the width the column already has.
    EXPECT_EQ(fit("name"), std::max(room, double(controller.columnWidth(0))));

    // With a narrow name and a wide list, the name may grow to 0.8 of it.
    header->resizeSection(0, 100 + FileListController::kIntercellSpacing);
    for (int section = 1; section < header->count(); ++section)
        table->horizontalHeader()->resizeSection(section, 20);
    EXPECT_EQ(fit("name"), 0.8 * view);

    // 600 wide: 0.8 of it is less than 520, which is the cap.
    place(600);
    header->resizeSection(0, 100 + FileListController::kIntercellSpacing);
    for (int section = 1; section < header->count(); ++section)
        table->horizontalHeader()->resizeSection(section, 1);
    // The cap is the larger of 520 and 0.8 of the view. At 600 the share would be 480, so 520
    // applies unless the room is smaller still.
    EXPECT_EQ(fit("name"), std::min(520.0, table->viewport()->width() - others()));
}

TEST_F(FileListFittingTest, ANewFieldColumnOverOnlyTheParentRowWaitsForTheListing)
{
    temp.file("Empty/" + QString(FieldSchema::kFileName), R"({"fields": [{"id": "client", "name": "Client"}]})");
    TabModel& tab = list(PaneSide::left, "Empty");
    apply(tab);
    ASSERT_EQ(controller.rowCount(), 1) << "only the parent row";
    // The parent row has no value to measure, so columns that depend on contents stay pending. The
    // name and the tags do not wait: one takes the remaining room, the other keeps a fixed width.
    EXPECT_TRUE(controller.pendingFits().contains("field:client"));
    EXPECT_TRUE(controller.pendingFits().contains("size"));
    EXPECT_FALSE(controller.pendingFits().contains("name"));
    EXPECT_FALSE(controller.pendingFits().contains("tag"));
    EXPECT_EQ(controller.columnWidth(columnOf("field:client")), 120) << "its ideal width while it waits";

    const QString file = temp.file("Empty/brief.txt", "x");
    ASSERT_TRUE(setFieldValue("A client with a long name", "client", fileURL(file)));
    tab.refresh();
    test::deliverListings();
    apply(tab);
    ASSERT_EQ(controller.rowCount(), 2);
    // The first real row settles all waiting fits in one update, and none is left to shift the
    // columns later.
    EXPECT_TRUE(controller.pendingFits().isEmpty());
    EXPECT_EQ(controller.columnWidth(columnOf("field:client")), std::lround(fit("field:client")));
    EXPECT_EQ(table->horizontalHeader()->length(), table->viewport()->width()) << "then the columns fill the list";
}

TEST_F(FileListFittingTest, AColumnWithAStoredWidthIsNotFitted)
{
    // Stored before the first apply(), which is when the column would be fitted. Size then keeps
    // its default while its neighbour is still fitted.
    storeColumnWidth(90, "Size", "list", defaults);
    temp.file("Work/a.txt", "x");
    TabModel& tab = list(PaneSide::left, "Work");
    apply(tab);
    ASSERT_EQ(controller.rowCount(), 2);
    EXPECT_TRUE(controller.pendingFits().isEmpty());
    EXPECT_EQ(controller.columnWidth(columnOf("size")), 70) << "left to the column memory to restore";
    EXPECT_EQ(controller.columnWidth(columnOf("modified")), std::lround(fit("modified")));
}

TEST_F(FileListFittingTest, SizesStayWholeAfterAFolderOfFoldersLeadsIntoAFolderOfFiles)
{
    temp.folder("Work/Drafts");
    temp.folder("Work/Finals/Old");
    QFile cut(temp.file("Work/Finals/cut.mov", "x"));
    // resize() extends the file without writing its contents. The size is chosen for a long text,
    // much wider than the dashes the column was fitted to before.
    ASSERT_TRUE(cut.resize(999'900));
    temp.file("Work/Finals/small.txt", "x");
    TabModel& tab = list(PaneSide::left, "Work");
    apply(tab);
    ASSERT_TRUE(controller.pendingFits().isEmpty()) << "fitted to the folders' dashes";
    const int size = columnOf("size");

    // Every size of the next folder reads whole in the face its cell draws with.
    const auto sizesFit = [&] {
        bool fit = true;
        for (int row = 0; row < controller.rowCount(); ++row) {
            const QModelIndex cell = controller.index(row, size);
            const QString text = controller.data(cell, Qt::DisplayRole).toString();
            const QFontMetricsF metrics(controller.data(cell, Qt::FontRole).value<QFont>());
            if (std::ceil(metrics.horizontalAdvance(text)) + 4 > controller.columnWidth(size)) {
                ADD_FAILURE() << text.toStdString() << " in " << controller.columnWidth(size);
                fit = false;
            }
        }
        return fit;
    };
    list(PaneSide::left, "Work/Finals");
    apply(tab);
    ASSERT_EQ(controller.rowCount(), 4);
    EXPECT_TRUE(sizesFit());

    // A width the user gave the column is kept, even where it cuts.
    storeColumnWidth(30, "Size", "list", defaults);
    // Both steps are needed to stand for a user's resize: the stored width marks it as chosen, and
    // the section gets its size.
    table->horizontalHeader()->resizeSection(size, 30 + FileListController::kIntercellSpacing);
    // Takes the same way from folders to files that widened the column before; now the stored
    // width has to win.
    list(PaneSide::left, "Work");
    apply(tab);
    list(PaneSide::left, "Work/Finals");
    apply(tab);
    EXPECT_EQ(controller.columnWidth(size), 30);
}

TEST_F(FileListFittingTest, ANewMediaColumnWaitsForTheFactsOnScreenBeforeItFitsThem)
{
    temp.folder("Photos/Older");
    QImage picture(4000, 3000, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(temp / "Photos/wide.png"));
    TabModel& tab = list(PaneSide::left, "Photos");
    apply(tab, FileListLayout::images);
    ASSERT_EQ(controller.rowCount(), 3) << "the parent row, the folder and the picture";
    const FileItem wide = controller.items()[2];
    ASSERT_EQ(wide.name, "wide.png");
    const int dimensions = columnOf("dimensions");
    // The cache is shared by the process, and the picture may have been read by the time this line
    // runs. The waiting state can be checked only while the facts are still missing; the final
    // width below holds either way.
    if (!MediaInfoCache::shared().cachedImage(wide)) {
        EXPECT_TRUE(controller.pendingFits().contains("dimensions")) << "waiting for the facts on screen";
        EXPECT_EQ(controller.columnWidth(dimensions), 90) << "its ideal width meanwhile, not the placeholder's";
    }
    EXPECT_TRUE(test::spinUntil([&] { return controller.pendingFits().isEmpty(); }));
    const QFontMetricsF metrics(Typography::font(FileListState::listFont(state().listFontSize())));
    // A media column adds 8 to its text, where the field and size columns add 4.
    EXPECT_EQ(controller.columnWidth(dimensions), std::ceil(metrics.horizontalAdvance("4000 × 3000")) + 8)
        << "the facts' width, not the folder's dash";
    EXPECT_EQ(table->horizontalHeader()->length(), table->viewport()->width());
}

TEST_F(FileListFittingTest, AMediaColumnOverFilesWithoutFactsKeepsItsWidth)
{
    temp.folder("Photos/Older");
    temp.file("Photos/notes.txt", "x");
    TabModel& tab = list(PaneSide::left, "Photos");
    apply(tab, FileListLayout::images);
    // Neither a folder nor a text file will ever bring dimensions, so the column must not wait for
    // them, or it would stay pending for good.
    EXPECT_TRUE(controller.pendingFits().isEmpty());
    EXPECT_EQ(controller.columnWidth(columnOf("dimensions")), 90) << "fitted to dashes it would be 24 wide";
    EXPECT_EQ(controller.fittingWidth(columnOf("dimensions")), 24) << "a size-to-fit still measures the dashes";
}

} // namespace
} // namespace tarnwick
