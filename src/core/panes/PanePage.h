#pragma once

#include <QString>
#include <QUrl>

namespace tarnwick {

// A document a pane shows in place of its file list.
struct PanePage {
    QUrl url;
    QString title;

    bool operator==(const PanePage&) const = default;
};

} // namespace tarnwick
