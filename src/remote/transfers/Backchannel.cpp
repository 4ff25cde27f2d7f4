/*
 * Carries the receiver's words back into a running send. The reader coroutine takes frame after
 * frame from the channel and turns each into a change of the shared Backchannel: the
 * acknowledgement, a range to send again or a failure. The send loop polls the same object, and
 * one mutex guards the state between them. Resend frames and a bounded number of damaged ones keep
 * the reader going; an ack, a cancel, an unexpected frame or a failed receive ends it.
 */
#include "remote/transfers/Backchannel.h"

#include "remote/transfers/FilePayloads.h"
#include "remote/transfers/TransferLog.h"

#include <algorithm>

namespace tarnwick::DirectTransfer {

namespace {

using Kind = TransferChannel::Kind;

// The ranges of a resend payload that lie in the offered files, in order;
// the failure that ends the reader when the payload is short or a range
// lies outside (the ranges before it still count).
struct ReadAsks {
    QList<ByteRange> ranges;
    QList<int> files;
    std::optional<Failure> failure;
};

ReadAsks readAsks(const QByteArray& payload, const QList<qint64>& sizes)
{
    ReadAsks read;
    const auto count = readFields(payload, {2});
    if (!count) {
        read.failure = Failure::protocolError(QStringLiteral("unreadable resend"));
        return read;
    }
    const qint64 n = (*count)[0];
    // Checked before the widths are listed: n is at most 65,535.
    if (payload.size() < 2 + 20 * n) {
        read.failure = Failure::protocolError(QStringLiteral("unreadable resend"));
        return read;
    }
    for (qint64 k = 0; k < n; ++k) {
        // An entry takes 20 bytes, the file's index in 4, then start and end in 8 each, so entry 1
        // begins at byte 22. The length check above guarantees these bytes, which is why the
        // fields are used without a test.
        const auto fields = readFields(QByteArrayView(payload).sliced(2 + 20 * k), {4, 8, 8});
        const quint64 file = quint64((*fields)[0]);
        const quint64 start = quint64((*fields)[1]);
        const quint64 end = quint64((*fields)[2]);
        // The comparison is unsigned, so a value that reads as negative turns huge and fails here
        // instead of slipping in below the size. An empty range is refused too.
        if (file >= quint64(sizes.size()) || start >= end
            || end > quint64(std::max<qint64>(0, sizes[qsizetype(file)]))) {
            read.failure = Failure::protocolError(QStringLiteral("resend outside the files"));
            return read;
        }
        read.files.append(int(file));
        read.ranges.append({qint64(start), qint64(end)});
    }
    return read;
}

} // namespace

bool Backchannel::acked() const
{
    std::lock_guard guard(lock_);
    return acked_;
}

std::optional<Failure> Backchannel::failure() const
{
    std::lock_guard guard(lock_);
    return failure_;
}

int Backchannel::asks() const
{
    std::lock_guard guard(lock_);
    return asks_;
}

void Backchannel::setAcked()
{
    std::lock_guard guard(lock_);
    acked_ = true;
}

void Backchannel::addAsk(int file, qint64 start, qint64 end)
{
    std::lock_guard guard(lock_);
    pending_[file].insert(start, end);
    // Counts calls, not distinct ranges: the same range asked for twice adds 2 here but stays one
    // range in the set.
    ++asks_;
}

void Backchannel::recordFailure(const Failure& failure, TransferChannel& channel)
{
    {
        std::lock_guard guard(lock_);
        // Closing the transport can bring on further failures; the one kept is the cause, not its
        // consequence.
        if (!failure_)
            failure_ = failure;
    }
    channel.transport().close();
}

std::optional<Backchannel::Ask> Backchannel::nextAsk(qint64 limit)
{
    std::lock_guard guard(lock_);
    if (pending_.empty())
        return std::nullopt;
    auto lowest = pending_.begin();
    const std::optional<ByteRange> range = lowest->second.first();
    if (!range)
        return std::nullopt;
    // With 0 to 100 pending in file 2 and a limit of 40, the first call gives start 0 and length
    // 40 and leaves 40 to 100 for the next.
    const Ask ask{lowest->first, range->start, std::min(range->end - range->start, limit)};
    lowest->second.remove(ask.start, ask.start + ask.length);
    if (lowest->second.isEmpty())
        pending_.erase(lowest);
    return ask;
}

QCoro::Task<> readBackchannel(TransferChannel& channel, std::shared_ptr<Backchannel> backchannel,
                              QList<qint64> sizes)
{
    for (;;) {
        std::optional<TransferChannel::Message> message;
        try {
            message = co_await channel.receive();
        } catch (const Failure& failure) {
            transferLog(QStringLiteral("send: the other computer's side ended: ") + failure.message());
            backchannel->recordFailure(failure, channel);
            co_return;
        }
        if (!message) {
            // No message and no exception stands for a damaged frame: at a count of 64 the reader
            // still goes on, at 65 it gives up.
            if (channel.damaged() <= Backchannel::kDamagedFrames)
                continue;
            backchannel->recordFailure(Failure::garbled(channel.damaged(), channel.damaged()), channel);
            co_return;
        }
        switch (message->kind) {
        case Kind::ack:
            backchannel->setAcked();
            co_return;
        case Kind::cancel:
            backchannel->recordFailure(Failure::cancelled(), channel);
            co_return;
        case Kind::resend: {
            const ReadAsks read = readAsks(message->payload, sizes);
            for (qsizetype k = 0; k < read.ranges.size(); ++k)
                backchannel->addAsk(read.files[k], read.ranges[k].start, read.ranges[k].end);
            if (read.failure) {
                backchannel->recordFailure(*read.failure, channel);
                co_return;
            }
            break;
        }
        default:
            backchannel->recordFailure(
                Failure::protocolError(QStringLiteral("unexpected ") + TransferChannel::nameOf(message->kind)),
                channel);
            co_return;
        }
    }
}

} // namespace tarnwick::DirectTransfer
