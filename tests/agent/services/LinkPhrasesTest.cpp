/*
 * Runs sample phrases in Russian, Czech and English through two matchers, linkPhrasePattern() and
 * clientPattern(), and compares each outcome with the flag in its row. The tests share no state,
 * so a new phrase needs just a new row in one of the tables.
 */
#include "agent/services/LinkPhrases.h"
#include "platform/text/IcuRegex.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

TEST(LinkPhrasesTest, ALinkToSomethingAlreadyOnAServiceIsALinkPhrase)
{
    // The near misses matter as much as the hits: “upload to dropbox” has a service but no link
    // word, “send me the link” a link word but no service.
    const struct {
        QString text;
        bool matches;
    } table[] = {
        {u"link to this file on my drive"_s, true},
        {u"dropbox link"_s, true},
        {u"links in the dropbox"_s, true},
        {u"ссылка из дропбокса"_s, true},
        {u"ссылка на файл в дропбоксе"_s, true},
        {u"файл на ушовне"_s, true},
        {u"odkaz z google drive"_s, true},
        {u"give me the link to my box"_s, true},
        {u"дай мне ссылку на мой дропбокс"_s, true},
        {u"upload to dropbox"_s, false},
        {u"ссылка на файл в моём дропбоксе"_s, false},
        {u"send me the link"_s, false},
    };
    for (const auto& row : table)
        EXPECT_EQ(linkPhrasePattern().matches(row.text), row.matches) << row.text.toStdString();
}

TEST(LinkPhrasesTest, AClientPhraseCountsOnlyWhenNoFolderWordFollows)
{
    // “for the client renders folder” is refused although another word stands before “folder”,
    // while “client and the team” still matches.
    const struct {
        QString text;
        bool matches;
    } table[] = {
        {u"отправь клиенту"_s, true},
        {u"send it to the client, please"_s, true},
        {u"for the customer so they can review"_s, true},
        {u"a public link"_s, true},
        {u"pošli pro klienta"_s, true},
        {u"share with the client and the team"_s, true},
        {u"so the client can download"_s, true},
        {u"отправь клиенту в папку проекты"_s, false},
        {u"for the client folder"_s, false},
        {u"for the client renders folder"_s, false},
        {u"the clients"_s, false},
    };
    // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the streamed
    // text tells which row failed.
    for (const auto& row : table)
        EXPECT_EQ(clientPattern().matches(row.text), row.matches) << row.text.toStdString();
}

} // namespace
} // namespace tarnwick::Agent
