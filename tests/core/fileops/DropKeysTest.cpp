/*
 * Checks how a drop is decided to be a move or a copy. DropKeys::from reduces the held keys and
 * the drag's data to three flags; dropMoves and archiveDropMoves combine these with the volumes of
 * the sources and the target, and return true for a move. The decisions are listed as tables of
 * named cases, so a failure names the rule it broke. The volume cases need two real volumes and
 * are skipped where there is no second one.
 */
#include "core/fileops/DropKeys.h"

#include "core/fileops/DragTypes.h"
#include "platform/files/NativePath.h"
#include "support/RealRefusals.h"
#include "support/TempFolder.h"

#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace tarnwick::test {
namespace {

// With both keys held, both flags are set: from only reports the keys, and the choice between them
// is left to the functions tested below.
TEST(DropKeysTest, CtrlCopiesShiftMovesAndOnlyOurOwnMarkerMakesADragInternal)
{
    QMimeData outside;
    outside.setUrls({fileURL(QStringLiteral("/tmp/a.txt"))});
    QMimeData ours;
    ours.setUrls({fileURL(QStringLiteral("/tmp/a.txt"))});
    DragTypes::markInternal(ours);
    // This drag carries an archive entry but no marker, so it has to count as coming from
    // elsewhere.
    QMimeData entryOnly;
    DragTypes::setEntry(entryOnly, DragTypes::archiveEntry, fileURL(QStringLiteral("/tmp/A.zip/a.txt")));

    const struct {
        const char* name;
        Qt::KeyboardModifiers modifiers;
        const QMimeData* data;
        bool copyHeld, moveHeld, internal;
    } cases[] = {
        {"nothing held, from elsewhere", Qt::NoModifier, &outside, false, false, false},
        {"Ctrl", Qt::ControlModifier, &ours, true, false, true},
        {"Shift", Qt::ShiftModifier, &ours, false, true, true},
        {"Ctrl and Shift", Qt::ControlModifier | Qt::ShiftModifier, &outside, true, true, false},
        {"Alt and Meta play no part", Qt::AltModifier | Qt::MetaModifier, &ours, false, false, true},
        {"an entry payload is not the marker", Qt::NoModifier, &entryOnly, false, false, false},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        const DropKeys keys = DropKeys::from(each.modifiers, *each.data);
        EXPECT_EQ(keys.copyHeld, each.copyHeld);
        EXPECT_EQ(keys.moveHeld, each.moveHeld);
        EXPECT_EQ(keys.internal, each.internal);
    }
}

// Real items on this volume and on a second one (/dev/shm), an archive on
// each, and paths that cannot be read.
class DropChoiceTest : public TempFolderTest {
protected:
    // A skip here keeps the test body from running, so the bodies can use the second folder
    // without checking it for null.
    void SetUp() override
    {
        other = folderOnAnotherVolume(temp.path());
        if (!other)
            GTEST_SKIP() << "no second volume to write to (/dev/shm is on this one or missing)";
        temp.folder("dst");
        temp.file("here.txt", "here");
        temp.file("A.zip", "PK");
        // The files on the second volume stay empty, since these tests depend on where a file lies
        // and not on what it holds.
        QFile there(other->path() + "/there.txt");
        ASSERT_TRUE(there.open(QIODevice::WriteOnly));
        QFile farArchive(other->path() + "/B.zip");
        ASSERT_TRUE(farArchive.open(QIODevice::WriteOnly));
    }

    QUrl here(const QString& relative) const { return fileURL(temp / relative); }
    QUrl there(const QString& relative) const { return fileURL(other->path() + u'/' + relative); }

