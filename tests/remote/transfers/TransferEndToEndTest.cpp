/*
 * Runs the real sendFiles and receiveFiles against each other in one process and compares the
 * files that arrive with their sources. The fixture's transfer() joins the two over a loopback
 * pair, with a FaultyTransport on the sender's side that can spoil chunks, drop the connection or
 * cancel. Each side runs in a small coroutine that writes its result or failure into a shared
 * Ends, and transfer() returns once both have finished. The folders and the receiver's Control
 * belong to the fixture, so a second transfer in one test finds the part files and the cancelled
 * state that the first left behind.
 */
#include "TransferLoopback.h"

#include "platform/files/NativePath.h"
#include "remote/transfers/IdentityKey.h"
#include "remote/transfers/ReceiveFiles.h"
#include "remote/transfers/SendFiles.h"
#include "remote/transfers/TransferFailure.h"
#include "support/TempFolder.h"

#include <QFile>
#include <QFileInfo>

#include <sys/xattr.h>

#include <gtest/gtest.h>

#include <set>

namespace tarnwick::DirectTransfer::test {
namespace {

using Kind = TransferChannel::Kind;

// The payload of a full chunk, 256 KiB. The chunk counts and resume offsets below are worked out
// from it, so it has to match the piece size the sender uses.
constexpr qint64 kPiece = 262'144;

// The sender's transport as a bad network would carry it: chunk frames
// whose seal is spoilt, or a connection that drops after some chunks.
class FaultyTransport : public FrameTransport {
public:
    explicit FaultyTransport(FrameTransport& inner) : inner_(inner) {}

    QCoro::Task<> start() override { return inner_.start(); }
    QCoro::Task<> sendFrame(QByteArray frame) override
    {
        // The kind byte is readable even in a sealed frame, so chunks can be told apart here
        // without a key. Other frames pass uncounted.
        if (!frame.isEmpty() && quint8(frame[0]) == quint8(Kind::chunk)) {
            ++chunks;
            chunkBytes += frame.size();
            if (spoil.contains(chunks))
                frame.back() = char(frame.back() ^ 0x01);
            // With dropAfter at 14, chunks 1 to 14 pass and the fifteenth closes the connection
            // without being sent, though it is still counted.
            if (dropAfter && chunks > *dropAfter) {
                inner_.close();
                throw Failure::closed();
            }
            // The cancel is set before this chunk is handed on, but the chunk itself still goes
            // out.
            if (cancelling && chunks == cancelAfter)
                cancelling->setCancelled(true);
        }
        return inner_.sendFrame(std::move(frame));
    }
    QCoro::Task<QByteArray> readFrame() override { return inner_.readFrame(); }
    void close() override { inner_.close(); }

