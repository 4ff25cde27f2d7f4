#include "agent/planner/MatchNameCleaning.h"

#include "agent/planner/RuleWords.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

TEST(MatchNameCleaningTest, NamesStayOnlyWhereTheCommandSaysThem)
{
    const struct {
        const char* command;
        QStringList names;
        QList<Kind> kinds;
        QStringList kept;
    } cases[]{
        // A mask made from a kind word, for a command that names no extension.
        {"удали фото", {u"*.jpg"_s}, {Kind::image}, {}},
        {"выдели файлы final", {u"*final*"_s}, {}, {u"*final*"_s}},
        {"найди final report", {u"*final*report*"_s}, {}, {u"*final*report*"_s}},
        // Two letters the command does not hold.
        {"выдели файлы отчёт", {u"*qz*"_s}, {}, {}},
        // A Latin name against a Cyrillic command, and the reverse.
        {"найди отчет за март", {u"*otchet*"_s}, {}, {u"*otchet*"_s}},
        {"find the report", {u"*отчет*"_s}, {}, {}},
        // The mask's extension said as a word, for a match of any kind.
        {"выдели все xyz", {u"*.xyz"_s, u"*.qqq"_s}, {}, {u"*.xyz"_s}},
        {"выдели все jpg", {u"*.JPG"_s}, {Kind::image}, {u"*.JPG"_s}},
        // The one mask the lexicon does not know, for a match of files.
        {"выдели все сметы", {u"*.smeta"_s}, {Kind::file}, {u"*.smeta"_s}},
        {"выдели все сметы", {u"*.smeta"_s}, {Kind::image}, {}},
        // A file name whose base the command holds.
        {"открой квартальный_отчёт", {u"квартальный_отчёт.pdf"_s}, {}, {u"квартальный_отчёт.pdf"_s}},
        {"открой отчёт", {u"квартальный_отчёт.pdf"_s}, {}, {}},
        {"удали всё", {u"*"_s, u"..."_s}, {}, {}},
    };
    for (const auto& row : cases) {
        Match match;
        match.names = row.names;
        match.kinds = row.kinds;
        EXPECT_EQ(cleaningNames(match, QString::fromUtf8(row.command)).names, row.kept) << row.command;
    }
}

TEST(MatchNameCleaningTest, KindsDescriptionAndTextFollowTheCommand)
{
    const QList<Kind> five{Kind::image, Kind::video, Kind::audio, Kind::pdf, Kind::psd};
    const QList<Kind> fiveWithFile{Kind::file, Kind::image, Kind::video, Kind::audio, Kind::pdf};
    const struct {
        const char* command;
        QList<Kind> kinds;
        const char* description;
        const char* text;
        QList<Kind> cleanKinds;
        const char* cleanDescription;
        const char* cleanText;
    } cases[]{
        {"найди всё", five, "", "", {}, "", ""},
        {"найди всё", fiveWithFile, "", "", {Kind::file}, "", ""},
        {"найди презентации", {Kind::document}, "", "", {Kind::document, Kind::slides}, "", ""},
        {"find slides", {Kind::document, Kind::slides}, "", "", {Kind::document, Kind::slides}, "", ""},
        {"найди документы", {Kind::document}, "", "", {Kind::document}, "", ""},
        {"найди картинки", {Kind::image}, "images", "", {Kind::image}, "", ""},
        {"найди красные машины", {Kind::image}, "красные машины", "", {Kind::image}, "красные машины", ""},
        {"найди pdf", {Kind::pdf}, "красные машины", "", {Kind::pdf}, "", ""},
        // A command naming a file by its name wants that file, not a picture.
        {"найди машины.jpg", {Kind::image}, "машины", "", {Kind::image}, "", ""},
        {"найди документы со словом договор", {Kind::document}, "", "договор", {Kind::document}, "", "договор"},
        {"найди документы", {Kind::document}, "", "documents", {Kind::document}, "", ""},
    };
    for (const auto& row : cases) {
        Match match;
        match.kinds = row.kinds;
        match.description = QString::fromUtf8(row.description);
        match.text = QString::fromUtf8(row.text);
        match.olderThanDays = 7;
        const Match clean = cleaningNames(match, QString::fromUtf8(row.command));
        EXPECT_EQ(clean.kinds, row.cleanKinds) << row.command;
        EXPECT_EQ(clean.description, QString::fromUtf8(row.cleanDescription)) << row.command;
        EXPECT_EQ(clean.text, QString::fromUtf8(row.cleanText)) << row.command;
        EXPECT_EQ(clean.olderThanDays, 7) << row.command;
    }
}

TEST(MatchNameCleaningTest, FillerWordsAndKindOnlyTexts)
{
    const struct {
        const char* word;
        bool filler;
    } words[]{
        {"psd", true}, {"v1", true}, {"v123", true}, {"v1234", false},
        {"папки", true}, {"folders", true}, {"машины", false}, {"отчёт", false},
    };
    for (const auto& row : words)
        EXPECT_EQ(isFillerWord(QString::fromUtf8(row.word), genericWords()), row.filler) << row.word;

    const struct {
        const char* text;
        bool fallback;
        bool onlyKinds;
    } texts[]{
        {"", true, true},
        {"a b", false, false},
        {"images", false, true},
        {"красные машины", true, false},
        // Once the text names an extension, a lexicon stem is no evidence either.
        {"pdf фотошоп", false, true},
        {"pdf договор", false, false},
    };
    for (const auto& row : texts)
        EXPECT_EQ(namesOnlyKindWords(QString::fromUtf8(row.text), row.fallback), row.onlyKinds) << row.text;
}

} // namespace
} // namespace tarnwick::Agent
