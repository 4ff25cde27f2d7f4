/*
 * Checks how a phrase in Russian or English, together with the current moment, becomes the fields
 * of a VisualQuery: year, colours, aspect, position, label terms, text terms and the wish for
 * text. The main test is a table in which each phrase is compared on all of these fields, so a
 * word claimed by one criterion must also be absent from the others. Smaller tests cover the
 * stored phrase, the position label, the adjective endings and the turn of the year. No asset or
 * index is involved.
 */
#include "search/query/VisualQuery.h"

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

using namespace Qt::StringLiterals;
using H = VisualQuery::Horizontal;
using V = VisualQuery::Vertical;

// Relative years in the table count from here, so "last year" is 2024 and "two years ago" is 2023.
const QDateTime kIn2025(QDate(2025, 6, 15), QTime(12, 0));

// One phrase and the fields it must produce. The rows fill the members by position, so a new
// member has to go at the end or each row must change.
struct ParseCase {
    QString phrase;
    std::optional<qint64> year;
    QStringList colors;
    std::optional<QString> aspect;
    std::optional<H> horizontal;
    std::optional<V> vertical;
    QStringList labels;
    QStringList terms;
    // Last and with a default, so the rows that expect no wish for text can leave it out.
    bool wantsText = false;
};

// Words a criterion has used, and stop words, normally do not reach the text terms. The exceptions
// are deliberate rows: "widescreen" and "leaderboard" set an aspect and stay searchable, and "two
// years ago" sets the year and keeps its three words.
TEST(VisualQueryParseTest, PhrasesBecomeTheirCriteria)
{
    // When a phrase names two sides, a fixed preference decides and not the word order: "справа и
    // слева" says right first but gives left. A word for the centre sets both axes, yet "top
    // center" keeps top instead of middle. "9:16" is recognised as an aspect in the whole phrase
    // and is also split at the colon, which leaves "16" as a term, while the single "9" is
    // dropped.
    const ParseCase cases[] = {
        {u"красная машина в прошлом году"_s, 2024, {u"red"_s}, {}, {}, {}, {u"car"_s}, {}},
        // A written year wins over the words for one.
        {u"sunset 2019 this year"_s, 2019, {}, {}, {}, {}, {u"sunset_sunrise"_s}, {}},
        // The year pattern reads 1900–2099 only; the word still counts as
        // year-like and is dropped.
        {u"2100"_s, {}, {}, {}, {}, {}, {}, {}},
        {u"logo top left"_s, {}, {}, {}, H::left, V::top, {}, {}, true},
        {u"в правом верхнем углу"_s, {}, {}, {}, H::right, V::top, {}, {}},
        {u"справа и слева"_s, {}, {}, {}, H::left, {}, {}, {}},
        {u"в центре"_s, {}, {}, {}, H::center, V::middle, {}, {}},
        {u"top center"_s, {}, {}, {}, H::center, V::top, {}, {}},
        {u"bottom top"_s, {}, {}, {}, {}, V::bottom, {}, {}},
        {u"сторис"_s, {}, {}, u"9:16"_s, {}, {}, {}, {}},
        {u"reels"_s, {}, {}, u"9:16"_s, {}, {}, {}, {}},
        {u"portrait"_s, {}, {}, u"vertical"_s, {}, {}, {}, {}},
        {u"wide banner"_s, {}, {}, u"wide"_s, {}, {}, {u"banner"_s}, {}},
        {u"горы"_s, {}, {}, {}, {}, {}, {u"mountain"_s}, {}},
        // Both "гор" and "город" begin the word; the longer stem wins.
        {u"город"_s, {}, {}, {}, {}, {}, {u"cityscape"_s}, {}},
        {u"фото с собакой"_s, {}, {}, {}, {}, {}, {u"dog"_s}, {}},
        {u"Кот и кошка"_s, {}, {}, {}, {}, {}, {u"cat"_s}, {}},
        {u"dark blue"_s, {}, {u"black"_s, u"blue"_s}, {}, {}, {}, {}, {}},
        {u"тёмно-синий"_s, {}, {u"black"_s, u"blue"_s}, {}, {}, {}, {}, {}},
        {u"greyish"_s, {}, {u"gray"_s}, {}, {}, {}, {}, {}},
        {u"серебристый желтоватый"_s, {}, {u"silver"_s, u"yellow"_s}, {}, {}, {}, {}, {}},
        // "бел" is a colour stem, but "ка" is no adjective ending.
        {u"белка"_s, {}, {}, {}, {}, {}, {}, {u"белка"_s}},
        // "кот" is too short a stem to take four more letters.
        {u"котёнок"_s, {}, {}, {}, {}, {}, {}, {u"котёнок"_s}},
        {u"котята котик"_s, {}, {}, {}, {}, {}, {u"cat"_s}, {u"котята"_s}},
        {u"a b"_s, {}, {}, {}, {}, {}, {}, {}},
        {QString(), {}, {}, {}, {}, {}, {}, {}},
        {u"9:16"_s, {}, {}, u"9:16"_s, {}, {}, {}, {u"16"_s}},
        {u"two years ago"_s, 2023, {}, {}, {}, {}, {}, {u"two"_s, u"years"_s, u"ago"_s}},
        {u"last year"_s, 2024, {}, {}, {}, {}, {}, {}},
        {u"позапрошлого года"_s, 2023, {}, {}, {}, {}, {}, {}},
        {u"этом году"_s, 2025, {}, {}, {}, {}, {}, {}},
        {u"widescreen"_s, {}, {}, u"16:9"_s, {}, {}, {}, {u"widescreen"_s}},
        {u"leaderboard"_s, {}, {}, u"wide"_s, {}, {}, {}, {u"leaderboard"_s}},
        {u"landscape"_s, {}, {}, {}, {}, {}, {}, {}},
        {u"квадратная"_s, {}, {}, u"square"_s, {}, {}, {}, {}},
        {u"горизонтальный"_s, {}, {}, u"horizontal"_s, {}, {}, {}, {}},
        // Inflected stop words go; their short rests are only endings.
        {u"фотографии картинки изображение files searches"_s, {}, {}, {}, {}, {}, {}, {}},
        {u"надписи prices logos"_s, {}, {}, {}, {}, {}, {}, {}, true},
        {u"dogs buses watches"_s, {}, {}, {}, {}, {}, {u"dog"_s, u"bus"_s, u"watch"_s}, {}},
        // Repeated words count once; terms keep the phrase's order.
        {u"Hotel sale hotel"_s, {}, {}, {}, {}, {}, {}, {u"hotel"_s, u"sale"_s}},
        // Root-locale lower-casing: a capital I is an i whatever the language.
        {u"INDIGO"_s, {}, {}, {}, {}, {}, {}, {u"indigo"_s}},
    };
    for (const ParseCase& c : cases) {
        const VisualQuery query(c.phrase, kIn2025);
        // The whole table is one test, so the phrase is attached to each failure to show which row
        // broke.
        SCOPED_TRACE(c.phrase.toStdString());
        EXPECT_EQ(query.year, c.year);
        EXPECT_EQ(query.colors, c.colors);
        EXPECT_EQ(query.aspect, c.aspect);
        EXPECT_EQ(query.horizontal, c.horizontal);
        EXPECT_EQ(query.vertical, c.vertical);
        EXPECT_EQ(query.labelTerms, c.labels);
        EXPECT_EQ(query.textTerms, c.terms);
        EXPECT_EQ(query.wantsText, c.wantsText);
        // No phrase sets the medium, not even one with a word such as "фото". The other tests set
        // this field on the query directly.
        EXPECT_EQ(query.media, VisualQuery::Media::all);
    }
}

