/*
 * Collects meetings from iCalendar data: the calendar service's folders, and the files and web
 * addresses the user's setting lists. `sources` decides what is read. The asynchronous `meetings`
 * reads local files on a worker thread and then fetches the web addresses one after another; both
 * kinds of data go through `parsed` to the other `meetings`, which makes a Meeting of each usable
 * occurrence. A source that can't be read, fetched or parsed adds nothing, and the others go on.
 * Settings are read before the first wait, and later work uses copies.
 */
#include "remote/google/LocalCalendar.h"

#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "platform/files/WholeFile.h"
#include "platform/network/HttpExchange.h"
#include "platform/store/Defaults.h"
#include "platform/store/XdgFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QHostAddress>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>

#include <cmath>

using namespace Qt::StringLiterals;

namespace tarnwick::LocalCalendar {

namespace {

// The most of a service's description of a calendar that is read.
constexpr qint64 kDescriptionLimit = 64 * 1024;

QStringList settingEntries(const Defaults& defaults)
{
    QStringList entries;
    for (const QVariant& entry : defaults.list(QString(kFilesKey)).value_or(QVariantList())) {
        // The setting may hold values of other types; those and blank texts are skipped.
        if (entry.typeId() == QMetaType::QString && !entry.toString().trimmed().isEmpty())
            entries.append(entry.toString().trimmed());
    }
    return entries;
}

// A web address the setting lists: https, or http to this machine.
std::optional<QUrl> webAddress(const QString& entry)
{
    const QUrl url(entry, QUrl::StrictMode);
    const bool secure = url.scheme() == u"https"_s;
    const bool loopback = url.scheme() == u"http"_s && QHostAddress(url.host()).isLoopback();
    if (!url.isValid() || url.host().isEmpty() || !(secure || loopback))
        return std::nullopt;
    return url;
}

// The value of `key` in `group` of a desktop key file's text.
std::optional<QString> keyFileValue(const QString& text, QStringView group, QStringView key)
{
    bool inGroup = false;
    for (QStringView line : QStringView(text).split(u'\n')) {
        line = line.trimmed();
        if (line.startsWith(u'[')) {
            // Each header line sets this anew, so a key of the same name in another group is not
            // taken.
            inGroup = line == u'[' + group.toString() + u']';
        } else if (inGroup && line.startsWith(key) && line.mid(key.size()).trimmed().startsWith(u'=')) {
            // The key must be followed by "=", spaces aside, so "DisplayName[de]=" is not mistaken
            // for "DisplayName=". The value starts after the first "=" and may contain more of
            // them; an empty one lets the search go on.
            const QString value = line.mid(line.indexOf(u'=') + 1).trimmed().toString();
            if (!value.isEmpty())
                return value;
        }
    }
    return std::nullopt;
}

// The calendar service's folders under `root`, each with the name and
// colour its description in "$XDG_CONFIG_HOME/evolution/sources/" gives.
QList<Source> serviceSources(const QString& root)
{
    QList<Source> found;
    // Sorted by name, which keeps the order of sources, and so of their meetings, steady between
    // runs. A missing root gives no folders.
    const QStringList folders = QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& folder : folders) {
        const QString path = root + u'/' + folder + u"/calendar.ics"_s;
        if (!isRegularFile(nativePath(path)))
            continue;
        Source source{.path = path};
        const WholeFile description = readWholeFile(
            nativePath(XdgFolders::configHome() + u"/evolution/sources/"_s + folder + u".source"_s), kDescriptionLimit);
        // The description only adds a name and a colour; without it the calendar is still listed.
        if (description.error == 0) {
            const QString text = QString::fromUtf8(description.content);
            source.name = keyFileValue(text, u"Data Source", u"DisplayName");
            const std::optional<QString> color = keyFileValue(text, u"Calendar", u"Color");
            if (const std::optional<IcsCalendar::Rgb> rgb = color ? IcsCalendar::color(*color) : std::nullopt)
                source.color = hexColor(*rgb);
        }
        found.append(source);
    }
    return found;
}

QString folderName(const Source& source)
{
    // A source needs an address or a path: with no address the path is used without a test.
    if (source.url)
        return source.url->fileName().isEmpty() ? source.url->host() : source.url->fileName();
    const QFileInfo file(*source.path);
    // The service's files share one name, so the folder tells them apart: "/x/work/calendar.ics"
    // gives "work", while "/x/team.a.ics" gives "team.a".
    return file.fileName() == u"calendar.ics"_s ? file.dir().dirName() : file.completeBaseName();
}

QList<Meeting> parsed(const QByteArray& data, const Source& source, const QString& user, const QDateTime& from,
                      const QDateTime& to)
{
    const std::optional<IcsCalendar::Calendar> calendar = IcsCalendar::read(data, from, to);
    return calendar ? meetings(*calendar, source, folderName(source), user) : QList<Meeting>();
}

bool isUser(const IcsCalendar::Person& person, const QString& user)
{
    // With no address set nobody is the user; otherwise each person without an address would
    // match.
    return !user.isEmpty() && person.address.compare(user, Qt::CaseInsensitive) == 0;
}

std::optional<QString> nonEmpty(const std::optional<QString>& text)
{
    return text && !text->isEmpty() ? text : std::nullopt;
}

} // namespace

