/*
 * Runs finderTagName over a table of words and expects either the English name of a colour tag or
 * the trimmed word itself. A word is matched by its beginning and without regard to case, so the
 * endings of Russian and Czech adjectives make no difference.
 */
#include "agent/services/TagColourNames.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

TEST(TagColourNamesTest, ColourWordsOfThreeLanguagesNameTheirTag)
{
    // Each row stands alone and their order is free. "ČERVENÁ" and "červenou" share a beginning
    // and give Red, while "dark red" begins with another word and comes back as it is.
    const struct {
        QString word;
        QString tag;
    } cases[]{
        {u" Red\n"_s, u"Red"_s},
        {u"RED"_s, u"Red"_s},
        {u"красную"_s, u"Red"_s},
        {u"červenou"_s, u"Red"_s},
        {u"ČERVENÁ"_s, u"Red"_s},
        {u"оранжевый"_s, u"Orange"_s},
        {u"oranžová"_s, u"Orange"_s},
        {u"жёлтая"_s, u"Yellow"_s},
        {u"желтая"_s, u"Yellow"_s},
        {u"žlutý"_s, u"Yellow"_s},
        {u"зелёный"_s, u"Green"_s},
        {u"zelená"_s, u"Green"_s},
        {u"синий"_s, u"Blue"_s},
        {u"голубой"_s, u"Blue"_s},
        {u"modrá"_s, u"Blue"_s},
        {u"violet"_s, u"Purple"_s},
        {u"фиолетовые"_s, u"Purple"_s},
        {u"пурпурный"_s, u"Purple"_s},
        {u"fialová"_s, u"Purple"_s},
        {u"grey"_s, u"Gray"_s},
        {u"серый"_s, u"Gray"_s},
        {u"šedá"_s, u"Gray"_s},
        // Decomposed letters meet the precomposed stems.
        {u"c\u030Cervena\u0301"_s, u"Red"_s},
        {u"же\u0308лтый"_s, u"Yellow"_s},
        {u"s\u030Ceda\u0301"_s, u"Gray"_s},
        // Only the beginning counts, and any word that begins so maps.
        {u"reddish"_s, u"Red"_s},
        {u"серебристый"_s, u"Gray"_s},
        {u"dark red"_s, u"dark red"_s},
        {u"тёмно-красный"_s, u"тёмно-красный"_s},
        // Other words keep their case and lose only the white space around.
        {u"  Client A \t"_s, u"Client A"_s},
        {u"Важное"_s, u"Важное"_s},
        {u""_s, u""_s},
        {u" \n\t "_s, u""_s},
    };
    // An expectation that fails does not end the loop, and the printed word tells which row it
    // was.
    for (const auto& row : cases)
        EXPECT_EQ(finderTagName(row.word), row.tag) << row.word.toStdString();
}

} // namespace
} // namespace tarnwick::Agent
