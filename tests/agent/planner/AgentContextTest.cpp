#include "agent/planner/AgentContext.h"
#include "platform/files/NativePath.h"
#include "support/MediaFixtures.h"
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

// The preflight checker reads pictures, videos and sounds; a ".ts" must be
// a transport stream, except one only in the cloud, which is never read.
TEST_F(AgentContextTest, CheckableFilesTakeTheContextsPlaceholderTestForTsFiles)
{
    Context context(fileURL(temp.path()));
    const QString stream = temp / u"take.ts"_s;
    ASSERT_TRUE(test::makeWithFfmpeg(stream, {"-f", "lavfi", "-i", "testsrc=size=64x48:rate=5:duration=1",
                                              "-c:v", "mpeg2video", "-f", "mpegts"}));
    const QUrl text = fileURL(temp.file(u"app.ts"_s, "export const a = 1;\n"));
    const QUrl cloud = fileURL(temp / u"cloud.ts"_s);

    EXPECT_TRUE(context.isCheckableFile(fileURL(stream)));
    EXPECT_FALSE(context.isCheckableFile(text));
    EXPECT_FALSE(context.isCheckableFile(cloud));
    EXPECT_TRUE(context.isCheckableFile(fileURL(temp / u"voice.WAV"_s)));
    EXPECT_TRUE(context.isCheckableFile(fileURL(temp / u"cover.png"_s)));
    EXPECT_FALSE(context.isCheckableFile(fileURL(temp / u"notes.txt"_s)));

    context.dataless = [cloud](const QUrl& file) { return file == cloud; };
    EXPECT_TRUE(context.isCheckableFile(cloud));
    EXPECT_FALSE(context.isCheckableFile(text));
}

} // namespace
} // namespace tarnwick::Agent
