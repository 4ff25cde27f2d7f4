/*
 * Guards a callback with a flag that copies of the action share.
 */
#include "state/OneShotAction.h"

#include <memory>
#include <utility>

namespace tarnwick {

AppNotice::Action oneShotAction(QString title, std::function<void()> run)
{
    auto spent = std::make_shared<bool>(false);
    return {std::move(title), [spent, run = std::move(run)] {
                // Set before `run`, so a nested press does nothing.
                if (!std::exchange(*spent, true))
                    run();
            }};
}

} // namespace tarnwick
