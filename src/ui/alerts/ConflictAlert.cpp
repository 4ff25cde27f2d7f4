/*
 * Asks what to do about a name clash and returns the choice with the state of the "Apply to all"
 * box. present picks the folder or the file question; each of these composes its texts and an
 * ordered list of titled choices and hands them to runAlert, which builds the box, suspends until
 * it finishes and maps the clicked button back to its choice. The order of a list matters, since
 * its first entry becomes the default button.
 */
#include "ui/alerts/ConflictAlert.h"

#include "core/files/FileFormatting.h"
#include "core/files/FolderPaths.h"
#include "core/files/ResolvedPath.h"
#include "platform/files/FileResources.h"
#include "platform/text/Localization.h"
#include "ui/alerts/WindowModal.h"

#include <QCheckBox>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include <utility>
#include <vector>

namespace tarnwick::ConflictAlert {
namespace {

using Buttons = std::vector<std::pair<QString, ConflictChoice>>;

// Runs one alert over `window`; a response that is none of the buttons
// stops.
QCoro::Task<ConflictAnswer> runAlert(QString message, QString details, Buttons buttons, QWidget* window)
{
    // Held weakly: closing the window takes the alert with it.
    const QPointer<QMessageBox> box = new QMessageBox(window);
    box->setIcon(QMessageBox::Warning);
    box->setText(message);
    box->setInformativeText(details);
    auto* applyToAll = new QCheckBox(localized("Apply to all"));
    box->setCheckBox(applyToAll);
    std::vector<std::pair<QPushButton*, ConflictChoice>> answers;
    // The answers all share ActionRole, so a role cannot tell them apart: each button is kept
    // beside the choice it stands for.
    for (const auto& [title, choice] : buttons)
        answers.emplace_back(box->addButton(title, QMessageBox::ActionRole), choice);
    // Needs at least one button, as front() of an empty vector is undefined. Return thus picks
    // "Add Missing Files" for a folder and "Keep Both" for a file, neither of which replaces what
    // is there.
    box->setDefaultButton(answers.front().first);
    QCoro::Task<bool> finishing = finishedWindowModal(*box);
    if (!co_await finishing)
        co_return ConflictAnswer{ConflictChoice::stop, false};

    // Stop stands unless a button matches below; the check box is read whichever choice results.
    ConflictAnswer answer{ConflictChoice::stop, applyToAll->isChecked()};
    for (const auto& [button, choice] : answers) {
        if (box->clickedButton() == button)
            answer.choice = choice;
    }
    box->deleteLater();
    co_return answer;
}

// "1.5 KB · 31.12.2023 23:59" for the item itself (a link is not followed);
// 0 bytes and "—" for what cannot be read.
QString sizeAndDate(const QUrl& url)
{
    const auto values = FileResources().read(standardizedPath(url));
    const qint64 size = values ? values->fileSize.value_or(0) : 0;
    // Size and date fall back separately: an item that was read but has no date still shows its
    // size before the "—".
    const auto date = values ? values->contentModificationDate : std::nullopt;
    return formatBytes(size) + QStringLiteral(" · ")
        + (date ? fileDateFormatter.string(*date) : QStringLiteral("—"));
}

} // namespace

QCoro::Task<ConflictAnswer> present(ConflictQuestion question, QWidget* window)
{
    return question.isFolder ? askFolderConflict(question.dst, window)
                             : askFileConflict(question.src, question.dst, window);
}

QCoro::Task<ConflictAnswer> askFolderConflict(QUrl dst, QWidget* window)
{
    // Not a coroutine itself, it passes on runAlert's task. runAlert takes its texts and buttons
    // by value, so they live on in its coroutine frame once these temporaries are gone.
    return runAlert(
        localized("A folder named “%1” already exists").arg(displayName(dst)),
        localized("Add Missing Files — copies only what isn’t in the folder yet; nothing there changes.\n"
                  "Update with Newer Files — also replaces files that are older than the ones you’re copying.\n"
                  "Replace Whole Folder — the folder there goes to the Trash and this one takes its place."),
        {{localized("Add Missing Files"), ConflictChoice::merge},
         {localized("Update with Newer Files"), ConflictChoice::update},
         {localized("Replace Whole Folder"), ConflictChoice::replace},
         {localized("Keep Both"), ConflictChoice::keepBoth},
         {localized("Skip"), ConflictChoice::skip},
         {localized("Stop"), ConflictChoice::stop}},
        window);
}

QCoro::Task<ConflictAnswer> askFileConflict(QUrl src, QUrl dst, QWidget* window)
{
    return runAlert(
        localized("“%1” already exists").arg(displayName(dst)),
        localized("Destination: ") + sizeAndDate(dst) + u'\n' + localized("Source:      ")
            + sizeAndDate(src),
        {{localized("Keep Both"), ConflictChoice::keepBoth},
         {localized("Replace"), ConflictChoice::replace},
         {localized("Skip"), ConflictChoice::skip},
         {localized("Stop"), ConflictChoice::stop}},
        window);
}

} // namespace tarnwick::ConflictAlert
