#pragma once

#include "remote/google/Meeting.h"
#include "ui/kit/SheetButtonStyle.h"

#include <QAbstractListModel>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTimeZone>

#include <optional>

namespace tarnwick {

// The rows of one day's card in the meetings list: each meeting with what
// its row shows at the time of the last evaluation.
//
// Contract:
// - `show` replaces the rows; the same meetings in the same order only
//   tell that their data changed (a new minute, a new Join weight), so the
//   view keeps its state between the evaluations.
// - Display data is the title, verbatim; the rest is read through `row`.
// Main thread.
class MeetingRowModel : public QAbstractListModel {
    Q_OBJECT
public:
    // What one row shows of a meeting at `now`.
    struct Row {
        QString startText; // "09:00", in the zone given
        QString endText;
        QString title;
        // "now", "in 5m", "in 1h", localised; none over an hour ahead.
        std::optional<QString> countdown;
        // The service's name, "Video call" for an unknown one, "No call link".
        QString service;
        bool started = false;
        // The Join button's weight: primary while joinable; none without a link.
        std::optional<SheetButtonStyle::Weight> join;
        QString joinTip; // the link as absolute text

        static Row of(const Meeting& meeting, const QDateTime& now,
                      const QTimeZone& zone = QTimeZone::systemTimeZone());
    };

    explicit MeetingRowModel(QObject* parent = nullptr);

    void show(const QList<Meeting>& meetings, const QDateTime& now);
    const Meeting& meeting(int row) const { return meetings_.at(row); }
    const Row& row(int row) const { return rows_.at(row); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    QList<Meeting> meetings_;
    QList<Row> rows_;
};

} // namespace tarnwick
