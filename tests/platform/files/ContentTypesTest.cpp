/*
 * Checks how file names and extensions become content types, with QMimeDatabase as the reference.
 * One test holds a fixed table of names with their type and conformance flags; another asks a
 * single ContentTypes object for a long run of names and compares each answer with a fresh
 * database lookup, so that answers shared between names are caught when they are wrong. The last
 * covers the folder type, lookups by bare extension and descriptions.
 */
#include "platform/files/ContentTypes.h"

#include <QMimeDatabase>
#include <QStringList>

#include <gtest/gtest.h>

using namespace tarnwick;

namespace {

// The database's own answer for a name, asked directly.
QString databaseAnswer(const QString& fileName)
{
    // MatchExtension goes by the name alone, so none of the names asked about needs to exist on
    // disk.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
    // The database answers an unknown name with its default type rather than with nothing. Turning
    // that into a null string lets it compare equal to a lookup that found no type.
    return type.isDefault() ? QString() : type.name();
}

} // namespace

TEST(ContentTypesTest, NamesGetTheTypeAndConformanceOfTheirExtension)
{
    const struct {
        const char* name;
        const char* identifier;  // "" for no type
        bool image, movie, pdf, presentation;
    } cases[] = {
        {"photo.jpg", "image/jpeg", true, false, false, false},
        {"PHOTO.JPG", "image/jpeg", true, false, false, false},
        {"logo.svg", "image/svg+xml", true, false, false, false},
        {"clip.mp4", "video/mp4", false, true, false, false},
        {"clip.MOV", "video/quicktime", false, true, false, false},
        {"paper.pdf", "application/pdf", false, false, true, false},
        {"deck.pptx", "application/vnd.openxmlformats-officedocument.presentationml.presentation",
         false, false, false, true},
        {"deck.KEY", "application/vnd.apple.keynote", false, false, false, true},
        {"talk.odp", "application/vnd.oasis.opendocument.presentation", false, false, false, true},
        {"notes.txt", "text/plain", false, false, false, false},
        {"notes", "", false, false, false, false},
        {"data.qqqunknown", "", false, false, false, false},
        {".profile", "", false, false, false, false},
    };
    // One object serves the whole table, so PHOTO.JPG is asked after photo.jpg and must get the
    // same type despite its case.
    ContentTypes types;
    for (const auto& expected : cases) {
        const auto type = types.forFileName(QString::fromUtf8(expected.name));
        SCOPED_TRACE(expected.name);
        if (*expected.identifier == '\0') {
            // The message is evaluated only when the expectation fails, which is just when there
            // is a type to dereference.
            EXPECT_FALSE(type.has_value()) << type->identifier.toStdString();
            continue;
        }
        // Stops the test here when there is no type, since the lines below dereference it.
        ASSERT_TRUE(type.has_value());
        EXPECT_EQ(type->identifier, QString::fromUtf8(expected.identifier));
        EXPECT_EQ(type->isImage, expected.image);
        EXPECT_EQ(type->isMovie, expected.movie);
        EXPECT_EQ(type->isPDF, expected.pdf);
        EXPECT_EQ(type->isPresentation, expected.presentation);
    }
}

// One object answers many names from one answer per extension; names whose
// whole form matters must still get the database's own answer, whatever was
// asked before them.
TEST(ContentTypesTest, SharedAnswersAgreeWithTheDatabaseForEveryName)
{
    const QStringList names{
        "a.txt",          "CMakeLists.txt",  "readme.txt",       "README",
        "Makefile",       "Makefile.am",     "x.am",             "meson.build",
        "x.build",        "a.gz",            "a.tar.gz",         "b.TAR.GZ",
        "1.2.3.tar.gz",   "main.c",          "main.C",           "x.c",
        "libz.so.1",      "libz.so.1.2.13",  "x.so",             "page.1",
        "page.10",        "notes.txt~",      "notes~",           "Shot 10.20.30.png",
        "Shot 10.20.31.png", "core",         "core.txt",         "123.vdr",
        "x.vdr",          ".hidden.jpg",     ".jpg",             "later.jpg",
        "name.",
        "archive.7z",     "Archive.7Z",
        // Whole-name patterns in other cases and shapes.
        "GNUmakefile",    "SConscript.py",   "ReadMe.md",        "x.anim3",
        "x.ANIMJ",        "file,v",          "100%",             "CREDITS",
        "Winmail.DAT",    "makefile.in",     "Cacerts",          "gmon.out.txt",
        "project.godot",  "a.[1].txt",       "Отчёт.txt",        "写真 1.jpg",
        // The same last extension in other cases and after other stems, once
        // it has been answered; and names a longer extension ends the same way.
        "report.pdf",     "REPORT.PDF",      "Report.Pdf",       "x.Gz",
        "image.tar.xz",   "x.xz",            "y.TAR.xz",         "Photo.anim9",
        "x.animk",        "a.so.2.txt",      "CORE",             "core.1",
        "README.txt",     "readme",          "x.1~",             "page.0",
        "CREDIT\u017F",  "Makefile.txt",    "later.JPG",        "Kelvin.\u212A",
        // Names ending in a character a bracket expression takes, after
        // other characters than the literal before it.
        "clip.mp4",       "Clip 2.MP4",      "v.1.5",            "x.anim13",
        "x.ani3",         "x.Anim3",         "x.tar.bz2",        "a.3",
    };
    // Must stay outside the loop: a new object for each name would have no earlier answers to
    // reuse, and the test would prove nothing about sharing.
    ContentTypes types;
    for (const QString& name : names) {
        const auto type = types.forFileName(name);
        // A missing type becomes a null QString, and both sides then compare as an empty
        // std::string, matching what databaseAnswer gives for the default type.
        EXPECT_EQ((type ? type->identifier : QString()).toStdString(), databaseAnswer(name).toStdString())
            << name.toStdString();
    }
}

TEST(ContentTypesTest, FoldersExtensionsAndDescriptions)
{
    EXPECT_EQ(ContentType::folder().identifier, "inode/directory");
    EXPECT_FALSE(ContentType::folder().isImage);

    ContentTypes types;
    // An empty extension has no type, just like an unknown one.
    EXPECT_FALSE(types.forExtension(QString()).has_value());
    EXPECT_FALSE(types.forExtension("qqqunknown").has_value());
    const auto key = types.forExtension("KEY");
    ASSERT_TRUE(key.has_value());
    EXPECT_TRUE(key->isPresentation);

    // The ContentTypes here is a temporary that is gone after this line, so the type has to stay
    // usable without it.
    const auto jpeg = ContentTypes().forFileName("x.jpg");
    ASSERT_TRUE(jpeg.has_value());
    // Descriptions depend on the user's language, so the expected text is taken from the database
    // instead of being written out.
    EXPECT_EQ(jpeg->localizedDescription(),
              QMimeDatabase().mimeTypeForName("image/jpeg").comment());
    // A type can be built from an identifier the database does not know; it then has no
    // description rather than an empty one.
    EXPECT_FALSE(ContentType{"application/x-tarnwick-none"}.localizedDescription().has_value());
}
