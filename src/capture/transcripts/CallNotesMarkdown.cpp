/*
 * Renders a call as one Markdown document: title, a line with date and duration, the notes'
 * sections, then the transcript. Sections without content are left out, heading included, and
 * without notes only the transcript can follow the top. Each block before the transcript ends with
 * a blank line, so the next can be appended directly. The language code picks headings, speaker
 * labels and, where it has its own words, the date format.
 */
#include "capture/transcripts/CallNotesMarkdown.h"

#include "capture/transcripts/CallNotesLanguage.h"
#include "platform/text/IcuStrings.h"

#include <QLocale>
#include <QStringBuilder>
#include <QStringList>
#include <QTimeZone>

#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace tarnwick::CallNotes {
namespace {

// Medium date and short time in the notes' language when it has its own
// words, else in the user's; the clock of the date's own time zone.
QString dateText(const QDateTime& date, const QString& code)
{
    // Outside the ten languages the date follows the user's locale, although the headings are then
    // English.
    const QString localeName = hasOwnWords(code) ? code : QLocale().name();
    const icu::Locale locale(localeName.toLatin1().constData());
    std::unique_ptr<icu::DateFormat> format(
        icu::DateFormat::createDateTimeInstance(icu::DateFormat::kMedium, icu::DateFormat::kShort, locale));
    if (!format)
        return QLocale().toString(date, QLocale::ShortFormat);
    // The format takes ownership of the new zone, so it is not deleted here. Without this call ICU
    // would show the time in the default zone.
    format->adoptTimeZone(icu::TimeZone::createTimeZone(toIcu(QString::fromLatin1(date.timeZone().id()))));
    icu::UnicodeString text;
    // UDate counts milliseconds since the 1970 epoch in UTC, as Qt's value does, so no conversion
    // is needed.
    format->format(UDate(date.toMSecsSinceEpoch()), text);
    return fromIcu(text);
}

void addList(QString& document, const QString& heading, const QStringList& items)
{
    if (items.isEmpty())
        return;
    QStringList written;
    for (const QString& item : items)
        written.append(u"- "_s + item);
    document += u"## "_s % heading % u"\n\n"_s % written.join(u'\n') % u"\n\n"_s;
}

} // namespace

QString markdown(const std::optional<Notes>& notes, std::span<const Line> lines, const QString& title,
                 const QDateTime& date, const QString& code, double duration)
{
    const Headings titles = headings(code);
    QString document = u"# "_s % title % u"\n\n"_s % dateText(date, code) % u" · "_s
        % ClipFinder::timeText(duration) % u"\n\n"_s;
    if (notes) {
        if (!notes->summary.isEmpty())
            document += u"## "_s % titles.summary % u"\n\n"_s % notes->summary % u"\n\n"_s;
        addList(document, titles.keyPoints, notes->keyPoints);
        addList(document, titles.decisions, notes->decisions);
        if (!notes->actionItems.empty()) {
            QStringList items;
            for (const ActionItem& item : notes->actionItems) {
                // With code "de", who "Me", what "send the plan" and when "Friday", the item reads
                // "- [ ] **Ich:** send the plan — Friday". An empty `who` shows a dash; an empty
                // `when` drops the tail.
                const QString who = item.who.isEmpty() ? u"—"_s : speakerLabel(item.who, code);
                items.append(u"- [ ] **"_s % who % u":** "_s % item.what
                             % (item.when.isEmpty() ? QString() : u" — "_s + item.when));
            }
            document += u"## "_s % titles.actionItems % u"\n\n"_s % items.join(u'\n') % u"\n\n"_s;
        }
        addList(document, titles.openQuestions, notes->openQuestions);
    }
    if (!lines.empty()) {
        QStringList written;
        for (const Line& line : lines) {
            QString text = u'[' % ClipFinder::timeText(line.start) % u"] "_s;
            if (line.speaker)
                text += u"**"_s % speakerLabel(*line.speaker, code) % u":** "_s;
            written.append(text + line.text);
        }
        // Two spaces before a line feed are Markdown's hard line break; without them the
        // transcript's lines would flow together into one paragraph.
        document += u"## "_s % titles.transcript % u"\n\n"_s % written.join(u"  \n"_s) % u'\n';
    }
    return document;
}

} // namespace tarnwick::CallNotes
