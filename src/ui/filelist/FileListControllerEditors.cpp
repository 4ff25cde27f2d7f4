// The half of FileListController that edits in place: the one inline
// editor of a row's name, comment or field value.

#include "core/files/FolderPaths.h"
#include "core/panes/TabFields.h"
#include "core/panes/TabModel.h"
#include "core/theme/Typography.h"
#include "platform/text/Localization.h"
#include "state/AppState.h"
#include "state/rename/RenameCommands.h"
#include "ui/filelist/FileListController.h"
#include "ui/filelist/FileListDelegate.h"
#include "ui/filelist/FileListEditor.h"
#include "ui/filelist/FileListTableView.h"
#include "ui/fileviews/InlineRenameField.h"

#include <QPointer>
#include <QTimer>

namespace tarnwick {
namespace {

// What the edit is about: the item's URL and the column it lies in.
struct Edit {
    // Keeps one editor widget in step with the edit that state_ names: a rename, a comment or a
    // field value. syncEditor builds a key for that edit, has makeEditor create the widget when
    // the key is new, and placeEditor lays it over the cell. Typing goes into the tab's drafts,
    // and the end of an edit goes through finishEdit, which commits or drops it and later gives
    // the focus back to the table. The key's prefix tells the kinds apart in all these methods, so
    // they must agree on its form.
    QString key;
    QUrl url;
    FileListColumn::Kind kind;
    QString fieldID;
};

} // namespace

FileListEditor* FileListController::activeEditor() const { return editor_; }

void FileListController::syncEditor()
{
    // A rename goes before a comment and a comment before a field, so one edit at most is shown.
    // For /a/b the keys are “rename:/a/b” and “comment:/a/b”; a field edit adds the field's id, so
    // going to another field of the same file counts as a new edit.
    std::optional<Edit> edit;
    if (state_ && state_->renaming)
        edit = Edit{"rename:" + state_->renaming->path(), *state_->renaming, FileListColumn::Kind::name, {}};
    else if (state_ && state_->editingComment)
        edit = Edit{"comment:" + state_->editingComment->path(), *state_->editingComment,
                    FileListColumn::Kind::comment, {}};
    else if (state_ && state_->editingField)
        edit = Edit{"field:" + state_->editingField->url.path() + ":" + state_->editingField->fieldID,
                    state_->editingField->url, FileListColumn::Kind::field, state_->editingField->fieldID};
    if (!edit) {
        editorKey_.clear();
        // The widget may be in the middle of one of its own events, so it is deleted from the
        // event loop. The pointer is cleared at once, so nothing uses the widget in between.
        if (editor_)
            editor_->deleteLater();
        editor_.clear();
        return;
    }
    // The same edit keeps its widget, and with it the cursor and the text selection; only its
    // place is brought up to date.
    if (editor_ && editorKey_ == edit->key) {
        placeEditor();
        return;
    }
    const std::vector<qsizetype> rows = rowIndexes({edit->url});
    if (rows.empty())
        return;
    if (editor_)
        editor_->deleteLater();
    // Set before placeEditor runs, which tells from this key what kind of column to look for.
    editorKey_ = edit->key;
    editor_ = makeEditor(edit->key, items_[rows.front()]);
    placeEditor();
    editor_->show();
}

FileListEditor* FileListController::makeEditor(const QString& key, const FileItem& item)
{
    QPointer<TabModel> tab = tab_;
    // The text is taken from the tab's draft where there is a tab, so an editor built again in the
    // middle of an edit shows what was typed so far.
    QString text;
    QString placeholder;
    // Comments and field values open with the cursor at the end; only a rename replaces this with
    // a selection.
    std::optional<FileListEditor::Appearing> appearing{{.range = {}, .toEnd = true}};
    if (key.startsWith(u"rename:")) {
        text = tab ? tab->renameDraft() : item.name;
        // The name without its extension, so typing keeps the type.
        appearing = FileListEditor::Appearing{.range = InlineRenameField::firstSelection(item, text), .toEnd = false};
    } else if (key.startsWith(u"comment:")) {
        text = tab ? tab->fields().commentDraft() : QString();
        placeholder = localized(QStringLiteral("Comment"));
    } else {
        text = tab ? tab->fields().fieldDraft() : QString();
    }
    // The viewport is the parent, so the editor shares the coordinates of the cell rectangles that
    // placeEditor works with, and is deleted along with the viewport at the latest.
    auto* editor = new FileListEditor(text, placeholder, table_->viewport());
    // Names and field values edit in the content font, comments in the list's.
    const double size = state_ ? state_->scale.font : 12;
    editor->setFont(key.startsWith(u"comment:") ? Typography::font(size) : Typography::contentFont(size));
    editor->selectOnAppear = appearing;
    // The handlers keep their own copy of the key and a guarded pointer, so a change that comes
    // after the tab is gone does nothing.
    editor->onChange = [tab, key](const QString& now) {
        if (!tab)
            return;
        if (key.startsWith(u"rename:"))
            tab->setRenameDraft(now);
        else if (key.startsWith(u"comment:"))
            tab->fields().setCommentDraft(now);
        else
            tab->fields().setFieldDraft(now);
    };
    editor->onFinish = [controller = QPointer<FileListController>(this), key](bool commit) {
        if (controller)
            controller->finishEdit(key, commit);
    };
    return editor;
}

// The editor hands back the key it was made with, which is checked against the edit now under way.
// A second finish, or one from an older editor, fails that check and returns without moving the
// focus.
void FileListController::finishEdit(const QString& key, bool commit)
{
    if (!tab_ || !app_)
        return;
    TabModel& tab = *tab_;
    if (key.startsWith(u"rename:")) {
        // Only the edit still under way is ended.
        if (!tab.renaming() || "rename:" + tab.renaming()->path() != key)
            return;
        if (commit) {
            app_->renaming().commitRename(tab);
        } else {
            // Giving up an edit clears both the mark that it is running and its draft, so the next
            // one does not start from old text.
            tab.setRenaming(std::nullopt);
            tab.setRenameDraft(QString());
        }
    } else if (key.startsWith(u"comment:")) {
        const std::optional<QUrl>& editing = tab.fields().editingComment();
        if (!editing || "comment:" + editing->path() != key)
            return;
        if (commit) {
            tab.commitCommentEdit();
        } else {
            tab.fields().setEditingComment(std::nullopt);
            tab.fields().setCommentDraft(QString());
        }
    } else {
        const std::optional<TabFields::FieldEdit>& editing = tab.fields().editingField();
        // Put together just as in syncEditor; if the two forms differed, no field edit could ever
        // be ended here.
        if (!editing || "field:" + editing->url.path() + ":" + editing->fieldID != key)
            return;
        if (commit) {
            tab.commitFieldEdit();
        } else {
            tab.fields().setEditingField(std::nullopt);
            tab.fields().setFieldDraft(QString());
        }
    }
    refocusTableSoon();
}

void FileListController::refocusTableSoon()
{
    // Waits for the next turn of the event loop, because finishEdit is called from the editor's
    // own handler and the widget must not be taken away under it. With the controller as context,
    // the call is dropped if the controller goes first.
    QTimer::singleShot(0, this, [this] {
        if (!table_ || !table_->window())
            return;
        editorKey_.clear();
        if (editor_)
            editor_->deleteLater();
        editor_.clear();
        table_->setFocus(Qt::OtherFocusReason);
    });
}

void FileListController::placeEditor()
{
    if (!editor_ || !table_)
        return;
    const QStringView key = editorKey_;
    const FileListColumn::Kind kind = key.startsWith(u"rename:")    ? FileListColumn::Kind::name
                                      : key.startsWith(u"comment:") ? FileListColumn::Kind::comment
                                                                    : FileListColumn::Kind::field;
    // The URL comes from the state rather than from the key, which holds only the path. Without a
    // state there is no URL, and the editor ends up hidden.
    const std::optional<QUrl> editing = !state_                    ? std::nullopt
                                        : kind == FileListColumn::Kind::name    ? state_->renaming
                                        : kind == FileListColumn::Kind::comment ? state_->editingComment
                                        : state_->editingField ? std::optional(state_->editingField->url)
                                                               : std::nullopt;
    const std::vector<qsizetype> rows = editing ? rowIndexes({*editing}) : std::vector<qsizetype>{};
    int column = -1;
    // Stops at the first match, as `column` is then no longer negative.
    for (int section = 0; section < columns_.size() && column < 0; ++section) {
        const FileListColumn& candidate = columns_[section];
        if (candidate.kind != kind)
            continue;
        // Several columns can be of the field kind, so the field's id has to match as well.
        if (kind == FileListColumn::Kind::field) {
            const auto* field = std::get_if<FieldDefinition>(&candidate.payload);
            if (!field || !state_->editingField || field->id != state_->editingField->fieldID)
                continue;
        }
        column = section;
    }
    // The row may have left the list, or its column may not be shown. The editor is then hidden
    // rather than deleted, so a later call can put it back with its text.
    if (rows.empty() || column < 0) {
        editor_->hide();
        return;
    }
    // The editor takes the cell's line, past the icon in a name cell.
    const QRect cell = FileListDelegate::cellRect(table_->visualRect(index(int(rows.front()), column)));
    const bool name = kind == FileListColumn::Kind::name;
    // The frame is measured from the cell's own corner, so it is moved by the cell's position
    // below to get viewport coordinates.
    const QRectF frame = FileListCell::editorFrame(name, state_ ? state_->iconSize : 16, cell.size(),
                                                   state_ ? state_->scale : ListScale());
    // Rounds outward to whole pixels so that nothing is cut off: a frame from 10.3 to 30.3 becomes
    // 10 to 31.
    const QRect placed = frame.translated(cell.topLeft()).toAlignedRect();
    // An unchanged place is left alone, which spares the widget a needless move or resize.
    if (editor_->geometry() != placed)
        editor_->setGeometry(placed);
    editor_->show();
}

} // namespace tarnwick
