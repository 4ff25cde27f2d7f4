/*
 * Checks the text read out of a PDF: pages with a text layer give that layer, pages without one
 * are recognised from their picture, and a document that yields no text ends in a ConvertError.
 * Each test writes its PDF into the temporary folder and hands pdfText its file URL. Failures are
 * compared by both reason and full message, as the two kinds differ.
 */
#include "media/documents/PdfTextLayer.h"

#include "media/documents/ConvertError.h"
#include "media/documents/SamplePdfs.h"
#include "media/documents/ScannedPages.h"
#include "platform/files/NativePath.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::DocumentConvert {
namespace {

class PdfTextLayerTest : public test::TempFolderTest {
protected:
    // A return without an exception is recorded as a failure along with the text that was read.
    // Exceptions of another type are not caught here, so they fail the running test by themselves.
    void expectFailure(const QString& pdf, ConvertError::Reason reason, const QString& message)
    {
        try {
            const QString text = pdfText(fileURL(pdf));
            ADD_FAILURE() << "read " << text.toStdString();
        } catch (const ConvertError& error) {
            EXPECT_EQ(error.reason(), reason);
            EXPECT_EQ(QString::fromUtf8(error.what()), message);
        }
    }
};

TEST_F(PdfTextLayerTest, TextLayersAreKeptAndOnlyPagesWithoutOneAreRecognised)
{
    const QString pdf = temp / u"mixed.pdf"_s;
    // The layer of the first page is there but white; a recogniser would
    // not see it, so its text shows the layer was read.
    test::writePages(pdf, {{u"Opening words of the layer"_s, {}},
                           {{}, u"Invoice 2024 total"_s},
                           {}, // an empty scan: nothing to recognise
                           {u"   "_s, u"Closing page"_s}});
    // Four pages give three texts: the empty third page adds neither text nor a second gap. The
    // last page has a layer of three spaces, which counts as no layer, so its picture is read.
    EXPECT_EQ(pdfText(fileURL(pdf)), u"Opening words of the layer\n\nInvoice 2024 total\n\nClosing page"_s);
}

TEST_F(PdfTextLayerTest, WithoutTextOrReadableDocumentItFailsWithItsReason)
{
    const QString noText = u"there is no text in it: no text layer, and no words could be recognised on the pages (a "
                           u"picture or a drawing?)."_s;
    const QString blank = temp / u"blank.pdf"_s;
    test::writePages(blank, {{}, {}});
    expectFailure(blank, ConvertError::Reason::failed, u"blank.pdf: "_s + noText);
    // Unlike the page pictures, a document without pages has no text.
    expectFailure(temp.file(u"empty.pdf"_s, test::noPages()), ConvertError::Reason::failed, u"empty.pdf: "_s + noText);
    // Cutting after 100 bytes loses the end of the file, which gives the reason unreadable instead
    // of failed.
    expectFailure(temp.file(u"cut.pdf"_s, test::pages(2).left(100)), ConvertError::Reason::unreadable,
                  u"Cannot read cut.pdf."_s);

    test::encrypt(temp.file(u"plain.pdf"_s, test::pages(1)), temp / u"locked.pdf"_s);
    expectFailure(temp / u"locked.pdf"_s, ConvertError::Reason::failed,
                  u"locked.pdf: the PDF is password-protected — open it in the default viewer, export it without a "
                  u"password and try again."_s);
}

} // namespace
} // namespace tarnwick::DocumentConvert
