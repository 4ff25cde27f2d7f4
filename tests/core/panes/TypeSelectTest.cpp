/*
 * Covers selecting a row by typing the start of its name. The static functions are checked on a
 * fixed list: matches finds the candidates and match picks one of them, given the current row.
 * takes decides whether a key belongs to type selection at all. The fixture then runs step on a
 * real tab, where the typed text, the time of the last key and the tab's selection carry over from
 * one key to the next.
 */
#include "core/panes/ListingFixture.h"
#include "core/panes/TabModel.h"
#include "core/panes/TypeSelect.h"
#include "support/ItemNames.h"

#include <gtest/gtest.h>

using namespace tarnwick;
using namespace tarnwick::test;

namespace {

// The URL depends on the name alone, so row("Apple").url equals that of the entry in kRows and can
// stand for the current row.
FileItem row(const QString& name, bool isDirectory = false)
{
    FileItem item = namedItem("/list", name);
    item.isDirectory = isDirectory;
    return item;
}

QString nameOf(const std::optional<FileItem>& item)
{
    return item ? item->name : QStringLiteral("(none)");
}

// The rows of a list in display order, the parent row first.
const QList<FileItem> kRows{
    [] {
        // Its name begins with ".", so only the parent flag keeps it from matching that key.
        FileItem parent = row("..", true);
        parent.isParentLink = true;
        return parent;
    }(),
    row("Apple"), row("apricot", true), row("banana"), row("Bob"), row("Éclair"), row("zeta"),
};

} // namespace

TEST(TypeSelectTest, MatchesPutFoldersFirstAndNeverTheParentRow)
{
    // apricot is a folder and comes first, although Apple stands before it in the list.
    EXPECT_EQ(names(TypeSelect::matches(u"a", kRows)), (QStringList{"apricot", "Apple"}));
    // Case and accents are both ignored, so a plain "E" finds "Éclair".
    EXPECT_EQ(names(TypeSelect::matches(u"E", kRows)), QStringList{"Éclair"});
    EXPECT_EQ(names(TypeSelect::matches(u"é", kRows)), QStringList{"Éclair"});
    EXPECT_TRUE(TypeSelect::matches(u".", kRows).isEmpty());
    EXPECT_TRUE(TypeSelect::matches(u"pp", kRows).isEmpty()); // anchored at the start
}

TEST(TypeSelectTest, ARepeatedLetterStepsUnlessANameBeginsWithTheRepeat)
{
    const QUrl apple = row("Apple").url;
    const QUrl apricot = row("apricot").url;
    const QList<FileItem> withAardvark = kRows + QList<FileItem>{row("aardvark")};
    // For "aa" no name in kRows begins with the text, so it counts as a repeated "a" over apricot,
    // Apple: after apricot comes Apple. With aardvark in the list the text itself matches and
    // wins, until aardvark is already current; then the repeat steps on and wraps to apricot. "bq"
    // is no repeat, so it finds nothing.
    const struct {
        QString typed;
        QList<FileItem> rows;
        std::optional<QUrl> current;
        QString expected;
    } cases[] = {
        {"", kRows, std::nullopt, "(none)"},
        {"ap", kRows, std::nullopt, "apricot"},
        {"aa", kRows, apricot, "Apple"},      // the one after the current
        {"aaa", kRows, apple, "apricot"},     // wraps around
        {"aa", kRows, std::nullopt, "apricot"}, // nothing current: the first
        {"aa", kRows, row("zeta").url, "apricot"}, // current not among them: the first
        {"aa", withAardvark, apricot, "aardvark"},
        {"aa", withAardvark, row("aardvark").url, "apricot"}, // on it already: steps, wraps
        {"qq", kRows, std::nullopt, "(none)"},
        {"bq", kRows, std::nullopt, "(none)"},
    };
    for (const auto& step : cases) {
        EXPECT_EQ(nameOf(TypeSelect::match(step.typed, step.rows, step.current)), step.expected)
            << step.typed.toStdString();
    }
    // Paths are compared standardized.
    EXPECT_EQ(nameOf(TypeSelect::match(u"aa", kRows, QUrl::fromLocalFile("/list/./apricot/"))),
              "Apple");
}

TEST(TypeSelectTest, WhichKeysAreTaken)
{
    TypeSelect idle;
    TypeSelect typing;
    typing.typed = "a";
    // In seconds, on the same scale as `now` in the cases.
    typing.last = 10;
    // A key must be one character, not one UTF-16 unit: the digit beyond the BMP takes two units
    // and is accepted, while "ab" is refused. "-" cannot start a sequence but can continue one: 11
    // - 10 = 1 s is still in time, 11.5 - 10 = 1.5 s is too late.
    const struct {
        QString key;
        const TypeSelect* state;
        bool filtering;
        double now;
        bool taken;
    } cases[] = {
        {"a", &idle, false, 0, true},
        {"7", &idle, false, 0, true},
        {"é", &idle, false, 0, true},
        {"Ж", &idle, false, 0, true},
        {QString::fromUcs4(U"\U0001D7D9"), &idle, false, 0, true}, // a digit beyond the BMP
        {".", &idle, false, 0, true},
        {"_", &idle, false, 0, true},
        {" ", &idle, false, 0, false},
        {"/", &idle, false, 0, false},
        {"ab", &idle, false, 0, false},
        {"", &idle, false, 0, false},
        {"-", &idle, false, 0, false},
        {"-", &idle, true, 0, true},     // while the tab filters
        {"-", &typing, false, 11, true},  // a sequence under way, exactly a second on
        {"-", &typing, false, 11.5, false},
    };
    for (const auto& step : cases) {
        EXPECT_EQ(step.state->takes(step.key, step.filtering, step.now), step.taken)
            << step.key.toStdString() << " at " << step.now;
    }
}

