/*
 * Checks the chips that sum up a visual search: which ones appear, what they say and in what
 * order. A query is parsed from a phrase or filled in by hand, goes through QuerySummary::chips
 * together with the state of the search, and the chips are mostly compared by their texts alone.
 */
#include "ui/visualsearch/QuerySummary.h"

#include "platform/files/NativePath.h"

#include <QDateTime>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using Chip = QuerySummary::Chip;

QStringList texts(const QList<Chip>& chips)
{
    QStringList made;
    for (const Chip& chip : chips)
        made.append(chip.text);
    return made;
}

// The moment is fixed at noon on 15 June 2025, so a phrase that is read relative to today gives
// the same query on whatever day the tests run.
VisualQuery parse(const QString& phrase)
{
    return VisualQuery(phrase, QDateTime(QDate(2025, 6, 15), QTime(12, 0)));
}

TEST(QuerySummaryTest, EachElementOfTheParsedWordsIsOneChipInTheLinesOrder)
{
    struct Case {
        const char* phrase;
        QStringList chips;
    };
    // The two colour phrases differ only in word order, so a fixed order of colours would fail one
    // of them.
    const Case cases[] = {
        {"2021", {u"year 2021"_s}},
        {"red and blue", {u"red"_s, u"blue"_s}},
        {"blue and red", {u"blue"_s, u"red"_s}},
        {"sea", {u"water body"_s}},
        {"right", {u"right"_s}},
        {"top left", {u"top-left"_s}},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(texts(QuerySummary::chips(parse(QString::fromUtf8(each.phrase)), false, false, std::nullopt, false)),
                  each.chips)
            << each.phrase;
    }
}

TEST(QuerySummaryTest, ATextTermStandsInCurlyQuotesAndAWishForTextAsTextLogo)
{
    VisualQuery query;
    query.textTerms = {u"sale"_s};
    query.wantsText = true;
    const QList<Chip> chips = QuerySummary::chips(query, false, false, std::nullopt, false);
    EXPECT_EQ(texts(chips), (QStringList{u"“sale”"_s, u"text/logo"_s}));
    EXPECT_EQ(chips.first().symbol, u"textformat"_s);
}

TEST(QuerySummaryTest, APictureASimilarFileAndTheModelNameTheirOwnChips)
{
    const QUrl file = fileURL(u"/p/beach day.png"_s);
    struct Case {
        const char* what;
        bool picture;
        bool wordsByModel;
        std::optional<QUrl> similar;
        bool semantic;
        QStringList chips;
    };
    // The description chip depends on what else is given. Beside a picture it needs wordsByModel
    // as well as semantic, as the first two rows show. Without a picture semantic alone brings it,
    // unless a similar file is named.
    const Case cases[] = {
        {"picture with matched words", true, true, std::nullopt, true,
         {u"this picture, or a part of it"_s, u"≈ description"_s}},
        {"picture alone", true, false, std::nullopt, true, {u"this picture, or a part of it"_s}},
        {"the picture wins over a similar file", true, false, file, false, {u"this picture, or a part of it"_s}},
        {"similar, never the description", false, false, file, true, {u"similar to beach day.png"_s}},
        {"words through the model", false, false, std::nullopt, true, {u"≈ description"_s}},
        {"words alone", false, true, std::nullopt, false, {}},
    };
    for (const Case& each : cases)
        EXPECT_EQ(texts(QuerySummary::chips(VisualQuery(), each.picture, each.wordsByModel, each.similar, each.semantic)),
                  each.chips)
            << each.what;
}

} // namespace
} // namespace tarnwick
