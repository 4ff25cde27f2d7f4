/*
 * Checks what the menu and the switches of a font family do to the library, the panes, the
 * clipboard and the file manager. Tests scan the folders, look the family up, act on it directly
 * or through a menu entry, and read the outcome back from the library or the tab. A face counts as
 * active when its file was activated or when it is a system font, and the latter stays on whatever
 * is chosen. Levels and titles follow from this, so families and menus are asked for again after a
 * change.
 */
#include "ui/fonts/FontViewFixture.h"

#include "core/panes/PaneModel.h"
#include "support/FileManagerStandIn.h"
#include "support/PrivateSessionBus.h"
#include "ui/fonts/FamilyActions.h"
#include "ui/menus/MenuModel.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace tarnwick::test {
namespace {

using Level = ActivationSwitch::Level;
using Actions = ::tarnwick::FamilyActions;

class FamilyActions : public FontViewTest {
protected:
    void SetUp() override
    {
        FontViewTest::SetUp();
        // A skip in the base class merely returns from its own SetUp, so it has to be looked for
        // here before the fonts are written.
        if (IsSkipped())
            return;
        // DejaVu Sans of three faces, and a family of system fonts only.
        temp.file("Fonts/DejaVuSans-Oblique.ttf", dejavu("DejaVuSans-Oblique.ttf"));
        const QByteArray math = dejavu("DejaVuMathTeXGyre.ttf");
        if (math.isEmpty())
            GTEST_SKIP() << "fonts-dejavu-extra is not installed.";
        temp.file("System/DejaVuMathTeXGyre.ttf", math);
        // The folder has to be named as a system root before the scan, so that this family is
        // taken for system fonts and not for those of the library's own folders.
        systemRoots = {temp / "System"};
    }
    // Made on first use, so a test can prepare the library and the panes beforehand; later calls
    // give the same object.
    Actions& actions()
    {
        if (!actions_)
            actions_ = std::make_unique<Actions>(view(), state());
        return *actions_;
    }
    // Looks the family up anew for each call, so the level is that of the library as it stands.
    Level level(const QString& name) { return Actions::level(library(), family(name).faces); }
    // Top-level titles as shown; "-" for a separator, ">" before a submenu.
    static QStringList titles(const MenuModel& menu)
    {
        QStringList shown;
        for (const auto& entry : menu.visibleEntries())
            shown.append(entry->kind() == MenuEntry::Kind::separator ? QStringLiteral("-")
                         : entry->kind() == MenuEntry::Kind::submenu ? u'>' + entry->title
                                                                     : entry->title);
        return shown;
    }
    // Builds a new menu at each call, because its titles depend on what is active, favourite or
    // selected at that time.
    std::shared_ptr<MenuModel> menuFor(const QString& name)
    {
        auto menu = std::make_shared<MenuModel>();
        actions().familyMenu(*menu, family(name));
        return menu;
    }
    // Runs the first visible entry with exactly this title. Only the given level is searched: to
    // choose from a submenu, its content is first filled into a model of its own. A title that is
    // not there fails the test.
    static void choose(const MenuModel& menu, const QString& title)
    {
        for (const auto& entry : menu.visibleEntries())
            if (entry->title == title) {
                entry->action()();
                return;
            }
        ADD_FAILURE() << "no entry " << title.toStdString();
    }

private:
    std::unique_ptr<Actions> actions_;
};

TEST_F(FamilyActions, TheLevelAndToggleFollowWhichFacesAreActive)
{
    scanned();
    const FontFamily sans = family(QStringLiteral("DejaVu Sans"));
    ASSERT_EQ(sans.faces.size(), 3);
    EXPECT_EQ(level(QStringLiteral("DejaVu Sans")), Level::off);
    EXPECT_EQ(Actions::toggleTitle(library(), sans.faces), QStringLiteral("Activate family"));

    // One face of three makes the level partial, and the title still offers to activate. The
    // toggle then turns on the two that are missing instead of turning the one off; just a family
    // that is wholly on is turned off.
    library().setActive(true, QList<FontFace>{sans.faces[1]});
    EXPECT_EQ(level(QStringLiteral("DejaVu Sans")), Level::partial);
    EXPECT_EQ(Actions::toggleTitle(library(), sans.faces), QStringLiteral("Activate family"));
    actions().toggleFamily(sans.faces);
    for (const FontFace& face : sans.faces)
        EXPECT_TRUE(library().isActive(face.file)) << face.postScript.toStdString();
    EXPECT_EQ(level(QStringLiteral("DejaVu Sans")), Level::on);
    EXPECT_EQ(Actions::toggleTitle(library(), sans.faces), QStringLiteral("Deactivate family"));
    EXPECT_EQ(titles(*menuFor(QStringLiteral("DejaVu Sans"))).first(), QStringLiteral("Deactivate"));

    actions().toggleFamily(sans.faces);
    for (const FontFace& face : sans.faces)
        EXPECT_FALSE(library().isActive(face.file)) << face.postScript.toStdString();
    // The set of activated files is empty again, so the toggle left no entry behind for any of the
    // three.
    EXPECT_TRUE(library().activated().isEmpty());
}

TEST_F(FamilyActions, AFamilyOfSystemFontsIsOnAndItsDeactivationChangesNothing)
{
    scanned();
    const QString name = QStringLiteral("DejaVu Math TeX Gyre");
    const FontFamily system = family(name);
    ASSERT_EQ(system.faces.size(), 1);
    EXPECT_EQ(level(name), Level::on);
    EXPECT_EQ(Actions::toggleTitle(library(), system.faces), QStringLiteral("Deactivate family"));
    const std::shared_ptr<MenuModel> menu = menuFor(name);
    EXPECT_EQ(titles(*menu).first(), QStringLiteral("Deactivate"));
    // The menu entry and the toggle are both tried, and neither turns the system font off, adds an
    // activated file or leaves an error.
    choose(*menu, QStringLiteral("Deactivate"));
    actions().toggleFamily(system.faces);
    EXPECT_EQ(level(name), Level::on);
    // A system font is on without being listed here; the set holds the files that were turned on
    // through the library.
    EXPECT_TRUE(library().activated().isEmpty());
    EXPECT_TRUE(library().lastError().isEmpty());
    EXPECT_EQ(Actions::level(library(), {}), Level::on) << "no face, nothing inactive";
}

TEST_F(FamilyActions, AFacesSwitchTurnsThatFaceAloneAndLeavesASystemFontOn)
{
    scanned();
    const FontFamily sans = family(QStringLiteral("DejaVu Sans"));
    actions().toggleFace(sans.faces[0]);
    // The set holds local paths while a face holds a URL, hence the conversion. One path shows
    // that the other two faces were left alone.
    EXPECT_EQ(library().activated(), QSet<QString>{sans.faces[0].file.toLocalFile()});
    actions().toggleFace(sans.faces[0]);
    EXPECT_TRUE(library().activated().isEmpty());
    const FontFace& system = family(QStringLiteral("DejaVu Math TeX Gyre")).faces[0];
    actions().toggleFace(system);
    EXPECT_TRUE(library().isActive(system.file));
    EXPECT_TRUE(library().activated().isEmpty());
}

TEST_F(FamilyActions, ShowInPanesMovesTheActiveTabWithHistorySelectsTheRepresentativeAndHidesTheManager)
{
    scanned();
    PaneModel& pane = state().pane(state().activeSide());
    TabModel& tab = *pane.activeTab();
    // The tab starts in another folder and the manager is shown, so that the move, the entry in
    // the history and the hiding can all be seen.
    show(tab, QStringLiteral("Elsewhere"));
    bars().setShowFontManager(true);
    const FontFamily sans = family(QStringLiteral("DejaVu Sans"));
    ASSERT_EQ(sans.representative().file.fileName(), QStringLiteral("DejaVuSans.ttf"));

    actions().showInPanes(sans);
    deliverListings();
    EXPECT_FALSE(bars().showFontManager());
    TabModel& now = *pane.activeTab();
    EXPECT_EQ(now.url(), url(QStringLiteral("Fonts")));
    ASSERT_FALSE(now.backStack().isEmpty());
    EXPECT_EQ(now.backStack().last(), url(QStringLiteral("Elsewhere")));
    // The selection may come after the listing has been delivered, so it is waited for.
    EXPECT_TRUE(spinUntil([&] { return now.selection() == QSet<QUrl>{url(QStringLiteral("Fonts/DejaVuSans.ttf"))}; }));
}

TEST_F(FamilyActions, ShowInPanesSelectsNothingWhenTheRepresentativeLiesInAnotherFolder)
{
    // The family's first face (the lightest) here, its regular face, which
    // stands for it, in a second folder.
    temp.file("Fonts/DejaVuSans-ExtraLight.ttf", dejavu("DejaVuSans-ExtraLight.ttf"));
    temp.file("Other/DejaVuSans.ttf", dejavu("DejaVuSans.ttf"));
    // With this file gone, the regular face exists only in the second folder, so the folder to
    // show and the file to select no longer belong together.
    QFile::remove(temp / "Fonts/DejaVuSans.ttf");
    library().addFolder(fileURL(temp / "Other"));
    scanned();
    const FontFamily sans = family(QStringLiteral("DejaVu Sans"));
    // The two conditions the test rests on: the first face decides which folder is shown, the
    // representative which file would be selected.
    ASSERT_EQ(sans.faces.first().file, url(QStringLiteral("Fonts/DejaVuSans-ExtraLight.ttf")));
    ASSERT_EQ(sans.representative().file, url(QStringLiteral("Other/DejaVuSans.ttf")));
    TabModel& tab = *state().pane(state().activeSide()).activeTab();
    show(tab, QStringLiteral("Elsewhere"));
    actions().showInPanes(sans);
    deliverListings();
    EXPECT_EQ(tab.url(), url(QStringLiteral("Fonts")));
    // A selection could still arrive late, so events get their time before an empty one counts.
    settle();
    EXPECT_TRUE(tab.selection().isEmpty()) << "no file of that name is asked for in the folder shown";
}

TEST_F(FamilyActions, CopyFamilyNameLeavesOnePlainTextItem)
{
    // The old text makes sure that what is read below was put there by the copy.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    Actions::copyFamilyName(QStringLiteral("DejaVu Sans"));
    const QMimeData* held = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->formats(), QStringList{QStringLiteral("text/plain")});
    EXPECT_EQ(held->text(), QStringLiteral("DejaVu Sans"));
}

