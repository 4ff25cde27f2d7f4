/*
 * Stores the custom-field state of a tab, each write going through storeObserved with the signal
 * of its field. The setters are independent: ending an edit takes one write for the cell and
 * another for its draft.
 */
#include "core/panes/TabFields.h"

#include "core/panes/ObservedField.h"

namespace tarnwick {

void TabFields::setFieldSchema(FieldSchema schema)
{
    storeObserved(this, fieldSchema_, std::move(schema), &TabFields::fieldSchemaChanged);
}

void TabFields::setFieldValues(Values values)
{
    storeObserved(this, fieldValues_, std::move(values), &TabFields::fieldValuesChanged);
}

// FieldEdit compares both URL and field id, so moving to another field of the same file counts as
// a change.
void TabFields::setEditingField(std::optional<FieldEdit> edit)
{
    storeObserved(this, editingField_, std::move(edit), &TabFields::editingFieldChanged);
}

void TabFields::setFieldDraft(const QString& text)
{
    storeObserved(this, fieldDraft_, text, &TabFields::fieldDraftChanged);
}

void TabFields::setEditingComment(std::optional<QUrl> url)
{
    storeObserved(this, editingComment_, std::move(url), &TabFields::editingCommentChanged);
}

void TabFields::setCommentDraft(const QString& text)
{
    storeObserved(this, commentDraft_, text, &TabFields::commentDraftChanged);
}

} // namespace tarnwick
