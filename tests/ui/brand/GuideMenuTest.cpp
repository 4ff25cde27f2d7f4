/*
 * Checks what the guide menu shows for a given state and what its entries do to that state, the
 * store and the stored current brand. A test saves guides, builds state and menu over them with
 * open(), then compares menuNow() with the expected rows or runs an entry by its title with
 * choose(). Both fill a new model from the menu on each call, so they see the state as it is then.
 * Entries that would replace a guide with unsaved edits ask first and take their answer from
 * `prompter`, which has to be scripted before the entry is chosen.
 */
#include "ui/brand/BrandGuideMenu.h"

#include "platform/store/Defaults.h"
#include "support/ReadOnlyFolder.h"
#include "ui/brand/BrandFixture.h"
#include "ui/brand/BrandGuideHeader.h"
#include "ui/kit/ThemeText.h"
#include "ui/menus/MenuModel.h"
#include "ui/menus/ThemedMenu.h"
#include "ui/menus/ThemedMenuButton.h"

#include <QAction>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using test::spinUntil;

// A menu row cut down to what these tests compare. The defaults describe an enabled, unchecked
// entry, so an expected action needs only its title; the comparison and the stream output let
// whole menus be compared and printed on failure.
struct Shown {
    QString title;
    bool enabled = true;
    bool checked = false;

    friend bool operator==(const Shown&, const Shown&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Shown& shown)
    {
        // A separator has no title and would print as nothing, so it is shown as a dash.
        return out << (shown.title.isEmpty() ? std::string("—") : shown.title.toStdString())
                   << (shown.enabled ? "" : " (off)") << (shown.checked ? " ✓" : "");
    }
};

// shown() puts this in for a separator without reading the entry's own flags, so separators
// compare equal whatever those hold.
const Shown kSeparator{QString(), false, false};

// Keeps the order of the entries, as the comparisons depend on it. A partly checked entry counts
// as unchecked.
std::vector<Shown> shown(const MenuModel& model)
{
    std::vector<Shown> rows;
    for (const auto& entry : model.entries()) {
        if (entry->kind() == MenuEntry::Kind::separator)
            rows.push_back(kSeparator);
        else
            rows.push_back({entry->title, entry->isEnabled, entry->state == Qt::Checked});
    }
    return rows;
}

// The entry of `model` titled `title`.
std::shared_ptr<MenuEntry> entry(const MenuModel& model, const QString& title)
{
    // The first match wins, so guides of the same name cannot be told apart here. Without a match
    // the result is null, which callers have to rule out before they use it.
    for (const auto& each : model.entries())
        if (each->title == title)
            return each;
    return nullptr;
}

BrandGuide::Color colour(const QString& hex)
{
    BrandGuide::Color made;
    made.hex = hex;
    made.name = hex;
    return made;
}

// The guide menu over the state of a real store under the temporary home,
// asking through the scripted prompter.
class GuideMenuTest : public test::BrandFixture {
protected:
    // Returns the store's copy rather than the object built here, so later comparisons start from
    // what was really stored. The guide saved last becomes the current one, which makes the order
    // of calls matter: saving B and then A opens on A.
    BrandGuide save(const QString& id, const QString& name, QList<BrandGuide::Color> colours = {})
    {
        BrandGuide guide(id, name);
        guide.colors = std::move(colours);
        guide.legalText = {test::kLegal};
        store().save(guide);
        return *store().guide(id);
    }

    // The state comes first because the menu is built over it. Guides saved before this call
    // decide which guide is on the card.
    void open()
    {
        brand = makeState();
        menu = std::make_unique<BrandGuideMenu>(*brand);
    }

    std::vector<Shown> menuNow() const
    {
        MenuModel model;
        menu->fill(model);
        return shown(model);
    }

