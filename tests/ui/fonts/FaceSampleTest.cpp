/*
 * Checks in which font and at what size a sample of one face is set. The library supplies both: a
 * sample without a size of its own follows the preview size, and a new scan can give a face back
 * its font. Tests scan first, since the faces they look up come from the library.
 */
#include "ui/fonts/FontViewFixture.h"

#include "ui/fonts/FaceSample.h"

#include <QFontDatabase>
#include <QFontInfo>

namespace tarnwick::test {
namespace {

class FaceSample : public FontViewTest {
protected:
    using Sample = ::tarnwick::FaceSample;

    // Changes one field in a copy of the whole state, so the library's other settings stay as they
    // are.
    void setListSize(double size)
    {
        FontLibraryState next = library().state();
        next.previewSize = size;
        library().setState(next);
    }
};

TEST_F(FaceSample, ASampleWithoutASizeFollowsTheLibrarysPreviewSize)
{
    scanned();
    Sample sample(library(), face(QStringLiteral("DejaVuSerif")), QStringLiteral("Abc"));
    EXPECT_TRUE(sample.inFaceFont());
    EXPECT_EQ(sample.shownSize(), 42);
    EXPECT_EQ(sample.font().pointSizeF(), 42);
    setListSize(80);
    EXPECT_EQ(sample.font().pointSizeF(), 80) << "at once";
    // An explicit size of 20 wins over the library's, so the later change to 30 passes this sample
    // by.
    Sample fixed(library(), face(QStringLiteral("DejaVuSerif")), QStringLiteral("Abc"), 20);
    setListSize(30);
    EXPECT_EQ(fixed.font().pointSizeF(), 20);
}

TEST_F(FaceSample, TheTextIsSetInTheFacesOwnFont)
{
    scanned();
    Sample serif(library(), face(QStringLiteral("DejaVuSerif")), QStringLiteral("Abc"), 30);
    Sample bold(library(), face(QStringLiteral("DejaVuSans-Bold")), QStringLiteral("Abc"), 30);
    EXPECT_EQ(QFontInfo(serif.font()).family(), serif.font().family());
    EXPECT_NE(serif.font().family(), bold.font().family());
    EXPECT_TRUE(QFontDatabase::styles(bold.font().family()).contains(QStringLiteral("Bold")));
    EXPECT_EQ(serif.text(), QStringLiteral("Abc"));
}

TEST_F(FaceSample, ADeletedFileFallsBackToTheSystemFontAtTheSameSizeAndBackAgain)
{
    scanned();
    const FontFace mono = face(QStringLiteral("DejaVuSansMono"));
    // The face was looked up before its file goes, so the sample is built for a face that is known
    // but can no longer be loaded.
    ASSERT_TRUE(QFile::remove(temp / "Fonts/DejaVuSansMono.ttf"));
    Sample sample(library(), mono, QStringLiteral("Gone"), 36);
    EXPECT_FALSE(sample.inFaceFont());
    EXPECT_EQ(sample.font().family(), QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
    EXPECT_EQ(sample.font().pointSizeF(), 36);
    EXPECT_EQ(sample.text(), QStringLiteral("Gone")) << "still shown";
    library().rescan();
    finishScan();
    EXPECT_FALSE(sample.inFaceFont());
    temp.file(QStringLiteral("Fonts/DejaVuSansMono.ttf"), dejavu("DejaVuSansMono.ttf"));
    library().rescan();
    finishScan();
    EXPECT_TRUE(sample.inFaceFont()) << "the face came back with the scan";
}

} // namespace
} // namespace tarnwick::test
