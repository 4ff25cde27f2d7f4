/*
 * Sets a new step's starting source from its tool, and words a step's source for display. For a
 * match, the criteria that are set become localised fragments in a fixed order, which
 * sourcePhrase() joins between parentheses; criteria left unset add nothing.
 */
#include "agent/planner/AgentStep.h"

#include "agent/planner/SizeWording.h"
#include "platform/text/Localization.h"

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

QString kindWord(Kind kind)
{
    switch (kind) {
    case Kind::file: return localized(u"file"_s);
    case Kind::folder: return localized(u"folder"_s);
    case Kind::image: return localized(u"image"_s);
    case Kind::video: return localized(u"video"_s);
    case Kind::audio: return localized(u"audio"_s);
    case Kind::psd: return localized(u"psd"_s);
    case Kind::design: return localized(u"design"_s);
    case Kind::pdf: return localized(u"pdf"_s);
    case Kind::document: return localized(u"document"_s);
    case Kind::table: return localized(u"table"_s);
    case Kind::slides: return localized(u"slides"_s);
    case Kind::archive: return localized(u"archive"_s);
    case Kind::font: return localized(u"font"_s);
    case Kind::model: return localized(u"model"_s);
    case Kind::code: return localized(u"code"_s);
    }
    // Reached only by a value outside the cases above. Without a default label, a compiler that
    // warns about switches can point out a kind that has no word.
    return {};
}

// None means that the age sets no limit, so matchParts() adds no fragment for it.
std::optional<QString> ageWord(Age age)
{
    switch (age) {
    case Age::any: return std::nullopt;
    case Age::today: return localized(u"today"_s);
    case Age::week: return localized(u"this week"_s);
    case Age::month: return localized(u"this month"_s);
    case Age::year: return localized(u"this year"_s);
    }
    return std::nullopt;
}

QStringList matchParts(const Match& match)
{
    QStringList parts;
    // The list must hold exactly this one kind. With `file` and `image` together the test fails
    // and the words are listed as "file, image".
    if (match.kinds == QList<Kind>{Kind::file}) {
        parts.append(localized(u"files, not folders"_s));
    } else if (!match.kinds.isEmpty()) {
        QStringList words;
        for (const Kind kind : match.kinds)
            words.append(kindWord(kind));
        parts.append(words.join(u", "_s));
    }
    // At most three names are shown, with no sign of the rest: five names a to e give "a, b, c".
    // mid() copes with shorter lists.
    if (!match.names.isEmpty())
        parts.append(match.names.mid(0, 3).join(u", "_s));
    if (!match.description.isEmpty())
        parts.append(u"“"_s + match.description + u"”"_s);
    if (!match.colors.isEmpty())
        parts.append(match.colors.join(localized(u" and "_s)));
    // Tags are joined with "or", colours above with "and".
    if (!match.tags.isEmpty())
        parts.append(localized(u"tagged %1"_s).arg(match.tags.join(localized(u" or "_s))));
    if (!match.text.isEmpty())
        parts.append(localized(u"“%1” inside"_s).arg(match.text));
    if (match.emptyOnly)
        parts.append(localized(u"empty"_s));
    if (const std::optional<QString> size = sizeText(match))
        parts.append(*size);
    if (const std::optional<QString> age = ageWord(match.modified))
        parts.append(*age);
    // Tests whether a number is present, not its value, so a given 0 is still worded.
    if (match.olderThanDays)
        parts.append(localized(u"older than %1 days"_s).arg(*match.olderThanDays));
    return parts;
}

} // namespace

// In this list `tool` means the parameter, which hides the member. Step(Tool::move) starts with
// `match`, Step(Tool::open) with `none`.
Step::Step(Tool tool) : tool(tool), source(tool.needsSource() ? Source::match : Source::none) {}

QString Step::sourcePhrase() const
{
    switch (source) {
    case Source::selection:
        // The leading space is part of the text looked up, so a translation has to carry it too.
        return localized(u" (selected)"_s);
    case Source::match: {
        const QStringList parts = matchParts(match);
        // Without this test a match that sets nothing would show as empty parentheses.
        if (parts.isEmpty())
            return {};
        return u" ("_s + parts.join(u" · "_s) + u')';
    }
    case Source::previous:
    case Source::none:
        return {};
    }
    return {};
}

} // namespace tarnwick::Agent
