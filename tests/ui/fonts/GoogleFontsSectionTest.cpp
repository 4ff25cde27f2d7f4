/*
 * Drives the Google Fonts section, first alone and then inside the font manager window, against a
 * loopback server, and checks the status line, the error label, the rows and the number of
 * catalogue requests. A test registers the server's answers first, because the first call of
 * section() shows the view and that starts the catalogue request. It then spins until google() has
 * stopped loading before it reads the finished state. Category and search live in view(), so they
 * stay in force from one step of a test to the next until they are changed.
 */
#include "GoogleViewFixture.h"

#include "core/theme/ControlInk.h"
#include "ui/fonts/FontCompareView.h"
#include "ui/fonts/FontManagerWindow.h"
#include "ui/kit/ToolEmptyState.h"
#include "ui/kit/ThemeText.h"
#include "ui/meetings/PlainTextButton.h"
#include "ui/menus/ThemedMenu.h"

#include <QFile>

namespace tarnwick::test {
namespace {

using Kind = GoogleFamilyModel::Kind;

class GoogleFontsSection : public GoogleViewTest {
protected:
    // The names are out of alphabetical order, so a sorted list can be told from an unsorted one.
    // "Serifa Plain" has no category but carries "Serif" in its name, which would expose a filter
    // that looked at names.
    QList<Family> families() const
    {
        return {{QStringLiteral("Roboto"), QStringLiteral("Sans Serif"), {QStringLiteral("400")}, {}},
                {QStringLiteral("Roboto Slab"), QStringLiteral("Serif"), {QStringLiteral("400")}, {}},
                {QStringLiteral("Lora"), QStringLiteral("Serif"), {QStringLiteral("400")}, {}},
                {QStringLiteral("Serifa Plain"), QString(), {QStringLiteral("400")}, {}}};
    }
    qsizetype metadataRequests() const { return googleServer.requests("/metadata/fonts").size(); }
    QString status() { return section().status().text(); }
    // Reads the families the model is left with after filtering, not its rows, so unfolded styles
    // would not appear here.
    QStringList shownFamilies()
    {
        QStringList names;
        for (const GoogleFamily& family : rows().families())
            names.append(family.family);
        return names;
    }
    // Opens the picker's menu with a click and chooses the title in it.
    void chooseCategory(const QString& title)
    {
        ThemedPicker& picker = section().categoryPicker();
        QTest::mouseClick(&picker, Qt::LeftButton);
        settle();
        ThemedMenu& menu = ThemedMenu::shared();
        // A fatal assertion leaves this helper but not the test that called it, so the checks
        // after a failed choice still run.
        ASSERT_TRUE(menu.isOpen());
        QStringList offered;
        std::shared_ptr<MenuEntry> chosen;
        for (const auto& entry : menu.levels().front().model->visibleEntries()) {
            offered.append(entry->title);
            if (entry->title == title)
                chosen = entry;
        }
        // The whole menu is compared in order, so a new, missing or moved category fails every
        // test that chooses one.
        EXPECT_EQ(offered, (QStringList{"All categories", "Sans Serif", "Serif", "Display", "Handwriting",
                                        "Monospace"}));
        ASSERT_TRUE(chosen);
        // The first pair of parentheses fetches the entry's action and the second runs it. No
        // click reaches the menu itself, so it is dismissed by hand afterwards.
        chosen->action()();
        menu.dismiss();
        settle();
    }
};

TEST_F(GoogleFontsSection, TheStatusCountsTheFamiliesTheSearchAndTheCategoryLeaveAndSaysWhileTheCatalogueLoads)
{
    LoopbackHttpServer::Answer slow = LoopbackHttpServer::Answer::json(catalogue(families()));
    // The answer is slowed so that the loading state lasts long enough for the next checks to see
    // it.
    slow.pace = std::chrono::milliseconds(2);
    googleServer.answer("/metadata/fonts", slow);
    section();
    ASSERT_TRUE(google().loading()) << "showing the section asks for the catalogue";
    EXPECT_EQ(status(), QStringLiteral("loading catalog…"));
    ASSERT_TRUE(spinUntil([&] { return !google().loading(); }));
    EXPECT_EQ(status(), QStringLiteral("4 families · files download on demand"));
    EXPECT_EQ(shownFamilies(), (QStringList{"Lora", "Roboto", "Roboto Slab", "Serifa Plain"}));

    chooseCategory(QStringLiteral("Serif"));
    EXPECT_EQ(view().googleCategory(), QStringLiteral("Serif"));
    EXPECT_EQ(section().categoryPicker().shownTitle(), QStringLiteral("Serif"));
    // "Roboto" is Sans Serif and "Serifa Plain" has no category, so two of the four remain.
    EXPECT_EQ(shownFamilies(), (QStringList{"Lora", "Roboto Slab"})) << "the category exactly, not a name";
    EXPECT_EQ(status(), QStringLiteral("2 families · files download on demand"));

    // The spaces and capitals must not matter to the search. "Roboto" matches the text too, but
    // the category chosen above still keeps it out.
    view().setQuery(QStringLiteral(" ROBO "));
    settle();
    EXPECT_EQ(shownFamilies(), QStringList{"Roboto Slab"});
    EXPECT_EQ(status(), QStringLiteral("1 families · files download on demand"));

    chooseCategory(QStringLiteral("All categories"));
    // An empty string stands for all categories. The query is still set, so both Roboto families
    // come back but not the other two.
    EXPECT_EQ(view().googleCategory(), QString());
    EXPECT_EQ(shownFamilies(), (QStringList{"Roboto", "Roboto Slab"}));
    view().setQuery(QString());
    settle();
    EXPECT_TRUE(shownFamilies().contains(QStringLiteral("Serifa Plain"))) << "no category: only under all of them";
}

TEST_F(GoogleFontsSection, AFailedLoadShowsItsErrorWithNoFamiliesUntilARefreshBringsTheCatalogue)
{
    // A list holding one element that is not a family makes no catalogue.
    googleServer.answerInTurn("/metadata/fonts",
                              {LoopbackHttpServer::Answer::json(R"({"familyMetadataList":[{"family":"A"},7]})"),
                               LoopbackHttpServer::Answer::json(catalogue(families()))});
    // The first showing uses up the bad answer, which leaves the good one for the Refresh below.
    section();
    ASSERT_TRUE(spinUntil([&] { return !google().loading(); }));
    ASSERT_TRUE(section().error().isVisible());
    EXPECT_EQ(section().error().text(), QStringLiteral("Catalog is empty"));
    EXPECT_EQ(section().error().toolTip(), QStringLiteral("Catalog is empty"));
    EXPECT_EQ(section().error().ink(), Theme::dangerText());
    // The failure appears in its own label while the status goes on counting, here zero.
    EXPECT_EQ(status(), QStringLiteral("0 families · files download on demand"));

    QTest::mouseClick(&section().refreshButton(), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return !google().loading(); }));
    EXPECT_EQ(metadataRequests(), 2);
    EXPECT_FALSE(section().error().isVisible()) << "a load that worked clears it";
    EXPECT_EQ(status(), QStringLiteral("4 families · files download on demand"));
}

