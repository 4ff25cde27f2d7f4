#pragma once

#include "core/panes/TabModel.h"

#include <QObject>

namespace tarnwick::test {

// Counts the reloads of a tab: each time its listing starts loading.
class TabReloads {
public:
    explicit TabReloads(const TabModel& tab)
    {
        QObject::connect(&tab.listing(), &TabListing::isLoadingChanged, &guard_, [this, &tab] {
            if (tab.isLoading())
                ++count;
        });
    }
    int count = 0;

private:
    QObject guard_;
};

} // namespace tarnwick::test
