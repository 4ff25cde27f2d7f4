/*
 * Follows files on their way into a brand guide: through the chooser for more parts, the import
 * chooser, a drop on the guide zone and the question a drop can raise. The tests write small PDFs
 * or pictures under "l", script the answers in `prompter`, start a task of the state and look at
 * the guide, notice, page or questions that result. Answers have to be scripted before the task
 * that asks for them starts. Readings and layout checks go on after the task has returned, so
 * their outcome may be looked at only after a wait.
 */
#include "platform/files/NativePath.h"
#include "support/HeldWorkPool.h"
#include "support/RunTask.h"
#include "ui/brand/BrandFixture.h"

#include <QFileInfo>
#include <QImage>
#include <QTimer>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

using namespace Qt::StringLiterals;
using test::runEventLoop;
using test::spinUntil;

class GuideFilesTest : public test::BrandFixture {
protected:
    // With a limit of 0 the server hangs up on requests, so a reading here ends without an
    // analysis and what lands on the card comes from the file names and the text.
    void SetUp() override
    {
        BrandFixture::SetUp();
        // No model: readings end quickly with the text's guide.
        server->stopAfter(0);
    }

    // A PDF of `pages` pages in "l", the first carrying `lines`.
    QUrl book(const QString& name, int pages, const QStringList& lines = {u"Autumn sale"_s})
    {
        // Only the first page's lines are replaced and it is reached by index, so `pages` must be
        // at least 1.
        QList<test::PdfPage> written = test::numberedPages(pages);
        written[0].lines = lines;
        test::writePdf(temp / (u"l/"_s + name), written);
        return url(u"l/"_s + name);
    }

    // Two of a guide's parts and a three-page layout that names typography
    // beside two colours only.
    QList<QUrl> mixedSet()
    {
        // The files lie on both sides of the sorting rule. Twelve pages make a part even with the
        // text "Autumn sale"; of the two three-page files that name typography, the one with three
        // hex colours is a part and the one with two is a layout. Tests pick the files by index,
        // so the order twelve, layout, palette matters.
        return {book(u"twelve.pdf"_s, 12), book(u"layout.pdf"_s, 3, {u"typography"_s, u"#112233 #445566"_s}),
                book(u"palette.pdf"_s, 3, {u"typography"_s, u"#112233 #445566 #778899"_s})};
    }

    QUrl picture(const QString& name)
    {
        QImage logo(40, 30, QImage::Format_RGB32);
        logo.fill(Qt::red);
        // No format is passed, so QImage takes it from the suffix; `name` needs one that Qt can
        // write, such as ".png".
        logo.save(temp / (u"l/"_s + name));
        return url(u"l/"_s + name);
    }

    // Waits for both the reading and the layout check, since a mixed set starts both side by side.
    // Waiting for one alone could let a test look at the guide or the reports too early.
    static bool readOut(const BrandGuardianState& state)
    {
        return spinUntil([&state] { return !state.reading() && !state.running(); });
    }
};

TEST_F(GuideFilesTest, ChosenPartsAreReadAndALayoutAmongThemIsCheckedWithANotice)
{
    // Saving comes before makeState(), so that the state starts on the stored "Acme" rather than
    // on an unsaved guide.
    savedGuide();
    const std::unique_ptr<BrandGuardianState> state = makeState();
    // Page 1 is the guide page and page 0 the review page; starting on 1 makes a jump to the
    // review visible.
    state->setPage(1);
    const QList<QUrl> chosen = mixedSet();
    // Each inner list answers one chooser call. The files are handed over in reverse, so the
    // sorting cannot lean on their position.
    prompter.files = {{chosen[2], chosen[1], chosen[0]}};
    test::runTask(state->addGuideParts());

    ASSERT_EQ(prompter.filesQuestions.size(), 1u);
    const FileOps::FilesQuestion& asked = prompter.filesQuestions[0];
    EXPECT_EQ(asked.confirmTitle, u"Add"_s);
    EXPECT_EQ(asked.message, u"Choose more parts of the “Acme” guide — layouts to check go to Check Files…"_s);
    ASSERT_EQ(asked.nameFilters.size(), 1);
    EXPECT_TRUE(asked.nameFilters[0].contains(u"*.pdf"_s));

    EXPECT_EQ(state->notice(),
              u"“layout.pdf” looks like a layout, not part of a guide — checked against the brand instead."_s);
    EXPECT_EQ(state->lastChecked(), QList<QUrl>{chosen[1]}) << "only the layout is checked";
    // The task ends once the files are sorted and handed on, not once they are read, so the work
    // under way can still be seen here.
    EXPECT_TRUE(state->running());
    EXPECT_EQ(state->analyzing(), u"Reading 2 documents…"_s) << "the two parts, read side by side with the run";
    EXPECT_EQ(state->page(), 1) << "parts were read, so the page stays";
    ASSERT_TRUE(readOut(*state));
    EXPECT_EQ(state->guide().id, u"ACME"_s);
    EXPECT_EQ(state->reports().size(), 1);
}