TEST_F(GoogleFontsSection, ComingBackWithinSevenDaysAsksNothingAndRefreshAlwaysAsks)
{
    serveCatalogue(families());
    section();
    ASSERT_TRUE(spinUntil([&] { return !google().loading(); }));
    ASSERT_EQ(metadataRequests(), 1);
    // The cache file has to exist before the section is shown again, or the request count below
    // would prove nothing about it.
    ASSERT_TRUE(QFile::exists(googleFolder() + QStringLiteral("/catalog.json")));
    for (int showing = 0; showing < 2; ++showing) {
        section().hide();
        section().show();
        settle();
        EXPECT_FALSE(google().loading());
    }
    EXPECT_EQ(metadataRequests(), 1) << "the cache is fresh";

    // The second click comes while the first load is still running, so the total is the first
    // showing plus one refresh, 2 and not 3.
    QTest::mouseClick(&section().refreshButton(), Qt::LeftButton);
    EXPECT_TRUE(google().loading());
    QTest::mouseClick(&section().refreshButton(), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return !google().loading(); }));
    EXPECT_EQ(metadataRequests(), 2) << "a second Refresh while the first runs changes nothing";
}

TEST_F(GoogleFontsSection, AnUnfoldedFamilyListsItsStylesByWeightUprightFirstKeepingEqualOnesInOrder)
{
    // "x" reads as weight 400 upright, like "400".
    loadCatalogue({{QStringLiteral("Mixed"), QStringLiteral("Serif"),
                    {QStringLiteral("700"), QStringLiteral("300i"), QStringLiteral("400i"), QStringLiteral("x"),
                     QStringLiteral("400"), QStringLiteral("300")},
                    {}}});
    googleServer.answer("/css2*", LoopbackHttpServer::Answer::silence());
    // By way of rows() and list(), rowOf() also builds and shows the section. The row number stays
    // good after unfolding, since the styles are added below it.
    const int at = rowOf(QStringLiteral("Mixed"));
    view().setExpanded({QStringLiteral("Mixed")});
    settle();
    QStringList shown;
    // With one family in the catalogue, whatever follows its row must be one of its styles.
    for (int row = at + 1; row < rows().rowCount(); ++row) {
        ASSERT_EQ(rows().row(row).kind, Kind::style);
        shown.append(rows().row(row).variant);
    }
    // "400" comes before "x" although the list above has them the other way round: catalogue()
    // stores the styles as keys of a QJsonObject, which keeps them sorted, and that is the order
    // that equal styles keep.
    EXPECT_EQ(shown, (QStringList{"300", "300i", "400", "x", "400i", "700"}));
    // The fifth row below the family is "400i", the fifth entry of the list above.
    EXPECT_EQ(rows().data(rows().index(at + 5), Qt::DisplayRole).toString(), QStringLiteral("Italic"));
    EXPECT_TRUE(rows().row(rows().rowCount() - 1).endsItem);
    EXPECT_FALSE(rows().row(at).endsItem) << "the divider closes the styles";
}

