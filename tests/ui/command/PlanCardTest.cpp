/*
 * Checks how a plan of previewed steps is turned into text, colours and widgets. Some previews
 * come from the real previewer over files in a temporary folder, others are filled in by hand to
 * reach one exact case. They are passed to the pure helpers for chips, notes and destination
 * lines, and often also to card(), whose widget tree is then searched for texts, symbols and inks.
 * The helpers decide what is said, and the card checks prove that it is really shown. Each card is
 * held in a unique_ptr, since card() hands back a widget without a parent here.
 */
#include "ui/command/PlanCard.h"

#include "AssistantCardProbe.h"
#include "agent/preview/PreviewFixture.h"
#include "core/theme/ThemeRoles.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace tarnwick::PlanCard {
namespace {

using Agent::Preview;
using Agent::Source;
using Agent::Step;
using Agent::Tool;
using test::stepOf;

class PlanCardTest : public test::PreviewFixture {
protected:
    // The step takes the selection and aims at the other pane, so a test must set
    // context.selection and context.other before it is previewed.
    static Step toOtherPane(Tool tool)
    {
        Step step = stepOf(tool, Source::selection);
        step.place = VoiceCommand::Place::otherPane;
        return step;
    }
    // A preview of `tool` with `targets` named a0, a1, … in the open folder.
    Preview withTargets(Tool tool, int targets) const
    {
        // Filled by hand without running the previewer, so fields such as skipped, locked and
        // problem keep their defaults until a test sets them.
        Preview preview{Step(tool)};
        for (int i = 0; i < targets; ++i)
            preview.targets.append(url(u"home/Job/a%1.jpg"_s.arg(i)));
        preview.summary = u"Step"_s;
        return preview;
    }
    // Names are the stem followed by an index from 0, so files("c7-", 7) gives c7-0.jpg to
    // c7-6.jpg, in that order.
    QList<QUrl> files(const QString& stem, int count)
    {
        QList<QUrl> made;
        for (int i = 0; i < count; ++i)
            made.append(file(u"home/Job/%1%2.jpg"_s.arg(stem).arg(i)));
        return made;
    }
};

TEST_F(PlanCardTest, AnEmptyPlanGivesAnEmptyCard)
{
    std::unique_ptr<QWidget> shown(card({}, 340));
    EXPECT_TRUE(test::shownTexts(*shown).isEmpty());
    EXPECT_TRUE(test::shownSymbols(*shown).isEmpty());
}

// Copies previewed on real files: six names fit, a seventh is counted.
TEST_F(PlanCardTest, ChipsStopAtTheirToolsCapAndTheRestIsCounted)
{
    context.other = folder(u"home/Out"_s);
    for (const int count : {6, 7}) {
        // The count is part of the stem, so the second round works on names of its own, c7-0.jpg
        // onwards, and never meets the files of the first.
        context.selection = files(u"c%1-"_s.arg(count), count);
        const Preview copy = previewedOne(toOtherPane(Tool::copy));
        ASSERT_EQ(copy.targets.size(), count);
        const NameChips names = nameChips(copy);
        EXPECT_EQ(names.chips.size(), 6);
        EXPECT_EQ(names.chips.first(), u"c%1-0.jpg"_s.arg(count));
        EXPECT_EQ(names.total, count);
        std::unique_ptr<QWidget> shown(card({copy}, 340));
        // With 7 targets and 6 chips the remainder is 7 - 6 = 1. With 6 targets there is no
        // remainder, and the line must be missing rather than read "+0 more".
        EXPECT_EQ(test::shownText(*shown, u"+1 more"_s) != nullptr, count == 7);
        EXPECT_TRUE(test::shownChip(*shown, u"c%1-5.jpg"_s.arg(count)));
        EXPECT_FALSE(test::shownChip(*shown, u"c%1-6.jpg"_s.arg(count)));
    }

    Preview organize(Step(Tool::organize));
    // The last field tells whether the group's folder exists already. It is false only for i = 0,
    // so G0 alone is marked "(new)", and the number after the dot counts the group's files.
    for (int i = 0; i < 9; ++i)
        organize.groups.append({url(u"home/Job/G%1"_s.arg(i)), {url(u"home/Job/x.jpg"_s)}, i > 0});
    // Groups have a higher cap than copied files: 8 of the 9 get a chip, and total keeps the full
    // 9 so that the card can count the one left over.
    const NameChips groups = nameChips(organize);
    EXPECT_EQ(groups.chips.size(), 8);
    EXPECT_EQ(groups.total, 9);
    EXPECT_EQ(groups.chips[0], u"G0 (new) · 1"_s);
    EXPECT_EQ(groups.chips[1], u"G1 · 1"_s);
    EXPECT_TRUE(test::shownText(*std::unique_ptr<QWidget>(card({organize}, 340)), u"+1 more"_s));

    Preview tags(Step(Tool::autoTag));
    for (int i = 0; i < 5; ++i)
        tags.autoTags.append({url(u"home/Job/p%1.jpg"_s.arg(i)), {u"sea"_s, u"boat"_s}});
    const NameChips tagged = nameChips(tags);
    EXPECT_EQ(tagged.chips.size(), 5);
    EXPECT_EQ(tagged.chips[4], u"p4.jpg: sea, boat"_s);
    std::unique_ptr<QWidget> shown(card({tags}, 340));
    // Five tagged files stay within the cap, so no text may begin with the plus sign of a
    // remainder line.
    for (const QString& text : test::shownTexts(*shown))
        EXPECT_FALSE(text.startsWith(u'+')) << text.toStdString();
}

TEST_F(PlanCardTest, FourSkippedAreNamedAndAFifthEndsTheListWithAnEllipsis)
{
    Preview four = withTargets(Tool::copy, 1);
    four.skipped = {u"a"_s, u"b"_s, u"c"_s, u"d"_s};
    Preview five = four;
    five.skipped.append(u"e"_s);
    // Each name has its own place up to four. The fifth, "e", is never named: it only turns the
    // end of the list into "d…".
    EXPECT_TRUE(notes(four, 0, {four}).contains(Note{u"Skipped: a, b, c, d — already there"_s, Tone::dim}));
    EXPECT_TRUE(notes(five, 0, {five}).contains(Note{u"Skipped: a, b, c, d… — already there"_s, Tone::dim}));
}

// A move of locked files previewed on real files (the locks injected).
TEST_F(PlanCardTest, LockedFilesAreNamedInTheWarningColourWithTheirRemedy)
{
    context.other = folder(u"home/Out"_s);
    context.selection = files(u"locked"_s, 5);
    // The faults object must stay alive while the move is previewed, since the locks exist only in
    // it and not on the files themselves.
    test::VolumeFaults volumes;
    for (const QUrl& url : context.selection)
        volumes.locked.insert(localPath(url));
    const Preview move = previewedOne(toOtherPane(Tool::move));
    ASSERT_EQ(move.locked.size(), 5);
    // Locked names follow the same limit as skipped ones: four are written out, and locked4.jpg is
    // covered by the ellipsis.
    const QString expected =
        u"Stays in place — locked: locked0.jpg, locked1.jpg, locked2.jpg, locked3.jpg… — unlock it (sudo chattr -i)"_s;
    EXPECT_TRUE(notes(move, 0, {move}).contains(Note{expected, Tone::warning}));
    std::unique_ptr<QWidget> shown(card({move}, 340));
    ThemeText* note = test::shownText(*shown, expected);
    ASSERT_TRUE(note);
    EXPECT_EQ(note->ink(), Theme::warning());
    // It moves nothing: the summary is dimmed, and it says nothing fits.
    EXPECT_EQ(test::shownText(*shown, move.summary)->ink(), Theme::textDim().resolve());
}

TEST_F(PlanCardTest, RelatedStepsListOnlyPairsWithExports)
{
    Preview related = withTargets(Tool::related, 3);
    related.step.relation = Agent::Relation::exports;
    // Both pairs have an empty list of exports, so neither earns a chip, although the step still
    // has three targets.
    related.pairs = {{url(u"home/Job/logo.ai"_s), {}}, {url(u"home/Job/cover.psd"_s), {}}};
    const NameChips none = nameChips(related);
    EXPECT_TRUE(none.chips.isEmpty());
    EXPECT_EQ(none.total, 3);
    std::unique_ptr<QWidget> shown(card({related}, 340));
    // The total of 3 against 0 chips would give "+3 more" by plain subtraction. The card must not
    // print that when there are no chips to add to.
    EXPECT_FALSE(test::shownText(*shown, u"+3 more"_s));
    EXPECT_FALSE(test::shownChip(*shown, u"a0.jpg"_s));

    const Relations::Pair five{url(u"home/Job/cover.psd"_s),
                               {url(u"home/Job/c1.png"_s), url(u"home/Job/c2.png"_s), url(u"home/Job/c3.png"_s),
                                url(u"home/Job/c4.png"_s), url(u"home/Job/c5.png"_s)}};
    // A pair line names the first three exports and ends with an ellipsis, so c4.png and c5.png
    // are left out.
    EXPECT_EQ(pairLine(five), u"cover.psd → c1.png, c2.png, c3.png…"_s);
    related.pairs = {five};
    EXPECT_EQ(nameChips(related).chips, QStringList{pairLine(five)});
    // Missing exports list the targets themselves.
    related.step.relation = Agent::Relation::missingExports;
    // The pair set above is still in place, so this also shows that the relation, not the presence
    // of pairs, decides what is listed.
    EXPECT_EQ(nameChips(related).chips, (QStringList{u"a0.jpg"_s, u"a1.jpg"_s, u"a2.jpg"_s}));
}

TEST_F(PlanCardTest, TheDestinationLineAbbreviatesHomeSaysWhenItIsMadeAndNeverShowsForOpen)
{
    Preview copy = withTargets(Tool::copy, 1);
    // The path is built from the running user's home folder, so the expected "~" holds on
    // whichever account runs the test.
    copy.destination = QUrl::fromLocalFile(QDir::homePath() + u"/Work/Out"_s);
    EXPECT_EQ(destinationLine(copy), u"~/Work/Out"_s);
    copy.createsDestination = true;
    EXPECT_EQ(destinationLine(copy), u"~/Work/Out  · will be created"_s);
    copy.destination = QUrl::fromLocalFile(u"/srv/share"_s);
    EXPECT_EQ(destinationLine(copy), u"/srv/share  · will be created"_s);
    // createsDestination is still true here, but without a destination there is no line for it to
    // qualify.
    copy.destination.reset();
    EXPECT_EQ(destinationLine(copy), std::nullopt);

    Preview open = withTargets(Tool::open, 1);
    open.destination = QUrl::fromLocalFile(QDir::homePath() + u"/Work"_s);
    EXPECT_EQ(destinationLine(open), std::nullopt);
}

TEST_F(PlanCardTest, NewFoldersAreBareOrUnderTheirParentsName)
{
    // The source decides the form of the name. With no source the folder's own name is enough;
    // with a selection the same new folder can be made in several places, so "Raw" needs its
    // parent to tell Shoot A from Shoot B.
    Preview bare(stepOf(Tool::createFolders, Source::none));
    bare.newFolders = {dir(u"home/Job/Renders"_s), dir(u"home/Job/Proofs"_s)};
    EXPECT_EQ(nameChips(bare).chips, (QStringList{u"Renders"_s, u"Proofs"_s}));
    Preview inside(stepOf(Tool::createFolders, Source::selection));
    inside.newFolders = {dir(u"home/Job/Shoot A/Raw"_s), dir(u"home/Job/Shoot B/Raw"_s)};
    EXPECT_EQ(nameChips(inside).chips, (QStringList{u"Shoot A/Raw"_s, u"Shoot B/Raw"_s}));
}

TEST_F(PlanCardTest, LinkChipsNameTheFileOrCountTheItemsAndTheirSource)
{
    Preview links(Step(Tool::copyLink));
    // One link for each form of chip: several files are counted, a single file is named, and an
    // earlier link adds where and when it was sent. The total counts links and not files, so these
    // five files give 4.
    links.links = {
        {{url(u"home/Job/a.mov"_s), url(u"home/Job/b.mov"_s)}, u"https://x"_s, Agent::LinkSource::drive, {}, {}},
        {{url(u"home/Job/c.mov"_s)}, u"https://y"_s, Agent::LinkSource::earlier, u"Drive"_s, u"2 days ago"_s},
        {{url(u"home/Job/d.mov"_s)}, u"/x/d.mov"_s, Agent::LinkSource::path, {}, {}},
        {{url(u"home/Job/e.mov"_s)}, u"https://z"_s, Agent::LinkSource::lucid, {}, {}},
    };
    EXPECT_EQ(nameChips(links).chips, (QStringList{u"2 items · Drive"_s, u"c.mov · Drive, sent 2 days ago"_s,
                                                   u"d.mov · path"_s, u"e.mov · Lucid"_s}));
    EXPECT_EQ(nameChips(links).total, 4);
}

TEST_F(PlanCardTest, AStepThatDoesNothingSaysSoUnlessItHasAProblem)
{
    Preview empty = withTargets(Tool::copy, 0);
    ASSERT_TRUE(empty.doesNothing());
    // The whole list is compared, so the note must be the only one. Once a problem is set it takes
    // the note's place instead of joining it.
    EXPECT_EQ(notes(empty, 0, {empty}), (QList<Note>{{u"Nothing fits — this step will be skipped."_s, Tone::dim}}));
    empty.problem = u"There is no folder called “Out”."_s;
    EXPECT_EQ(notes(empty, 0, {empty}), (QList<Note>{{*empty.problem, Tone::danger}}));
    std::unique_ptr<QWidget> shown(card({empty}, 340));
    EXPECT_EQ(test::shownText(*shown, empty.summary)->ink(), Theme::textDim().resolve());
    EXPECT_EQ(test::shownText(*shown, *empty.problem)->ink(), Theme::danger());
}

TEST_F(PlanCardTest, AfterCheckNotesTellAStepAfterACheckFromOneAfterAnyStep)
{
    Preview first = withTargets(Tool::move, 0);
    first.afterCheck = true;
    // At index 0 there is no earlier step to look at, so the general wording is used. value(0)
    // yields an empty note if the list is empty, which fails the check without reading out of
    // range.
    EXPECT_EQ(notes(first, 0, {first}).value(0).text,
              u"Works on what the previous step makes — known once it has run."_s);
    for (const Tool check : {Tool::preflight, Tool::brandCheck}) {
        const Preview checked = withTargets(check, 2);
        // Index 1 makes the checking step the one before, and its tool alone changes the wording:
        // the files passed on are those that failed.
        EXPECT_EQ(notes(first, 1, {checked, first}).value(0).text,
                  u"Works on the files that fail the check — known once it has run."_s);
    }
    const Preview converted = withTargets(Tool::convert, 2);
    EXPECT_EQ(notes(first, 1, {converted, first}).value(0).text,
              u"Works on what the previous step makes — known once it has run."_s);
}

TEST_F(PlanCardTest, WarningsConfirmationsAndProblemsFollowInTheirColours)
{
    Preview step = withTargets(Tool::trash, 2);
    step.warning = u"2 files are large"_s;
    step.confirm = u"moves 2 items to the trash"_s;
    // Comparing the full list fixes the order as well as the colours: the warning comes first,
    // then the confirmation with its prefix.
    EXPECT_EQ(notes(step, 0, {step}), (QList<Note>{{u"2 files are large"_s, Tone::warning},
                                                  {u"Check before running: moves 2 items to the trash"_s, Tone::danger}}));
}

TEST_F(PlanCardTest, RowsAreNumberedAndATrashSymbolIsDrawnInTheDangerColour)
{
    const Preview copy = withTargets(Tool::copy, 1);
    const Preview trash = withTargets(Tool::trash, 1);
    std::unique_ptr<QWidget> shown(card({copy, trash}, 340));
    const QList<GlyphImage*> symbols = shown->findChildren<GlyphImage*>();
    ASSERT_EQ(symbols.size(), 2);
    EXPECT_EQ(symbols[0]->symbol(), Agent::Tool(Tool::copy).symbol());
    EXPECT_EQ(symbols[0]->ink(), Theme::accent());
    EXPECT_EQ(symbols[1]->symbol(), u"trash"_s);
    EXPECT_EQ(symbols[1]->ink(), Theme::danger());
    EXPECT_TRUE(test::shownText(*shown, u"1"_s));
    EXPECT_TRUE(test::shownText(*shown, u"2"_s));
}

// Names are shown as typed, never read as markup.
TEST_F(PlanCardTest, NamesShowAsTyped)
{
    context.other = folder(u"home/Out"_s);
    // The name holds both a tag and an entity. Read as rich text it would lose the tag and turn
    // "&amp;" into "&", so either change would show up in the chip's text.
    context.selection = {file(u"home/Job/<b>x&amp;y.png"_s)};
    const Preview copy = previewedOne(toOtherPane(Tool::copy));
    std::unique_ptr<QWidget> shown(card({copy}, 340));
    ASSERT_TRUE(test::shownChip(*shown, u"<b>x&amp;y.png"_s)) << "a chip draws its text as it is";
    for (const ThemeText* text : shown->findChildren<ThemeText*>())
        EXPECT_EQ(text->textFormat(), Qt::PlainText);
}

} // namespace
} // namespace tarnwick::PlanCard
