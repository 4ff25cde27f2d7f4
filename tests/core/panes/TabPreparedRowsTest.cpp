// A tab's rows worked out beside its listing, on real folders: what a
// refresh stores must be what working the rows out on the main thread
// gives, and rows made for options or a selection that changed meanwhile
// must not be stored.
#include "core/panes/ListingFixture.h"
#include "core/panes/TabModel.h"
#include "support/ItemNames.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>

using namespace tarnwick;
using namespace tarnwick::test;

namespace {

class TabPreparedRowsTest : public TempFolderTest {
protected:
    // Runs before the base fixture is torn down, so that listings still under way end first.
    ~TabPreparedRowsTest() override { deliverListings(); }

    // Each case has a folder of its own below `temp`.
    QString caseName;
    // The full path of that folder. `caseName` is the same folder relative to `temp`, the form
    // temp.file() takes.
    QString folder;

    QString path(const QString& name) const { return folder + u'/' + name; }
    QUrl at(const QString& name) const { return QUrl::fromLocalFile(path(name)); }
    // One byte unless told otherwise, which lets the case sorted by size make b 10.txt the largest
    // by writing 100 bytes.
    void file(const QString& name, const QByteArray& content = "x") const
    {
        temp.file(caseName + u'/' + name, content);
    }

    // A folder of plain and hidden files, a folder and a run of frames.
    void fill(const QString& name)
    {
        // These two names are what path(), at() and file() build on, so fill() has to run before
        // any of them is used for a case.
        caseName = name;
        folder = temp.folder(name);
        for (const char* entry : {"a 1.txt", "a 2.txt", "b 10.txt", ".hidden.txt", "Éte.md",
                                  "f_0001.png", "f_0002.png", "f_0003.png"})
            file(QString::fromUtf8(entry));
        QDir().mkdir(path("Dir"));
    }

    // Includes the parent row when it is shown, since that is one of the displayed rows.
    static QSet<QUrl> every(const TabModel& tab)
    {
        QSet<QUrl> urls;
        for (const FileItem& row : tab.displayItems())
            urls.insert(row.url);
        return urls;
    }
};

} // namespace

TEST_F(TabPreparedRowsTest, ARefreshShowsWhatWorkingTheRowsOutOnTheMainThreadShows)
{
    using Shape = std::function<void(TabModel&)>;
    using Select = std::function<QSet<QUrl>(const TabModel&)>;
    const Shape plain = [](TabModel&) {};
    const Select all = [](const TabModel& tab) { return every(tab); };
    // The lambdas read `folder` and `caseName` when they are called, not when the table is built,
    // so the table can stand before fill() has set them. `select` is given the tab because it runs
    // after the options are set and the rows listed.
    const struct {
        const char* what;
        Shape shape;       // the tab's options
        Select select;     // its selection before the change
        std::function<void()> change;
        QString awaited;   // a name whose arrival or departure shows the refresh
    } cases[] = {
        {"a new file, all selected", plain, all, [&] { file("a 3.txt"); }, "a 3.txt"},
        {"a selected file deleted", plain, all,
         [&] { QFile::remove(path("a 2.txt")); }, "a 2.txt"},
        {"a selected file renamed", plain,
         [&](const TabModel&) { return QSet<QUrl>{at("a 1.txt"), at("b 10.txt")}; },
         [&] { QFile::rename(path("a 1.txt"), path("z.txt")); }, "z.txt"},
        {"a hidden file among hidden ones not shown", plain, all,
         [&] { file(".more.txt"); }, ".more.txt"},
        {"hidden ones shown", [](TabModel& tab) { tab.setShowHidden(true); }, all,
         [&] { file(".more.txt"); }, ".more.txt"},
        {"a filter, one new match and one other", [](TabModel& tab) { tab.setFilter("A "); }, all,
         [&] {
             // The awaited name is written after the other file, so that seeing it stands for both
             // changes.
             file("c.txt");
             file("a 4.txt");
         },
         "a 4.txt"},
        {"by size, largest first, a file grown",
         [](TabModel& tab) { tab.setSortOrder({{FileItemKey::size, false}}); }, all,
         [&] {
             // Growing a file from 1 to 100 bytes changes no name, so marker.txt is added to give
             // the wait something to look for.
             file("b 10.txt", QByteArray(100, 'y'));
             file("marker.txt");
         },
         "marker.txt"},
        {"folders among files, a new folder",
         [](TabModel& tab) { tab.setFoldersFirst(false); },
         [&](const TabModel&) { return QSet<QUrl>{at("Dir")}; }, [&] { QDir().mkdir(path("Dir 2")); },
         "Dir 2"},
        {"frames collapsed, one more frame, one frame selected",
         [](TabModel& tab) { tab.setCollapseSequences(true); },
         [&](const TabModel&) { return QSet<QUrl>{at("f_0002.png")}; },
         [&] { file("f_0004.png"); }, "f_0004.png"},
    };
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fill(QString::number(++number));
        TabModel refreshed(QUrl::fromLocalFile(folder));
        c.shape(refreshed);
        ASSERT_TRUE(spinUntil([&] { return !refreshed.isLoading(); }));
        const QSet<QUrl> before = c.select(refreshed);
        refreshed.setSelection(before);

        // Must be read before the change. A name not there yet is waited for until it is listed;
        // one that exists, such as a 2.txt before it is deleted, until it is gone.
        const bool arrives = !QFile::exists(path(c.awaited));
        c.change();
        refreshed.refresh();
        // Looks at items() and not at the displayed rows, since .more.txt is awaited in a case
        // where hidden files are not shown.
        ASSERT_TRUE(spinUntil(
            [&] { return names(refreshed.items()).contains(c.awaited) == arrives; }));
        // Lets any other listing of the same change arrive too, so the rows do not move while they
        // are compared.
        deliverListings();

        // The same rows worked out on the main thread from the same entries.
        TabModel rebuilt(QUrl::fromLocalFile(folder));
        c.shape(rebuilt);
        ASSERT_TRUE(spinUntil([&] { return !rebuilt.isLoading(); }));
        // `before` may name a file that is gone by now, such as the deleted a 2.txt; both tabs
        // have to settle that in the same way.
        rebuilt.setSelection(before);
        rebuilt.setItems(refreshed.items());

        EXPECT_EQ(names(refreshed.displayItems()), names(rebuilt.displayItems()));
        EXPECT_EQ(refreshed.displayItems(), rebuilt.displayItems());
        // Compared as well as the rows, because a refresh also decides which selected entries
        // survive and which frames a collapsed row stands for.
        EXPECT_EQ(refreshed.selection(), rebuilt.selection());
        EXPECT_EQ(refreshed.selectedItems(), rebuilt.selectedItems());
        EXPECT_EQ(refreshed.sequenceFrames(), rebuilt.sequenceFrames());
    }
}

