#include "remote/transfers/ReceiveFiles.h"

#include "platform/files/NativePath.h"
#include "remote/transfers/FilePayloads.h"
#include "remote/transfers/OfferListing.h"
#include "platform/threads/OnWorkPool.h"
#include "remote/transfers/ReceiveRun.h"
#include "remote/transfers/SpeedEstimate.h"
#include "remote/transfers/TransferFailure.h"
#include "remote/transfers/TransferLog.h"

#include <QFuture>
#include <QPromise>

#include <QCoro/QCoroFuture>

#include <algorithm>
#include <chrono>
#include <exception>
#include <vector>

namespace tarnwick::DirectTransfer {

namespace {

using Kind = TransferChannel::Kind;
using namespace std::chrono_literals;

constexpr auto kPausePoll = 150ms;
constexpr auto kLingerAfterAck = 5s;
// Damaged frames in a row, and in all beyond four per piece, that end a run.
constexpr int kBrokenInARow = 12;
constexpr qint64 kBrokenAllowance = 64;
constexpr int kDoneRounds = 60;

// Values awaited below are built in statements of their own: GCC 12
// destroys temporaries of a braced initialiser around a co_await twice.

// Lets late `done`s of the sender be answered for a while, then ends the
// reading by closing the transport — unless the run ended first and closed
// it itself (the transport may be gone by then).
QCoro::Task<> closeAfterDelay(FrameTransport& transport, std::shared_ptr<Clock> clock, std::shared_ptr<bool> reading)
{
    co_await clock->sleep(kLingerAfterAck);
    if (*reading)
        transport.close();
}

// One run, from the answer on: the loop's counters around the run state.
class Receiver {
public:
    Receiver(TransferChannel& channel, ReceiveRun& run, Prompts& prompts, Control& control, Clock& clock)
        : channel_(channel), run_(run), prompts_(prompts), control_(control), clock_(clock)
    {
    }

    void start(qint64 done, qint64 total)
    {
        progress_ = progress({}, 0, run_.count(), done, total, 0);
    }

    int doneRounds() const { return doneRounds_; }

    void firstReport()
    {
        for (int index = 0; index < run_.count(); ++index)
            if (!run_.finished(index)) {
                progress_.file = run_.file(index).path;
                progress_.index = index + 1;
                break;
            }
        report();
    }

    // Pieces that have arrived together are written together: taken in
    // order as long as more are already here, then written in one go off
    // the main thread. Anything else (a done, a cancel, damage) first
    // waits for the pieces before it to be written.
    QCoro::Task<> loop()
    {
        while (!run_.allFinished()) {
            if (!batch_.empty()
                && (!channel_.hasReady() || batchBytes_ >= kBatchBytes || control_.paused() || control_.cancelled())) {
                co_await writeBatch();
                continue;
            }
            if (control_.cancelled())
                throw Failure::cancelled();
            while (control_.paused() && !control_.cancelled())
                co_await clock_.sleep(kPausePoll);
            if (control_.cancelled())
                throw Failure::cancelled();
            std::optional<TransferChannel::Message> message = co_await channel_.receive();
            if (!message || message->kind != Kind::chunk)
                co_await writeBatch();
            if (!message) {
                ++brokenInARow_;
                const qint64 damaged = channel_.damaged();
                if (brokenInARow_ > kBrokenInARow || damaged > 4 * pieces_ + kBrokenAllowance)
                    throw Failure::garbled(damaged, pieces_ + damaged);
                continue;
            }
            switch (message->kind) {
            case Kind::chunk:
                co_await take(std::move(message->payload));
                break;
            case Kind::done:
                co_await doneRound(message->payload);
                break;
            case Kind::fileEnd:
                break;
            case Kind::cancel:
                throw Failure::cancelled();
            default:
                throw Failure::protocolError(QStringLiteral("unexpected ") + TransferChannel::nameOf(message->kind));
            }
            brokenInARow_ = 0;
        }
    }

private:
    // The bytes of pieces gathered before they are written.
    static constexpr qint64 kBatchBytes = 1 << 20;

    struct Piece {
        int index = 0;
        qint64 at = 0;
        QByteArray payload; // the chunk: its data follows 13 bytes of fields
        qint64 added = -1;  // once written, the bytes it added; -1 if skipped
    };

    void report()
    {
        if (prompts_.progress)
            prompts_.progress(progress_);
    }

