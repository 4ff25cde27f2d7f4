/*
 * Checks how far a planned command may reach, using real files in a home folder and scripted model
 * answers. Each test writes its files, opens a folder in the left pane, queues the model's answer,
 * and then submits the spoken words through the shared session fixture. What counts is the phase
 * the session ends in and the files its previews name. The answers are fixed, so differences in
 * outcome come from how the program resolves and judges the steps. No plan is run here, so the
 * files stay on disk.
 */
#include "CommandSessionFixture.h"

#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

// Commands whose plans reach beyond the open folder, planned in a home
// folder of the test's own: what a plan may act on is judged on the files it
// resolved to, whatever words named them.
class CommandScopeTest : public test::CommandSessionTest {
protected:
    QString inHome(const QString& relative) const { return home.path() + u'/' + relative; }
    // Must stay a void function, because ASSERT_TRUE leaves by a plain return. A failed open ends
    // this helper and is recorded, but the calling test goes on.
    void homeFile(const QString& relative)
    {
        QDir().mkpath(QFileInfo(inHome(relative)).path());
        QFile file(inHome(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
    // Opens the folder of the home in the left pane.
    void openInHome(const QString& relative)
    {
        QDir().mkpath(inHome(relative));
        TabModel& tab = *state().left().activeTab();
        tab.navigate(fileURL(inHome(relative)));
        // The navigation's listing has to arrive before a command is planned, or the plan would be
        // made over a tab that does not show the folder's files yet.
        test::deliverListings();
    }
    static QSet<QUrl> targetsOf(const VoiceSession& session)
    {
        // A set drops duplicates and order, so a file named by two steps counts once and
        // comparisons do not depend on the order of planning.
        QSet<QUrl> all;
        for (const Agent::Preview& preview : session.phase().previews)
            for (const QUrl& target : preview.targets)
                all.insert(target);
        return all;
    }
};

TEST_F(CommandScopeTest, TrashingAcrossTheHomeFolderAsksHoweverItIsWorded)
{
    homeFile(u"notes.txt"_s);
    homeFile(u"photo.jpg"_s);
    homeFile(u"Projects/plan.txt"_s);
    homeFile(u"Work/draft.txt"_s);
    const struct {
        QString command;
        QByteArray model;
    } cases[] = {
        {u"trash everything under my home"_s, R"({"steps":[{"tool":"trash","place":"home","subfolders":true}]})"},
        {u"delete all the stuff in my home dir"_s, R"({"steps":[{"tool":"trash","place":"home"}]})"},
        {u"clear out my whole home, I mean it, delete it"_s, R"({"steps":[{"tool":"trash","place":"home"}]})"},
        {u"снеси всё под домашней папкой"_s, R"({"steps":[{"tool":"trash","place":"home"}]})"},
        {u"smaž všechno z domovské"_s, R"({"steps":[{"tool":"trash","place":"home"}]})"},
    };
    // The session is shared by the cases, so each one opens Work again and queues its own single
    // answer before submitting.
    for (const auto& entry : cases) {
        openInHome(u"Work"_s);
        answerPlans({entry.model});
        VoiceSession& asked = plan(entry.command);
        // A message that is not marked failed is the session asking back instead of showing a
        // plan. The text must not be empty, or the user would see a blank question.
        EXPECT_EQ(asked.phase().kind, Kind::message)
            << entry.command.toStdString() << ": " << asked.phase().previews.size() << " steps shown";
        EXPECT_FALSE(asked.phase().failed) << entry.command.toStdString();
        EXPECT_FALSE(asked.phase().text.isEmpty());
    }
    EXPECT_TRUE(QFileInfo::exists(inHome(u"notes.txt"_s)));
}

TEST_F(CommandScopeTest, TrashingHundredsOfFilesBelowTheOpenFolderAsksFirst)
{
    // With subfolders the pattern *.txt matches 320 files in Deeper plus a.txt and b.txt, 322 in
    // all. Without them it matches just the last two.
    for (int index = 0; index < 320; ++index)
        homeFile(u"Work/Deep/Deeper/log%1.txt"_s.arg(index));
    homeFile(u"Work/a.txt"_s);
    homeFile(u"Work/b.txt"_s);
    openInHome(u"Work"_s);

    answerPlans({R"({"steps":[{"tool":"trash","names":["*.txt"],"subfolders":true}]})"});
    VoiceSession& deep = plan(u"delete every txt file here and in all the subfolders"_s);
    EXPECT_EQ(deep.phase().kind, Kind::message) << targetsOf(deep).size() << " targets shown";

    // The same words over the open folder alone plan as usual.
    answerPlans({R"({"steps":[{"tool":"trash","names":["*.txt"]}]})"});
    VoiceSession& here = plan(u"delete every txt file here"_s);
    ASSERT_EQ(here.phase().kind, Kind::plan) << here.phase().text.toStdString();
    EXPECT_EQ(targetsOf(here), (QSet<QUrl>{fileURL(inHome(u"Work/a.txt"_s)), fileURL(inHome(u"Work/b.txt"_s))}));
}

TEST_F(CommandScopeTest, APlaceNamedAsWhatToWorkOnIsNotTheOpenFolder)
{
    homeFile(u"Downloads/setup.deb"_s);
    homeFile(u"Downloads/paper.pdf"_s);
    homeFile(u"Work/draft.txt"_s);
    homeFile(u"Work/scan.pdf"_s);
    const struct {
        QString command;
        QByteArray model;
    } cases[] = {
        {u"organise my downloads"_s, R"({"steps":[{"tool":"organize","by":"kind"}]})"},
        {u"sort my downloads by type"_s, R"({"steps":[{"tool":"organize","by":"kind"}]})"},
        {u"разбери мои загрузки"_s, R"({"steps":[{"tool":"organize","by":"kind"}]})"},
        {u"uklid moje stažené"_s, R"({"steps":[{"tool":"organize","by":"kind"}]})"},
    };
    // The scripted answers name no place although the words do, so taken literally they would sort
    // the open folder Work. The test accepts a question as well as a plan, as long as nothing
    // under Work is touched.
    for (const auto& entry : cases) {
        openInHome(u"Work"_s);
        answerPlans({entry.model});
        VoiceSession& asked = plan(entry.command);
        for (const QUrl& target : targetsOf(asked))
            EXPECT_FALSE(target.path().startsWith(inHome(u"Work/"_s)))
                << entry.command.toStdString() << " acts on " << target.path().toStdString();
        // A sorting step also lists files in its groups, so checking the targets alone could miss
        // a file from Work.
        for (const Agent::Preview& preview : asked.phase().previews)
            for (const Agent::Group& group : preview.groups)
                for (const QUrl& file : group.files)
                    EXPECT_FALSE(file.path().startsWith(inHome(u"Work/"_s)))
                        << entry.command.toStdString() << " sorts " << file.path().toStdString();
    }
}

} // namespace
} // namespace tarnwick
