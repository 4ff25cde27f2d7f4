/*
 * Checks how the words of a command decide whether files may go to the Trash. The verdict is
 * allowed, denied, ambiguous or a default value, and it carries the words that decided it. Smaller
 * functions behind it are tested on their own: negation and hedging near a verb, the question
 * asked when the words are unclear, and the phrases that name what must be left alone. The last
 * tests load a user's own words from a JSON file and pass the resulting lexicon to the same
 * verdict function.
 */
#include "agent/services/IntentPolicy.h"

#include "platform/store/AppFolders.h"
#include "support/TempHome.h"

#include <QFile>

#include <gtest/gtest.h>

namespace tarnwick::Agent::IntentPolicy {
namespace {

using Kind = Verdict::Kind;

TEST(IntentPolicyTest, VerdictReadsTheUsersWords)
{
    // Evidence is given in lower case, so "Smaž" is reported as "smaž". An empty verdict is
    // expected where the verb is aimed at a tag or a selection, and also where an unclear verb is
    // negated, as in "не убирай тут". "in the bin" has to match as whole words, so neither
    // "binary" nor "bins" counts.
    const struct {
        const char* text;
        Verdict verdict;
    } table[] = {
        {"удали все jpg", {Kind::allowed, "удали"}},
        {"не удаляй ничего", {Kind::denied, "удаляй"}},
        {"ничего не трогай", {Kind::denied, "ничего не трог"}},
        // "don't" gives "don" and "t": the negation stands two words before.
        {"don't delete the psd", {Kind::denied, "delete"}},
        {"можно удалить старые файлы?", {Kind::denied, "удалить"}},
        // "you" between the modal word and the verb makes it a request.
        {"can you delete the old files", {Kind::allowed, "delete"}},
        {"удалить ли эти файлы", {Kind::denied, "удалить"}},
        {"remove the tag red", {}},
        {"удали метку", {}},
        {"remove these from the selection", {}},
        {"clean these from the selection", {}},
        {"put the binary files in the bin", {Kind::allowed, "in the bin"}},
        {"sort the binary files into bins", {}},
        {"dej to do koše", {Kind::allowed, "do koše"}},
        {"почисти папку загрузок", {Kind::ambiguous, "почисти"}},
        {"clean up the desktop", {Kind::ambiguous, "clean up"}},
        {"не убирай тут", {}},
        {"nemaž nic, jen uklid", {Kind::denied, "nemaž"}},
        {"Smaž staré soubory", {Kind::allowed, "smaž"}},
        {"стереосистема", {}},
        {"", {}},
    };
    for (const auto& row : table)
        EXPECT_EQ(verdict(QString::fromUtf8(row.text), builtInLexicon()), row.verdict) << row.text;
}

TEST(IntentPolicyTest, HedgeAndNegationLookOnlyNearTheVerb)
{
    const QStringList ws{"not", "now", "later", "delete", "ли"};
    // Negation reaches two words back: "not" is three words before "delete" but two before
    // "later". The verb's own position does not count, as index 0 shows.
    EXPECT_FALSE(isNegated(ws, 3));
    EXPECT_TRUE(isNegated(ws, 2));
    EXPECT_FALSE(isNegated(ws, 0));
    // The Russian particle "ли" makes a question from behind the verb, so here the word after it
    // decides and not those before.
    EXPECT_TRUE(isHedged(ws, 3));
    // A modal word counts up to three words before the verb and no further, as the next line shows
    // with one more word between.
    EXPECT_TRUE(isHedged({"may", "i", "x", "delete"}, 3));
    EXPECT_FALSE(isHedged({"may", "i", "x", "y", "delete"}, 4));
    EXPECT_FALSE(isHedged({"could", "you", "delete"}, 2));
    // The search for a word such as "labels" runs forward from the verb, again three words at
    // most.
    EXPECT_TRUE(namesAttribute({"remove", "a", "b", "labels"}, 0));
    EXPECT_FALSE(namesAttribute({"remove", "a", "b", "c", "labels"}, 0));
}

TEST(IntentPolicyTest, TheQuestionSpeaksTheCommandsLanguage)
{
    // The first argument is only quoted in the question, and the second, the full command, decides
    // the language. Quotation marks follow that language as well.
    EXPECT_EQ(confirmationQuestion("почисти", "Почисти папку загрузок"),
              QString::fromUtf8("«почисти» — отправить в Корзину? Если да, скажите «удали…»."));
    EXPECT_EQ(confirmationQuestion("clean up", "Clean up the desktop"),
              QString::fromUtf8("Should “clean up” move files to the Trash? If so, say “delete …”."));
    EXPECT_EQ(confirmationQuestion("uklid", "Uklid plochu, ať je čistá"),
              QString::fromUtf8("Má „uklid“ znamenat přesunout do koše? Pokud ano, řekněte „smaž…“."));
    // "ú" is shared with other languages and does not make a text Czech.
    EXPECT_TRUE(confirmationQuestion("clean", "clean úkol").startsWith(u"Should"));
}

TEST(IntentPolicyTest, ProtectedPhrasesStopAtTheClauseOrFiveWords)
{
    // The word "и" ends the phrase just as punctuation does, so "архивы" is not part of what is
    // protected.
    EXPECT_EQ(protectedPhrases(QString::fromUtf8("удали всё, но не трогай psd файлы и архивы")),
              QStringList({QString::fromUtf8("psd файлы")}));
    // With no clause end in sight the phrase stops after five words, even if that cuts it at
    // "from".
    EXPECT_EQ(protectedPhrases("delete the jpgs but never touch the layered psd masters from last year please ok"),
              QStringList({"the layered psd masters from"}));
    // In Czech the negation is part of the verb, so "nemaž" alone opens a protected phrase.
    EXPECT_EQ(protectedPhrases(QString::fromUtf8("smaž jpg, nemaž psd")), QStringList({"psd"}));
    // A negated verb with nothing after it adds no entry, not an empty one.
    EXPECT_EQ(protectedPhrases("delete the jpgs. don't touch"), QStringList());
}

TEST(IntentPolicyTest, ClausesSplitAtPunctuation)
{
    // Several marks in a row split only once and leave no empty clause. Blanks around a clause are
    // kept, so callers must not expect trimmed text.
    EXPECT_EQ(clauses("a, b.;c!? d"), QStringList({"a", " b", "c", " d"}));
}

// The file is written to the path where the app keeps its own data, which is why the fixture
// builds on a temporary home.
class IntentPolicyLexiconTest : public test::TempHomeTest {
protected:
    QString writeLexicon(const QByteArray& content)
    {
        const QString path = AppFolders::dataFile(QStringLiteral("lexicon.json"));
        // Opening for writing empties an existing file, so each call replaces the last content.
        // The file is closed when the function returns, so the text is on disk before a test loads
        // it.
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }
};

TEST_F(IntentPolicyLexiconTest, TheUsersWordsFollowTheBuiltInOnes)
{
    // The entries cover one rule each: blanks are trimmed and capitals lowered, "delete" repeats a
    // built-in word, the empty string and the number are skipped, a string in place of a list is
    // ignored, and so is an unknown key.
    const QString path = writeLexicon(R"({"trash": ["  Vaporize\t", "delete", "", 7],
                                           "trashPhrases": "to the void",
                                           "ambiguous": ["Freshen"], "other": ["x"]})");
    const Lexicon lexicon = loadedLexicon(path);
    const Lexicon builtIn = builtInLexicon();
    EXPECT_EQ(lexicon.trash, builtIn.trash + QStringList({"vaporize"}));
    EXPECT_EQ(lexicon.trashPhrases, builtIn.trashPhrases);
    EXPECT_EQ(lexicon.ambiguous, builtIn.ambiguous + QStringList({"freshen"}));
    EXPECT_EQ(lexicon.ambiguousPhrases, builtIn.ambiguousPhrases);