// The steps of one list on a tab, on a clock the test sets.
class TypeSelectStepTest : public GatedListingTest {
protected:
    // `tab` is a member with an initializer, so it already exists and has asked for its listing
    // when this body answers it.
    TypeSelectStepTest()
    {
        gate->finish(0, {namedItem(temp.path(), "Apple"), namedItem(temp.path(), "banana"),
                         namedItem(temp.path(), "Bob"), namedItem(temp.path(), "apricot"),
                         namedItem(temp.path(), "Éclair")});
        EXPECT_TRUE(spinUntil([&] { return !tab.isLoading(); }));
    }

    QString selected() const
    {
        // Anything but exactly one selected item gives a text with the URL count, which cannot be
        // mistaken for a name.
        if (tab.selectedItems().size() == 1)
            return tab.selectedItems().first().name;
        return QStringLiteral("(%1 selected)").arg(tab.selection().size());
    }

    TabModel tab{QUrl::fromLocalFile(temp.path())};
    TypeSelect typeSelect;
};

TEST_F(TypeSelectStepTest, TypedCharactersFollowTheOneSecondRule)
{
    // The steps build on each other, so their order matters. At 103.4 "box" finds nothing and "x"
    // is tried alone; that fails too, but "x" is kept as the typed text. At 103.6 "xe" fails in
    // the same way, and "e" alone finds Éclair.
    const struct {
        QString key;
        double at;
        QString selected;
        QString typed;
    } steps[] = {
        {"a", 100.0, "Apple", "a"},
        {"a", 100.5, "apricot", "aa"},   // no name begins with "aa": the next a
        {"a", 101.5, "Apple", "aaa"},    // exactly one second later still continues; wraps
        {"b", 103.0, "banana", "b"},     // a longer pause starts anew
        {"o", 103.2, "Bob", "bo"},
        {"x", 103.4, "Bob", "x"},        // found nothing: the selection stays
        {"e", 103.6, "Éclair", "e"},     // "xe" found nothing: "e" alone
        {"B", 105.0, "banana", "B"},
        {"p", 105.1, "banana", "p"},
    };
    for (const auto& step : steps) {
        typeSelect.step(step.key, tab, step.at);
        EXPECT_EQ(selected(), step.selected) << step.key.toStdString() << " at " << step.at;
        EXPECT_EQ(typeSelect.typed, step.typed) << step.key.toStdString() << " at " << step.at;
        // The time moves on even when a key found nothing.
        EXPECT_EQ(typeSelect.last, step.at);
    }
}

TEST_F(TypeSelectStepTest, WithSeveralSelectedARepeatStartsFromTheFirstMatch)
{
    typeSelect.step(u"a", tab, 1.0);
    ASSERT_EQ(selected(), "Apple");
    // Two selected rows leave no single current one, so the repeated "a" begins at Apple. Stepping
    // on from Apple would have given apricot.
    tab.setSelection({namedItem(temp.path(), "Apple").url, namedItem(temp.path(), "Bob").url});
    typeSelect.step(u"a", tab, 1.5);
    EXPECT_EQ(selected(), "Apple");
}

TEST_F(TypeSelectStepTest, WithOnlyTheParentRowSelectedARepeatStartsFromTheFirstMatch)
{
    typeSelect.step(u"a", tab, 1.0);
    ASSERT_EQ(selected(), "Apple");
    // The parent row is not a selected item and so gives no place to step from: again Apple, not
    // apricot.
    tab.setSelection({*tab.parentLinkURL()});
    typeSelect.step(u"a", tab, 1.5);
    EXPECT_EQ(selected(), "Apple");
}

TEST_F(TypeSelectStepTest, TheParentRowIsNeverSelected)
{
    // Without a parent row in front, the checks below would prove nothing.
    ASSERT_TRUE(tab.displayItems().first().isParentLink);
    tab.setSelection({*tab.parentLinkURL()});
    // The dots would match the parent row's name if it were a candidate, and no name here begins
    // with "z". A step that finds nothing returns false and leaves the selection as the test set
    // it.
    for (const char* key : {".", "..", "z"})
        EXPECT_FALSE(typeSelect.step(QString::fromLatin1(key), tab, 0));
    EXPECT_EQ(tab.selection(), QSet<QUrl>{*tab.parentLinkURL()});
}
