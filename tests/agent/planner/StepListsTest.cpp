/*
 * Checks the helpers that search, filter and trim lists of plan steps and lists of kinds, and the
 * one that finds places named in a command. The small builders at the top make steps with just the
 * fields these helpers look at. Searches return an index or no value, filters return a new list,
 * and removals edit the list they are given; the order of what remains is part of each result.
 */
#include "agent/planner/KindLists.h"
#include "agent/planner/PlacesMentioned.h"
#include "agent/planner/StepLists.h"

#include <gtest/gtest.h>

namespace tarnwick::Agent {
namespace {

using VoiceCommand::Place;

Step step(Tool tool, Source source)
{
    Step made(tool);
    made.source = source;
    return made;
}

// Sets only the place and the folder inside it; the source stays as the Step constructor leaves
// it.
Step openStep(Place place, const QString& inside)
{
    Step made(Tool::open);
    made.place = place;
    made.inside = inside;
    return made;
}

Step linkStep(const QString& linkFolder)
{
    Step made = step(Tool::copyLink, Source::previous);
    made.options.linkFolder = linkFolder;
    return made;
}

// Reduces steps to their tools, for checks where the tool alone tells which steps were kept and in
// what order.
QList<Tool> toolsOf(const QList<Step>& steps)
{
    QList<Tool> tools;
    for (const Step& each : steps)
        tools.append(each.tool);
    return tools;
}

TEST(StepListsTest, SearchesFindTheStepTheyName)
{
    // The positions matter, since the checks below name steps by index. createFolders appears
    // twice, at 0 without a source and at 2 taking files, so a search that looked at the tool
    // alone would answer 2.
    const QList<Step> plan{
        step(Tool::createFolders, Source::none),
        step(Tool::move, Source::previous),
        step(Tool::createFolders, Source::previous),
        openStep(Place::current, QStringLiteral("Отчёты")),
        step(Tool::tag, Source::match),
    };
    // A createFolders step that takes files sorts them; it makes no folders of its own.
    EXPECT_EQ(lastFolderCreationIndex(plan), 0);
    EXPECT_EQ(lastFolderCreationIndex({step(Tool::move, Source::match)}), std::nullopt);
    EXPECT_EQ(lastFolderCreationIndex({}), std::nullopt);

    // Creating folders and moving count as having a destination; opening and tagging do not.
    EXPECT_TRUE(hasDestinationTool(plan, 0));
    EXPECT_TRUE(hasDestinationTool(plan, 1));
    EXPECT_FALSE(hasDestinationTool(plan, 3));
    EXPECT_FALSE(hasDestinationTool(plan, 4));

    // The plan's order decides, not the order of the tools asked for: tag is listed first but
    // stands at 4, so the answer is move at 1. An empty list of tools finds nothing.
    EXPECT_EQ(firstStep(plan, {Tool::tag, Tool::move}), 1);
    EXPECT_EQ(firstStep(plan, {Tool::trash}), std::nullopt);
    EXPECT_EQ(firstStep(plan, {}), std::nullopt);

    // The folder is named loosely, as a command says it.
    EXPECT_EQ(firstOpenStep(plan, {QStringLiteral("reports"), QStringLiteral("otchety")}), 3);
    EXPECT_EQ(firstOpenStep(plan, {QStringLiteral("Clients")}), std::nullopt);
}

TEST(StepListsTest, FiltersKeepQualifyingStepsInOrder)
{
    // Each filter looks at something different: the source, a pair of tools, or an option. The
    // qualifying steps are spread among others, so a filter that reordered or stopped early would
    // show.
    const QList<Step> plan{
        step(Tool::untag, Source::match),
        step(Tool::brandCheck, Source::previous),
        linkStep(QString()),
        step(Tool::tag, Source::previous),
        linkStep(QStringLiteral("Clients")),
        step(Tool::preflight, Source::match),
    };
    EXPECT_EQ(toolsOf(matchSourceSteps(plan)), (QList<Tool>{Tool::untag, Tool::preflight}));
    EXPECT_EQ(toolsOf(tagSteps(plan)), (QList<Tool>{Tool::untag, Tool::tag}));
    EXPECT_EQ(toolsOf(checkSteps(plan)), (QList<Tool>{Tool::brandCheck, Tool::preflight}));
    // A link step without a link folder links files, not a folder.
    const QList<Step> links = folderLinkSteps(plan);
    // Asserted because first() on an empty list is undefined.
    ASSERT_EQ(links.size(), 1);
    EXPECT_EQ(links.first().options.linkFolder, QStringLiteral("Clients"));
}

TEST(StepListsTest, RemovalsTakeOnlyQualifyingStepsAndKeepTheOrder)
{
    // An open step is idle when it stays at the current place and names no folder. The next two
    // steps each differ from it in one field, and either difference is enough to keep them.
    const Step idle = openStep(Place::current, QString());
    const Step desktop = openStep(Place::desktop, QString());
    const Step reports = openStep(Place::current, QStringLiteral("Reports"));
    const Step move = step(Tool::move, Source::match);
    const Step extract = step(Tool::extract, Source::previous);
    const Step upscale = step(Tool::upscale, Source::previous);
    const Step trash = step(Tool::trash, Source::previous);

    struct Case {
        const char* name;
        // A plain function pointer lets the removals share one table. removeOpenSteps also takes
        // folder names, so it is checked separately below.
        void (*remove)(QList<Step>&);
        QList<Step> plan;
        QList<Step> kept;
    };
    const QList<Case> cases{
        {"idle open", removeIdleOpenSteps, {idle, desktop, move, idle, reports},
         {desktop, move, reports}},
        {"idle open alone", removeIdleOpenSteps, {idle}, {}},
        {"extract", removeExtractSteps, {extract, move, extract, trash}, {move, trash}},
        {"upscale", removeUpscaleSteps, {move, upscale, extract, upscale}, {move, extract}},
        {"trash", removeTrashSteps, {trash, move, trash, extract}, {move, extract}},
        {"nothing qualifies", removeTrashSteps, {move, extract}, {move, extract}},
    };
    for (const Case& each : cases) {
        // The removal edits its argument, and the table is const, so it works on a copy.
        QList<Step> plan = each.plan;
        each.remove(plan);
        EXPECT_EQ(plan, each.kept) << each.name;
    }

    // Only the "Reports" step goes, matched despite its capital letter. The idle step has no
    // folder name to match, and "Clients" is not among the names given, so both stay.
    QList<Step> plan{reports, idle, move, openStep(Place::desktop, QStringLiteral("Clients"))};
    removeOpenSteps(plan, {QStringLiteral("отчеты"), QStringLiteral("reports")});
    EXPECT_EQ(toolsOf(plan), (QList<Tool>{Tool::open, Tool::move, Tool::open}));
    EXPECT_EQ(plan.first(), idle);
    EXPECT_EQ(plan.last().inside, QStringLiteral("Clients"));
}

TEST(StepListsTest, KindListsSortAndTrim)
{
    EXPECT_EQ(sortedByName({Kind::video, Kind::audio, Kind::archive}),
              (QList<Kind>{Kind::archive, Kind::audio, Kind::video}));
    // This expectation spells out the full set of kinds, so adding a kind means adding it here in
    // its alphabetical place.
    QList<Kind> all(Kind::allCases.cbegin(), Kind::allCases.cend());
    EXPECT_EQ(sortedByName(all),
              (QList<Kind>{Kind::archive, Kind::audio, Kind::code, Kind::design, Kind::document,
                           Kind::file, Kind::folder, Kind::font, Kind::image, Kind::model,
                           Kind::pdf, Kind::psd, Kind::slides, Kind::table, Kind::video}));

    // withoutFolders returns a new list and removeFolderKind changes the one it is given. Both
    // must drop repeated folder entries, not just the first.
    EXPECT_EQ(withoutFolders({Kind::folder, Kind::image, Kind::folder, Kind::pdf}),
              (QList<Kind>{Kind::image, Kind::pdf}));
    QList<Kind> kinds{Kind::folder, Kind::video, Kind::folder};
    removeFolderKind(kinds);
    EXPECT_EQ(kinds, QList<Kind>{Kind::video});

    // With nothing to remove the list stays as it is, its repeated image included. The next call
    // then drops both images, and the font that was never in the list does no harm.
    kinds = {Kind::image, Kind::video, Kind::pdf, Kind::image};
    removeKinds(kinds, {});
    EXPECT_EQ(kinds, (QList<Kind>{Kind::image, Kind::video, Kind::pdf, Kind::image}));
    removeKinds(kinds, {Kind::image, Kind::font});
    EXPECT_EQ(kinds, (QList<Kind>{Kind::video, Kind::pdf}));

    // The kinds to remove come from the step's own match. The result keeps the order of the list
    // being trimmed, not that of the exclusions.
    Step excluding(Tool::copy);
    excluding.match.excludeKinds = {Kind::pdf, Kind::archive};
    kinds = {Kind::pdf, Kind::document, Kind::archive, Kind::image};
    removeExcludedKinds(kinds, excluding);
    EXPECT_EQ(kinds, (QList<Kind>{Kind::document, Kind::image}));
}

TEST(StepListsTest, PlacesMentionedFollowTheListAndSkipCurrentAndDocuments)
{
    const QList<Place> all(Place::allCases.cbegin(), Place::allCases.cend());
    struct Case {
        const char* command;
        QList<Place> among;
        QList<Place> expected;
    };
    // The result follows the order of the places passed in, not of the words: the two commands
    // naming desktop and downloads in opposite order give the same list, and reversing the passed
    // list reverses the result. A place that is mentioned but not passed in is left out, as with
    // the desktop when only downloads is allowed.
    const QList<Case> cases{
        {"скачай на рабочий стол", all, {Place::desktop}},
        {"открой документы", all, {}},
        {"на рабочий стол и в загрузки", all, {Place::desktop, Place::downloads}},
        {"в загрузки и на рабочий стол", all, {Place::desktop, Place::downloads}},
        {"на рабочий стол и в загрузки", {Place::downloads, Place::desktop},
         {Place::downloads, Place::desktop}},
        {"на рабочий стол", {Place::downloads}, {}},
        {"переименуй файлы", all, {}},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(placesMentioned(QString::fromUtf8(each.command), each.among), each.expected)
            << each.command;
    }
}

} // namespace
} // namespace tarnwick::Agent
