/*
 * Checks the report as data, as JSON and as plain text. The helpers reportOf and itemIn build
 * small reports in memory, one from statuses and one from sections, so no file is opened. The
 * first cases cover the order of statuses and sections, on which the verdict, the list of present
 * sections and the text layout depend. The later ones compare exact JSON and exact lines, so a
 * change of key order, padding or symbol fails here.
 */
#include "checks/preflight/PreflightReport.h"
#include "checks/preflight/StrictJsonReader.h"
#include "platform/text/Localization.h"
#include "platform/text/PseudoBundle.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::Preflight {
namespace {

// Numbers the items from 1: the size is read before the append, so the first item is "Item 1".
// Only the statuses matter to the cases that use it.
Report reportOf(std::initializer_list<Status> statuses)
{
    Report report;
    for (const Status status : statuses) {
        Item item;
        item.name = QStringLiteral("Item %1").arg(report.items.size() + 1);
        item.status = status;
        report.items.append(item);
    }
    return report;
}

// Failures hide warnings: one fail among two warns reads "FAIL (1 error)" and does not mention the
// warns. Info items leave the verdict at a bare PASS, as does a report without items. The counts
// of one and more check both the singular and the plural.
TEST(PreflightReportTest, TheVerdictNamesTheWorstStatusAndCountsOnlyIt)
{
    const struct {
        std::initializer_list<Status> statuses;
        const char* verdict;
    } table[] = {
        {{}, "PASS"},
        {{Status::info, Status::info}, "PASS"},
        {{Status::pass, Status::warn}, "PASS with 1 warning"},
        {{Status::warn, Status::info, Status::warn, Status::warn}, "PASS with 3 warnings"},
        {{Status::warn, Status::fail, Status::warn}, "FAIL (1 error)"},
        {{Status::fail, Status::fail, Status::pass}, "FAIL (2 errors)"},
    };
    for (const auto& row : table)
        EXPECT_EQ(reportOf(row.statuses).summary(), QString::fromUtf8(row.verdict)) << row.verdict;
}

// PASS and FAIL stay the same in any language, while the counted phrase goes through translation.
// The pseudo bundle marks what it translates, so the marks show exactly where the translated part
// begins and ends.
TEST(PreflightReportTest, UnderThePseudoLanguageOnlyTheCountPhraseIsMarked)
{
    PseudoBundle bundle;
    bundle.install();
    EXPECT_EQ(reportOf({Status::warn}).summary(), "PASS with " + pseudoMarked(QStringLiteral("1 warning")));
    EXPECT_EQ(reportOf({Status::fail}).summary(), "FAIL (" + pseudoMarked(QStringLiteral("1 error")) + ")");
    // Translators belong to the whole application, so this one is taken out again before other
    // cases compare plain wording. The checks above are EXPECTs, so this line is reached even when
    // one of them fails.
    QCoreApplication::removeTranslator(&bundle);
}

// The overall status is the largest one, so the numbers behind the statuses carry meaning: pass 0,
// info 1, warn 2, fail 3. Renumbering them would change verdicts and also the status stored in
// JSON.
TEST(PreflightReportTest, StatusesOrderByTheirNumbersAndOnlyZeroToThreeAreStatuses)
{
    EXPECT_GT(Status::warn, Status::info);
    EXPECT_EQ(reportOf({Status::info, Status::fail, Status::warn}).overallStatus(), Status::fail);
    EXPECT_EQ(reportOf({Status::pass, Status::info}).overallStatus(), Status::info);
    EXPECT_EQ(statusFromNumber(2), Status::warn);
    EXPECT_EQ(statusFromNumber(0), Status::pass);
    // The first numbers outside the range on both sides give nullopt and are not clamped to fail
    // or pass.
    EXPECT_EQ(statusFromNumber(4), std::nullopt);
    EXPECT_EQ(statusFromNumber(-1), std::nullopt);
}

// The titles serve as stored keys as well as headings, so a changed title would no longer be
// recognised in items written before. Lookup takes neither another case nor the enumerator's
// spelling "safeZone".
TEST(PreflightReportTest, SectionsAreThirteenInOrderAndKnownOnlyByTheirExactTitles)
{
    QStringList titles;
    for (const Section section : Section::allCases)
        titles.append(section.rawValue());
    EXPECT_EQ(titles, (QStringList{u"File"_s, u"Video"_s, u"Colour"_s, u"Picture"_s, u"Audio"_s, u"Loudness"_s,
                                   u"Duration"_s, u"Timecode"_s, u"Image"_s, u"Safe zone"_s, u"Subtitles"_s,
                                   u"Delivery sheet"_s, u"Brand"_s}));
    EXPECT_EQ(Section::fromRawValue(u"Safe zone"), Section::safeZone);
    EXPECT_EQ(Section::fromRawValue(u"Delivery sheet"), Section::deliverySheet);
    EXPECT_EQ(Section::fromRawValue(u"safe zone"), std::nullopt);
    EXPECT_EQ(Section::fromRawValue(u"safeZone"), std::nullopt);
}

// Leaves the status at its default, which is pass, along with empty texts. Cases that need more
// set it on the returned item.
Item itemIn(Section section, const QString& code, const QString& name = u"Check"_s)
{
    Item item;
    item.section = section;
    item.code = code;
    item.name = name;
    return item;
}

// The items are added as audio, file, audio, brand. The sections come out as file, audio, brand:
// each once, in canonical order, whatever the order of the items. Within audio, A1 stays ahead of
// A2.
TEST(PreflightReportTest, SectionsPresentFollowTheCanonicalOrderAndItemsOfASectionTheReportsOrder)
{
    Report report;
    EXPECT_TRUE(report.presentSections().isEmpty());
    EXPECT_EQ(report.failCount(), 0);
    EXPECT_EQ(report.warnCount(), 0);
    report.items = {itemIn(Section::audio, u"A1"_s), itemIn(Section::file, u"F1"_s), itemIn(Section::audio, u"A2"_s),
                    itemIn(Section::brand, u"B1"_s)};
    EXPECT_EQ(report.presentSections(), (QList<Section>{Section::file, Section::audio, Section::brand}));
    const QList<Item> audio = report.itemsIn(Section::audio);
    // Asserted, because the two index accesses below would run past the end of a shorter list.
    ASSERT_EQ(audio.size(), 2);
    EXPECT_EQ(audio[0].code, u"A1"_s);
    EXPECT_EQ(audio[1].code, u"A2"_s);
    EXPECT_TRUE(report.itemsIn(Section::video).isEmpty());
}

// The id joins code and name without a separator: 13 characters of "VIDEO_MISSING" and 5 of
// "Video" make 18. The value is not part of it, so an item keeps its id when a new measurement
// changes its text.
TEST(PreflightReportTest, ItemsAreKnownByCodeAndNameAndEqualOnlyInEveryField)
{
    Item first = itemIn(Section::video, u"VIDEO_MISSING"_s, u"Video"_s);
    first.value = u"no video stream"_s;
    EXPECT_EQ(first.id(), u"VIDEO_MISSINGVideo"_s);
    EXPECT_EQ(first.id().size(), 18);
    Item second = first;
    second.value = u"one stream"_s;
    EXPECT_EQ(first.id(), second.id());
    EXPECT_NE(first, second);
}

// Identity and equality are separate here. The id stays the same when only the profile differs,
// which lets a new check of a file take the place of the old one, while equality still notices the
// change.
TEST(PreflightReportTest, ReportsAreKnownByTheirFileAndEqualInOrderProfileAndSnapshot)
{
    Report first;
    first.url = QUrl::fromLocalFile(u"/work/clip.mov"_s);
    first.kind = Kind::video;
    first.profileName = u"Broadcast"_s;
    first.items = {itemIn(Section::file, u"A"_s), itemIn(Section::file, u"B"_s)};

    // The same two items in another order make a different report, since the order of items shows
    // in the output.
    Report swapped = first;
    std::swap(swapped.items[0], swapped.items[1]);
    EXPECT_NE(first, swapped);

    Report otherProfile = first;
    otherProfile.profileName = u"Web"_s;
    EXPECT_EQ(first.id(), otherProfile.id());
    EXPECT_NE(first, otherProfile);

    Report withPicture = first;
    withPicture.safeZone.emplace();
    // Two bytes are enough, as the picture is only compared here and not decoded.
    withPicture.safeZone->jpeg = "\xff\xd8";
    withPicture.safeZone->width = 1920;
    withPicture.safeZone->height = 1080;
    EXPECT_NE(first, withPicture);
    Report samePicture = withPicture;
    EXPECT_EQ(withPicture, samePicture);
    // Both reports have a snapshot of the same picture and size at this point, so the one added
    // box alone makes them differ.
    samePicture.safeZone->boxes.append({QRectF(0.1, 0.1, 0.2, 0.2), true, false});
    EXPECT_NE(withPicture, samePicture);
}

// The whole byte string is compared, which fixes the key order, the compact form and the status as
// a number. An empty note is still written, and it has to be, because reading refuses an item that
// lacks the key.
TEST(PreflightReportTest, AnItemIsWrittenWithItsEightKeysInOrder)
{
    Item item = itemIn(Section::safeZone, u"TITLE_SAFE"_s, u"Titles \"inside\""_s);
    item.value = u"2 boxes\noutside"_s;
    item.status = Status::warn;
    item.expected = u"inside 90%"_s;
    item.fix = u"Move the titles in"_s;
    const QByteArray json = toJson(item);
    // In the raw literal a backslash followed by n is two characters, so this expects the line
    // break in the value to be written as an escape.
    EXPECT_EQ(json, QByteArray(R"({"section":"Safe zone","code":"TITLE_SAFE","name":"Titles \"inside\"",)"
                               R"("value":"2 boxes\noutside","status":2,"expected":"inside 90%",)"
                               R"("fix":"Move the titles in","note":""})"));
    EXPECT_EQ(itemFromJson(json), item);
}

