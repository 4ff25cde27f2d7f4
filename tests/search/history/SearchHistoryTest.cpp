/*
 * Checks the list functions behind recent searches: adding, removing, reading the stored form, and
 * building the chips shown to the user. Each takes a history and returns a new list, so the tests
 * share no state. The exception is a translator, which is installed for the application while the
 * chips are checked.
 */
#include "search/history/SearchHistory.h"

#include <QCoreApplication>
#include <QTranslator>

#include <gtest/gtest.h>

using namespace tarnwick;
using namespace tarnwick::SearchHistory;

namespace {

TEST(SearchHistoryTest, AddingPutsTheNormalizedQueryFirstOnceAndKeepsTheLimit)
{
    const QStringList three{"red car", "Beach", "dog"};
    // Runs of blanks, the no-break space included, become one space before comparing. An entry
    // that differs only in case gives way to the new spelling at the front, and the limit then
    // cuts the tail. A blank query returns the history untouched, even when it is longer than the
    // limit.
    const struct {
        QString query;
        QStringList history;
        int limit;
        QStringList result;
    } cases[] = {
        {" \t sunset \u00a0 over\nsea  ", three, 8, {"sunset over sea", "red car", "Beach", "dog"}},
        {"beach", three, 8, {"beach", "red car", "dog"}},
        {"RED   CAR", three, 8, {"RED CAR", "Beach", "dog"}},
        {"cat", three, 3, {"cat", "red car", "Beach"}},
        {"  \n\t", {"a", "b", "c", "d"}, 2, {"a", "b", "c", "d"}},
        {"", three, 0, three},
        {"cat", three, 0, {}},
        {"cat", three, -1, {}},
        // Accents still count.
        {"Café", {"cafe"}, 8, {"Café", "cafe"}},
    };
    for (const auto& step : cases)
        EXPECT_EQ(adding(step.query, step.history, step.limit), step.result) << step.query.toStdString();
}

TEST(SearchHistoryTest, RemovingIgnoresLetterCaseAndTheStoredFormSkipsEmptyLines)
{
    const QStringList history{"red car", "Beach", "dog"};
    EXPECT_EQ(removing(QStringLiteral("BEACH"), history), (QStringList{"red car", "dog"}));
    EXPECT_EQ(removing(QStringLiteral("horse"), history), history);
    // The given text is taken as it is, not normalized.
    EXPECT_EQ(removing(QStringLiteral(" dog"), history), history);

    // The stored form has one entry per line. Joining and splitting give back the same list
    // because adding() leaves no line break inside an entry.
    EXPECT_EQ(entries(QStringLiteral("one\n\n\ntwo words\n")), (QStringList{"one", "two words"}));
    EXPECT_EQ(entries(QString()), QStringList{});
    EXPECT_EQ(entries(history.join(u'\n')), history);
}

// A string table that translates one suggestion.
class Suggestions : public QTranslator {
public:
    QString translate(const char*, const char* source, const char*, int) const override
    {
        // A null string tells Qt that there is no translation, so the source text is shown.
        return QString::fromUtf8(source) == u"mountains" ? QStringLiteral("Berge") : QString();
    }
    // The base class would report itself empty, as no translation file was loaded.
    bool isEmpty() const override { return false; }
};

// The limit holds back suggestions only: four recent searches stay four with a limit of 3.
// Suggestions fill the places left, skipping blanks and whatever the history already shows in
// another case.
TEST(SearchHistoryTest, ChipsShowEveryRecentSearchThenNewSuggestionsUpToTheLimit)
{
    Suggestions translations;
    QCoreApplication::installTranslator(&translations);
    const struct {
        QStringList history;
        QStringList suggestions;
        int limit;
        QList<Chip> chips;
    } cases[] = {
        {{"a", "b", "c", "d"}, {"e"}, 3, {{"a", true}, {"b", true}, {"c", true}, {"d", true}}},
        {{"Beach"}, {"beach", "dog", "cat"}, 3, {{"Beach", true}, {"dog", false}, {"cat", false}}},
        {{"x  y", "X Y", " "}, {"  ", "", "mountains", "z"}, 3, {{"x y", true}, {"Berge", false}, {"z", false}}},
        {{}, {"dog", "cat"}, 1, {{"dog", false}}},
        {{}, {"dog"}, 0, {}},
    };
    // The pointer difference is the position of the failing case in the table.
    for (const auto& step : cases)
        EXPECT_EQ(chips(step.history, step.suggestions, step.limit), step.chips) << int(&step - cases);
    QCoreApplication::removeTranslator(&translations);
}

} // namespace
