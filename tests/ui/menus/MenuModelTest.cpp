/*
 * Exercises MenuModel, which builds a menu as a list of entries and can hold a placeholder until a
 * background load delivers its content. Most tests build a model, often from a compact string, and
 * compare the entries with another such string. Tests of deferred entries pass the model a load
 * that blocks on a semaphore, release it at a chosen moment, then run the event loop until the
 * change signal arrives or the result has had time to land. Gates are numbered in the order in
 * which the loads were made.
 */
#include "platform/text/Localization.h"
#include "platform/text/PseudoBundle.h"
#include "support/EventLoop.h"
#include "ui/menus/MenuModel.h"

#include <QCoreApplication>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace tarnwick {
namespace {

// Replaces the placeholders of a model only when the test lets each load
// finish; every load is let go at the end, so no pool thread stays blocked.
class HeldLoads {
public:
    // A load not yet released would otherwise wait on its semaphore forever. Releasing one that
    // has already run only leaves an unused permit.
    ~HeldLoads()
    {
        for (const auto& gate : gates_)
            gate->release();
    }

    // Wraps a fixed result in a load that blocks until its gate opens. The gate starts with no
    // permits, so the load waits even if it starts at once.
    std::function<QStringList()> load(QStringList names)
    {
        auto gate = std::make_shared<QSemaphore>();
        gates_.push_back(gate);
        // Gate and counter are captured as shared pointers, not through `this`, because a load let
        // go by the destructor may still be running after this object is gone.
        return [gate, names, finished = finished_] {
            gate->acquire();
            ++*finished;
            return names;
        };
    }

    // The index counts the calls to load() from 0; at() throws if no such load was made.
    void let(size_t index) { gates_.at(index)->release(); }
    // Lets a load go and waits until it has run and its result has been
    // handed to the main thread.
    void finish(size_t index)
    {
        // Read before the gate opens: a fast load could otherwise raise the counter first, and the
        // wait would look for a second rise that does not come.
        const int before = *finished_;
        let(index);
        EXPECT_TRUE(test::spinUntil([&] { return *finished_ > before; })) << "the load ran";
        // The counter rises just before the load returns its names, so the event loop runs a
        // little longer for the result to arrive.
        QTest::qWait(20);
    }

private:
    std::vector<std::shared_ptr<QSemaphore>> gates_;
    std::shared_ptr<std::atomic<int>> finished_ = std::make_shared<std::atomic<int>>(0);
};

// A model written as one character per entry: a letter is an action of
// that title, "-" a separator, "." a placeholder whose load `loads` holds,
// "#" the tags row.
void build(MenuModel& model, const QString& layout, HeldLoads& loads)
{
    for (const QChar c : layout) {
        if (c == u'-')
            model.separator();
        else if (c == u'.')
            model.deferred<QStringList>(loads.load({}), [](MenuModel&, const QStringList&) {});
        else if (c == u'#')
            model.tags({}, [](std::optional<FinderTag>) {});
        else
            model.item(QString(c), true, [] {});
    }
}

// The reverse of build() for one-letter titles. Longer titles run together without a mark between
// them, so A, Copy, y and B read "ACopyyB".
QString written(const MenuModel::EntryList& entries)
{
    QString text;
    for (const std::shared_ptr<MenuEntry>& entry : entries) {
        switch (entry->kind()) {
        case MenuEntry::Kind::separator:
            text += u'-';
            break;
        case MenuEntry::Kind::pending:
            text += u'.';
            break;
        case MenuEntry::Kind::tags:
            text += u'#';
            break;
        default:
            text += entry->title;
        }
    }
    return text;
}

// Serves as the content function of deferred entries: one enabled item for each name, in order,
// and none for an empty list.
void fill(MenuModel& child, const QStringList& names)
{
    for (const QString& name : names)
        child.item(name, true, [] {});
}

// A layout for build() and the string that written() should give for the visible entries.
struct VisibleCase {
    const char* entries;
    const char* shown;
};

TEST(MenuModelTest, ShowsNoPlaceholdersAndNoSeparatorAtTheEndsOrTwiceInARow)
{
    // In "-A--.-B-" the placeholder drops out, which leaves three separators between A and B; they
    // shrink to one and the outer two go, giving "A-B". In "-#-A" the tags row counts as content,
    // so the separator after it stays.
    const VisibleCase cases[] = {
        {"-A--.-B-", "A-B"}, {"--", ""},      {".-.", ""},     {"A.B", "AB"},
        {"A-.-B", "A-B"},    {"-#-A", "#-A"}, {"A--", "A"},    {"", ""},
    };
    // Shared by the cases and declared before their models, so the placeholders stay pending while
    // each case is checked.
    HeldLoads loads;
    for (const VisibleCase& c : cases) {
        MenuModel model;
        build(model, QString::fromLatin1(c.entries), loads);
        EXPECT_EQ(written(model.visibleEntries()), QString::fromLatin1(c.shown)) << c.entries;
        // The visible list is a filtered copy of the view: the first layout shows 3 entries while
        // the model still holds all 8.
        EXPECT_EQ(model.entries().size(), qsizetype(qstrlen(c.entries))) << "entries keep everything";
    }
}

TEST(MenuModelTest, EveryBuilderAppendsOneEntryAndAnnouncesItOnce)
{
    MenuModel model;
    QSignalSpy changes(&model, &MenuModel::entriesChanged);
    // The reference outlives the later appends because the list holds shared pointers, so growing
    // it does not move the entry.
    MenuEntry& open = model.item(QStringLiteral("Open"), false, [] {});
    model.separator();
    model.submenu(QStringLiteral("Open With"), [](MenuModel&) {});
    model.tags({QStringLiteral("Red")}, [](std::optional<FinderTag>) {});
    EXPECT_EQ(changes.count(), 4);
    ASSERT_EQ(model.entries().size(), 4);
    EXPECT_EQ(model.entries()[0].get(), &open) << "the builder hands back the entry it added";
    EXPECT_FALSE(open.isEnabled);
    EXPECT_FALSE(model.entries()[1]->isEnabled) << "separators are never enabled";
    EXPECT_TRUE(model.entries()[2]->isEnabled) << "submenus always are";
    EXPECT_EQ(model.entries()[3]->activeTags(), QSet<QString>{QStringLiteral("Red")});
    // The width and the icons flag are the defaults here, as nothing has set them.
    EXPECT_EQ(model.minWidth(), 210);
    EXPECT_FALSE(model.icons());
}

TEST(MenuModelTest, OnlyEnabledActionsAndSubmenusAreSelectable)
{
    MenuModel model;
    model.item(QStringLiteral("On"), true, [] {});
    model.item(QStringLiteral("Off"), false, [] {});
    model.submenu(QStringLiteral("More"), [](MenuModel&) {});
    model.tags({}, [](std::optional<FinderTag>) {});
    model.separator();
    HeldLoads loads;
    model.deferred<QStringList>(loads.load({}), [](MenuModel&, const QStringList&) {});
    QList<bool> selectable;
    for (const auto& entry : model.entries())
        selectable.append(entry->isSelectable());
    // In the order added: enabled item, disabled item, submenu, tags row, separator, placeholder.
    EXPECT_EQ(selectable, (QList<bool>{true, false, true, false, false, false}));
}

// Installs a translator that marks the titles it translates, so a test can tell a translated title
// from its source text. The destructor removes it so that later tests see plain titles again.
class MenuTitlesInPseudoLanguageTest : public testing::Test {
protected:
    MenuTitlesInPseudoLanguageTest() { pseudo.install(); }
    ~MenuTitlesInPseudoLanguageTest() override { QCoreApplication::removeTranslator(&pseudo); }