TEST_F(FamilyActions, RemovingFromACollectionDropsEveryEntryAndAMissingOneStaysMissing)
{
    scanned();
    library().createCollection(QStringLiteral("Work"));
    FontLibraryState doubled = library().state();
    // The state is set directly to get the same name in twice, before and after the other.
    // Removing it has to drop both and keep DejaVu Serif.
    doubled.collections[QStringLiteral("Work")] = {QStringLiteral("DejaVu Sans"), QStringLiteral("DejaVu Serif"),
                                                   QStringLiteral("DejaVu Sans")};
    library().setState(doubled);
    actions().removeFromCollection(QStringLiteral("DejaVu Sans"), QStringLiteral("Work"));
    EXPECT_EQ(library().state().collections.value(QStringLiteral("Work")), QStringList{QStringLiteral("DejaVu Serif")});
    // Read back from the file on disk, so the removal was written without a separate call to save.
    EXPECT_EQ(FontLibraryState::read(stateFile()).state.collections.value(QStringLiteral("Work")),
              QStringList{QStringLiteral("DejaVu Serif")})
        << "saved";
    // The collection does not exist. Looking it up in a way that inserts missing keys would leave
    // an empty one behind.
    actions().removeFromCollection(QStringLiteral("DejaVu Serif"), QStringLiteral("Gone"));
    EXPECT_FALSE(library().state().collections.contains(QStringLiteral("Gone")));
}