TEST(PreflightReportTest, ReadingAnItemRequiresEveryKeyWithItsTypeAndIgnoresOthers)
{
    // Has every key but the status, which each of the first rows adds in its own form. The later
    // rows spell out the whole object to damage another key.
    const QString complete = uR"("section":"Video","code":"C","name":"N","value":"V","expected":"","fix":"","note":"")"_s;
    const struct {
        QString json;
        bool reads;
        // Matters only for rows that read; rejected rows leave it at its default.
        Status status = Status::pass;
    } table[] = {
        {u"{"_s + complete + u",\"status\":2}"_s, true, Status::warn},
        {u"{"_s + complete + u",\"status\":2.0}"_s, true, Status::warn},
        {u"{"_s + complete + u",\"status\":3,\"extra\":[1]}"_s, true, Status::fail},
        {u"{"_s + complete + u",\"status\":4}"_s, false},
        {u"{"_s + complete + u",\"status\":-1}"_s, false},
        {u"{"_s + complete + u",\"status\":1.5}"_s, false},
        {u"{"_s + complete + u",\"status\":\"warn\"}"_s, false},
        {u"{"_s + complete + u"}"_s, false},
        {uR"({"section":"Video","code":"C","name":"N","value":"V","status":0,"expected":"","fix":""})"_s, false},
        {uR"({"section":"safe zone","code":"C","name":"N","value":"V","status":0,"expected":"","fix":"","note":""})"_s,
         false},
        {uR"({"section":"Video","code":7,"name":"N","value":"V","status":0,"expected":"","fix":"","note":""})"_s, false},
        {uR"({"section":"Video","code":"C","name":"N","value":"V","status":0,"expected":"","fix":"","note":null})"_s,
         false},
        {u"[1]"_s, false},
    };
    // A status has to be a whole number from 0 to 3: 2.0 reads as warn, while 4, -1, 1.5 and
    // "warn" are refused. Unlike in a profile, a null is no substitute for a text here, and
    // neither is a missing key.
    for (const auto& row : table) {
        if (row.reads) {
            EXPECT_EQ(itemFromJson(row.json.toUtf8()).status, row.status) << row.json.toStdString();
        } else {
            EXPECT_THROW(itemFromJson(row.json.toUtf8()), JsonReadError) << row.json.toStdString();
        }
    }
}