    // Checks a chunk and queues it for writing; the gaps it leaves in the
    // order are asked for at once.
    QCoro::Task<> take(QByteArray payload)
    {
        const auto fields = readFields(payload, {1, 4, 8});
        if (!fields)
            throw Failure::protocolError(QStringLiteral("unreadable chunk"));
        const bool inOrder = (*fields)[0] == 0;
        const quint64 file = quint64((*fields)[1]);
        // An offset with the top bit set is a huge number, not a negative one.
        const quint64 offset = quint64((*fields)[2]);
        const quint64 length = quint64(payload.size() - 13);
        if (file >= quint64(run_.count()) || offset > quint64(run_.size(int(file)))
            || quint64(run_.size(int(file))) - offset < length || run_.already(int(file)) || length == 0)
            throw Failure::protocolError(QStringLiteral("more data than announced"));
        const int index = int(file);
        const qint64 at = qint64(offset);
        if (inOrder)
            co_await run_.askAgain(run_.passExpected(index, at, qint64(length)), channel_);
        if (run_.finished(index) || run_.holds(index, at, at + qint64(length)))
            co_return;
        batchBytes_ += qint64(length);
        batch_.push_back({index, at, std::move(payload)});
    }

    // Writes the queued pieces on the work pool, each unless an earlier one
    // of the batch finished its file or already wrote its bytes; each piece
    // written is reported, those before a failure too.
    QCoro::Task<> writeBatch()
    {
        if (batch_.empty())
            co_return;
        std::exception_ptr failure;
        co_await onWorkPool([&] {
            try {
                for (Piece& piece : batch_) {
                    const QByteArrayView data = QByteArrayView(piece.payload).sliced(13);
                    if (run_.finished(piece.index) || run_.holds(piece.index, piece.at, piece.at + data.size()))
                        continue;
                    piece.added = run_.writePiece(piece.index, piece.at, data);
                }
            } catch (...) {
                failure = std::current_exception();
            }
        });
        const std::vector<Piece> written = std::exchange(batch_, {});
        batchBytes_ = 0;
        for (const Piece& piece : written) {
            if (piece.added < 0)
                continue;
            if (pieces_ == 0)
                transferLog(QStringLiteral("receive: first chunk of file %1 arrived, %2 bytes")
                                .arg(piece.index + 1)
                                .arg(piece.payload.size() - 13));
            ++pieces_;
            speed_.note(piece.added, uptimeSeconds(clock_));
            progress_ = progress(run_.file(piece.index).path, piece.index + 1, progress_.count,
                                 progress_.done + piece.added, progress_.total, speed_.bytesPerSecond());
            report();
        }
        if (failure)
            std::rethrow_exception(failure);
    }

    QCoro::Task<> doneRound(const QByteArray& payload)
    {
        if (payload.size() < 4)
            throw Failure::protocolError(QStringLiteral("unreadable done"));
        if (doneRounds_ + 1 > kDoneRounds)
            throw Failure::protocolError(QStringLiteral("the missing pieces never arrived"));
        co_await run_.askAgain(run_.missingRanges(), channel_);
        ++doneRounds_;
    }

