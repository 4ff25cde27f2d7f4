/*
 * Checks that the full name and glyph count are read from font bytes, with a collection answering
 * for its first font and unusable data giving no value.
 */
#include "fonts/library/FontFacts.h"

#include "support/FontFixtures.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

TEST(FontFactsTest, TheFullNameAndGlyphsOfAFontAndOfACollectionsFirst)
{
    const QByteArray sans = test::dejavu("DejaVuSans.ttf");
    const QByteArray bold = test::dejavu("DejaVuSans-Bold.ttf");
    const QByteArray serif = test::dejavu("DejaVuSerif.ttf");
    if (sans.isEmpty() || bold.isEmpty() || serif.isEmpty())
        GTEST_SKIP() << "fonts-dejavu-core is not installed.";

    const std::optional<FontFacts> plain = fontFacts(sans);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->fullName, u"DejaVu Sans"_s);
    EXPECT_GT(plain->glyphs, 1000);
    ASSERT_TRUE(fontFacts(bold));
    EXPECT_EQ(fontFacts(bold)->fullName, u"DejaVu Sans Bold"_s) << "the full name, not the family";

    // Serif comes first in the collection, so its name and count are expected; the last check
    // shows that the two counts differ and can tell the members apart.
    const std::optional<FontFacts> first = fontFacts(test::collection(serif, sans));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->fullName, u"DejaVu Serif"_s);
    EXPECT_EQ(first->glyphs, fontFacts(serif)->glyphs);
    EXPECT_NE(first->glyphs, plain->glyphs);
}

TEST(FontFactsTest, DataThatIsNoFontGivesNone)
{
    EXPECT_FALSE(fontFacts({}));
    EXPECT_FALSE(fontFacts("not a font at all"));
    // The length is given because the data holds zero bytes, at which a plain C string would end.
    EXPECT_FALSE(fontFacts(QByteArray("ttcf\x00\x01\x00\x00\x00\x00\x00\x01\xff\xff\xff\xff", 16)));
}

} // namespace
} // namespace tarnwick