TEST_F(FamilyActions, TheMenuOffersCollectionsOnlyWhenThereAreAndRemovalOnlyInsideOne)
{
    scanned();
    const QString sans = QStringLiteral("DejaVu Sans");
    EXPECT_EQ(titles(*menuFor(sans)), (QStringList{"Activate", "Add to Favorites", "-", "Copy Family Name",
                                                    "Reveal in File Manager"}));
    choose(*menuFor(sans), QStringLiteral("Add to Favorites"));
    EXPECT_TRUE(library().state().favorites.contains(sans));

    // Posters is made before Books, against the alphabet, so the order of the submenu tells
    // creation order from sorting.
    library().createCollection(QStringLiteral("Posters"));
    library().createCollection(QStringLiteral("Books"));
    std::shared_ptr<MenuModel> menu = menuFor(sans);
    EXPECT_EQ(titles(*menu), (QStringList{"Activate", "Remove from Favorites", ">Add to Collection", "-",
                                          "Copy Family Name", "Reveal in File Manager"}));
    MenuModel child;
    // The third entry is the submenu, and its content is a function that fills the model it is
    // given.
    menu->visibleEntries()[2]->content()(child);
    EXPECT_EQ(titles(child), (QStringList{"Posters", "Books"})) << "in the order made";
    choose(child, QStringLiteral("Books"));
    EXPECT_EQ(library().state().collections.value(QStringLiteral("Books")), QStringList{sans});

    // The entry for removal depends on the section selected in the view, so the menu is built
    // again after the selection. It stands right after the submenu.
    view().select(FontLibrarySection::ofCollection(QStringLiteral("Books")));
    menu = menuFor(sans);
    EXPECT_EQ(titles(*menu)[3], QStringLiteral("Remove from Books"));
    choose(*menu, QStringLiteral("Remove from Books"));
    EXPECT_TRUE(library().state().collections.value(QStringLiteral("Books")).isEmpty());
}

