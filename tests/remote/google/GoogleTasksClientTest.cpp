/*
 * Checks how requests to Google Tasks are built and how its replies are read back. The first tests
 * call the static functions on literal text. The fixture further down sends the built addresses
 * through a signed-in session to a local server, whose address reaches root() through the
 * settings. A reply goes through check() before the parsers see it, and a list's pages are joined
 * before treeOrdered() runs. Errors travel as a thrown Failure, compared by kind and exact text.
 */
#include "remote/google/GoogleTasksAPI.h"

#include "remote/google/GoogleSignedIn.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::test {
namespace {

using Failure = GoogleTasksAPI::Failure;
using Kind = GoogleTasksAPI::Failure::Kind;
using Answer = LoopbackHttpServer::Answer;

const QUrl kRoot(u"https://tasks.googleapis.com/tasks/v1"_s);

// Gives the encoded form, because toString() would by default show %20 as a space and hide a
// missing escape.
QString encodedURL(const QUrl& url)
{
    return QString::fromLatin1(url.toEncoded());
}

// A task of a reply with only the fields the case is about.
GoogleTask task(const QString& id, const std::optional<QString>& parent = std::nullopt, int depth = 0)
{
    GoogleTask made{.id = id, .title = id};
    made.parent = parent;
    made.depth = depth;
    return made;
}

TEST(GoogleTasksClient, AddressesEncodeIdsAndTokensOutsideLettersDigitsAndDashDotUnderscoreTilde)
{
    EXPECT_EQ(encodedURL(GoogleTasksAPI::tasksURL(kRoot, u"My list"_s)),
              u"https://tasks.googleapis.com/tasks/v1/lists/My%20list/tasks?showCompleted=true&showHidden=true"
              "&maxResults=100"_s);
    // The slash, plus and equals sign of the token become %2F, %2B and %3D. A bare plus in a query
    // is often read as a space, which would change the token.
    EXPECT_EQ(encodedURL(GoogleTasksAPI::tasksURL(kRoot, u"L"_s, u"CgQ/x+y="_s)),
              u"https://tasks.googleapis.com/tasks/v1/lists/L/tasks?showCompleted=true&showHidden=true"
              "&maxResults=100&pageToken=CgQ%2Fx%2By%3D"_s);
    EXPECT_EQ(encodedURL(GoogleTasksAPI::listURL(kRoot, u"a b"_s)),
              u"https://tasks.googleapis.com/tasks/v1/users/@me/lists/a%20b"_s);
    EXPECT_EQ(encodedURL(GoogleTasksAPI::taskURL(kRoot, u"a b"_s, u"t-1._~é"_s)),
              u"https://tasks.googleapis.com/tasks/v1/lists/a%20b/tasks/t-1._~%C3%A9"_s);
    EXPECT_EQ(encodedURL(GoogleTasksAPI::taskURL(QUrl(u"http://127.0.0.1:8/tasks/v1/"_s), u"L"_s, u"T"_s)),
              u"http://127.0.0.1:8/tasks/v1/lists/L/tasks/T"_s)
        << "a base ending in a slash gets no second one";
}

TEST(GoogleTasksClient, RequestsCarryTheirMethodAndCompactSortedJson)
{
    // A title is sent with its outer spaces, though titles are trimmed when read. Reopening writes
    // completed as an explicit null, since a PATCH leaves alone the fields it does not name.
    const struct {
        Http::Request request;
        QByteArray method;
        QString url;
        QByteArray body;
    } cases[] = {
        {GoogleTasksAPI::insertRequest(kRoot, u"L 1"_s, u" Buy milk "_s), "POST",
         u"https://tasks.googleapis.com/tasks/v1/lists/L%201/tasks"_s, R"({"title":" Buy milk "})"},
        {GoogleTasksAPI::reopenRequest(kRoot, u"L"_s, u"T"_s), "PATCH",
         u"https://tasks.googleapis.com/tasks/v1/lists/L/tasks/T"_s, R"({"completed":null,"status":"needsAction"})"},
        {GoogleTasksAPI::renameListRequest(kRoot, u"L"_s, u"Home"_s), "PATCH",
         u"https://tasks.googleapis.com/tasks/v1/users/@me/lists/L"_s, R"({"title":"Home"})"},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(each.request.method, each.method);
        EXPECT_EQ(encodedURL(each.request.url), each.url);
        EXPECT_EQ(each.request.body, each.body);
        // The whole list is compared, so one more header would fail. The builders add no
        // authorization; in the fixture's tests the session puts it on.
        const QList<QPair<QByteArray, QByteArray>> json{{"Content-Type", "application/json"}};
        EXPECT_EQ(each.request.headers, json);
        EXPECT_EQ(each.request.timeout, std::chrono::seconds(60));
    }
}

TEST(GoogleTasksClient, AMoveNamesOnlyTheParentAndPreviousItIsGiven)
{
    const QString task = u"https://tasks.googleapis.com/tasks/v1/lists/L/tasks/T/move"_s;
    // With neither parent nor previous the address has no query at all, not even a question mark;
    // with both, parent comes first.
    const struct {
        std::optional<QString> parent;
        std::optional<QString> previous;
        QString url;
    } cases[] = {
        {std::nullopt, std::nullopt, task},
        {std::nullopt, u"P 1"_s, task + u"?previous=P%201"_s},
        {u"X/1"_s, std::nullopt, task + u"?parent=X%2F1"_s},
        {u"X"_s, u"P"_s, task + u"?parent=X&previous=P"_s},
    };
    for (const auto& each : cases) {
        const Http::Request move = GoogleTasksAPI::moveRequest(kRoot, u"L"_s, u"T"_s, each.parent, each.previous);
        EXPECT_EQ(encodedURL(move.url), each.url);
        EXPECT_EQ(move.method, "POST");
        EXPECT_TRUE(move.body.isEmpty());
        EXPECT_TRUE(move.headers.isEmpty()) << "no content type";
    }
}

TEST(GoogleTasksClient, ListsAreReadWithTheirTitlesTrimmedAndNamedTasksWhenBlank)
{
    EXPECT_EQ(GoogleTasksAPI::parseLists(R"({"kind":"tasks#taskLists"})"), QList<GoogleTaskList>());
    // Five entries give three lists. The one without an id and the one whose id is the number 7
    // are dropped; a blank title and a missing one both become Tasks.
    const QList<GoogleTaskList> expected{{u"a"_s, u"Home"_s}, {u"b"_s, u"Tasks"_s}, {u"c"_s, u"Tasks"_s}};
    EXPECT_EQ(GoogleTasksAPI::parseLists(R"({"items":[{"id":"a","title":"  Home\n"},{"title":"no id"},)"
                                         R"({"id":7,"title":"numeric id"},{"id":"b","title":"   "},{"id":"c"}]})"),
              expected);
    EXPECT_EQ(GoogleTasksAPI::parseLists(R"({"items":{"id":"a"}})"), QList<GoogleTaskList>()) << "not an array";
}

TEST(GoogleTasksClient, ATaskKeepsWhatItsFieldsSayAndDefaultsTheRest)
{
    // Unlike a list, a task with a blank or missing title is dropped rather than named, so
    // together with the one lacking an id three of the five go.
    const QList<GoogleTask> tasks = GoogleTasksAPI::parseTasks(R"({"items":[
        {"id":"full","title":"  Call Ann \n","notes":"  bring the list  ","due":"2024-05-17T00:00:00.000Z",
         "status":"completed","position":"00000000000000000001","completed":"2024-05-18T08:01:02.000Z"},
        {"id":"bare","title":"Bare","parent":"","notes":" \n ","due":"2024-5-17","status":3,"position":9},
        {"id":"blank","title":"   "},
        {"id":"untitled"},
        {"title":"no id"}
    ]})");
    ASSERT_EQ(tasks.size(), 2);
    const GoogleTask& full = tasks[0];
    EXPECT_EQ(full.title, u"Call Ann"_s);
    EXPECT_EQ(full.notes, u"  bring the list  "_s);
    // Only the date of the timestamp is kept. The bare task's 2024-5-17 lacks the zero in the
    // month and falls back to the default.
    EXPECT_EQ(full.due, (DueDay{2024, 5, 17}));
    EXPECT_EQ(full.status, u"completed"_s);
    EXPECT_EQ(full.position, u"00000000000000000001"_s);
    EXPECT_EQ(full.completed, u"2024-05-18T08:01:02.000Z"_s);
    const GoogleTask& bare = tasks[1];
    // Wrong types are treated like missing fields: status 3 and position 9 are numbers where text
    // is wanted, and neither makes the task or the reply fail.
    EXPECT_EQ(bare, (GoogleTask{.id = u"bare"_s, .title = u"Bare"_s})) << "every default";
    EXPECT_EQ(bare.status, u"needsAction"_s);
    EXPECT_EQ(bare.parent, std::nullopt) << "an empty parent is the top level";
}

TEST(GoogleTasksClient, ATreeOrderPutsSubtasksUnderTheirParentAndDropsGrandchildren)
{
    // B moves up behind its parent A, ahead of C. D is dropped because its parent B is itself a
    // subtask, while E, whose parent X is not in the list, is kept at the top level with depth 0.
    const QList<GoogleTask> ordered = GoogleTasksAPI::treeOrdered(
        {task(u"A"_s), task(u"C"_s), task(u"B"_s, u"A"_s), task(u"D"_s, u"B"_s), task(u"E"_s, u"X"_s)});
    QStringList shown;
    for (const GoogleTask& each : ordered)
        shown << u"%1%2"_s.arg(each.id).arg(each.depth);
    EXPECT_EQ(shown, QStringList({u"A0"_s, u"B1"_s, u"C0"_s, u"E0"_s}));
}

TEST(GoogleTasksClient, PagesGoOnWhileATokenThatIsNotEmptyComes)
{
    // The token comes back unescaped; tasksURL() escapes it when the next page is asked for.
    EXPECT_EQ(GoogleTasksAPI::nextPageToken(R"({"items":[],"nextPageToken":"CgQ/x"})"), u"CgQ/x"_s);
    // An empty, a numeric and a missing token all give none, which is what ends a loop over pages
    // such as the one in the last test.
    EXPECT_EQ(GoogleTasksAPI::nextPageToken(R"({"nextPageToken":""})"), std::nullopt);
    EXPECT_EQ(GoogleTasksAPI::nextPageToken(R"({"nextPageToken":5})"), std::nullopt);
    EXPECT_EQ(GoogleTasksAPI::nextPageToken("{}"), std::nullopt);
}

TEST(GoogleTasksClient, AReplyThatIsNoJsonObjectIsUnreadable)
{
    for (const QByteArray& body : {QByteArray("<html></html>"), QByteArray("[]"), QByteArray()}) {
        for (const auto& read : std::initializer_list<std::function<void()>>{
                 [&] { GoogleTasksAPI::parseLists(body); }, [&] { GoogleTasksAPI::parseTasks(body); },
                 [&] { GoogleTasksAPI::nextPageToken(body); }}) {
            try {
                read();
                ADD_FAILURE() << "read " << body.constData();
            } catch (const Failure& failure) {
                EXPECT_EQ(failure.kind(), Kind::failed);
                EXPECT_EQ(failure.message(), u"Google Tasks sent an unreadable reply."_s);
            }
        }
    }
}

TEST(GoogleTasksClient, TheBaseAddressIsASettingThatMayNotSendTheTokenInTheClear)
{
    TempFolder temp;
    Defaults defaults(temp / u"settings.json"_s);
    const struct {
        QString setting;
        QString root;
    } cases[] = {
        {QString(), u"https://tasks.googleapis.com/tasks/v1"_s},
        {u"http://127.0.0.1:4711/tasks/v1"_s, u"http://127.0.0.1:4711/tasks/v1"_s},
        {u"http://tasks.example.com/tasks/v1"_s, u"https://tasks.googleapis.com/tasks/v1"_s},
        {u"https://tasks.example.com/v1?x=1"_s, u"https://tasks.googleapis.com/tasks/v1"_s},
    };
    for (const auto& each : cases) {
        defaults.set(QString(GoogleTasksAPI::kBaseKey), each.setting);
        EXPECT_EQ(GoogleTasksAPI::root(defaults).toString(), each.root) << qPrintable(each.setting);
    }
}

// The replies come from a server on 127.0.0.1 through the signed-in
// session, as the tasks card's requests will.
class GoogleTasksReplies : public SignedInWorld {
protected:
    void SetUp() override
    {
        SignedInWorld::SetUp();
        // A skip in the base only leaves the base's own SetUp(), so it has to be noticed here
        // before going on.
        if (IsSkipped())
            return;
        defaults.set(QString(GoogleTasksAPI::kBaseKey), server.base().toString() + u"/tasks/v1"_s);
        // Has to be in place before the session starts, so that a refresh finds its answer. The
        // token given here is the one expected in the authorization headers later.
        server.answer("/token", refreshed("ya29.tasks"));
        startSignedIn();
    }