class GoogleFontsInWindow : public GoogleViewTest {};

TEST_F(GoogleFontsInWindow, TheGoogleRowShowsTheSectionEvenWithoutAFolderAndTheWindowAsksForTheCatalogue)
{
    serveCatalogue({{QStringLiteral("Lora"), QStringLiteral("Serif"), {QStringLiteral("400")}, {}}});
    googleServer.answer("/css2*", LoopbackHttpServer::Answer::silence());
    // The window under test is a child of the fixture's window, and no layout sizes it, hence the
    // matching resize below.
    auto* shown = new ::tarnwick::FontManagerWindow(state(), library(), google(), &window);
    shown->resize(1100, 700);
    showWindow(1100, 700);
    finishScan();
    ASSERT_TRUE(spinUntil([&] { return !google().loading(); }));
    EXPECT_EQ(googleServer.requests("/metadata/fonts").size(), 1) << "asked as the window appears";
    EXPECT_EQ(shown->content(), &shown->emptyState());

    shown->state().select(FontLibrarySection::of(FontLibrarySection::Kind::google));
    settle();
    EXPECT_EQ(shown->content(), &shown->googleSection());
    EXPECT_EQ(shown->googleSection().list().families().families().size(), 1);
    EXPECT_EQ(googleServer.requests("/metadata/fonts").size(), 1) << "the fresh cache serves the section";

    // The checks follow setMode() and select() without settle(), so the content has to change
    // within the call itself.
    shown->state().setMode(FontManagerState::Mode::compare);
    EXPECT_EQ(shown->content(), &shown->compareView());
    shown->state().setMode(FontManagerState::Mode::grid);
    EXPECT_EQ(shown->content(), &shown->googleSection()) << "the catalogue has one look";
    shown->state().select(FontLibrarySection::of(FontLibrarySection::Kind::all));
    EXPECT_EQ(shown->content(), &shown->emptyState());
    // Deleted here, while the state, library and client it was built with still exist, instead of
    // being left to its parent.
    delete shown;
}

} // namespace
} // namespace tarnwick::test
