#pragma once

#include "core/files/FieldSchema.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QUrl>

#include <optional>

namespace tarnwick {

// The custom-field part of a tab: the fields that apply to its folder, the
// listed files' values, and the field or comment cell being edited. The
// tab loads and writes; the list views read these fields, bind their cell
// editors to the drafts and cancel an edit by setting it to none and its
// draft to empty text, which writes nothing.
//
// Observable: every field with a signal notifies only when a write changes
// it. Main thread only.
class TabFields : public QObject {
    Q_OBJECT
public:
    // The field cell being edited.
    struct FieldEdit {
        QUrl url;
        QString fieldID;

        bool operator==(const FieldEdit&) const = default;
    };

    // File URL → (field id → value); a file without values has no entry.
    using Values = QHash<QUrl, QHash<QString, QString>>;

    const FieldSchema& fieldSchema() const { return fieldSchema_; }
    void setFieldSchema(FieldSchema schema);
    const Values& fieldValues() const { return fieldValues_; }
    void setFieldValues(Values values);

    const std::optional<FieldEdit>& editingField() const { return editingField_; }
    void setEditingField(std::optional<FieldEdit> edit);
    const QString& fieldDraft() const { return fieldDraft_; }
    void setFieldDraft(const QString& text);

    // A comment edit begins with the draft set to the row's comment, then
    // the URL of the row.
    const std::optional<QUrl>& editingComment() const { return editingComment_; }
    void setEditingComment(std::optional<QUrl> url);
    const QString& commentDraft() const { return commentDraft_; }
    void setCommentDraft(const QString& text);

    // Counts field loads; only the latest one's result applies.
    qint64 fieldsGeneration = 0;

Q_SIGNALS:
    void fieldSchemaChanged();
    void fieldValuesChanged();
    void editingFieldChanged();
    void fieldDraftChanged();
    void editingCommentChanged();
    void commentDraftChanged();

private:
    FieldSchema fieldSchema_;
    Values fieldValues_;
    std::optional<FieldEdit> editingField_;
    QString fieldDraft_;
    std::optional<QUrl> editingComment_;
    QString commentDraft_;
};

} // namespace tarnwick
