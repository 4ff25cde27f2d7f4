/*
 * Checks how a source and an optional result folder become the key by which an output name is
 * claimed, and how the next file to start is picked. firstUnclaimed builds the same keys for the
 * waiting files and passes over those already in the running set. The order of the waiting list
 * therefore decides between files that are free.
 */
#include "media/compressor/OutputClaims.h"

#include "platform/files/NativePath.h"
#include "support/FoldingVolume.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::Compressor {
namespace {

class OutputClaimsTest : public test::TempFolderTest {
protected:
    QUrl url(const QString& relative) const { return fileURL(temp / relative); }
};

TEST_F(OutputClaimsTest, TheKeyIsTheResultFolderAndTheNameWithoutExtension)
{
    const QUrl photo = url(u"Pics/Photo.PNG"_s);
    temp.folder(u"Pics"_s);
    EXPECT_EQ(reduceOutputKey(photo, std::nullopt), temp / u"Pics/Photo"_s);
    EXPECT_EQ(reduceOutputKey(photo, url(u"Out"_s)), temp / u"Out/Photo"_s);
    EXPECT_EQ(reduceOutputKey(url(u"Pics/Photo.heic"_s), std::nullopt), reduceOutputKey(photo, std::nullopt));
    // This volume tells case apart, so photo.png claims another name.
    EXPECT_NE(reduceOutputKey(url(u"Pics/photo.png"_s), std::nullopt), reduceOutputKey(photo, std::nullopt));
}

TEST_F(OutputClaimsTest, AVolumeThatFoldsCaseFoldsTheKey)
{
    temp.folder(u"Stick"_s);
    const test::FoldingVolume stick(temp / u"Stick"_s);
    EXPECT_EQ(reduceOutputKey(url(u"Stick/Photo.PNG"_s), std::nullopt),
              reduceOutputKey(url(u"Stick/photo.heic"_s), std::nullopt));
}

TEST_F(OutputClaimsTest, TheFirstWaitingFileWhoseNameIsFree)
{
    const QUrl a = url(u"a.png"_s);
    const QUrl aJpeg = url(u"a.jpg"_s);
    const QUrl b = url(u"b.png"_s);
    // The set holds the key of a.png, so a.jpg has to wait while b.png, at index 1, may start.
    const QSet<QString> running{reduceOutputKey(a, std::nullopt)};
    EXPECT_EQ(firstUnclaimed({aJpeg}, running, std::nullopt), std::nullopt);
    EXPECT_EQ(firstUnclaimed({aJpeg, b}, running, std::nullopt), 1);
    // The answer is an index, so 0 is a real hit and only nullopt means that nothing can start.
    EXPECT_EQ(firstUnclaimed({aJpeg, b}, {}, std::nullopt), 0);
    EXPECT_EQ(firstUnclaimed({}, {}, std::nullopt), std::nullopt);
    // With one result folder, files of two folders compete for one name.
    const QUrl out = url(u"Out"_s);
    // a.png and other/a.tif both become Out/a here.
    const QSet<QString> intoOut{reduceOutputKey(a, out)};
    EXPECT_EQ(firstUnclaimed({url(u"other/a.tif"_s), b}, intoOut, out), 1);
}

} // namespace
} // namespace tarnwick::Compressor