    // Runs the entry as the themed menu does, then lets what it started
    // (a question on a later turn) finish.
    void choose(const QString& title)
    {
        MenuModel model;
        menu->fill(model);
        const std::shared_ptr<MenuEntry> chosen = entry(model, title);
        // A failed assertion leaves only this helper, not the test that called it; the checks
        // after the call still run.
        ASSERT_NE(chosen, nullptr) << title.toStdString();
        ASSERT_TRUE(chosen->isEnabled) << title.toStdString();
        chosen->action()();
        // Each pass handles only the events that are pending, so a question and what follows from
        // its answer need several. Work on other threads is not waited for.
        for (int turn = 0; turn < 5; ++turn)
            QCoreApplication::processEvents();
    }

    // An edit in the open editor, not saved.
    void edit()
    {
        // Adds exactly one colour. For a guide saved without colours, the store then holds 1 if
        // the edit was saved and 0 if not, which the tests below count on.
        BrandGuide edited = brand->guide();
        edited.colors.append(colour(u"#123456"_s));
        ASSERT_TRUE(brand->editGuide(edited));
    }

    // "Acme" on the card with an unsaved edit in the open editor, "Beta"
    // saved beside it; the edited guide.
    BrandGuide editAcmeBesideBeta()
    {
        save(u"A"_s, u"Acme"_s);
        save(u"B"_s, u"Beta"_s);
        open();
        // Beta was saved last and is therefore current, so Acme has to be put on the card
        // explicitly.
        brand->selectGuide(*store().guide(u"A"_s));
        choose(u"Edit Guide"_s);
        edit();
        return brand->guide();
    }

    // Reads the stored id itself, independent of the guide that the state or the store reports.
    std::optional<QString> currentID() const { return defaults.text(u"currentBrandID"_s); }

    // Declared before `menu`, so that at the end of a test the menu goes first and the state it
    // refers to after it.
    std::unique_ptr<BrandGuardianState> brand;
    std::unique_ptr<BrandGuideMenu> menu;
};

TEST_F(GuideMenuTest, WithoutSavedGuidesOnlyTheFourActionsShowUntilDoneEditingSaves)
{
    open();
    brand->appear();
    ASSERT_TRUE(brand->editing()) << "no guide: the editor is open";
    // With no stored guide there are no guide rows and no separator either. Adding a part is off
    // because the guide on the card is not saved; once Done Editing has saved it, the entry comes
    // on.
    EXPECT_EQ(menuNow(), (std::vector<Shown>{{u"Import Brandbook…"_s}, {u"Add Guide Part…"_s, false},
                                             {u"New Brand"_s}, {u"Done Editing"_s}}));
    choose(u"Done Editing"_s);
    EXPECT_FALSE(brand->editing());
    ASSERT_EQ(store().list().size(), 1);
    EXPECT_EQ(store().list().front().name, u"New brand"_s);
    EXPECT_EQ(menuNow(), (std::vector<Shown>{{u"New brand"_s, true, true}, kSeparator, {u"Import Brandbook…"_s},
                                             {u"Add Guide Part…"_s}, {u"New Brand"_s}, {u"Edit Guide"_s}}));
}

TEST_F(GuideMenuTest, SavedGuidesAreListedInTheStatesOrderWithTheActiveOneChecked)
{
    save(u"B"_s, u"Beta & Co"_s);
    save(u"C"_s, u"<i>Gamma</i>"_s);
    const BrandGuide acme = save(u"A"_s, u"Acme"_s);
    open();
    ASSERT_EQ(brand->guides().size(), 3);
    EXPECT_EQ(brand->guide().id, u"A"_s) << "the last saved is current";
    std::vector<Shown> expected;
    // The expected rows are built from the state's own list, so the test demands that the menu
    // follows that order without fixing which order it is.
    for (const BrandGuide& guide : brand->guides())
        expected.push_back({guide.name, true, guide.id == u"A"_s});
    expected.push_back(kSeparator);
    for (const QString& action : {u"Import Brandbook…"_s, u"Add Guide Part…"_s, u"New Brand"_s, u"Edit Guide"_s})
        expected.push_back({action});
    EXPECT_EQ(menuNow(), expected) << "names as written, neither markup nor mnemonics";

    // The table of actions is the menu: the same checks and titles.
    ASSERT_EQ(menu->guideActions().size(), 3);
    for (QAction* action : menu->guideActions())
        EXPECT_EQ(action->isChecked(), action->text() == u"Acme"_s);
    EXPECT_EQ(menu->editAction().text(), u"Edit Guide"_s);
}