    // The kind and message `check` gives the reply of `answer`; none when
    // it passes.
    std::optional<Failure> checked(const Answer& answer)
    {
        server.answer("/tasks/v1/lists/L/tasks/T", answer);
        const GoogleSession::Reply reply =
            runTask(session.authorizedData({.url = GoogleTasksAPI::taskURL(GoogleTasksAPI::root(defaults), u"L"_s, u"T"_s)}));
        try {
            GoogleTasksAPI::check(reply.status, reply.body);
        } catch (const Failure& failure) {
            return failure;
        }
        return std::nullopt;
    }
};

TEST_F(GoogleTasksReplies, TheServicesErrorRepliesBecomeOneSentence)
{
    const QString apiOff = u"Google Tasks API is off. Enable the Google Tasks API in the same Google Cloud project as your "
                           "OAuth client ID (APIs & Services ▸ Library ▸ Google Tasks API ▸ Enable), then refresh.\n\n"
                           "Google said: "_s;
    // A 403 is sorted by its body. The API counts as off by a reason in errors, by one in details
    // even behind an entry without a reason, or by a message saying it is disabled, in capitals
    // too. A denied permission asks for a new sign-in and drops Google's text. Another reason, or
    // a body that is not JSON, is a plain failure.
    const struct {
        const char* name;
        Answer answer;
        std::optional<Kind> kind;
        // The text comes from the error's message, else from the body, else it is just the status:
        // 404 gives Not Found, 409 quotes its JSON whole, and the empty 500 gives HTTP 500 twice.
        // Bytes that are not UTF-8 are not quoted, so the 502 also shows only its status.
        QString message;
    } cases[] = {
        {"204 empty", Answer::json("", 204, "No Content"), std::nullopt, QString()},
        {"403 accessNotConfigured",
         Answer::json(R"({"error":{"code":403,"message":"Tasks API has not been enabled.","errors":[)"
                      R"({"reason":"accessNotConfigured"}]}})", 403, "Forbidden"),
         Kind::apiDisabled, apiOff + u"Tasks API has not been enabled."_s},
        {"403 SERVICE_DISABLED in details",
         Answer::json(R"({"error":{"message":"Nope.","details":[{"@type":"x"},{"reason":"SERVICE_DISABLED"}]}})", 403,
                      "Forbidden"),
         Kind::apiDisabled, apiOff + u"Nope."_s},
        {"403 message says disabled",
         Answer::json(R"({"error":{"message":"Google Tasks API IS DISABLED for project 1."}})", 403, "Forbidden"),
         Kind::apiDisabled, apiOff + u"Google Tasks API IS DISABLED for project 1."_s},
        {"403 PERMISSION_DENIED", Answer::json(R"({"error":{"status":"PERMISSION_DENIED","message":"No."}})", 403, "Forbidden"),
         Kind::needsReauth, u"Sign in again to allow Google Tasks."_s},
        {"403 insufficientPermissions",
         Answer::json(R"({"error":{"message":"Denied.","errors":[{"reason":"insufficientPermissions"}]}})", 403, "Forbidden"),
         Kind::needsReauth, u"Sign in again to allow Google Tasks."_s},
        {"403 not JSON", Answer::json("Forbidden here", 403, "Forbidden"), Kind::failed,
         u"Google Tasks: Forbidden here (HTTP 403)"_s},
        {"403 other reason",
         Answer::json(R"({"error":{"message":"Rate limit.","errors":[{"reason":"rateLimitExceeded"}]}})", 403, "Forbidden"),
         Kind::failed, u"Google Tasks: Rate limit. (HTTP 403)"_s},
        {"500 empty", Answer::json("", 500, "Internal Server Error"), Kind::failed,
         u"Google Tasks: HTTP 500 (HTTP 500)"_s},
        {"404 Google's message", Answer::json(R"({"error":{"code":404,"message":"Not Found"}})", 404, "Not Found"),
         Kind::failed, u"Google Tasks: Not Found (HTTP 404)"_s},
        {"409 error without message", Answer::json(R"({"error":{"code":409}})", 409, "Conflict"), Kind::failed,
         u"Google Tasks: {\"error\":{\"code\":409}} (HTTP 409)"_s},
        {"502 not UTF-8", Answer::json("\xff\xfe bad", 502, "Bad Gateway"), Kind::failed,
         u"Google Tasks: HTTP 502 (HTTP 502)"_s},
    };
    for (const auto& each : cases) {
        const std::optional<Failure> failure = checked(each.answer);
        EXPECT_EQ(failure ? std::optional(failure->kind()) : std::nullopt, each.kind) << each.name;
        EXPECT_EQ(failure ? failure->message() : QString(), each.message) << each.name;
    }
    for (const LoopbackHttpServer::Request& sent : server.requests("/tasks/v1/lists/L/tasks/T"))
        EXPECT_EQ(sent.headers.value("authorization"), "Bearer ya29.tasks");
    // One refresh serves all twelve requests; a 403 does not make the session fetch a new token.
    EXPECT_EQ(server.requests("/token").size(), 1);
}

TEST_F(GoogleTasksReplies, AnHtmlPageIsQuotedUpToItsFirst2000Bytes)
{
    // "é" straddles the cut at 2,000 bytes: the half character is left out.
    const QByteArray page = "<html><body>" + QByteArray(1987, 'x') + "\xc3\xa9" + QByteArray(3000, 'y') + "</body></html>";
    // The two tags are 12 bytes, so after 1,987 x the two bytes of é lie at offsets 1999 and 2000,
    // and the cut keeps only the first. With that half left in, the text would not be valid UTF-8,
    // which the 502 case above reduces to the bare status.
    const std::optional<Failure> failure = checked(Answer::json(page, 503, "Service Unavailable"));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->message(),
              u"Google Tasks: "_s + QString::fromLatin1(page.left(1999)) + u" (HTTP 503)"_s);