    std::set<int> spoil;            // chunk frames (from 1) sent spoilt
    std::optional<int> dropAfter;   // the connection drops after this many
    Control* cancelling = nullptr;  // cancelled once cancelAfter have gone
    int cancelAfter = 0;
    // Counts every chunk frame offered, pieces sent again included, so the numbers in spoil refer
    // to frames and not to places in a file.
    int chunks = 0;
    qint64 chunkBytes = 0;

private:
    FrameTransport& inner_;
};

// With this and unasked below, every peer counts as paired and every code as confirmed, so no
// transfer waits for a person.
bool known(const QString&, const QByteArray&)
{
    return true;
}

QCoro::Task<bool> unasked(QString, QString, QByteArray)
{
    co_return true;
}

const Me& senderMe()
{
    // Made once and kept for the whole run, so both transfers of a resume test come from the same
    // identity.
    static const Me me{QStringLiteral("Sender"), IdentityKey::generate()};
    return me;
}

const Me& receiverMe()
{
    static const Me me{QStringLiteral("Receiver"), IdentityKey::generate()};
    return me;
}

// On success peer and saved are filled; on failure the matching Failure is filled instead. The two
// flags say only that a side has ended, whichever way.
struct Ends {
    std::optional<Peer> peer;
    std::optional<Failure> sendFailure;
    std::optional<QList<QUrl>> saved;
    std::optional<Failure> receiveFailure;
    bool sent = false;
    bool received = false;
};

// The list is taken by value and lives in the coroutine; channel, control and ends are references
// and must outlive it, which transfer() sees to by waiting for both sides.
QCoro::Task<> sending(QList<QByteArray> files, TransferChannel& channel, Control& control, Ends& ends)
{
    try {
        Peer peer = co_await sendFiles(files, channel, senderMe(), known, unasked, ProgressHook(), control, std::nullopt);
        ends.peer = std::move(peer);
    } catch (const Failure& failure) {
        // Only a Failure is caught. Any other exception would leave sent false, and transfer()
        // would report that the transfer did not end.
        ends.sendFailure = failure;
    }
    ends.sent = true;
}

QCoro::Task<> receiving(TransferChannel& channel, Prompts prompts, Control& control, Ends& ends)
{
    try {
        QList<QUrl> saved = co_await receiveFiles(channel, receiverMe(), prompts, control, std::nullopt);
        ends.saved = std::move(saved);
    } catch (const Failure& failure) {
        ends.receiveFailure = failure;
    }
    ends.received = true;
}

class TransferEndToEnd : public tarnwick::test::TempFolderTest {
protected:
    TransferEndToEnd()
    {
        from = temp.folder("from");
        into = temp.folder("into");
    }

    // Writes a file of `size` bytes in a pattern of its own.
    QString source(const QString& relative, qint64 size)
    {
        QByteArray bytes(size, Qt::Uninitialized);
        // The pattern repeats every 239 bytes, and 262,144 = 1096 * 239 + 200, so neighbouring
        // full pieces differ and a swapped one would show. The size shifts the start: 5000 bytes
        // begin at 220, 7000 at 69.
        for (qint64 index = 0; index < size; ++index)
            bytes[index] = char((index * 31 + size) % 239);
        return temp.file("from/" + relative, bytes);
    }

    // One whole transfer between a real sender and a real receiver.
    Ends transfer(const QStringList& chosen, const std::function<void(FaultyTransport&)>& spoil = {},
                  Control* senderControl = nullptr, const std::function<void(const Progress&)>& onProgress = {})
    {
        TransportPair pair = connectedPair();
        FaultyTransport faulty(*pair.client);
        if (spoil)
            spoil(faulty);
        TransferChannel senderChannel(faulty), receiverChannel(*pair.server);
        Control ownSenderControl;
        Prompts prompts;
        prompts.isPaired = known;
        prompts.confirmCode = unasked;
        const QUrl folder = fileURL(into);
        // Accepts every offer at once, with the fixture's folder as the place to save.
        prompts.accept = [folder](Offer, Peer) -> QCoro::Task<std::optional<QUrl>> { co_return folder; };
        prompts.progress = [&](const Progress& progress) {
            if (onProgress)
                onProgress(progress);
        };
        QList<QByteArray> files;
        for (const QString& path : chosen)
            files.append(nativePath(path));
        Ends ends;
        // QCoro tasks start running when they are called, so the receiver is already listening
        // when the sender begins. Both then take turns on the event loop that waitUntil keeps
        // going.
        auto receiver = receiving(receiverChannel, prompts, receiverControl, ends);
        auto sender = sending(files, senderChannel, senderControl ? *senderControl : ownSenderControl, ends);
        EXPECT_TRUE(waitUntil([&] { return ends.sent && ends.received; })) << "the transfer did not end";
        lastChunks = faulty.chunks;
        lastChunkBytes = faulty.chunkBytes;
        return ends;
    }

