/*
 * Exercises the reading of guide PDFs from start to end: the steps shown, the stages the model
 * answers, the search for a logo and mark colours, and the saving of the result. readGuide and
 * startNewBrand return at once with whether a reading has started; the work then goes on through
 * worker threads and the event loop until the reading line is cleared, which readOut waits for.
 * The fake server answers every stage unless a test stops it, replaces it or makes it fail, and
 * this must happen before the reading starts. The last tests cover a busy worker pool and a state
 * or sheet that goes away.
 */
#include "checks/brand/GuideLogo.h"
#include "checks/brand/LogoColours.h"
#include "platform/files/NativePath.h"
#include "platform/threads/WorkPool.h"
#include "support/HeldWorkPool.h"
#include "support/MarkedBooks.h"
#include "support/RunTask.h"
#include "ui/brand/BrandFixture.h"

#include <QFileInfo>
#include <QThreadPool>
#include <QTimer>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

using namespace Qt::StringLiterals;
using test::runEventLoop;
using test::spinUntil;

// The two colours of the drawn marks. Tests that expect two mark colours from a book depend on
// these being found as separate ones.
const QColor kRed(230, 20, 30);
const QColor kBlue(20, 60, 220);

// A brand book's pages as the model reads them: an introduction, a
// palette, typography, the logo and its grid, the dos and don'ts.
const QList<test::PdfPage> kBook{
    {{u"Acme brand guidelines for everyone who designs for Acme."_s}},
    {{u"Colour palette: our primary colours"_s, u"Ocean Blue #0A3D62 C100 M60 Y0 K40"_s,
      u"Sun Yellow #FFCC00 C0 M20 Y100 K0"_s}},
    {{u"Typography: headlines are set in Acme Grotesk Bold."_s, u"Body copy: Acme Serif, never in caps."_s}},
    {{u"Logo: keep a clear space of 25 % of the logo width"_s, u"around the Acme Mark, on a grid of 12 columns."_s}},
    {{u"Dos and don'ts: never stretch the logo,"_s, u"always place it on a calm background."_s}},
};

class GuideReadingTest : public test::BrandFixture {
protected:
    // The answers go to the server of the base fixture, so its SetUp has to run first.
    void SetUp() override
    {
        BrandFixture::SetUp();
        answerEveryStage();
    }

    void answerEveryStage()
    {
        // An answer is picked by the opening words of the stage's prompt, so rewording a prompt
        // there calls for the same change here. The colour names have to match those in kBook, as
        // this answer only sorts them into roles.
        server->answer(u"You read a brand guide and classify"_s,
                       uR"({"primary": ["Ocean Blue"], "secondary": ["Sun Yellow"], "text": []})"_s);
        server->answer(u"You read the typography"_s,
                       uR"({"typefaces": [{"family": "Acme Serif", "weight": "", "role": "body", "priority": 1,
                          "usage": ""}], "fallbacks": [], "all_caps": "avoid", "italic": "unknown",
                          "case": "unknown"})"_s);
        server->answer(u"You read the logo"_s, uR"({"logo_name": "Acme Mark"})"_s);
        server->answer(u"You read the \"Dos"_s, uR"({"logo": {"dos": [], "donts": ["Never stretch the logo"]}})"_s);
    }

    QUrl book(const QString& name, const QList<test::PdfPage>& pages = kBook)
    {
        test::writePdf(temp / (u"l/"_s + name), pages, {500, 200});
        return url(u"l/"_s + name);
    }

    // A book of `pages` pages whose every page shows the red and the blue
    // of a mark, the fourth one speaking of the logo; with `said`, every
    // page says it (a text long enough for the model to be asked about).
    QUrl markedBook(const QString& name, int pages = 4, const QString& said = {})
    {
        QList<test::MarkedPage> written;
        // A given `said` wins over the page number, so no page then keeps its chapter line.
        // Without it page 4 alone speaks of the logo, and a book of fewer than 4 pages has no such
        // page.
        for (int page = 1; page <= pages; ++page)
            written.append({!said.isEmpty() ? said
                            : page == 4     ? u"Our logo and its clear space"_s
                                            : u"Chapter %1"_s.arg(page),
                            {{QRectF(60, 60, 140, 100), kRed}, {QRectF(220, 60, 100, 100), kBlue}}});
        test::writeMarkedBook(temp / (u"l/"_s + name), written);
        return url(u"l/"_s + name);
    }

    // The server as one that went away: every request is hung up on.
    void stopServer() { server->stopAfter(0); }

    // Waits for the reading alone; a layout check has to be waited for separately, with ranOut.
    static bool readOut(const BrandGuardianState& state)
    {
        return spinUntil([&state] { return !state.reading(); });
    }
};

