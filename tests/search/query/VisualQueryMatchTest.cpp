/*
 * Checks how a VisualQuery judges one VisualAsset held in memory, with no index behind it. Most
 * tests parse a phrase against a fixed moment, build a picture or video with some labels, colours
 * or text boxes, and pass both to match() with a set of name words and a lenient flag. An empty
 * result means the file is dropped; otherwise it carries a score, the reasons shown to the user
 * and perhaps a time. The time suffix and the message for an empty result are tested without an
 * asset.
 */
#include "search/query/VisualQuery.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tarnwick {
namespace {

using namespace Qt::StringLiterals;

// A fixed moment keeps parsing independent of the day the tests run.
const QDateTime kIn2025(QDate(2025, 6, 15), QTime(12, 0));

VisualQuery parsed(const QString& phrase)
{
    return VisualQuery(phrase, kIn2025);
}

// Sets a path and a size and nothing else, so a test adds just the evidence it is about. Without a
// duration the asset counts as an image, and the square default is what lets "2023 square" match
// further down.
VisualAsset picture(qint32 width = 1000, qint32 height = 1000)
{
    VisualAsset asset;
    asset.path = u"/pictures/a.png"_s;
    asset.width = width;
    asset.height = height;
    return asset;
}

// Noon on 1 July is about half a year from either end of the year, so the local time zone cannot
// move the date into another one.
double localTime(int year)
{
    return double(QDateTime(QDate(year, 7, 1), QTime(12, 0)).toSecsSinceEpoch());
}

TEST(VisualQueryMatchTest, AspectsAcceptTheirFileShapesAndMediaIsAlwaysRequired)
{
    // The shapes overlap: 1080x1350 is a ratio of 0.8 and fits both "4:5" and "vertical". They
    // also have limits: 3000x1000 is "wide" but too wide for "16:9", while 500x2000, at 0.25,
    // still passes as "9:16".
    const struct {
        qint32 width;
        qint32 height;
        QString aspect;
        bool fits;
    } cases[] = {
        {1080, 1350, u"vertical"_s, true},  {1080, 1350, u"4:5"_s, true},  {1080, 1350, u"9:16"_s, false},
        {1080, 1920, u"9:16"_s, true},      {1080, 1920, u"vertical"_s, true}, {1080, 1920, u"horizontal"_s, false},
        {3000, 1000, u"horizontal"_s, true}, {3000, 1000, u"wide"_s, true}, {3000, 1000, u"16:9"_s, false},
        {500, 2000, u"9:16"_s, true},       {1920, 1080, u"16:9"_s, true},  {1920, 1080, u"square"_s, false},
    };
    for (const auto& c : cases) {
        // The aspect is set directly on an empty query, so no other criterion can decide the
        // outcome.
        VisualQuery query;
        query.aspect = c.aspect;
        const auto found = query.match(picture(c.width, c.height), {}, false);
        EXPECT_EQ(found.has_value(), c.fits) << c.width << "x" << c.height << " " << c.aspect.toStdString();
        // Aspect alone is no content: a fit scores 1 and names the aspect.
        if (found && c.fits) {
            EXPECT_EQ(found->score, 1);
            EXPECT_EQ(found->reasons, QStringList{c.aspect});
        }
    }

    // The duration is the one difference between this asset and a plain picture, and it is what
    // turns it into a video for the media filter.
    VisualAsset video = picture();
    video.duration = 12;
    // Leniency forgives missing content but not the wrong medium, so both modes must give the same
    // answers.
    for (const bool lenient : {false, true}) {
        VisualQuery images;
        images.media = VisualQuery::Media::images;
        EXPECT_FALSE(images.match(video, {}, lenient)) << lenient;
        EXPECT_TRUE(images.match(picture(), {}, lenient)) << lenient;
        VisualQuery videos;
        videos.media = VisualQuery::Media::videos;
        EXPECT_TRUE(videos.match(video, {}, lenient)) << lenient;
        EXPECT_FALSE(videos.match(picture(), {}, lenient)) << lenient;
    }
}

TEST(VisualQueryMatchTest, AColourNeedsItsSummedShareEvenWhenLenient)
{
    const VisualQuery red = parsed(u"красный"_s);
    // A share of 0.07 is refused and 0.09 accepted, so the threshold lies between them. The score
    // is 0.5 plus the summed share: 0.34 gives 0.84, and 0.05 + 0.04 gives 0.59. Shares are summed
    // by colour name, not by hex value. A share that is NaN must fail the threshold instead of
    // slipping past it.
    const struct {
        QList<VisualAsset::Swatch> swatches;
        std::optional<double> score;
        QStringList reasons;
    } cases[] = {
        {{{u"#FF0000"_s, 0.07, u"red"_s}}, std::nullopt, {}},
        {{{u"#FF0000"_s, 0.34, u"red"_s}, {u"#0000FF"_s, 0.5, u"blue"_s}}, 0.84, {u"red 34%"_s}},
        // Two shades of one colour name add up past the threshold.
        {{{u"#FF0000"_s, 0.05, u"red"_s}, {u"#EE1111"_s, 0.04, u"red"_s}}, 0.59, {u"red 9%"_s}},
        {{{u"#0000FF"_s, 0.9, u"blue"_s}}, std::nullopt, {}},
        {{{u"#FF0000"_s, std::nan(""), u"red"_s}}, std::nullopt, {}},
    };
    for (const auto& c : cases) {
        VisualAsset asset = picture();
        asset.colors = c.swatches;
        for (const bool lenient : {false, true}) {
            const auto found = red.match(asset, {}, lenient);
            // Stops the test on a mismatch, so the expected score below is dereferenced only when
            // it holds a value.
            ASSERT_EQ(found.has_value(), c.score.has_value()) << c.reasons.join(u',').toStdString() << lenient;
            if (found) {
                EXPECT_NEAR(found->score, *c.score, 1e-9);
                EXPECT_EQ(found->reasons, c.reasons);
            }
        }
    }
}

TEST(VisualQueryMatchTest, LabelsMatchByWholeUnderscoreParts)
{
    VisualAsset photo = picture();
    // "waterfall" has the highest confidence on purpose: if "water" matched by prefix, the score
    // would be 0.95 and not the 0.873 of "water_body".
    photo.labels = {{u"waterfall"_s, 0.95}, {u"water_body"_s, 0.873}, {u"night_sky"_s, 0.4}};

    const auto water = parsed(u"water"_s).match(photo, {}, false);
    ASSERT_TRUE(water);
    EXPECT_NEAR(water->score, 0.873, 1e-9);
    // The reason shows the label that matched, not the word typed, with its underscore as a space
    // and 0.873 rounded to 87%.
    EXPECT_EQ(water->reasons, QStringList{u"water body 87%"_s});
    EXPECT_FALSE(water->time);

    const auto sky = parsed(u"небо"_s).match(photo, {}, false);
    ASSERT_TRUE(sky);
    EXPECT_EQ(sky->reasons, QStringList{u"night sky 40%"_s});

    EXPECT_FALSE(parsed(u"car"_s).match(photo, {}, false));
    // The same missing label that drops the file in strict mode becomes a match with score 0 and
    // no reasons in lenient mode. A caller that matches leniently has to decide itself whether
    // such a file is worth keeping.
    const auto lenient = parsed(u"car"_s).match(photo, {}, true);
    ASSERT_TRUE(lenient);
    EXPECT_EQ(lenient->score, 0);
    EXPECT_TRUE(lenient->reasons.isEmpty());

    // The most confident candidate gives the reason, the first of equal ones.
    VisualAsset both = picture();
    // The exact label "water" loses at 0.5, so confidence counts and not closeness to the word.
    // The two at 0.7 tie, and the earlier one in the list is kept.
    both.labels = {{u"water"_s, 0.5}, {u"water_body"_s, 0.7}, {u"deep_water"_s, 0.7}};
    EXPECT_EQ(parsed(u"water"_s).match(both, {}, false)->reasons, QStringList{u"water body 70%"_s});
}

TEST(VisualQueryMatchTest, AVideoLabelCarriesTheTimeItWasSeen)
{
    VisualAsset clip = picture(1920, 1080);
    clip.duration = 120;
    clip.labels = {{u"water_body"_s, 0.873}, {u"sky"_s, 0.6}};
    // Times are seconds into the clip, keyed by the label's name: 65 is shown as 1:05.
    clip.labelTimes = {{u"water_body"_s, 65.0}, {u"sky"_s, 3.0}};

    // "sea" is no label of the clip; it is answered by "water_body".
    const auto found = parsed(u"sea sky"_s).match(clip, {}, false);
    ASSERT_TRUE(found);
    // The earliest sighting does not win: the sky was seen at 3 seconds, yet the match takes the
    // 65 seconds of its first reason.
    EXPECT_EQ(found->reasons, QStringList({u"water body 87% at 1:05"_s, u"sky 60% at 0:03"_s}));
    // The first evidence with a time sets the match's time.
    EXPECT_EQ(found->time, 65.0);
}

TEST(VisualQueryMatchTest, TextOnThePictureCountsInsideThePositionWindow)
{
    VisualAsset poster = picture();
    // Centre (0.2, 0.8): left and, with the origin at the bottom, top.
    poster.text = {{u"SALE"_s, 0.1, 0.75, 0.2, 0.1, std::nullopt}};
    // The words a caller found in the file's name. They produce no "name:" reason while the text
    // on the picture answers the term.
    const QSet<QString> inName{u"sale"_s};

    const auto placed = parsed(u"sale top left"_s).match(poster, inName, false);
    ASSERT_TRUE(placed);
    // The same text gives 1.2 below, where there is neither a position nor a name hit.
    EXPECT_NEAR(placed->score, 1.7, 1e-9);
    EXPECT_EQ(placed->reasons, QStringList{u"“SALE” top-left"_s});

    // The word is in the name too, but a position asks for the picture.
    EXPECT_FALSE(parsed(u"sale bottom right"_s).match(poster, inName, false));
    const auto lenient = parsed(u"sale bottom right"_s).match(poster, inName, true);
    ASSERT_TRUE(lenient);
    EXPECT_EQ(lenient->score, 0);

    const auto anywhere = parsed(u"sale"_s).match(poster, {}, false);
    ASSERT_TRUE(anywhere);
    EXPECT_NEAR(anywhere->score, 1.2, 1e-9);
    EXPECT_EQ(anywhere->reasons, QStringList{u"“SALE”"_s});

    // A hit in the name alone weighs 0.5, less than the 1.2 for text on the picture, and without
    // the name set the same phrase finds nothing.
    const auto byName = parsed(u"hotel"_s).match(poster, {u"hotel"_s}, false);
    ASSERT_TRUE(byName);
    EXPECT_NEAR(byName->score, 0.5, 1e-9);
    EXPECT_EQ(byName->reasons, QStringList{u"name: hotel"_s});
    EXPECT_FALSE(parsed(u"hotel"_s).match(poster, {}, false));

    VisualAsset frame = picture();
    frame.duration = 30;
    // The box matches on one of its words and regardless of case, but the reason quotes its whole
    // text. The last value is the second at which the text was seen.
    frame.text = {{u"Big Sale today"_s, 0.4, 0.1, 0.2, 0.1, 5.0}};
    const auto timed = parsed(u"sale"_s).match(frame, {}, false);
    ASSERT_TRUE(timed);
    EXPECT_EQ(timed->reasons, QStringList{u"“Big Sale today” at 0:05"_s});
    EXPECT_EQ(timed->time, 5.0);
}

TEST(VisualQueryMatchTest, TheWishForTextNeedsABoxInTheWindow)
{
    VisualAsset poster = picture();
    // The centre of this box is (0.1, 0.9), so it lies in the top left window and outside the
    // bottom one.
    poster.text = {{u"ACME"_s, 0.05, 0.85, 0.1, 0.1, std::nullopt}};
    poster.labels = {{u"banner"_s, 0.6}};

    // "logo" is not looked up as a word; it asks for some text in the window. A box there is worth
    // 0.4, whatever it says.
    const auto logo = parsed(u"logo top left"_s).match(poster, {}, false);
    ASSERT_TRUE(logo);
    EXPECT_NEAR(logo->score, 0.4, 1e-9);
    EXPECT_EQ(logo->reasons, QStringList{u"text top-left"_s});

    // With text terms the wish adds its weight but no reason of its own.
    const auto named = parsed(u"logo acme"_s).match(poster, {}, false);
    ASSERT_TRUE(named);
    // 1.2 for the term "acme" plus 0.4 for the wish.
    EXPECT_NEAR(named->score, 1.6, 1e-9);
    EXPECT_EQ(named->reasons, QStringList{u"“ACME”"_s});

    EXPECT_FALSE(parsed(u"logo bottom"_s).match(poster, {}, false));
    // The unmet wish adds nothing here but does not cancel the label either, so the 0.6 of
    // "banner" remains.
    const auto lenient = parsed(u"banner logo bottom"_s).match(poster, {}, true);
    ASSERT_TRUE(lenient);
    EXPECT_NEAR(lenient->score, 0.6, 1e-9);
    EXPECT_EQ(lenient->reasons, QStringList{u"banner 60%"_s});
}

TEST(VisualQueryMatchTest, QueriesWithoutContentScoreOne)
{
    VisualAsset of2023 = picture();
    of2023.created = localTime(2023);
    VisualAsset of2022 = picture();
    of2022.created = localTime(2022);

    const VisualQuery year = parsed(u"2023"_s);
    const auto found = year.match(of2023, {}, false);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->score, 1);
    EXPECT_EQ(found->reasons, QStringList{u"2023"_s});
    EXPECT_FALSE(year.match(of2022, {}, false));
    // A file without a creation time cannot satisfy a year, and an infinite time below is treated
    // the same way.
    EXPECT_FALSE(year.match(picture(), {}, false));
    VisualAsset unreadable = picture();
    unreadable.created = std::numeric_limits<double>::infinity();
    EXPECT_FALSE(year.match(unreadable, {}, false));

