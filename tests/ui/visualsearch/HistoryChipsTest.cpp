/*
 * Checks the row of search suggestions that mixes stored searches with built-in examples. The
 * tests write newline-separated text into the defaults store, and a VisualSearchState over that
 * store turns it into chips marked as history or example. HistoryChips shows those chips as
 * buttons and fills their context menus, whose actions change the stored history again. Results
 * are read back through the state, the menu model or the store, with the event loop run where
 * widgets or a search need time to follow.
 */
#include "ui/visualsearch/HistoryChips.h"

#include "platform/store/Defaults.h"
#include "search/index/VisualIndex.h"
#include "search/indexer/VisualIndexJob.h"
#include "ui/menus/MenuModel.h"
#include "ui/menus/ThemedMenu.h"
#include "support/EventLoop.h"
#include "support/TempHome.h"
#include "ui/visualsearch/SearchChip.h"
#include "ui/visualsearch/VisualSearchState.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

// Members are initialised in declaration order and destroyed in reverse, so `state`, declared
// last, goes away before the store, index and job whose addresses it was given.
class HistoryChipsTest : public test::TempHomeTest {
protected:
    HistoryChipsTest()
    {
        VisualSearchState::Services services;
        services.index = &index;
        services.job = &job;
        services.settings = &defaults;
        state = std::make_unique<VisualSearchState>(services);
    }

    void storeHistory(const QString& stored) { defaults.set(VisualSearchState::kHistoryKey, stored); }

    // Prefixes a chip with h: or e: so that one list comparison checks text, order and origin
    // together; a stored "dogs" becomes h:dogs.
    static QStringList texts(const QList<SearchHistory::Chip>& chips)
    {
        QStringList made;
        for (const SearchHistory::Chip& chip : chips)
            made.append((chip.isHistory ? u"h:"_s : u"e:"_s) + chip.text);
        return made;
    }

    static QStringList titles(const MenuModel& menu)
    {
        QStringList made;
        for (const auto& entry : menu.entries())
            made.append(entry->title);
        return made;
    }

    Defaults defaults{temp / u"defaults.json"_s};
    VisualIndex index{temp / u"visual-index.sqlite"_s};
    // The lambda runs during member initialisation and takes the address of `index`, which is
    // declared above it.
    VisualIndexJob job{[this] {
        VisualIndexJob::Services services;
        services.index = &index;
        return services;
    }()};
    std::unique_ptr<VisualSearchState> state;
};

TEST_F(HistoryChipsTest, TheStoredHistoryIsFilledUpWithExamplesToThreeChips)
{
    struct Case {
        QString stored;
        QStringList chips;
    };
    // Three chips is a floor, not a cap: four stored searches give four chips and no example.
    // Blank lines and repeats that differ in case are dropped, as is an example already in the
    // history, so a stored "a beach at sunset" leaves the banner and the portrait to fill up.
    const Case cases[] = {
        {QString(), {u"e:Red banner with a car"_s, u"e:A beach at sunset"_s, u"e:Black-and-white portrait"_s}},
        {u"dogs\ncats"_s, {u"h:dogs"_s, u"h:cats"_s, u"e:Red banner with a car"_s}},
        {u"a beach at sunset"_s,
         {u"h:a beach at sunset"_s, u"e:Red banner with a car"_s, u"e:Black-and-white portrait"_s}},
        {u"dogs\n\nDogs\ncats\n"_s, {u"h:dogs"_s, u"h:cats"_s, u"e:Red banner with a car"_s}},
        {u"red \t  car\nx\ny\nz"_s, {u"h:red car"_s, u"h:x"_s, u"h:y"_s, u"h:z"_s}},
    };
    for (const Case& each : cases) {
        storeHistory(each.stored);
        EXPECT_EQ(texts(state->historyChips()), each.chips) << each.stored.toStdString();
    }
}

