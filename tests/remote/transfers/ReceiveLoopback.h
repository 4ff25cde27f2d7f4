#pragma once

#include "TransferLoopback.h"

#include "platform/files/NativePath.h"
#include "remote/transfers/FilePayloads.h"
#include "remote/transfers/ReceiveFiles.h"
#include "remote/transfers/TransferChannel.h"
#include "remote/transfers/TransferFailure.h"
#include "support/ManualClock.h"
#include "support/UserXattrTest.h"

#include <QList>
#include <QUrl>

#include <memory>
#include <optional>
#include <tuple>

// The real receiver on 127.0.0.1 against a scripted sender: the real
// handshake, then offers, pieces, dones and damage as each test writes
// them, into the test's temporary folder.
namespace tarnwick::DirectTransfer::test {

// The sender's transport, which can spoil the next frames it sends: their
// last byte flipped, so the seal fails but the numbers stay in step.
class DamagingTransport : public FrameTransport {
public:
    explicit DamagingTransport(FrameTransport& inner) : inner_(inner) {}

    QCoro::Task<> start() override { return inner_.start(); }
    QCoro::Task<> sendFrame(QByteArray frame) override;
    // Undamaged batches go out as one, as the real sender's do.
    QCoro::Task<> sendFrames(QList<QByteArray> frames) override;
    QCoro::Task<QByteArray> readFrame() override { return inner_.readFrame(); }
    void close() override { inner_.close(); }

    int damageNext = 0;

private:
    FrameTransport& inner_;
};

struct ReceiveEnding {
    bool done = false;
    std::optional<QList<QUrl>> saved;
    std::optional<Failure> failure;
};

// One receiver and its scripted sender.
class ReceiveHarness {
public:
    using Kind = TransferChannel::Kind;

    ReceiveHarness();
    virtual ~ReceiveHarness();

    // Starts the receiver; it waits for the sender's greeting.
    void startReceiver();
    // Starts the receiver and greets it as the sender.
    void connect();
    // Sends the offer and reads the receiver's answer.
    Answer offer(const QList<FileEntry>& files);
    void send(Kind kind, const QByteArray& payload = {});
    void chunk(int file, qint64 offset, const QByteArray& bytes, bool again = false);
    // Whole files from `first` on, each one in-order piece, handed to the
    // transport in one go as the sender sends a batch.
    void wholeFiles(int first, const QList<QByteArray>& contents);
    void done(quint32 number = 1);
    // The receiver's next message; none when it was damaged or the
    // connection ended.
    std::optional<TransferChannel::Message> next();
    // The receiver's next message of `kind`, skipping none.
    QByteArray expectNext(Kind kind);
    // Closes the sender's end, as a sender does when it is through.
    void hangUp() { pair.client->close(); }
    // Waits for the receiver's end (5 s at most).
    const ReceiveEnding& ending();
    bool receiverEnded() const { return ending_.done; }
    // Waits until the receiver has reported `count` progress records.
    bool waitForReports(qsizetype count);

    // The resend payload for these asks.
    static QByteArray resend(const QList<std::tuple<int, qint64, qint64>>& asks);

    std::shared_ptr<tarnwick::test::ManualClock> clock = std::make_shared<tarnwick::test::ManualClock>();
    Control control;
    // The folder the user accepts into; none declines.
    std::optional<QUrl> acceptInto;
    // What the receiver showed its user, and how far it told it was.
    std::optional<Offer> offered;
    QList<Progress> reports;
    TransportPair pair;
    DamagingTransport damaging{*pair.client};
    TransferChannel sender{damaging};

private:
    TransferChannel receiver_{*pair.server};
    ReceiveEnding ending_;
    std::optional<QCoro::Task<>> running_;
};

// A harness that receives into the test's temporary folder.
class ReceiveTest : public tarnwick::test::UserXattrTest, public ReceiveHarness {
protected:
    ReceiveTest() { acceptInto = fileURL(temp.path()); }
};

} // namespace tarnwick::DirectTransfer::test
