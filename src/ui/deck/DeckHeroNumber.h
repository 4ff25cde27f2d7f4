#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace tarnwick {

// A big figure with an optional unit after it that steps down in size to
// fit its width: the first size of the ladder 60, 46, 36 (46, 36 when the
// narrow flag is on) whose row fits the offered width, else 36 at its full
// size, never a size between.
//
// Contract:
// - The row: the value in the content font at s, medium, letter spacing
//   −0.06 × s, in `color` (asked at every paint, so an appearance change
//   reaches it); when there is a unit, 0.1 × s later on the same
//   baseline, the unit in the content font at 0.3 × s, light, with the
//   theme's letter spacing, in the dim text colour. One line, never cut.
// - A row of several runs (setRuns) draws them one after the other, each
//   figure in the value's style and each unit in the unit's, with only the
//   gaps the runs ask for.
// - With a least scale below 1, a row that does not fit at the last size
//   shrinks down to that share of it instead of running over.
// - Value and unit are drawn as given. Main thread.
class DeckHeroNumber : public QWidget {
    Q_OBJECT
public:
    // A piece of the row: a figure, or a unit; `gap` × s before it.
    struct Run {
        QString text;
        bool unit = false;
        double gap = 0;

        bool operator==(const Run&) const = default;
    };

    DeckHeroNumber(QString value, std::optional<QString> unit, std::function<QColor()> color,
                   QWidget* parent = nullptr);

    void setValue(const QString& value);
    void setUnit(const std::optional<QString>& unit);
    const QString& value() const { return value_; }
    const std::optional<QString>& unit() const { return unit_; }
    // Replaces the value and unit by these runs.
    void setRuns(const QList<Run>& runs);
    const QList<Run>& runs() const { return runs_; }
    void setLeastScale(double scale);
    // The figures' colour now.
    QColor color() const { return color_(); }
    QList<double> ladder() const;
    // The size shown at `width`.
    double sizeFor(double width) const;
    double shownSize() const { return sizeFor(width()); }
    double rowWidth(double size) const;
    QFont valueFont(double size) const;
    QFont unitFont(double size) const;
    static double gap(double size) { return 0.1 * size; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    double rowHeight(double size) const;
    void fromValue();

    QString value_;
    std::optional<QString> unit_;
    QList<Run> runs_;
    double leastScale_ = 1.0;
    std::function<QColor()> color_;
};

} // namespace tarnwick
