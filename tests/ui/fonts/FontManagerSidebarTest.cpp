/*
 * Checks the font manager's sidebar: which rows it lists and with what counts and dots, what
 * clicks do, and what the row menus do to folders, collections and single files. The fixture lays
 * out a folder tree on disk, but a test has to add it to the library and wait for the scan before
 * its rows exist. Most checks read the sidebar's model as lines of text or run menu entries
 * without a popup. Where real clicks, visibility or painting matter, the test shows the window and
 * the sidebar first.
 */
#include "ui/fonts/FontViewFixture.h"

#include "core/panes/PaneModel.h"
#include "core/theme/ThemeRoles.h"
#include "ui/fonts/FolderActions.h"
#include "ui/fonts/FontSidebar.h"
#include "ui/fonts/FontSidebarDelegate.h"
#include "ui/fonts/FontSidebarModel.h"
#include "ui/menus/MenuModel.h"

#include <QAbstractButton>
#include <QImage>
#include <QListView>
#include <QPainter>
#include <QProgressBar>
#include <QTest>

namespace tarnwick::test {
namespace {

using namespace Qt::StringLiterals;
using Kind = FontLibrarySection::Kind;
using Row = FontSidebarModel::Row;
using Type = FontSidebarModel::Type;
using Dot = FontSidebarModel::Dot;
using Sidebar = ::tarnwick::FontSidebar;

// The sidebar over the library of the font views, with a second watched
// folder "Tree": DejaVu Sans Mono at its top, DejaVu Sans in "Sans",
// DejaVu Serif two levels down in "Serif/Deep" and an "Empty" folder.
class FontManagerSidebar : public FontViewTest {
protected:
    void SetUp() override
    {
        // A skip in the base class returns only from its own SetUp, so this one has to ask for it
        // before using the fonts.
        FontViewTest::SetUp();
        if (IsSkipped())
            return;
        // These files are only written here. Tree becomes a watched folder through treeOnly(), and
        // the files in Loose join the library only when a test adds them one by one.
        temp.file("Tree/DejaVuSansMono.ttf", dejavu("DejaVuSansMono.ttf"));
        temp.file("Tree/Sans/DejaVuSans.ttf", dejavu("DejaVuSans.ttf"));
        temp.file("Tree/Serif/Deep/DejaVuSerif.ttf", dejavu("DejaVuSerif.ttf"));
        temp.file("Tree/Empty/notes.txt", "not a font");
        temp.file("Loose/DejaVuSans-Bold.ttf", dejavu("DejaVuSans-Bold.ttf"));
    }
    FontLibrary& withTree()
    {
        scanned();
        return treeOnly();
    }
    FontLibrary& treeOnly()
    {
        // Adding the folder is not enough: its rows and counts depend on a finished scan, so that
        // is waited for before the library is handed out.
        library().addFolder(url(QStringLiteral("Tree")));
        finishScan();
        return library();
    }
    Sidebar& sidebar()
    {
        // Built on first use and owned by the window as its Qt parent. It is not shown here, as
        // reading the model or building a menu does not need it visible.
        if (!sidebar_) {
            sidebar_ = new Sidebar(view(), state(), &window);
            sidebar_->resize(260, 700);
        }
        return *sidebar_;
    }
    FontSidebarModel& rows() { return sidebar().rows(); }
    // A row as "title count" with a dot ("o" dim ring, "*" green) and a
    // chevron ("v" open, ">" folded) before it, indented two spaces per
    // depth; headings as they are.
    QStringList shown()
    {
        // Gives exactly one line per model row, headings included, so a row number from rowOf()
        // also serves as an index into the result. A subfolder at depth 1 without dot or chevron
        // reads "  Sans 1", an open top folder "v Tree 3".
        QStringList lines;
        for (const Row& row : rows().rows()) {
            if (row.type == Type::heading) {
                lines.append(row.title);
                continue;
            }
            QString line = QString(row.depth * 2, u' ');
            if (row.dot != Dot::none)
                line += row.dot == Dot::green ? u"* "_s : u"o "_s;
            if (row.hasChevron)
                line += row.collapsed ? u"> "_s : u"v "_s;
            lines.append(line + row.title + u' ' + QString::number(row.count));
        }
        return lines;
    }
    int rowOf(const FontLibrarySection& section)
    {
        // Looked up afresh in each call, because adding or removing folders, collections or files
        // shifts the rows below them.
        const std::optional<int> row = rows().rowOf(section);
        EXPECT_TRUE(row.has_value());
        return row.value_or(0);
    }
    QRect rectOf(int row) { return sidebar().list().visualRect(rows().index(row)); }
    void click(QPoint at)
    {
        QTest::mouseClick(sidebar().list().viewport(), Qt::LeftButton, {}, at);
        settle();
    }
    QStringList menuOf(int row)
    {
        // Fills a menu model of its own, so the entries can be read without opening a popup.
        MenuModel menu;
        sidebar().rowMenu(menu, row);
        QStringList titles;
        for (const auto& entry : menu.visibleEntries())
            titles.append(entry->title);
        return titles;
    }
    void choose(int row, const QString& title)
    {
        MenuModel menu;
        sidebar().rowMenu(menu, row);
        for (const auto& entry : menu.visibleEntries())
            if (entry->title == title) {
                // Runs the entry's action directly, as a click on it would, and stops at the first
                // match. A title that is not found ends in the failure below, so a renamed entry
                // cannot pass unnoticed.
                entry->action()();
                return;
            }
        ADD_FAILURE() << "no entry " << title.toStdString();
    }
    FontLibrarySection folder(const QString& relative) { return FontLibrarySection::ofFolder(url(relative)); }

private:
    Sidebar* sidebar_ = nullptr;
};

TEST_F(FontManagerSidebar, ListsSectionsCollectionsGoogleTheFolderTreeAndSingleFilesInOrder)
{
    withTree();
    library().createCollection(QStringLiteral("Brand"));
    library().addToCollection(QStringLiteral("DejaVu Serif"), QStringLiteral("Brand"));
    library().createCollection(QStringLiteral("Empty one"));
    // Bold belongs to the DejaVu Sans family, which is already listed, so this file adds a row of
    // single files but no fourth family.
    library().add(url(QStringLiteral("Loose/DejaVuSans-Bold.ttf")));
    finishScan();
    library().noteRecent(QStringLiteral("DejaVu Sans"));
    // The counts are of families, not files. Fonts and Tree each hold the same three, so All stays
    // at 3. Serif counts the font two levels down in Deep, yet Deep gets no row. Active keeps its
    // green dot even at zero.
    EXPECT_EQ(shown(), (QStringList{
                           u"All 3"_s,
                           u"Recent 1"_s,
                           u"o Favorites 0"_s,
                           u"* Active 0"_s,
                           u"o Inactive 3"_s,
                           u"COLLECTIONS"_s,
                           u"o Brand 1"_s,
                           u"o Empty one 0"_s,
                           u"PROVIDERS"_s,
                           u"o Google 0"_s,
                           u"FOLDERS"_s,
                           u"v Fonts 3"_s,
                           u"v Tree 3"_s,
                           u"  Sans 1"_s,
                           u"  Serif 1"_s,
                           u"Single files 1"_s,
                       }))
        << "a flat folder lists no subfolders; one without fonts is left out";
}

TEST_F(FontManagerSidebar, ACollectionsDotTurnsGreenOnceOneFaceOfItsFamiliesIsActive)
{
    scanned();
    library().createCollection(QStringLiteral("Brand"));
    library().addToCollection(QStringLiteral("DejaVu Serif"), QStringLiteral("Brand"));
    library().addToCollection(QStringLiteral("DejaVu Sans"), QStringLiteral("Brand"));
    const int brand = rowOf(FontLibrarySection::ofCollection(QStringLiteral("Brand")));
    EXPECT_EQ(rows().row(brand).dot, Dot::dim);
    // One face out of one of the two families: DejaVu Serif stays inactive, and so do the other
    // faces of DejaVu Sans.
    library().setActive(true, QList<FontFace>{face(QStringLiteral("DejaVuSans-Bold"))});
    // Stops here if the activation itself failed, so that a dim dot further down is not blamed on
    // the sidebar.
    ASSERT_TRUE(library().lastError().isEmpty()) << library().lastError().toStdString();
    EXPECT_EQ(rows().row(rowOf(FontLibrarySection::ofCollection(QStringLiteral("Brand")))).dot, Dot::green);
    library().setActive(false, QList<FontFace>{face(QStringLiteral("DejaVuSans-Bold"))});
    EXPECT_EQ(rows().row(rowOf(FontLibrarySection::ofCollection(QStringLiteral("Brand")))).dot, Dot::dim);
}

TEST_F(FontManagerSidebar, DeletingTheShownCollectionShowsAllAndKeepsTheSelectedFamily)
{
    scanned();
    for (const QString& name : {u"Brand"_s, u"Other"_s})
        library().createCollection(name);
    struct Case {
        const char* shownBefore;
        Kind after;
    };
    // The menu deletes Brand in both passes. With Brand on show the section falls back to All;
    // with Other on show it stays where it is.
    for (const Case& example : {Case{"Brand", Kind::all}, Case{"Other", Kind::collection}}) {
        SCOPED_TRACE(example.shownBefore);
        view().select(FontLibrarySection::ofCollection(QString::fromUtf8(example.shownBefore)));
        // Set after the section has been chosen, so that a selection is in place when the
        // collection goes.
        view().setSelected(family(QStringLiteral("DejaVu Sans")));
        const int row = rowOf(FontLibrarySection::ofCollection(QStringLiteral("Brand")));
        EXPECT_EQ(menuOf(row), QStringList{u"Delete Collection"_s});
        choose(row, QStringLiteral("Delete Collection"));
        EXPECT_FALSE(library().state().collectionOrder.contains(u"Brand"_s));
        EXPECT_EQ(view().section().kind, example.after);
        ASSERT_TRUE(view().selected().has_value());
        EXPECT_EQ(view().selected()->name, QStringLiteral("DejaVu Sans"));
        // Puts Brand back, as the next pass deletes it again.
        library().createCollection(QStringLiteral("Brand"));
    }
}

TEST_F(FontManagerSidebar, TheChevronFoldsTheSubfoldersAwayAndTheTitleSelectsTheFolder)
{
    withTree();
    // The clicks below need real positions on screen, so window and sidebar are shown and settled
    // before any rectangle is read.
    showWindow(400, 700);
    sidebar().show();
    settle();
    const int tree = rowOf(folder(u"Tree"_s));
    const QRect line = rectOf(tree);
    // The chevron starts after the side margin, so its middle lies half its width beyond that. The
    // y is the row's own middle.
    const QPoint chevron(int(FontSidebarDelegate::kSide + FontSidebarDelegate::kChevron / 2), line.center().y());
    click(chevron);
    // Folded folders are kept by full path, not by title.
    EXPECT_EQ(view().collapsedFolders(), QSet<QString>{temp / "Tree"});
    EXPECT_EQ(view().section().kind, Kind::all) << "the chevron selects nothing";
    // Tree is the last row group here, so after folding its line is all that is left from that row
    // on.
    EXPECT_EQ(shown().mid(tree), (QStringList{u"> Tree 3"_s})) << "the count stays";
    // The list takes the sum of its rows' heights, so folding two subfolders away makes it
    // shorter.
    EXPECT_EQ(sidebar().list().height(), [&] {
        int height = 0;
        for (int row = 0; row < rows().rowCount(); ++row)
            height += sidebar().list().sizeHintForRow(row);
        return height;
    }()) << "the rows are as tall as they need, no more";

    click(chevron);
    EXPECT_TRUE(view().collapsedFolders().isEmpty());
    EXPECT_EQ(shown().mid(tree, 3), (QStringList{u"v Tree 3"_s, u"  Sans 1"_s, u"  Serif 1"_s}));

    // Compare mode and a selected family are set up so that the click on the title has both to
    // undo.
    view().setMode(FontManagerState::Mode::compare);
    view().setSelected(family(QStringLiteral("DejaVu Sans")));
    // The middle of the row is clear of the chevron, so this click counts as one on the title.
    click(QPoint(line.width() / 2, line.center().y()));
    EXPECT_EQ(view().section(), folder(u"Tree"_s));
    EXPECT_FALSE(view().selected().has_value());
    EXPECT_EQ(view().mode(), FontManagerState::Mode::list);

    // A subfolder row has no chevron: its left edge selects it.
    const int sans = rowOf(folder(u"Tree/Sans"_s));
    // The same x that folded Tree above; on a row without a chevron it selects instead.
    click(QPoint(chevron.x(), rectOf(sans).center().y()));
    EXPECT_EQ(view().section(), folder(u"Tree/Sans"_s));
    EXPECT_TRUE(view().collapsedFolders().isEmpty());

    // A heading takes no click.
    click(rectOf(rowOf(FontLibrarySection::of(Kind::all)) + 5).center());
    // The row five below All is the first heading, after Recent, Favorites, Active and Inactive.
    // Clicking it leaves the section as it was.
    EXPECT_EQ(view().section(), folder(u"Tree/Sans"_s));
}

TEST_F(FontManagerSidebar, OnlyAWatchedFolderOffersRemoveFolder)
{
    withTree();
    const QStringList all{u"Show in Panes"_s, u"Remove Folder"_s, u"Activate All"_s, u"Deactivate All"_s};
    EXPECT_EQ(menuOf(rowOf(folder(u"Tree"_s))), all);
    // A subfolder is there only because its parent is watched, so it can be shown or activated but
    // not removed on its own.
    EXPECT_EQ(menuOf(rowOf(folder(u"Tree/Sans"_s))),
              (QStringList{u"Show in Panes"_s, u"Activate All"_s, u"Deactivate All"_s}));
    // The fixed sections have an empty menu. The single files are left out of this loop, as their
    // row does offer an entry.
    for (const Kind kind : {Kind::all, Kind::recent, Kind::favorites, Kind::active, Kind::inactive, Kind::google})
        EXPECT_TRUE(menuOf(rowOf(FontLibrarySection::of(kind))).isEmpty()) << int(kind);
}

TEST_F(FontManagerSidebar, RemovingAFolderShowsAllOnlyWhenThatFolderWasShown)
{
    withTree();
    view().select(folder(u"Tree"_s));
    // Removes the folder that is not on show: Fonts goes from the saved folders while the section
    // stays on Tree.
    choose(rowOf(folder(u"Fonts"_s)), QStringLiteral("Remove Folder"));
    EXPECT_EQ(library().state().folders, QStringList{temp / "Tree"});
    EXPECT_EQ(view().section(), folder(u"Tree"_s));
    // Lets the scan that follows the removal end before the next folder is taken away.
    finishScan();

    // Selected just before Tree goes, to tell whether the fall back to All would clear the family.
    view().setSelected(family(QStringLiteral("DejaVu Serif")));
    choose(rowOf(folder(u"Tree"_s)), QStringLiteral("Remove Folder"));
    EXPECT_TRUE(library().state().folders.isEmpty());
    EXPECT_EQ(view().section().kind, Kind::all);
    EXPECT_TRUE(view().selected().has_value()) << "a plain write of the section, not a selection";
    finishScan();
    // Checked after the scan, when the model has been brought up to date with the library.
    EXPECT_EQ(rows().rowOf(folder(u"Tree"_s)), std::nullopt);
}

TEST_F(FontManagerSidebar, ActivateAllTakesEveryFaceBelowTheFolderAndDeactivateAllLetsThemGo)
{
    treeOnly();
    // The font lies in Serif/Deep, so this also shows that activation reaches below the direct
    // children of the folder.
    choose(rowOf(folder(u"Tree/Serif"_s)), QStringLiteral("Activate All"));
    EXPECT_EQ(library().activated(), QSet<QString>{temp / "Tree/Serif/Deep/DejaVuSerif.ttf"});
    // Serif is active already; activating the whole tree adds the other two and keeps it.
    choose(rowOf(folder(u"Tree"_s)), QStringLiteral("Activate All"));
    EXPECT_EQ(library().activated(),
              (QSet<QString>{temp / "Tree/DejaVuSansMono.ttf", temp / "Tree/Sans/DejaVuSans.ttf",
                             temp / "Tree/Serif/Deep/DejaVuSerif.ttf"}));
    EXPECT_EQ(shown().at(rowOf(FontLibrarySection::of(Kind::active))), u"* Active 3"_s);
    // Takes away just what lies under Sans; the faces at the top of Tree and in Serif stay active.
    choose(rowOf(folder(u"Tree/Sans"_s)), QStringLiteral("Deactivate All"));
    EXPECT_EQ(library().activated(),
              (QSet<QString>{temp / "Tree/DejaVuSansMono.ttf", temp / "Tree/Serif/Deep/DejaVuSerif.ttf"}));
    choose(rowOf(folder(u"Tree"_s)), QStringLiteral("Deactivate All"));
    EXPECT_TRUE(library().activated().isEmpty());
}

TEST_F(FontManagerSidebar, ShowInPanesSendsTheActiveTabToTheFolderWithHistoryAndHidesTheManager)
{
    withTree();
    PaneModel& pane = state().pane(state().activeSide());
    // Gives the tab a place to come from, which the back stack has to hold at the end.
    show(*pane.activeTab(), QStringLiteral("Loose"));
    // Switched on first, so that the check for a hidden manager sees a change.
    bars().setShowFontManager(true);
    choose(rowOf(folder(u"Tree/Serif"_s)), QStringLiteral("Show in Panes"));
    // The tab's new listing is delivered here; its address and history are read only afterwards.
    deliverListings();
    EXPECT_FALSE(bars().showFontManager());
    TabModel& now = *pane.activeTab();
    EXPECT_EQ(now.url(), url(QStringLiteral("Tree/Serif")));
    ASSERT_FALSE(now.backStack().isEmpty());
    EXPECT_EQ(now.backStack().last(), url(QStringLiteral("Loose")));
}

TEST_F(FontManagerSidebar, RemoveAllSingleFilesForgetsEachSavesAndRescansOnce)
{
    scanned();
    EXPECT_EQ(rows().rowOf(FontLibrarySection::of(Kind::files)), std::nullopt) << "no single files, no row";
    temp.file("Loose/DejaVuSerif.ttf", dejavu("DejaVuSerif.ttf"));
    library().add(url(QStringLiteral("Loose/DejaVuSans-Bold.ttf")));
    // Both files are added before one wait. They belong to two families, which is why the row
    // counts 2.
    library().add(url(QStringLiteral("Loose/DejaVuSerif.ttf")));
    finishScan();
    view().select(FontLibrarySection::of(Kind::files));
    const int files = rowOf(FontLibrarySection::of(Kind::files));
    EXPECT_EQ(shown().at(files), u"Single files 2"_s);
    EXPECT_EQ(menuOf(files), QStringList{u"Remove All Single Files"_s});

    // Noted after the adding has been scanned, so only the scan that the removal starts is
    // counted.
    const quint64 before = library().scansStarted();
    int changes = 0;
    QObject::connect(&library(), &FontLibrary::stateChanged, [&] { ++changes; });
    choose(files, QStringLiteral("Remove All Single Files"));
    // Two files are forgotten one at a time, each with its own signal, but the scan count below
    // rises by one, not two.
    EXPECT_EQ(changes, 2) << "one change per file";
    EXPECT_EQ(library().scansStarted(), before + 1);
    EXPECT_TRUE(library().state().files.isEmpty());
    // Reads the state back from disk, so a change held only in memory would not do.
    EXPECT_TRUE(FontLibraryState::read(stateFile()).state.files.isEmpty()) << "saved";
    EXPECT_EQ(view().section().kind, Kind::files) << "the section stays";
    finishScan();
    // The section may still point at the single files, but the row goes once none are left.
    EXPECT_EQ(rows().rowOf(FontLibrarySection::of(Kind::files)), std::nullopt);
}

TEST_F(FontManagerSidebar, TheGoogleRowIsADimRingAtZeroUntilTheCatalogueHoldsFamilies)
{
    struct Case {
        bool catalogue;
        QString row;
    };
    for (const Case& example : {Case{false, u"o Google 0"_s}, Case{true, u"* Google 1"_s}}) {
        SCOPED_TRACE(example.catalogue);
        // Works on a library of its own with its own state in each pass, so the fixture's folders
        // do not enter the count.
        FontLibrary::Places places{stateFile(), {}, temp / "Library"};
        if (example.catalogue) {
            temp.file("google-fonts/DejaVuSerif.ttf", dejavu("DejaVuSerif.ttf"));
            // Only the second case has a root with a font in it; the first finds none and has to
            // end at zero.
            places.builtInRoots = {temp / "google-fonts"};
        }
        FontLibrary fonts(places, FontRegistration::standard(), clock);
        fonts.rescan();
        ASSERT_TRUE(spinUntil([&] { return !fonts.scanning(); }));
        // Takes the fixture's google() before the local variable of the same name, declared below,
        // hides it.
        FontManagerState here(fonts, google());
        FontSidebarModel model(here);
        const std::optional<int> google = model.rowOf(FontLibrarySection::of(Kind::google));
        ASSERT_TRUE(google.has_value());
        const Row& row = model.row(*google);
        EXPECT_EQ((row.dot == Dot::green ? u"* "_s : u"o "_s) + row.title + u' ' + QString::number(row.count),
                  example.row);
        EXPECT_TRUE(model.data(model.index(*google), Qt::ToolTipRole).toString().startsWith(u"Google Fonts catalog"));
    }
}

TEST_F(FontManagerSidebar, OnlyTheCurrentSectionsRowLiesOnTheAccentTint)
{
    withTree();
    showWindow(400, 700);
    sidebar().show();
    settle();
    QListView& list = sidebar().list();
    // Rows drawn over white: a row is tinted when its left inset is not.
    const auto tinted = [&] {
        // Starts from an all-white image. The rows are rendered without the window background, so
        // a pixel stays white where a row draws nothing.
        QImage image(list.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        {
            // The painter lives in a block of its own, so it has finished with the image before
            // pixels are read.
            QPainter painter(&image);
            list.viewport()->render(&painter, {}, {}, QWidget::DrawChildren);
        }
        QList<int> found;
        for (int row = 0; row < rows().rowCount(); ++row) {
            const QRect rect = rectOf(row);
            // Six pixels in from the left and halfway down falls in the row's inset, away from
            // dot, chevron and title.
            if (image.pixelColor(rect.left() + 6, rect.center().y()) != QColor(Qt::white))
                found.append(row);
        }
        return found;
    };
    // Comparing the whole list shows both that the current row is tinted and that no other one is.
    EXPECT_EQ(tinted(), QList<int>{rowOf(FontLibrarySection::of(Kind::all))});
    view().select(folder(u"Tree/Sans"_s));
    settle();
    EXPECT_EQ(tinted(), QList<int>{rowOf(folder(u"Tree/Sans"_s))}) << "the subfolder alone, not its parent";
    view().select(FontLibrarySection::of(Kind::google));
    settle();
    EXPECT_EQ(tinted(), QList<int>{rowOf(FontLibrarySection::of(Kind::google))});
}

TEST_F(FontManagerSidebar, TheAddButtonOpensTheAddMenuAndTheBusyBarFollowsTheScan)
{
    scanned();
    showWindow(400, 700);
    sidebar().show();
    settle();
    // isVisible() is true only when the parents are visible too, which is why the sidebar was
    // shown; otherwise this check would hold for the wrong reason.
    EXPECT_FALSE(sidebar().busy().isVisible());
    QTest::mouseClick(&sidebar().addButton(), Qt::LeftButton);
    // The button sets the view's add menu flag, and that is what gets checked here, not a popup.
    EXPECT_TRUE(view().addMenu());
    library().rescan();
    // Read with no wait after the rescan has started, so the bar has to appear at once and stay
    // until the scan is done.
    EXPECT_TRUE(sidebar().busy().isVisible());
    finishScan();
    EXPECT_FALSE(sidebar().busy().isVisible());
}

} // namespace
} // namespace tarnwick::test
