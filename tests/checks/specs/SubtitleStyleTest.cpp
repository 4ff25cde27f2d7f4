/*
 * Feeds small tables of SubtitleLooks, keyed by file name, to subtitleStyleItems and checks the
 * item that comes back under the same name. A file is compared with the others whose subtitles
 * text is identical: plate and colour across all of them, size and position only within its own
 * format. Files without a look are left out of the comparison, so a file can end up alone in its
 * group. The expected sentences are spelled out in full, which means that a change of wording in
 * the checked code has to be repeated here.
 */
#include "checks/specs/SubtitleStyle.h"

#include <gtest/gtest.h>

using namespace tarnwick;
using namespace tarnwick::SpecCheck;
using namespace Qt::StringLiterals;

namespace {

using Preflight::Status;

// Spelled as formatText writes them, with the multiplication sign and not the letter x, because
// this text turns up again inside the expected sentences.
const QString kPortrait = u"1080×1920"_s;
const QString kLandscape = u"1920×1080"_s;

// White titles 5 % of the frame high, centred at 85 % from the top.
TitleLook white(double height = 0.05, bool plate = true)
{
    // The order is height, centre from the top, plate, then red, green and blue from 0 to 1. Three
    // ones therefore read as #FFFFFF in the notes.
    return TitleLook{height, 0.85, plate, 1, 1, 1};
}

// The closing true marks a file whose length could be read. Cases with an unknown length build
// SubtitleLooks themselves with 0 frames and false. The default of 16 frames matters only without
// a look, where the count appears in the message.
SubtitleLooks entry(const QString& subtitles, const QString& format, std::optional<TitleLook> look, qsizetype frames = 16)
{
    return SubtitleLooks{subtitles, format, look, frames, true};
}

} // namespace

TEST(SubtitleStyleTest, AFileAloneInItsGroupIsFoundOrMissing)
{
    struct Case {
        const char* what;
        QMap<QString, SubtitleLooks> table;
        QString name;
        QString code;
        Status status;
        QString value;
    };
    // A file without a look gets a warning when its length is known, but only an info when it is
    // not, since nothing was checked. Neither kind serves as a partner for other files, so "a"
    // with a look beside two files without one still counts as the only one. Group names are
    // matched by letter case too: "EN" and "en" never meet, although their heights and plates
    // differ here.
    const QList<Case> cases{
        {"one file with a look", {{u"a"_s, entry(u"EN"_s, kPortrait, white())}}, u"a"_s, u"SPEC_SUBTITLES"_s,
         Status::info, u"found; the only EN file with subtitles — nothing to compare"_s},
        {"one file without", {{u"a"_s, entry(u"EN"_s, kPortrait, std::nullopt, 16)}}, u"a"_s,
         u"SPEC_SUBTITLES_MISSING"_s, Status::warn, u"no subtitles found on 16 frames"_s},
        {"every other file without a look",
         {{u"a"_s, entry(u"EN"_s, kPortrait, white())},
          {u"b"_s, entry(u"EN"_s, kPortrait, std::nullopt)},
          {u"c"_s, entry(u"EN"_s, kLandscape, std::nullopt)}},
         u"a"_s, u"SPEC_SUBTITLES"_s, Status::info, u"found; the only EN file with subtitles — nothing to compare"_s},
        {"groups compare their texts exactly",
         {{u"a"_s, entry(u"EN"_s, kPortrait, white())}, {u"b"_s, entry(u"en"_s, kPortrait, white(0.09, false))}},
         u"b"_s, u"SPEC_SUBTITLES"_s, Status::info, u"found; the only en file with subtitles — nothing to compare"_s},
        {"a file of unknown length is not checked",
         {{u"a"_s, SubtitleLooks{u"EN"_s, kPortrait, std::nullopt, 0, false}},
          {u"b"_s, entry(u"EN"_s, kPortrait, white())}},
         u"a"_s, u"SPEC_SUBTITLES"_s, Status::info, u"not checked — the length could not be read"_s},
        {"and is no look to compare with",
         {{u"a"_s, SubtitleLooks{u"EN"_s, kPortrait, std::nullopt, 0, false}},
          {u"b"_s, entry(u"EN"_s, kPortrait, white())}},
         u"b"_s, u"SPEC_SUBTITLES"_s, Status::info, u"found; the only EN file with subtitles — nothing to compare"_s},
    };
    for (const Case& c : cases) {
        const QMap<QString, Preflight::Item> items = subtitleStyleItems(c.table);
        // Every file gets an item, even one that was not checked. The size is asserted before the
        // lookup because reading a missing key from a const QMap yields a default item, which
        // would only produce confusing mismatches below.
        ASSERT_EQ(items.size(), c.table.size()) << c.what;
        const Preflight::Item& item = items[c.name];
        EXPECT_EQ(item.code, c.code) << c.what;
        EXPECT_EQ(item.status, c.status) << c.what;
        EXPECT_EQ(item.value, c.value) << c.what;
        EXPECT_EQ(item.section, Preflight::Section::subtitles) << c.what;
        EXPECT_EQ(item.name, u"Subtitles"_s) << c.what;
        const QString group = c.table[c.name].subtitles;
        // QString::arg replaces both places of %1 with the one argument, so the group name appears
        // twice. The expected text is the same for all outcomes, including the missing and
        // unchecked ones.
        EXPECT_EQ(item.expected, u"subtitles (%1), same style as the other %1 files"_s.arg(group)) << c.what;
    }
    const QMap<QString, Preflight::Item> missing =
        subtitleStyleItems({{u"a"_s, entry(u"EN"_s, kPortrait, std::nullopt)}});
    EXPECT_EQ(missing[u"a"_s].fix, u"The sheet expects EN subtitles. Check that they are burnt in."_s);
}