    PseudoBundle pseudo;
};

TEST_F(MenuTitlesInPseudoLanguageTest, WithIconsAnItemTakesTheSymbolOfItsUntranslatedTitle)
{
    MenuModel model;
    model.setIcons(true);
    const MenuEntry& copy = model.item(QStringLiteral("Copy"), true, [] {});
    EXPECT_EQ(copy.title, pseudoMarked(QStringLiteral("Copy")));
    EXPECT_NE(copy.title, QStringLiteral("Copy")) << "the title is translated";
    EXPECT_EQ(copy.symbol, QStringLiteral("doc.on.doc"));
    EXPECT_TRUE(copy.iconColumn);

    // A title with no known symbol still reserves the column, which keeps the titles of a menu
    // aligned.
    const MenuEntry& odd = model.item(QStringLiteral("Polish the Knobs"), true, [] {});
    EXPECT_TRUE(odd.iconColumn) << "the column stays, empty";
    EXPECT_FALSE(odd.symbol);

    model.submenu(QStringLiteral("Open With"), [](MenuModel&) {});
    EXPECT_EQ(model.entries().last()->symbol, QStringLiteral("arrow.up.forward.app"));
    EXPECT_EQ(model.entries().last()->title, pseudoMarked(QStringLiteral("Open With")));

    MenuModel plain;
    const MenuEntry& bare = plain.item(QStringLiteral("Copy"), true, [] {});
    EXPECT_FALSE(bare.iconColumn);
    EXPECT_FALSE(bare.symbol);
}

// Runs with the marking translator installed, so a translated title would differ from the plain
// word.
TEST_F(MenuTitlesInPseudoLanguageTest, TheTagsRowIsTitledTagsInEveryLanguage)
{
    MenuModel model;
    model.tags({}, [](std::optional<FinderTag>) {});
    EXPECT_EQ(model.entries().front()->title, QStringLiteral("Tags"));
}

TEST(MenuModelTest, ASubmenuGivesItsChildTheIconsFlagItWasBuiltWith)
{
    for (const bool builtWith : {true, false}) {
        MenuModel model;
        model.setIcons(builtWith);
        model.submenu(QStringLiteral("Open With"), [](MenuModel& child) { child.item(QStringLiteral("Copy"), true, [] {}); });
        // Both the parent and the new child now hold the opposite flag, so the expected value can
        // only come from what the submenu kept when it was built.
        model.setIcons(!builtWith);
        MenuModel child;
        child.setIcons(!builtWith);
        model.entries().front()->content()(child);
        EXPECT_EQ(child.icons(), builtWith);
        ASSERT_EQ(child.entries().size(), 1);
        EXPECT_EQ(child.entries().front()->symbol.has_value(), builtWith);
    }
}

TEST(MenuModelTest, DeferredEntriesReplaceTheirPlaceholderInOneChange)
{
    HeldLoads loads;
    MenuModel model;
    model.setIcons(true);
    model.item(QStringLiteral("A"), true, [] {});
    model.deferred<QStringList>(loads.load({QStringLiteral("Copy"), QStringLiteral("y")}), fill);
    model.item(QStringLiteral("B"), true, [] {});
    EXPECT_EQ(written(model.entries()), QStringLiteral("A.B"));

    // Created after the builders have announced their own changes, so it counts the replacement
    // alone.
    QSignalSpy changes(&model, &MenuModel::entriesChanged);
    loads.let(0);
    ASSERT_TRUE(test::spinUntil([&] { return changes.count() > 0; }));
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(written(model.entries()), QStringLiteral("ACopyyB"));
    EXPECT_EQ(model.entries()[1]->symbol, QStringLiteral("doc.on.doc")) << "the loaded entries take the model's icons";
}

TEST(MenuModelTest, TwoPlaceholdersAreReplacedEachByItsOwnLoad)
{
    HeldLoads loads;
    MenuModel model;
    model.deferred<QStringList>(loads.load({QStringLiteral("a"), QStringLiteral("b")}), fill);
    model.separator();
    model.deferred<QStringList>(loads.load({QStringLiteral("c")}), fill);
    QSignalSpy changes(&model, &MenuModel::entriesChanged);

    // The second load is let go first and must finish while the first still blocks. The results
    // therefore arrive out of order, and each must find its own placeholder, not the first one in
    // the list.
    loads.let(1);
    ASSERT_TRUE(test::spinUntil([&] { return changes.count() == 1; }));
    EXPECT_EQ(written(model.entries()), QStringLiteral(".-c"));
    loads.let(0);
    ASSERT_TRUE(test::spinUntil([&] { return changes.count() == 2; }));
    EXPECT_EQ(written(model.entries()), QStringLiteral("ab-c"));
}

TEST(MenuModelTest, ContentThatAddsNothingTakesThePlaceholderAway)
{
    HeldLoads loads;
    MenuModel model;
    model.item(QStringLiteral("A"), true, [] {});
    model.deferred<QStringList>(loads.load({}), fill);
    QSignalSpy changes(&model, &MenuModel::entriesChanged);
    // Even with nothing to insert, removing the placeholder is announced as one change.
    loads.let(0);
    ASSERT_TRUE(test::spinUntil([&] { return changes.count() == 1; }));
    EXPECT_EQ(written(model.entries()), QStringLiteral("A"));
}

TEST(MenuModelTest, AResultForARebuiltListOrAGoneModelChangesNothing)
{
    HeldLoads loads;
    int filled = 0;
    // Counts its calls, which shows whether the content function ran at all, not just whether the
    // list changed.
    auto counting = [&filled](MenuModel& child, const QStringList& names) {
        ++filled;
        fill(child, names);
    };
    {
        // The caller rebuilt the list: the placeholder is gone.
        MenuModel model;
        model.deferred<QStringList>(loads.load({QStringLiteral("late")}), counting);
        // Done before the spy exists, so the rebuild's own signal is not counted.
        model.setEntries({});
        QSignalSpy changes(&model, &MenuModel::entriesChanged);
        // No signal is expected, so the test cannot wait for one; finish() waits for the load
        // itself.
        loads.finish(0);
        EXPECT_TRUE(model.entries().isEmpty());
        EXPECT_EQ(changes.count(), 0);
    }
    {
        auto model = std::make_unique<MenuModel>();
        model->deferred<QStringList>(loads.load({QStringLiteral("late")}), counting);
        model.reset();
        // Index 1, since both blocks share one HeldLoads and the first block made load 0.
        loads.finish(1);
    }
    EXPECT_EQ(filled, 0);
}

} // namespace
} // namespace tarnwick
