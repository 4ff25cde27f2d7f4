/*
 * Checks when a one-step plan is turned down because the command names a place other than the open
 * folder. The fixture builds a temporary home with four folders; contextIn picks the open one,
 * planOf wraps a tool and a source into a plan, and scopeRefusal weighs both against the user's
 * words. std::nullopt lets the plan go on, while a refusal is a sentence in the language of the
 * command. Some cases also ask namedPlace, whose flags show why the same words pass for one tool
 * and not for another.
 */
#include "agent/services/ScopeRefusal.h"

#include "agent/lexicon/QuotedNames.h"
#include "agent/planner/AgentContext.h"
#include "agent/planner/AgentPlan.h"
#include "platform/files/NativePath.h"
#include "support/TempFolder.h"

#include <QFile>

#include <gtest/gtest.h>

namespace tarnwick::Agent {
namespace {

class ScopeRefusalTest : public testing::Test {
protected:
    ScopeRefusalTest()
    {
        home.folder("Desktop");
        home.folder("Downloads");
        home.folder("Documents");
        home.folder("Work");
    }

    Context contextIn(const QString& current) const
    {
        Context context(fileURL(home.path()));
        context.current = fileURL(current);
        return context;
    }

    // The default is Source::match because a step on the selection is let through whatever place
    // the words name, so it would hide the refusals under test.
    static Plan planOf(Tool tool, Source source = Source::match)
    {
        Step step(tool);
        step.source = source;
        Plan plan;
        plan.steps = {step};
        return plan;
    }

    test::TempFolder home;
};

TEST_F(ScopeRefusalTest, APlanTakingFilesFromAnotherPlaceIsRefused)
{
    const Context work = contextIn(home / "Work");
    // The command has the place in an inflected form, yet the sentence shows its title «Рабочий
    // стол»: the title is looked up, not cut out of the command.
    EXPECT_EQ(scopeRefusal(planOf(Tool::move), QString::fromUtf8("перенеси фото с рабочего стола сюда"), work),
              QString::fromUtf8("Вы называете место «Рабочий стол», а я работаю только в открытой папке и с "
                                "выделенным. Откройте его в панели, выделите файлы и повторите команду."));
    EXPECT_EQ(scopeRefusal(planOf(Tool::trash), QString::fromUtf8("smaž fotky ze stažených"), work),
              QString::fromUtf8("Zmiňujete místo „Stažené“, ale pracuji jen v otevřené složce a s tím, co je v ní "
                                "vybráno. Otevřete ho v panelu, vyberte soubory a zopakujte příkaz."));

    // "in Downloads" names a source but not an origin: copying from the open
    // folder into it is fine, trashing there is not.
    const QString copyFiles = QStringLiteral("copy the files in Downloads to the desktop");
    // Beside the "from" cases below only the last flag differs: "in" leaves it false. The desktop,
    // being the destination, is not the place reported.
    EXPECT_EQ(namedPlace(intentText(copyFiles), work), (NamedPlace{"Downloads", true, false}));
    EXPECT_EQ(scopeRefusal(planOf(Tool::copy), copyFiles, work), std::nullopt);
    EXPECT_EQ(scopeRefusal(planOf(Tool::trash), copyFiles, work),
              QStringLiteral("You mention Downloads, but I only work in the open folder or on what is selected "
                             "there. Open Downloads in a pane, select the files and ask again."));

    const QString archive = QStringLiteral("move everything from ~/Archive here");
    // A written path comes back in lower case, and it counts although no such folder exists in
    // this home.
    EXPECT_EQ(namedPlace(intentText(archive), work), (NamedPlace{"~/archive", true, true}));
    EXPECT_TRUE(scopeRefusal(planOf(Tool::move), archive, work).has_value());
    // The word "folder" may stand between the preposition and the place.
    EXPECT_EQ(namedPlace(intentText("move the files from folder Documents here"), work),
              (NamedPlace{"Documents", true, true}));
}

TEST_F(ScopeRefusalTest, TheOpenFolderAndTheSelectionAreNeverRefused)
{
    const QString copyFiles = QStringLiteral("trash the files in Downloads");
    EXPECT_EQ(scopeRefusal(planOf(Tool::trash), copyFiles, contextIn(home / "Downloads")), std::nullopt);

    // The open folder reached through a link is still the open folder.
    ASSERT_TRUE(QFile::link(home / "Downloads", home / "Work/to-downloads"));
    EXPECT_EQ(scopeRefusal(planOf(Tool::trash), copyFiles, contextIn(home / "Work/to-downloads")), std::nullopt);
    home.folder("archive");
    // The folder is made in lower case because the command's "~/Archive" is read as "~/archive",
    // and file names may differ by case alone.
    ASSERT_TRUE(QFile::link(home / "archive", home / "Desktop/archive-link"));
    EXPECT_EQ(namedPlace(intentText("move everything from ~/Archive here"), contextIn(home / "Desktop/archive-link")),
              std::nullopt);

    for (const Tool tool : {Tool::move, Tool::trash, Tool::rename, Tool::organize}) {
        EXPECT_EQ(scopeRefusal(planOf(tool, Source::selection), "move everything from the Desktop here",
                               contextIn(home / "Work")),
                  std::nullopt)
            << rawValue(tool).toStdString();
    }
    // A destination that is still to be made is no place to take files from.
    EXPECT_EQ(scopeRefusal(planOf(Tool::move), "move the jpgs into a new folder", contextIn(home / "Work")),
              std::nullopt);
}

TEST(ScopeRefusalWordsTest, PlaceWordsFollowAPreposition)
{
    const QStringList desktop{"desktop", QString::fromUtf8("рабоч")};
    // With the flag true just an origin such as "from" counts; with it false "on" is enough as
    // well.
    EXPECT_TRUE(mentionsPlace(desktop, true, "photos from my desktop"));
    EXPECT_FALSE(mentionsPlace(desktop, true, "photos on my desktop"));
    EXPECT_TRUE(mentionsPlace(desktop, false, "photos on my desktop"));
    // One word, "my", may stand between the preposition and the place, but the three in "the big
    // old" are too many.
    EXPECT_FALSE(mentionsPlace(desktop, false, "photos on the big old desktop"));
    EXPECT_FALSE(mentionsPlace(desktop, false, "desktop photos"));
    // The language of the first argument picks the title, so the same folder key reads differently
    // for a Czech and an English command.
    EXPECT_EQ(placeTitle(QString::fromUtf8("Přesuň to"), "Downloads"), QString::fromUtf8("Stažené"));
    EXPECT_EQ(placeTitle("get it", "Documents"), QStringLiteral("Documents"));
}

} // namespace
} // namespace tarnwick::Agent
