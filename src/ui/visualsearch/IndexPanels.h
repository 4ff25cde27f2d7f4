#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>

// The panels the index commands of visual search ask with: several folders
// to index, several exported indexes to import, one file to export to.
namespace tarnwick::IndexPanels {

// What a panel asks: its kind, the folder it opens in (empty: wherever the
// panel puts it), its confirming button, its message, and for a file to
// write the name it offers.
struct Question {
    enum class Kind { folders, files, saveFile };

    Kind kind = Kind::folders;
    QUrl startFolder;
    QString confirmTitle;
    std::optional<QString> message{};
    QString suggestedName{};

    bool operator==(const Question&) const = default;
};

// Answers a question with the local items chosen, in order; none when the
// panel was cancelled. Tests answer from a script.
using Ask = std::function<QCoro::Task<QList<QUrl>>(Question)>;

// Qt's own file dialog (the desktop's cannot pick several folders),
// window-modal over `window` (none: over the whole application) and opened
// with open(), so the caller waits without a nested event loop; its
// message shows under its parts. The dialog is deleted afterwards; a
// window closed under it answers none.
QCoro::Task<QList<QUrl>> present(Question question, QWidget* window);

} // namespace tarnwick::IndexPanels
