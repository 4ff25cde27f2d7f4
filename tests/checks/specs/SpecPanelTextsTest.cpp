/*
 * Checks the wording and colours that a panel shows for a finished spec check. Rows, reports and
 * results are put together by hand, and each function in SpecPanelTexts is compared with the exact
 * text or tone it should give, so no file is opened. Several tests walk through a table of cases,
 * where each case changes one thing about a common starting row.
 */
#include "checks/specs/SpecPanelTexts.h"

#include <gtest/gtest.h>

using namespace tarnwick;
using namespace Qt::StringLiterals;
using PreflightSheetTexts::Tone;

namespace {

// The common starting row asks for nothing beyond its vendors, so its detail line is "Row 7 ·
// Social · Meta, TikTok". Whatever a case adds shows up after that.
SpecSheet::Row row(const QString& name)
{
    SpecSheet::Row made;
    made.line = 7;
    made.group = u"Social"_s;
    made.name = name;
    made.vendors = {u"Meta"_s, u"TikTok"_s};
    return made;
}

// The file name is given apart from the row's name, so a test can let the two differ and see which
// one a text uses.
Preflight::Report reportOf(const QString& file, QList<Preflight::Item> items)
{
    Preflight::Report report;
    report.url = QUrl::fromLocalFile(u"/d/"_s + file);
    report.kind = Preflight::Kind::video;
    report.items = std::move(items);
    return report;
}

Preflight::Item item(const QString& name, const QString& value, Preflight::Status status)
{
    Preflight::Item made;
    // The code is the name in capitals, so items with different names also have different codes.
    made.code = name.toUpper();
    made.name = name;
    made.value = value;
    made.status = status;
    return made;
}

// The row always has a file, named after it with .mp4. The report is optional, because a file can
// be found and never checked.
SpecCheck::RowResult matched(const QString& name, std::optional<Preflight::Report> report)
{
    SpecCheck::RowResult result{.row = row(name), .file = QUrl::fromLocalFile(u"/d/"_s + name + u".mp4"_s),
                                .report = std::move(report), .nearMiss = std::nullopt};
    return result;
}

} // namespace

TEST(SpecPanelTextsTest, TheNotesCountWhatTheSheetReaderCouldNotUse)
{
    struct Case {
        QStringList columns;
        QString caption;
        QString text;
    };
    // One column and two are enough to see the caption change from COLUMN to COLUMNS and the text
    // from "it" to "them".
    const Case cases[] = {
        {{u"Notes"_s}, u"SHEET / 1 COLUMN NOT CHECKED"_s, u"“Notes” — not understood, so nothing in it is checked."_s},
        {{u"A"_s, u"B"_s},
         u"SHEET / 2 COLUMNS NOT CHECKED"_s,
         u"“A”, “B” — not understood, so nothing in them is checked."_s},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SpecPanelTexts::unusedColumnsCaption(c.columns.size()), c.caption);
        EXPECT_EQ(SpecPanelTexts::unusedColumnsText(c.columns), c.text);
    }
    EXPECT_EQ(SpecPanelTexts::unreadableCellsCaption(1), u"SHEET / 1 UNREADABLE CELL"_s);
    EXPECT_EQ(SpecPanelTexts::unreadableCellsCaption(3), u"SHEET / 3 UNREADABLE CELLS"_s);
}

TEST(SpecPanelTextsTest, ASectionsDotIsGreenOnlyWhenEveryRowPassesAndRedWhileOneIsMissing)
{
    struct Case {
        int total, delivered, passing;
        Tone tone;
    };
    const Case cases[] = {
        {0, 0, 0, Tone::ok},       // nothing asked, nothing wrong
        {3, 3, 3, Tone::ok},
        {3, 3, 2, Tone::warning},  // all delivered, not all passing
        {3, 2, 2, Tone::danger},   // a deliverable missing though the rest pass
        {3, 0, 0, Tone::danger},
    };
    // A missing file outweighs everything else: with 3 asked for, 2 delivered and 2 passing, the
    // tone is danger although each delivered file passes. Only when all are delivered does the
    // passing count decide between ok and warning.
    for (const Case& c : cases)
        EXPECT_EQ(SpecPanelTexts::dotTone({u"Social"_s, c.total, c.delivered, c.passing}), c.tone)
            << c.total << " " << c.delivered << " " << c.passing;
}