    static QByteArray bytesOf(const QString& path)
    {
        QFile file(path);
        // A file that cannot be opened reads as empty.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QString from;
    QString into;
    Control receiverControl;
    int lastChunks = 0;
    qint64 lastChunkBytes = 0;
};

TEST_F(TransferEndToEnd, AFolderOfMixedFilesArrivesByteForByte)
{
    const QStringList relative{"Shoot/empty.txt", "Shoot/one.bin", "Shoot/two.bin", "Shoot/Day 1/big.mov"};
    // The sizes cover the edges of cutting into pieces: no bytes, exactly one piece, one byte
    // over, which takes two chunks, and 40 full pieces.
    source("Shoot/empty.txt", 0);
    source("Shoot/one.bin", kPiece);
    source("Shoot/two.bin", kPiece + 1);
    source("Shoot/Day 1/big.mov", 10 * 1'048'576);
    const QString single = source("note.txt", 12);
    const Ends ends = transfer({from + "/Shoot", single});
    // The message is built only when the assertion fails, and then the peer is missing because
    // sendFailure was set, so reading it is sound.
    ASSERT_TRUE(ends.peer) << ends.sendFailure->message().toStdString();
    ASSERT_TRUE(ends.saved) << ends.receiveFailure->message().toStdString();
    EXPECT_EQ(ends.peer->id, receiverMe().key.publicKey());
    EXPECT_EQ(ends.saved->size(), 5);
    for (const QString& path : relative + QStringList{"note.txt"}) {
        const QString arrived = into + '/' + path;
        EXPECT_EQ(bytesOf(arrived), bytesOf(from + '/' + path)) << path.toStdString();
        EXPECT_FALSE(QFile::exists(arrived + ".vlpart")) << path.toStdString();
    }
    EXPECT_EQ(QFileInfo(into + "/Shoot/one.bin").lastModified(), QFileInfo(from + "/Shoot/one.bin").lastModified());
}

TEST_F(TransferEndToEnd, AFileNamedLikeAPartNeverCostsAFileDeliveredBeforeItOrTheUsersOwn)
{
    const QString first = source("clip.mov.vlpart", 5000);
    const QString second = source("clip.mov", 7000);
    const QString third = source("take.wav", 3000);
    temp.file("into/take.wav.vlpart", "the user's own");
    // The order matters: clip.mov.vlpart is already delivered when clip.mov, whose part file would
    // bear that very name, begins. For take.wav the name is taken by a file that was there before
    // the transfer.
    const Ends ends = transfer({first, second, third});
    ASSERT_TRUE(ends.saved) << ends.receiveFailure->message().toStdString();
    EXPECT_EQ(*ends.saved, (QList<QUrl>{fileURL(into + "/clip.mov.vlpart"), fileURL(into + "/clip.mov"),
                                        fileURL(into + "/take.wav")}));
    for (const QUrl& saved : *ends.saved)
        EXPECT_EQ(bytesOf(saved.toLocalFile()), bytesOf(from + '/' + saved.fileName())) << saved.fileName().toStdString();
    EXPECT_EQ(bytesOf(into + "/take.wav.vlpart"), "the user's own");
}

TEST_F(TransferEndToEnd, ATransferCutShortResumesWithTheRestOnly)
{
    const qint64 size = 10 * 1'048'576;
    const QString big = source("big.mov", size);
    const Ends cut = transfer({big}, [](FaultyTransport& faulty) { faulty.dropAfter = 14; });
    EXPECT_TRUE(cut.sendFailure);
    EXPECT_TRUE(cut.receiveFailure);
    const QString part = into + "/big.mov.vlpart";
    ASSERT_TRUE(QFile::exists(part));
    // Set up after the first transfer, so the answer line found below comes from the second.
    const LogWatch log;
    const Ends again = transfer({big});
    ASSERT_TRUE(again.saved) << again.receiveFailure->message().toStdString();
    EXPECT_EQ(bytesOf(into + "/big.mov"), bytesOf(big));
    // What the receiver kept went back in its answer and was not sent again.
    qint64 kept = -1;
    for (qint64 candidate = 0; candidate <= 14 * kPiece; candidate += kPiece)
        if (log.has(QStringLiteral("send: answer accept=true, already there %1 bytes").arg(candidate)))
            kept = candidate;
    ASSERT_GT(kept, 0) << "nothing was resumed";
    // The remaining pieces, rounded up. If 12 of the 40 pieces were kept, 28 chunks go out.
    EXPECT_EQ(lastChunks, (size - kept + kPiece - 1) / kPiece);
    EXPECT_TRUE(log.has(QStringLiteral("send: first chunk of file 1 went out, 262144 bytes")));
}

TEST_F(TransferEndToEnd, DamagedPiecesAreAskedForAgainAndTheFilesStillMatch)
{
    const QString big = source("big.mov", 3 * 1'048'576);
    const QString small = source("small.bin", 1000);
    const LogWatch log;
    // Three MiB make 12 pieces and small.bin one more, so without repeats frame 13 would be the
    // only piece of small.bin.
    const Ends ends = transfer({big, small}, [](FaultyTransport& faulty) { faulty.spoil = {2, 5, 13}; });
    ASSERT_TRUE(ends.saved) << ends.receiveFailure->message().toStdString();
    ASSERT_TRUE(ends.peer) << ends.sendFailure->message().toStdString();
    EXPECT_EQ(bytesOf(into + "/big.mov"), bytesOf(big));
    EXPECT_EQ(bytesOf(into + "/small.bin"), bytesOf(small));
    // A piece sent again may be among the spoilt frames too, so only the
    // lines of repair are certain, not their counts.
    EXPECT_EQ(log.starting("send: done, "), 1);
    EXPECT_EQ(log.starting("receive: done, "), 1);
}

TEST_F(TransferEndToEnd, ACancelOnEitherSideStopsBothAndKeepsThePartFiles)
{
    const QString big = source("big.mov", 4 * 1'048'576);
    {
        int reports = 0;
        const Ends ends = transfer({big}, {}, nullptr, [&](const Progress&) {
            // Cancels on the sixth progress report, when the 4 MiB file, 16 pieces long, has begun
            // to arrive but is not complete.
            if (++reports == 6)
                receiverControl.setCancelled(true);
        });
        ASSERT_TRUE(ends.receiveFailure);
        EXPECT_EQ(*ends.receiveFailure, Failure::cancelled());
        // The cancel goes out just before the receiver drops the
        // connection, so the sender hears the cancel or the drop.
        ASSERT_TRUE(ends.sendFailure);
        EXPECT_TRUE(*ends.sendFailure == Failure::cancelled() || *ends.sendFailure == Failure::closed())
            << ends.sendFailure->message().toStdString();
    }
    const QString part = into + "/big.mov.vlpart";
    ASSERT_TRUE(QFile::exists(part));
    EXPECT_FALSE(QFile::exists(into + "/big.mov"));

    // The sender's user cancels while pieces are still to go: after its
    // second piece, so the receiver cannot have them all yet.
    receiverControl.setCancelled(false);
    Control senderControl;
    const Ends ends = transfer(
        {big},
        [&](FaultyTransport& faulty) {
            faulty.cancelling = &senderControl;
            faulty.cancelAfter = 2;
        },
        &senderControl);
    ASSERT_TRUE(ends.sendFailure);
    EXPECT_EQ(*ends.sendFailure, Failure::cancelled());
    // The sender drops the connection right after its cancel, which may
    // then never reach the other side: either way the receiver stops.
    ASSERT_TRUE(ends.receiveFailure);
    EXPECT_TRUE(*ends.receiveFailure == Failure::cancelled() || *ends.receiveFailure == Failure::closed())
        << ends.receiveFailure->message().toStdString();
    EXPECT_TRUE(QFile::exists(part));
    char prefix[32];
    // getxattr gives the length of the value, or -1 when the attribute is missing or longer than
    // the buffer, so above zero means the part file still carries a non-empty prefix record.
    EXPECT_GT(::getxattr(QFile::encodeName(part).constData(), "user.io.velloran.transfer.prefix", prefix, sizeof prefix), 0);
}

} // namespace
} // namespace tarnwick::DirectTransfer::test
