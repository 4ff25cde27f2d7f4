#include "core/panes/WordRange.h"

#include <gtest/gtest.h>

using namespace tarnwick;

namespace {

TEST(WordRangeTest, TakesTheRunOfLettersAndDigitsAtThePosition)
{
    const QString name = QStringLiteral("Holiday_2024-final.jpg");
    const struct {
        QString text;
        qsizetype position;
        TextRange range;
    } cases[] = {
        {name, 8, {8, 4}},        // the 2 of 2024
        {name, 11, {8, 4}},       // its last digit
        {name, 7, {7, 1}},        // the underscore alone
        {name, 12, {12, 1}},      // the dash alone
        {name, 0, {0, 7}},
        {name, -5, {0, 7}},       // clamped to the start
        {name, 22, {19, 3}},      // the end: the last word
        {name, 400, {19, 3}},
        {"a  b", 1, {1, 1}},      // separators are never joined into runs
        {"IMG0042 copy", 3, {0, 7}},
        {QString(), 0, {0, 0}},
        {QString(), 9, {0, 0}},
    };
    for (const auto& [text, position, range] : cases) {
        SCOPED_TRACE(text.toStdString() + " @ " + std::to_string(position));
        EXPECT_EQ(wordRange(text, position), range);
    }
}

TEST(WordRangeTest, LettersOfAnyScriptAndCombinedCharactersCountWhole)
{
    const QString accented = QStringLiteral("cafe\u0301-menu");   // e + combining acute
    const QString cyrillic = QStringLiteral("Отчёт_2024");
    const QString czech = QStringLiteral("Příliš žluťoučký");
    const QString script = QStringLiteral("x\U0001D49Cy.txt");     // a letter outside the BMP
    const QString emoji = QStringLiteral("a\U0001F44Db");
    const struct {
        QString text;
        qsizetype position;
        TextRange range;
    } cases[] = {
        {accented, 0, {0, 5}},
        {accented, 4, {0, 5}},     // on the combining mark: the whole letter and its word
        {accented, 5, {5, 1}},
        {cyrillic, 2, {0, 5}},
        {czech, 9, {7, 9}},
        {script, 2, {0, 4}},       // inside the surrogate pair
        {emoji, 2, {1, 2}},        // a symbol is a range of its own
        {emoji, 0, {0, 1}},
    };
    for (const auto& [text, position, range] : cases) {
        SCOPED_TRACE(text.toStdString() + " @ " + std::to_string(position));
        EXPECT_EQ(wordRange(text, position), range);
    }
}

} // namespace
