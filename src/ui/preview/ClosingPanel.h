#pragma once

#include <QWidget>

#include <functional>

namespace tarnwick {

// A floating window whose close button only hides it (it is kept for the
// next show) and tells its owner first. Main thread.
class ClosingPanel : public QWidget {
    Q_OBJECT
public:
    ClosingPanel(Qt::WindowFlags flags, std::function<void()> closing);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    std::function<void()> closing_;
};

} // namespace tarnwick
