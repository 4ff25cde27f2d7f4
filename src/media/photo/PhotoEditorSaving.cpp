// PhotoEditorController's saving: the edit at full size written over the
// picture or beside it, and what the editor does after.
#include "media/photo/PhotoEditorController.h"

#include "core/files/FolderPaths.h"
#include "core/panes/ObservedField.h"
#include "core/panes/TabModel.h"
#include "media/photo/PhotoFileWriting.h"
#include "media/photo/PhotoRenderer.h"
#include "platform/Error.h"
#include "platform/text/Localization.h"
#include "platform/threads/OnWorkPool.h"

using namespace Qt::StringLiterals;

namespace tarnwick {

// Flow of a save: saving_ goes up here, before the coroutine starts, and comes down only after its
// work ends, so a second call in between returns at the guard.
void PhotoEditorController::save(bool asCopy)
{
    if (source_.isNull() || saving_)
        return;
    storeObserved(this, saving_, true, &PhotoEditorController::savingChanged);
    storeObserved(this, status_, localized(u"Saving…"_s), &PhotoEditorController::statusChanged);
    // Edits made while it runs are not part of the file.
    saving(this, edit_, source_, url_, asCopy);
}

QCoro::Task<> PhotoEditorController::saving(QPointer<PhotoEditorController> editor, PhotoEdit edit, QImage source,
                                            QUrl url, bool asCopy)
{
    // The assets pointer is copied before the first suspension because the editor may be destroyed
    // while the pool encodes. The lambda refers only to this coroutine's own frame, which outlives
    // the awaited work.
    const std::shared_ptr<const PhotoAssets> assets = editor->assets_;
    auto writing = [&] {
        const auto [bytes, format] = PhotoRenderer::encode(edit, source, *assets, url);
        return PhotoFileWriting::writeEdited(url, asCopy, bytes, format);
    };
    std::optional<QUrl> written;
    QString failure;
    try {
        QCoro::Task<QUrl> task = onWorkPool(std::move(writing));
        written = co_await task;
    } catch (const Error& error) {
        failure = error.message();
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    // The guarded pointer is null if the editor went away during the wait; a file already written
    // stays.
    if (!editor)
        co_return;
    storeObserved(editor.data(), editor->saving_, false, &PhotoEditorController::savingChanged);
    if (!written) {
        storeObserved(editor.data(), editor->status_, localized(u"Could not save: %1"_s).arg(failure),
                      &PhotoEditorController::statusChanged);
        co_return;
    }
    // The URL decides, not asCopy: a plain save in another format returns a new name and is
    // treated like a copy.
    const bool replaced = *written == url;
    const QString message = replaced ? localized(u"Saved — the previous version is in the Trash"_s)
                                     : localized(u"Saved as %1"_s).arg(displayName(*written));
    storeObserved(editor.data(), editor->status_, message, &PhotoEditorController::statusChanged);
    if (editor->host_.revealTab) {
        if (TabModel* tab = editor->host_.revealTab())
            tab->selectWhenLoaded(lastPathComponent(*written));
    }
    if (editor->host_.refreshAll)
        editor->host_.refreshAll();
    // Read before savedEdit_ is overwritten, since dirty() compares the two edits live. After a
    // copy, edits made during the save still count as unsaved.
    const bool wasDirty = editor->dirty();
    storeObserved(editor.data(), editor->savedEdit_, replaced ? PhotoEdit() : std::move(edit),
                  &PhotoEditorController::savedEditChanged);
    editor->dirtyMayHaveChanged(wasDirty);
    if (replaced) {
        // The changes are part of the picture now: the editor starts over
        // from the new file, and only the Trash holds the old one.
        editor->history_.restoreTo(editor->edit_, PhotoEdit());
        // restoreTo had to compare with the old edit_ first; this change then passes unrecorded.
        editor->setEdit(PhotoEdit());
        editor->history_.clear();
        Q_EMIT editor->historyChanged();
        // source_ still holds the picture from before the save, so it must be read again.
        editor->load();
    }
}

} // namespace tarnwick
