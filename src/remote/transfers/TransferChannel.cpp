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

bool isLoggedKind(TransferChannel::Kind kind)
{
    return kind == TransferChannel::Kind::offer || kind == TransferChannel::Kind::chunk;
}

} // namespace

void TransferChannel::setSendKey(QByteArrayView key)
{
    sendKey_ = std::make_unique<TransferCrypto>(key);
}

void TransferChannel::setReceiveKey(QByteArrayView key)
{
    receiveKey_ = std::make_unique<TransferCrypto>(key);
}

std::optional<TransferChannel::Kind> TransferChannel::kindOf(quint8 byte)
{
    if (byte < quint8(Kind::hello1) || byte > quint8(Kind::resend))
        return std::nullopt;
    return Kind(byte);
}

QString TransferChannel::nameOf(Kind kind)
{
    static const char* const names[] = {"hello1", "hello2", "hello3", "verdict", "offer",  "answer",
                                        "chunk",  "fileEnd", "done",  "ack",     "cancel", "resend"};
    return QString::fromLatin1(names[quint8(kind) - 1]);
}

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

QByteArray TransferChannel::frameOf(Kind kind, const QByteArray& payload)
{
    QByteArray frame;
    if (sendKey_) {
        const TransferCrypto::Nonce number = nonce(sent_);
        frame.resize(1 + TransferCrypto::kNonceBytes + payload.size() + TransferCrypto::kTagBytes);
        frame[0] = char(kind);
        std::memcpy(frame.data() + 1, number.data(), number.size());
        sendKey_->seal(number, frame.first(1), payload, frame.data() + 1 + TransferCrypto::kNonceBytes);
        ++sent_;
        if (isLoggedKind(kind) && sentLogged_ < kLoggedPieces) {
            ++sentLogged_;
            transferLog(QStringLiteral("frame out #%1 %2 %3 B, sum %4")
                            .arg(sent_ - 1)
                            .arg(nameOf(kind))
                            .arg(frame.size())
                            .arg(frameSum(frame)));
        }
    } else {
        frame.reserve(1 + payload.size());
        frame.append(char(kind));
        frame.append(payload);
    }
    return frame;
}

QCoro::Task<> TransferChannel::send(Kind kind, QByteArray payload)
{
    QByteArray frame = frameOf(kind, payload);
    co_await transport_.sendFrame(std::move(frame));
}

QCoro::Task<> TransferChannel::sendAll(Kind kind, QList<QByteArray> payloads)
{
    QList<QByteArray> frames;
    frames.reserve(payloads.size());
    for (const QByteArray& payload : std::as_const(payloads))
        frames.append(frameOf(kind, payload));
    payloads.clear();
    co_await transport_.sendFrames(std::move(frames));
}

void TransferChannel::damage(const QString& line)
{
    ++damaged_;
    if (damaged_ <= kLoggedDamage)
        transferLog(line);
    ++received_;
}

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
    ahead->done = true;
    if (ahead->arrived)
        ahead->arrived();
    if (std::shared_ptr<QPromise<void>> taker = std::exchange(ahead->taker, nullptr))
        taker->finish();
}

void TransferChannel::throwIfPeerEnded() const
{
    if (!ahead_ || !ahead_->done)
        return;
    if (ahead_->failure)
        std::rethrow_exception(ahead_->failure);
    if (ahead_->message && ahead_->message->kind == Kind::cancel)
        throw Failure::cancelled();
}

QCoro::Task<> TransferChannel::settle()
{
    const std::shared_ptr<Ahead> ahead = ahead_;
    if (!ahead || ahead->done)
        co_return;
    ahead->taker = std::make_shared<QPromise<void>>();
    ahead->taker->start();
    QFuture<void> read = ahead->taker->future();
    co_await read;
}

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

bool TransferChannel::hasReady() const
{
    return ahead_ ? ahead_->done : !frames_.empty();
}

QCoro::Task<std::optional<TransferChannel::Message>> TransferChannel::readMessage()
{
    if (frames_.empty()) {
        QList<QByteArray> frames = co_await transport_.readFrames();
        for (QByteArray& read : frames)
            frames_.push_back(std::move(read));
        if (frames_.empty())
            throw Failure::closed();
    }
    const QByteArray frame = std::move(frames_.front());
    frames_.pop_front();
    const std::optional<Kind> kind = frame.isEmpty() ? std::nullopt : kindOf(quint8(frame[0]));
    if (!receiveKey_) {
        if (!kind)
            throw Failure::protocolError(QStringLiteral("unknown frame"));
        co_return Message{*kind, frame.sliced(1)};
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
    if (body.size() < TransferCrypto::kNonceBytes + TransferCrypto::kTagBytes) {
        damage(QStringLiteral("frame in #%1 %2: too short, %3 B").arg(number).arg(name).arg(frame.size()));
        co_return std::nullopt;
    }
    const TransferCrypto::Nonce expected = nonce(number);
    if (std::memcmp(body.data(), expected.data(), expected.size()) != 0) {
        const quint64 carried = qFromBigEndian<quint64>(body.data() + 4);
        damage(QStringLiteral("frame in #%1 %2: out of order, number %3").arg(number).arg(name).arg(carried));
        co_return std::nullopt;
    }
    std::optional<QByteArray> payload =
        receiveKey_->open(expected, QByteArrayView(frame).first(1), body.sliced(TransferCrypto::kNonceBytes));
    if (!payload) {
        damage(QStringLiteral("frame in #%1 %2: seal check failed, %3 B").arg(number).arg(name).arg(frame.size()));
        co_return std::nullopt;
    }
    ++received_;
    co_return Message{*kind, std::move(*payload)};
}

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
