/*
 * Runs FileDownload against a loopback HTTP server and checks both what reaches the caller and
 * what stays on disk. A test registers answers for paths on the fixture's server, aims a request
 * at the fixture's temp folder and runs the download to its end through runTask, either for the
 * returned file or, through failureOf, for the thrown Failure. The order counts: an answer has to
 * be registered before the download that asks for it, and registering a path again replaces what
 * later requests get. Progress reports gather in one list that successive downloads of a test
 * share.
 */
#include "platform/network/FileDownload.h"

#include "platform/files/NativePath.h"
#include "platform/network/RequestCancel.h"

#include "support/LoopbackHttpServer.h"
#include "support/RunTask.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <functional>

#include <unistd.h>

#include <gtest/gtest.h>

using namespace tarnwick;
using namespace tarnwick::test;
using namespace std::chrono_literals;

using Answer = LoopbackHttpServer::Answer;
using Case = FileDownload::Failure::Case;

namespace {

// gtest builds a new fixture for each test, so answers, recorded requests and reports do not carry
// over from one test to the next.
class FileDownloadTest : public TempFolderTest {
protected:
    LoopbackHttpServer server;
    // Bytes written and total expected, in the order reported; the total is -1 when the server
    // announces no length.
    QList<std::pair<qint64, qint64>> reports;

    // The path is appended as text, so callers bring the leading slash themselves.
    QUrl at(const QByteArray& path) const { return QUrl(server.base().toString() + QString::fromLatin1(path)); }

    FileDownload::Request request(const QByteArray& path) const
    {
        // Here idle is generous at two seconds; the table of failures shortens it so that its
        // silent server is given up sooner. Fields not named keep their defaults.
        return {.url = at(path), .folder = fileURL(temp.path()), .idle = 2s};
    }

    // A plain function that hands on the download's task. The progress callback keeps `this`, and
    // the cancel is passed as a pointer, so both have to live until runTask has finished with the
    // task.
    QCoro::Task<QUrl> fetch(FileDownload::Request request, RequestCancel* cancel = nullptr)
    {
        return FileDownload::download(std::move(request), [this](qint64 written, qint64 expected) {
            reports.append({written, expected});
        }, cancel);
    }

    std::optional<FileDownload::Failure> failureOf(FileDownload::Request request)
    {
        try {
            // The file's URL is dropped, since only a Failure matters here. Exceptions of other
            // types are not caught and fail the test.
            runTask(fetch(std::move(request)));
        } catch (const FileDownload::Failure& failure) {
            return failure;
        }
        // Nothing thrown means the download succeeded; callers assert on the optional before they
        // read the failure, as reading an empty one is undefined.
        return std::nullopt;
    }

