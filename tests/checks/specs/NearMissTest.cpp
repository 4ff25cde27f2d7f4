/*
 * Checks the search for a sheet row whose name almost equals a file's name, and the wording of the
 * suggestion made from it. tokens cuts a name into folded parts, tokenKind says what sort of
 * difference two parts make, and editDistance measures whole names. nearMiss gives the row with
 * its differing tokens, or nothing, and suggestion turns that into a question for the user. The
 * file's name comes first in nearMiss and the row's second, while a Token lists the row's part as
 * expected and the file's as found.
 */
#include "checks/specs/NearMiss.h"

#include "platform/text/Graphemes.h"

#include <gtest/gtest.h>

using namespace tarnwick;
using namespace tarnwick::SpecCheck;
using namespace Qt::StringLiterals;

namespace {

using Token = NearMiss::Token;

// Writes a result as one string so that the table below can hold it: the row's name, then
// kind:expected/found for each token. A name standing alone is a near miss without differing
// tokens, which is not the same as "none".
QString described(const std::optional<NearMiss>& miss)
{
    if (!miss)
        return u"none"_s;
    QStringList parts{miss->row};
    for (const Token& token : miss->tokens)
        parts.append(token.kind + u":"_s + token.expected + u"/"_s + token.found);
    return parts.join(u' ');
}

} // namespace

TEST(NearMissTest, NamesAreCutAtUnderscoresHyphensSpacesAndDotsInFoldedForm)
{
    EXPECT_EQ(tokens(u"Brand_Spot-1920x1080 30s.final"_s),
              QStringList({u"brand"_s, u"spot"_s, u"1920x1080"_s, u"30s"_s, u"final"_s}));
    // Two separators in a row leave no empty token between them, and commas, brackets and the ×
    // sign stay inside their token.
    EXPECT_EQ(tokens(u"  Café__Spot,1 [A]×2 "_s), QStringList({u"cafe"_s, u"spot,1"_s, u"[a]×2"_s}));
    EXPECT_EQ(tokens(u"_-. "_s), QStringList());
    EXPECT_EQ(tokens(u""_s), QStringList());
}

