/*
 * Turns typed payloads into frames, sealed and numbered once keys are set, and turns arriving
 * frames back into messages. Outgoing frames queue in a shared outbox that one detached pump hands
 * to the transport in number order. Incoming batches land in a queue, where large frames may be
 * opened on the cipher lanes before `readMessage` takes them. Each sealed frame's number is also
 * its nonce, so both ends must count every frame, damaged ones included. The detached coroutines
 * share the outbox, inbox and read-ahead state by pointer, and `settle` waits until they are
 * finished.
 */
#include "remote/transfers/TransferChannel.h"

#include <QFuture>

#include <QCoro/QCoroFuture>

#include "remote/transfers/TransferFailure.h"
#include "remote/transfers/TransferLog.h"

#include <QtEndian>

#include <cstring>

namespace tarnwick::DirectTransfer {

namespace {

// Offer and chunk lines stop after this many per direction, so pieces are
// not checksummed and logged by the thousand.
constexpr int kLoggedPieces = 3;
// Frames from this size on are sealed and opened on the cipher lanes; a
// smaller one costs less than the hand-over.
constexpr qsizetype kLaneBytes = 32 * 1024;
// The kind byte travels readable in front of the nonce; the sealed payload and its tag follow from
// this offset.
constexpr qsizetype kHeaderBytes = 1 + TransferCrypto::kNonceBytes;

bool isLoggedKind(TransferChannel::Kind kind)
{
    return kind == TransferChannel::Kind::offer || kind == TransferChannel::Kind::chunk;
}

} // namespace

// The lanes are built from the key, so the key comes first. Frames sent without a key do not
// advance `sent_`, so the count covers sealed frames only.
void TransferChannel::setSendKey(QByteArrayView key)
{
    sendKey_ = std::make_unique<TransferCrypto>(key);
    sendLanes_ = std::make_unique<CipherLanes>(*sendKey_);
}

void TransferChannel::setReceiveKey(QByteArrayView key)
{
    receiveKey_ = std::make_unique<TransferCrypto>(key);
    receiveLanes_ = std::make_unique<CipherLanes>(*receiveKey_);
}

std::optional<TransferChannel::Kind> TransferChannel::kindOf(quint8 byte)
{
    if (byte < quint8(Kind::hello1) || byte > quint8(Kind::resend))
        return std::nullopt;
    return Kind(byte);
}

// Indexed by the kind's value less one, so the table must list the kinds in the order of their
// values, starting at 1.
QString TransferChannel::nameOf(Kind kind)
{
    static const char* const names[] = {"hello1", "hello2", "hello3", "verdict", "offer",  "answer",
                                        "chunk",  "fileEnd", "done",  "ack",     "cancel", "resend"};
    return QString::fromLatin1(names[quint8(kind) - 1]);
}

// The first four bytes stay zero and the number fills the next eight, big-endian: 258 puts 1 and 2
// in the last two of them.
TransferCrypto::Nonce TransferChannel::nonce(quint64 number)
{
    TransferCrypto::Nonce bytes{};
    qToBigEndian(number, bytes.data() + 4);
    return bytes;
}

QString TransferChannel::frameSum(QByteArrayView frame)
{
    return QString::fromLatin1(TransferCrypto::sha256({frame}).first(4).toHex());
}

// Needs at least four digest bytes. If they read 1,234,005,067, the remainder is 5,067 and the
// code is "005 067"; the padding keeps leading zeros.
QString TransferChannel::comparisonCode(QByteArrayView digest)
{
    const quint32 value = qFromBigEndian<quint32>(digest.data());
    const quint32 code = value % 1'000'000;
    return QStringLiteral("%1 %2").arg(code / 1000, 3, 10, QChar(u'0')).arg(code % 1000, 3, 10, QChar(u'0'));
}

QString TransferChannel::handshakeDigest(const QList<QByteArray>& parts, bool shortForm)
{
    const QList<QByteArrayView> views(parts.begin(), parts.end());
    const QByteArray digest = TransferCrypto::sha256(views);
    return shortForm ? comparisonCode(digest) : QString::fromLatin1(digest.toHex());
}

// Fills `frames` in the order of `payloads`. Without a key a frame is just the kind and the
// payload. With one, small payloads are sealed here and large ones are dealt to the lanes in turn,
// then put back by index.
QCoro::Task<> TransferChannel::framesOf(Kind kind, const QList<QByteArray>& payloads, QList<QByteArray>& frames)
{
    frames.clear();
    frames.reserve(payloads.size());
    if (!sendKey_) {
        for (const QByteArray& payload : payloads) {
            QByteArray frame;
            frame.reserve(1 + payload.size());
            frame.append(char(kind));
            frame.append(payload);
            frames.append(std::move(frame));
        }
        co_return;
    }
    // What one lane seals: the frames own their bytes, so they outlive a
    // caller that goes meanwhile.
    struct Sealing {
        qsizetype index;
        QByteArray payload;
        QByteArray frame;
    };
    // A lane keeps its exception here, so the waiting side can let all lanes end before it throws.
    struct Job {
        std::vector<Sealing> frames;
        std::exception_ptr failure;
    };
    std::array<std::shared_ptr<Job>, CipherLanes::kLanes> jobs;
    const quint64 first = sent_;
    // The numbers are taken at once: none is used twice, whatever happens
    // to these frames.
    sent_ += quint64(payloads.size());
    int lane = 0;
    for (qsizetype index = 0; index < payloads.size(); ++index) {
        const QByteArray& payload = payloads[index];
        QByteArray frame = FrameTransport::newFrame(kHeaderBytes + payload.size() + TransferCrypto::kTagBytes);
        frame[0] = char(kind);
        const TransferCrypto::Nonce number = nonce(first + quint64(index));
        std::memcpy(frame.data() + 1, number.data(), number.size());
        // A lone payload is sealed here whatever its size; `send` diverts large chunks to
        // `postSealing` before they get this far, once the logged pieces are through.
        if (payload.size() < kLaneBytes || payloads.size() == 1) {
            sendKey_->seal(number, QByteArrayView(frame).first(1), payload, frame.data() + kHeaderBytes);
            frames.append(std::move(frame));
            continue;
        }
        // An empty placeholder keeps later frames at their payload's index until the lane's result
        // replaces it.
        frames.append(QByteArray());
        std::shared_ptr<Job>& job = jobs[size_t(lane)];
        if (!job)
            job = std::make_shared<Job>();
        job->frames.push_back({index, payload, std::move(frame)});
        lane = (lane + 1) % CipherLanes::kLanes;
    }
    QList<QFuture<void>> running;
    for (int index = 0; index < CipherLanes::kLanes; ++index) {
        const std::shared_ptr<Job>& job = jobs[size_t(index)];
        if (!job)
            continue;
        running.append(sendLanes_->run(index, [job](TransferCrypto& crypto) {
            try {
                for (Sealing& sealing : job->frames) {
                    TransferCrypto::Nonce number;
                    std::memcpy(number.data(), sealing.frame.constData() + 1, number.size());
                    char* out = sealing.frame.data() + kHeaderBytes;
                    crypto.seal(number, QByteArrayView(sealing.frame).first(1), sealing.payload, out);
                }
            } catch (...) {
                job->failure = std::current_exception();
            }
        }));
    }
    for (QFuture<void>& job : running)
        co_await job;
    for (const std::shared_ptr<Job>& job : jobs) {
        if (!job)
            continue;
        if (job->failure)
            std::rethrow_exception(job->failure);
        for (Sealing& sealing : job->frames)
            frames[sealing.index] = std::move(sealing.frame);
    }
    if (!isLoggedKind(kind))
        co_return;
    // The sum covers the sealed frame, as the receiver's log does, so the two logs can be compared
    // line by line.
    for (qsizetype index = 0; index < frames.size() && sentLogged_ < kLoggedPieces; ++index) {
        ++sentLogged_;
        transferLog(QStringLiteral("frame out #%1 %2 %3 B, sum %4")
                        .arg(first + quint64(index))
                        .arg(nameOf(kind))
                        .arg(frames[index].size())
                        .arg(frameSum(frames[index])));
    }
}

// Tells the detached coroutines that the channel is gone: the pump stops at its next check, and a
// read that lands later is dropped. Both still hold the transport by reference, so it must outlive
// them.
TransferChannel::~TransferChannel()
{
    outbox_->abandoned = true;
    outbox_->wake();
    inbox_->channel = nullptr;
}

// The list is emptied before any promise finishes, because a resumed waiter may call `changed`
// again; that new promise belongs to the next wake.
void TransferChannel::Waiters::wake()
{
    for (const std::shared_ptr<QPromise<void>>& promise : std::exchange(waiting, {}))
        promise->finish();
}

// A wake says only that something changed, so callers check their condition again in a loop.
QFuture<void> TransferChannel::Waiters::changed()
{
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    waiting.push_back(promise);
    return promise->future();
}

// A large chunk returns as soon as the outbox has room, so its failure may only show in a later
// call. Anything else waits until the pump has handed everything over.
QCoro::Task<> TransferChannel::send(Kind kind, QByteArray payload)
{
    // A failed hand-over stays in the outbox, so every later send fails with it at once.
    if (outbox_->failure)
        std::rethrow_exception(outbox_->failure);
    // The first pieces are logged with their sums, so they are sealed here.
    if (sendKey_ && kind == Kind::chunk && payload.size() >= kLaneBytes && sentLogged_ >= kLoggedPieces) {
        postSealing(kind, std::move(payload));
        co_await roomInOutbox();
        co_return;
    }
    // `framesOf` takes the list by reference, so it has to live in this coroutine across the
    // await.
    const QList<QByteArray> payloads{std::move(payload)};
    QList<QByteArray> frames;
    co_await framesOf(kind, payloads, frames);
    post(std::move(frames));
    co_await outboxEmptied();
}

// Queues the whole batch before waiting, so the pump can pass it on in one call. An empty list
// sends nothing but still waits for a running pump.
QCoro::Task<> TransferChannel::sendAll(Kind kind, QList<QByteArray> payloads)
{
    if (outbox_->failure)
        std::rethrow_exception(outbox_->failure);
    // A large file's pieces come one at a time: each goes as `send` sends it.
    if (payloads.size() == 1) {
        co_await send(kind, std::move(payloads.first()));
        co_return;
    }
    QList<QByteArray> frames;
    co_await framesOf(kind, payloads, frames);
    payloads.clear();
    post(std::move(frames));
    co_await outboxEmptied();
}

// Takes the number and the place in the outbox now, while a lane seals later. The lanes may finish
// in a different order, but the queue keeps the order of the numbers.
void TransferChannel::postSealing(Kind kind, QByteArray payload)
{
    const qsizetype size = kHeaderBytes + payload.size() + TransferCrypto::kTagBytes;
    auto frame = std::make_shared<QByteArray>(FrameTransport::newFrame(size));
    (*frame)[0] = char(kind);
    const TransferCrypto::Nonce number = nonce(sent_++);
    std::memcpy(frame->data() + 1, number.data(), number.size());
    char* out = frame->data() + kHeaderBytes;
    // `out` points into the shared frame's buffer, so the frame must not be resized or replaced
    // until this future is finished.
    QFuture<void> sealed =
        sendLanes_->run(nextLane_, [frame, payload = std::move(payload), number, out](TransferCrypto& crypto) {
            crypto.seal(number, QByteArrayView(*frame).first(1), payload, out);
        });
    nextLane_ = (nextLane_ + 1) % CipherLanes::kLanes;
    outbox_->frames.push_back({std::move(sealed), std::move(frame)});
    // `handOver` runs up to its first real wait before it returns and sets `pumping` at its start,
    // so there is one pump at a time and a caller can wait on the flag straight away.
    if (!outbox_->pumping)
        handOver(outbox_, transport_);
}

// These frames are already sealed, hence the ready future; they still go through the queue so as
// not to overtake chunks being sealed.
void TransferChannel::post(QList<QByteArray> frames)
{
    for (QByteArray& frame : frames)
        outbox_->frames.push_back({QtFuture::makeReadyFuture(), std::make_shared<QByteArray>(std::move(frame))});
    if (!outbox_->pumping)
        handOver(outbox_, transport_);
}

// Bounds the pieces held in memory: with four lanes, a fifth queued frame would make the sender
// wait. The local pointer keeps the outbox alive if the channel goes meanwhile.
QCoro::Task<> TransferChannel::roomInOutbox()
{
    const std::shared_ptr<Outbox> outbox = outbox_;
    while (qsizetype(outbox->frames.size()) > CipherLanes::kLanes && !outbox->failure) {
        QFuture<void> changed = outbox->changed();
        co_await changed;
    }
    if (outbox->failure)
        std::rethrow_exception(outbox->failure);
}

// Waits for the pump and not for an empty queue, since a batch leaves the queue before the
// transport has taken it.
QCoro::Task<> TransferChannel::outboxEmptied()
{
    const std::shared_ptr<Outbox> outbox = outbox_;
    while (outbox->pumping) {
        QFuture<void> changed = outbox->changed();
        co_await changed;
    }
    if (outbox->failure)
        std::rethrow_exception(outbox->failure);
}

QCoro::Task<> TransferChannel::handOver(std::shared_ptr<Outbox> outbox, FrameTransport& transport)
{
    outbox->pumping = true;
    while (!outbox->frames.empty() && !outbox->abandoned) {
        try {
            QFuture<void> sealed = outbox->frames.front().sealed;
            co_await sealed;
            // A seal that failed fails here, as the transport's refusal would.
            sealed.waitForFinished();
            // The channel may have been destroyed during the await.
            if (outbox->abandoned)
                break;
            // Every frame sealed by now goes in one hand-over.
            QList<QByteArray> batch;
            // Stops at the first frame still being sealed: with 5 and 6 ready, 7 under way and 8
            // ready, only 5 and 6 go.
            while (!outbox->frames.empty() && outbox->frames.front().sealed.isFinished()) {
                batch.append(std::move(*outbox->frames.front().frame));
                outbox->frames.pop_front();
            }
            // The sender seals its next pieces while these go out.
            outbox->wake();
            co_await transport.sendFrames(std::move(batch));
        } catch (...) {
            // Nobody awaits the pump, so the failure is kept for the senders. Clearing the queue
            // ends the loop, and nothing is sent after a gap.
            outbox->failure = std::current_exception();
            outbox->frames.clear();
        }
        outbox->wake();
    }
    outbox->pumping = false;
    outbox->wake();
}

// A damaged frame still uses up its number, because the sender counted it: if frame 7 fails, the
// next one is checked as 8.
void TransferChannel::damage(const QString& line)
{
    ++damaged_;
    if (damaged_ <= kLoggedDamage)
        transferLog(line);
    ++received_;
}

// Starts one read whose result waits for `receive`; until it is taken, further calls do nothing
// and their callback is dropped. If a frame is already queued, `arrived` may run before this
// returns.
void TransferChannel::readAhead(std::function<void()> arrived)
{
    if (ahead_)
        return;
    ahead_ = std::make_shared<Ahead>();
    ahead_->arrived = std::move(arrived);
    readInto(*this, ahead_);
}

QCoro::Task<> TransferChannel::readInto(TransferChannel& channel, std::shared_ptr<Ahead> ahead)
{
    try {
        ahead->message = co_await channel.readMessage();
    } catch (...) {
        ahead->failure = std::current_exception();
    }
    // Set before the callback, so that `hasReady` and `throwIfPeerEnded` already see the result
    // from inside it.
    ahead->done = true;
    if (ahead->arrived)
        ahead->arrived();
    if (std::shared_ptr<QPromise<void>> taker = std::exchange(ahead->taker, nullptr))
        taker->finish();
}

// Looks at the read-ahead result without taking it, so a sender can notice a cancel or a lost
// connection between pieces. A damaged frame does not throw here.
void TransferChannel::throwIfPeerEnded() const
{
    if (!ahead_ || !ahead_->done)
        return;
    if (ahead_->failure)
        std::rethrow_exception(ahead_->failure);
    if (ahead_->message && ahead_->message->kind == Kind::cancel)
        throw Failure::cancelled();
}

// Waits for the pump, the transport read and the read ahead, in that order. The read ahead works
// on the channel itself, so await this before destroying the channel. A pending read ends only
// when something arrives or the transport fails.
QCoro::Task<> TransferChannel::settle()
{
    const std::shared_ptr<Outbox> outbox = outbox_;
    while (outbox->pumping) {
        QFuture<void> changed = outbox->changed();
        co_await changed;
    }
    const std::shared_ptr<Inbox> inbox = inbox_;
    while (inbox->reading) {
        QFuture<void> landed = inbox->changed();
        co_await landed;
    }
    const std::shared_ptr<Ahead> ahead = ahead_;
    if (!ahead || ahead->done)
        co_return;
    ahead->taker = std::make_shared<QPromise<void>>();
    ahead->taker->start();
    QFuture<void> read = ahead->taker->future();
    co_await read;
}

// Returns nothing for a damaged frame, after which reading can go on; a lost connection throws.
QCoro::Task<std::optional<TransferChannel::Message>> TransferChannel::receive()
{
    if (!ahead_)
        co_return co_await readMessage();
    const std::shared_ptr<Ahead> ahead = std::exchange(ahead_, nullptr);
    if (!ahead->done) {
        ahead->taker = std::make_shared<QPromise<void>>();
        ahead->taker->start();
        QFuture<void> read = ahead->taker->future();
        co_await read;
    }
    if (ahead->failure)
        std::rethrow_exception(ahead->failure);
    co_return std::move(ahead->message);
}

// With a read ahead only its result counts, as `receive` hands that out first. A queued frame may
// still be on its lane, so `receive` can wait briefly even after true.
bool TransferChannel::hasReady() const
{
    if (ahead_)
        return ahead_->done;
    return !frames_.empty();
}

// Queues a batch in order and starts opening the large frames that carry the number expected of
// them. The rest stay sealed, and `readMessage` judges them when taken. Returns whether the lanes
// got work.
bool TransferChannel::arrive(QList<QByteArray> frames)
{
    using Opening = Arrived::Opening;
    std::array<std::vector<std::shared_ptr<Opening>>, CipherLanes::kLanes> lanes;
    std::vector<std::pair<Arrived*, int>> waiting; // queued frames and the lane that opens each
    for (QByteArray& frame : frames) {
        // Every queued frame will use up one number: with 10 received and 3 queued, the next is
        // number 13.
        const quint64 number = received_ + quint64(frames_.size());
        const std::optional<Kind> kind = frame.isEmpty() ? std::nullopt : kindOf(quint8(frame[0]));
        const bool loggedKind = kind && isLoggedKind(*kind);
        // A logged frame's sum is of the frame as it came: it is opened
        // when taken.
        const bool logged = loggedKind && receivedLogged_ + loggedAhead_ < kLoggedPieces;
        // `receivedLogged_` rises only when a frame is taken, so queued ones are counted here:
        // with 1 logged and 2 queued, the next frame is past the limit of 3.
        if (loggedKind)
            ++loggedAhead_;
        const TransferCrypto::Nonce expected = nonce(number);
        const bool early = receiveKey_ && kind && !logged && frame.size() >= kLaneBytes
                           && std::memcmp(frame.constData() + 1, expected.data(), expected.size()) == 0;
        queuedBytes_ += frame.size();
        // `waiting` keeps a pointer to this element, so the queue's type must not move its
        // elements when more are appended.
        Arrived& arrived = frames_.emplace_back();
        if (!early) {
            arrived.frame = std::move(frame);
            continue;
        }
        const int lane = int(waiting.size() % CipherLanes::kLanes);
        arrived.opening = std::make_shared<Opening>(Opening{std::move(frame), false});
        lanes[size_t(lane)].push_back(arrived.opening);
        waiting.emplace_back(&arrived, lane);
    }
    // Each lane opens its frames in order; a frame's message waits for its
    // lane's whole job.
    std::array<QFuture<void>, CipherLanes::kLanes> opened;
    // Lanes are filled from 0 up, so two waiting frames leave work on lanes 0 and 1 only.
    for (int lane = 0; lane < CipherLanes::kLanes && size_t(lane) < waiting.size(); ++lane) {
        opened[size_t(lane)] = receiveLanes_->run(lane, [openings = std::move(lanes[size_t(lane)])](TransferCrypto& crypto) {
            for (const std::shared_ptr<Opening>& opening : openings) {
                QByteArray& frame = opening->frame;
                TransferCrypto::Nonce number;
                std::memcpy(number.data(), frame.constData() + 1, number.size());
                opening->intact = crypto.openInPlace(number, QByteArrayView(frame).first(1),
                                                     frame.data() + kHeaderBytes, frame.size() - kHeaderBytes);
            }
        });
    }
    for (const auto& [arrived, lane] : waiting)
        arrived->opened = opened[size_t(lane)];
    return !waiting.empty();
}

// Allows one transport read at a time. The flag is set first because the read may land before
// `fetchInto` returns.
void TransferChannel::fetch()
{
    if (inbox_->reading)
        return;
    inbox_->reading = true;
    fetchInto(transport_, inbox_);
}

QCoro::Task<> TransferChannel::fetchInto(FrameTransport& transport, std::shared_ptr<Inbox> inbox)
{
    QList<QByteArray> frames;
    std::exception_ptr failure;
    try {
        frames = co_await transport.readFrames();
        if (frames.isEmpty())
            throw Failure::closed();
    } catch (...) {
        failure = std::current_exception();
    }
    // Cleared before `land`, which may start the next read; the waiters are woken last, once the
    // frames are queued.
    inbox->reading = false;
    if (TransferChannel* const channel = inbox->channel)
        channel->land(std::move(frames), failure);
    inbox->wake();
}

// A failure is stored and not thrown, so frames that arrived before it are still delivered.
void TransferChannel::land(QList<QByteArray> frames, std::exception_ptr failure)
{
    if (failure) {
        inbox_->failure = failure;
        streaming_ = false;
        return;
    }
    // Pieces keep coming while these are opened: the next batch is asked
    // for now, so it is on the lanes when these are taken.
    streaming_ = arrive(std::move(frames));
    readOnIfStreaming();
}

// Reads on unasked only while the last batch gave the lanes work and the queue is below its limit.
// One batch may overshoot that limit.
void TransferChannel::readOnIfStreaming()
{
    if (streaming_ && queuedBytes_ < kReadAheadBytes && !inbox_->failure)
        fetch();
}

// Takes the oldest queued frame, fetching when there is none, and checks kind, length, number and
// seal in turn. Only one reader may run at a time, since the front frame stays queued across an
// await.
QCoro::Task<std::optional<TransferChannel::Message>> TransferChannel::readMessage()
{
    const std::shared_ptr<Inbox> inbox = inbox_;
    while (frames_.empty()) {
        if (std::exception_ptr failure = std::exchange(inbox->failure, nullptr))
            std::rethrow_exception(failure);
        // A read may land at once, and start the next before it returns:
        // what landed is taken without waiting for that one.
        fetch();
        if (frames_.empty() && inbox->reading) {
            QFuture<void> landed = inbox->changed();
            co_await landed;
        }
    }
    // The frame stays queued while its lane opens it, so what lands
    // meanwhile is numbered after it.
    if (frames_.front().opening) {
        QFuture<void> opened = frames_.front().opened;
        co_await opened;
    }
    Arrived arrived = std::move(frames_.front());
    frames_.pop_front();
    // Opening in place leaves the frame's size unchanged, so this takes off what `arrive` added;
    // it must come before the bytes are moved out.
    queuedBytes_ -= arrived.opening ? arrived.opening->frame.size() : arrived.frame.size();
    readOnIfStreaming();
    QByteArray frame = arrived.opening ? std::move(arrived.opening->frame) : std::move(arrived.frame);
    const std::optional<Kind> kind = frame.isEmpty() ? std::nullopt : kindOf(quint8(frame[0]));
    if (kind && isLoggedKind(*kind))
        --loggedAhead_;
    if (!receiveKey_) {
        // Without a key an unknown kind ends the exchange; with one it is counted as damage and
        // skipped.
        if (!kind)
            throw Failure::protocolError(QStringLiteral("unknown frame"));
        frame.remove(0, 1);
        co_return Message{*kind, std::move(frame)};
    }
    const quint64 number = received_;
    if (!kind) {
        damage(QStringLiteral("frame in #%1: unknown kind, %2 B").arg(number).arg(frame.size()));
        co_return std::nullopt;
    }
    const QString name = nameOf(*kind);
    const QByteArrayView body = QByteArrayView(frame).sliced(1);
    if (isLoggedKind(*kind) && receivedLogged_ < kLoggedPieces) {
        ++receivedLogged_;
        transferLog(QStringLiteral("frame in #%1 %2 %3 B, sum %4").arg(number).arg(name).arg(frame.size()).arg(frameSum(frame)));
    }
    // Keeps the nonce comparison and the tag removal below within the frame; an empty payload has
    // exactly this length and passes.
    if (body.size() < TransferCrypto::kNonceBytes + TransferCrypto::kTagBytes) {
        damage(QStringLiteral("frame in #%1 %2: too short, %3 B").arg(number).arg(name).arg(frame.size()));
        co_return std::nullopt;
    }
    const TransferCrypto::Nonce expected = nonce(number);
    // A repeated, skipped or reordered frame fails here, before its seal is tried. The number it
    // carries is only logged, never adopted.
    if (std::memcmp(body.data(), expected.data(), expected.size()) != 0) {
        const quint64 carried = qFromBigEndian<quint64>(body.data() + 4);
        damage(QStringLiteral("frame in #%1 %2: out of order, number %3").arg(number).arg(name).arg(carried));
        co_return std::nullopt;
    }
    const bool intact = arrived.opening ? arrived.opening->intact
                                        : receiveKey_->openInPlace(expected, QByteArrayView(frame).first(1),
                                                                   frame.data() + kHeaderBytes,
                                                                   frame.size() - kHeaderBytes);
    if (!intact) {
        damage(QStringLiteral("frame in #%1 %2: seal check failed, %3 B").arg(number).arg(name).arg(frame.size()));
        co_return std::nullopt;
    }
    // Together with `damage`, this advances the count exactly once for each frame judged under a
    // key.
    ++received_;
    // Both ends go without moving the payload's bytes.
    frame.truncate(frame.size() - TransferCrypto::kTagBytes);
    frame.remove(0, kHeaderBytes);
    co_return Message{*kind, std::move(frame)};
}

// For steps that allow a single answer: here a damaged frame is fatal. Cancel is tested before the
// kind, so the peer's cancel is not reported as a protocol error.
QCoro::Task<QByteArray> TransferChannel::expect(Kind kind)
{
    std::optional<Message> message = co_await receive();
    if (!message)
        throw Failure::protocolError(QStringLiteral("a frame failed its integrity check"));
    if (message->kind == Kind::cancel)
        throw Failure::cancelled();
    if (message->kind != kind)
        throw Failure::protocolError(QStringLiteral("expected %1, got %2").arg(nameOf(kind), nameOf(message->kind)));
    co_return std::move(message->payload);
}

} // namespace tarnwick::DirectTransfer