    QStringList leftInFolder() const
    {
        // Hidden entries are listed too, so a partial file with a leading dot would be noticed.
        // Without the "." and ".." entries an empty folder gives an empty list.
        return QDir(temp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
};

// An answer of the given body with the fields `tune` sets.
Answer answering(const QByteArray& body, const std::function<void(Answer&)>& tune = {})
{
    Answer answer;
    answer.body = body;
    // An empty std::function tests false; calling it would throw std::bad_function_call.
    if (tune)
        tune(answer);
    return answer;
}

QByteArray contents(const QUrl& file)
{
    QFile read(localPath(file));
    // The marker keeps a file that cannot be opened from passing for an empty one.
    return read.open(QIODevice::ReadOnly) ? read.readAll() : QByteArray("<unreadable>");
}

TEST_F(FileDownloadTest, TheBodyLandsInANewFileOfTheFolderWithProgressAgainstTheAnnouncedLength)
{
    const QByteArray body(300000, 'm');
    server.answer("/ggml.bin", answering(body));
    const QUrl file = runTask(fetch(request("/ggml.bin")));
    EXPECT_EQ(contents(file), body);
    EXPECT_EQ(leftInFolder(), QStringList{file.fileName()}) << "one file, the one handed over";
    ASSERT_FALSE(reports.isEmpty());
    // How many reports come is left open. Only the last has to reach 300000 of 300000, while the
    // announced total must be right in each.
    EXPECT_EQ(reports.last(), std::make_pair(qint64(body.size()), qint64(body.size())));
    for (const auto& [written, expected] : reports)
        EXPECT_EQ(expected, body.size());
}

TEST_F(FileDownloadTest, WithoutALengthEveryReportSaysTheTotalIsUnknown)
{
    server.answer("/x.bin", answering(QByteArray(5000, 'z'), [](Answer& a) { a.announcesLength = false; }));
    const QUrl file = runTask(fetch(request("/x.bin")));
    EXPECT_EQ(contents(file).size(), 5000);
    ASSERT_FALSE(reports.isEmpty());
    for (const auto& [written, expected] : reports)
        EXPECT_EQ(expected, -1);
}

TEST_F(FileDownloadTest, RedirectsAreFollowedUpToFiveTimesForARequestWithoutHeaders)
{
    server.answer("/hub/model.bin", Answer::redirect(302, at("/cdn/1")));
    // Hops 1 to 4 lead on to 2 to 5. With the 302 from /hub/model.bin that makes five redirects,
    // and /cdn/5 gives the body.
    for (int hop = 1; hop < 5; ++hop)
        server.answer("/cdn/" + QByteArray::number(hop), Answer::redirect(307, at("/cdn/" + QByteArray::number(hop + 1))));
    server.answer("/cdn/5", answering("weights"));
    EXPECT_EQ(contents(runTask(fetch(request("/hub/model.bin")))), "weights");

    // A sixth is one too many.
    server.answer("/cdn/5", Answer::redirect(302, at("/cdn/6")));
    // A good answer waits here on purpose: a client that followed the sixth redirect would
    // succeed, and the missing failure would show it.
    server.answer("/cdn/6", answering("never"));
    const auto failure = failureOf(request("/hub/model.bin"));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind(), Case::redirect);
    EXPECT_TRUE(server.requests("/cdn/6").isEmpty());
    EXPECT_EQ(leftInFolder().size(), 1) << "only the first download's file";

    // A failure after a redirect names the file that was asked for.
    server.answer("/hub/weights.bin", Answer::redirect(302, at("/cdn/blob-4f2a")));
    // The failing address ends in blob-4f2a, so a message built from the final URL would not match
    // the one expected below.
    server.answer("/cdn/blob-4f2a", answering("gone", [](Answer& a) { a.status = 404; }));
    const auto gone = failureOf(request("/hub/weights.bin"));
    ASSERT_TRUE(gone);
    EXPECT_EQ(gone->message(), QStringLiteral("Could not download weights.bin (HTTP 404)."));
    EXPECT_EQ(leftInFolder().size(), 1);
}

TEST_F(FileDownloadTest, ARequestCarryingAKeyNeverFollowsARedirect)
{
    server.answer("/private.bin", Answer::redirect(302, at("/elsewhere")));
    server.answer("/elsewhere", answering("secret"));
    FileDownload::Request keyed = request("/private.bin");
    keyed.headers = {{"Authorization", "Bearer sk-secret"}};
    const auto failure = failureOf(keyed);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind(), Case::redirect);
    // Both the asked address and the redirect's target are on this one server, so the host in the
    // message may be either's.
    EXPECT_TRUE(failure->message().contains(QStringLiteral("127.0.0.1"))) << failure->message().toStdString();
    EXPECT_TRUE(server.requests("/elsewhere").isEmpty()) << "the key went nowhere else";
    EXPECT_TRUE(leftInFolder().isEmpty());
}

TEST_F(FileDownloadTest, EveryFailureEndsWithoutAFileLeftBehind)
{
    // Bodies have at most 4000 bytes, so a limit of 1 << 20 (1048576) never decides a case, while
    // 1000 does. The limit is tried with and without an announced length because without one the
    // size only shows as bytes are counted.
    const struct {
        const char* name;
        Answer answer;
        qint64 maxBytes;
        Case kind;
    } cases[] = {
        {"not found", answering("no such file", [](Answer& a) { a.status = 404; }), 1 << 20, Case::status},
        {"server error", answering(QByteArray(4000, 'e'), [](Answer& a) { a.status = 503; }), 1 << 20, Case::status},
        {"cut short", answering(QByteArray(4000, 'c'), [](Answer& a) { a.cut = true; }), 1 << 20, Case::network},
        {"announced too large", answering(QByteArray(4000, 'l')), 1000, Case::tooLarge},
        {"too large without a length", answering(QByteArray(4000, 'u'), [](Answer& a) { a.announcesLength = false; }),
         1000, Case::tooLarge},
        {"silent", Answer::silence(), 1 << 20, Case::timedOut},
        {"hung up", Answer::closing(), 1 << 20, Case::network},
    };
    for (const auto& each : cases) {
        server.answer("/f/ggml-large.bin", each.answer);
        FileDownload::Request asked = request("/f/ggml-large.bin");
        asked.maxBytes = each.maxBytes;
        // Below the fixture's two seconds, so the server that never answers costs half a second.
        asked.idle = 500ms;
        const auto failure = failureOf(asked);
        ASSERT_TRUE(failure) << each.name;
        EXPECT_EQ(failure->kind(), each.kind) << each.name;
        // Checked inside the loop, so that a leftover file is blamed on the case that made it.
        EXPECT_TRUE(leftInFolder().isEmpty()) << each.name;
    }
    server.answer("/f/ggml-large.bin", answering({}, [](Answer& a) { a.status = 404; }));
    const auto notFound = failureOf(request("/f/ggml-large.bin"));
    ASSERT_TRUE(notFound);
    // With an empty body the message reads as it does for a 404 with one: file name and status,
    // nothing from the answer.
    EXPECT_EQ(notFound->message(), QStringLiteral("Could not download ggml-large.bin (HTTP 404)."));
    EXPECT_EQ(notFound->httpStatus(), 404);
}

TEST_F(FileDownloadTest, AResumedDownloadKeepsWhatACutConnectionBroughtAndAsksOnlyForTheRest)
{
    // Bytes 0 to 5999 are 'a' and 6000 to 9999 are 'b', so a join at the wrong offset changes the
    // contents.
    QByteArray body(10000, 'a');
    body.replace(6000, 4000, QByteArray(4000, 'b'));
    FileDownload::Request asked = request("/model.safetensors");
    // A fixed name lets the second attempt find what the first one left.
    asked.name = QStringLiteral("model.safetensors.part");
    asked.resume = true;
    // Its length announced one byte more than it sends.
    server.answer("/model.safetensors", answering(body.left(6000), [](Answer& a) { a.cut = true; }));
    const auto cut = failureOf(asked);
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->kind(), Case::network);
    const QUrl part = fileURL(temp / QStringLiteral("model.safetensors.part"));
    const QByteArray kept = contents(part);
    EXPECT_EQ(kept, body.left(6000)) << "what came is kept for the next attempt";
    // There was no file to continue yet, so the first request asks for the whole.
    EXPECT_FALSE(server.requests("/model.safetensors").first().headers.contains("range"));