TEST_F(GuideMenuTest, WhileAGuideIsReadImportingAndAddingPartsAreOff)
{
    save(u"A"_s, u"Acme"_s);
    open();
    // Only importing and adding parts go off, since both would start a reading; switching guides,
    // a new brand and editing stay on.
    brand->setAnalyzing(u"Reading acme.pdf…"_s);
    EXPECT_EQ(menuNow(), (std::vector<Shown>{{u"Acme"_s, true, true}, kSeparator, {u"Import Brandbook…"_s, false},
                                             {u"Add Guide Part…"_s, false}, {u"New Brand"_s}, {u"Edit Guide"_s}}));
    brand->setAnalyzing(std::nullopt);
    // Asks the actions directly, so they have to follow the state without the menu being filled
    // again.
    EXPECT_TRUE(menu->importAction().isEnabled());
    EXPECT_TRUE(menu->addPartAction().isEnabled());
}

TEST_F(GuideMenuTest, ChoosingAGuideMakesItCurrentEmptiesTheReportsAndSignalsEvenWhenItWasActive)
{
    save(u"B"_s, u"Beta"_s);
    save(u"A"_s, u"Acme"_s);
    open();
    brand->setPage(0);
    // Set up after both saves, so that their signals are not in the counts below.
    QSignalSpy changes(&BrandStore::changes(), &BrandStoreChanges::changed);
    // Puts a report in place before each choice; otherwise an empty list afterwards would prove
    // nothing.
    const auto someReports = [this] {
        Preflight::Report report;
        report.url = url(u"l/a.pdf"_s);
        brand->setReports({report});
    };

    someReports();
    choose(u"Acme"_s);
    EXPECT_EQ(changes.count(), 1) << "the active guide chosen again";
    EXPECT_TRUE(brand->reports().isEmpty());
    EXPECT_EQ(currentID(), u"A"_s);

    someReports();
    choose(u"Beta"_s);
    EXPECT_EQ(changes.count(), 2);
    EXPECT_EQ(brand->guide().id, u"B"_s);
    EXPECT_EQ(currentID(), u"B"_s);
    EXPECT_EQ(store().current()->id, u"B"_s);
    EXPECT_TRUE(brand->reports().isEmpty());
    EXPECT_EQ(brand->page(), 0) << "the page stays";
    EXPECT_FALSE(brand->editing());
    // Acme is still the first row, now unchecked: the current guide is not moved to the top.
    EXPECT_EQ(menuNow().front(), (Shown{u"Acme"_s, true, false}));
    EXPECT_TRUE(prompter.choiceQuestions.empty()) << "no edits, no question";
}

TEST_F(GuideMenuTest, EditGuideFromTheReviewOpensTheEditorOnTheGuidePageAndDoneEditingSaves)
{
    const BrandGuide acme = save(u"A"_s, u"Acme"_s);
    open();
    brand->setPage(0);
    choose(u"Edit Guide"_s);
    EXPECT_TRUE(brand->editing());
    EXPECT_EQ(brand->page(), 1);
    EXPECT_EQ(menu->editAction().text(), u"Done Editing"_s);

    edit();
    // Leaves the guide page again, so that page 1 below can only come from Done Editing.
    brand->setPage(0);
    choose(u"Done Editing"_s);
    EXPECT_FALSE(brand->editing());
    EXPECT_EQ(brand->page(), 1) << "back on the guide page";
    ASSERT_TRUE(store().guide(u"A"_s));
    EXPECT_EQ(store().guide(u"A"_s)->colors.size(), 1) << "the edit is saved";
    EXPECT_GT(store().guide(u"A"_s)->updated, acme.updated);
}

