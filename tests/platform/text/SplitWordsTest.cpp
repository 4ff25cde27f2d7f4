#include "platform/text/SplitWords.h"

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

using namespace Qt::StringLiterals;

TEST(SplitWordsTest, WordsAreTheRunsOfLettersAndDigits)
{
    const struct {
        QString text;
        QStringList words;
    } cases[] = {
        {u"тёмно-синий"_s, {u"тёмно"_s, u"синий"_s}},
        {u"9:16"_s, {u"9"_s, u"16"_s}},
        {u"brand-guide_2024 final"_s, {u"brand"_s, u"guide"_s, u"2024"_s, u"final"_s}},
        // Letters outside the basic plane are one code point each, not two
        // halves that would split the word.
        {u"  Ünïcode/𝐀𝐁 .. x"_s, {u"Ünïcode"_s, u"𝐀𝐁"_s, u"x"_s}},
        {u"«SALE» — 50%!"_s, {u"SALE"_s, u"50"_s}},
        {u"red  red"_s, {u"red"_s, u"red"_s}},
        {u"-- .."_s, {}},
        {QString(), {}},
    };
    for (const auto& each : cases)
        EXPECT_EQ(splitWords(each.text), each.words) << each.text.toStdString();
}

} // namespace
} // namespace tarnwick