    // The rest, from exactly where the file ends.
    const QByteArray start = QByteArray::number(kept.size());
    server.answer("/model.safetensors", answering(body.mid(kept.size()), [&](Answer& a) {
        a.status = 206;
        a.reason = "Partial Content";
        a.headers = {{"Content-Range", "bytes " + start + "-9999/10000"}};
    }));
    // Without this the first attempt's reports would satisfy the check for an empty list below.
    reports.clear();
    EXPECT_EQ(runTask(fetch(asked)), part);
    EXPECT_EQ(contents(part), body);
    EXPECT_EQ(server.requests("/model.safetensors").last().headers.value("range"), "bytes=" + start + "-");
    ASSERT_FALSE(reports.isEmpty());
    // Counting only this transfer would end at 4000.
    EXPECT_EQ(reports.last(), std::make_pair(qint64(10000), qint64(10000))) << "counted from the file's start";
}

TEST_F(FileDownloadTest, AResumedDownloadThatGetsTheWholeFileOrARangeThatFitsNothingWritesItFromItsStart)
{
    const QByteArray body = "the whole file, as the server has it";
    const struct {
        const char* name;
        // Given out one per request. The 416 case needs two: the refused range, then a second
        // request that brings the whole file.
        QList<Answer> answers;
    } cases[] = {
        {"a server that ignores ranges", {answering(body)}},
        {"a range past the file", {answering({}, [](Answer& a) { a.status = 416; a.reason = "Range Not Satisfiable"; }),
                                   answering(body)}},
    };
    for (const auto& each : cases) {
        // This text has 49 bytes and the new body 36, so writing from the start without truncating
        // would leave 13 old bytes at the end.
        temp.file(QStringLiteral("tokenizer.json.part"), "an older, longer start of something else entirely");
        server.answerInTurn("/tokenizer.json", each.answers);
        FileDownload::Request asked = request("/tokenizer.json");
        asked.name = QStringLiteral("tokenizer.json.part");
        asked.resume = true;
        EXPECT_EQ(contents(runTask(fetch(asked))), body) << each.name;
    }
    // A 206 that starts elsewhere is no continuation.
    temp.file(QStringLiteral("tokenizer.json.part"), "12345");
    server.answer("/tokenizer.json", answering("xyz", [](Answer& a) {
        a.status = 206;
        a.headers = {{"Content-Range", "bytes 2-4/5"}};
    }));
    FileDownload::Request asked = request("/tokenizer.json");
    asked.name = QStringLiteral("tokenizer.json.part");
    asked.resume = true;
    const auto elsewhere = failureOf(asked);
    ASSERT_TRUE(elsewhere);
    // The refused answer leaves the kept start as it was, unlike the failures of downloads without
    // resume, which leave no file.
    EXPECT_EQ(contents(fileURL(temp / QStringLiteral("tokenizer.json.part"))), "12345");
}