TEST_F(GuideMenuTest, NewBrandLeavesTheOldGuideStoredAndChecksNoEntryUntilSaved)
{
    // The colour is there so that the empty palette of the new brand shows that nothing was
    // carried over.
    const BrandGuide acme = save(u"A"_s, u"Acme"_s, {colour(u"#D0021B"_s)});
    open();
    choose(u"New Brand"_s);
    EXPECT_EQ(brand->guide().name, u"New brand"_s);
    EXPECT_NE(brand->guide().id, u"A"_s);
    EXPECT_TRUE(brand->guide().colors.isEmpty());
    EXPECT_TRUE(brand->editing());
    EXPECT_EQ(brand->page(), 1);
    EXPECT_EQ(store().guide(u"A"_s), acme) << "the old guide as it was";
    EXPECT_EQ(store().list().size(), 1) << "nothing saved yet";
    EXPECT_EQ(menuNow()[0], (Shown{u"Acme"_s, true, false}));
    EXPECT_FALSE(menu->addPartAction().isEnabled()) << "the new guide is not saved";

    choose(u"Done Editing"_s);
    EXPECT_EQ(store().list().size(), 2);
    EXPECT_EQ(currentID(), brand->guide().id);
    const std::vector<Shown> rows = menuNow();
    // The member pointer serves as the predicate, so this counts the rows whose `checked` is true.
    const auto checked = std::ranges::count_if(rows, &Shown::checked);
    EXPECT_EQ(checked, 1);
    EXPECT_TRUE(std::ranges::find(rows, Shown{u"New brand"_s, true, true}) != rows.end());
}

TEST_F(GuideMenuTest, SwitchingWithUnsavedEditsAsksFirst)
{
    struct Case {
        const char* what;
        int answer;  // Save, Don't Save, Cancel
        bool switched;
        bool saved;
    };
    for (const Case& each : {Case{"Save", 0, true, true}, Case{"Don't Save", 1, true, false},
                             Case{"Cancel", 2, false, false}}) {
        SCOPED_TRACE(each.what);
        // Saves both guides again in each round. The Save round stores a colour in Acme; saving it
        // without colours undoes that, so the 0 expected of the later rounds holds.
        const BrandGuide edited = editAcmeBesideBeta();
        // Questions from the round before are still recorded and would spoil the count of one.
        prompter.choiceQuestions.clear();
        prompter.choices = {each.answer};
        choose(u"Beta"_s);

        ASSERT_EQ(prompter.choiceQuestions.size(), 1u);
        const FileOps::ChoiceQuestion& asked = prompter.choiceQuestions.front();
        EXPECT_EQ(asked.message, u"Save changes to “Acme”?"_s);
        EXPECT_EQ(asked.choices, (QStringList{u"Save"_s, u"Don't Save"_s, u"Cancel"_s}));
        EXPECT_EQ(asked.cancel, 2);
        // Index 1, Don't Save, is marked as the choice that loses something, while index 2 is what
        // cancelling stands for.
        EXPECT_EQ(asked.destructive, 1);
        EXPECT_EQ(brand->guide().id, each.switched ? u"B"_s : u"A"_s);
        if (!each.switched) {
            EXPECT_EQ(brand->guide(), edited) << "the card as it was";
        }
        EXPECT_TRUE(brand->editing()) << "the editor stays open";
        EXPECT_EQ(store().guide(u"A"_s)->colors.size(), each.saved ? 1 : 0);
        EXPECT_EQ(currentID(), each.switched ? u"B"_s : u"A"_s);
    }
}

TEST_F(GuideMenuTest, ANewBrandAndAnImportAskAboutUnsavedEditsToo)
{
    save(u"A"_s, u"Acme"_s);
    open();
    choose(u"Edit Guide"_s);
    edit();
    // Index 2 is Cancel, so the new brand is not started and the colour just added stays unsaved.
    prompter.choices = {2};
    choose(u"New Brand"_s);
    EXPECT_EQ(prompter.choiceQuestions.size(), 1u);
    EXPECT_EQ(brand->guide().id, u"A"_s) << "cancelled: the edits stay on the card";

    // Don't Save goes on to the chooser; cancelling it replaces nothing.
    prompter.choices = {1};
    prompter.files = {{}};
    choose(u"Import Brandbook…"_s);
    EXPECT_EQ(prompter.choiceQuestions.size(), 2u);
    EXPECT_EQ(prompter.filesQuestions.size(), 1u);
    EXPECT_EQ(brand->guide().id, u"A"_s);
    // Don't Save does not discard the colour by itself; it would go only when another guide takes
    // the card, and the cancelled chooser brought none.
    EXPECT_EQ(brand->guide().colors.size(), 1);

    // The edit has outlived both attempts, so the question comes a third time; 0 saves Acme before
    // the card changes.
    prompter.choices = {0};
    choose(u"New Brand"_s);
    EXPECT_EQ(store().guide(u"A"_s)->colors.size(), 1) << "saved before the new brand";
    EXPECT_EQ(brand->guide().name, u"New brand"_s);
}

