/*
 * Checks how words such as "these", "them" and "there" in a command are tied to real files and
 * places. resolvingPronouns takes a plan, the command and a Context and returns a plan whose
 * sources and places may have changed; missingFilesQuestion returns a question when such words
 * have nothing to point to. The Context carries what they can mean: the selection, the last result
 * and destination, and the other pane. The last test tries the word checks alone.
 */
#include "agent/services/PronounRules.h"

#include "agent/planner/AgentContext.h"
#include "agent/planner/AgentPlan.h"
#include "platform/files/NativePath.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace tarnwick::Agent {
namespace {

using VoiceCommand::Place;

class PronounRulesTest : public testing::Test {
protected:
    // Each call makes a new Context with nothing selected and no earlier command, so a test can
    // fill in its own copy.
    Context context() const { return Context(fileURL(temp.path())); }

    // With the default arguments the step searches with an empty match.
    static Step stepOf(Tool tool, Source source = Source::match, QStringList names = {})
    {
        Step step(tool);
        step.source = source;
        step.match.names = std::move(names);
        return step;
    }

    static Plan planOf(QList<Step> steps)
    {
        Plan plan;
        plan.steps = std::move(steps);
        return plan;
    }

    QList<QUrl> selectedFiles(const QStringList& names) const
    {
        // The files are really created, with one byte each, under "picked".
        QList<QUrl> urls;
        for (const QString& name : names)
            urls.append(fileURL(temp.file("picked/" + name, "x")));
        return urls;
    }

    test::TempFolder temp;
};

TEST_F(PronounRulesTest, ThereIsTheLastDestinationOrTheOtherPane)
{
    Context afterMove = context();
    afterMove.lastDestination = fileURL(temp.folder("Sorted"));
    afterMove.lastResult = {fileURL(temp.file("Sorted/a.psd"))};
    Step move(Tool::move);
    // The Russian command says "move them there": "them" becomes the previous result and "there"
    // the last destination.
    const Plan moved = resolvingPronouns(planOf({move}), QString::fromUtf8("Перенеси их туда"), afterMove);
    EXPECT_EQ(moved.steps.front().place, Place::lastDestination);
    EXPECT_EQ(moved.steps.front().source, Source::previous);

    Context twoPanes = context();
    twoPanes.other = fileURL(temp.folder("Other"));
    // The other pane is used here, where there is no last destination. With neither known, the
    // place is still the last destination.
    EXPECT_EQ(resolvingPronouns(planOf({move}), "move it there", twoPanes).steps.front().place, Place::otherPane);
    EXPECT_EQ(resolvingPronouns(planOf({move}), "move it there", context()).steps.front().place,
              Place::lastDestination);

    // The plan creates folders before it copies, so "there" is not tied to the earlier command's
    // destination and the copy keeps its place.
    const Plan created = resolvingPronouns(planOf({Step(Tool::createFolders), Step(Tool::copy)}), "copy there", afterMove);
    EXPECT_EQ(created.steps.at(1).place, Place::current);
    // Here the sentence goes on after "there", and the place stays as it was.
    EXPECT_EQ(resolvingPronouns(planOf({move}), "move them there, then rename", afterMove).steps.front().place,
              Place::current);
}

TEST_F(PronounRulesTest, AnInventedSearchBecomesTheSelection)
{
    Context picked = context();
    picked.selection = selectedFiles({"a.png", "b.png", "holiday-photos.jpeg"});
    // A search is replaced by the selection when the command gives no ground for it: "convert to
    // jpg" never mentions png, while "the png files" does. The word "all" and a file's name also
    // keep the search; "img" is not enough to name img.jpeg, but "img.jpeg" is.
    const struct {
        const char* command;
        Tool tool;
        QStringList names;
        bool selection;
    } table[] = {
        {"convert to jpg", Tool::convert, {"*.png"}, true},
        {"convert the png files to jpg", Tool::convert, {"*.png"}, false},
        {"compress all files", Tool::compress, {"*.png"}, false},
        {"compress holiday-photos please", Tool::compress, {"holiday-photos.jpeg"}, false},
        {"compress img please", Tool::compress, {"img.jpeg"}, true},
        {"compress img.jpeg please", Tool::compress, {"img.jpeg"}, false},
        // Moving is no processing: the model's search stays.
        {"move to the archive", Tool::move, {"*.png"}, false},
    };
    for (const auto& row : table) {
        const Step step = resolvingPronouns(planOf({stepOf(row.tool, Source::match, row.names)}), row.command, picked)
                              .steps.front();
        EXPECT_EQ(step.source == Source::selection, row.selection) << row.command;
        // A step that turns to the selection must also lose its patterns, or they would still
        // filter the chosen files.
        EXPECT_EQ(step.match.isEmpty(), row.selection) << row.command;
    }
}

TEST_F(PronounRulesTest, TheQuestionAsksWhichFilesWhenTheseMeanNothing)
{
    // The question comes in the language of the command. None is asked when "these" is followed by
    // a word the pattern contains, as in "these png", when "this" belongs to a folder or a week,
    // or when the command has no such word at all.
    const struct {
        const char* command;
        Step step;
        std::optional<QString> question;
    } table[] = {
        {"rename these", stepOf(Tool::rename, Source::selection),
         QStringLiteral("Nothing is selected and there's no previous command — which files?")},
        {"переименуй их", stepOf(Tool::rename, Source::previous),
         QString::fromUtf8("Ничего не выделено, и прошлой команды не было — какие файлы?")},
        {"přejmenuj tyto", stepOf(Tool::rename, Source::match),
         QString::fromUtf8("Nic není vybráno a předchozí příkaz nebyl — které soubory?")},
        {"compress these", stepOf(Tool::compress, Source::match, {"*.png"}),
         QStringLiteral("Nothing is selected and there's no previous command — which files?")},
        {"compress these png", stepOf(Tool::compress, Source::match, {"*.png"}), std::nullopt},
        {"delete everything in this folder", stepOf(Tool::trash, Source::match), std::nullopt},
        {"share this week's photos", stepOf(Tool::share, Source::selection), std::nullopt},
        {"rename the files", stepOf(Tool::rename, Source::selection), std::nullopt},
    };
    for (const auto& row : table)
        EXPECT_EQ(missingFilesQuestion({row.step}, QString::fromUtf8(row.command), context()), row.question)
            << row.command;

    Context picked = context();
    // One selected file gives "these" a meaning, so the same command no longer raises a question.
    picked.selection = selectedFiles({"a.png"});
    EXPECT_EQ(missingFilesQuestion({stepOf(Tool::rename, Source::selection)}, "rename these", picked), std::nullopt);
}

TEST(PronounWordsTest, WordsOccurInNamesOrTransliterated)
{
    EXPECT_TRUE(mentionsAll(QString::fromUtf8("сожми всё")));
    // Only whole words count; "all" inside "callback" and "overall" does not.
    EXPECT_FALSE(mentionsAll("callback overall"));
    // The Cyrillic word is compared in Latin letters as well, where it reads "otpusk".
    EXPECT_TRUE(wordsOccur(QString::fromUtf8("Отпуск"), {"otpusk-2024"}));
    // The single letter is ignored, so "holiday" alone decides. Each longer word must occur, which
    // is why "beach" fails below.
    EXPECT_TRUE(wordsOccur("holiday a", {"holiday-photos"}));
    EXPECT_FALSE(wordsOccur("holiday beach", {"holiday-photos"}));
    // When nothing but a single letter is given, the answer is false even though a name equals it.
    EXPECT_FALSE(wordsOccur("a", {"a"}));
}

} // namespace
} // namespace tarnwick::Agent