TEST(PreflightReportTest, AMissingKeyIsNamedInTheError)
{
    try {
        itemFromJson(R"({"section":"Video","code":"C","name":"N","value":"V","status":0,"expected":"","fix":""})");
        // Reached only when nothing was thrown; without it the case would pass silently for a
        // reader that accepts the item.
        FAIL() << "an item without a note was read";
    } catch (const JsonReadError& error) {
        // Looks for the key in its curly quotes and leaves the rest of the sentence free to
        // change.
        EXPECT_TRUE(error.message().contains(u"“note”"_s)) << error.message().toStdString();
    }
}

// The header shows the file name without its folders, and no blank line follows when there are no
// sections. With an empty profile name the label stays, so the line ends in a space.
TEST(PreflightReportTest, AReportWithoutItemsIsItsHeaderLineAlone)
{
    Report report;
    report.url = QUrl::fromLocalFile(u"/work/out/spot.mov"_s);
    report.profileName = u"TV HD"_s;
    EXPECT_EQ(report.plainText(), u"spot.mov \u2014 PASS \u2014 profile: TV HD"_s);
    report.profileName.clear();
    EXPECT_EQ(report.plainText(), u"spot.mov \u2014 PASS \u2014 profile: "_s);
}

// A line is a symbol, a space, the name padded or cut to 22 units, then the value. "Integrated
// loudness" has 19 units and gets 3 spaces; the 22-unit name touches its value; the 25-unit name
// loses its last three. Sections come in canonical order with a blank line between them, so FILE
// precedes AUDIO although its item was added second.
TEST(PreflightReportTest, TheTextReportListsSectionsInOrderWithTheNameColumnAndContinuationLines)
{
    Report report;
    report.url = QUrl::fromLocalFile(u"/work/out/spot.mov"_s);
    report.profileName = u"TV HD"_s;
    Item loudness = itemIn(Section::audio, u"LOUDNESS"_s, u"Integrated loudness"_s);  // 19 units
    loudness.value = u"-20.1 LUFS"_s;
    loudness.status = Status::fail;
    loudness.expected = u"-23.0 LUFS ±1"_s;
    loudness.fix = u"Normalise the mix"_s;
    loudness.note = u"Track 1"_s;
    Item exact = itemIn(Section::file, u"NAME"_s, u"Twenty-two units name!"_s);  // 22 units
    exact.value = u"ok"_s;
    Item longer = itemIn(Section::audio, u"LONG"_s, u"A name of twenty-five u."_s + u"x"_s);  // 25 units
    longer.value = u"v"_s;
    longer.status = Status::info;
    Item passed = itemIn(Section::audio, u"P"_s, u"Peak"_s);
    passed.value = u"-1.0 dBTP"_s;
    passed.status = Status::warn;
    report.items = {loudness, exact, longer, passed};

    // 2 units for symbol and space plus 22 for the name make 24, which puts the continuation lines
    // exactly under the value.
    const QString pad(24, u' ');
    const QStringList expected{
        u"spot.mov \u2014 FAIL (1 error) \u2014 profile: TV HD"_s,
        QString(),
        u"FILE"_s,
        u"\u2713 Twenty-two units name!ok"_s,
        QString(),
        u"AUDIO"_s,
        u"\u2715 Integrated loudness   -20.1 LUFS"_s,
        pad + u"Expected: -23.0 LUFS ±1"_s,
        pad + u"Fix: Normalise the mix"_s,
        pad + u"Track 1"_s,
        u"\u00B7 A name of twenty-five v"_s,
        u"\u26A0 Peak                  -1.0 dBTP"_s,
    };
    EXPECT_EQ(report.plainText(), expected.join(u'\n'));
    // Whoever appends the text to something else has to add the line break.
    EXPECT_FALSE(report.plainText().endsWith(u'\n'));
}

