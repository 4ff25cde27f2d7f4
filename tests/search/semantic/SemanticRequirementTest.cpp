/*
 * Checks which sentence explains why a feature that needs the model cannot run, and whether the
 * model runs on a given macOS version. The version is passed in as a callable, so the tests can
 * pretend to be on macOS 14 or 15 whatever machine they run on. The sentence depends on three
 * facts taken in a fixed order: the system version, whether the model is installed, and the load
 * error if there is one.
 */
#include "search/semantic/SemanticCatalog.h"
#include "search/semantic/SemanticRequirement.h"

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

using namespace SemanticModel;

TEST(SemanticRequirementTest, TheSentenceIsTheFirstThatApplies)
{
    // The model's minimum is 15, so 14 is the last version refused and 15 the first accepted.
    const OSMajor old = [] { return qint64(14); };
    const OSMajor current = [] { return qint64(15); };
    struct Case {
        const char* what;
        Manifest model;
        bool installed;
        std::optional<QString> loadError;
        OSMajor osMajor;
        QString sentence;
    };
    // The first row sets every condition at once, and the old system wins: neither the installed
    // model nor "boom" is mentioned. In the last row the leftover error is ignored because nothing
    // is installed. When an error is shown it stands in brackets with its own full stop, and
    // without one the brackets disappear.
    const Case cases[] = {
        {"an older system, the model installed", so400m(), true, QString("boom"), old,
         "Visual search needs macOS 15 or later — the SigLIP 2 model doesn’t run on this macOS."},
        {"an older system, nothing installed", base(), false, std::nullopt, old,
         "Visual search needs macOS 15 or later — the SigLIP 2 model doesn’t run on this macOS."},
        {"So400m installed, its load failed", so400m(), true, QString("The model returned no embedding."), current,
         "Visual search needs the SigLIP 2 So400m model. It is installed but didn’t load (The model returned no "
         "embedding.). Quit and reopen Tarnwick; if it keeps failing, remove the model in Settings ▸ Tools ▸ "
         "Semantic search and install it again."},
        {"So400m installed, no load error", so400m(), true, std::nullopt, current,
         "Visual search needs the SigLIP 2 So400m model. It is installed but didn’t load. Quit and reopen Tarnwick; "
         "if it keeps failing, remove the model in Settings ▸ Tools ▸ Semantic search and install it again."},
        {"base installed", base(), true, std::nullopt, runningOSMajor,
         "Visual search needs the SigLIP 2 Base model. It is installed but didn’t load. Quit and reopen Tarnwick; "
         "if it keeps failing, remove the model in Settings ▸ Tools ▸ Semantic search and install it again."},
        {"not installed, a load error left over", base(), false, QString("boom"), runningOSMajor,
         "Visual search needs the SigLIP 2 model — install it in Settings ▸ Tools ▸ Semantic search."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(requirementMessage("Visual search", c.model, c.installed, c.loadError, c.osMajor), c.sentence)
            << c.what;
}

TEST(SemanticRequirementTest, TheModelRunsFromItsMinimumVersionOnAndAlwaysOnThisSystem)
{
    EXPECT_FALSE(runsHere(base(), [] { return qint64(14); }));
    EXPECT_TRUE(runsHere(base(), [] { return qint64(15); }));
    EXPECT_TRUE(runsHere(base()));
    // A minimum of 1000 is far above any real version, yet the model counts as runnable when no
    // version is passed. The limit therefore only bites for a caller that supplies its own
    // version.
    Manifest future = so400m();
    future.minimumOS = 1000;
    EXPECT_TRUE(runsHere(future));
}

} // namespace
} // namespace tarnwick