TEST(NearMissTest, TokenKindsAreSizeThenDurationThenVendorThenName)
{
    const QSet<QString> vendors{u"meta"_s, u"reels"_s};
    struct Case {
        QString row;
        QString file;
        QString kind;
    };
    // A size or a vendor on one side is enough, but a duration needs both sides: "15s" against
    // nothing is a name, and against "meta" a vendor. A size has two to five digits on each side
    // of the x, so "9x16" is none, and a duration has at most three, so "1000s" is none.
    const Case cases[] = {
        {u"1920x1080"_s, u"1080x1920"_s, u"size"_s},
        {u"1920x1080"_s, u""_s, u"size"_s},
        {u""_s, u"99x99999"_s, u"size"_s},
        {u"1920×1080"_s, u"1080x1920x2"_s, u"name"_s},  // only a Latin x joins the numbers
        {u"9x16"_s, u"a"_s, u"name"_s},
        {u"15s"_s, u"30s"_s, u"duration"_s},
        {u"15"_s, u"120"_s, u"duration"_s},
        {u"15s"_s, u"15sec"_s, u"name"_s},
        {u"1000s"_s, u"15s"_s, u"name"_s},
        {u"15s"_s, u""_s, u"name"_s},
        {u"meta"_s, u"tiktok"_s, u"vendor"_s},
        {u"final"_s, u"reels"_s, u"vendor"_s},
        {u"15s"_s, u"meta"_s, u"vendor"_s},
        {u""_s, u"meta"_s, u"vendor"_s},
        {u"final"_s, u"finl"_s, u"name"_s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tokenKind(c.row, c.file, vendors), c.kind) << c.row.toStdString() << " / " << c.file.toStdString();
}

TEST(NearMissTest, EditDistanceCountsWhatTheReaderSeesAsCharacters)
{
    struct Case {
        QString first;
        QString second;
        qsizetype distance;
    };
    const Case cases[] = {
        {u"kitten"_s, u"sitting"_s, 3},
        {u""_s, u"abc"_s, 3},
        {u"abc"_s, u""_s, 3},
        {u"same"_s, u"same"_s, 0},
        {u"e\u0301te"_s, u"ete"_s, 1},        // a letter with a combining mark is one character
        {u"e\u0301te"_s, u"\u00e9te"_s, 1},   // composed and decomposed differ as characters
        {u"a\r\nb"_s, u"a\nb"_s, 1},          // a line break of two units is one character
        {u"a\r\nb"_s, u"ab"_s, 1},
        {u"😀a"_s, u"a"_s, 1},
        {u"spot_a"_s, u"spot-a"_s, 1},
    };
    for (const Case& c : cases) {
        // The distance must be the same in both directions. For "kitten" and "sitting" it is 3, so
        // the loop below expects 1, 2 and 3 for the limits 0, 1 and 2, and 3 for every larger one.
        EXPECT_EQ(editDistance(c.first, c.second), c.distance) << c.first.toStdString() << " / " << c.second.toStdString();
        EXPECT_EQ(editDistance(c.second, c.first), c.distance) << c.second.toStdString() << " / " << c.first.toStdString();
        // Within a limit the distance is exact; beyond it, one more than it.
        for (qsizetype limit = 0; limit <= c.distance + 2; ++limit)
            EXPECT_EQ(editDistance(c.first, c.second, limit), std::min(c.distance, limit + 1))
                << c.first.toStdString() << " / " << c.second.toStdString() << " within " << limit;
    }
    // Far from the diagonal early on, back on it at the end.
    EXPECT_EQ(editDistance(u"abcdefgh"_s, u"xyzabcdefgh"_s, 3), 3);
    // Three insertions are needed but only two allowed, so the answer is the limit plus one.
    EXPECT_EQ(editDistance(u"abcdefgh"_s, u"xyzabcdefgh"_s, 2), 3);
    EXPECT_EQ(editDistance(u"abcdefghxyz"_s, u"xyzabcdefgh"_s, 6), 6);
    // The 6 stands for "more than 5" here. A caller has to compare the result with its limit and
    // must not read a larger value as a measured distance.
    EXPECT_EQ(editDistance(u"abcdefghxyz"_s, u"xyzabcdefgh"_s, 5), 6);
}

TEST(NearMissTest, NamesThatDifferInAFewTokensOrCharactersAreNearMisses)
{
    const QSet<QString> vendors{u"meta"_s, u"reels"_s};
    const QString forty = u"Campaign_Autumn_Hero_Spot_Final_Cut_1920"_s;  // 40 characters
    // The number of edits allowed depends on the length of the row's name, so the two cases with 3
    // and 4 edits test the limit only while this name keeps its 40 characters.
    ASSERT_EQ(forty.size(), 40);
    struct Case {
        const char* what;
        QString file;
        QString row;
        QString expected;
    };
    // Up to two differing positions make a near miss however different the tokens are, as "C_D"
    // and "A_B" show. With three, or with a token more on one side, the edits between the whole
    // names decide: "Brand_Spot_15s" lacks the six characters of "_Final", too many for a name of
    // that length. A dash marks a token with no partner on the other side. Names that are equal
    // once folded are no near miss, since nothing is left to correct.
    const Case cases[] = {
        {"size the other way round", u"Spot_1080x1920_30s"_s, u"Spot_1920x1080_30s"_s,
         u"Spot_1920x1080_30s size:1920x1080/1080x1920"_s},
        {"another duration", u"Spot_30s_EN"_s, u"Spot_15s_EN"_s, u"Spot_15s_EN duration:15s/30s"_s},
        {"not a duration token", u"Spot_15sec_EN"_s, u"Spot_15s_EN"_s, u"Spot_15s_EN name:15s/15sec"_s},
        {"another vendor", u"Spot_TikTok_15s"_s, u"Spot_Meta_15s"_s, u"Spot_Meta_15s vendor:meta/tiktok"_s},
        {"two positions", u"Spot_TikTok_30s"_s, u"Spot_Meta_15s"_s,
         u"Spot_Meta_15s vendor:meta/tiktok duration:15s/30s"_s},
        {"three positions go to the whole names", u"Spot_TikTok_30s_DE"_s, u"Spot_Meta_15s_EN"_s, u"none"_s},
        {"only the separators", u"Spot-A"_s, u"Spot_A"_s, u"Spot_A"_s},
        {"every token different", u"C_D"_s, u"A_B"_s, u"A_B name:a/— name:b/— name:—/c name:—/d"_s},
        {"a token more, too far", u"Brand_Spot_15s"_s, u"Brand_Spot_15s_Final"_s, u"none"_s},
        {"a typing error", u"Brand_Spot_15s_Finl"_s, u"Brand_Spot_15s_Final"_s, u"Brand_Spot_15s_Final name:final/finl"_s},
        {"40 characters, 3 edits", u"Campaign_Autumn_Hero_Spot_FinalCut_19"_s, forty,
         u"Campaign_Autumn_Hero_Spot_Final_Cut_1920 name:—/19 name:1920/— name:cut/— name:final/— name:—/finalcut"_s},
        {"40 characters, 4 edits", u"Campaign_Autumn_Hero_Spot_FinalCut_1"_s, forty, u"none"_s},
        {"equal once folded", u"CAFE_SPOT"_s, u"Café_Spot"_s, u"none"_s},
        {"a token doubled in the file", u"A_A_B"_s, u"A_B"_s, u"A_B"_s},
        {"a token doubled in the row", u"A_B"_s, u"A_A_B"_s, u"A_A_B"_s},
        {"far apart in length", u"Spot_1920x1080_EN"_s, u"Spot_EN"_s, u"none"_s},
        // Long row names allow more edits: 75 characters allow 6, 64 allow 5.
        {"a frame size the file lacks", u"Autumn_Campaign_Hero_Spot_Final_Approved_Master_For_Broadcast_Use_30s"_s,
         u"Autumn_Campaign_Hero_Spot_Final_Approved_Master_For_Broadcast_Use_30s_10x10"_s,
         u"Autumn_Campaign_Hero_Spot_Final_Approved_Master_For_Broadcast_Use_30s_10x10 size:10x10/—"_s},
        {"a vendor the file lacks", u"Autumn_Campaign_Hero_Spot_Final_Approved_Master_Cut_Use_30s"_s,
         u"Autumn_Campaign_Hero_Spot_Final_Approved_Master_Cut_Use_30s_Meta"_s,
         u"Autumn_Campaign_Hero_Spot_Final_Approved_Master_Cut_Use_30s_Meta vendor:meta/—"_s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(described(nearMiss(c.file, c.row, vendors)), c.expected) << c.what;
}

// The suggestion shows the file's part before the row's, found → expected, which is the reverse of
// the order in described. With an empty vendor set "tiktok" and "meta" differ as a name.
TEST(NearMissTest, TheSuggestionAsksForTheRowAndSaysWhatDiffers)
{
    const QSet<QString> none;
    EXPECT_EQ(nearMiss(u"Spot_1080x1920_30s"_s, u"Spot_1920x1080_30s"_s, none)->suggestion(),
              u"did you mean “Spot_1920x1080_30s”? Differs: size “1080x1920” → “1920x1080”"_s);
    EXPECT_EQ(nearMiss(u"Spot-A"_s, u"Spot_A"_s, none)->suggestion(), u"did you mean “Spot_A”?"_s);
    EXPECT_EQ(nearMiss(u"Spot_TikTok_30s"_s, u"Spot_Meta_15s"_s, none)->suggestion(),
              u"did you mean “Spot_Meta_15s”? Differs: name “tiktok” → “meta”, duration “30s” → “15s”"_s);
    // Tokens without a partner are shown one by one: the row's parts come out of a dash and the
    // file's parts turn into one.
    EXPECT_EQ(nearMiss(u"C_D"_s, u"A_B"_s, none)->suggestion(),
              u"did you mean “A_B”? Differs: name “—” → “a”, name “—” → “b”, name “c” → “—”, name “d” → “—”"_s);
}
