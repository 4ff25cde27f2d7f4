/*
 * Checks the helpers that previews use to sort, rename and trim lists of files. The URLs are built
 * from literal paths under "/w" that no test creates, so each result is expected to follow from
 * the names alone. Every test feeds a list to one helper and compares the answer, with the empty
 * list tried where it has a meaning of its own.
 */
#include "agent/planner/AgentSimulation.h"
#include "agent/preview/FileNameLists.h"
#include "agent/preview/PreviewServices.h"
#include "platform/files/NativePath.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

QUrl at(const QString& path)
{
    return fileURL(path);
}

TEST(PreviewServicesTest, OnlyAPictureNoDocumentReaderTakesNeedsThePictureModel)
{
    QList<QUrl> files{at(u"/w/report.pdf"_s), at(u"/w/notes.txt"_s), at(u"/w/logo.ai"_s), at(u"/w/a.docx"_s)};
    EXPECT_FALSE(needsPictureModel(files));
    EXPECT_FALSE(needsPictureModel({}));
    // One picture among the documents is enough to turn the answer, and its upper-case extension
    // still counts.
    files.append(at(u"/w/photo.JPG"_s));
    EXPECT_TRUE(needsPictureModel(files));
    EXPECT_TRUE(needsPictureModel({at(u"/w/clip.mov"_s)}));
}

TEST(PreviewServicesTest, AFieldIsFoundIgnoringLetterCase)
{
    StepOptions options;
    options.field = u"client"_s;
    FieldDefinition client;
    client.name = u"Client"_s;
    FieldDefinition status;
    status.name = u"Status"_s;
    EXPECT_TRUE(schemaHasField({status, client}, options));
    EXPECT_FALSE(schemaHasField({status}, options));
    EXPECT_FALSE(schemaHasField({}, options));
}

TEST(PreviewServicesTest, ConvertedFilesReplaceOnlyTheLastExtensionBesideTheirInput)
{
    // "notes.tar.gz" loses just ".gz" and becomes "notes.tar.png", while "README" has nothing to
    // replace and gains ".png".
    EXPECT_EQ(convertedURLs({at(u"/w/photo.heic"_s), at(u"/w/d/notes.tar.gz"_s), at(u"/w/README"_s)}, u"png"_s),
              (QList<QUrl>{at(u"/w/photo.png"_s), at(u"/w/d/notes.tar.png"_s), at(u"/w/README.png"_s)}));
    EXPECT_TRUE(convertedURLs({}, u"png"_s).isEmpty());
}

// Names of the files taken after all leave the list; the rest keep their
// order, and a name differing only in letter case stays.
TEST(PreviewServicesTest, RemovingNamesOfFilesKeepsTheOthersInOrder)
{
    QStringList names{u"a"_s, u"B"_s, u"c"_s, u"d"_s};
    removeNames({at(u"/w/B"_s), at(u"/x/d"_s)}, names);
    EXPECT_EQ(names, (QStringList{u"a"_s, u"c"_s}));

    QStringList cased{u"photo.JPG"_s, u"Café.png"_s};
    // The URL spells é as "e" plus the combining accent U+0301 and still removes the listed name,
    // so spellings are unified before comparing, but letter case is not.
    removeNames({at(u"/w/photo.jpg"_s), at(u"/w/Cafe\u0301.png"_s)}, cased);
    EXPECT_EQ(cased, QStringList{u"photo.JPG"_s});

    // A directory URL ends in "/", yet its name must come out as "Shots" and not as an empty
    // string.
    EXPECT_EQ(fileNames({at(u"/w/B"_s), withDirectoryFlag(at(u"/w/Shots"_s), true)}), (QStringList{u"B"_s, u"Shots"_s}));
}

} // namespace
} // namespace tarnwick::Agent