TEST(SpecPanelTextsTest, TheDetailLineNamesTheRowAndWhatItAsksFor)
{
    struct Case {
        const char* what;
        // Changes a fresh copy of the starting row, so a case states only what sets it apart.
        std::function<void(SpecSheet::Row&)> change;
        QString detail;
    };
    const Case cases[] = {
        {"nothing asked ends after the vendors", [](SpecSheet::Row&) {}, u"Row 7 · Social · Meta, TikTok"_s},
        {"a range", [](SpecSheet::Row& r) { r.duration = SpecSheet::SecondsRange{10, 30}; },
         u"Row 7 · Social · Meta, TikTok · 10–30 s"_s},
        {"one length", [](SpecSheet::Row& r) { r.duration = SpecSheet::SecondsRange{30, 30}; },
         u"Row 7 · Social · Meta, TikTok · 30 s"_s},
        {"frame-rate numbers snap", [](SpecSheet::Row& r) { r.duration = SpecSheet::SecondsRange{23.98, 29.970}; },
         u"Row 7 · Social · Meta, TikTok · 23.976–29.97 s"_s},
        {"a width alone is no size", [](SpecSheet::Row& r) { r.width = 1920; }, u"Row 7 · Social · Meta, TikTok"_s},
        {"both sides", [](SpecSheet::Row& r) { r.width = 1080, r.height = 1920; },
         u"Row 7 · Social · Meta, TikTok · 1080×1920"_s},
        {"no logo part when false", [](SpecSheet::Row& r) { r.logoTopLeft = false; },
         u"Row 7 · Social · Meta, TikTok"_s},
        {"every part in order",
         [](SpecSheet::Row& r) {
             // Both ends of the range are equal, so a single length is printed, 15 s rather than
             // 15–15 s.
             r.duration = SpecSheet::SecondsRange{15, 15};
             r.width = 1920;
             r.height = 1080;
             // Megabytes are counted in millions of bytes, so 50,000,000 prints as 50 MB.
             r.maxBytes = 50'000'000;
             r.subtitles = u"EN"_s;
             r.logoTopLeft = true;
         },
         u"Row 7 · Social · Meta, TikTok · 15 s · 1920×1080 · ≤ 50 MB · EN · logo top-left"_s},
        {"the separators stand without group and vendors",
         [](SpecSheet::Row& r) {
             // Empty parts keep their place: the separators on both sides of the group remain, and
             // the line ends in a space.
             r.group.clear();
             r.vendors.clear();
         },
         u"Row 7 ·  · "_s},
    };
    for (const Case& c : cases) {
        SpecSheet::Row shown = row(u"Spot_A"_s);
        c.change(shown);
        EXPECT_EQ(SpecPanelTexts::detailLine(shown), c.detail) << c.what;
    }
}

