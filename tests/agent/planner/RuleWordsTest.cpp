/*
 * Pins the word lists that the planner's rules search commands with. Two table tests call the
 * lists through function pointers: one checks which entry firstMentioned finds in a text, the
 * other the size, ends and uniqueness of each list named there. The remaining tests cover the
 * merged set of generic words, the tag colours and the search synonyms. Since matching is by
 * substring and the first entry in list order wins, adding, moving or trimming an entry can change
 * how a command is read.
 */
#include "agent/planner/RuleWords.h"
#include "agent/planner/WordMatching.h"

#include <gtest/gtest.h>

namespace tarnwick::Agent {
namespace {

TEST(RuleWordsTest, ListsAreFoundAsPlainSubstringsOfTheLowerCasedCommand)
{
    const struct {
        // A function rather than the list itself, so a row names its list and the loop fetches it
        // when it gets there.
        const QStringList& (*list)();
        const char* text;
        // The entry as stored, which may be a stem or end in a blank, not the word found in the
        // text; nullopt means that no entry occurs.
        std::optional<QString> first;
    } table[] = {
        {markWords, "отметь эти файлы красным", QStringLiteral("отметь")},
        {selectionWords, "отметь эти файлы красным", QStringLiteral("эти")},
        // The trailing blank is part of the entry: "marker" is no mark word.
        {markWords, "marker files", std::nullopt},
        {markWords, "mark them", QStringLiteral("mark ")},
        {selectionWords, "этот файл", QStringLiteral("этот")},
        {selectionWords, "это важно", QStringLiteral("это ")},
        {inNameWords, "files with x in the name", QStringLiteral("in the name")},
        {inNameWords, "unnamed files", QStringLiteral("named")},
        {addToNameWords, "additional", std::nullopt},
        {addToNameWords, "add the date", QStringLiteral("add ")},
        {timeWords, "za poslední týden", QStringLiteral("týd")},
        {timeWords, "за неделю", QStringLiteral("недел")},
        // The first in list order decides where an exclusion splits, not the
        // first in the text.
        {exceptWords, "all except psd but not jpg", QStringLiteral("except")},
        {exceptWords, "všechno kromě pdf", QStringLiteral("kromě")},
        {extractWords, "распакуй архив", QStringLiteral("распаку")},
        {moveWords, "přesuň to", QStringLiteral("přesu")},
        {copyWords, "zkopíruj do složky", QStringLiteral("kopír")},
        {duplicateWords, "najdi stejné soubory", QStringLiteral("stejné soubory")},
        {subfolderWords, "во вложенных", QStringLiteral("вложен")},
        {looseWords, "files at the top level", QStringLiteral("top level")},
        {relatedWords, "связанные", QStringLiteral("связан")},
        {indexWords, "найди везде", QStringLiteral("везде")},
        {brandWords, "проверь по гайду", QStringLiteral("гайд")},
        {mentionWords, "files that mention x", QStringLiteral("mention")},
    };
    // The texts are written in lower case because the entries are matched as they stand. Substring
    // search also hits inside longer words: "unnamed files" yields "named", and the table holds
    // that behaviour in place. "additional" yields nothing since the entry "add " needs its blank.
    for (const auto& row : table)
        EXPECT_EQ(firstMentioned(row.list(), QString::fromUtf8(row.text)), row.first) << row.text;
}

// A deliberate edit to a list has to be repeated here: the count for any added or removed entry,
// first or last when an end changes. A swap in the middle goes unnoticed by this table, although
// order matters to firstMentioned.
TEST(RuleWordsTest, ListsKeepTheirEntriesInOrder)
{
    const struct {
        const QStringList& (*list)();
        qsizetype count;
        const char* first;
        const char* last;
    } table[] = {
        {moveWords, 11, "перенес", "seber"},       {extractWords, 11, "разархив", "rozzipuj"},
        {duplicateWords, 8, "дубликат", "stejné soubory"}, {exceptWords, 11, "кроме", "s výjimkou"},
        {timeWords, 24, "сегодн", "posledn"},      {subfolderWords, 7, "подпап", "podsložk"},
        {inNameWords, 10, "в имени", "v jménu"},   {selectionWords, 22, "эти", "vybran"},
        {looseWords, 17, "вне пап", "v koreni"},   {markWords, 5, "označ", "отметить"},
        {addToNameWords, 18, "прибав", "připoj"},  {relatedWords, 7, "связан", "související"},
        {indexWords, 11, "индекс", "knihovn"},     {brandWords, 8, "бренд", "логобук"},
        {mentionWords, 13, "упомина", "se slovem"},
    };
    for (const auto& row : table) {
        const QStringList& list = row.list();
        // Fatal, so that first() and last() are not called on an empty list; the rows after a
        // wrong count are then not checked.
        ASSERT_EQ(list.size(), row.count) << row.first;
        EXPECT_EQ(list.first(), QString::fromUtf8(row.first));
        EXPECT_EQ(list.last(), QString::fromUtf8(row.last));
        // A set drops repeats, so its size equals the count only when no entry occurs twice.
        EXPECT_EQ(QSet<QString>(list.cbegin(), list.cend()).size(), row.count) << row.first;
    }
}

TEST(RuleWordsTest, GenericWordsHoldTheKindsAndCommandWordsOnce)
{
    const QSet<QString>& generic = genericWords();
    // Counts distinct words, so an entry that the set already holds leaves the number as it is,
    // while a new one raises it.
    EXPECT_EQ(generic.size(), 169);
    for (const char* word : {"file", "image", "code", "slides", "недел", "projects", "kromě", "grey"})
        EXPECT_TRUE(generic.contains(QString::fromUtf8(word))) << word;
    // Exact membership: an inflected form of a stored stem is not generic.
    EXPECT_FALSE(generic.contains(QStringLiteral("недели")));
    // Lookup is case-sensitive too: "file" is in the set and "File" is not, so a word must be
    // lower-cased before it is looked up.
    EXPECT_FALSE(generic.contains(QStringLiteral("File")));
}

TEST(RuleWordsTest, TagColoursAndSearchSynonyms)
{
    // Compared as a set, so the order is free but the capitalised spelling is not.
    EXPECT_EQ(finderTagColors(), (QSet<QString>{"Red", "Orange", "Yellow", "Green", "Blue", "Purple", "Gray"}));
    const QHash<QString, QStringList>& synonyms = searchSynonyms();
    EXPECT_EQ(QSet<QString>(synonyms.keyBegin(), synonyms.keyEnd()), (QSet<QString>{"cars", "cars at night"}));
    // Both keys must give this same list in this order, as QStringList equality is ordered. "cars
    // at night" thus searches for cars alone, with no word for the night.
    const QStringList cars{"машин", "автомоб", "авто", "car", "auto"};
    EXPECT_EQ(synonyms.value(QStringLiteral("cars")), cars);
    EXPECT_EQ(synonyms.value(QStringLiteral("cars at night")), cars);
}

} // namespace
} // namespace tarnwick::Agent