TEST_F(GuideReadingTest, TheReadingLineNamesOneFileOrCountsSeveral)
{
    const struct {
        QStringList names;
        QString line;
    } table[] = {
        {{u"brand.pdf"_s}, u"Reading brand.pdf…"_s},
        {{u"a.pdf"_s, u"b.pdf"_s}, u"Reading 2 documents…"_s},
        {{u"a.pdf"_s, u"b.pdf"_s, u"c.pdf"_s}, u"Reading 3 documents…"_s},
    };
    for (const auto& row : table) {
        QList<QUrl> files;
        // The files are not written, since the line is made from the names in the URLs alone.
        for (const QString& name : row.names)
            files.append(url(u"l/"_s + name));
        EXPECT_EQ(BrandGuardianState::readingLine(files), row.line);
    }
}

TEST_F(GuideReadingTest, AnAnalysedReadingShowsItsStepsThenSavesTheGuideWithoutANotice)
{
    const BrandGuide acme = savedGuide();
    const std::unique_ptr<BrandGuardianState> state = makeState();
    QStringList lines;
    // Connected before the reading starts, so the first line is caught too. The cleared line at
    // the end is recorded as "(none)", which also shows that nothing follows it.
    QObject::connect(state.get(), &BrandGuardianState::analyzingChanged, state.get(),
            [&] { lines.append(state->analyzing().value_or(u"(none)"_s)); });
    // Left here on purpose to be cleared, so the empty notice below is a result of the start and
    // not just the initial value.
    state->setNotice(u"An older notice"_s);
    ASSERT_TRUE(state->readGuide({book(u"brand.pdf"_s)}, state->guide()));
    EXPECT_EQ(state->analyzing(), u"Reading brand.pdf…"_s);
    EXPECT_EQ(state->notice(), std::nullopt) << "cleared as the reading starts";
    ASSERT_TRUE(readOut(*state));

    // The stages run one after another: colours, typography, logo and layout, rules. kBook has
    // pages for all four.
    EXPECT_EQ(lines, (QStringList{u"Reading brand.pdf…"_s, u"Qwen reads the colour pages…"_s,
                                  u"Qwen reads the typography pages…"_s, u"Qwen reads the logo and layout pages…"_s,
                                  u"Qwen reads the rules…"_s, u"(none)"_s}));
    EXPECT_EQ(state->notice(), std::nullopt);
    EXPECT_TRUE(state->qwenReady());
    EXPECT_FALSE(state->editing());
    const BrandGuide& read = state->guide();
    EXPECT_EQ(read.id, acme.id);
    ASSERT_EQ(read.colors.size(), 2);
    EXPECT_EQ(read.colors[0].name, u"Ocean Blue"_s);
    ASSERT_TRUE(read.analysis);
    EXPECT_EQ(read.analysis->documents, QList<QString>{u"brand.pdf"_s});
    EXPECT_EQ(read.legalText, acme.legalText) << "read into the guide given, not a new one";
    // The store is asked as well, because a guide that is right on the card could still have gone
    // unsaved.
    const std::optional<BrandGuide> saved = store().guide(acme.id);
    ASSERT_TRUE(saved);
    EXPECT_TRUE(saved->analysis);
    EXPECT_EQ(saved->colors, read.colors);
}

TEST_F(GuideReadingTest, ANewBrandIsNamedByItsFilesAndCarriesTheirNames)
{
    savedGuide();
    const std::unique_ptr<BrandGuardianState> state = makeState();
    state->setEditing(true);
    // Gives the state reports, and the line above an open editor, so that their absence after the
    // new brand is a real change.
    ASSERT_TRUE(state->checkLayouts(QList<QUrl>{pdf(u"flyer.pdf"_s)}));
    ASSERT_TRUE(ranOut(*state));
    ASSERT_FALSE(state->reports().isEmpty());

    // Both names carry the number 01 and a word for the part; "Acme" is what remains as the
    // brand's name, while the source name keeps both file names in full.
    const QList<QUrl> parts{book(u"01_Acme_colours.pdf"_s), book(u"01_Acme_type.pdf"_s)};
    ASSERT_TRUE(state->startNewBrand(parts));
    EXPECT_EQ(state->analyzing(), u"Reading 2 documents…"_s) << "locked from the first step";
    ASSERT_TRUE(readOut(*state));
    const BrandGuide& made = state->guide();
    EXPECT_NE(made.id, u"ACME"_s);
    EXPECT_EQ(made.name, u"Acme"_s);
    EXPECT_EQ(made.sourceName, u"01_Acme_colours.pdf, 01_Acme_type.pdf"_s);
    EXPECT_TRUE(state->reports().isEmpty());
    EXPECT_FALSE(state->editing());
    EXPECT_TRUE(store().guide(made.id)) << "saved";
    EXPECT_EQ(store().current()->id, made.id);
    EXPECT_TRUE(state->guideIsSaved());
}

