#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace tarnwick::FileOps {

// Which files something takes: a chooser opened in `startFolder`, whose
// confirming button reads `confirmTitle`, with `message` (when given)
// telling what the files are for. It takes files and folders, several at
// once; with `onePicture`, a single picture file only; with `pictures`,
// picture files only, several at once; with `oneFile`, a single file of
// any kind. With `nameFilters` (Qt's "Spreadsheets (*.xlsx *.csv)") it
// offers those filters, the first one applied. No answer (an empty list)
// when the chooser was cancelled or closed.
struct FilesQuestion {
    QUrl startFolder;
    QString confirmTitle; // "Add"
    std::optional<QString> message{};
    bool onePicture = false;
    bool pictures = false;
    bool oneFile = false;
    QStringList nameFilters{};

    bool operator==(const FilesQuestion&) const = default;
};

} // namespace tarnwick::FileOps
