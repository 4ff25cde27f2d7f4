/*
 * Edits the daily schedule of the indexer through widgets that are redrawn from it. A change of
 * the check box or the time goes to the indexer's setters, and its changed signal leads to render,
 * which copies the state back. The circle is cut twice: the time handler ignores a time equal to
 * the stored one, and render sets the field with its signals blocked.
 */
#include "ui/visualsearch/IndexScheduleEditor.h"

#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "search/indexer/BackgroundIndexer.h"
#include "ui/kit/SmallCheck.h"
#include "ui/kit/ThemeText.h"

#include <QHBoxLayout>
#include <QLocale>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace tarnwick {

IndexScheduleEditor::IndexScheduleEditor(BackgroundIndexer& indexer, bool explains, QWidget* parent)
    : QWidget(parent), indexer_(indexer)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    // The check box gets a reader and a writer instead of a value of its own, which is why render
    // only has to repaint it.
    toggle_ = new SmallCheck(localized(QStringLiteral("Index every day at")),
                             {[this] { return indexer_.scheduleEnabled(); },
                              [this](bool on) { indexer_.setScheduleEnabled(on); }});
    time_ = new QTimeEdit;
    // The locale's short format only decides between two fixed forms: with an AM/PM marker half
    // past two in the afternoon reads 2:30 PM, without one 14:30.
    time_->setDisplayFormat(QLocale().timeFormat(QLocale::ShortFormat).contains(u"AP", Qt::CaseInsensitive)
                                ? QStringLiteral("h:mm AP")
                                : QStringLiteral("HH:mm"));
    time_->setButtonSymbols(QAbstractSpinBox::NoButtons);
    // Sized by its hint whenever it is laid out, so a font given later
    // (the popover's, the settings page's) never cuts the time.
    time_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(time_, &QTimeEdit::timeChanged, this, [this](const QTime& time) {
        if (minutes(time) != indexer_.scheduleMinutes())
            indexer_.setScheduleMinutes(minutes(time));
    });
    row->addWidget(toggle_, 0, Qt::AlignVCenter);
    row->addWidget(time_, 0, Qt::AlignVCenter);
    row->addStretch();
    column->addLayout(row);
    auto dim = [] { return Theme::textDim().resolve(); };
    // Without this branch explanation_ stays null, so callers of explanation() must allow for
    // that.
    if (explains) {
        explanation_ = new ThemeText({.size = 11, .tracking = true, .ink = dim, .wraps = true},
                                     localized(QStringLiteral("All indexed folders, slowly in the background. If "
                                                              "Tarnwick is closed at that time, the pass starts at the "
                                                              "next launch.")));
        column->addWidget(explanation_);
    }
    next_ = new ThemeText({.size = explains ? 11.0 : 10.0, .tracking = true, .ink = dim});
    column->addWidget(next_);
    connect(&indexer_, &BackgroundIndexer::changed, this, &IndexScheduleEditor::render);
    // The signal reports later changes only, so the first state has to be drawn by hand.
    render();
}

qint64 IndexScheduleEditor::minutes(const QTime& time)
{
    // 02:30 gives 2 * 60 + 30 = 150 and 23:59 gives 1439, the upper bound. An invalid time counts
    // as midnight.
    const qint64 total = time.isValid() ? qint64(time.hour()) * 60 + time.minute() : 0;
    return std::clamp<qint64>(total, 0, 1439);
}

QString IndexScheduleEditor::nextLine(const QDateTime& next, const QDateTime& now)
{
    // Counts calendar days, not elapsed hours: seen from 23:50, a pass at 00:10 is one day away
    // and reads "tomorrow". A date already past gives a negative number and is written out as a
    // date.
    const qint64 days = now.date().daysTo(next.date());
    const QLocale locale;
    // Built without the localisation helper: the words are the locale's own.
    const QString day = days == 0 ? QStringLiteral("today")
        : days == 1               ? QStringLiteral("tomorrow")
                                  : locale.toString(next.date(), QLocale::ShortFormat);
    return QStringLiteral("Next: ") + day + QStringLiteral(" · ") + locale.toString(next.time(), QLocale::ShortFormat);
}

QWidget& IndexScheduleEditor::picker() const { return *time_; }

QTime IndexScheduleEditor::shownTime() const { return time_->time(); }

// Signals are not blocked here, so a time that differs from the shown one is stored in the indexer
// just as if it had been typed.
void IndexScheduleEditor::chooseTime(const QTime& time) { time_->setTime(time); }

void IndexScheduleEditor::render()
{
    // The reverse of minutes(): 150 becomes 9000 seconds after midnight, which is 02:30.
    const QTime shown = QTime(0, 0).addSecs(int(indexer_.scheduleMinutes() * 60));
    // When the user's own edit comes back through the changed signal the times already match, and
    // the field is left alone while it is being typed in.
    if (time_->time() != shown) {
        const QSignalBlocker quiet(time_);
        time_->setTime(shown);
    }
    toggle_->update();
    // The schedule can be on without a next pass being known, so this also guards the dereference
    // below.
    const bool planned = indexer_.scheduleEnabled() && indexer_.nextScheduled();
    next_->setVisible(planned);
    if (planned)
        next_->setText(nextLine(*indexer_.nextScheduled(), QDateTime::currentDateTime()));
}

} // namespace tarnwick