    // Held by the fixture so that the second folder exists until the test is over; QTemporaryDir
    // deletes it when destroyed.
    std::unique_ptr<QTemporaryDir> other;
};

// The three values are copyHeld, moveHeld and internal, in that order.
constexpr DropKeys none{};
constexpr DropKeys internal{false, false, true};
constexpr DropKeys ctrl{true, false, false};
constexpr DropKeys ctrlInternal{true, false, true};
constexpr DropKeys shift{false, true, false};
constexpr DropKeys shiftInternal{false, true, true};
constexpr DropKeys bothInternal{true, true, true};

// Ctrl comes first and means copy, even together with Shift. Shift alone means move, even if a
// volume can't be read. Without keys, an unreadable source or destination gives a copy, a shared
// volume gives a move, and differing volumes give a move only for an internal drag.
TEST_F(DropChoiceTest, ALocalDropFollowsKeysThenTheDestinationsVolumeThenTheMarker)
{
    // One source on another volume turns a whole drop from elsewhere into a copy, even if its
    // neighbour shares the destination's volume. A path inside an archive counts as lying where
    // the archive file lies, so A.zip/docs/a.txt moves and B.zip/a.txt copies; with the archive
    // missing there is no volume to read.
    const struct {
        const char* name;
        DropKeys keys;
        QList<QUrl> sources;
        QUrl destination;
        bool moves;
    } cases[] = {
        {"same volume from elsewhere", none, {here("here.txt")}, here("dst"), true},
        {"another volume from elsewhere", none, {here("here.txt"), there("there.txt")}, here("dst"), false},
        {"another volume from our own panes", internal, {there("there.txt"), here("here.txt")}, here("dst"), true},
        {"a source that cannot be read, internal", internal, {here("here.txt"), here("gone.txt")}, here("dst"), false},
        {"a source that cannot be read, from elsewhere", none, {here("gone.txt")}, here("dst"), false},
        {"Ctrl on one volume", ctrl, {here("here.txt")}, here("dst"), false},
        {"Ctrl with Shift", bothInternal, {here("here.txt")}, here("dst"), false},
        {"Shift across volumes from elsewhere", shift, {there("there.txt")}, here("dst"), true},
        {"destination unreadable, internal", internal, {here("here.txt")}, here("gone"), false},
        {"destination unreadable, Shift", shift, {here("here.txt")}, here("gone"), true},
        {"an entry is on its archive's volume", none, {here("A.zip/docs/a.txt")}, here("dst"), true},
        {"an entry of an archive elsewhere", none, {there("B.zip/a.txt")}, here("dst"), false},
        {"an entry of a missing archive, internal", internal, {here("Gone.zip/a.txt")}, here("dst"), false},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        EXPECT_EQ(dropMoves(each.keys, each.sources, each.destination), each.moves);
    }
}

// Drops into an archive are stricter about the origin: a drag from elsewhere copies even with
// Shift. For an internal drag it doesn't matter whether the volumes differ, only that each can be
// read; Shift lifts that condition and Ctrl again forces a copy.
TEST_F(DropChoiceTest, AnArchiveDropMovesOnlyAnInternalDragWhoseVolumesCanAllBeRead)
{
    const struct {
        const char* name;
        DropKeys keys;
        QList<QUrl> sources;
        QUrl archive;
        bool moves;
    } cases[] = {
        {"from elsewhere, even with Shift", shift, {here("here.txt")}, here("A.zip"), false},
        {"internal, across volumes", internal, {there("there.txt"), here("here.txt")}, here("A.zip"), true},
        {"internal with Ctrl", ctrlInternal, {here("here.txt")}, here("A.zip"), false},
        {"internal with Ctrl and Shift", bothInternal, {here("here.txt")}, here("A.zip"), false},
        {"archive unreadable", internal, {here("here.txt")}, here("Gone.zip"), false},
        {"archive unreadable, Shift", shiftInternal, {here("here.txt")}, here("Gone.zip"), true},
        {"a source that cannot be read", internal, {here("here.txt"), here("gone.txt")}, here("A.zip"), false},
        {"an entry of another archive", internal, {there("B.zip/a.txt")}, here("A.zip"), true},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        EXPECT_EQ(archiveDropMoves(each.keys, each.sources, each.archive), each.moves);
    }
}

} // namespace
} // namespace tarnwick::test