    const auto both = parsed(u"2023 square"_s).match(of2023, {}, false);
    ASSERT_TRUE(both);
    EXPECT_EQ(both->reasons, QStringList({u"2023"_s, u"square"_s}));

    VisualQuery images;
    images.media = VisualQuery::Media::images;
    const auto any = images.match(picture(), {}, false);
    ASSERT_TRUE(any);
    // The media filter lets the file through with the base score of 1 but gives no reason, unlike
    // a year or an aspect.
    EXPECT_EQ(any->score, 1);
    EXPECT_TRUE(any->reasons.isEmpty());
}

TEST(VisualQueryMatchTest, TimeSuffixIsMinutesAndSeconds)
{
    const double inf = std::numeric_limits<double>::infinity();
    // Seconds are cut, not rounded, so 65.9 gives 1:05. Minutes are not folded into hours: 4500
    // seconds are 75:00. The bound at 2^63 is exclusive, as that value is itself one too large for
    // a signed 64-bit integer.
    const struct {
        std::optional<double> seconds;
        QString suffix;
    } cases[] = {
        {std::nullopt, QString()},
        {5, u" at 0:05"_s},
        {65.9, u" at 1:05"_s},
        {90, u" at 1:30"_s},
        {4500, u" at 75:00"_s},
        // Values no conversion to 64 bits can hold show nothing.
        {std::nan(""), QString()},
        {inf, QString()},
        {-inf, QString()},
        {1e19, QString()},
        {-1e19, QString()},
        {9223372036854775808.0, QString()},
        // The largest double below 2^63 still fits.
        {9223372036854774784.0, u" at 153722867280912913:04"_s},
    };
    // A failing case without a time prints as -0, which no other row uses.
    for (const auto& c : cases)
        EXPECT_EQ(VisualQuery::timeSuffix(c.seconds), c.suffix) << (c.seconds ? *c.seconds : -0.0);
}

