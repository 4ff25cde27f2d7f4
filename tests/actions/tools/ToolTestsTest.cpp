/*
 * Checks which selections each readiness test accepts. The files are real but mostly hold a single
 * byte, so their names decide nearly all answers. The exception is .ts, which may be source text
 * or a transport stream, so the head of the file has to tell. For the file tests one fitting URL
 * in the selection is enough, and an optional predicate marks files that lie in the cloud and are
 * not to be read.
 */
#include "actions/tools/ToolTests.h"

#include "platform/files/NativePath.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::ToolTests {
namespace {

using T = AllTools::Readiness;

class ToolTestsTest : public test::TempFolderTest {
protected:
    QUrl file(const QString& name, const QByteArray& contents = "x") { return fileURL(temp.file(name, contents)); }
    QUrl folder(const QString& name) { return fileURL(temp.folder(name)); }

    // A real transport stream's head: the sync byte at 0 and at 188.
    QUrl stream(const QString& name)
    {
        // Two packets of 188 bytes, each opening with the sync byte 0x47. That byte is also the
        // letter G, so one at the start alone could just as well be text.
        QByteArray bytes(376, '\0');
        bytes[0] = 0x47;
        bytes[188] = 0x47;
        return file(name, bytes);
    }
};

TEST_F(ToolTestsTest, AnEmptySelectionPassesNoTest)
{
    // The tests on state, comparePair and recorderIdle, are included: with no URLs they fail like
    // the rest.
    for (const T test : {T::anyFile, T::preflightSource, T::convertible, T::compressible, T::picture, T::video,
                         T::frameFile, T::archive, T::comparePair, T::recorderIdle})
        EXPECT_FALSE(passes(test, {})) << int(test);
}

TEST_F(ToolTestsTest, EachTestOnRealFiles)
{
    const QUrl text = file(u"notes.txt"_s);
    // Shares its extension with the real stream below, so only the content can part the two.
    const QUrl fakeStream = file(u"app.ts"_s, "export const a = 1;\n");
    const QUrl realStream = stream(u"take.ts"_s);
    const QUrl tarball = file(u"Photos.TAR.GZ"_s);
    const QUrl image = file(u"Image.DMG"_s);
    const QUrl picture = file(u"shot.PNG"_s);
    const QUrl frame = file(u"render.0001.exr"_s);
    const QUrl plainFolder = folder(u"Delivery"_s);
    const QUrl font = file(u"Sans.woff2"_s);
    const QUrl model = file(u"chair.glb"_s);
    const QUrl pdf = file(u"brief.pdf"_s);
    // In a mixed selection one match suffices, wherever it stands: a picture after three texts
    // passes. comparePair stays false even for two files, since this function sees only URLs and
    // that answer depends on state held elsewhere.
    const struct {
        const char* what;
        T test;
        QList<QUrl> urls;
        bool passes;
    } cases[] = {
        {"any file, one folder", T::anyFile, {plainFolder}, true},
        {"a folder is a preflight source", T::preflightSource, {plainFolder}, true},
        {"but no convertible", T::convertible, {plainFolder}, false},
        {"a picture is a preflight source", T::preflightSource, {text, picture}, true},
        {"text is none", T::preflightSource, {text}, false},
        {"text converts as a document", T::convertible, {text}, true},
        {"a font converts", T::convertible, {font}, true},
        {"a model converts", T::convertible, {model}, true},
        {"a tarball in capitals is an archive", T::archive, {tarball}, true},
        {"a disk image is no archive to extract here", T::archive, {text}, false},
        {"a text named .ts is no video", T::video, {fakeStream}, false},
        {"a transport stream is one", T::video, {realStream}, true},
        {"one picture among texts", T::picture, {text, text, text, picture}, true},
        {"frames of a sequence", T::frameFile, {frame}, true},
        {"a text is no frame", T::frameFile, {text}, false},
        {"a PDF compresses", T::compressible, {pdf}, true},
        {"a text does not", T::compressible, {text}, false},
        {"the state's tests are not the URLs'", T::comparePair, {text, pdf}, false},
    };
    for (const auto& row : cases)
        EXPECT_EQ(passes(row.test, row.urls), row.passes) << row.what;
    EXPECT_TRUE(passes(T::anyFile, {image}));
}

TEST_F(ToolTestsTest, AStreamInTheCloudIsAVideoWithoutBeingRead)
{
    const QUrl cloud = file(u"cloud.ts"_s, "not here yet");
    EXPECT_FALSE(passes(T::video, {cloud}));
    // Read from disk, these bytes are no stream, as the line before shows. Once the predicate
    // claims the URL, the name alone makes it a video.
    EXPECT_TRUE(passes(T::video, {cloud}, [cloud](const QUrl& url) { return url == cloud; }));
}

TEST_F(ToolTestsTest, AStreamThatCannotBeReadIsNoVideoAndNothingWaits)
{
    // A named pipe would wait for a writer for ever if it were read.
    const QString pipe = temp / u"live.ts"_s;
    // The pipe has no writer, so merely opening it for reading in the usual blocking way would
    // hang the test.
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QUrl gone = fileURL(temp / u"missing.ts"_s);
    EXPECT_FALSE(passes(T::video, {fileURL(pipe), gone}));
    // A .ts file has to prove itself for conversion too, so neither the pipe nor the missing file
    // counts.
    EXPECT_FALSE(passes(T::convertible, {fileURL(pipe), gone}));
    // An unreadable entry does not spoil the selection: the picture after it still passes.
    EXPECT_TRUE(passes(T::convertible, {gone, file(u"a.jpg"_s)}));
}

} // namespace
} // namespace tarnwick::ToolTests