QList<Source> sources(const QStringList& settingEntries)
{
    QList<Source> found = serviceSources(XdgFolders::dataHome() + u"/evolution/calendar"_s);
    found += serviceSources(XdgFolders::cacheHome() + u"/evolution/calendar"_s);
    for (const QString& entry : settingEntries) {
        // Tried as web address, file address and absolute path in turn. An entry that is none of
        // these, such as a relative path or http to another machine, is dropped. Whether a listed
        // file exists is not tested here.
        if (const std::optional<QUrl> url = webAddress(entry))
            found.append({.url = url});
        else if (const QUrl file(entry); file.isLocalFile())
            found.append({.path = localPath(file)});
        else if (entry.startsWith(u'/'))
            found.append({.path = entry});
    }
    return found;
}

bool hasSource(const Defaults& defaults)
{
    for (const Source& source : sources(settingEntries(defaults))) {
        // A web address counts without being fetched, so the answer needs no network; a path must
        // lead to a regular file.
        if (source.url || isRegularFile(nativePath(*source.path)))
            return true;
    }
    return false;
}

QCoro::Task<QList<Meeting>> meetings(const Defaults& defaults, const QDateTime& from, const QDateTime& to)
{
    const QStringList entries = settingEntries(defaults);
    const QString user = defaults.text(QString(kAddressKey)).value_or(QString()).trimmed();
    // Copied because the parameters are references, and the caller's dates may be gone once this
    // coroutine has been suspended.
    const QDateTime first = from;
    const QDateTime last = to;
    // Each source's meetings in source order; a web address's come later.
    // (The work is a named local: g++ 12 destroys a temporary that lives
    // across a suspension twice.)
    using Found = QList<std::pair<Source, std::optional<QList<Meeting>>>>;
    const auto readLocal = [entries, user, first, last] {
        Found found;
        for (const Source& source : sources(entries)) {
            if (source.url) {
                // The empty optional marks a source still to be fetched and holds its place. A
                // local file that can't be read gets an empty list instead, so the loop below does
                // not take it for a web address.
                found.append({source, std::nullopt});
                continue;
            }
            const WholeFile file = readWholeFile(nativePath(*source.path), kFileLimit);
            found.append({source, file.error == 0 ? parsed(file.content, source, user, first, last) : QList<Meeting>()});
        }
        return found;
    };
    const Found local = co_await QtConcurrent::run(readLocal);
    QList<Meeting> all;
    for (const auto& entry : local) {
        if (entry.second) {
            all += *entry.second;
            continue;
        }
        const Source source = entry.first;
        const Http::Request request{.url = *source.url, .timeout = kRequestTimeout};
        // One request at a time: results stay in source order, but a slow server delays those
        // behind it.
        const Http::Answer answer = co_await Http::send(request);
        if (!answer.isSuccess())
            continue;
        // Parsing a large calendar would hold up the calling thread, so it goes to a worker too,
        // with its own copies of what it needs.
        const auto parse = [body = answer.body, source, user, first, last] {
            return parsed(body, source, user, first, last);
        };
        all += co_await QtConcurrent::run(parse);
    }
    co_return all;
}

