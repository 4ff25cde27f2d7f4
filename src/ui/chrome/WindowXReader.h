#pragma once

#include <QWidget>

#include <functional>
#include <optional>

namespace tarnwick {

// An invisible child that tells where it stands across its window: after it
// moves, is laid out, shown or given a new parent, its left edge in window
// coordinates, rounded to a whole point (halves away from zero), is handed
// to `onChange` when it differs from the last report by a point or more.
// The report is posted to the event loop, never made inside the layout
// pass, and dropped when the reader is gone by then. The first report may
// be any value but −1, where the last one starts. Takes no clicks. Main
// thread.
class WindowXReader : public QWidget {
    Q_OBJECT
public:
    using OnChange = std::function<void(double x)>;

    explicit WindowXReader(OnChange onChange, QWidget* parent = nullptr);

    void setOnChange(OnChange onChange) { onChange_ = std::move(onChange); }

    // What a reader whose last report was `last` reports for an edge at
    // `x`: the rounded x, or nothing when it is less than a point away.
    static std::optional<double> nextReport(double last, double x);

protected:
    bool event(QEvent* event) override;

private:
    void look();

    OnChange onChange_;
    double last_ = -1;
};

} // namespace tarnwick
