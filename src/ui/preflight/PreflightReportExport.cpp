/*
 * Carries a report's text to the clipboard or into a file, and asks the user for that file. Asking
 * and writing are coroutines, so a caller awaits them while the event loop goes on. An empty
 * result means opposite things: from the panel no file was chosen, from write() the file was
 * saved.
 */
#include "ui/preflight/PreflightReportExport.h"

#include "core/files/FolderPaths.h"
#include "platform/PosixError.h"
#include "platform/files/NativePath.h"
#include "platform/files/WholeFile.h"
#include "platform/text/Localization.h"
#include "platform/text/LocalizedFilled.h"
#include "platform/threads/OnWorkPool.h"
#include "ui/alerts/WindowModal.h"

#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace tarnwick::PreflightReportExport {

namespace {

// Takes its parameters by value, since the coroutine's frame has to keep them while it is
// suspended. The guarded pointer covers a window that is gone before the dialog is made.
QCoro::Task<std::optional<QUrl>> askOver(QPointer<QWidget> over, SaveQuestion question)
{
    QPointer<QFileDialog> dialog = new QFileDialog(over ? over->window() : nullptr);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setWindowTitle(localized(u"Save Report"_s));
    if (!question.startFolder.isEmpty())
        dialog->setDirectoryUrl(question.startFolder);
    dialog->selectFile(question.suggestedName);
    QCoro::Task<std::optional<QUrl>> choosing = chosenLocalItem(dialog);
    co_return co_await choosing;
}

} // namespace

SaveAsk savePanel(QWidget& window)
{
    // A coroutine of its own: the panel outlives no capture of this one.
    return [over = QPointer<QWidget>(&window)](SaveQuestion question) { return askOver(over, std::move(question)); };
}

void copy(const QString& text)
{
    // Has no parent and is not deleted here, because the clipboard takes ownership of it.
    auto* data = new QMimeData;
    data->setText(text);
    QGuiApplication::clipboard()->setMimeData(data);
}

QCoro::Task<std::optional<QString>> write(QUrl file, QString text)
{
    const QByteArray path = nativePath(file);
    const QByteArray bytes = text.toUtf8();
    // The references point into this coroutine's frame, which holds path and bytes while it waits
    // for the pool.
    const auto writing = [&path, &bytes] { return replaceWholeFile(path, bytes); };
    const int error = co_await onWorkPool(writing);
    if (!error)
        co_return std::nullopt;
    co_return localizedFilled(u"“%@” couldn't be saved: %@."_s, {displayName(file), errorReason(error)});
}

} // namespace tarnwick::PreflightReportExport
