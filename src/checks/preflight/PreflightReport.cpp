/*
 * Turns single findings into JSON and back, and reads a whole list of them as a verdict, counts,
 * sections and a text. The readings build on each other: the text report takes its header from the
 * verdict and its body from the sections present, and the verdict takes the worst status first and
 * then the matching count. Nothing is cached, so each call walks the items again and follows any
 * change to them. Reading JSON is strict where writing is plain: an unknown section or status
 * throws instead of becoming a default.
 */
#include "checks/preflight/PreflightReport.h"

#include "checks/preflight/OrderedJsonWriter.h"
#include "checks/preflight/StrictJsonReader.h"
#include "platform/text/Localization.h"

#include <QStringList>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarnwick::Preflight {

namespace {

// Where the name column of the text report ends, in UTF-16 units.
constexpr qsizetype kNameColumn = 22;

QString symbol(Status status)
{
    switch (status) {
    case Status::pass: return u"\u2713"_s;
    case Status::info: return u"\u00B7"_s;
    case Status::warn: return u"\u26A0"_s;
    case Status::fail: return u"\u2715"_s;
    }
    // The switch names each status and has no default, so a new status needs its symbol here; a
    // value outside the enum must never get this far.
    Q_UNREACHABLE();
}

// The name cut after its 22nd unit, or one unit earlier when that unit
// would split a surrogate pair (a saved report must not hold half of an
// emoji), then filled with spaces to the column's width.
QString nameColumn(const QString& name)
{
    QString cut = name;
    if (cut.size() > kNameColumn) {
        qsizetype length = kNameColumn;
        // The name is longer than 22 units here, so the unit at index 22 exists. An emoji at
        // indexes 21 and 22 cuts the name to 21 units, and one space fills the column.
        if (cut.at(length - 1).isHighSurrogate() && cut.at(length).isLowSurrogate())
            --length;
        cut.truncate(length);
    }
    return cut.leftJustified(kNameColumn, u' ');
}

} // namespace

std::optional<Status> statusFromNumber(qint64 number)
{
    // The range is checked before the cast, which relies on the statuses being numbered 0 to 3 in
    // order; a further status needs a new bound here.
    if (number < 0 || number > 3)
        return std::nullopt;
    return Status(number);
}

QByteArray toJson(const Item& item)
{
    OrderedJsonWriter out;
    out.beginObject();
    out.field("section"_L1, item.section.rawValue());
    out.field("code"_L1, item.code);
    out.field("name"_L1, item.name);
    out.field("value"_L1, item.value);
    out.field("status"_L1, qint64(statusNumber(item.status)));
    out.field("expected"_L1, item.expected);
    out.field("fix"_L1, item.fix);
    out.field("note"_L1, item.note);
    out.end();
    return out.take();
}

Item itemFromJson(QByteArrayView json)
{
    const StrictJsonObject object = StrictJsonObject::parse(json);
    Item item;
    const QString section = object.get<QString>(u"section"_s);
    const std::optional<Section> known = Section::fromRawValue(section);
    if (!known)
        throw JsonReadError(localized(u"“%1” is not a section."_s).arg(section));
    item.section = *known;
    item.code = object.get<QString>(u"code"_s);
    item.name = object.get<QString>(u"name"_s);
    item.value = object.get<QString>(u"value"_s);
    // Read at full width, so a number far out of range reaches the check and the message
    // unchanged.
    const qint64 status = object.get<qint64>(u"status"_s);
    const std::optional<Status> rated = statusFromNumber(status);
    if (!rated)
        throw JsonReadError(localized(u"The status %1 is none of 0, 1, 2 and 3."_s).arg(status));
    item.status = *rated;
    item.expected = object.get<QString>(u"expected"_s);
    item.fix = object.get<QString>(u"fix"_s);
    item.note = object.get<QString>(u"note"_s);
    return item;
}

Status Report::overallStatus() const
{
    // Pass is the lowest status, so it is the neutral start for the maximum and the answer for an
    // empty list.
    Status worst = Status::pass;
    for (const Item& item : items)
        worst = std::max(worst, item.status);
    return worst;
}

qsizetype Report::warnCount() const
{
    return std::count_if(items.begin(), items.end(), [](const Item& item) { return item.status == Status::warn; });
}

qsizetype Report::failCount() const
{
    return std::count_if(items.begin(), items.end(), [](const Item& item) { return item.status == Status::fail; });
}

QList<Section> Report::presentSections() const
{
    QList<Section> present;
    // Walking the fixed list of sections, not the items, gives the order and names each section
    // once, however the items are mixed.
    for (const Section section : Section::allCases) {
        if (std::ranges::any_of(items, [&](const Item& item) { return item.section == section; }))
            present.append(section);
    }
    return present;
}

QList<Item> Report::itemsIn(Section section) const
{
    QList<Item> found;
    for (const Item& item : items) {
        if (item.section == section)
            found.append(item);
    }
    return found;
}

QString Report::summary() const
{
    switch (overallStatus()) {
    case Status::pass:
    case Status::info:
        return QStringLiteral("PASS");
    // Warn as the worst status means at least one warning, so the count here is 1 or more; the
    // same holds for errors below.
    case Status::warn:
        return QStringLiteral("PASS with ") + countPhrase(warnCount(), QStringLiteral("warning"));
    case Status::fail:
        return QStringLiteral("FAIL (") + countPhrase(failCount(), QStringLiteral("error")) + u')';
    }
    return {};
}

QString Report::plainText() const
{
    // Symbol, space and name column take 1 + 1 + 22 = 24 units, so the texts below start exactly
    // under the value.
    const QString indent(kNameColumn + 2, u' ');
    QStringList lines{url.fileName() + u" \u2014 "_s + summary() + u" \u2014 profile: "_s + profileName};
    for (const Section section : presentSections()) {
        lines.append(QString());
        lines.append(section.rawValue().toUpper());
        for (const Item& item : itemsIn(section)) {
            lines.append(symbol(item.status) + u' ' + nameColumn(item.name) + item.value);
            if (!item.expected.isEmpty())
                lines.append(indent + u"Expected: "_s + item.expected);
            if (!item.fix.isEmpty())
                lines.append(indent + u"Fix: "_s + item.fix);
            if (!item.note.isEmpty())
                lines.append(indent + item.note);
        }
    }
    return lines.join(u'\n');
}

} // namespace tarnwick::Preflight