    TransferChannel& channel_;
    ReceiveRun& run_;
    Prompts& prompts_;
    Control& control_;
    Clock& clock_;
    Progress progress_;
    SpeedEstimate speed_;
    std::vector<Piece> batch_;
    qint64 batchBytes_ = 0;
    qint64 pieces_ = 0;
    int brokenInARow_ = 0;
    int doneRounds_ = 0;
};

// After the ack: answers the sender's late `done`s until it closes, or
// until the linger ends the reading.
QCoro::Task<> linger(TransferChannel& channel, std::shared_ptr<Clock> clock)
{
    auto reading = std::make_shared<bool>(true);
    closeAfterDelay(channel.transport(), clock, reading);
    for (;;) {
        std::optional<TransferChannel::Message> message;
        try {
            message = co_await channel.receive();
        } catch (const Failure&) {
            break;
        }
        if (message && message->kind == Kind::done) {
            try {
                co_await channel.send(Kind::ack, QByteArray());
            } catch (const Failure&) {
            }
        }
    }
    *reading = false;
    channel.transport().close();
}

// The user's answer to the offer. The peer sends nothing until it has it,
// so its cancel or its close ends the question at once; the question is
// then left to its owner to withdraw.
QCoro::Task<std::optional<QUrl>> acceptWhileListening(Prompts& prompts, Offer offer, Peer peer,
                                                      TransferChannel& channel)
{
    struct Wait {
        std::optional<std::optional<QUrl>> answer;
        std::shared_ptr<QPromise<void>> waiting;
        void wake()
        {
            if (std::shared_ptr<QPromise<void>> pending = std::exchange(waiting, nullptr))
                pending->finish();
        }
    };
    auto wait = std::make_shared<Wait>();
    channel.readAhead([wait] { wait->wake(); });
    QCoro::Task<std::optional<QUrl>> asking = prompts.accept(std::move(offer), std::move(peer));
    [](QCoro::Task<std::optional<QUrl>> question, std::shared_ptr<Wait> into) -> QCoro::Task<> {
        std::optional<QUrl> folder;
        try {
            folder = co_await question;
        } catch (...) {
        }
        into->answer = folder;
        into->wake();
    }(std::move(asking), wait);
    for (;;) {
        channel.throwIfPeerEnded();
        if (wait->answer)
            co_return *wait->answer;
        wait->waiting = std::make_shared<QPromise<void>>();
        wait->waiting->start();
        QFuture<void> changed = wait->waiting->future();
        co_await changed;
    }
}

} // namespace

QList<qint64> startOffsets(const QList<qint64>& have, const QList<qint64>& sizes)
{
    QList<qint64> starts;
    const qsizetype count = std::min(have.size(), sizes.size());
    for (qsizetype index = 0; index < count; ++index)
        starts.append(std::clamp<qint64>(have[index], 0, std::max<qint64>(0, sizes[index])));
    return starts;
}

QCoro::Task<QList<QUrl>> receiveFiles(TransferChannel& channel, const Me& me, Prompts prompts, Control& control,
                                      std::optional<QByteArray> codeSecret, std::shared_ptr<Clock> clock)
{
    std::optional<Failure> failure;
    std::unique_ptr<ReceiveRun> run;
    bool started = false;
    QList<QUrl> saved;
    try {
        const Peer peer = co_await greetAsReceiver(channel, me, prompts.isPaired, prompts.confirmCode, codeSecret);
        const QByteArray offerText = co_await channel.expect(Kind::offer);
        const std::optional<Offer> offer = offerFromJson(offerText);
        if (!offer)
            throw Failure::protocolError(QStringLiteral("unreadable message"));
        for (const FileEntry& entry : offer->files)
            if (!safeRelativePath(entry.path))
                throw Failure::badPath(entry.path);
        const std::optional<QUrl> folder = co_await acceptWhileListening(prompts, *offer, peer, channel);
        // A question withdrawn by this side's cancel tells the peer so.
        if (!folder && control.cancelled())
            throw Failure::cancelled();
        if (!folder) {
            const QByteArray declining = answerJson(Answer{false, {}});
            co_await channel.send(Kind::answer, declining);
            throw Failure::declined();
        }
        run = std::make_unique<ReceiveRun>(offer->files, nativePath(*folder));
        co_await onWorkPool([&] { run->prepare(); });
        const QByteArray accepting = answerJson(Answer{true, run->have()});
        co_await channel.send(Kind::answer, accepting);

        QList<qint64> sizes;
        for (int index = 0; index < run->count(); ++index)
            sizes.append(run->size(index));
        const qint64 already = totalBytes(run->have());
        transferLog(QStringLiteral("receive: accepted %1 files, %2 bytes, already here %3")
                        .arg(run->count())
                        .arg(totalBytes(sizes))
                        .arg(already));
        Receiver receiver(channel, *run, prompts, control, *clock);
        receiver.start(already, totalBytes(sizes));
        started = true;
        co_await onWorkPool([&] { run->finishComplete(); });
        receiver.firstReport();
        co_await receiver.loop();

        co_await channel.send(Kind::ack, QByteArray());
        if (run->requests() > 0 || channel.damaged() > 0)
            transferLog(QStringLiteral("receive: done, %1 damaged pieces, asked again %2 times in %3 done rounds")
                            .arg(channel.damaged())
                            .arg(run->requests())
                            .arg(receiver.doneRounds()));
        saved = run->saved();
    } catch (const Failure& caught) {
        failure = caught;
    }
    if (!failure) {
        co_await linger(channel, clock);
        co_return saved;
    }
    if (started)
        co_await onWorkPool([&] {
            run->savePrefixes();
            run->closeAll();
        });
    transferLog(QStringLiteral("stopped: ") + failure->message());
    if (failure->kind() == Failure::Case::cancelled) {
        try {
            co_await channel.send(Kind::cancel, QByteArray());
        } catch (const Failure&) {
        }
    }
    channel.transport().close();
    co_await channel.settle();
    throw *failure;
}

} // namespace tarnwick::DirectTransfer