TEST(SpecPanelTextsTest, ProblemLinesShowOnlyForAWarningOrFailingRow)
{
    // This row has no file, only one with a similar name. The list of differences is empty, so the
    // text is checked only from its start up to the question.
    SpecCheck::RowResult missing{.row = row(u"Spot_B"_s), .file = std::nullopt, .report = std::nullopt,
                                 .nearMiss = SpecCheck::RowResult::FileNearMiss{
                                     QUrl::fromLocalFile(u"/d/Spot_B_v2.mp4"_s),
                                     SpecCheck::NearMiss{u"Spot_B"_s, {}}}};
    EXPECT_TRUE(SpecPanelTexts::problemsText(missing).startsWith(u"missing — Spot_B_v2.mp4: did you mean “Spot_B”?"_s))
        << SpecPanelTexts::problemsText(missing).toStdString();
    // A file without a report has no problem to tell, and neither has one whose items all pass;
    // both give an empty text.
    EXPECT_EQ(SpecPanelTexts::problemsText(matched(u"Spot_A"_s, std::nullopt)), QString()) << "not checked: info";
    const Preflight::Item passing = item(u"Codec"_s, u"H.264"_s, Preflight::Status::pass);
    EXPECT_EQ(SpecPanelTexts::problemsText(matched(u"Spot_A"_s, reportOf(u"Spot_A.mp4"_s, {passing}))), QString());
    // The passing item stands between the failure and the warning, to show that it is skipped
    // while the other two keep their order.
    const SpecCheck::RowResult failing = matched(
        u"Spot_A"_s, reportOf(u"Spot_A.mp4"_s, {item(u"Size"_s, u"320×180"_s, Preflight::Status::fail), passing,
                                                item(u"Length"_s, u"1 s"_s, Preflight::Status::warn)}));
    EXPECT_EQ(SpecPanelTexts::problemsText(failing), u"Size: 320×180\nLength: 1 s"_s);
}

TEST(SpecPanelTextsTest, TheFootnoteCountsTheRowsWithAFileAndRoundsTheSeconds)
{
    SpecCheck::Result result;
    // Spot_A has a file and Spot_B has none, so the count is one. Neither has a report, which
    // shows that the count goes by files and not by finished checks.
    result.rows = {matched(u"Spot_A"_s, std::nullopt),
                   SpecCheck::RowResult{.row = row(u"Spot_B"_s), .file = std::nullopt, .report = std::nullopt,
                                        .nearMiss = std::nullopt}};
    result.seconds = 2.6;
    EXPECT_EQ(SpecPanelTexts::footnote(result), u"1 file checked in 3 s"_s);
    // One file taken by two rows counts twice.
    result.rows.append(matched(u"Spot_A"_s, std::nullopt));
    // The seconds are rounded to the nearest whole number: 2.6 became 3 above, and 0.4 becomes 0
    // here.
    result.seconds = 0.4;
    EXPECT_EQ(SpecPanelTexts::footnote(result), u"2 files checked in 0 s"_s);
}

TEST(SpecPanelTextsTest, TheOpenedRowIsTheFirstOfItsNameAndOnlyWithAReport)
{
    SpecCheck::Result result;
    // Two rows share the name Spot_A, and their reports carry different files, so it is clear
    // which of the two was picked.
    result.rows = {matched(u"Spot_A"_s, reportOf(u"first.mp4"_s, {})),
                   matched(u"Spot_A"_s, reportOf(u"second.mp4"_s, {})), matched(u"Spot_C"_s, std::nullopt),
                   SpecCheck::RowResult{.row = row(u"Spot_B"_s), .file = std::nullopt, .report = std::nullopt,
                                        .nearMiss = std::nullopt}};
    const SpecCheck::RowResult* opened = SpecPanelTexts::opened(result, u"Spot_A"_s);
    ASSERT_NE(opened, nullptr);
    // The addresses are compared because the pointer leads into the result's own rows, so it holds
    // only while the result stays alive and unchanged.
    EXPECT_EQ(opened, &result.rows[0]);
    // The caption comes from the row's file, Spot_A.mp4, and not from the report, whose file is
    // first.mp4.
    EXPECT_EQ(SpecPanelTexts::fileCaption(*opened), u"FILE / Spot_A.mp4"_s);
    EXPECT_EQ(SpecPanelTexts::opened(result, u"Spot_C"_s), nullptr) << "matched, never checked";
    EXPECT_EQ(SpecPanelTexts::opened(result, u"Spot_B"_s), nullptr) << "missing";
    EXPECT_EQ(SpecPanelTexts::opened(result, u"Nowhere"_s), nullptr);
    // With no row chosen there is nothing to open.
    EXPECT_EQ(SpecPanelTexts::opened(result, std::nullopt), nullptr);
    // Without a file the caption falls back to the row's name, which has no extension.
    EXPECT_EQ(SpecPanelTexts::fileCaption(result.rows[3]), u"FILE / Spot_B"_s);
}
