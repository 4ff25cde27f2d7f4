#pragma once

#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "platform/files/NativePath.h"
#include "state/AppState.h"
#include "ui/studio/StudioSheet.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>

namespace tarnwick::test {

// The studio sheet of a look program, shown over the recording `name` in
// `folder`: the folder listed in the left pane with the recording selected,
// as a user opens the studio from the file list. The listing is given a
// moment and a half, which a look program may spend.
inline StudioSheet* showStudioOn(AppState& state, const QString& folder, const QString& name)
{
    TabModel& tab = *state.pane(PaneSide::left).activeTab();
    tab.navigate(fileURL(folder));
    tab.selectWhenLoaded(name);
    QElapsedTimer listing;
    listing.start();
    while (listing.elapsed() < 1500)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    auto* sheet = new StudioSheet(state, nullptr);
    sheet->show();
    return sheet;
}

} // namespace tarnwick::test
