#pragma once

#include "remote/transfers/CipherLanes.h"
#include "remote/transfers/FrameTransport.h"
#include "remote/transfers/TransferCrypto.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <QPromise>

#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// Typed messages over a frame transport: a kind byte and a payload, in
// plain until the handshake sets the keys, then sealed with
// ChaCha20-Poly1305 per direction, the nonce being the message's number in
// that direction and the kind byte its associated data.
//
// Contract:
// - In sealed mode a frame that fails a check (unknown kind, too short,
//   wrong number, failed seal) is counted in `damaged`, logged while
//   `damaged` is at most 20, and skipped: `receive` returns nothing. Every
//   frame read takes the next number, so one damaged frame does not shift
//   the numbers expected after it; a replayed frame never opens.
// - In plain mode an unknown kind fails with `protocolError`.
// - The transport outlives the channel. One coroutine sends and one reads
//   at a time; the keys are set before either starts.
// - Frames are read from the transport in batches of what has arrived;
//   each is checked, counted and logged only when its message is taken, so
//   damage is counted in step with the messages received. Large frames of
//   a batch are opened in place beside each other on the cipher lanes as
//   soon as they arrive, the first three logged pieces excepted (their sums
//   are of the frames as sent). While a batch held such frames the
//   transport is read on, each batch going to the lanes as it lands, until
//   kReadAheadBytes of frames wait to be taken; otherwise it is read only
//   when nothing waits. `sendAll` seals its large messages beside each
//   other on the lanes and hands the batch to the transport at once.
// - Frames reach the transport in their numbers' order, through an outbox:
//   a large chunk's `send` returns once its frame is being sealed on a lane
//   behind at most four others not yet handed over, so the sealing of
//   the next pieces overlaps; every other send (and `sendAll`) returns once
//   its frames and all before them are with the transport, so a close that
//   follows a cancel, a done or an ack never overtakes it. A hand-over that
//   fails drops what waits in the outbox and fails every send from then on.
//   A number, once given to a
//   frame, is never given again, whatever becomes of the frame.
namespace tarnwick::DirectTransfer {

class TransferChannel {
public:
    enum class Kind : quint8 {
        hello1 = 1,
        hello2,
        hello3,
        verdict,
        offer,
        answer,
        chunk,
        fileEnd,
        done,
        ack,
        cancel,
        resend,
    };
    struct Message {
        Kind kind;
        QByteArray payload;
    };

    // How many damaged frames are logged at most.
    static constexpr int kLoggedDamage = 20;
    // The frames read ahead of the taker stop at this many bytes: enough to
    // keep every lane busy while the next batch comes, and a bound on what
    // a slow taker holds.
    static constexpr qsizetype kReadAheadBytes = 4 << 20;

    explicit TransferChannel(FrameTransport& transport) : transport_(transport) { inbox_->channel = this; }
    ~TransferChannel();
    TransferChannel(const TransferChannel&) = delete;
    TransferChannel& operator=(const TransferChannel&) = delete;

    FrameTransport& transport() { return transport_; }

    // Set once by the handshake; from then on the direction is sealed and
    // numbered from 0.
    void setSendKey(QByteArrayView key);
    void setReceiveKey(QByteArrayView key);

    QCoro::Task<> send(Kind kind, QByteArray payload);
    // The messages in order, as by one `send` after another; one message
    // goes exactly as `send` sends it.
    QCoro::Task<> sendAll(Kind kind, QList<QByteArray> payloads);
    // The next message; none when the frame was damaged (sealed mode only).
    QCoro::Task<std::optional<Message>> receive();
    // The payload of the next message, which must be of `kind`: a `cancel`
    // fails with `cancelled`, a damaged frame or another kind with
    // `protocolError`.
    QCoro::Task<QByteArray> expect(Kind kind);
    // Whether the next `receive` returns without waiting for the peer: its
    // frame has arrived already.
    bool hasReady() const;

    // Starts reading the next message while the run waits on something
    // else (its user's answer), so the peer's cancel or close is seen at
    // once; `arrived` is called when the read ends. The next `receive`
    // (or `expect`) takes what it read. Nothing when a read-ahead is open.
    void readAhead(std::function<void()> arrived);
    // Throws what ends the run if the read-ahead ended with it: the
    // peer's `cancel` as `cancelled`, a failed read as its failure. Any
    // other message stays for the next `receive`.
    void throwIfPeerEnded() const;
    // Returns once no read-ahead is open and the outbox has handed over or
    // dropped everything: after the transport is closed, before the channel
    // goes.
    QCoro::Task<> settle();

    quint64 sent() const { return sent_; }
    quint64 received() const { return received_; }
    int damaged() const { return damaged_; }