    // Here 6 + 1,994 bytes fill the limit exactly with whole characters, so all 2,000 are kept and
    // only the word tail is cut off.
    const QByteArray exact = "<html>" + QByteArray(1994, 'z') + "tail";
    EXPECT_EQ(checked(Answer::json(exact, 500, "Internal Server Error"))->message(),
              u"Google Tasks: "_s + QString::fromLatin1(exact.left(2000)) + u" (HTTP 500)"_s);
}

TEST_F(GoogleTasksReplies, AListsPagesAreJoinedInTreeOrderOnceAllHaveCome)
{
    const QUrl root = GoogleTasksAPI::root(defaults);
    server.answerInTurn("/tasks/v1/lists/L/tasks",
                        {Answer::json(R"({"items":[{"id":"B","title":"B","parent":"A"},{"id":"C","title":"C"}],)"
                                      R"("nextPageToken":"p/2"})"),
                         Answer::json(R"({"items":[{"id":"A","title":"A"}]})")});
    QList<GoogleTask> joined;
    std::optional<QString> token;
    do {
        const GoogleSession::Reply reply = runTask(session.authorizedData({.url = GoogleTasksAPI::tasksURL(root, u"L"_s, token)}));
        // Has to come before the parsers: an error reply can also be a JSON object, and one
        // without items would be read as an empty list.
        GoogleTasksAPI::check(reply.status, reply.body);
        joined += GoogleTasksAPI::parseTasks(reply.body);
        token = GoogleTasksAPI::nextPageToken(reply.body);
    } while (token);
    QStringList shown;
    // B came on the first page and its parent A on the second. Ordered page by page, B would come
    // out as B0, like the orphan E earlier; over the joined B, C, A it lands behind A at depth 1.
    for (const GoogleTask& each : GoogleTasksAPI::treeOrdered(joined))
        shown << u"%1%2"_s.arg(each.id).arg(each.depth);
    EXPECT_EQ(shown, QStringList({u"C0"_s, u"A0"_s, u"B1"_s}));
    const QList<LoopbackHttpServer::Request> pages = server.requests();
    ASSERT_EQ(pages.size(), 3); // the token's refresh, then two pages
    EXPECT_EQ(pages[2].path, "/tasks/v1/lists/L/tasks?showCompleted=true&showHidden=true&maxResults=100&pageToken=p%2F2");
}

} // namespace
} // namespace tarnwick::test