TEST_F(GuideFilesTest, OnlyLayoutsGoToTheReviewPageAndStartNoReading)
{
    savedGuide();
    const std::unique_ptr<BrandGuardianState> state = makeState();
    state->setPage(1);
    // Both files are short and carry only "Autumn sale", so both count as layouts. With no part
    // left to read, the state turns to page 0, unlike with the mixed set above.
    test::runTask(state->takeGuideFiles({book(u"a.pdf"_s, 1), book(u"b.pdf"_s, 2)}));
    EXPECT_EQ(state->notice(),
              u"2 files look like layouts, not parts of a guide — checked against the brand instead."_s);
    EXPECT_EQ(state->page(), 0);
    EXPECT_TRUE(state->running());
    EXPECT_FALSE(state->reading());
    ASSERT_TRUE(readOut(*state));
    EXPECT_EQ(state->reports().size(), 2);
}

TEST_F(GuideFilesTest, ChoosersTakePdfsSortedAsTheFileListSortsThem)
{
    savedGuide();
    const std::unique_ptr<BrandGuardianState> state = makeState();
    // The text file is dropped although the chooser returned it, while the upper-case ".PDF" is
    // kept. The order needs two rules at once: ignoring case puts "appendix" before "Part 9", and
    // taking digits as numbers puts 9 before 10. A plain case-blind compare would put "part 10"
    // before "Part 9".
    const QList<QUrl> answered{book(u"part 10.pdf"_s, 1), url(u"l/notes.txt"_s), book(u"Part 9.PDF"_s, 1),
                               book(u"appendix.pdf"_s, 1)};
    prompter.files = {answered, {}};
    EXPECT_EQ(test::runTask(state->chooseGuideFiles(u"Import"_s, u"Which?"_s)),
              (QList<QUrl>{answered[3], answered[2], answered[0]}));
    EXPECT_TRUE(test::runTask(state->chooseGuideFiles(u"Import"_s, u"Which?"_s)).isEmpty()) << "cancelled";
}

TEST_F(GuideFilesTest, ImportingABrandbookStartsANewBrandFromTheChosenFiles)
{
    savedGuide();
    const std::unique_ptr<BrandGuardianState> state = makeState();
    prompter.files = {{}};
    test::runTask(state->importBrandbook());
    ASSERT_EQ(prompter.filesQuestions.size(), 1u);
    EXPECT_EQ(prompter.filesQuestions[0].confirmTitle, u"Import"_s);
    EXPECT_EQ(prompter.filesQuestions[0].message,
              u"Choose the brand guide — one PDF or several parts (colour, typography, logo, grid)"_s);
    EXPECT_FALSE(state->reading()) << "cancelled: nothing";

    // The parts are given as 02 before 01, yet the source name below lists 01 first. Of
    // "01_Zenith_colours" and "02_Zenith_type" only "Zenith" is left as the brand's name: number,
    // underscores and the word for the part are gone.
    prompter.files = {{book(u"02_Zenith_type.pdf"_s, 1), book(u"01_Zenith_colours.pdf"_s, 1)}};
    test::runTask(state->importBrandbook());
    EXPECT_EQ(state->analyzing(), u"Reading 2 documents…"_s);
    ASSERT_TRUE(readOut(*state));
    EXPECT_EQ(state->guide().name, u"Zenith"_s);
    EXPECT_EQ(state->guide().sourceName, u"01_Zenith_colours.pdf, 02_Zenith_type.pdf"_s);
    EXPECT_NE(state->guide().id, u"ACME"_s);
}

