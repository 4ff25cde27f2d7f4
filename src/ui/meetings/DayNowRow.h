#pragma once

#include <QDateTime>
#include <QTimeZone>
#include <QWidget>

#include <optional>

namespace tarnwick {

class ThemeText;
class TimelineRail;

// The day calendar's row of the present: the time now (semibold), the
// rail with the accent dot, an accent line that gives way first, and the
// next-meeting line, never cut. Laid out like DayEventRow. Main thread.
class DayNowRow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLeastLine = 12;

    explicit DayNowRow(const QTimeZone& zone, QWidget* parent = nullptr);

    void setRow(const QDateTime& now, const std::optional<QDateTime>& next, bool first, bool last);

    ThemeText& time() const { return *time_; }
    ThemeText& next() const { return *next_; }
    TimelineRail& rail() const { return *rail_; }
    QWidget& line() const { return *line_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QTimeZone zone_;
    ThemeText* time_;
    TimelineRail* rail_;
    QWidget* line_;
    ThemeText* next_;
};

} // namespace tarnwick
