/*
 * Checks how the results of a spec check are summed and written out as plain text. Row results are
 * built by hand, so no video is read: small helpers make items, reports and rows, groupSummaries
 * turns the rows into counts per group, and reportText joins rows, extras, warnings and those
 * counts into one string. The texts are compared whole, so a change to a blank line, mark or order
 * of sections shows up here.
 */
#include "checks/specs/GroupSummaries.h"
#include "checks/specs/SpecCheckReport.h"

#include "platform/files/NativePath.h"

#include <gtest/gtest.h>

using namespace tarnwick;
using namespace tarnwick::SpecCheck;
using namespace Qt::StringLiterals;

namespace {

using Preflight::Status;

Preflight::Item item(const QString& name, const QString& value, Status status)
{
    // Every item carries the same section and code, so the tests can tell items apart only by
    // name, value and status. The last three members stay empty.
    return {Preflight::Section::video, u"CODE"_s, name, value, status, {}, {}, {}};
}

Preflight::Report report(const QList<Preflight::Item>& items)
{
    Preflight::Report made;
    made.items = items;
    return made;
}

// A row may be delivered and still have no report, which stands for a check that stopped early.
// The file's URL is derived from the name, so "a" becomes /deliveries/a.mov.
RowResult result(const QString& name, const QString& group, bool delivered,
                 std::optional<Preflight::Report> checked = std::nullopt)
{
    SpecSheet::Row row;
    row.name = name;
    row.group = group;
    return {row, delivered ? std::optional(fileURL(u"/deliveries/"_s + name + u".mov"_s)) : std::nullopt, checked,
            std::nullopt};
}

} // namespace

TEST(SpecCheckReportTest, GroupsAreSummedInTheSheetsOrderThenInTheOrderOfTheirRows)
{
    const QList<RowResult> rows{
        result(u"a"_s, u"TikTok"_s, true, report({item(u"Codec"_s, u"hevc"_s, Status::warn)})),
        result(u"b"_s, u"Stray"_s, false),
        result(u"c"_s, u"TikTok"_s, true, report({item(u"Size"_s, u"9 GB"_s, Status::fail)})),
        result(u"d"_s, u""_s, true),  // delivered, its check stopped before it was measured
        result(u"e"_s, u"Meta"_s, true, report({item(u"Rate"_s, u"25"_s, Status::info)})),
        result(u"f"_s, u"Stray"_s, true, report({})),
        result(u"g"_s, u"TikTok"_s, false),
    };
    // Meta is given twice but summed once, and Unused has no rows and is left out. Stray is not in
    // the given order, so it follows the listed groups, ahead of the unnamed group whose first row
    // comes later.
    const QList<GroupSummary> summaries = groupSummaries(rows, {u"Meta"_s, u"Unused"_s, u"TikTok"_s, u"Meta"_s});
    // The numbers are total, delivered and passing. TikTok has three rows, of which a and c are
    // delivered; a only warns and so passes, c fails, which gives 3, 2, 1. A delivered row without
    // a report, such as d, counts as passing.
    EXPECT_EQ(summaries, (QList<GroupSummary>{
                             {u"Meta"_s, 1, 1, 1},
                             {u"TikTok"_s, 3, 2, 1},
                             {u"Stray"_s, 2, 1, 1},
                             {u""_s, 1, 1, 1},
                         }));
    EXPECT_EQ(summaries.at(1).line(), u"TikTok — 2 of 3 delivered, 1 passing"_s);
    EXPECT_EQ((GroupSummary{u"Social"_s, 5, 3, 2}.line()), u"Social — 3 of 5 delivered, 2 passing"_s);
    EXPECT_TRUE(groupSummaries({}, {u"Meta"_s}).isEmpty());
}