TEST_F(GuideFilesTest, ChoosersAreNotOpenedWhileAReadingRunsNorPartsAddedToAnUnsavedGuide)
{
    // Made while the store holds no guide, which is what leaves this state on an unsaved one.
    const std::unique_ptr<BrandGuardianState> unsaved = makeState();
    ASSERT_FALSE(unsaved->guideIsSaved());
    test::runTask(unsaved->addGuideParts());
    savedGuide();
    const std::unique_ptr<BrandGuardianState> state = makeState();
    ASSERT_TRUE(state->guideIsSaved());
    // A reading line alone makes the state count as reading; no file is involved.
    state->setAnalyzing(u"Reading brand.pdf…"_s);
    test::runTask(state->importBrandbook());
    test::runTask(state->addGuideParts());
    EXPECT_TRUE(prompter.filesQuestions.empty());
}

TEST_F(GuideFilesTest, SortingManyFilesLeavesTheWindowTurning)
{
    savedGuide();
    const std::unique_ptr<BrandGuardianState> state = makeState();
    QList<QUrl> files;
    for (int index = 1; index <= 6; ++index)
        files.append(book(u"layout %1.pdf"_s.arg(index), 3));
    // The timer fires on the test's own event loop, so the count rises only while that loop turns.
    // Some 200 ticks fit into the 200 ms below; more than 10 is enough to show that nothing
    // blocked it.
    int turns = 0;
    QTimer ticking;
    QObject::connect(&ticking, &QTimer::timeout, [&turns] { ++turns; });
    ticking.start(1);
    bool sorted = false;
    {
        // While `held` lives, queued work gets no worker, so the sorting cannot finish before the
        // block ends.
        test::HeldWorkPool held;
        // State, files and flag are passed as parameters and not captured: the closure is gone at
        // the end of this statement, while parameters live on in the coroutine's frame. The two
        // references stay valid because `state` and `sorted` are declared outside the block.
        [](BrandGuardianState& target, QList<QUrl> given, bool& done) -> QCoro::Task<> {
            QCoro::Task<> taking = target.takeGuideFiles(std::move(given));
            co_await taking;
            done = true;
        }(*state, files, sorted);
        runEventLoop(std::chrono::milliseconds(200));
        EXPECT_GT(turns, 10) << "the loop went on while the files waited for a worker";
        EXPECT_FALSE(sorted);
        EXPECT_EQ(state->notice(), std::nullopt);
    }
    ASSERT_TRUE(spinUntil([&sorted] { return sorted; }));
    // All six have three pages and none of the words of a guide, so all are checked, in the order
    // given.
    EXPECT_EQ(state->lastChecked(), files);
    ASSERT_TRUE(readOut(*state));
}

TEST_F(GuideFilesTest, AFolderBesideAPictureIsLeftOutAndThePictureBecomesALogoFile)
{
    const BrandGuide acme = savedGuide();
    const std::unique_ptr<BrandGuardianState> state = makeState();
    state->handleDrop(BrandDropZone::guide, {url(u"l"_s), picture(u"mark.png"_s)});
    // handleDrop returns nothing to wait on. The state starts on page 0, so the change to page 1
    // marks the drop as taken.
    ASSERT_TRUE(spinUntil([&] { return state->page() == 1; })) << "accepted: the guide page shows";
    EXPECT_EQ(state->guide().logoFiles, QList<QString>{u"mark.png"_s});
    const std::optional<BrandGuide> saved = store().guide(acme.id);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->logoFiles, QList<QString>{u"mark.png"_s});
    ASSERT_EQ(store().logoURLs(*saved).size(), 1);
    EXPECT_TRUE(QFileInfo(localPath(store().logoURLs(*saved)[0])).isFile());
    EXPECT_TRUE(QFileInfo::exists(temp / u"l/mark.png"_s)) << "copied, not moved";
    EXPECT_TRUE(prompter.choiceQuestions.empty());

    // A second picture of that name takes the next free one.
    EXPECT_TRUE(test::runTask(state->dropOnGuideZone({url(u"l/mark.png"_s)})));
    // The same picture dropped again is not taken for a duplicate: with "mark.png" in use, the
    // copy becomes "mark 2.png" and goes behind it in the list.
    EXPECT_EQ(state->guide().logoFiles, (QList<QString>{u"mark.png"_s, u"mark 2.png"_s}));
}