    static std::optional<Kind> kindOf(quint8 byte);
    static QString nameOf(Kind kind);
    // Four zero bytes, then `number` as 8 bytes, most significant first.
    static TransferCrypto::Nonce nonce(quint64 number);
    // The first 4 bytes of the frame's SHA-256 in lowercase hex, for logs.
    static QString frameSum(QByteArrayView frame);
    // The SHA-256 of the parts one after another: 64 hex digits, or in the
    // short form the six-digit comparison code ("419 896").
    static QString handshakeDigest(const QList<QByteArray>& parts, bool shortForm);
    // The comparison code of a digest's first 4 bytes.
    static QString comparisonCode(QByteArrayView digest);

private:
    struct Ahead {
        bool done = false;
        std::optional<Message> message;
        std::exception_ptr failure;
        std::function<void()> arrived;
        std::shared_ptr<QPromise<void>> taker;
    };

    // A frame read, with its opening on a lane when one was started.
    struct Arrived {
        struct Opening {
            QByteArray frame;
            bool intact = false;
        };
        QByteArray frame; // when not opened on a lane
        std::shared_ptr<Opening> opening;
        QFuture<void> opened;
    };

    // The coroutines waiting for a change of a shared state.
    struct Waiters {
        std::vector<std::shared_ptr<QPromise<void>>> waiting;
        void wake();
        QFuture<void> changed();
    };

    // The frames on their way to the transport, in order, and the one
    // coroutine that hands them over. Shared with that coroutine, which
    // stops touching the transport once the channel has gone.
    struct Outbox : Waiters {
        struct Outgoing {
            QFuture<void> sealed;
            std::shared_ptr<QByteArray> frame;
        };
        std::deque<Outgoing> frames; // not yet handed over
        bool pumping = false;        // a hand-over is under way or due
        bool abandoned = false;      // the channel has gone
        std::exception_ptr failure;
    };

    // The one read from the transport under way, shared with it: it outlives
    // a channel that goes, and then hands nothing over.
    struct Inbox : Waiters {
        TransferChannel* channel = nullptr; // none once the channel has gone
        bool reading = false;
        std::exception_ptr failure; // of the last read, for the next take that finds nothing
    };
    // Starts a read of the transport's next batch unless one is under way.
    void fetch();
    static QCoro::Task<> fetchInto(FrameTransport& transport, std::shared_ptr<Inbox> inbox);
    // A batch read, or the read's failure: queued, and read on from while
    // large frames stream in and few wait.
    void land(QList<QByteArray> frames, std::exception_ptr failure);
    void readOnIfStreaming();

    void damage(const QString& line);
    // Queues frames for the transport, starting the hand-over if idle.
    void post(QList<QByteArray> frames);
    // Queues a large chunk, sealed on the next lane.
    void postSealing(Kind kind, QByteArray payload);
    // Returns once at most kInFlight frames wait; throws the hand-over's
    // failure.
    QCoro::Task<> roomInOutbox();
    // Returns once everything queued is with the transport; throws the
    // hand-over's failure.
    QCoro::Task<> outboxEmptied();
    static QCoro::Task<> handOver(std::shared_ptr<Outbox> outbox, FrameTransport& transport);
    // The frames of the payloads, sealed and numbered in order when the
    // direction is sealed.
    QCoro::Task<> framesOf(Kind kind, const QList<QByteArray>& payloads, QList<QByteArray>& frames);
    // Queues frames just read, starting the lanes on the large ones;
    // whether any went to the lanes.
    bool arrive(QList<QByteArray> frames);
    QCoro::Task<std::optional<Message>> readMessage();
    static QCoro::Task<> readInto(TransferChannel& channel, std::shared_ptr<Ahead> ahead);

    FrameTransport& transport_;
    std::unique_ptr<TransferCrypto> sendKey_;
    std::unique_ptr<TransferCrypto> receiveKey_;
    std::unique_ptr<CipherLanes> sendLanes_;
    std::unique_ptr<CipherLanes> receiveLanes_;
    std::shared_ptr<Outbox> outbox_ = std::make_shared<Outbox>();
    int nextLane_ = 0;
    quint64 sent_ = 0;
    quint64 received_ = 0;
    int sentLogged_ = 0;
    int receivedLogged_ = 0;
    int damaged_ = 0;
    std::shared_ptr<Ahead> ahead_;
    std::deque<Arrived> frames_; // read from the transport, not yet taken
    qsizetype queuedBytes_ = 0;  // of frames_
    std::shared_ptr<Inbox> inbox_ = std::make_shared<Inbox>();
    bool streaming_ = false;     // the last batch read went to the lanes
    int loggedAhead_ = 0;        // of frames_, those whose kind is logged
};

} // namespace tarnwick::DirectTransfer