TEST(VisualQueryParseTest, RawIsTheTrimmedPhraseAndAnEmptyOneEqualsNoQuery)
{
    // Outer white space goes but the case stays, although the terms themselves are lower-cased.
    EXPECT_EQ(VisualQuery(u"  \n Logo TOP\t"_s, kIn2025).raw, u"Logo TOP"_s);
    // The comparison covers the whole query, so blank input must leave no trace in any compared
    // field.
    EXPECT_EQ(VisualQuery(QString(), kIn2025), VisualQuery());
    EXPECT_EQ(VisualQuery(u" \n"_s, kIn2025), VisualQuery());
}

TEST(VisualQueryParseTest, PositionLabelNamesVerticalThenHorizontal)
{
    // A hyphen appears only when both axes are set. One axis stands alone, and with neither there
    // is no label at all, not an empty string.
    const struct {
        QString phrase;
        std::optional<QString> label;
    } cases[] = {
        {u"logo top left"_s, u"top-left"_s},
        {u"в центре"_s, u"middle-center"_s},
        {u"снизу"_s, u"bottom"_s},
        {u"правее"_s, u"right"_s},
        {u"sale"_s, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VisualQuery(c.phrase, kIn2025).positionLabel(), c.label) << c.phrase.toStdString();
}

TEST(VisualQueryParseTest, InflectionsAppendTheEightEndingsInOrder)
{
    // The stem comes without its ending. The lists are compared in order, so rearranging the
    // endings fails here too.
    EXPECT_EQ(VisualQuery::inflections(u"прав"_s),
              QStringList({u"правый"_s, u"правая"_s, u"правое"_s, u"правом"_s, u"правой"_s, u"правую"_s,
                           u"правые"_s, u"правых"_s}));
}

TEST(VisualQueryParseTest, TheYearFollowsTheCalendarYearOfNow)
{
    // One minute before midnight; adding 120 seconds lands at 00:01 on 1 January 2024. The year
    // must therefore change with the calendar and not after a span of days: last year is 2022
    // before midnight, and this year is 2024 just after it.
    const QDateTime newYearsEve(QDate(2023, 12, 31), QTime(23, 59));
    EXPECT_EQ(VisualQuery(u"прошлогодние"_s, newYearsEve).year, 2022);
    EXPECT_EQ(VisualQuery(u"this year"_s, newYearsEve.addSecs(120)).year, 2024);
}

} // namespace
} // namespace tarnwick
