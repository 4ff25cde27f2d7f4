#include "ui/alerts/ConflictAlert.h"

#include "core/files/FileFormatting.h"
#include "core/files/FolderPaths.h"
#include "core/files/ResolvedPath.h"
#include "platform/files/FileResources.h"
#include "platform/text/Localization.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

#include <utility>
#include <vector>

namespace tarnwick::ConflictAlert {
namespace {

using Buttons = std::vector<std::pair<QString, ConflictChoice>>;

// Runs one alert; a response that is none of the buttons stops.
ConflictAnswer runAlert(const QString& message, const QString& details, const Buttons& buttons)
{
    QMessageBox box;
    box.setIcon(QMessageBox::Warning);
    box.setText(message);
    box.setInformativeText(details);
    auto* applyToAll = new QCheckBox(localized("Apply to all"));
    box.setCheckBox(applyToAll);
    std::vector<std::pair<QPushButton*, ConflictChoice>> answers;
    for (const auto& [title, choice] : buttons)
        answers.emplace_back(box.addButton(title, QMessageBox::ActionRole), choice);
    box.setDefaultButton(answers.front().first);
    box.exec();

    ConflictAnswer answer{ConflictChoice::stop, applyToAll->isChecked()};
    for (const auto& [button, choice] : answers) {
        if (box.clickedButton() == button)
            answer.choice = choice;
    }
    return answer;
}

// "1.5 KB · 31.12.2023 23:59" for the item itself (a link is not followed);
// 0 bytes and "—" for what cannot be read.
QString sizeAndDate(const QUrl& url)
{
    const auto values = FileResources().read(standardizedPath(url));
    const qint64 size = values ? values->fileSize.value_or(0) : 0;
    const auto date = values ? values->contentModificationDate : std::nullopt;
    return formatBytes(size) + QStringLiteral(" · ")
        + (date ? fileDateFormatter.string(*date) : QStringLiteral("—"));
}

} // namespace

ConflictAnswer present(const ConflictQuestion& question)
{
    return question.isFolder ? askFolderConflict(question.dst) : askFileConflict(question.src, question.dst);
}

ConflictAnswer askFolderConflict(const QUrl& dst)
{
    return runAlert(
        localized("A folder named “%1” already exists").arg(lastPathComponent(dst)),
        localized("Add Missing Files — copies only what isn’t in the folder yet; nothing there changes.\n"
                  "Update with Newer Files — also replaces files that are older than the ones you’re copying.\n"
                  "Replace Whole Folder — the folder there goes to the Trash and this one takes its place."),
        {{localized("Add Missing Files"), ConflictChoice::merge},
         {localized("Update with Newer Files"), ConflictChoice::update},
         {localized("Replace Whole Folder"), ConflictChoice::replace},
         {localized("Keep Both"), ConflictChoice::keepBoth},
         {localized("Skip"), ConflictChoice::skip},
         {localized("Stop"), ConflictChoice::stop}});
}

ConflictAnswer askFileConflict(const QUrl& src, const QUrl& dst)
{
    return runAlert(
        localized("“%1” already exists").arg(lastPathComponent(dst)),
        localized("Destination: ") + sizeAndDate(dst) + u'\n' + localized("Source:      ")
            + sizeAndDate(src),
        {{localized("Keep Both"), ConflictChoice::keepBoth},
         {localized("Replace"), ConflictChoice::replace},
         {localized("Skip"), ConflictChoice::skip},
         {localized("Stop"), ConflictChoice::stop}});
}

} // namespace tarnwick::ConflictAlert
