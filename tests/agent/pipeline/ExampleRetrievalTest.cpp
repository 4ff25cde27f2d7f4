/*
 * Checks how example commands are picked for a new command by the word stems they share with it.
 * tokens reduces a text to a set of stems, and examples ranks the built-in table by them and
 * returns at most the requested number. The expected commands, plans and counts come from that
 * table, so a change to it can break these tests although the ranking still works.
 */
#include "agent/pipeline/ExampleRetrieval.h"

#include <gtest/gtest.h>

namespace tarnwick::AgentPipeline {
namespace {

// Keeps the order of the examples, since the ranking is what gets compared.
QStringList commands(const QList<Example>& examples)
{
    QStringList texts;
    for (const Example& example : examples)
        texts.append(example.command);
    return texts;
}

TEST(ExampleRetrievalTest, TokensAreFiveCharacterStemsWithoutStopWordsOrSingleLetters)
{
    // A letter beyond the first plane takes two UTF-16 units.
    const QString script = QStringLiteral("\U0001D49C");
    // Cutting at five characters brings word forms together: "Selects" and "select" both give
    // "selec" and so a single stem. Digits count as part of a word, so 1920x1080 becomes "1920x",
    // but a lone digit is dropped like a lone letter. Underscores and hyphens part words.
    const struct {
        QString text;
        QSet<QString> expected;
    } cases[] = {
        {QStringLiteral("tag the selected files red"),
         {QStringLiteral("tag"), QStringLiteral("selec"), QStringLiteral("files"), QStringLiteral("red")}},
        {QStringLiteral("Selects, select!"), {QStringLiteral("selec")}},
        {QStringLiteral("выделенные выделенных"), {QStringLiteral("выдел")}},
        {QStringLiteral("и в на a v их them ALL"), {}},
        {QStringLiteral("x y z 7 ы"), {}},
        {QStringLiteral("resize to 1920x1080, 512px"), {QStringLiteral("resiz"), QStringLiteral("1920x"),
                                                        QStringLiteral("512px")}},
        {QStringLiteral("shot_01-final"), {QStringLiteral("shot"), QStringLiteral("01"), QStringLiteral("final")}},
        // Stems count characters, not UTF-16 units; a combining accent is
        // no letter and parts words.
        {script, {}},
        {script.repeated(7), {script.repeated(5)}},
        {QStringLiteral("cafe\u0301 e\u0301"), {QStringLiteral("cafe")}},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(tokens(entry.text), entry.expected) << entry.text.toStdString();
}

TEST(ExampleRetrievalTest, ClosestExamplesComeFirstAndTiesKeepTableOrder)
{
    // "upscale the selected logo" and "delete the empty files" score alike
    // (1 of 3 stems) and keep their order in the table, as do "show me the
    // 3D files" and "закинь фотки в папку Selects" below them.
    EXPECT_EQ(commands(examples(QStringLiteral("tag the selected files red"), 6)),
              QStringList({
                  QStringLiteral("tag the selected files green"),
                  QStringLiteral("upscale the selected logo"),
                  QStringLiteral("delete the empty files"),
                  QStringLiteral("show me the 3D files"),
                  QStringLiteral("закинь фотки в папку Selects"),
                  QStringLiteral("split the selected video into shots"),
              }));
    // Examples that share nothing are not used to fill up the list, so it can be shorter than the
    // limit.
    EXPECT_EQ(commands(examples(QStringLiteral("2026"), 6)),
              QStringList({QStringLiteral("создай папку 2026 и перенеси туда все pdf")}));
    const QList<Example> found = examples(QStringLiteral("2026"), 6);
    // Stops the test here if the list is empty, as first() needs an element.
    ASSERT_EQ(found.size(), 1);
    // The plan is compared as text, so even a changed space or key order in the table would show.
    EXPECT_EQ(found.first().plan,
              QStringLiteral(R"({"steps":[{"tool":"create_folders","source":"none","folders":["2026"]},)"
                             R"({"tool":"move","source":"match","kinds":["pdf"],"inside":"2026"}]})"));
}

TEST(ExampleRetrievalTest, RetrievalFindsNothingWithoutSharedStemsAndAtMostTheLimit)
{
    // The first three commands leave no stems at all, while "xyzzy plugh" has two that no example
    // shares. With a limit of 100 the last row gets every example that shares the stem, 15 in all,
    // so a new example with that word changes the number.
    const struct {
        QString command;
        qsizetype limit;
        qsizetype expected;
    } cases[] = {
        {QStringLiteral("и в на"), 6, 0},
        {QStringLiteral("a b c"), 6, 0},
        {QString(), 6, 0},
        {QStringLiteral("xyzzy plugh"), 6, 0},
        {QStringLiteral("выделенные"), 6, 6},
        {QStringLiteral("выделенные"), 3, 3},
        {QStringLiteral("выделенные"), 100, 15},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(examples(entry.command, entry.limit).size(), entry.expected)
            << entry.command.toStdString() << " / " << entry.limit;
}

} // namespace
} // namespace tarnwick::AgentPipeline
