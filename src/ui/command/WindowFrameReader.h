#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <functional>
#include <optional>

namespace tarnwick {

// Reports where its host widget lies in its window, in the window's
// coordinates, each time that place changes, and that it is gone when the
// host is hidden or destroyed. It is no widget, so it never takes a click.
//
// Contract:
// - The host's and its ancestors' moves, resizes and shows, and the
//   window's resizes, report: the frame (host mapped to its window, host
//   size) is compared with the last report and, when it differs, handed to
//   `onChange` with the reader's identity on a later turn of the event loop.
//   A host in no window (a top-level of its own that is not shown) reports
//   nothing.
// - Hiding the host, or destroying the reader, calls `onRetire` once on a
//   later turn and forgets the last frame; showing it again reports anew.
// - Main thread.
class WindowFrameReader : public QObject {
    Q_OBJECT
public:
    using Change = std::function<void(const QObject*, QRect)>;
    using Retire = std::function<void(const QObject*)>;

    WindowFrameReader(QWidget& host, Change onChange, Retire onRetire);
    ~WindowFrameReader() override;

    void report();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watchAncestors();
    void retire();

    QWidget& host_;
    Change onChange_;
    Retire onRetire_;
    std::optional<QRect> last_;
    QList<QPointer<QWidget>> watched_;
};

} // namespace tarnwick
