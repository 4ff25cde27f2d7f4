/*
 * Checks who settles a name conflict: the prompter, or an answer remembered from an earlier
 * question. askConflict receives a question together with the slot for its kind; a filled slot
 * settles the question silently, and an answer marked apply-to-all fills the slot for later ones.
 * Files and folders have separate slots, and the starting policy can fill the one for files in
 * advance. The scripted prompter keeps the questions that reach it, so the tests can tell asked
 * conflicts from silently settled ones.
 */
#include "core/fileops/FileOpsConflicts.h"
#include "core/fileops/NameConflicts.h"
#include "support/ScriptedPrompter.h"

#include <QCoro/QCoroTask>

#include <gtest/gtest.h>

#include <vector>

using namespace tarnwick;

namespace {

// Leaves isFolder at its default, which makes this a question about a file; folderQuestion builds
// on it and changes only that.
ConflictQuestion fileQuestion(const QString& name)
{
    ConflictQuestion question;
    question.src = QUrl::fromLocalFile(QStringLiteral("/from/") + name);
    question.dst = QUrl::fromLocalFile(QStringLiteral("/to/") + name);
    return question;
}

ConflictQuestion folderQuestion(const QString& name)
{
    ConflictQuestion question = fileQuestion(name);
    question.isFolder = true;
    return question;
}

// Asks through a scripted prompter and records every question that reached
// it.
class ConflictAskingTest : public testing::Test {
protected:
    // Each answer is a choice and whether it applies to all later conflicts of its kind. A test
    // scripts only as many as should be asked for, so fewer answers than questions is intended.
    void scriptAnswers(std::vector<ConflictAnswer> answers)
    {
        prompter.conflictAnswers.assign(answers.begin(), answers.end());
    }

    // Asks the way a copy batch does: each question with the slot of its
    // kind, through the scripted prompter or the one given.
    std::vector<ConflictChoice> askAll(const std::vector<ConflictQuestion>& questions)
    {
        return askAll(questions, prompter);
    }

    // The slot is chosen anew for each question and passed on so that askConflict can fill it.
    // `remembered` belongs to the fixture, so answers carry over from one question to the next.
    std::vector<ConflictChoice> askAll(const std::vector<ConflictQuestion>& questions, FileOps::Prompter& asking)
    {
        std::vector<ConflictChoice> choices;
        for (const ConflictQuestion& question : questions)
            choices.push_back(QCoro::waitFor(FileOps::askConflict(asking, question, remembered.slotFor(question))));
        return choices;
    }