TEST(PreflightReportTest, SectionTitlesAreWrittenInCapitalsWithTheirSpaces)
{
    Report report;
    // Added in the reverse of the canonical order, so that the last check can tell sorting from
    // mere copying.
    report.items = {itemIn(Section::deliverySheet, u"S"_s), itemIn(Section::safeZone, u"Z"_s)};
    const QStringList lines = report.plainText().split(u'\n');
    EXPECT_TRUE(lines.contains(u"SAFE ZONE"_s));
    EXPECT_TRUE(lines.contains(u"DELIVERY SHEET"_s));
    EXPECT_LT(lines.indexOf(u"SAFE ZONE"_s), lines.indexOf(u"DELIVERY SHEET"_s));
}

// The column is counted in UTF-16 units, and an emoji takes two. After 21 units an emoji would be
// cut in half by the limit of 22, so it is dropped whole and a space fills the gap. After 20 units
// it fits exactly.
TEST(PreflightReportTest, TheNameColumnIsNeverCutInsideACharacter)
{
    const struct {
        QString name;
        QString column;
    } table[] = {
        // An emoji whose first unit is the 22nd: it moves out whole.
        {u"Twenty-one units name"_s + u"\U0001F3AC"_s + u"tail"_s, u"Twenty-one units name "_s},
        // An emoji ending at the 22nd unit stays whole.
        {u"Twenty units in name\U0001F3ACtail"_s, u"Twenty units in name\U0001F3AC"_s},
    };
    for (const auto& row : table) {
        Report report;
        Item item = itemIn(Section::file, u"C"_s, row.name);
        // Marks where the column ends, so that a missing or extra space shows up in the
        // comparison.
        item.value = u"|"_s;
        report.items = {item};
        const QString line = report.plainText().split(u'\n').last();
        EXPECT_EQ(line, u"\u2713 "_s + row.column + u"|"_s) << row.name.toStdString();
        // Half a surrogate pair would make the line invalid UTF-16.
        EXPECT_TRUE(line.isValidUtf16()) << row.name.toStdString();
    }
}

} // namespace
} // namespace tarnwick::Preflight
