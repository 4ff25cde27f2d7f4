/*
 * Finds a meeting link in free text and turns it into the address that joins the meeting. `choose`
 * ranks an event's fields and hands their text to `detect`, which unwraps redirects, tries the
 * service expressions at each scheme it meets, and passes the match through `webAddress` before it
 * becomes a link. `joinURL` later rewrites such a link for an installed application, and falls
 * back to the link itself whenever the rewrite does not apply.
 */
#include "remote/google/MeetingLink.h"

#include "platform/desktop/SchemeApps.h"
#include "platform/text/IcuRegex.h"
#include "remote/google/Meeting.h"

#include <QStringDecoder>

#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace tarnwick {

namespace {

// The characters that close a sentence, a bracket or bold Markdown, which an
// address written in running text does not end in.
constexpr QStringView kTrailing{u".,;:!?)]}*"};

QStringView trimmed(QStringView text)
{
    while (!text.isEmpty() && kTrailing.contains(text.front()))
        text = text.mid(1);
    while (!text.isEmpty() && kTrailing.contains(text.back()))
        text.chop(1);
    return text;
}

int hexValue(char digit)
{
    if (digit >= '0' && digit <= '9')
        return digit - '0';
    if (digit >= 'a' && digit <= 'f')
        return digit - 'a' + 10;
    if (digit >= 'A' && digit <= 'F')
        return digit - 'A' + 10;
    return -1;
}

// The text with every "%XX" decoded; none when a "%" starts no such
// sequence or the bytes decoded make no UTF-8.
std::optional<QString> percentDecoded(const QString& text)
{
    // Works on bytes rather than characters, because one character may be spread over several
    // escapes: "%C3%A9" has to become two bytes before they can be read as a single letter.
    const QByteArray encoded = text.toUtf8();
    QByteArray bytes;
    bytes.reserve(encoded.size());
    for (qsizetype index = 0; index < encoded.size(); ++index) {
        if (encoded[index] != '%') {
            bytes.append(encoded[index]);
            continue;
        }
        // Both digits must exist before they are read: for "%4" at the very end, `index + 2`
        // equals the size, so the whole text is refused.
        const int high = index + 2 < encoded.size() ? hexValue(encoded[index + 1]) : -1;
        const int low = high >= 0 ? hexValue(encoded[index + 2]) : -1;
        if (low < 0)
            return std::nullopt;
        // "%2F" gives 2 * 16 + 15 = 47, which is "/".
        bytes.append(char(high * 16 + low));
        index += 2;
    }
    // Stateless makes a sequence cut off at the end count as an error instead of being held back
    // for a next call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // Storing the result in a QString is what runs the conversion, so `hasError` has to be asked
    // after this line.
    QString decoded = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return decoded;
}

// The address `text` makes, when it is an http(s) address whose host is
// the one written right after "//" (so what the expression took for the
// host is what a browser would reach).
std::optional<QUrl> webAddress(const QString& text)
{
    QUrl url(text, QUrl::StrictMode);
    // The second try escapes what the strict parse may have refused. "%" is not among the
    // characters kept, so here it becomes "%25".
    if (!url.isValid())
        url = QUrl(QString::fromLatin1(QUrl::toPercentEncoding(text, "!$&'()*+,/:;=?@")), QUrl::StrictMode);
    // A user name before the host or any written port, even the scheme's usual one, makes the
    // address unacceptable.
    if (!url.isValid() || (url.scheme() != u"https"_s && url.scheme() != u"http"_s) || url.host().isEmpty()
        || !url.userInfo().isEmpty() || url.port() != -1)
        return std::nullopt;
    const qsizetype hostStart = text.indexOf(u"://"_s) + 3;
    if (!QStringView(text).mid(hostStart).startsWith(url.host() + u'/', Qt::CaseInsensitive))
        return std::nullopt;
    return url;
}

} // namespace

QString MeetingLink::unwrapRedirects(const QString& text)
{
    // Most texts hold no wrapper: they are not searched.
    if (!text.contains(u"google.com/url"_s, Qt::CaseInsensitive) && !text.contains(u"safelinks."_s, Qt::CaseInsensitive))
        return text;
    static const QString link = uR"([^\s"'<>])"_s;
    static const IcuRegex wrapper(uR"(https?://www\.google\.com/url\?(?:)"_s + link + uR"(*?&)?q=([^&\s"'<>]+))"_s + link
                                      + uR"(*|https?://[a-z0-9.-]*safelinks\.protection\.outlook\.com/?\?(?:)"_s + link
                                      + uR"(*?&)?url=([^&\s"'<>]+))"_s + link + u'*',
                                  true);
    if (!wrapper.isValid())
        return text;
    const QList<IcuRegex::Match> matches = wrapper.allMatches(text);
    QString unwrapped = text;
    // Goes from the last match to the first: the starts were measured in the original text, and a
    // replacement shifts only what follows it.
    for (auto match = matches.crbegin(); match != matches.crend(); ++match) {
        const QString& target = match->groups[1].isEmpty() ? match->groups[2] : match->groups[1];
        if (const std::optional<QString> decoded = percentDecoded(target))
            unwrapped.replace(match->start, match->groups[0].size(), *decoded);
    }
    return unwrapped;
}

