#pragma once

#include <QCoro/QCoroTask>

#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class QWidget;

// Where the preflight sheet's report goes: the clipboard as plain text, or
// a file the user names, written whole.
namespace tarnwick::PreflightReportExport {

// What the save panel asks: the name it offers and the folder it opens in
// (empty: its own choice).
struct SaveQuestion {
    QString suggestedName;
    QUrl startFolder;

    bool operator==(const SaveQuestion&) const = default;
};
// The local file chosen; none when cancelled. Tests answer from a script.
using SaveAsk = std::function<QCoro::Task<std::optional<QUrl>>(SaveQuestion)>;

// Qt's save dialog, window-modal over `window` and opened with open(), so
// the caller waits without a nested event loop; deleted afterwards.
SaveAsk savePanel(QWidget& window);

// The text on the clipboard as plain text, replacing what was there.
void copy(const QString& text);

// Writes the text as UTF-8 to the file, replacing it atomically, on the
// work pool; the user's sentence naming the file and the reason when it
// cannot be written, none when it was.
QCoro::Task<std::optional<QString>> write(QUrl file, QString text);

} // namespace tarnwick::PreflightReportExport
