/*
 * Checks how names proposed for folders are turned into names a file system can hold, one at a
 * time and as a list, and how a spoken text is loosely matched against a word. The cleaning tests
 * feed a proposed name through safeFolderName and compare the result, where an empty optional
 * means that nothing usable was left. The list function builds on the same cleaning and then drops
 * repeats. The last test covers the word lists by which places are recognised. The cases need no
 * files and share no state, so they can run in any order.
 */
#include "agent/services/FolderNames.h"
#include "agent/services/VoiceCommandPlace.h"

#include <gtest/gtest.h>

namespace tarnwick::VoiceCommand {
namespace {

TEST(FolderNamesTest, AProposedNameIsCleanedIntoOneAFolderCanHave)
{
    // Separators inside a name become dashes, while quotes, blanks and dots are stripped from its
    // ends. A dot in the middle stays, so "v1.2" passes unchanged. A name made of nothing but such
    // characters gives no name rather than an empty one.
    const struct {
        QString proposed;
        std::optional<QString> cleaned;
    } table[] = {
        {QStringLiteral("Clients/Acme: 2024"), QStringLiteral("Clients-Acme- 2024")},
        {QStringLiteral("«Summer shoot»."), QStringLiteral("Summer shoot")},
        {QStringLiteral("“Raw”, "), QStringLiteral("Raw")},
        {QStringLiteral("  two\n\tlines  here "), QStringLiteral("two lines here")},
        {QStringLiteral(".hidden"), QStringLiteral("hidden")},
        {QStringLiteral(". . .."), std::nullopt},
        {QStringLiteral(""), std::nullopt},
        {QStringLiteral("'!?'"), std::nullopt},
        {QStringLiteral("v1.2"), QStringLiteral("v1.2")},
    };
    for (const auto& row : table)
        EXPECT_EQ(safeFolderName(row.proposed), row.cleaned) << row.proposed.toStdString();
}

// A text with NUL characters where `text` has "@".
QString withNul(const QString& text)
{
    QString nul = text;
    nul.replace(u'@', QChar(u'\0'));
    return nul;
}

// The system reads a name only up to its first NUL: a move into "Raw\0-x"
// would land in "Raw". Control characters go, blanks stay blanks.
TEST(FolderNamesTest, NulAndOtherControlCharactersAreDropped)
{
    // Stripping the ends has to work across dropped characters: in "@Raw@. " a NUL stands between
    // the name and its trailing dot. An escape sequence loses only its control character, so the
    // printable "[31m" remains. U+0085 counts as a blank and becomes a space, while U+009B is
    // simply removed.
    const struct {
        QString proposed;
        std::optional<QString> cleaned;
    } table[] = {
        {withNul(QStringLiteral("Raw@-x")), QStringLiteral("Raw-x")},
        {withNul(QStringLiteral("@Raw@. ")), QStringLiteral("Raw")},
        {withNul(QStringLiteral("@@")), std::nullopt},
        {withNul(QStringLiteral(". @ .")), std::nullopt},
        {QStringLiteral("Bell\u0007s"), QStringLiteral("Bells")},
        {QStringLiteral("\u001b[31mRed"), QStringLiteral("[31mRed")},
        {QStringLiteral("Old\u007f\u009b"), QStringLiteral("Old")},
        {QStringLiteral("Next\u0085line\ttab"), QStringLiteral("Next line tab")},
    };
    for (const auto& row : table) {
        // The name is percent-encoded in the message because raw control characters would be
        // invisible or garble the output.
        EXPECT_EQ(safeFolderName(row.proposed), row.cleaned) << row.proposed.toUtf8().toPercentEncoding().constData();
        // A list of one name must agree with the single call: a name that cleans to nothing is
        // left out of the list, not kept as an empty entry.
        EXPECT_EQ(safeFolderNames({row.proposed}), row.cleaned ? QStringList{*row.cleaned} : QStringList())
            << row.proposed.toUtf8().toPercentEncoding().constData();
    }
}

// 120 characters may take more bytes than a name can hold; the name is cut
// at a whole character where it fits.
TEST(FolderNamesTest, ALongNameFitsTheBytesANameCanHold)
{
    // The accented "e" is two code points, one byte and two bytes long, so a cut that looks only
    // at code points could part the letter from its accent.
    const struct {
        QString character; // one user-perceived character
        qsizetype bytes;   // of each in UTF-8
    } table[] = {
        {QStringLiteral("界"), 3},
        {QStringLiteral("😀"), 4},
        {QStringLiteral("e\u0301"), 3},
        {QStringLiteral("ы"), 2},
    };
    for (const auto& row : table) {
        // 130 repeats exceed the limit of 120 characters in each row, so something has to be cut
        // even where the bytes would allow more.
        const std::optional<QString> name = safeFolderName(row.character.repeated(130));
        ASSERT_TRUE(name) << row.bytes;
        // The tighter limit wins. Three bytes each allow 255 / 3 = 85 characters and four bytes
        // allow 63, which fill 252 bytes and leave three unused. Two bytes would allow 127, so
        // there the limit of 120 decides.
        const qsizetype fitting = std::min<qsizetype>(120, 255 / row.bytes);
        EXPECT_EQ(*name, row.character.repeated(fitting)) << row.bytes;
        EXPECT_LE(name->toUtf8().size(), 255);
    }
}

TEST(FolderNamesTest, ALongNameKeepsItsFirst120CharactersWhole)
{
    EXPECT_EQ(safeFolderName(QString(200, u'a')), QString(120, u'a'));
    // Emoji are two UTF-16 units each; none may be cut in half, and each
    // counts as one character.
    const QString emoji = QStringLiteral("😀").repeated(10);
    // 110 letters and 20 emoji make 130 characters, so ten emoji must go. What stays takes 110 +
    // 40 = 150 bytes, so the character limit decides here and not the byte limit.
    EXPECT_EQ(safeFolderName(QString(110, u'a') + emoji + emoji), QString(110, u'a') + emoji);
}

TEST(FolderNamesTest, AListKeepsTheFirstSpellingOfEachNameAndAtMostAHundred)
{
    // Names are compared after cleaning and without regard to case: "raw." becomes "raw", which
    // repeats "Raw". The blank entry cleans to nothing and is skipped.
    EXPECT_EQ(safeFolderNames({QStringLiteral("Raw"), QStringLiteral("raw."), QStringLiteral(" "),
                               QStringLiteral("RAW"), QStringLiteral("Edits")}),
              QStringList({"Raw", "Edits"}));
    QStringList many;
    for (int n = 1; n <= 101; ++n)
        many.append(QStringLiteral("Folder %1").arg(n));
    const QStringList kept = safeFolderNames(many);
    ASSERT_EQ(kept.size(), 100);
    EXPECT_EQ(kept.last(), QStringLiteral("Folder 100"));
}

TEST(FolderNamesTest, TheLooseMatchTakesShortWordsWholeAndLongOnesByTheirStem)
{
    // Words of three or four letters must appear whole, whatever their case. The longer ones still
    // match with two letters missing at the end, "pictu" for "picture" and "summ" for "summer",
    // but not with three missing.
    EXPECT_TRUE(looselyContains(QStringLiteral("the blue car"), QStringLiteral("Blue")));
    EXPECT_FALSE(looselyContains(QStringLiteral("the blu car"), QStringLiteral("blue")));
    EXPECT_TRUE(looselyContains(QStringLiteral("pictures of summer"), QStringLiteral("picture")));
    EXPECT_TRUE(looselyContains(QStringLiteral("a pictu"), QStringLiteral("picture")));
    EXPECT_FALSE(looselyContains(QStringLiteral("a pict"), QStringLiteral("picture")));
    EXPECT_TRUE(looselyContains(QStringLiteral("a summ"), QStringLiteral("summer")));
    EXPECT_FALSE(looselyContains(QStringLiteral("a sum"), QStringLiteral("summer")));
    EXPECT_FALSE(looselyContains(QStringLiteral("a ca"), QStringLiteral("car")));
}

TEST(FolderNamesTest, EveryPlaceButTheCurrentOneHasItsWords)
{
    const auto& words = placeWords();
    // The current place has no entry at all, so a lookup with value() gives an empty list for it.
    EXPECT_FALSE(words.contains(Place::current));
    EXPECT_EQ(words.size(), 6);
    EXPECT_TRUE(words.value(Place::otherPane).contains(QStringLiteral("druhý panel")));
    EXPECT_TRUE(words.value(Place::downloads).contains(QStringLiteral("загрузк")));
    EXPECT_TRUE(words.value(Place::lastDestination).contains(QStringLiteral("same folder")));
    // This list is compared whole, so adding or reordering a word for home breaks the test. The
    // others are only probed for one word. Entries such as "домашн" are stems that fit several
    // endings.
    EXPECT_EQ(words.value(Place::home), QStringList({"домашн", "home", "domovsk"}));
}

} // namespace
} // namespace tarnwick::VoiceCommand
