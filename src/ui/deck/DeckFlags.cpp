#include "ui/deck/DeckFlags.h"

#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/ViewEnvironment.h"

#include <QEvent>

namespace tarnwick::DeckFlags {
namespace {

class ShowWatch : public QObject {
public:
    ShowWatch(QWidget& view, std::function<void()> then) : QObject(&view), then_(std::move(then))
    {
        view.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Show || event->type() == QEvent::ParentChange)
            then_();
        return false;
    }

private:
    std::function<void()> then_;
};

} // namespace

bool compact(const QWidget& view) { return ViewEnvironment::value<FormCompactKey>(view); }
bool narrow(const QWidget& view) { return ViewEnvironment::value<FormNarrowKey>(view); }
bool onGlass(const QWidget& view) { return ViewEnvironment::value<OnGlassKey>(view); }
bool toolActive(const QWidget& view) { return ViewEnvironment::value<ToolTabActiveKey>(view); }

void watch(QWidget& view, std::function<void()> then)
{
    ViewEnvironment::follow<FormCompactKey>(view, then);
    ViewEnvironment::follow<FormNarrowKey>(view, then);
    ViewEnvironment::follow<OnGlassKey>(view, then);
    ViewEnvironment::follow<ToolTabActiveKey>(view, then);
    new ShowWatch(view, std::move(then));
}

} // namespace tarnwick::DeckFlags