TEST_F(HistoryChipsTest, AChipsMenuOffersRemoveOnlyForHistoryAndClearOnlyWithAHistory)
{
    struct Case {
        const char* what;
        SearchHistory::Chip chip;
        QStringList history;
        QStringList titles;
    };
    // Removing depends on the chip's own flag and clearing on whether the history has entries, so
    // an example with an empty history gets a menu without entries.
    const Case cases[] = {
        {"history chip", {u"dogs"_s, true}, {u"dogs"_s}, {u"Remove from History"_s, u"Clear Search History"_s}},
        {"example, empty history", {u"A beach at sunset"_s, false}, {}, {}},
        {"example beside a history", {u"A beach at sunset"_s, false}, {u"dogs"_s}, {u"Clear Search History"_s}},
    };
    for (const Case& each : cases) {
        MenuModel menu;
        HistoryChips::fillMenu(menu, *state, each.chip, each.history);
        EXPECT_EQ(titles(menu), each.titles) << each.what;
    }
}

TEST_F(HistoryChipsTest, ARightClickOnAChipOpensItsThemedMenu)
{
    storeHistory(u"dogs"_s);
    HistoryChips row(*state);
    row.setGeometry(100, 100, 600, 100);
    row.show();
    test::runEventLoop(std::chrono::milliseconds(20));
    const QList<SearchChip*> chips = row.buttons();
    ASSERT_EQ(chips.size(), 3);
    struct Case {
        QString chip;
        QStringList titles;
    };
    for (const Case& each : {Case{u"dogs"_s, {u"Remove from History"_s, u"Clear Search History"_s}},
                             Case{u"A beach at sunset"_s, {u"Clear Search History"_s}}}) {
        SearchChip* target = nullptr;
        for (SearchChip* chip : chips)
            if (chip->text() == each.chip)
                target = chip;
        ASSERT_NE(target, nullptr) << each.chip.toStdString();
        // Sent straight to the chip, so its handlers have run by the time sendEvent returns and
        // the menu can be checked at once.
        QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(4, 4), target->mapToGlobal(QPoint(4, 4)));
        QApplication::sendEvent(target, &click);
        ThemedMenu& menu = ThemedMenu::shared();
        ASSERT_TRUE(menu.isOpen()) << each.chip.toStdString();
        EXPECT_EQ(titles(*menu.levels().front().model), each.titles) << each.chip.toStdString();
        // The menu is one shared object; closing it and letting the loop run keeps the next isOpen
        // check from passing on the previous chip's menu.
        menu.dismiss();
        test::runEventLoop(std::chrono::milliseconds(20));
    }
}

TEST_F(HistoryChipsTest, RemovingTakesEverySpellingAndClearingTakesAll)
{
    storeHistory(u"Dogs\ncats\nDOGS\nbirds"_s);
    MenuModel menu;
    HistoryChips::fillMenu(menu, *state, {u"dogs"_s, true}, state->history());
    // The first action() fetches the entry's callable and the second pair of parentheses runs it.
    // Removing "dogs" drops both Dogs and DOGS, while cats and birds keep their order.
    menu.entries().front()->action()();
    EXPECT_EQ(state->history(), (QStringList{u"cats"_s, u"birds"_s}));
    MenuModel again;
    HistoryChips::fillMenu(again, *state, {u"cats"_s, true}, state->history());
    again.entries().back()->action()();
    EXPECT_EQ(defaults.text(VisualSearchState::kHistoryKey), QString());
}

TEST_F(HistoryChipsTest, ClickingAChipSearchesItsCollapsedTextAndMovesItToTheFront)
{
    storeHistory(u"blue sky\nred \t car"_s);
    HistoryChips row(*state);
    row.resize(600, 100);
    row.show();
    QList<SearchChip*> chips = row.buttons();
    ASSERT_EQ(chips.size(), 3);
    SearchChip* red = nullptr;
    for (SearchChip* chip : chips)
        if (chip->text() == u"red car"_s)
            red = chip;
    ASSERT_NE(red, nullptr);
    QTest::mouseClick(red, Qt::LeftButton);
    EXPECT_EQ(state->query(), u"red car"_s);
    EXPECT_EQ(state->history().first(), u"red car"_s);
    EXPECT_TRUE(test::spinUntil([&] { return !state->searching(); }));
    // The row follows the stored history.
    test::runEventLoop(std::chrono::milliseconds(50));
    EXPECT_EQ(texts(row.chips()), (QStringList{u"h:red car"_s, u"h:blue sky"_s, u"e:Red banner with a car"_s}));
}

} // namespace
} // namespace tarnwick
