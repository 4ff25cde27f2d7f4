#include "agent/planner/RuleCheckTexts.h"

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent::RuleCheck {
namespace {

Step createFolders(const QStringList& folders)
{
    Step step(Tool::createFolders);
    step.folders = folders;
    return step;
}

Step renamed(Tool tool, const QString& newName)
{
    Step step(tool);
    step.newName = newName;
    return step;
}

TEST(RuleCheckTextsTest, EveryWorkingTextIsMadeFromTheCanonicalCommand)
{
    const struct {
        const char* command;
        QList<Step> steps;
        Texts expected;
    } cases[]{
        // The link, as written, never reaches the word rules: its "move" and
        // "copy" are no verbs of the user.
        {"Download https://www.youtube.com/watch?v=CopyMove and move it to Downloads",
         {},
         {u"https://www.youtube.com/watch?v=CopyMove"_s, u"Download   and move it to Downloads"_s,
          u"download   and move it to downloads"_s, u"download   and move it to downloads"_s,
          u"download   and move it to downloads"_s, false}},
        // A link without a scheme is blanked as typed, and read with one.
        {"Скачай youtu.be/Abc и перемести",
         {},
         {u"https://youtu.be/Abc"_s, u"Скачай   и перемести"_s, u"скачай   и перемести"_s,
          u"скачай   и перемести"_s, u"скачай   и перемести"_s, false}},
        // Quoted spans leave only `unquoted`.
        {"Переименуй в «Новый Отчёт» и \"Final\"",
         {},
         {std::nullopt, u"Переименуй в «Новый Отчёт» и \"Final\""_s, u"переименуй в «новый отчёт» и \"final\""_s,
          u"переименуй в   и  "_s, u"переименуй в «новый отчёт» и \"final\""_s, false}},
        // A letter typed with a combining mark is the precomposed letter.
        {"Удали е\u0308лки",
         {},
         {std::nullopt, u"Удали ёлки"_s, u"удали ёлки"_s, u"удали ёлки"_s, u"удали ёлки"_s, false}},
        // Size amounts, spoken ones too, are no names or counts.
        {"удали файлы больше 2 gb и полгига",
         {},
         {std::nullopt, u"удали файлы больше 2 gb и полгига"_s, u"удали файлы больше 2 gb и полгига"_s,
          u"удали файлы больше 2 gb и полгига"_s, u"удали файлы больше   и  "_s, false}},
        // The model's folder "A" takes the article "a" and no letter of
        // "data"; its "2024" and "Clients" stop counting as the user's words;
        // "{n}" is no word.
        {"Move a data file from 2024 into Clients",
         {createFolders({u"A"_s, u"2024"_s}), renamed(Tool::move, u"{n} Clients"_s)},
         {std::nullopt, u"Move a data file from 2024 into Clients"_s, u"move a data file from 2024 into clients"_s,
          u"move a data file from 2024 into clients"_s, u"move   data file from   into  "_s, false}},
        // Sent by mail, the new name is the user's subject; the folders
        // still are the model's.
        {"Создай папку Архив и отправь по почте с темой Итоги",
         {createFolders({u"Архив"_s}), renamed(Tool::share, u"Итоги"_s)},
         {std::nullopt, u"Создай папку Архив и отправь по почте с темой Итоги"_s,
          u"создай папку архив и отправь по почте с темой итоги"_s,
          u"создай папку архив и отправь по почте с темой итоги"_s,
          u"создай папку   и отправь по почте с темой итоги"_s, true}},
        {"Создай папку Архив и назови файлы Итоги",
         {createFolders({u"Архив"_s}), renamed(Tool::rename, u"Итоги"_s)},
         {std::nullopt, u"Создай папку Архив и назови файлы Итоги"_s, u"создай папку архив и назови файлы итоги"_s,
          u"создай папку архив и назови файлы итоги"_s, u"создай папку   и назови файлы  "_s, false}},
        // Organize folders are the model's too; a name of only "{name}" is none.
        {"Sort the invoices by year",
         {[] {
              Step step(Tool::organize);
              step.folders = {u"Invoices"_s};
              step.newName = u"{name}"_s;
              return step;
          }()},
         {std::nullopt, u"Sort the invoices by year"_s, u"sort the invoices by year"_s, u"sort the invoices by year"_s,
          u"sort the   by year"_s, false}},
    };
    for (const auto& row : cases) {
        const Texts texts = workingTexts(QString::fromUtf8(row.command), row.steps);
        EXPECT_EQ(texts.link, row.expected.link) << row.command;
        EXPECT_EQ(texts.said.toStdString(), row.expected.said.toStdString()) << row.command;
        EXPECT_EQ(texts.lower.toStdString(), row.expected.lower.toStdString()) << row.command;
        EXPECT_EQ(texts.unquoted.toStdString(), row.expected.unquoted.toStdString()) << row.command;
        EXPECT_EQ(texts.plain.toStdString(), row.expected.plain.toStdString()) << row.command;
        EXPECT_EQ(texts.emailed, row.expected.emailed) << row.command;
    }
}

TEST(RuleCheckTextsTest, OnlyWholeWordsAreBlanked)
{
    const struct {
        QString text;
        QString word;
        QString blanked;
    } cases[]{
        {u"a banana and a"_s, u"a"_s, u"  banana and  "_s},
        {u"2024 и 20245 и x2024"_s, u"2024"_s, u"  и 20245 и x2024"_s},
        {u"clients, clients2 (clients)"_s, u"clients"_s, u" , clients2 ( )"_s},
        // A mark or a letter beyond the basic plane touching it makes it part of a word.
        {u"cafe\u0301 e"_s, u"e"_s, u"cafe\u0301  "_s},
        {u"\U0001D400a a"_s, u"a"_s, u"\U0001D400a  "_s},
        {u"нечего"_s, u""_s, u"нечего"_s},
    };
    for (const auto& row : cases)
        EXPECT_EQ(blankingWholeWord(row.text, row.word).toStdString(), row.blanked.toStdString());
}

} // namespace
} // namespace tarnwick::Agent::RuleCheck
