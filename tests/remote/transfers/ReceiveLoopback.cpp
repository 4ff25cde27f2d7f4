/*
 * Runs a real receiver against a sender that a test drives by hand, over a connected pair of
 * transports. startReceiver launches receiveFiles as a task, and settle records its outcome in
 * ending_; connect adds the sender's greeting, after which the send helpers pack payloads field by
 * field. What the receiver shows its user lands in offered and reports. Tests set acceptInto
 * before the offer, and ending() waits for the outcome before handing it over.
 */
#include "ReceiveLoopback.h"

#include "platform/files/NativePath.h"
#include "remote/transfers/IdentityKey.h"
#include "support/RunTask.h"

namespace tarnwick::DirectTransfer::test {

using tarnwick::test::runTask;

namespace {

// The flag done is set last, after saved or failure, so whoever sees it also finds the result.
// Only a Failure is caught; ending must outlive the task, which holds because ending_ is declared
// before running_.
QCoro::Task<> settle(QCoro::Task<QList<QUrl>> task, ReceiveEnding& ending)
{
    try {
        QList<QUrl> saved = co_await task;
        ending.saved = std::move(saved);
    } catch (const Failure& failure) {
        ending.failure = failure;
    }
    ending.done = true;
}

// Both sides know each other, so no code is compared.
bool known(const QString&, const QByteArray&)
{
    return true;
}

QCoro::Task<bool> neverAsked(QString, QString, QByteArray)
{
    co_return false;
}

} // namespace

QCoro::Task<> DamagingTransport::sendFrame(QByteArray frame)
{
    // The counter falls by one per frame: with damageNext at 2, two frames are spoiled and the
    // third passes unchanged. The frame must not be empty.
    if (damageNext > 0) {
        --damageNext;
        frame.back() = char(frame.back() ^ 0x01);
    }
    return inner_.sendFrame(std::move(frame));
}

QCoro::Task<> DamagingTransport::sendFrames(QList<QByteArray> frames)
{
    // While damage is pending the batch must not go straight to inner_, which would bypass the
    // counter and the flip in sendFrame.
    if (damageNext > 0)
        return FrameTransport::sendFrames(std::move(frames));
    return inner_.sendFrames(std::move(frames));
}

ReceiveHarness::ReceiveHarness() : pair(connectedPair(clock)) {}

ReceiveHarness::~ReceiveHarness()
{
    pair.client->close();
    pair.server->close();
    // A receiver still running must end before its channel goes.
    if (running_ && !ending_.done) {
        clock->advance(std::chrono::seconds(10));
        waitUntil([&] { return ending_.done; });
    }
}

void ReceiveHarness::startReceiver()
{
    Prompts prompts;
    prompts.isPaired = known;
    prompts.confirmCode = neverAsked;
    prompts.accept = [this](Offer offer, Peer) -> QCoro::Task<std::optional<QUrl>> {
        offered = std::move(offer);
        co_return acceptInto;
    };
    prompts.progress = [this](const Progress& progress) { reports.append(progress); };
    // Static, so the key is generated once per process and outlives every receiver task.
    static const Me me{QStringLiteral("Receiver"), IdentityKey::generate()};
    running_.emplace(settle(receiveFiles(receiver_, me, prompts, control, std::nullopt, clock), ending_));
}

void ReceiveHarness::connect()
{
    startReceiver();
    static const Me me{QStringLiteral("Sender"), IdentityKey::generate()};
    runTask(greetAsSender(sender, me, known, neverAsked, std::nullopt));
}

Answer ReceiveHarness::offer(const QList<FileEntry>& files)
{
    send(Kind::offer, offerJson({files}));
    const std::optional<Answer> answer = answerFromJson(expectNext(Kind::answer));
    EXPECT_TRUE(answer);
    return answer.value_or(Answer{});
}

void ReceiveHarness::send(Kind kind, const QByteArray& payload)
{
    runTask(sender.send(kind, payload));
}

void ReceiveHarness::chunk(int file, qint64 offset, const QByteArray& bytes, bool again)
{
    // The header takes 1 + 4 + 8 = 13 bytes: the repeat flag, the file number and the offset, with
    // the piece's bytes after it.
    send(Kind::chunk, packFields({{again ? 1 : 0, 1}, {quint64(file), 4}, {quint64(offset), 8}}, bytes));
}

void ReceiveHarness::wholeFiles(int first, const QList<QByteArray>& contents)
{
    QList<QByteArray> payloads;
    for (qsizetype at = 0; at < contents.size(); ++at)
        payloads.append(packFields({{0, 1}, {quint64(first + at), 4}, {0, 8}}, contents[at]));
    runTask(sender.sendAll(Kind::chunk, payloads));
}

void ReceiveHarness::done(quint32 number)
{
    send(Kind::done, packFields({{number, 4}}));
}

std::optional<TransferChannel::Message> ReceiveHarness::next()
{
    try {
        return runTask(sender.receive());
    } catch (const Failure&) {
        return std::nullopt;
    }
}

QByteArray ReceiveHarness::expectNext(Kind kind)
{
    const std::optional<TransferChannel::Message> message = next();
    if (!message) {
        ADD_FAILURE() << "no message, expected " << TransferChannel::nameOf(kind).toStdString();
        return {};
    }
    // A wrong kind is recorded as a test failure, but its payload is still returned and the test
    // goes on.
    EXPECT_EQ(message->kind, kind) << TransferChannel::nameOf(message->kind).toStdString();
    return message->payload;
}

const ReceiveEnding& ReceiveHarness::ending()
{
    EXPECT_TRUE(waitUntil([&] { return ending_.done; })) << "the receiver did not end";
    return ending_;
}

bool ReceiveHarness::waitForReports(qsizetype count)
{
    // The receiver's end also stops the wait, so a failed run is noticed early; the count is then
    // checked again, because ending alone is no success.
    return waitUntil([&] { return reports.size() >= count || ending_.done; }) && reports.size() >= count;
}

QByteArray ReceiveHarness::resend(const QList<std::tuple<int, qint64, qint64>>& asks)
{
    // A count of 2 bytes comes first, then 4 + 8 + 8 = 20 bytes per ask, so two asks make 42
    // bytes.
    QList<std::pair<quint64, int>> fields{{quint64(asks.size()), 2}};
    for (const auto& [file, start, end] : asks) {
        fields.append({quint64(file), 4});
        fields.append({quint64(start), 8});
        fields.append({quint64(end), 8});
    }
    return packFields(fields);
}

} // namespace tarnwick::DirectTransfer::test