namespace {

// Here a listing ends only when the test finishes it through `gate`, which makes room for a change
// between the start of a refresh and its result. The entries are made up from names, so no files
// are needed.
class TabStaleRowsTest : public GatedListingTest {
protected:
    QList<FileItem> listing(const QStringList& entries) const
    {
        QList<FileItem> items;
        for (const QString& name : entries)
            items.append(namedItem(temp.path(), name));
        return items;
    }

    // Takes the URL from namedItem(), so it equals the one in the rows that listing() makes.
    QUrl at(const QString& name) const { return namedItem(temp.path(), name).url; }
};

} // namespace

TEST_F(TabStaleRowsTest, RowsMadeForOptionsOrASelectionThatChangedMeanwhileAreMadeAnew)
{
    TabModel tab(QUrl::fromLocalFile(temp.path()));
    // Call 0 is the listing the tab starts when it is built.
    gate->finish(0, listing({"a", "b", "c"}));
    ASSERT_TRUE(spinUntil([&] { return !tab.isLoading(); }));

    // The cases share one tab and build on each other, so their order matters. The reversed name
    // order from the first holds to the end, and the filter "c" from the second stays until the
    // third clears it. That is why the third expects c, b, a.
    const struct {
        const char* what;
        QSet<QUrl> selectedBefore;
        std::function<void()> meanwhile;
        QStringList listed;
        QStringList rows;
        QSet<QUrl> selected;
    } cases[] = {
        {"the order reversed", {}, [&] { tab.setSortOrder({{FileItemKey::name, false}}); },
         {"a", "b", "c", "d"}, {"..", "d", "c", "b", "a"}, {}},
        {"a filter typed", {}, [&] { tab.setFilter("c"); }, {"a", "c", "cc"}, {"..", "cc", "c"}, {}},
        {"the filter cleared, another row selected", {at("a")},
         [&] {
             tab.setFilter("");
             tab.setSelection({at("c")});
         },
         {"a", "b", "c"}, {"..", "c", "b", "a"}, {at("c")}},
        {"a row selected that the listing no longer holds", {at("a")},
         [&] { tab.setSelection({at("b")}); }, {"a", "c"}, {"..", "c", "a"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tab.setSelection(c.selectedBefore);
        // Calls are numbered from 0, so the count of those started so far is the number of the
        // next one.
        const int call = gate->started();
        tab.refresh();
        // The refresh has to be under way before the options change; otherwise it would start with
        // the new ones and nothing would be out of date.
        ASSERT_TRUE(spinUntil([&] { return gate->started() == call + 1; }));
        c.meanwhile();
        // In the second case a, c and cc arrive after the filter became "c": a drops out, and the
        // reversed order puts cc before c.
        gate->finish(call, listing(c.listed));
        deliverListings();
        EXPECT_EQ(names(tab.displayItems()), c.rows);
        // The selection made meanwhile wins over the one the refresh started with. In the last
        // case that is b, which the new listing lacks, so nothing stays selected; a must not come
        // back although it is listed.
        EXPECT_EQ(tab.selection(), c.selected);
    }
}
