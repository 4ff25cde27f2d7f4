#include "agent/lexicon/FileLexicon.h"
#include "agent/planner/MatchNameCleaning.h"
#include "agent/planner/ShareDestinationWords.h"
#include "agent/planner/ToolIntents.h"

#include <gtest/gtest.h>

namespace tarnwick::Agent {
namespace {

// Speech without punctuation, at least `length` characters of it.
QString dictation(qsizetype length)
{
    const QString words = QStringLiteral("so make a folder selects and move all the jpg photos from this week into it ");
    QString text;
    while (text.size() < length)
        text += words;
    return text;
}

// A refusal at the end of a long dictation still counts: the recognisers
// must not give up on a transcript of a few thousand characters.
TEST(LongDictationTest, ALateRefusalIsHonouredWhateverTheLength)
{
    const struct {
        const char* tail;
        bool share;
    } tails[] = {
        {"and never share a link with the client", false},
        {"and don't upload anything for the client", false},
        {"and share a link with the client", true},
    };
    for (const qsizetype length : {qsizetype(100), qsizetype(2000), qsizetype(8000)}) {
        for (const auto& entry : tails) {
            const QString command = dictation(length) + QString::fromUtf8(entry.tail);
            EXPECT_EQ(asksToShare(command), entry.share) << length << ": " << entry.tail;
        }
    }
}

// One word of `length` characters, `unit` over and over with no blank.
QString unbrokenWord(const QString& unit, qsizetype length)
{
    QString word;
    while (word.size() < length)
        word += unit;
    return word.left(length);
}

// A long word (a pasted hash, a run of keys) before what the recognisers
// look for: a search that tried every character of the word and read on to
// its end ran out of its time limit and found nothing.
TEST(LongDictationTest, ALongUnbrokenWordLeavesAddressesSizesAndFileNamesRead)
{
    const QString letters = unbrokenWord(QStringLiteral("ab9cdефж7ghзийk"), 16000);
    EXPECT_TRUE(mentionsMail(letters + QStringLiteral(" send it to anna@studio.com")));
    EXPECT_FALSE(mentionsMail(letters + QStringLiteral(" send it to anna")));

    const QString hyphenated = unbrokenWord(QStringLiteral("ab-"), 16000);
    EXPECT_FALSE(FileLexicon::extensions(hyphenated + QStringLiteral(" open report.pdf")).contains(QStringLiteral("pdf")));
    EXPECT_TRUE(FileLexicon::extensions(hyphenated + QStringLiteral(" open the pdf")).contains(QStringLiteral("pdf")));

    const QString digits = unbrokenWord(QStringLiteral("1234567"), 16000);
    EXPECT_EQ(FileLexicon::extensions(digits + QStringLiteral(" the file is 5 mb")), QSet<QString>());
    EXPECT_EQ(FileLexicon::extensions(QStringLiteral("the file is 5 mb")), QSet<QString>());
}

QStringList destinationNames(const QList<ShareDestination>& destinations)
{
    QStringList names;
    for (const ShareDestination destination : destinations)
        names.append(destination.rawValue());
    return names;
}

// The same after a long word: a file name, a folder phrase and a named
// drive are set aside before the services a command names are read, and a
// search that ran out of its time limit set nothing aside.
TEST(LongDictationTest, ALongUnbrokenWordLeavesFileNamesAndFoldersApartFromServices)
{
    const struct {
        const char* command;
        QStringList chosen;
    } table[] = {
        {"send dropbox.pdf via google drive", {"googleDrive"}},
        {"share the dropbox exports folder via google drive", {"googleDrive"}},
        {"copy it to the studio drive", {}},
        {"share it on google drive", {"googleDrive"}},
    };
    for (const QString& unit : {QStringLiteral("ab9cdефж7ghзийk"), QStringLiteral("ab-")}) {
        const QString word = unbrokenWord(unit, 16000);
        for (const auto& row : table) {
            const QString command = QString::fromUtf8(row.command);
            EXPECT_EQ(destinationNames(shareDestinations(command).chosen), row.chosen) << row.command;
            EXPECT_EQ(destinationNames(shareDestinations(word + u' ' + command).chosen), row.chosen)
                << unit.toStdString() << " before " << row.command;
        }
    }
}

// A description the model added is dropped when the command names a file by
// its name, however long a word comes before that name.
TEST(LongDictationTest, ALongUnbrokenWordLeavesANamedFileRead)
{
    Match match;
    match.kinds = {Kind::image};
    match.description = QStringLiteral("машины");
    for (const QString& unit : {QStringLiteral("ab9cdефж7ghзийk"), QStringLiteral("ab-"), QStringLiteral("ab_")}) {
        const QString word = unbrokenWord(unit, 16000);
        EXPECT_EQ(cleaningNames(match, word + QStringLiteral(" найди машины.jpg")).description, QString())
            << unit.toStdString();
        EXPECT_EQ(cleaningNames(match, word + QStringLiteral(" найди машины")).description, QStringLiteral("машины"))
            << unit.toStdString();
    }
}

// A refusing clause is blanked (one blank for each) from where its clause
// starts: the start of the text or of the previous refusal, or a clause
// break.
TEST(LongDictationTest, RefusingClausesAreBlankedFromTheirStart)
{
    const struct {
        QString command;
        QString expected;
    } cases[] = {
        {QStringLiteral("отправь файлы клиенту не надо"), QStringLiteral(" ")},
        {QStringLiteral("сделай архив, ссылку не надо"), QStringLiteral("сделай архив, ")},
        {QStringLiteral("сделай архив и не отправляй его, ссылку тоже не надо"),
         QStringLiteral(" , ")},
        {QStringLiteral("сделай архив и отправь ссылку"), QStringLiteral("сделай архив и отправь ссылку")},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(withoutNegations(entry.command), entry.expected) << entry.command.toStdString();
}

} // namespace
} // namespace tarnwick::Agent
