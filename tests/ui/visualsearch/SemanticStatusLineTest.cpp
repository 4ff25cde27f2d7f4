/*
 * Checks what the semantic status line, the tab footer and the tab results area say and offer in
 * different states of the model and the index. A test first prepares the model files and index
 * rows, then usually calls useModel, which builds the encoder, the figures and the installer and
 * waits until the figures are read. Views are made after that, with line or footer, because they
 * are constructed from those figures and that installer. The figures are the shared source: the
 * views turn them into text, buttons and ink, and the job only decides whether describing can be
 * started.
 */
#include "ui/visualsearch/SemanticStatusLine.h"

#include "IndexViewsFixture.h"
#include "search/semantic/EmbeddingFixtures.h"
#include "search/semantic/PartSet.h"
#include "search/semantic/SemanticCatalog.h"
#include "search/semantic/SemanticEncoder.h"
#include "search/semantic/SemanticInstaller.h"
#include "search/semantic/SemanticMatch.h"
#include "search/semantic/SemanticModelFolder.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/ThemeStore.h"
#include "support/EventLoop.h"
#include "ui/deck/DeckSecondaryButton.h"
#include "ui/deck/DeckSymbol.h"
#include "ui/kit/SheetButton.h"
#include "ui/kit/ThemeText.h"
#include "ui/visualsearch/TabResultsArea.h"
#include "ui/visualsearch/TabResultsFooter.h"

#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

using namespace Qt::StringLiterals;

// The semantic status line, the tab footer and the tab results area over
// the tiny model installed as the base model (or no model, or a model that
// does not load), with indexed files with and without vectors and parts.
class SemanticViewsTest : public test::IndexViewsTest {
protected:
    void install() { test::TinySigLip(test::baseLengthShape()).install(SemanticModel::base()); }

