/*
 * Checks the rules for sidebar sections: repairing a stored order, moving a section, choosing what
 * each of two pages shows, and the texts shown for a section. Orders are plain lists that go in as
 * arguments and come back as new values, so the tests chain calls without shared state. Expected
 * orders are mostly written as raw words and turned into sections by a helper, which keeps the
 * long tables readable.
 */
#include "core/layout/SidebarSection.h"

#include <gtest/gtest.h>

using namespace tarnwick;

namespace {

using S = SidebarSection;

// Each word must be a known raw value, since the result is dereferenced without a check. Words
// meant to be unknown, such as "bogus", therefore appear only in the stored lists and never in the
// expected ones.
QList<SidebarSection> sections(const QStringList& words)
{
    QList<SidebarSection> result;
    for (const QString& word : words)
        result.append(*SidebarSection::fromRawValue(word));
    return result;
}

} // namespace

TEST(SidebarSectionTest, AStoredOrderIsRepairedIntoACompleteOne)
{
    // The full default order, which is also the result when the stored list holds no word that is
    // known. Matching minds case, so "Pockets" counts as unknown.
    const QStringList all{"pockets", "brand",   "favorites", "volumes",  "system",
                          "share",   "weather", "clocks",    "calendar", "tasks"};
    struct Case {
        const char* label;
        std::optional<QStringList> stored;
        QStringList expected;
    };
    // Stored sections keep their relative order and the missing ones are added. Clocks, calendar
    // and tasks go in behind their predecessor, so a stored weather in third place pulls all three
    // in after it, and a stored clocks pulls calendar and tasks. Other missing sections go to the
    // end. In the last row "bogus" is dropped but the repeated "tasks" stays, which makes eleven
    // entries.
    const Case cases[] = {
        {"nothing stored", std::nullopt, all},
        {"an empty list", QStringList{}, all},
        {"only unknown words", QStringList{"dock", "Pockets"}, all},
        {"two sections", QStringList{"volumes", "pockets"},
         {"volumes", "pockets", "brand", "favorites", "system", "share", "weather", "clocks", "calendar",
          "tasks"}},
        {"newer sections follow weather",
         QStringList{"share", "pockets", "weather", "brand", "favorites", "volumes", "system"},
         {"share", "pockets", "weather", "clocks", "calendar", "tasks", "brand", "favorites", "volumes",
          "system"}},
        {"calendar after clocks when weather is missing",
         QStringList{"clocks", "pockets", "brand", "favorites", "volumes", "system", "share"},
         {"clocks", "calendar", "tasks", "pockets", "brand", "favorites", "volumes", "system", "share",
          "weather"}},
        {"without weather the newer ones go last",
         QStringList{"share", "system", "volumes", "favorites", "brand", "pockets"},
         {"share", "system", "volumes", "favorites", "brand", "pockets", "weather", "clocks", "calendar",
          "tasks"}},
        {"duplicates and unknown words", QStringList{"tasks", "bogus", "tasks", "pockets"},
         {"tasks", "tasks", "pockets", "brand", "favorites", "volumes", "system", "share", "weather",
          "clocks", "calendar"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SidebarSection::order(c.stored), sections(c.expected)) << c.label;
}

TEST(SidebarSectionTest, MovingPutsTheSectionDirectlyBeforeItsTarget)
{
    const QList<SidebarSection> order = SidebarSection::defaultOrder();
    EXPECT_EQ(SidebarSection::move(S::tasks, S::pockets, order),
              sections({"tasks", "pockets", "brand", "favorites", "volumes", "system", "share", "weather",
                        "clocks", "calendar"}));
    // Moving forward shifts the target: volumes stands at index 3, but at 2 once pockets is taken
    // out. Inserting at the old index would put pockets behind volumes instead of before it.
    EXPECT_EQ(SidebarSection::move(S::pockets, S::volumes, order),
              sections({"brand", "favorites", "pockets", "volumes", "system", "share", "weather", "clocks",
                        "calendar", "tasks"}));
    // A section dropped on itself changes nothing, and neither does a move whose section or target
    // is absent from the list, as the partial list shows from both sides.
    EXPECT_EQ(SidebarSection::move(S::share, S::share, order), order);
    const QList<SidebarSection> partial{S::pockets, S::brand};
    EXPECT_EQ(SidebarSection::move(S::tasks, S::pockets, partial), partial);
    EXPECT_EQ(SidebarSection::move(S::pockets, S::tasks, partial), partial);
}

TEST(SidebarSectionTest, EachPageShowsItsOwnSectionsInOrder)
{
    const QList<SidebarSection> order = SidebarSection::defaultOrder();
    const QSet<SidebarSection> sub = SidebarSection::defaultSub();
    // The arguments are the order, the hidden sections, the sections that belong to the sub page,
    // and whether that page is the one asked for. Each section lands on exactly one page here.
    EXPECT_EQ(SidebarSection::visible(order, {}, sub, false),
              (QList<SidebarSection>{S::pockets, S::favorites, S::volumes, S::system, S::share}));
    EXPECT_EQ(SidebarSection::visible(order, {}, sub, true),
              (QList<SidebarSection>{S::brand, S::weather, S::clocks, S::calendar, S::tasks}));
    EXPECT_EQ(SidebarSection::visible(order, {S::share}, sub, false),
              (QList<SidebarSection>{S::pockets, S::favorites, S::volumes, S::system}));
    // Hiding share, which belongs to the main page, must leave the sub page as it was.
    EXPECT_EQ(SidebarSection::visible(order, {S::share}, sub, true),
              SidebarSection::visible(order, {}, sub, true));
    // A section added to the sub set takes its place from the order, not from when it was added,
    // so pockets comes before brand.
    EXPECT_EQ(SidebarSection::visible(order, {}, sub + QSet<SidebarSection>{S::pockets}, true),
              (QList<SidebarSection>{S::pockets, S::brand, S::weather, S::clocks, S::calendar, S::tasks}));
    EXPECT_EQ(SidebarSection::defaultCollapsed(), QSet<SidebarSection>{S::clocks});
}

TEST(SidebarSectionTest, TitlesAndHelpNameNoMacPlaces)
{
    EXPECT_EQ(S(S::clocks).title(), "World Clock");
    EXPECT_EQ(S(S::weather).help(),
              "Degrees and sky now — MET Norway forecast for this computer’s location or a city");
    EXPECT_EQ(S(S::calendar).help(), "Today by the hour — Google or an iCalendar (.ics) calendar "
                                     "(Settings ▸ Meetings); click an event for details");
    // Running over all cases makes a section with an empty title fail here, even when no exact
    // text is checked for it above.
    for (const S::Value section : S::allCases) {
        EXPECT_FALSE(S(section).title().isEmpty());
        EXPECT_FALSE(S(section).help().contains("Mac")) << S(section).rawValue().toStdString();
    }
}