TEST_F(GuideReadingTest, AFileThatIsNoPdfStartsAnEmptyBrandNamedByTheFile)
{
    stopServer();
    const std::unique_ptr<BrandGuardianState> state = makeState();
    // The file has a PDF header but nothing readable behind it. The reading still runs to its end
    // and saves a guide without colours.
    const QString path = temp.file(u"l/broken book.pdf"_s, "%PDF-1.7 broken");
    ASSERT_TRUE(state->startNewBrand({fileURL(path)}));
    ASSERT_TRUE(readOut(*state));
    // The name comes from the file name without its suffix, with only the first letter raised:
    // "broken book" gives "Broken book".
    EXPECT_EQ(state->guide().name, u"Broken book"_s);
    EXPECT_TRUE(state->guide().colors.isEmpty());
    EXPECT_TRUE(store().guide(state->guide().id));
}

TEST_F(GuideReadingTest, ALogoIsSearchedForOnlyWhenTheGuideHasNoLogoFilesAndOnTheFirstFortyPages)
{
    stopServer();
    // 41 pages, the red mark on one of them only.
    const auto bookMarkedOn = [this](int markedPage) {
        QList<test::MarkedPage> pages;
        for (int page = 1; page <= 41; ++page)
            pages.append({u"Chapter %1"_s.arg(page)});
        // Pages are counted from 1 and the list from 0, so the mark on page 41 goes to index 40,
        // the last one.
        pages[markedPage - 1].marks = {{QRectF(60, 60, 140, 100), kRed}};
        const QString name = u"l/marked on %1.pdf"_s.arg(markedPage);
        test::writeMarkedBook(temp / name, pages);
        return url(name);
    };
    const struct {
        int markedPage;
        QStringList logoFiles;
        bool found;
    } table[] = {
        {40, {}, true},
        {41, {}, false},  // past the pages searched
        {1, {u"mark.png"_s}, false},  // the user's logo files stand for the guide
    };
    for (const auto& row : table) {
        SCOPED_TRACE(testing::Message() << "mark on page " << row.markedPage << ", logo files "
                                        << row.logoFiles.join(u", "_s).toStdString());
        const std::unique_ptr<BrandGuardianState> state = makeState();
        BrandGuide guide = BrandGuardianState::freshGuide(u"Acme"_s);
        guide.logoFiles = row.logoFiles;
        // The book without a logo comes first, so the search has to go on to the second file. The
        // limit of forty counts within a file: page 40 of the second is still found although the
        // first has a page of its own.
        ASSERT_TRUE(state->readGuide({pdf(u"no logo.pdf"_s, {u"Chapter"_s}), bookMarkedOn(row.markedPage)}, guide));
        ASSERT_TRUE(readOut(*state));
        // The card holds the fixed file name of the logo, not a path; with nothing found it stays
        // unset.
        EXPECT_EQ(state->guide().cardLogo,
                  row.found ? std::optional(QString::fromLatin1(BrandCheck::kGuideLogoName)) : std::nullopt);
        // Gives the place where the logo would lie whether or not it is there, so its existence is
        // checked separately.
        const std::optional<QUrl> written = store().fileURL(guide, QString::fromLatin1(BrandCheck::kGuideLogoName));
        ASSERT_TRUE(written);
        EXPECT_EQ(QFileInfo::exists(localPath(*written)), row.found) << "nothing written beside the guide unfound";
        EXPECT_EQ(store().guide(guide.id)->cardLogo, state->guide().cardLogo) << "saved with it";
    }
}

