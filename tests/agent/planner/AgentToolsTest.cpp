/*
 * Checks what a tools record offers before anything else is plugged in: which of its parts are
 * set, its file dates and its drive identifiers, along with the threshold chosen for an image
 * model and the recognition of a video link on the clipboard. The tests work on real files in a
 * temporary folder, which is also the storage folder handed to the record.
 */
#include "agent/planner/AgentContext.h"
#include "agent/planner/AgentTools.h"
#include "agent/planner/ToolPresence.h"
#include "platform/files/NativePath.h"
#include "support/UserXattrTest.h"

#include <QDateTime>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

class AgentToolsTest : public test::TempFolderTest {};

using test::presence;

// One flag for each part presence() reports, in its order: of the fifteen, only the last two are
// set. A new part needs its flag at the same position.
const QList<bool> kOnlyDriveAndDates{false, false, false, false, false, false, false, false,
                                     false, false, false, false, false, true,  true};

TEST_F(AgentToolsTest, TheDefaultRecordHasOnlyDriveIdentifiersAndDates)
{
    const Tools tools(fileURL(temp.path()));
    EXPECT_EQ(presence(tools), kOnlyDriveAndDates);
    EXPECT_FLOAT_EQ(tools.contentThreshold, 0.7f);
    EXPECT_TRUE(tools.profiles.isEmpty());
    EXPECT_TRUE(tools.brands.isEmpty());
    EXPECT_TRUE(tools.shareHistory.isEmpty());

    // A new context holds the default record, with home as the folder the
    // sync clients keep their folders in.
    const Context context(fileURL(temp.path()));
    EXPECT_EQ(presence(context.tools), kOnlyDriveAndDates);
    EXPECT_EQ(context.driveStorage, fileURL(temp.path()));
}

TEST_F(AgentToolsTest, DatesAreTheFilesOwnAndNoneForAMissingFile)
{
    const Tools tools(fileURL(temp.path()));
    const std::optional<QDateTime> date = tools.modified(fileURL(temp.file(u"notes.txt"_s)));
    ASSERT_TRUE(date);
    // The file was made just now, so a minute leaves room for a slow machine; qAbs accepts a
    // difference in either direction.
    EXPECT_LE(qAbs(date->secsTo(QDateTime::currentDateTimeUtc())), 60);
    EXPECT_FALSE(tools.modified(fileURL(temp / u"missing.txt"_s)));
}

class AgentToolsDriveTest : public test::UserXattrTest {};

// Both files carry the attribute, so the folder alone decides: the one under Dropbox gives no
// identifier although it has a value.
TEST_F(AgentToolsDriveTest, DriveIdentifiersComeOnlyFromADriveFolderOfTheStorageGiven)
{
    const Tools tools(fileURL(temp.path()));
    const QString inDrive = temp.file(u"GoogleDrive-me@example.org/My Drive/cut.mov"_s);
    const QString inDropbox = temp.file(u"Dropbox/cut.mov"_s);
    setRaw(inDrive, "user.com.google.drivefs.item-id#S", "1AbC");
    setRaw(inDropbox, "user.com.google.drivefs.item-id#S", "2XyZ");
    EXPECT_EQ(tools.driveID(fileURL(inDrive)), u"1AbC"_s);
    EXPECT_EQ(tools.driveID(fileURL(inDropbox)), QString());
}

// The bundle itself, built from the stores and the installed model, is
// ToolsBundleTest's.
TEST_F(AgentToolsTest, TheFullRecordTakesTheThresholdOfTheImageModelInUse)
{
    EXPECT_FLOAT_EQ(Tools::contentThresholdFor(u"siglip2-so400m-patch16-384"_s), 0.7f);
    EXPECT_FLOAT_EQ(Tools::contentThresholdFor(u"siglip2-base-patch16-256"_s), 0.78f);
    // The beginning of the first name is not enough to get its 0.7; a name without the rest falls
    // to 0.78.
    EXPECT_FLOAT_EQ(Tools::contentThresholdFor(u"siglip2-so400m"_s), 0.78f);
}

TEST_F(AgentToolsTest, OnlyALinkToAVideoSiteIsTheClipboardLink)
{
    const struct {
        QString clipboard;
        std::optional<QString> link;
    } cases[] = {
        {u"  https://vimeo.com/76979871 \n"_s, u"https://vimeo.com/76979871"_s},
        {u"\thttps://www.youtube.com/watch?v=x\r\n"_s, u"https://www.youtube.com/watch?v=x"_s},
        {u"https://example.org/clip.mp4"_s, std::nullopt},
        {u"move the photos"_s, std::nullopt},
        {u"vimeo.com/76979871"_s, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(clipboardVideoLink(c.clipboard), c.link) << c.clipboard.toStdString();
}

} // namespace
} // namespace tarnwick::Agent