TEST_F(GuideMenuTest, NoQuestionWithoutEditsOrAfterDoneEditing)
{
    save(u"A"_s, u"Acme"_s, {colour(u"#D0021B"_s)});
    save(u"B"_s, u"Beta"_s);
    open();
    brand->selectGuide(*store().guide(u"A"_s));
    choose(u"Edit Guide"_s);
    EXPECT_FALSE(brand->hasUnsavedEdits()) << "open, unchanged";
    edit();
    EXPECT_TRUE(brand->hasUnsavedEdits());
    choose(u"Done Editing"_s);
    // Opens the editor again, so the switch to Beta below happens with an open editor and still
    // asks nothing.
    choose(u"Edit Guide"_s);
    EXPECT_FALSE(brand->hasUnsavedEdits()) << "what is saved is no edit, whatever its save time";
    choose(u"Beta"_s);
    EXPECT_EQ(brand->guide().id, u"B"_s);
    // A blank new brand holds nothing to lose.
    choose(u"New Brand"_s);
    EXPECT_FALSE(brand->hasUnsavedEdits());
    choose(u"Acme"_s);
    EXPECT_EQ(brand->guide().id, u"A"_s);
    EXPECT_TRUE(prompter.choiceQuestions.empty());
}

TEST_F(GuideMenuTest, ASaveThatFailsKeepsTheEditsOnTheCard)
{
    const BrandGuide edited = editAcmeBesideBeta();
    {
        // A guide's files lie in a folder named by its id, so locking "A" makes the save of Acme
        // fail. The lock ends with the block, before the store is read again.
        const test::ReadOnlyFolder readOnly(store().root() + u"/A"_s);
        prompter.choices = {0};
        choose(u"Beta"_s);
    }
    // The answer was Save, yet Beta is not on the card: a save that fails stops the switch just as
    // Cancel would, but leaves a notice.
    EXPECT_EQ(brand->guide(), edited);
    ASSERT_TRUE(brand->notice());
    EXPECT_TRUE(brand->notice()->contains(u"Acme"_s)) << brand->notice()->toStdString();
    EXPECT_EQ(store().guide(u"A"_s)->colors.size(), 0);
}

TEST_F(GuideMenuTest, TheHeadersButtonOpensTheMenuAndItsEntriesRunTheirActions)
{
    save(u"B"_s, u"Beta"_s);
    save(u"A"_s, u"Acme"_s);
    brand = makeState();
    auto* header = new BrandGuideHeader(*brand);
    // The layout hands the header to `window` as its parent, so the test must not delete it.
    window.layout()->addWidget(header);
    showWindow(640, 200);
    QTest::mouseClick(&header->menuButton(), Qt::LeftButton);
    ThemedMenu& themed = ThemedMenu::shared();
    ASSERT_TRUE(themed.isOpen());
    const std::shared_ptr<MenuModel> model = themed.levels().front().model;
    // Two guides, a separator and four actions.
    EXPECT_EQ(shown(*model).size(), 7u);
    const std::shared_ptr<MenuEntry> beta = entry(*model, u"Beta"_s);
    ASSERT_NE(beta, nullptr);
    themed.dismiss();
    // `beta` shares ownership of the entry, so its action can still run after the menu has been
    // dismissed.
    beta->action()();
    ASSERT_TRUE(spinUntil([&] { return brand->guide().id == u"B"_s; }));
    EXPECT_EQ(header->name().text(), u"Beta"_s);
}

} // namespace
} // namespace tarnwick