TEST_F(GuideReadingTest, MarkColoursAreAddedOnceAndKeepTheirOrder)
{
    stopServer();
    const QUrl marked = markedBook(u"book.pdf"_s);
    // Run once by itself to learn the order in which the search reports the two colours; the
    // expectation below is built from it.
    const QStringList found = BrandCheck::markColors({marked});
    ASSERT_EQ(found.size(), 2) << found.join(u", "_s).toStdString();
    const std::unique_ptr<BrandGuardianState> state = makeState();
    BrandGuide guide = BrandGuardianState::freshGuide(u"Acme"_s);
    // The guide already holds the second colour found and a black of its own. Both keep their
    // places, found[1] is not repeated, and only found[0] is put at the end.
    guide.markColors = {found[1], u"cmyk:0/0/0/100"_s};
    // With a logo file of its own the guide is not searched for a logo, which leaves the mark
    // colours as the subject.
    guide.logoFiles = {u"mark.png"_s};
    ASSERT_TRUE(state->readGuide({marked}, guide));
    ASSERT_TRUE(readOut(*state));
    EXPECT_EQ(state->guide().markColors, (QList<QString>{found[1], u"cmyk:0/0/0/100"_s, found[0]}));
}

TEST_F(GuideReadingTest, WithoutTheModelTheTextsGuideIsSavedAndTheEditorOpens)
{
    const struct {
        QStringList models;
        bool stopped;
        QString notice;
    } table[] = {
        {{u"qwen3-vl:8b"_s}, true, u"Ollama isn't running — open Ollama and try again."_s},
        {{u"llama3:8b"_s}, false, u"The model qwen3-vl:8b isn't in Ollama yet — download it in Settings ▸ AI Agent."_s},
    };
    const QUrl marked = markedBook(u"book.pdf"_s);
    for (const auto& row : table) {
        SCOPED_TRACE(row.notice.toStdString());
        // Each round gets a server with its own list of models: in the first the model is listed
        // but the server hangs up, in the second the server answers but lacks the model.
        server = std::make_unique<test::FakeModelServer>(row.models);
        // The new server has another address, which has to be in the defaults before the state
        // uses it.
        defaults.set(QString::fromLatin1(OllamaClient::kBaseKey), server->base().toString());
        if (row.stopped)
            stopServer();
        const std::unique_ptr<BrandGuardianState> state = makeState();
        const BrandGuide guide = BrandGuardianState::freshGuide(u"Acme"_s);
        ASSERT_TRUE(state->readGuide({marked}, guide));
        ASSERT_TRUE(readOut(*state));
        // The notice joins the reason, which differs by row, with one sentence that is the same in
        // both.
        EXPECT_EQ(state->notice(),
                  row.notice + u" Colours and fonts were taken from the text only — roles and rules need Qwen."_s);
        EXPECT_TRUE(state->editing());
        EXPECT_FALSE(state->qwenReady());
        // The mark colours are taken from the drawn pages, so they do not depend on the model.
        EXPECT_EQ(state->guide().markColors.size(), 2) << "what was found without the model is kept";
        const std::optional<BrandGuide> saved = store().guide(guide.id);
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->markColors, state->guide().markColors);
        EXPECT_FALSE(saved->analysis);
    }
}

TEST_F(GuideReadingTest, AFailedAnalysisKeepsWhatWasFoundAndSaysWhy)
{
    const std::unique_ptr<BrandGuardianState> state = makeState();
    BrandGuide guide = BrandGuardianState::freshGuide(u"Acme"_s);
    guide.logoFiles = {u"mark.png"_s};
    // Takes the place of the answers from SetUp: the server can be reached and has the model, but
    // chat requests fail with status 500.
    server->answerChatsBy(
        [](int, const QByteArray&) { return test::FakeModelServer::error(u"model runner crashed"_s, 500); });
    // This text stands on all four pages, long enough and about the logo, so that a stage really
    // asks the model; the short chapter lines would not do.
    const QUrl marked = markedBook(u"book.pdf"_s, 4, u"The Acme logo: keep its clear space free on every page."_s);
    ASSERT_TRUE(state->readGuide({marked}, guide));
    ASSERT_TRUE(readOut(*state));
    EXPECT_EQ(state->notice(), OllamaClient::Failure::server(u"model runner crashed"_s).message());
    EXPECT_FALSE(server->chatBodies().isEmpty()) << "the model was asked";
    // Unlike in the test above, the model was available and only the request failed. It therefore
    // still counts as ready, and the editor stays closed.
    EXPECT_TRUE(state->qwenReady());
    EXPECT_FALSE(state->editing());
    EXPECT_EQ(state->guide().markColors.size(), 2);
    ASSERT_TRUE(store().guide(guide.id));
    EXPECT_EQ(store().guide(guide.id)->markColors, state->guide().markColors);
}

