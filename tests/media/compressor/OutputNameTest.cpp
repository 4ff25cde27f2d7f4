/*
 * Checks how outputURL names a result: the source's name, the suffix and the extension, with a
 * number from 2 upwards while the name is taken. The test fills the folder step by step, so the
 * expectations depend on the entries made before them.
 */
#include "media/compressor/OutputName.h"

#include "platform/files/NativePath.h"
#include "support/TempFolder.h"

#include <QFile>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace tarnwick::Compressor {
namespace {

using OutputNameTest = test::TempFolderTest;

TEST_F(OutputNameTest, TheSuffixedNameIsNumberedWhileAnyEntryHoldsIt)
{
    const QUrl source = fileURL(temp.file(u"photo.JPG"_s, "x"));
    const QString suffix = u" (compressed)"_s;
    EXPECT_EQ(outputURL(source, std::nullopt, suffix), fileURL(temp / u"photo (compressed).JPG"_s));
    temp.file(u"photo (compressed).JPG"_s, "y");
    // A dangling link holds a name as much as a file does.
    ASSERT_EQ(symlink("gone", nativePath(fileURL(temp / u"photo (compressed) 2.JPG"_s)).constData()), 0);
    EXPECT_EQ(outputURL(source, std::nullopt, suffix), fileURL(temp / u"photo (compressed) 3.JPG"_s));

    // Names taken beside the source do not count in another folder, so the numbering starts afresh
    // in out.
    temp.file(u"out/keep"_s, "");
    const QUrl folder = fileURL(temp / u"out"_s);
    EXPECT_EQ(outputURL(source, folder, suffix), fileURL(temp / u"out/photo (compressed).JPG"_s));
    EXPECT_EQ(outputURL(fileURL(temp / u"README"_s), std::nullopt, suffix), fileURL(temp / u"README (compressed)"_s));
}

} // namespace
} // namespace tarnwick::Compressor
