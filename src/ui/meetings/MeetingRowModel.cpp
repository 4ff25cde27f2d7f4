/*
 * Turns meetings into ready display rows and swaps them in whole. `show` builds the rows first,
 * then decides by the ids whether views get a reset or only a data change. meetings_ and rows_ are
 * replaced together, so one row number fits both.
 */
#include "ui/meetings/MeetingRowModel.h"

#include "platform/text/Localization.h"

using namespace Qt::StringLiterals;

namespace tarnwick {

MeetingRowModel::Row MeetingRowModel::Row::of(const Meeting& meeting, const QDateTime& now, const QTimeZone& zone)
{
    Row row;
    const QString range = meeting.timeRange(zone);
    // Splits at the en dash: "09:00–09:30" gives "09:00" and "09:30". Without a dash both sections
    // are the whole text.
    row.startText = range.section(u'\u2013', 0, 0);
    row.endText = range.section(u'\u2013', -1, -1);
    row.title = meeting.title;
    // The label is compared before translation; any other, such as "5m", is put into "in %1" and
    // becomes "in 5m".
    if (const std::optional<QString> label = meeting.countdown(now))
        row.countdown = *label == u"now"_s ? localized(u"now"_s) : localized(u"in %1"_s).arg(*label);
    if (!meeting.link)
        row.service = localized(u"No call link"_s);
    else if (!meeting.link->service)
        row.service = localized(u"Video call"_s);
    else
        row.service = meeting.link->service->rawValue();
    row.started = meeting.start <= now;
    if (meeting.link) {
        row.join = meeting.isJoinable(now) ? SheetButtonStyle::Weight::primary : SheetButtonStyle::Weight::normal;
        row.joinTip = meeting.link->url.toString();
    }
    return row;
}

MeetingRowModel::MeetingRowModel(QObject* parent) : QAbstractListModel(parent) {}

void MeetingRowModel::show(const QList<Meeting>& meetings, const QDateTime& now)
{
    QList<Row> rows;
    rows.reserve(meetings.size());
    for (const Meeting& meeting : meetings)
        rows.append(Row::of(meeting, now));
    // Only ids and their order count, so a changed title or time goes out as a data change. The
    // size test comes first because std::equal walks the second list without a bound.
    const bool same = meetings.size() == meetings_.size()
                      && std::equal(meetings.cbegin(), meetings.cend(), meetings_.cbegin(),
                                    [](const Meeting& a, const Meeting& b) { return a.id == b.id; });
    // Views must hear of the reset before the rows change.
    if (!same)
        beginResetModel();
    meetings_ = meetings;
    rows_ = std::move(rows);
    if (!same)
        endResetModel();
    else if (!rows_.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(rows_.size()) - 1));
}

int MeetingRowModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(rows_.size());
}

QVariant MeetingRowModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rows_.size())
        return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return rows_.at(index.row()).title;
    return {};
}

} // namespace tarnwick
