#include "agent/planner/AgentContext.h"
#include "platform/files/NativePath.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

class AgentContextTest : public test::TempFolderTest {};

// Linux keeps no cloud-only placeholders: the system's test answers for
// every file, present or not, and a test may put its own in.
TEST_F(AgentContextTest, ANewContextHasTheSystemsPlaceholderTestAndNothingElse)
{
    Context context(fileURL(temp.path()));
    ASSERT_TRUE(context.dataless);
    EXPECT_FALSE(context.dataless(fileURL(temp.file(u"local.mov"_s))));
    EXPECT_FALSE(context.dataless(fileURL(temp / u"missing.mov"_s)));
    EXPECT_EQ(context.home, fileURL(temp.path()));
    EXPECT_FALSE(context.current);
    EXPECT_FALSE(context.other);
    EXPECT_FALSE(context.lastDestination);
    EXPECT_TRUE(context.lastResult.isEmpty());
    EXPECT_TRUE(context.places.isEmpty());
    EXPECT_EQ(context.languages, (VisionLM::Languages{u"en"_s, u"en"_s}));

    const QUrl cloudOnly = fileURL(temp / u"cloud.mov"_s);
    context.dataless = [cloudOnly](const QUrl& file) { return file == cloudOnly; };
    const Context copy = context;
    EXPECT_TRUE(copy.dataless(cloudOnly));
}

} // namespace
} // namespace tarnwick::Agent