TEST_F(FamilyActions, TheRevealShowsEveryFacesFileInTheFileManager)
{
    // A bus of its own keeps the call away from a file manager running in the user's session.
    PrivateSessionBus bus;
    if (!bus.start())
        GTEST_SKIP() << "dbus-daemon could not be started; install the dbus package";
    FileManagerStandIn manager;
    QDBusConnection service = bus.connect(QStringLiteral("manager"));
    // The object is registered before the name, so a caller that finds the name also finds
    // something that answers.
    ASSERT_TRUE(service.registerVirtualObject(QStringLiteral("/org/freedesktop/FileManager1"), &manager));
    ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.FileManager1")));
    scanned();
    // Built here and not through actions(), because it needs a connection to the private bus.
    const Actions revealing(view(), state(), bus.connect(QStringLiteral("client")));
    const FontFamily sans = family(QStringLiteral("DejaVu Sans"));
    const std::shared_ptr<MenuModel> menu = std::make_shared<MenuModel>();
    revealing.familyMenu(*menu, sans);
    choose(*menu, QStringLiteral("Reveal in File Manager"));
    ASSERT_TRUE(spinUntil([&] { return !manager.calls.isEmpty(); }));
    QStringList files;
    // The file manager is given encoded URLs. All the faces' files go out in one call, in the
    // order of the faces.
    for (const FontFace& face : sans.faces)
        files.append(QString::fromLatin1(face.file.toEncoded()));
    EXPECT_EQ(manager.calls.first(), files);
    service.unregisterObject(QStringLiteral("/org/freedesktop/FileManager1"));
}

} // namespace
} // namespace tarnwick::test
