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