    RememberedAnswers remembered = RememberedAnswers::starting(NameConflicts::ask);
    test::ScriptedPrompter prompter;
    // Refers to the prompter's own record, not to a copy, so it grows as questions arrive.
    const std::vector<ConflictQuestion>& dialogQuestions = prompter.conflicts;
};

// Uses a slot of its own in place of `remembered`, to show that a one-time answer leaves it empty.
// The question carries sizes, dates and flags, and must arrive with them unchanged.
TEST_F(ConflictAskingTest, TheDialogReceivesTheWholeQuestion)
{
    scriptAnswers({{ConflictChoice::resume, false}});
    ConflictQuestion question = fileQuestion(QStringLiteral("movie.mov"));
    question.canResume = true;
    question.onServer = true;
    question.srcSize = 2000;
    question.dstSize = 700;
    question.srcDate = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
    question.dstDate = QDateTime::fromSecsSinceEpoch(1'600'000'000, Qt::UTC);
    std::optional<ConflictChoice> slot;

    EXPECT_EQ(QCoro::waitFor(FileOps::askConflict(prompter, question, slot)), ConflictChoice::resume);

    ASSERT_EQ(dialogQuestions.size(), 1u);
    EXPECT_EQ(dialogQuestions[0], question);
    EXPECT_FALSE(slot) << "an answer without apply-to-all is not remembered";
}

// Five questions, three answers: "A" is merged for all folders, so "B" and "C" never reach the
// prompter, while "a.txt" and "b.txt" are each asked about.
TEST_F(ConflictAskingTest, ApplyToAllOnAFolderSettlesLaterFoldersButNotFiles)
{
    scriptAnswers({{ConflictChoice::merge, true},
                   {ConflictChoice::replace, false},
                   {ConflictChoice::skip, false}});

    const auto choices = askAll({folderQuestion(QStringLiteral("A")), fileQuestion(QStringLiteral("a.txt")),
                                 folderQuestion(QStringLiteral("B")), fileQuestion(QStringLiteral("b.txt")),
                                 folderQuestion(QStringLiteral("C"))});

    EXPECT_EQ(choices, (std::vector{ConflictChoice::merge, ConflictChoice::replace, ConflictChoice::merge,
                                    ConflictChoice::skip, ConflictChoice::merge}));
    ASSERT_EQ(dialogQuestions.size(), 3u);
    EXPECT_TRUE(dialogQuestions[0].isFolder);
    EXPECT_FALSE(dialogQuestions[1].isFolder);
    EXPECT_FALSE(dialogQuestions[2].isFolder);
    EXPECT_EQ(remembered.folder, ConflictChoice::merge);
    // Both file answers came without apply-to-all, so the slot for files stays empty.
    EXPECT_FALSE(remembered.file);
}

// The mirror case with four questions and two answers. "c.txt" comes after the folder question and
// is still settled by the update remembered from "a.txt", so an answer for a folder in between
// does not disturb the files' slot.
TEST_F(ConflictAskingTest, ApplyToAllOnAFileSettlesLaterFilesButNotFolders)
{
    scriptAnswers({{ConflictChoice::update, true}, {ConflictChoice::keepBoth, false}});

    const auto choices = askAll({fileQuestion(QStringLiteral("a.txt")), fileQuestion(QStringLiteral("b.txt")),
                                 folderQuestion(QStringLiteral("A")), fileQuestion(QStringLiteral("c.txt"))});

    EXPECT_EQ(choices, (std::vector{ConflictChoice::update, ConflictChoice::update, ConflictChoice::keepBoth,
                                    ConflictChoice::update}));
    EXPECT_EQ(dialogQuestions.size(), 2u);
    EXPECT_FALSE(remembered.folder);
}

TEST_F(ConflictAskingTest, KeepBothPolicySettlesFilesSilentlyAndStillAsksAboutFolders)
{
    // Replaces the fixture's starting state before anything is asked. The slot for files is now
    // filled from the outset, so the single scripted answer is left for the folder.
    remembered = RememberedAnswers::starting(NameConflicts::keepBoth);
    scriptAnswers({{ConflictChoice::replace, false}});

    const auto choices = askAll({fileQuestion(QStringLiteral("a.txt")), folderQuestion(QStringLiteral("A"))});

    EXPECT_EQ(choices, (std::vector{ConflictChoice::keepBoth, ConflictChoice::replace}));
    ASSERT_EQ(dialogQuestions.size(), 1u);
    EXPECT_TRUE(dialogQuestions[0].isFolder);
}

TEST_F(ConflictAskingTest, OperationsStartWithOnlyThePolicysFileAnswer)
{
    // Goes through allCases, so a policy added there is tested as well and is expected to start
    // without an answer for files unless it is keepBoth.
    for (const NameConflicts::Value policy : NameConflicts::allCases) {
        const RememberedAnswers start = RememberedAnswers::starting(policy);
        EXPECT_EQ(start.file, policy == NameConflicts::keepBoth ? std::optional(ConflictChoice::keepBoth)
                                                                : std::nullopt);
        EXPECT_FALSE(start.folder);
        EXPECT_FALSE(start.mergeFile);
    }
}

// With nobody to ask, each conflict ends in stop. The slots stay empty, so the stop is given
// afresh for each question and is not remembered as a choice.
TEST_F(ConflictAskingTest, NobodyToAskStops)
{
    EXPECT_EQ(askAll({fileQuestion(QStringLiteral("a.txt")), folderQuestion(QStringLiteral("A"))},
                     FileOps::Prompter::nobody()),
              (std::vector{ConflictChoice::stop, ConflictChoice::stop}));
    EXPECT_FALSE(remembered.file);
    EXPECT_FALSE(remembered.folder);
}

// Raw values are matched exactly and are distinct from titles: "Ask" is the title of ask and does
// not parse, while "ask" does. A different case, an underscore or an empty word gives no policy.
TEST(NameConflictsTest, RawValuesRoundTripAndNothingElseParses)
{
    for (const NameConflicts::Value policy : NameConflicts::allCases)
        EXPECT_EQ(NameConflicts::fromRawValue(NameConflicts(policy).rawValue()), policy);
    EXPECT_EQ(NameConflicts(NameConflicts::keepBoth).rawValue(), QStringLiteral("keepBoth"));
    EXPECT_EQ(NameConflicts(NameConflicts::ask).rawValue(), QStringLiteral("ask"));
    EXPECT_EQ(NameConflicts(NameConflicts::keepBoth).title(), QStringLiteral("Keep both"));
    EXPECT_EQ(NameConflicts(NameConflicts::ask).title(), QStringLiteral("Ask"));
    for (const char* word : {"Ask", "keepboth", "keep_both", ""})
        EXPECT_FALSE(NameConflicts::fromRawValue(QString::fromUtf8(word))) << word;
}

} // namespace
