/*
 * Sends a list of files over a channel and returns the peer once the receiver has confirmed them.
 * After the greeting, the offer and the answer, one loop sends pieces from each file's resume
 * point, while a second coroutine reads what the receiver sends back into the shared Backchannel.
 * Each turn of the loop looks there first, so a confirmation, a failure or a request for a lost
 * piece goes ahead of new data. Every Failure raised from the greeting on is kept until the
 * transport is closed and the reader has ended, and is then thrown.
 */
#include "remote/transfers/SendFiles.h"

#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"
#include "remote/transfers/Backchannel.h"
#include "remote/transfers/FilePayloads.h"
#include "remote/transfers/OfferListing.h"
#include "platform/threads/OnWorkPool.h"
#include "remote/transfers/ReceiveFiles.h"
#include "remote/transfers/SpeedEstimate.h"
#include "remote/transfers/TransferFailure.h"
#include "remote/transfers/TransferLog.h"

#include <QFile>

#include <chrono>

namespace tarnwick::DirectTransfer {

namespace {

using Kind = TransferChannel::Kind;
using namespace std::chrono_literals;

constexpr auto kPausePoll = 150ms;
constexpr auto kAckPoll = 20ms;
constexpr double kSilence = 2.0;
// Counted over the whole run and not reset by progress: the 301st silence of more than 2 seconds
// ends the transfer, after a little over ten minutes of them.
constexpr int kSilencesAllowed = 300;
// The most pieces of small files read and sent in one batch.
constexpr qsizetype kBatchPieces = 64;

// Values awaited below are built in statements of their own: GCC 12
// destroys temporaries of a braced initialiser around a co_await twice.

// The one source file open for reading, kept across consecutive pieces.
struct Source {
    QFile file;
    int index = -1;
    // Where the next read would begin; -1 matches no offset and so forces a seek after a file is
    // opened.
    qint64 position = -1;
};

// The path goes in last, so that neither the translation nor the pseudo marking changes it.
QString aboutFile(const QString& sentence, const QString& path)
{
    return pseudoMarked(localized(sentence)).arg(path);
}

// `length` bytes of entry `index` at `offset`; blocking.
QByteArray readPiece(Source& source, const OfferItem& item, int index, qint64 offset, qint64 length)
{
    const QString& path = item.entry.path;
    if (source.index != index) {
        source.file.close();
        source.file.setFileName(pathText(item.location));
        source.index = index;
        source.position = -1;
        if (!source.file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
            throw Failure::write(aboutFile(QStringLiteral("“%1” could not be read"), path));
    }
    // Pieces read in order need no seek. One is needed at a resume point, and when a piece asked
    // for again makes the position jump.
    if (source.position != offset) {
        if (!source.file.seek(offset))
            throw Failure::write(aboutFile(QStringLiteral("“%1” could not be read"), path) + QStringLiteral(" (")
                                 + source.file.errorString() + u')');
        source.position = offset;
    }
    QByteArray bytes(length, Qt::Uninitialized);
    const qint64 read = source.file.read(bytes.data(), length);
    if (read < 0)
        throw Failure::write(aboutFile(QStringLiteral("“%1” could not be read"), path) + QStringLiteral(" (")
                             + source.file.errorString() + u')');
    // The file has become shorter than the size it was offered with, so the promised bytes cannot
    // be sent.
    if (read < length)
        throw Failure::write(aboutFile(QStringLiteral("“%1” could not be read to the end"), path));
    source.position = offset + length;
    return bytes;
}

// The leading field is 1 for a piece the receiver asked for again and 0 for one of the first pass.
QByteArray chunkPayload(bool again, int index, qint64 offset, const QByteArray& bytes)
{
    return packFields({{again ? 1 : 0, 1}, {quint64(index), 4}, {quint64(offset), 8}}, bytes);
}

} // namespace

// `channel`, `me` and `control` are references used across suspensions, so the caller must keep
// them alive until the task has finished.
QCoro::Task<Peer> sendFiles(QList<QByteArray> files, TransferChannel& channel, const Me& me, IsKnown isKnown,
                            AskCode askCode, ProgressHook progressHook, Control& control,
                            std::optional<QByteArray> secret, std::shared_ptr<Clock> clock)
{
    QList<OfferItem> items;
    co_await onWorkPool([&] { items = offerEntries(files); });
    auto backchannel = std::make_shared<Backchannel>();
    // Declared outside the try block, so that the cleanup can wait for it after a failure too.
    std::optional<QCoro::Task<>> reader;
    Source source;
    std::optional<Failure> failure;
    Peer peer;
    transferLog(QStringLiteral("send: start, %1 files").arg(items.size()));
    try {
        peer = co_await greetAsSender(channel, me, isKnown, askCode, secret);
        Offer offer;
        QList<qint64> sizes;
        for (const OfferItem& item : items) {
            offer.files.append(item.entry);
            sizes.append(item.entry.size);
        }
        transferLog(QStringLiteral("send: codes agreed, offer %1 bytes").arg(totalBytes(sizes)));
        const QByteArray offerText = offerJson(offer);
        co_await channel.send(Kind::offer, offerText);
        const QByteArray answerText = co_await channel.expect(Kind::answer);
        const std::optional<Answer> answer = answerFromJson(answerText);
        if (!answer)
            throw Failure::protocolError(QStringLiteral("unreadable message"));
        transferLog(QStringLiteral("send: answer accept=%1, already there %2 bytes")
                        .arg(answer->accept ? QStringLiteral("true") : QStringLiteral("false"))
                        .arg(totalBytes(answer->have)));
        // An answer that does not cover exactly the offered files gives no usable resume points
        // and is treated as a refusal.
        if (!answer->accept || answer->have.size() != items.size())
            throw Failure::declined();

        const QList<qint64> starts = startOffsets(answer->have, sizes);
        const int count = int(items.size());
        Progress progress = DirectTransfer::progress({}, 0, count, totalBytes(starts), totalBytes(sizes), 0);
        SpeedEstimate speed;
        // Started only now, because the answer above is read from the same channel and a reader
        // running earlier could take it.
        reader.emplace(readBackchannel(channel, backchannel, sizes));
        const auto report = [&] {
            if (progressHook)
                progressHook(progress);
        };
        // The first file with bytes left from `from` on.
        const auto nextFile = [&](int from) {
            // An empty file is passed over (0 >= 0), as is one the receiver holds whole; a file of
            // 100 bytes held up to 40 is chosen. A negative size counts as 0.
            while (from < count && starts[from] >= std::max<qint64>(0, sizes[from]))
                ++from;
            return from;
        };
        int current = nextFile(0);
        qint64 offset = current < count ? starts[current] : 0;
        if (current < count) {
            progress.file = items[current].entry.path;
            progress.index = current + 1;
            report();
        }
        const qint64 pieceSize = channel.transport().chunkSize();
        int resentCount = 0;
        bool announceDone = true;
        quint32 doneCount = 0;
        double doneSentAt = 0;
        int stallCount = 0;
        for (;;) {
            // Checked before everything else, so a cancel or a failure that comes after the
            // confirmation does not undo a finished transfer.
            if (backchannel->acked())
                break;
            // A cancel ends the pause as well, noticed at the next poll.
            while (control.paused() && !control.cancelled())
                co_await clock->sleep(kPausePoll);
            if (control.cancelled())
                throw Failure::cancelled();
            if (const std::optional<Failure> recorded = backchannel->failure())
                throw *recorded;
            if (const std::optional<Backchannel::Ask> ask = backchannel->nextAsk(pieceSize)) {
                QByteArray bytes;
                co_await onWorkPool(
                    [&] { bytes = readPiece(source, items[ask->file], ask->file, ask->start, ask->length); });
                const QByteArray payload = chunkPayload(true, ask->file, ask->start, bytes);
                co_await channel.send(Kind::chunk, payload);
                ++resentCount;
                // The receiver has to be told again that everything went out, even if an earlier
                // `done` was already sent.
                announceDone = true;
                doneSentAt = 0;
                continue;
            }
            if (current < count) {
                // Pieces of small files go in batches: read in one go and
                // sent without waiting for each, so a folder of many small
                // files costs no round trip per file. A large file's piece
                // is a batch of its own.
                struct Piece {
                    int file = 0;
                    qint64 offset = 0;
                    qint64 length = 0;
                    QByteArray bytes;
                };
                QList<Piece> batch;
                qint64 batchBytes = 0;
                // The byte limit is tested before a piece is added, so the last one may go past
                // it: with a piece size of 100, files of 60 and 70 bytes make one batch of 130. No
                // batch reaches twice the piece size.
                while (current < count && batch.size() < kBatchPieces && batchBytes < pieceSize) {
                    // With a piece size of 100, a file of 250 bytes resumed at 40 gives pieces of
                    // 100, 100 and 10. The first two each fill a batch, and the last shares its
                    // batch with the files that follow.
                    const qint64 length = std::min(sizes[current] - offset, pieceSize);
                    batch.append({current, offset, length, {}});
                    batchBytes += length;
                    offset += length;
                    if (offset >= sizes[current]) {
                        current = nextFile(current + 1);
                        if (current < count)
                            offset = starts[current];
                    }
                }
                co_await onWorkPool([&] {
                    for (Piece& piece : batch)
                        piece.bytes = readPiece(source, items[piece.file], piece.file, piece.offset, piece.length);
                });
                // One hand-over to the transport for the whole batch.
                QList<QByteArray> payloads;
                payloads.reserve(batch.size());
                for (const Piece& piece : std::as_const(batch)) {
                    payloads.append(chunkPayload(false, piece.file, piece.offset, piece.bytes));
                    if (piece.offset == starts[piece.file])
                        transferLog(QStringLiteral("send: first chunk of file %1 went out, %2 bytes")
                                        .arg(piece.file + 1)
                                        .arg(piece.length));
                }
                co_await channel.sendAll(Kind::chunk, std::move(payloads));
                speed.note(batchBytes, uptimeSeconds(*clock));
                // After the last file `current` equals `count`, which is no valid index, so the
                // file of the batch's last piece is shown.
                const int shown = current < count ? current : batch.last().file;
                // `done` began at the bytes the receiver already held. Pieces sent again are not
                // added, so it does not run past the total.
                progress = DirectTransfer::progress(items[shown].entry.path, shown + 1, count,
                                                    progress.done + batchBytes, progress.total, speed.bytesPerSecond());
                report();
                continue;
            }
            if (announceDone) {
                // Each announcement carries a new number, beginning with 1.
                ++doneCount;
                const QByteArray payload = packFields({{doneCount, 4}});
                co_await channel.send(Kind::done, payload);
                // Taken after the send, so time spent waiting for the transport does not count as
                // the receiver's silence.
                doneSentAt = uptimeSeconds(*clock);
                announceDone = false;
                continue;
            }
            co_await clock->sleep(kAckPoll);
            // No confirmation came in time, so `done` is announced once more in case the last one
            // or its reply went missing.
            if (uptimeSeconds(*clock) - doneSentAt > kSilence) {
                if (++stallCount > kSilencesAllowed)
                    throw Failure::protocolError(QStringLiteral("no confirmation from the other computer"));
                announceDone = true;
                doneSentAt = 0;
            }
        }
        if (resentCount > 0)
            transferLog(QStringLiteral("send: done, %1 damaged pieces sent again (%2 asks)")
                            .arg(resentCount)
                            .arg(backchannel->asks()));
    } catch (const Failure& caught) {
        // Only stored here, because a catch handler may not contain co_await and the cleanup needs
        // it.
        failure = caught;
    }
    source.file.close();
    if (failure) {
        const std::optional<Failure> recorded = backchannel->failure();
        // `closed` says only that the connection is gone; when the reader recorded a failure, that
        // one gives the reason and is thrown in its place.
        if (failure->kind() == Failure::Case::closed && recorded)
            failure = recorded;
        transferLog(QStringLiteral("stopped: ") + failure->message());
        // The receiver is told only of a cancel made on this side, not when the reader has
        // recorded a failure. If this message cannot be sent, the cancel is still what the caller
        // gets.
        if (failure->kind() == Failure::Case::cancelled && !recorded) {
            try {
                co_await channel.send(Kind::cancel, QByteArray());
            } catch (const Failure&) {
            }
        }
    }
    channel.transport().close();
    // The reader ends once the closed transport fails its read; it must not
    // outlive the channel it reads.
    if (reader)
        co_await *reader;
    co_await channel.settle();
    if (failure)
        throw *failure;
    // Without a failure, the loop is left only through the confirmation, so a returned peer means
    // the receiver has confirmed.
    co_return peer;
}

} // namespace tarnwick::DirectTransfer