std::optional<MeetingLink> MeetingLink::detect(const QString& text)
{
    const QString unwrapped = unwrapRedirects(text);
    // Every service's link begins with one of these schemes, so the earliest
    // first match of all services begins at the first scheme where one of
    // them matches, and there the table's order decides: the same link as
    // one search per service over the whole text, for one pass in all.
    static constexpr QStringView schemes[] = {u"https", u"http", u"zoommtg"};
    const QList<MeetingService::Matcher>& services = MeetingService::matchers();
    // Each thread's working state of every expression, made once.
    thread_local std::vector<std::unique_ptr<IcuRegex::Matcher>> matchers;
    // Entry n belongs to `services[n]`, which holds because the list of services does not change
    // once built.
    if (matchers.empty()) {
        for (const MeetingService::Matcher& service : services)
            matchers.push_back(std::make_unique<IcuRegex::Matcher>(*service.expression));
    }
    const QStringView view(unwrapped);
    for (qsizetype at = view.indexOf(u"://"); at >= 0; at = view.indexOf(u"://", at + 3)) {
        const auto scheme = std::find_if(std::begin(schemes), std::end(schemes), [&](QStringView name) {
            return at >= name.size() && view.sliced(at - name.size(), name.size()).compare(name, Qt::CaseInsensitive) == 0;
        });
        if (scheme == std::end(schemes))
            continue;
        const qsizetype start = at - scheme->size();
        for (qsizetype index = 0; index < services.size(); ++index) {
            const std::optional<IcuRegex::Match> match = matchers[size_t(index)]->matchAt(view, start);
            if (!match)
                continue;
            const std::optional<QUrl> url = webAddress(trimmed(match->groups[0]).toString());
            if (!url)
                return std::nullopt;
            return MeetingLink{services[index].service, *url};
        }
    }
    return std::nullopt;
}

std::optional<MeetingLink> MeetingLink::choose(const std::optional<QUrl>& video, const std::optional<QUrl>& url,
                                               const std::optional<QString>& location,
                                               const std::optional<QString>& notes)
{
    // A video address settles the matter alone: when its scheme is refused, the other fields are
    // not tried.
    if (video) {
        if (video->scheme() != u"https"_s && video->scheme() != u"http"_s)
            return std::nullopt;
        // Only the service is taken from the detection; the address kept is the event's own, with
        // any redirect wrapper still around it.
        const std::optional<MeetingLink> found = detect(video->toString(QUrl::FullyEncoded));
        return MeetingLink{found ? found->service : std::nullopt, *video};
    }
    // The encoded form holds no spaces, which would otherwise cut the match short.
    const std::optional<QString> texts[] = {url ? std::optional(url->toString(QUrl::FullyEncoded)) : std::nullopt,
                                            location,
                                            notes ? std::optional(Meeting::plainText(*notes)) : std::nullopt};
    for (const std::optional<QString>& text : texts) {
        if (!text)
            continue;
        if (std::optional<MeetingLink> found = detect(*text))
            return found;
    }
    return std::nullopt;
}

QUrl MeetingLink::joinURL(const std::function<bool(const QString& scheme)>& hasApp) const
{
    if (service == MeetingService::teams && url.scheme() == u"https"_s && hasApp(u"msteams"_s)) {
        const QUrl app(u"msteams://"_s + url.toString(QUrl::FullyEncoded).mid(8), QUrl::StrictMode);
        if (app.isValid())
            return app;
    }
    if (service == MeetingService::zoom && url.scheme().startsWith(u"http"_s) && hasApp(u"zoommtg"_s)) {
        // "/j/123" splits into "j" and "123". Only the digits 0 to 9 are accepted, so the number
        // can go into the query without escaping.
        const QStringList pieces = url.path().split(u'/', Qt::SkipEmptyParts);
        const bool digits = pieces.size() >= 2 && !pieces[1].isEmpty()
                            && std::all_of(pieces[1].begin(), pieces[1].end(),
                                           [](QChar each) { return each >= u'0' && each <= u'9'; });
        if (digits && pieces[0] == u"j"_s) {
            QByteArray query = "action=join&confno=" + pieces[1].toLatin1();
            for (const QByteArray& item : url.query(QUrl::FullyEncoded).toLatin1().split('&')) {
                if (item == "pwd" || item.startsWith("pwd="))
                    query += '&' + item;
            }
            const QUrl app = QUrl::fromEncoded("zoommtg://" + QByteArray(kZoomHost.data(), kZoomHost.size())
                                                   + "/join?" + query,
                                               QUrl::StrictMode);
            if (app.isValid())
                return app;
        }
    }
    return url;
}

QCoro::Task<QUrl> MeetingLink::joinURL(const MeetingLink& link, SchemeApps& apps)
{
    // The parameter is a reference and the caller's link may be gone when the coroutine resumes,
    // so it works on its own copy.
    const MeetingLink kept = link;
    const QString scheme = kept.service == MeetingService::teams  ? u"msteams"_s
                           : kept.service == MeetingService::zoom ? u"zoommtg"_s
                                                                  : QString();
    // A link of another service, or of none, returns without asking the desktop.
    if (scheme.isEmpty())
        co_return kept.url;
    const bool present = co_await apps.hasApp(scheme);
    // The answer is already known here, so the plain `joinURL` can run without waiting and both
    // overloads share one set of rules.
    co_return kept.joinURL([&](const QString& asked) { return present && asked == scheme; });
}

} // namespace tarnwick
