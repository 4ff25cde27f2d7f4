/*
 * Pins down the wording that the preflight sheet shows and exports: menu titles, the safe zone
 * line, verdict words, issue headlines, remedies, the report text and the suggested file name.
 * Each test builds plain values in memory, passes them to one free function and compares the
 * returned text exactly or by a fragment. Findings come from the item helper, and most of the rule
 * tables are walked row by row. No state passes from one test to the next, so they can run in any
 * order.
 */
#include "checks/preflight/PreflightSheetTexts.h"

#include "checks/specs/SpecCheckReport.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::PreflightSheetTexts {
namespace {

using Preflight::Section;
using Preflight::Status;

// The name defaults to "Frame rate" under whatever code is given, so a headline containing it
// shows that the text was built from the item's name and not from its code. Value, expected, fix
// and note stay at their defaults.
Preflight::Item item(Section section, const QString& code, Status status, const QString& name = u"Frame rate"_s)
{
    Preflight::Item found;
    found.section = section;
    found.code = code;
    found.name = name;
    found.status = status;
    return found;
}

TEST(PreflightSheetTextsTest, OnlyAProfileEqualToItsBuiltInGoesWithoutTheCustomMark)
{
    // Index 1 needs at least two built-in profiles. The expected titles are built from its name,
    // so the test doesn't depend on which profile stands there.
    const PreflightProfile builtIn = PreflightProfile::builtIns()[1];
    PreflightProfile edited = builtIn;
    // Only the description differs here, while id and name stay those of the built-in. The mark
    // must therefore come from comparing more than the id or the name.
    edited.description += u" (ours)"_s;
    PreflightProfile fresh = PreflightProfile::fromJson(R"({"id": "agency", "name": "Agency"})");
    // The same fields under another id are no built-in either.
    PreflightProfile renamed = builtIn;
    renamed.id = u"copy"_s;
    EXPECT_EQ(profileMenuTitle(builtIn), builtIn.name);
    EXPECT_EQ(profileMenuTitle(edited), builtIn.name + u"  ·  custom"_s);
    EXPECT_EQ(profileMenuTitle(fresh), u"Agency  ·  custom"_s);
    EXPECT_EQ(profileMenuTitle(renamed), builtIn.name + u"  ·  custom"_s);
}

// The two guides differ in nothing but the logo list, so the suffix can only come from that list
// being empty.
TEST(PreflightSheetTextsTest, AGuideWithoutLogoFilesSaysSo)
{
    BrandGuide bare(u"north"_s, u"Northwind"_s);
    BrandGuide logo = bare;
    logo.logoFiles = {u"logo.png"_s};
    EXPECT_EQ(logoMenuTitle(bare), u"Northwind  ·  no logo file"_s);
    EXPECT_EQ(logoMenuTitle(logo), u"Northwind"_s);
}

// A leading "inside " is dropped from the zone's name, so "inside the frame" is shown as "the
// frame". The margins are fractions of the frame: 0.14 becomes 14%, and the equal left and right
// values of 0.06 become a single "sides 6%".
TEST(PreflightSheetTextsTest, TheSafeZoneLineLosesEveryInside)
{
    PreflightProfile::SafeZone named;
    named.name = u"inside the frame"_s;
    named.top = 0.14;
    named.bottom = 0.35;
    named.left = 0.06;
    named.right = 0.06;
    EXPECT_EQ(safeZoneLine(named), u"Safe zone: the frame: top 14% · bottom 35% · sides 6%"_s);
    // All four title margins are equal and an action margin is set as well. The assertions fix
    // only the opening "title safe" and the absence of "inside", and print the whole line on
    // failure because the rest isn't pinned here.
    PreflightProfile::SafeZone even;
    even.name = u"EBU"_s;
    even.top = even.bottom = even.left = even.right = 0.05;
    even.action = 0.035;
    EXPECT_FALSE(safeZoneLine(even).contains(u"inside"_s)) << safeZoneLine(even).toStdString();
    EXPECT_TRUE(safeZoneLine(even).startsWith(u"Safe zone: title safe"_s)) << safeZoneLine(even).toStdString();
}

TEST(PreflightSheetTextsTest, TheVerdictWordFollowsTheMissingFlagThenTheStatus)
{
    // Pass and info share one word and tone. The last two rows set the missing flag on a pass and
    // on a warning, and both must read MISSING in the danger tone, so the flag has to be tested
    // before the status.
    const struct {
        Status status;
        bool missing;
        Verdict verdict;
    } table[] = {
        {Status::pass, false, {u"PASSED"_s, Tone::ok}},     {Status::info, false, {u"PASSED"_s, Tone::ok}},
        {Status::warn, false, {u"WARNING"_s, Tone::warning}}, {Status::fail, false, {u"FAILED"_s, Tone::danger}},
        {Status::pass, true, {u"MISSING"_s, Tone::danger}},   {Status::warn, true, {u"MISSING"_s, Tone::danger}},
    };
    for (const auto& row : table)
        EXPECT_EQ(verdict(row.status, row.missing), row.verdict) << int(row.status) << " " << row.missing;
}

TEST(PreflightSheetTextsTest, TheIssueHeadlineNamesTitlesTheLogoOrTheCheck)
{
    // The last row carries the logo's code in the video section and still gets the general
    // sentence made from the item's name. Section and code must both match before a safe zone
    // sentence is used, and fail or warn then picks between its two forms.
    const struct {
        Preflight::Item item;
        QString headline;
    } table[] = {
        {item(Section::safeZone, u"SAFE_ZONE_LOGO"_s, Status::fail),
         u"The logo enters the zone that gets covered or cropped."_s},
        {item(Section::safeZone, u"SAFE_ZONE_LOGO"_s, Status::warn), u"The logo touches the edge of the safe zone."_s},
        {item(Section::safeZone, u"SAFE_ZONE_TITLES"_s, Status::fail),
         u"Titles enter the zone that gets covered or cropped."_s},
        {item(Section::safeZone, u"SAFE_ZONE_TITLES"_s, Status::warn), u"Titles touch the edge of the safe zone."_s},
        {item(Section::video, u"FPS"_s, Status::fail), u"Frame rate doesn't fit the profile."_s},
        {item(Section::video, u"SAFE_ZONE_LOGO"_s, Status::warn), u"Frame rate needs a look."_s},
    };
    for (const auto& row : table)
        EXPECT_EQ(issueHeadline(row.item), row.headline) << row.item.code.toStdString();
}

// Fix and note are joined by one space, and only when both are there. An empty part must leave no
// space at either end, and two empty parts give an empty text.
TEST(PreflightSheetTextsTest, TheRemedyJoinsTheFixAndTheNoteThatAreThere)
{
    const struct {
        QString fix;
        QString note;
        QString remedy;
    } table[] = {
        {u"Re-export at 25 fps."_s, u""_s, u"Re-export at 25 fps."_s},
        {u"Re-export at 25 fps."_s, u"Drop frames show."_s, u"Re-export at 25 fps. Drop frames show."_s},
        {u""_s, u"Drop frames show."_s, u"Drop frames show."_s},
        {u""_s, u""_s, u""_s},
    };
    for (const auto& row : table) {
        Preflight::Item found = item(Section::video, u"FPS"_s, Status::fail);
        found.fix = row.fix;
        found.note = row.note;
        EXPECT_EQ(remedy(found), row.remedy);
    }
}

TEST(PreflightSheetTextsTest, TheReportTextHasTwoEmptyLinesBetweenBlocksAndOneLineFeedAtTheEnd)
{
    Preflight::Report first;
    first.url = QUrl::fromLocalFile(u"/m/a.mov"_s);
    first.profileName = u"Broadcast"_s;
    first.items = {item(Section::video, u"FPS"_s, Status::fail)};
    // The second report is a copy with another URL, so the order of the two blocks can be told
    // from the file alone.
    Preflight::Report second = first;
    second.url = QUrl::fromLocalFile(u"/m/b.mov"_s);
    // The heading is followed by one empty line, the reports are joined by three line feeds, and
    // one line feed closes the text. With no reports the same parts leave the heading and three
    // line feeds: two after the heading and the closing one.
    EXPECT_EQ(reportText(0, std::nullopt, {}, {}, u"Broadcast"_s, {first, second}),
              u"Preflight — Broadcast\n\n"_s + first.plainText() + u"\n\n\n"_s + second.plainText() + u"\n"_s);
    EXPECT_EQ(reportText(0, std::nullopt, {}, {}, u"Broadcast"_s, {}), u"Preflight — Broadcast\n\n\n"_s);

    SpecCheck::Result result;
    SpecCheck::GroupSummary group;
    group.name = u"Spots"_s;
    result.groups = {group};
    // The expected sheet text comes from the spec check's own function, so its wording can change
    // without breaking this test. What is tested is which of the two texts gets chosen.
    const QString sheetText = SpecCheck::reportText(result.rows, result.extras, result.warnings,
                                                    result.unusedColumns, result.groups, u"plan.csv"_s, u"/m"_s);
    EXPECT_EQ(reportText(1, result, u"plan.csv"_s, u"/m"_s, u"Broadcast"_s, {first}), sheetText)
        << "the sheet's text wins in its mode, whatever the files' reports";
    EXPECT_EQ(reportText(1, std::nullopt, u"plan.csv"_s, u"/m"_s, u"Broadcast"_s, {first}),
              reportText(0, std::nullopt, {}, {}, u"Broadcast"_s, {first}))
        << "without a result the files' text stands";
    // A result is present but the mode is 0, and the files' text is returned. The sheet's text
    // therefore needs both mode 1 and a result.
    EXPECT_EQ(reportText(0, result, u"plan.csv"_s, u"/m"_s, u"Broadcast"_s, {first}),
              reportText(0, std::nullopt, {}, {}, u"Broadcast"_s, {first}));
}

// Only the last extension is cut, so "Spot.v2.final.mov" keeps its inner dots and gives
// "Spot.v2.final report.txt". With two sources, or with none, there is no single name to borrow
// and the general one is used.
TEST(PreflightSheetTextsTest, TheSuggestedNameComesFromALoneSource)
{
    const auto at = [](const char* name) { return QUrl::fromLocalFile(u"/m/"_s + QString::fromLatin1(name)); };
    const struct {
        QList<QUrl> sources;
        QString name;
    } table[] = {
        {{at("clip.mov")}, u"clip report.txt"_s},
        {{at("Spot.v2.final.mov")}, u"Spot.v2.final report.txt"_s},
        {{at("a.mov"), at("b.mov")}, u"Preflight report.txt"_s},
        {{}, u"Preflight report.txt"_s},
    };
    for (const auto& row : table)
        EXPECT_EQ(suggestedReportName(row.sources), row.name);
}

} // namespace
} // namespace tarnwick::PreflightSheetTexts
