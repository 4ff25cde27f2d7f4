#pragma once

#include "media/scene/SceneSummary.h"

#include <QScrollArea>

namespace tarnwick {

// A scene summary as a card: the title and subtitle, a row of fact tiles,
// one section per list that has rows, the external files with a dot of
// their status (the node, or the raw path, as tooltip) and the footnote,
// on the theme's base colour in a vertical scroll area. Labels, titles and
// the footnote are translated; values, paths and status words are shown as
// they are. Colours and fonts follow the theme as it changes. Main thread.
class SceneSummaryCard : public QScrollArea {
    Q_OBJECT
public:
    explicit SceneSummaryCard(const SceneSummary& summary, QWidget* parent = nullptr);

    // The status word and dot colour of an external file.
    static QString statusWord(HipScene::Reference::Status status);
    static QColor statusColour(HipScene::Reference::Status status);
};

} // namespace tarnwick