QList<Meeting> meetings(const IcsCalendar::Calendar& calendar, const Source& source, const QString& fallbackName,
                        const QString& user)
{
    // The name inside the calendar data wins, then the one from the service's description, then
    // the fallback made from the file, folder or host.
    const QString name = calendar.name.value_or(source.name.value_or(fallbackName));
    const std::optional<QString> color = calendar.color ? std::optional(hexColor(*calendar.color)) : source.color;
    QList<Meeting> found;
    for (const IcsCalendar::Occurrence& occurrence : calendar.occurrences) {
        // An occurrence's own colour counts only when neither the calendar nor the source gives
        // one.
        const std::optional<QString> own = occurrence.color ? std::optional(hexColor(*occurrence.color)) : std::nullopt;
        if (std::optional<Meeting> made = meeting(occurrence, name, color ? color : own, user))
            found.append(std::move(*made));
    }
    return found;
}

std::optional<Meeting> meeting(const IcsCalendar::Occurrence& occurrence, const QString& calendar,
                               const std::optional<QString>& color, const QString& user)
{
    if (!occurrence.start.isValid() || !occurrence.end.isValid())
        return std::nullopt;
    Meeting made;
    // Occurrences of a repeating event share a uid, so the start in seconds since the epoch sets
    // them apart: "a1" starting at second 1000 becomes "a1@1000".
    made.id = occurrence.uid + u'@' + QString::number(occurrence.start.toSecsSinceEpoch());
    made.title = occurrence.summary.isEmpty() ? Meeting::untitled() : occurrence.summary;
    made.start = occurrence.start;
    made.end = occurrence.end;
    made.isAllDay = occurrence.isAllDay;
    std::optional<QUrl> url;
    if (occurrence.url) {
        // An address that fails strict parsing is left out, and only the location and description
        // are offered for the link.
        const QUrl address(*occurrence.url, QUrl::StrictMode);
        if (address.isValid())
            url = address;
    }
    made.link = MeetingLink::choose(std::nullopt, url, occurrence.location, occurrence.description);
    made.calendar = calendar;
    for (const IcsCalendar::Person& attendee : occurrence.attendees) {
        if (isUser(attendee, user)) {
            // The first entry with the user's address decides; any later one is not looked at.
            made.declined = attendee.participation == u"DECLINED"_s;
            break;
        }
    }
    made.location = nonEmpty(occurrence.location);
    made.notes = nonEmpty(occurrence.description);
    made.attendees = attendees(occurrence, user);
    made.colorHex = color;
    return made;
}

QStringList attendees(const IcsCalendar::Occurrence& occurrence, const QString& user)
{
    QStringList names;
    const auto add = [&](const IcsCalendar::Person& person) {
        const QString name = person.name.isEmpty() ? person.address : person.name;
        // Names are compared as they will be shown, so an organizer who also attends is listed
        // once, in first place. Two people with the same name merge as well.
        if (!isUser(person, user) && !name.isEmpty() && !names.contains(name))
            names.append(name);
    };
    if (occurrence.organizer)
        add(*occurrence.organizer);
    for (const IcsCalendar::Person& attendee : occurrence.attendees)
        add(attendee);
    return names;
}

QString hexColor(const IcsCalendar::Rgb& color)
{
    // Clamped before scaling, so that no component needs a third hex digit. 0.5 gives 127.5, which
    // rounds to 128 or "80"; red 1, green 0.5 and blue 0 become "#FF8000".
    const auto component = [](double value) { return int(std::round(std::clamp(value, 0.0, 1.0) * 255)); };
    return u"#%1%2%3"_s.arg(component(color.red), 2, 16, QChar(u'0'))
        .arg(component(color.green), 2, 16, QChar(u'0'))
        .arg(component(color.blue), 2, 16, QChar(u'0'))
        .toUpper();
}

} // namespace tarnwick::LocalCalendar