    // A model whose text tower is damaged: installed, but it never loads.
    void installBroken()
    {
        install();
        // Only the text tower is overwritten, and its file stays in place. That keeps the model
        // installed while making the load fail, which is a different state from having no model.
        const std::optional<QUrl> text = SemanticModel::modelURL(SemanticModel::base(), u"TextEncoder"_s);
        ASSERT_TRUE(text);
        QFile file(text->toLocalFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("not a tensor file");
    }

    VisualAsset asset(const QString& path)
    {
        // The path is what tells the rows apart; the other values are fixed and no picture has to
        // exist at the path.
        VisualAsset made;
        made.path = path;
        made.mtime = 100;
        made.size = 10;
        made.width = 4;
        made.height = 3;
        return made;
    }

    // `described` of `files` indexed files have a vector of the model,
    // `withParts` their parts.
    void indexFiles(int files, int described, int withParts)
    {
        const QString model = SemanticModel::base().key();
        // Both counts run from the first file, so the sets overlap. With 3, 3, 1, all three files
        // have a vector and only shot0 has parts; with 2, 1, 2, shot1 has parts but no vector and
        // is the one still to be described.
        for (int file = 0; file < files; ++file) {
            const QString path = temp / u"Shoot/shot%1.png"_s.arg(file);
            index.store(asset(path));
            if (file < described)
                index.setVectors(path, {VisualIndex::VectorEntry{std::nullopt, std::vector<float>(768, 0.5f)}}, model);
            if (file < withParts)
                index.setParts(path, {VisualIndex::PartEntry{std::nullopt, QList<quint64>(16, 7), 512}}, PartSet::tag());
        }
    }

    // A read that finishes before its answer is awaited is applied at once,
    // so the spy must exist before the refresh starts.
    void readFigures()
    {
        QSignalSpy semantic(figures_.get(), &IndexFigures::semanticChanged);
        figures_->refreshRoots();
        figures_->refreshSemantic();
        // The wait only notices a signal sent after it begins, so one that has already arrived is
        // looked for first; otherwise the wait would run into its timeout.
        ASSERT_TRUE(!semantic.isEmpty() || semantic.wait(int(test::kEventWait.count())));
    }

    // The figures read through the real encoder of whatever is installed.
    void useModel(SemanticModel::OSMajor osMajor = SemanticModel::runningOSMajor)
    {
        // The views read the figures they were made with: they go first.
        delete line_;
        // Cleared so that a later call does not delete the same widget again; on the first call
        // the pointer is null and the delete does nothing.
        line_ = nullptr;
        delete footer_;
        footer_ = nullptr;
        encoder = SemanticEncoder::create(SemanticModel::base(), Clock::system(), EmbeddingBackend::load, osMajor);
        // The first function gives the encoder used for searching and respects the system version.
        // The second gives the base model's encoder, and null when that model is not installed.
        // Both read the encoder member when called, so it is set before the figures are made.
        figures_ = std::make_unique<IndexFigures>(IndexFigures::Services{
            &index, [this, osMajor] { return SemanticMatch::availableEncoder(encoder, osMajor); },
            [this] { return SemanticModel::isInstalled(SemanticModel::base()) ? encoder : nullptr; }});
        installer = std::make_unique<SemanticInstaller>(SemanticModel::base(), index);
        settleTarget();
        // A failed ASSERT in a helper returns from that helper alone, so the failure has to be
        // checked for here to stop this one too.
        ASSERT_NO_FATAL_FAILURE(readFigures());
        settleTarget();
    }

    SemanticStatusLine& line(SemanticModel::OSMajor osMajor = SemanticModel::runningOSMajor)
    {
        // Each call makes a new widget with the window as its parent, and line_ follows the
        // latest. To watch one widget change, keep the returned reference or use line_ instead of
        // calling this again.
        line_ = new SemanticStatusLine(*figures_, job, *installer, std::move(osMajor), &window);
        window.show();
        settle();
        return *line_;
    }

    TabResultsFooter& footer(SemanticModel::OSMajor osMajor = SemanticModel::runningOSMajor)
    {
        footer_ = new TabResultsFooter(*figures_, job, *installer, std::move(osMajor), &window);
        window.resize(900, 120);
        // No layout holds the footer, so it is given its size by hand along with the window.
        footer_->resize(900, 120);
        window.show();
        settle();
        return *footer_;
    }

    std::shared_ptr<SemanticEncoder> encoder;
    std::unique_ptr<IndexFigures> figures_;
    std::unique_ptr<SemanticInstaller> installer;
    SemanticStatusLine* line_ = nullptr;
    TabResultsFooter* footer_ = nullptr;
};

TEST_F(SemanticViewsTest, WithoutAModelBothLinesSayItIsOffAndOfferNothing)
{
    indexFiles(2, 0, 0);
    useModel();
    EXPECT_EQ(line().state().kind, SemanticState::Kind::off);
    EXPECT_EQ(line().text(), u"Semantic search is off — install the SigLIP 2 model in Settings ▸ Tools to search by "
                             u"meaning and find similar images."_s);
    // line() runs before its argument is read, so line_ is already the widget just made.
    // isVisibleTo asks whether the button would show if that widget did, regardless of the window.
    EXPECT_FALSE(line().describeButton().isVisibleTo(line_));
    EXPECT_EQ(footer().status().text(), u"Semantic search is off — install the SigLIP 2 model in Settings ▸ Tools"_s);
    EXPECT_FALSE(footer().describeButton().isVisibleTo(footer_));
    EXPECT_EQ(footer().symbol().ink(), Theme::textDim().resolve());
}

TEST_F(SemanticViewsTest, ASystemOlderThanTheModelNeedsNamesTheVersionEvenWithTheFilesThere)
{
    install();
    // Stands in for a system reporting version 3, which is below the model's minimum. The same
    // function goes to the figures and the views, so both judge by one version.
    const SemanticModel::OSMajor old = [] { return qint64(3); };
    useModel(old);
    EXPECT_FALSE(figures_->semantic().ready) << "the model does not run here";
    const qint64 needed = SemanticModel::base().minimumOS;
    // The state carries the needed version, taken from the model itself, so the expected texts
    // below follow it if the minimum changes.
    EXPECT_EQ(line(old).state(), (SemanticState{SemanticState::Kind::needsOS, needed}));
    EXPECT_EQ(line(old).text(), u"Semantic search needs system version %1; the search runs on labels, text, colours "
                                u"and dates."_s.arg(needed));
    EXPECT_EQ(footer(old).status().text(), u"Semantic search needs system version %1"_s.arg(needed));
}

TEST_F(SemanticViewsTest, AModelThatFailsToLoadShowsNoLine)
{
    installBroken();
    indexFiles(1, 0, 0);
    useModel();
    EXPECT_FALSE(figures_->semantic().ready);
    // Not ready is kept apart from off: the model is installed, so advice to install it would be
    // wrong. The text is then an empty optional rather than an empty string, and the line hides.
    EXPECT_EQ(line().state().kind, SemanticState::Kind::notReady);
    EXPECT_FALSE(line().text());
    EXPECT_FALSE(line().isVisibleTo(&window));
}

TEST_F(SemanticViewsTest, EveryFileDescribedReadsSoWithoutAButton)
{
    install();
    indexFiles(2, 2, 2);
    useModel();
    ASSERT_TRUE(figures_->semantic().ready);
    EXPECT_EQ(line().text(), u"Semantic search on — every indexed file is described."_s);
    EXPECT_FALSE(line().describeButton().isVisibleTo(line_));
    EXPECT_EQ(footer().status().text(), u"Semantic search on"_s);
    EXPECT_FALSE(footer().describeButton().isVisibleTo(footer_));
    // The symbol takes the full text colour when the search is on, against the dim one when it is
    // off.
    EXPECT_EQ(footer().symbol().ink(), Theme::text().resolve());
}

TEST_F(SemanticViewsTest, OneFileNotDescribedOffersDescribeNowDisabledWhileTheJobRuns)
{
    install();
    indexFiles(2, 1, 2);
    useModel();
    // Two files less the one with a vector leaves 1. Both files have parts, so the count comes
    // from the missing vector alone.
    EXPECT_EQ(figures_->semantic().pending, 1);
    EXPECT_EQ(line().text(), u"Semantic search on · 1 file not described yet."_s);
    EXPECT_TRUE(line().describeButton().isVisibleTo(line_));
    EXPECT_TRUE(line().describeButton().isEnabled());
    EXPECT_EQ(footer().status().text(), u"Semantic search on · 1 not described yet"_s);
    ASSERT_TRUE(footer().describeButton().isVisibleTo(footer_));
    EXPECT_TRUE(footer().describeButton().isEnabled());

    hold = true;
    const QString shoot = pictures(u"Busy"_s, 1);
    job.run({fileURL(shoot)});
    // The job has to be seen at the latch before the buttons are read, or they might be checked
    // before it has really begun.
    ASSERT_TRUE(test::spinUntil([&] { return latch.arrived == 1; }));
    // line() makes a new widget while the job runs, so this checks how it starts out. footer_ was
    // made before the run, so its button must follow the job by itself, first to disabled and,
    // after the end, back to enabled.
    EXPECT_FALSE(line().describeButton().isEnabled());
    EXPECT_FALSE(footer_->describeButton().isEnabled());
    // The latch is opened before finishJob so that the held job can run to its end.
    latch.open = true;
    finishJob();
    EXPECT_TRUE(footer_->describeButton().isEnabled());
}

TEST_F(SemanticViewsTest, APictureQueryTellsHowFarPartsAreIndexedOrThatTheBaseModelIsMissing)
{
    install();
    // All three files have vectors, so the ordinary line reports nothing lacking; the two files
    // without parts matter only once the query is a picture.
    indexFiles(3, 3, 1);
    useModel();
    SemanticStatusLine& shown = line();
    shown.setPictureQuery(true);
    EXPECT_EQ(shown.text(), u"Parts of pictures are indexed for 1 of 3 files — in the rest a part is found once the "
                            u"next indexing pass gets to them; whole pictures are found everywhere."_s);
    EXPECT_EQ(shown.symbol().symbol(), u"square.grid.3x3"_s);
    shown.setPictureQuery(false);
    EXPECT_EQ(shown.text(), u"Semantic search on — every indexed file is described."_s);

    // The same figures without the base model's encoder.
    figures_ = std::make_unique<IndexFigures>(
        IndexFigures::Services{&index, [this] { return SemanticMatch::availableEncoder(encoder); }, [] {
                                   // Null for the base model's encoder alone: the search still has
                                   // its own encoder, so whole pictures can be matched while parts
                                   // cannot.
                                   return std::shared_ptr<SemanticEncoder>();
                               }});
    ASSERT_NO_FATAL_FAILURE(readFigures());
    settleTarget();
    SemanticStatusLine& withoutBase = line();
    withoutBase.setPictureQuery(true);
    EXPECT_EQ(withoutBase.text(), u"Finding a part of a picture needs the SigLIP 2 Base model (Settings ▸ Tools); whole "
                                  u"pictures are found without it."_s);
}

TEST_F(SemanticViewsTest, APictureQueryWithEveryFilesPartsShowsTheOnLine)
{
    install();
    indexFiles(2, 2, 2);
    useModel();
    SemanticStatusLine& shown = line();
    shown.setPictureQuery(true);
    EXPECT_EQ(shown.text(), u"Semantic search on — every indexed file is described."_s);
}

TEST_F(SemanticViewsTest, InANarrowTabTheFootersOffTextWrapsWholeAndItsLinkAsksForTheSettings)
{
    useModel();
    TabResultsFooter& shown = footer();
    window.resize(360, 200);
    // The height follows from the width, so it is asked for at 360 and not taken from the window's
    // 200.
    shown.resize(360, shown.heightForWidth(360));
    settle();
    // At this width the footer stacks its parts, which asks for another
    // height, as a layout holding it would give it.
    shown.resize(360, shown.heightForWidth(360));
    settle();
    const QString off = u"Semantic search is off — install the SigLIP 2 model in Settings ▸ Tools"_s;
    EXPECT_EQ(shown.status().text(), off);
    EXPECT_EQ(shown.status().shownText(), off) << "nothing of it is cut";
    // The label must be at least as tall as its text needs at the label's own width, which is less
    // than or equal to the footer's; the unshortened text alone would not prove that every line
    // fits.
    EXPECT_GE(shown.status().height(), shown.status().heightForWidth(shown.status().width()));
    ASSERT_TRUE(shown.settingsLink().isVisibleTo(&shown));
    QSignalSpy asked(&shown, &TabResultsFooter::settingsRequested);
    click(shown.settingsLink());
    EXPECT_EQ(asked.count(), 1);

    install();
    // This deletes the footer that shown refers to, so the check below makes a new one and shown
    // must not be used again.
    useModel();
    EXPECT_FALSE(footer().settingsLink().isVisibleTo(footer_)) << "with the model ready there is nothing to install";
}

TEST_F(SemanticViewsTest, TheFooterSaysWhyTheIndexCannotBeOpened)
{
    // A folder stands where the database file should be, so SQLite cannot open it and the index
    // keeps the reason.
    VisualIndex unopened(temp.folder(u"blocked.sqlite"_s));
    ASSERT_TRUE(unopened.openFailure());
    // These figures hold the address of an index local to this test, while figures_ belongs to the
    // fixture and would outlive it; hence the reset at the end.
    figures_ = std::make_unique<IndexFigures>(IndexFigures::Services{
        &unopened, [] { return std::shared_ptr<SemanticEncoder>(); }, [] { return std::shared_ptr<SemanticEncoder>(); }});
    installer = std::make_unique<SemanticInstaller>(SemanticModel::base(), index);
    // Only the roots are refreshed here, so their signal is the one to wait for; the notice has to
    // be there without a semantic read.
    QSignalSpy roots(figures_.get(), &IndexFigures::rootsChanged);
    figures_->refreshRoots();
    ASSERT_TRUE(!roots.isEmpty() || roots.wait(int(test::kEventWait.count())));
    EXPECT_EQ(figures_->notice(), unopened.openFailure());
    EXPECT_EQ(footer().status().text(), *unopened.openFailure());
    footer_ = nullptr;
    figures_.reset();
}

TEST_F(SemanticViewsTest, TheFootersCloseAsksTheHostToClose)
{
    useModel();
    TabResultsFooter& shown = footer();
    QSignalSpy closing(&shown, &TabResultsFooter::closeRequested);
    click(shown.closeButton());
    // The footer only sends the request once per click; closing is left to whoever holds it.
    EXPECT_EQ(closing.count(), 1);
}

TEST_F(SemanticViewsTest, TheEmptyStatesFollowTheSearchTheIndexAndTheExplanation)
{
    struct Case {
        bool searching;
        qint64 count;
        std::optional<TabResultsArea::Explanation> explanation;
        TabResultsArea::Empty shown;
    };
    const QString indexFirst = u"Manage ▸ Index — labels, text, colours and dates are stored on this computer."_s;
    const QString generic = u"Search for objects, colours or scenes — or use a screenshot to find where it appears."_s;
    const TabResultsArea::Explanation hint{u"Nothing matches."_s, u"No indexed file has all of this."_s};
    // Searching decides the symbol and headline first, and the count then picks the body: 0 gives
    // the advice to index, 5 the general hint. When idle with files indexed, an explanation
    // replaces both headline and body, and without one the general pair is shown.
    const Case cases[] = {
        {false, 0, std::nullopt, {u"viewfinder"_s, u"Index a folder first."_s, indexFirst}},
        {true, 0, std::nullopt, {u"hourglass"_s, u"Looking through your files…"_s, indexFirst}},
        {true, 5, std::nullopt, {u"hourglass"_s, u"Looking through your files…"_s, generic}},
        {false, 5, hint, {u"viewfinder"_s, hint.first, hint.second}},
        {false, 5, std::nullopt, {u"viewfinder"_s, u"Your files have more than names."_s, generic}},
    };
    for (const Case& given : cases)
        EXPECT_EQ(TabResultsArea::emptyState(given.searching, given.count, given.explanation), given.shown)
            << given.searching << " " << given.count;

    // One stored file is enough to leave the index-first state, even with no vector and no model.
    indexFiles(1, 0, 0);
    useModel();
    TabResultsArea area(*figures_);
    EXPECT_EQ(area.headline().text(), u"Your files have more than names."_s);
    area.setSearching(true);
    EXPECT_EQ(area.symbol().symbol(), u"hourglass"_s);
    area.setHasResults(true);
    area.setVerifying(true);
    EXPECT_TRUE(area.showsResults());
    // The area itself is never shown, so isVisible would be false here; isVisibleTo asks only
    // about the line's place within the area.
    EXPECT_TRUE(area.verificationLine().isVisibleTo(&area));
}

TEST_F(SemanticViewsTest, TheEmptyTileTakesTheGlassWhiteOnGlassThemes)
{
    ThemeStore& store = ThemeStore::shared();
    // The store is shared by the whole process, so the theme is kept and put back at the end. The
    // checks between use EXPECT, which carries on after a failure and so still reaches that last
    // step.
    const ThemeSpec original = store.current();
    ThemeSpec glass = original;
    glass.glass = true;
    // Copied from the glass theme so that the two differ in the flag alone, and a different fill
    // can only come from it.
    ThemeSpec plain = glass;
    plain.glass = false;
    store.preview(plain);
    EXPECT_EQ(TabResultsArea::tileFill(), Theme::elevated().resolve());
    store.preview(glass);
    EXPECT_EQ(TabResultsArea::tileFill(), Theme::glassElevated().resolve());
    store.preview(original);
}

} // namespace
} // namespace tarnwick
