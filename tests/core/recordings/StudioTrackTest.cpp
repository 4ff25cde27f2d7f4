/*
 * Exercises the side files kept for a recording, which are found through a key made from the
 * recording's path, and the check that decides whether a file is video. The tests write small text
 * files under a temporary directory, run one operation on the track directory, then read back
 * names and contents. The same key function names the input files and the expected ones, so the
 * first test, which pins the key to a digest, is what anchors the others.
 */
#include "core/recordings/MediaVideoCheck.h"
#include "core/recordings/StudioTrack.h"
#include "core/recordings/TrackFolder.h"

#include "support/TempHome.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace tarnwick;
using namespace tarnwick::test;

namespace {

// The recording and its tracks both live under the temporary directory, so relative names are
// enough in the tests. The recording itself need not exist, because the key comes from its path.
class StudioTrackTest : public TempHomeTest {
protected:
    QUrl url(const QString& relative) const { return QUrl::fromLocalFile(temp / relative); }
    QString track(const QString& relative, const QString& suffix) const
    {
        return temp / "tracks/" + StudioTrack::key(url(relative)) + suffix;
    }
    // A file that cannot be opened reads as empty, so a missing track and an empty one look the
    // same here. Tests that care about absence ask QFile::exists or list the directory.
    static QByteArray contents(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_F(StudioTrackTest, KeyIsTheStartOfTheDigestOfTheStandardizedPath)
{
    // The first 12 of the digest's 32 bytes give 24 hex digits. Changing the length or the path
    // clean-up would leave existing tracks under keys that no longer match.
    const QByteArray digest = QCryptographicHash::hash("/videos/take.mov", QCryptographicHash::Sha256);
    EXPECT_EQ(StudioTrack::key(QUrl::fromLocalFile("/videos/./clips/../take.mov")),
              QString::fromLatin1(digest.first(12).toHex()));
    EXPECT_EQ(StudioTrack::key(QUrl::fromLocalFile("/videos/take.mov")).size(), 24);
}

TEST_F(StudioTrackTest, RelocateRefilesTheTracksThereAreAndReplacesThoseUnderTheNewKey)
{
    temp.file("tracks/" + StudioTrack::key(url("old.mov")) + ".json", "edits");
    temp.file("tracks/" + StudioTrack::key(url("old.mov")) + ".transcript.json", "words");
    temp.file("tracks/" + StudioTrack::key(url("new.mov")) + ".json", "stale");
    temp.file("tracks/" + StudioTrack::key(url("new.mov")) + ".style.json", "stale style");
    StudioTrack::relocate(url("old.mov"), url("new.mov"), url("tracks"));
    EXPECT_EQ(contents(track("new.mov", ".json")), "edits");
    EXPECT_EQ(contents(track("new.mov", ".transcript.json")), "words");
    EXPECT_EQ(contents(track("new.mov", ".style.json")), "stale style"); // the recording had none
    EXPECT_FALSE(QFile::exists(track("old.mov", ".json")));
    // QDir::count() includes "." and "..", hence the 2. The three files are the two that moved and
    // the style track that was already under the new key.
    EXPECT_EQ(QDir(temp / "tracks").count(), 3u + 2);

    // Relocating onto the same path keeps the tracks.
    StudioTrack::relocate(url("new.mov"), url("./new.mov"), url("tracks"));
    EXPECT_EQ(contents(track("new.mov", ".json")), "edits");
}

TEST_F(StudioTrackTest, ClearingRemovesOnlyThatRecordingsTracks)
{
    for (const char* suffix : {".json", ".style.json", ".camera.mov", ".transcript.json"})
        temp.file("tracks/" + StudioTrack::key(url("take.mov")) + suffix, "earlier");
    temp.file("tracks/" + StudioTrack::key(url("other.mov")) + ".style.json", "other's");
    StudioTrack::clear(url("take.mov"), url("tracks"));
    // Comparing the whole listing also catches a suffix that clear() forgets, which checking the
    // four names one by one would not do for extra files.
    EXPECT_EQ(QDir(temp / "tracks").entryList(QDir::Files), QStringList{StudioTrack::key(url("other.mov")) + ".style.json"});
    StudioTrack::clear(url("none.mov"), url("tracks"));  // nothing to clear
    EXPECT_EQ(contents(track("other.mov", ".style.json")), "other's");
}

TEST_F(StudioTrackTest, TrackFolderIsFixedInsideTheApplicationData)
{
    // Asking for the folder must be free of side effects: the two calls agree, and neither the
    // folder nor its parent exists afterwards.
    const QUrl folder = FileOps::trackFolder();
    EXPECT_EQ(folder, FileOps::trackFolder());
    EXPECT_EQ(folder.toLocalFile(), home.path() + "/.local/share/Tarnwick/Recording Tracks");
    EXPECT_FALSE(QFileInfo::exists(folder.toLocalFile()));
    EXPECT_FALSE(QFileInfo::exists(home.path() + "/.local/share/Tarnwick")) << "looking up touched the disk";
}

TEST_F(StudioTrackTest, VideoIsKnownByItsExtensionAndATransportStreamByItsSyncBytes)
{
    // Transport stream packets are 188 bytes long and start with 0x47, so 189 bytes is the
    // shortest content that shows two sync bytes, at offsets 0 and 188. Cutting it to 188 bytes
    // leaves one, which is not enough.
    QByteArray stream(189, '\0');
    stream[0] = 0x47;
    stream[188] = 0x47;
    QByteArray noSync = stream;
    noSync[188] = 0;
    const struct {
        const char* name;
        QByteArray content;
        bool video;
    } cases[] = {
        {"a.mov", "", true},      {"b.MP4", "", true},  {"c.m2ts", "", true}, {"d.webm", "", true},
        {"e.txt", "", false},     {"mov", "", false},   {"f.ts", stream, true},
        {"g.ts", noSync, false},  {"h.ts", stream.first(188), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        temp.file(c.name, c.content);
        EXPECT_EQ(MediaConvert::isVideo(url(c.name)), c.video);
    }
    // With no bytes to read, a .ts name alone does not make a video.
    EXPECT_FALSE(MediaConvert::isVideo(url("missing.ts")));
}

} // namespace
