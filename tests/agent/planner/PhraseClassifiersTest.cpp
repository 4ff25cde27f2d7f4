/*
 * Runs tables of Russian, Czech and English commands through the classifiers that read reply
 * languages, versions, groupings, relations and emptiness out of a phrase. Many rows hold words
 * that fit two answers, so the tables pin the order in which phrases are tried as well as the
 * words. Where nothing fits, the expected value is std::nullopt, or false for emptiness.
 */
#include "agent/planner/PhraseClassifiers.h"

#include <gtest/gtest.h>

namespace tarnwick::Agent {
namespace {

// The tables hold plain char literals with Cyrillic and Czech letters, so they must be decoded as
// UTF-8 before any word can match.
QString text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

TEST(PhraseClassifiersTest, ReplyLanguagesNameInTheAskedLanguageAndWriteInTheCommandsOwn)
{
    // The two languages are independent: name follows a language the command asks for and is "en"
    // when none is asked, while text follows the letters of the command itself. A Russian command
    // with no request thus gives "en" and "ru".
    const struct {
        const char* command;
        const char* name;
        const char* text;
    } table[] = {
        {"опиши по-русски", "ru", "ru"},
        {"describe these in czech", "cs", "en"},
        {"переименуй по содержимому", "en", "ru"},
        {"přejmenuj podle obsahu", "en", "cs"},
        {"Describe In Russian", "ru", "en"},
        // A Czech request wins over a Russian one; Cyrillic wins over Czech letters.
        {"опиши по-чешски, не по-русски", "cs", "ru"},
        {"PŘEJMENUJ", "en", "cs"},
        {"rename by content", "en", "en"},
    };
    for (const auto& row : table) {
        const VisionLM::Languages expected{text(row.name), text(row.text)};
        EXPECT_EQ(replyLanguages(text(row.command)), expected) << row.command;
    }
}

TEST(PhraseClassifiersTest, VersionsTryTheLongerPhraseFirst)
{
    // "All but the latest" contains "the latest", so trying the short phrase first would turn
    // notLatest into its opposite. The last two rows show that the word for versions alone, or
    // "latest files", is not enough.
    const struct {
        const char* command;
        std::optional<Version> version;
    } table[] = {
        {"удали все версии кроме последней", Version::notLatest},
        {"оставь только последние версии", Version::latest},
        {"Keep The Latest Version", Version::latest},
        {"first version", Version::oldest},
        {"delete all but the latest", Version::notLatest},
        {"smaž staré verze", Version::notLatest},
        {"nejnovější verze", Version::latest},
        {"версии", std::nullopt},
        {"последние файлы", std::nullopt},
    };
    for (const auto& row : table)
        EXPECT_EQ(versionFilter(text(row.command)), row.version) << row.command;
}

TEST(PhraseClassifiersTest, GroupingTakesTheFirstRowInOrder)
{
    // The first command contains the whole of the second: if file size were tried before frame
    // size, both rows would give fileSize. "By type" and "by file type" are kept apart in the same
    // table.
    const struct {
        const char* command;
        std::optional<Grouping> grouping;
    } table[] = {
        {"разложи по размеру кадра", Grouping::resolution},
        {"разложи по размеру", Grouping::fileSize},
        {"разложи по годам", Grouping::year},
        {"sort by type", Grouping::kind},
        {"разложи по типам документов", Grouping::documentType},
        {"by file type", Grouping::extension},
        {"по месяцам", Grouping::month},
        {"podle data", Grouping::date},
        {"by scene", Grouping::content},
        {"landscape and portrait", Grouping::orientation},
        {"sort them", std::nullopt},
        // The command is taken as given: callers lower-case it.
        {"BY YEAR", std::nullopt},
    };
    for (const auto& row : table)
        EXPECT_EQ(grouping(text(row.command)), row.grouping) << row.command;
}

TEST(PhraseClassifiersTest, RelationsTestMissingOnesBeforeThePlainWords)
{
    // "Exports without sources" holds both plain words, so testing those first would answer
    // exports or sources and lose the "without".
    const struct {
        const char* command;
        std::optional<Relation> relation;
    } table[] = {
        {"найди исходники без экспортов", Relation::missingExports},
        {"экспорты без исходников", Relation::missingSources},
        {"найди исходник", Relation::sources},
        {"экспорт", Relation::exports},
        {"orphan renders", Relation::missingSources},
        {"dupes of the export", Relation::duplicates},
        {"related files", std::nullopt},
    };
    for (const auto& row : table)
        EXPECT_EQ(relation(text(row.command)), row.relation) << row.command;
}

TEST(PhraseClassifiersTest, EmptinessStartsAWord)
{
    // The Russian verb "запустить" has the stem for "empty" in its middle, and "nonempty" ends in
    // the English word. A plain substring search would accept both. Capitals do not match either.
    const struct {
        const char* command;
        bool empty;
    } table[] = {
        {"удали пустые папки", true},
        {"empty folders", true},
        {"smaž prázdné složky", true},
        {"запустить", false},
        {"nonempty", false},
        {"the trash is EMPTY", false},
    };
    for (const auto& row : table)
        EXPECT_EQ(mentionsEmpty(text(row.command)), row.empty) << row.command;
}

} // namespace
} // namespace tarnwick::Agent