TEST(SubtitleStyleTest, TwoFormatsCompareOnlyPlateAndColour)
{
    // With one file per format, each has a partner for plate and colour but none for size and
    // position. The result is a pass, and the note has to say what was left out.
    const QMap<QString, Preflight::Item> items = subtitleStyleItems(
        {{u"tall"_s, entry(u"EN"_s, kPortrait, white(0.04))}, {u"wide"_s, entry(u"EN"_s, kLandscape, white(0.08))}});
    ASSERT_EQ(items.size(), 2);
    // Twice the height, but in another format: no size sentence.
    const Preflight::Item& tall = items[u"tall"_s];
    EXPECT_EQ(tall.code, u"SPEC_SUBTITLES"_s);
    EXPECT_EQ(tall.status, Status::pass);
    EXPECT_EQ(tall.value, u"style matches the other EN files"_s);
    EXPECT_EQ(tall.note, u"Plate and colour compared with all EN files: this file plate, #FFFFFF; others plate, "
                         u"#FFFFFF. Size and position not compared: no other EN file in 1080×1920 — other formats "
                         u"are laid out differently."_s);
    EXPECT_TRUE(tall.fix.isEmpty());
    EXPECT_EQ(items[u"wide"_s].status, Status::pass);
}

TEST(SubtitleStyleTest, OneFileOfThreeWithTallerTitlesMakesEveryOneDiffer)
{
    // For "c" the others are both 0.05 high: 0.065 ÷ 0.05 = 1.3, hence 30% larger. For "a" the
    // others are 0.05 and 0.065, whose upper median is 0.065: 0.05 ÷ 0.065 ≈ 0.77, hence 23%
    // smaller. A file is never part of its own reference, so one odd file makes all three warn.
    const QMap<QString, Preflight::Item> items = subtitleStyleItems({{u"a"_s, entry(u"EN"_s, kPortrait, white(0.05))},
                                                                     {u"b"_s, entry(u"EN"_s, kPortrait, white(0.05))},
                                                                     {u"c"_s, entry(u"EN"_s, kPortrait, white(0.065))}});
    const Preflight::Item& tall = items[u"c"_s];
    EXPECT_EQ(tall.code, u"SPEC_SUBTITLES_STYLE"_s);
    EXPECT_EQ(tall.status, Status::warn);
    EXPECT_EQ(tall.value, u"titles are 30% larger than in the other EN 1080×1920 files"_s);
    EXPECT_EQ(tall.fix, u"Use the same subtitle size and position as the other EN versions of this format, and the "
                        u"same plate and colour as all EN versions."_s);
    EXPECT_EQ(tall.note, u"Plate and colour compared with all EN files: this file plate, #FFFFFF; others plate, "
                         u"#FFFFFF. Size and position compared with the other EN 1080×1920 files: height 6.5% vs 5.0%, "
                         u"centre 85% vs 85% from the top."_s);
    // The typical height of the other two is the taller one's.
    for (const QString& name : {u"a"_s, u"b"_s}) {
        EXPECT_EQ(items[name].status, Status::warn) << name.toStdString();
        EXPECT_EQ(items[name].value, u"titles are 23% smaller than in the other EN 1080×1920 files"_s);
    }
}

TEST(SubtitleStyleTest, APlateAmongFilesWithoutOneIsNamed)
{
    // The landscape file "c" counts for the plate although its format differs. For "a" both others
    // have no plate, so it stands out.
    const QMap<QString, Preflight::Item> items =
        subtitleStyleItems({{u"a"_s, entry(u"EN"_s, kPortrait, white(0.05, true))},
                            {u"b"_s, entry(u"EN"_s, kPortrait, white(0.05, false))},
                            {u"c"_s, entry(u"EN"_s, kLandscape, white(0.05, false))}});
    const Preflight::Item& plated = items[u"a"_s];
    EXPECT_EQ(plated.status, Status::warn);
    EXPECT_EQ(plated.value, u"titles have a background plate, the other EN files don't"_s);
    // Only the start of the note is pinned, because the rest is about size and position, which
    // this test leaves to the one above.
    EXPECT_TRUE(plated.note.startsWith(u"Plate and colour compared with all EN files: this file plate, #FFFFFF; "
                                       u"others no plate, #FFFFFF."_s))
        << plated.note.toStdString();
    // One plated file of the other two is no majority.
    EXPECT_EQ(items[u"b"_s].value, u"style matches the other EN files"_s);
    EXPECT_EQ(items[u"b"_s].status, Status::pass);
}

TEST(SubtitleStyleTest, TheFormatTextCountsAMissingSideAsNought)
{
    EXPECT_EQ(formatText(1080, 1920), u"1080×1920"_s);
    // A missing side still gives a usable text, so files of unknown size have a format to be
    // grouped by.
    EXPECT_EQ(formatText(std::nullopt, 720), u"0×720"_s);
    EXPECT_EQ(formatText(std::nullopt, std::nullopt), u"0×0"_s);
}