TEST_F(FileDownloadTest, ACancelDuringTheTransferEndsItQuietlyAndRemovesThePartialFile)
{
    // The pace stretches the transfer so that it is still running when the cancel comes after 300
    // ms.
    server.answer("/slow.bin", answering(QByteArray(2000, 's'), [](Answer& a) { a.pace = 5ms; }));
    RequestCancel cancel;
    // The timer fires from the event loop, so the cancel arrives while runTask waits for the
    // download.
    QTimer::singleShot(300ms, &cancel, &RequestCancel::cancel);
    EXPECT_THROW(runTask(fetch(request("/slow.bin"), &cancel)), RequestCancelled);
    EXPECT_FALSE(reports.isEmpty()) << "the transfer had begun";
    EXPECT_TRUE(leftInFolder().isEmpty());
}

TEST_F(FileDownloadTest, ThePartialFileIsNeverMadeOverWhatTheFolderHolds)
{
    // The folder already holds the name that the URL ends in, so cleaning up after the 500 must
    // not take this file for the download's own.
    temp.file(QStringLiteral("ggml-large-v3-turbo-q5_0.bin"), "working model");
    server.answer("/ggml-large-v3-turbo-q5_0.bin", answering("oops", [](Answer& a) { a.status = 500; }));
    EXPECT_TRUE(failureOf(request("/ggml-large-v3-turbo-q5_0.bin")));
    EXPECT_EQ(leftInFolder(), QStringList{QStringLiteral("ggml-large-v3-turbo-q5_0.bin")});
    EXPECT_EQ(contents(fileURL(temp / QStringLiteral("ggml-large-v3-turbo-q5_0.bin"))), "working model");
}

TEST_F(FileDownloadTest, ANamedFileIsMadeUnderThatNameOnlyWhereNothingHoldsIt)
{
    server.answer("/model.zip", answering("weights", [](Answer&) {}));
    FileDownload::Request named = request("/model.zip");
    named.name = QStringLiteral("mc-model-1");
    EXPECT_EQ(runTask(fetch(named)), fileURL(temp / QStringLiteral("mc-model-1")));
    EXPECT_EQ(contents(fileURL(temp / QStringLiteral("mc-model-1"))), "weights");

    // Taken (a dangling link too), or no plain name: refused, nothing touched.
    ::symlink("nowhere", QFile::encodeName(temp / QStringLiteral("mc-model-2")).constData());
    // The first name is the file just downloaded. The second is a link to nothing, for which a
    // check that follows links would find no file. The last two lead out of the folder.
    for (const char* name : {"mc-model-1", "mc-model-2", "../outside", ".."}) {
        named.name = QString::fromLatin1(name);
        const std::optional<FileDownload::Failure> refused = failureOf(named);
        ASSERT_TRUE(refused) << name;
        EXPECT_EQ(refused->kind(), Case::disk) << name;
    }
    EXPECT_EQ(contents(fileURL(temp / QStringLiteral("mc-model-1"))), "weights");
    // Still a link: it was neither replaced nor written through.
    EXPECT_TRUE(QFileInfo(temp / QStringLiteral("mc-model-2")).isSymLink());
    EXPECT_EQ(leftInFolder().filter(QStringLiteral("tarnwick-download")), QStringList());
    // The path resolves to a sibling of the temp folder, where "../outside" would have landed.
    EXPECT_FALSE(QFileInfo::exists(temp / QStringLiteral("../outside")));
}

} // namespace
