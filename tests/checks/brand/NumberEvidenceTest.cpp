/*
 * Pins three functions that tie a number from a model's JSON answer to the text it was read from.
 * numberText fixes how a number is written, textMentions finds it in a text as digits or as a
 * word, and confirmedNumber accepts a JSON value only if it is a positive number that the text
 * states.
 */
#include "checks/brand/NumberEvidence.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using BrandAnalyzer::confirmedNumber;
using BrandAnalyzer::numberText;
using BrandAnalyzer::textMentions;

TEST(NumberEvidenceTest, NumbersAreWrittenAsWholeDigitsOrInTheGeneralForm)
{
    // Whole numbers keep all their digits; others get six significant ones, so 0.1 + 0.2 is "0.3".
    // A double cannot hold 9007199254740993, so the literal itself is already ...992. At 2^63 a
    // whole number takes the general form too.
    const QList<std::pair<double, QString>> cases{
        {3, u"3"_s},
        {2.5, u"2.5"_s},
        {-4, u"-4"_s},
        {1e20, u"1e+20"_s},
        {12, u"12"_s},
        {0.25, u"0.25"_s},
        {1234567, u"1234567"_s},
        {0.1 + 0.2, u"0.3"_s},
        {1.0 / 3, u"0.333333"_s},
        {-0.0, u"0"_s},
        {9007199254740993.0, u"9007199254740992"_s},
        {9223372036854775808.0, u"9.22337e+18"_s},
    };
    for (const auto& [number, text] : cases)
        EXPECT_EQ(numberText(number), text) << number;
}

TEST(NumberEvidenceTest, ATextMentionsANumberByItsDigitsOrItsWord)
{
    struct Case {
        double number;
        QString text;
        bool mentioned;
    };
    // Digits match only as a complete number: 10 is not found in 110, 105, 2.10 or 2,10, but a
    // decimal comma does for a point. Words must stand alone, so "network" does not give 2 nor
    // "someone" 1. Six is found as a digit but not as a word.
    const QList<Case> cases{
        {10, u"Keep a margin of 10 mm."_s, true},
        {10, u"Keep a margin of 110 mm."_s, false},
        {10, u"A ratio of 2,10 is used."_s, false},
        {10, u"Pages 10-12"_s, true},
        {10, u"Version 2.10"_s, false},
        {10, u"105 mm"_s, false},
        {2.5, u"leave 2.5 % free"_s, true},
        {2.5, u"leave 2,5 % free"_s, true},
        {2.5, u"leave 12.5 % free"_s, false},
        {2.5, u"leave 2x5 % free"_s, false},
        {2.5, u"leave 2.55 % free"_s, false},
        {2, u"never more than two logos"_s, true},
        {2, u"Two logos at most"_s, true},
        {2, u"nejvýše dvě loga"_s, true},
        {2, u"не более ДВУХ логотипов, ДВА максимум"_s, true},
        {2, u"a social network"_s, false},
        {1, u"only a single logo"_s, true},
        {1, u"one logo per page"_s, true},
        {1, u"someone else"_s, false},
        {3, u"ТРИ колонки"_s, true},
        {3, u"tři sloupce"_s, true},
        {4, u"čtyři"_s, true},
        {5, u"pět"_s, true},
        {6, u"six columns"_s, false},
        {6, u"6 columns"_s, true},
        {-4, u"offset -4 px"_s, true},
        {1e20, u"100000000000000000000 and 1e+20"_s, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(textMentions(c.number, c.text), c.mentioned) << c.number << " in " << c.text.toStdString();
}

TEST(NumberEvidenceTest, OnlyAPositiveNumberTheTextStatesIsConfirmed)
{
    const QString text = u"The logo is at least 8 mm and 120 px wide."_s;
    EXPECT_EQ(confirmedNumber(QJsonValue(8), text), 8.0);
    EXPECT_EQ(confirmedNumber(QJsonValue(120.0), text), 120.0);
    EXPECT_FALSE(confirmedNumber(QJsonValue(12), text)) << "not stated";
    // Here and in the next check the text does hold the number, so the value itself is what rules
    // it out.
    EXPECT_FALSE(confirmedNumber(QJsonValue(0), u"0 mm"_s)) << "0 is the model's word for nothing";
    EXPECT_FALSE(confirmedNumber(QJsonValue(-8), u"-8 mm"_s));
    EXPECT_FALSE(confirmedNumber(QJsonValue(u"8"_s), text)) << "a text is not a number";
    EXPECT_FALSE(confirmedNumber(QJsonValue(QJsonArray{8}), text));
    EXPECT_FALSE(confirmedNumber(QJsonValue(), text));
    EXPECT_FALSE(confirmedNumber(QJsonValue(QJsonValue::Undefined), text));
}

} // namespace
} // namespace tarnwick
