#pragma once

#include "remote/uschovna/Reduvada.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace tarnwick::Reduvada {

// Why `items` cannot go as `package`, the first of: nothing given; items
// gone (named); over 1000 items; over 200 recipients; recipients without a
// sender; nothing but empty files; over 50 GiB, folders counted with the
// sizes of every file below them as they travel zipped. None when it can
// go. Blocking: it reads the disk, so it runs on a worker.
std::optional<Failure> problem(const QList<QUrl>& items, const Package& package);

// What the check reads of the disk, read once for a list of items so a
// form can check every edit without walking its folders again.
struct ItemsSurvey {
    QStringList gone;   // ShareService::missingNames of the items
    qint64 total = 0;   // travelSize summed, saturating
    int folders = 0;    // items that are folders now

    friend bool operator==(const ItemsSurvey&, const ItemsSurvey&) = default;
};
// Blocking: it reads the disk, so it runs on a worker. An empty list reads
// nothing.
ItemsSurvey survey(const QList<QUrl>& items);
// The same check as `problem` over a survey of `items` made before; reads
// nothing, so any thread.
std::optional<Failure> problem(const QList<QUrl>& items, const ItemsSurvey& survey, const Package& package);

// The bytes `item` adds to a package: a file's size, a folder's files
// below it (hidden ones too); 0 for what cannot be read.
qint64 travelSize(const QUrl& item);

// The addresses in a "To" text: pieces between commas, semicolons and line
// breaks, trimmed of spaces and tabs, empty ones dropped, a repeat (in any
// letter case) dropped after its first. No address syntax is checked.
QStringList recipients(const QString& text);

} // namespace tarnwick::Reduvada