TEST_F(GuideReadingTest, WhileAReadingRunsTheGuideIsLockedAndASecondReadingIsRefused)
{
    const BrandGuide acme = savedGuide();
    const std::unique_ptr<BrandGuardianState> state = makeState();
    // Returns with the reading under way, and nothing turns the event loop before readOut, so the
    // refusals below all meet a running reading.
    ASSERT_TRUE(state->readGuide({book(u"brand.pdf"_s)}, state->guide()));
    BrandGuide edited = state->guide();
    edited.fonts = {u"Comic Sans"_s};
    EXPECT_FALSE(state->editGuide(edited)) << "the result would overwrite the edit";
    EXPECT_TRUE(state->guide().fonts.isEmpty());
    EXPECT_FALSE(state->readGuide({book(u"other.pdf"_s)}, state->guide()));
    EXPECT_FALSE(state->startNewBrand({book(u"other.pdf"_s)}));
    ASSERT_TRUE(readOut(*state));
    // Had the second reading been let in, "other.pdf" would stand here instead or as well.
    EXPECT_EQ(state->guide().analysis->documents, QList<QString>{u"brand.pdf"_s}) << "one reading only";

    // The edit refused above is taken now, so the lock ends with the reading.
    EXPECT_TRUE(state->editGuide(edited));
    EXPECT_EQ(state->guide().fonts, QList<QString>{u"Comic Sans"_s});
    // An empty list is turned down before anything starts, so the state is not left locked with
    // nothing to finish.
    EXPECT_FALSE(state->readGuide({}, acme)) << "nothing to read";
    EXPECT_FALSE(state->reading());
}

TEST_F(GuideReadingTest, TheWindowKeepsTurningWhileTheBooksAreReadOffIt)
{
    stopServer();
    const QUrl marked = markedBook(u"book.pdf"_s, 40);
    const std::unique_ptr<BrandGuardianState> state = makeState();
    int turns = 0;
    QTimer ticking;
    QObject::connect(&ticking, &QTimer::timeout, [&turns] { ++turns; });
    ticking.start(1);
    {
        // Keeps the workers occupied until the block ends. If any of the reading were done on the
        // window's thread instead, the timer would lose its ticks.
        test::HeldWorkPool held;
        ASSERT_TRUE(state->readGuide({marked}, BrandGuardianState::freshGuide(u"Acme"_s)));
        runEventLoop(std::chrono::milliseconds(200));
        EXPECT_GT(turns, 10) << "the loop went on while the book waited for a worker";
        EXPECT_EQ(state->analyzing(), u"Reading book.pdf…"_s);
    }
    // Waits outside the block, because the reading cannot finish while the pool is held.
    ASSERT_TRUE(readOut(*state));
    EXPECT_EQ(state->guide().markColors.size(), 2);
}

TEST_F(GuideReadingTest, AStateThatGoesStopsItsReadingAndSavesNothing)
{
    std::unique_ptr<BrandGuardianState> state = makeState();
    const BrandGuide guide = BrandGuardianState::freshGuide(u"Acme"_s);
    std::shared_ptr<CancelFlag> stop;
    {
        test::HeldWorkPool held;
        ASSERT_TRUE(state->readGuide({markedBook(u"book.pdf"_s, 40)}, guide));
        // Taken before the state is destroyed. The flag is shared, so it can still be asked
        // afterwards, as the queued step needs to do too.
        stop = state->stopFlag();
        // The pool is still held here, so the state goes while its first step waits in the queue.
        state.reset();
        EXPECT_TRUE(stop->isCancelled());
    }
    // The queued step runs, and what resumes after it finds no state.
    ASSERT_TRUE(workPool().waitForDone(int(test::kEventWait.count())));
    // What follows a worker's step resumes on this thread's event loop. Without these turns it
    // would not have run yet, and the empty store below would prove nothing.
    runEventLoop(std::chrono::milliseconds(50));
    EXPECT_FALSE(store().guide(guide.id));
    EXPECT_TRUE(store().list().isEmpty());
}

TEST_F(GuideReadingTest, ClosingTheSheetRaisesTheStopFlag)
{
    BrandGuardianSheet& shown = openSheet({});
    // Holds a share of the flag, since `shown` and its state are gone after the delete.
    const std::shared_ptr<CancelFlag> flag = shown.state().stopFlag();
    EXPECT_FALSE(flag->isCancelled());
    window.layout()->removeWidget(sheet);
    delete sheet;
    // The fixture keeps this pointer, so it must not be left pointing at the deleted sheet.
    sheet = nullptr;
    EXPECT_TRUE(flag->isCancelled()) << "a reading under way stops with the sheet";
}

} // namespace
} // namespace tarnwick