TEST_F(GuideFilesTest, WhatTheGuideZoneCannotTakeIsRefused)
{
    savedGuide();
    const std::unique_ptr<BrandGuardianState> state = makeState();
    temp.file(u"l/notes.txt"_s, "not a guide");
    const struct {
        const char* what;
        QList<QUrl> files;
    } table[] = {
        {"a folder alone", {url(u"l"_s)}},
        {"a text file", {url(u"l/notes.txt"_s)}},
        {"nothing", {}},
    };
    for (const auto& row : table)
        EXPECT_FALSE(test::runTask(state->dropOnGuideZone(row.files))) << row.what;

    state->setAnalyzing(u"Reading brand.pdf…"_s);
    // Both files would be taken at any other time, so the refusal comes from the reading line
    // alone.
    EXPECT_FALSE(test::runTask(state->dropOnGuideZone({picture(u"mark.png"_s), book(u"brand.pdf"_s, 1)})))
        << "a reading runs";
    // The question about PDFs comes on a later turn of the loop; without these turns the check for
    // no question would prove nothing.
    runEventLoop(std::chrono::milliseconds(50));
    EXPECT_TRUE(state->guide().logoFiles.isEmpty());
    EXPECT_TRUE(prompter.choiceQuestions.empty());
    EXPECT_EQ(state->page(), 0);
}

TEST_F(GuideFilesTest, PdfsOnTheGuideZoneAreNotSortedIntoPartsButAskedAbout)
{
    savedGuide();
    const std::unique_ptr<BrandGuardianState> state = makeState();
    prompter.choices = {2};
    // With one page this would count as a layout in takeGuideFiles; on the drop zone it stays with
    // the other file. The names share "Zenith", which the question offers as the new brand.
    const QUrl layout = book(u"Zenith flyer.pdf"_s, 1);
    const QUrl twelve = book(u"Zenith book.pdf"_s, 12);
    EXPECT_TRUE(test::runTask(state->dropOnGuideZone({layout, twelve})));
    EXPECT_TRUE(prompter.choiceQuestions.empty()) << "asked once the drop is over";
    // Waits until the scripted answer has been used as well, not just until the question is
    // recorded.
    ASSERT_TRUE(spinUntil([&] { return !prompter.choiceQuestions.empty() && prompter.choices.empty(); }));
    const FileOps::ChoiceQuestion& asked = prompter.choiceQuestions[0];
    EXPECT_EQ(asked.message, u"A new brand, or part of “Acme”?"_s);
    EXPECT_EQ(asked.informativeText, u"Zenith book.pdf\nZenith flyer.pdf"_s) << "sorted by name";
    EXPECT_EQ(asked.choices, (QStringList{u"New Brand “Zenith”"_s, u"Add to “Acme”"_s, u"Cancel"_s}));
    EXPECT_EQ(asked.cancel, 2);
    runEventLoop(std::chrono::milliseconds(50));
    EXPECT_FALSE(state->reading()) << "cancelled";
    EXPECT_EQ(state->notice(), std::nullopt) << "nothing classified";
    EXPECT_FALSE(state->running());
}

