#include "agent/services/FolderNames.h"
#include "agent/services/VoiceCommandPlace.h"

#include <gtest/gtest.h>

namespace tarnwick::VoiceCommand {
namespace {

TEST(FolderNamesTest, AProposedNameIsCleanedIntoOneAFolderCanHave)
{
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

TEST(FolderNamesTest, ALongNameKeepsItsFirst120CharactersWhole)
{
    EXPECT_EQ(safeFolderName(QString(200, u'a')), QString(120, u'a'));
    // Emoji are two UTF-16 units each; none may be cut in half.
    const QString emoji = QStringLiteral("😀").repeated(130);
    EXPECT_EQ(safeFolderName(emoji), QStringLiteral("😀").repeated(120));
}

TEST(FolderNamesTest, AListKeepsTheFirstSpellingOfEachNameAndAtMostAHundred)
{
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
    EXPECT_FALSE(words.contains(Place::current));
    EXPECT_EQ(words.size(), 6);
    EXPECT_TRUE(words.value(Place::otherPane).contains(QStringLiteral("druhý panel")));
    EXPECT_TRUE(words.value(Place::downloads).contains(QStringLiteral("загрузк")));
    EXPECT_TRUE(words.value(Place::lastDestination).contains(QStringLiteral("same folder")));
    EXPECT_EQ(words.value(Place::home), QStringList({"домашн", "home", "domovsk"}));
}

} // namespace
} // namespace tarnwick::VoiceCommand