TEST(SpecCheckReportTest, TheSmallestReportHasTheTitleTheFilesAndAFinalLineFeed)
{
    SpecSheet::Row row;
    row.name = u"Spot_A"_s;
    row.line = 3;
    row.group = u"Meta"_s;
    const RowResult passed{row, fileURL(u"/d/Spot_A.mov"_s), report({}), std::nullopt};
    // An empty report earns the tick. With no groups to list, their place still leaves its blank
    // line, hence three line feeds before FILES.
    EXPECT_EQ(reportText({passed}, {}, {}, {}, {}, u"sheet.xlsx"_s, u"/d"_s),
              u"Spec sheet sheet.xlsx — folder /d\n\n\nFILES\n✓ Spot_A  (row 3, Meta)\n"_s);
    EXPECT_EQ(reportText({}, {}, {}, {}, {}, u""_s, u""_s), u"Spec sheet  — folder \n\n\nFILES\n"_s);
}

TEST(SpecCheckReportTest, TheFullReportListsGroupsColumnsWarningsRowsAndExtras)
{
    QList<RowResult> rows{
        result(u"Spot_1920x1080_30s"_s, u"Meta"_s, false),
        result(u"Checked"_s, u"Meta"_s, true, report({item(u"Codec"_s, u"hevc"_s, Status::warn),
                                                        item(u"Rate"_s, u"25"_s, Status::info)})),
        result(u"Failed"_s, u"TikTok"_s, true, report({item(u"Size"_s, u"9 GB"_s, Status::fail)})),
        result(u"Stopped"_s, u"TikTok"_s, true),
        result(u"Informed"_s, u"TikTok"_s, true, report({item(u"Rate"_s, u"25"_s, Status::info)})),
    };
    for (int index = 0; index < rows.size(); ++index)
        rows[index].row.line = index + 2;
    rows[0].row.note = u"hook first"_s;
    // The difference holds the sheet's text first and the file's second, but the report prints
    // them the other way round: “1080x1920” → “1920x1080”.
    const NearMiss miss{u"Spot_1920x1080_30s"_s, {{u"1920x1080"_s, u"1080x1920"_s, u"size"_s}}};
    const QUrl nearFile = fileURL(u"/d/Spot_1080x1920_30s.mp4"_s);
    rows[0].nearMiss = RowResult::FileNearMiss{nearFile, miss};
    const QList<Extra> extras{{nearFile, miss}, {fileURL(u"/d/Other.mov"_s), std::nullopt}};
    const QList<SpecSheet::Warning> warnings{{4, u"Duration"_s, u"“soon” — expected a duration"_s}};
    const QString text = reportText(rows, extras, warnings, {u"Budget"_s, u"Comments 2"_s},
                                    groupSummaries(rows, {u"Meta"_s, u"TikTok"_s}), u"plan.csv"_s, u"/d"_s);
    // Only warnings and failures are listed below a row: Checked shows its codec but not its
    // informational rate. Informed has nothing but such an item and gets the same dot as Stopped,
    // which has no report. Both still count as passing, so TikTok has 2 of its 3.
    EXPECT_EQ(text, u"Spec sheet plan.csv — folder /d\n"
                    u"\n"
                    u"Meta — 1 of 2 delivered, 1 passing\n"
                    u"TikTok — 3 of 3 delivered, 2 passing\n"
                    u"\n"
                    u"COLUMNS NOT CHECKED (not understood): Budget, Comments 2\n"
                    u"\n"
                    u"SHEET\n"
                    u"⚠ Row 4, column “Duration”: “soon” — expected a duration\n"
                    u"\n"
                    u"FILES\n"
                    u"✕ MISSING Spot_1920x1080_30s  (row 2, Meta, note: hook first)\n"
                    u"    missing — Spot_1080x1920_30s.mp4: did you mean “Spot_1920x1080_30s”? Differs: size "
                    u"“1080x1920” → “1920x1080”\n"
                    u"⚠ Checked  (row 3, Meta)\n"
                    u"    Codec: hevc\n"
                    u"✕ Failed  (row 4, TikTok)\n"
                    u"    Size: 9 GB\n"
                    u"· Stopped  (row 5, TikTok)\n"
                    u"· Informed  (row 6, TikTok)\n"
                    u"\n"
                    u"NOT IN THE SHEET\n"
                    u"· Spot_1080x1920_30s.mp4 — did you mean “Spot_1920x1080_30s”? Differs: size “1080x1920” → "
                    u"“1920x1080”\n"
                    u"· Other.mov\n"_s);
}
