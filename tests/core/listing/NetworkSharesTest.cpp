/*
 * Checks how mount names turn into share titles and which entries of a mount folder count as
 * shares. The first test hands names straight to shareTitle. The second builds a real folder, so
 * sharesAt has its filtering, order and urls checked along with the titles.
 */
#include "core/listing/NetworkShares.h"

#include "platform/files/NativePath.h"
#include "support/TempFolder.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::NetworkShares {
namespace {

TEST(NetworkSharesTest, AMountNameIsTitledByItsShareAndServerOrItsHost)
{
    // A user, port or prefix stays out of the title, %20 is decoded to a space, and a name without
    // any key=value part comes back unchanged.
    const std::pair<QString, QString> cases[] = {
        {u"smb-share:server=nas,share=photos"_s, u"photos on nas"_s},
        {u"smb-share:server=nas.local,share=Team%20Files,user=ann"_s, u"Team Files on nas.local"_s},
        {u"afp-volume:host=mac.local,user=ann,volume=Work"_s, u"Work on mac.local"_s},
        {u"dav:host=127.0.0.1,port=8080,ssl=false,user=u"_s, u"127.0.0.1"_s},
        {u"sftp:host=files.example.com,user=ann"_s, u"files.example.com"_s},
        {u"nfs:host=store,prefix=%2Fexport"_s, u"store"_s},
        {u"strange"_s, u"strange"_s},
    };
    for (const auto& [name, title] : cases)
        EXPECT_EQ(shareTitle(name), title) << name.toStdString();
}

TEST(NetworkSharesTest, TheFoldersOfTheFuseFolderAreSharesButCloudDrivesAndFilesAreNot)
{
    test::TempFolder temp;
    const QString mounts = temp.folder(u"gvfs"_s);
    for (const QString& name : {u"smb-share:server=nas,share=photos"_s, u"google-drive:host=gmail.com,user=ann"_s,
                                u"dav:host=127.0.0.1,port=8080,ssl=false"_s})
        ASSERT_TRUE(QDir(mounts).mkdir(name));
    temp.file(u"gvfs/stray file"_s, "x");
    const QList<Share> shares = sharesAt(fileURL(mounts));
    // Four entries went in, and the google-drive folder and the plain file drop out. ASSERT ends
    // the test on a wrong size, because the lines below index both shares.
    ASSERT_EQ(shares.size(), 2);
    EXPECT_EQ(shares[0].title, u"127.0.0.1"_s) << "by ascending mount name";
    EXPECT_EQ(shares[0].url, fileURL(mounts + u"/dav:host=127.0.0.1,port=8080,ssl=false"_s));
    EXPECT_EQ(shares[1].title, u"photos on nas"_s);
    EXPECT_TRUE(sharesAt(fileURL(temp / u"missing"_s)).isEmpty());
}

} // namespace
} // namespace tarnwick::NetworkShares