    EXPECT_EQ(verdict("vaporize the logs", lexicon), (Verdict{Kind::allowed, "vaporize"}));
    // The phrase stood in the file as a string and not in a list, so it was not taken over and
    // decides nothing here.
    EXPECT_EQ(verdict("send these to the void", lexicon), Verdict{});
    EXPECT_EQ(verdict("freshen the desktop", lexicon), (Verdict{Kind::ambiguous, "freshen"}));
}

TEST_F(IntentPolicyLexiconTest, AnUnusableFileMeansTheBuiltInLists)
{
    const Lexicon builtIn = builtInLexicon();
    // The three contents fail at different points: text that is no JSON, valid JSON that is not an
    // object, and an empty file. Each call overwrites the same file.
    for (const QByteArray& content : {QByteArray("not json"), QByteArray(R"(["trash"])"), QByteArray()}) {
        const Lexicon lexicon = loadedLexicon(writeLexicon(content));
        EXPECT_EQ(lexicon.trash, builtIn.trash) << content.constData();
        EXPECT_EQ(lexicon.ambiguousPhrases, builtIn.ambiguousPhrases) << content.constData();
    }
    // A path without a file gives the built-in lists too, so the user's file is optional.
    EXPECT_EQ(loadedLexicon(temp.path() + "/missing.json").trash, builtIn.trash);
    // Never written, nor set aside.
    EXPECT_TRUE(QFile::exists(AppFolders::dataFile(QStringLiteral("lexicon.json"))));
}

} // namespace
} // namespace tarnwick::Agent::IntentPolicy