TEST_F(GuideFilesTest, TheNewBrandQuestionsAnswersStartABrandOrReadIntoTheGuide)
{
    // The answers are indexes into the choices of the question: 0 starts a new brand, 1 adds to
    // the guide.
    const struct {
        int answer;
        bool newBrand;
    } table[] = {{0, true}, {1, false}};
    for (const auto& row : table) {
        SCOPED_TRACE(row.answer);
        // Saved anew in each round, because the first round leaves its new brand as the current
        // guide.
        savedGuide();
        const std::unique_ptr<BrandGuardianState> state = makeState();
        prompter.choices = {row.answer};
        test::runTask(state->askNewBrandOrPart({book(u"Zenith book.pdf"_s, 12)}));
        EXPECT_EQ(state->analyzing(), u"Reading Zenith book.pdf…"_s);
        ASSERT_TRUE(readOut(*state));
        EXPECT_EQ(state->guide().id != u"ACME"_s, row.newBrand);
        EXPECT_EQ(state->guide().name, row.newBrand ? u"Zenith book"_s : u"Acme"_s);
        // The saved guide has a legal text and a new brand has none, so an empty one tells the two
        // apart.
        EXPECT_EQ(state->guide().legalText.isEmpty(), row.newBrand);
    }
}

// A new brand from a drop takes the card's place: unsaved edits are asked
// about first, and Cancel keeps the card as it was.
TEST_F(GuideFilesTest, ANewBrandFromADropAsksAboutUnsavedEditsFirst)
{
    const struct {
        int saveAnswer;
        bool newBrand;
    } table[] = {{2, false}, {1, true}};
    for (const auto& row : table) {
        SCOPED_TRACE(row.saveAnswer);
        savedGuide();
        const std::unique_ptr<BrandGuardianState> state = makeState();
        state->setEditing(true);
        BrandGuide edited = state->guide();
        edited.legalText = {u"Edited, not saved."_s};
        ASSERT_TRUE(state->editGuide(edited));
        // Two questions take these in turn: 0 picks the new brand, then the row's answer goes to
        // the question about saving, where 2 is Cancel and 1 is Don't Save.
        prompter.choices = {0, row.saveAnswer};
        test::runTask(state->askNewBrandOrPart({book(u"Zenith book.pdf"_s, 12)}));
        ASSERT_EQ(prompter.choiceQuestions.size(), 2u);
        EXPECT_EQ(prompter.choiceQuestions[1].message, u"Save changes to “Acme”?"_s);
        if (row.newBrand) {
            ASSERT_TRUE(readOut(*state));
            EXPECT_EQ(state->guide().name, u"Zenith book"_s);
        } else {
            EXPECT_FALSE(state->reading());
            EXPECT_EQ(state->guide(), edited) << "the card as it was";
        }
        // The prompter outlives the round, so questions left in it would break the count of two in
        // the next.
        prompter.choiceQuestions.clear();
    }
}

TEST_F(GuideFilesTest, NoQuestionForAnUnsavedGuideOrFilesNamedLikeTheGuide)
{
    {
        const std::unique_ptr<BrandGuardianState> state = makeState();
        ASSERT_FALSE(state->guideIsSaved());
        const QString unsaved = state->guide().id;
        state->handleDrop(BrandDropZone::guide, {book(u"brand.pdf"_s, 1)});
        // The reading starts some time after handleDrop returns. readOut alone would succeed at
        // once, before anything had begun.
        ASSERT_TRUE(spinUntil([&] { return state->reading(); }));
        ASSERT_TRUE(readOut(*state));
        EXPECT_NE(state->guide().id, unsaved) << "a new brand";
        EXPECT_EQ(state->guide().name, u"Brand"_s);
    }
    {
        savedGuide();
        const std::unique_ptr<BrandGuardianState> state = makeState();
        ASSERT_EQ(state->guide().id, u"ACME"_s);
        ASSERT_TRUE(state->guideIsSaved());
        // The name begins with "Acme", the name of the saved guide, so the file is read into it
        // unasked.
        state->handleDrop(BrandDropZone::guide, {book(u"Acme colours.pdf"_s, 1)});
        ASSERT_TRUE(spinUntil([&] { return state->reading(); }));
        EXPECT_EQ(state->analyzing(), u"Reading Acme colours.pdf…"_s);
        ASSERT_TRUE(readOut(*state));
        EXPECT_EQ(state->guide().id, u"ACME"_s) << "read into Acme";
        EXPECT_EQ(state->guide().legalText, QList<QString>{test::kLegal});
    }
    EXPECT_TRUE(prompter.choiceQuestions.empty());
}

} // namespace
} // namespace tarnwick