TEST(VisualQueryMatchTest, NumbersThatCannotBeShownLeaveNoPercentage)
{
    const double nan = std::nan("");
    VisualAsset clip = picture();
    clip.duration = 10;
    // Neither value can be shown as a percentage: one is no number, the other far too large for an
    // integer. The label is then named without one, and the NaN time adds no suffix.
    clip.labels = {{u"water"_s, nan}, {u"sky"_s, 1e300}};
    clip.labelTimes = {{u"water"_s, nan}};

    const auto found = parsed(u"water sky"_s).match(clip, {}, true);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->reasons, QStringList({u"water"_s, u"sky"_s}));
    // A score that is no number is no score above 0.
    EXPECT_FALSE(parsed(u"water"_s).match(clip, {}, false));
}

TEST(VisualQueryMatchTest, EmptyResultMessageTellsTooNarrowFromNothingAsked)
{
    const VisualQuery::EmptyResultMessage narrow{
        u"Nothing matches."_s,
        u"No indexed file has all of this — try fewer words, or index the folders where it could be."_s};
    const VisualQuery::EmptyResultMessage nothing{
        u"Nothing to search for in these words."_s,
        u"Describe what’s in the picture — objects, colours, words on it, a year, or a shape like “vertical”."_s};
    // Between them the phrases ask by colour and label, year, wish for text, aspect and plain
    // word. Any one of these is enough to count as something asked.
    for (const QString& phrase : {u"red car"_s, u"2023"_s, u"logo"_s, u"vertical"_s, u"hotel"_s})
        EXPECT_EQ(parsed(phrase).emptyResultMessage(), narrow) << phrase.toStdString();
    // A position and a media filter only narrow a search, so together they still count as nothing
    // to search for.
    VisualQuery videos = parsed(u"top left"_s);
    videos.media = VisualQuery::Media::videos;
    EXPECT_EQ(videos.emptyResultMessage(), nothing);
    EXPECT_EQ(parsed(u"the a"_s).emptyResultMessage(), nothing);
}

} // namespace
} // namespace tarnwick
