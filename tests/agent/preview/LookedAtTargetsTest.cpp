#include "agent/preview/LookedAtTargets.h"

#include "agent/planner/AgentSimulation.h"
#include "agent/services/AgentFolderItems.h"
#include "core/files/FolderPaths.h"
#include "support/ByteFiles.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace tarnwick::Agent {
namespace {

std::string described(const std::optional<EntryStatus>& status)
{
    if (!status)
        return "nothing";
    return std::to_string(int(status->type)) + " of " + std::to_string(status->size) + " bytes on "
        + std::to_string(status->device);
}

// The looks are taken in each target's folder, held open while the targets
// stay in it: a target of another folder, even of the same name, is looked
// at in its own, whether the folders take turns or come in a row. Its names
// are those its URL gives, also when it is spelled with dots.
TEST(LookedAtTargetsTest, EachTargetIsLookedAtAsItsOwnPathTells)
{
    test::TempFolder temp;
    const test::ByteFiles files(temp.path());
    files.makeFolder("A");
    files.makeFolder("B");
    files.write("A/x", "file in A");
    files.makeFolder("B/x");
    files.write("B/y", "a longer file in B");
    files.write("A/" + QByteArray(test::kLatin1Name), "latin");
    ASSERT_EQ(::symlink("x", files.native("A/link").constData()), 0);
    ASSERT_EQ(::symlink("nowhere", files.native("B/link").constData()), 0);

    const QList<QByteArray> paths{
        "A/x", "B/x", "A/link", "B/link", "B/y", "B/y", "A/missing", "Nowhere/x", "A/../B/y", "B/x/..",
        "A/" + QByteArray(test::kLatin1Name), "A/x",
    };
    QList<QUrl> urls;
    for (const QByteArray& path : paths)
        urls.append(files.at(path));
    urls.append(withDirectoryFlag(files.at("B/x"), true));
    urls.append(fileURL(QByteArray("/")));

    const QList<LookedAtTarget> targets = lookedAt(urls);
    ASSERT_EQ(targets.size(), urls.size());
    for (qsizetype i = 0; i < urls.size(); ++i) {
        const EntryLook look = lookAt(entryPath(urls[i]));
        EXPECT_EQ(targets[i].url, urls[i]);
        EXPECT_EQ(described(targets[i].look.entry), described(look.entry)) << urls[i].toString().toStdString();
        EXPECT_EQ(described(targets[i].look.target), described(look.target)) << urls[i].toString().toStdString();
        EXPECT_EQ(targetName(targets[i]), itemName(urls[i])) << urls[i].toString().toStdString();
        EXPECT_EQ(cleanedName(targets[i]), lastPathComponent(urls[i])) << urls[i].toString().toStdString();
    }
}

} // namespace
} // namespace tarnwick::Agent
