// The half of TabModel that keeps the custom fields of its folder and
// writes the field and comment cells edited in the list.

#include "core/panes/TabModel.h"

#include "core/files/FieldValues.h"
#include "core/files/FinderComment.h"
#include "core/listing/FolderSource.h"
#include "core/files/ResolvedPath.h"
#include "platform/files/NativePath.h"
#include "platform/mounts/VolumeReads.h"
#include "platform/threads/WorkPool.h"

#include <QPointer>
#include <QThreadPool>
#include <QCoreApplication>

namespace tarnwick {
namespace {

// The folder and its ancestors looked at for a schema.
constexpr int kSchemaLevels = 12;

struct FieldLoad {
    FieldSchema schema;
    TabFields::Values values;
};

FieldLoad readFields(const QUrl& folder, const QList<QUrl>& files, bool onServer)
{
    FieldLoad load;
    if (onServer)
        return load;
    if (auto found = FieldSchema::nearest(folder, kSchemaLevels))
        load.schema = std::move(found->first);
    if (load.schema.fields.isEmpty())
        return load;
    for (const QUrl& file : files) {
        QHash<QString, QString> values = fieldValues(localPath(file));
        if (!values.isEmpty())
            load.values.insert(file, std::move(values));
    }
    return load;
}

} // namespace

void TabModel::loadFields()
{
    const qint64 generation = ++fields_.fieldsGeneration;
    const bool onServer = FolderSource::current()->place(url_) == FolderPlace::server;
    // The items are shared, not copied: the files of a big folder are picked
    // out on the pool's thread.
    auto work = [tab = QPointer<TabModel>(this), folder = url_, listed = items(), onServer, generation] {
        QList<QUrl> files;
        files.reserve(listed.size());
        for (const FileItem& item : listed) {
            if (!item.isParentLink)
                files.append(item.url);
        }
        FieldLoad load = [&] {
            // The files' fields are read in the folder: an eject waits for it.
            const VolumeReads::Reading reading(onServer ? QString() : standardizedPath(folder));
            return readFields(folder, files, onServer);
        }();
        // Applied on the main thread, where the tab may be gone or elsewhere.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [tab, folder, generation, load = std::move(load)]() mutable {
                if (!tab || tab->url_ != folder || tab->fields_.fieldsGeneration != generation)
                    return;
                if (load.schema.fields != tab->fields_.fieldSchema().fields)
                    tab->fields_.setFieldSchema(std::move(load.schema));
                tab->fields_.setFieldValues(std::move(load.values));
            },
            Qt::QueuedConnection);
    };
    workPool().start(std::move(work), int(QThread::LowPriority));
}

void TabModel::beginFieldEdit(const QUrl& url, const QString& fieldID)
{
    fields_.setFieldDraft(fields_.fieldValues().value(url).value(fieldID));
    fields_.setEditingField(TabFields::FieldEdit{url, fieldID});
}

void TabModel::commitFieldEdit()
{
    const std::optional<TabFields::FieldEdit> edit = fields_.editingField();
    if (!edit)
        return;
    setFieldValue(fields_.fieldDraft(), edit->fieldID, edit->url);
    fields_.setEditingField(std::nullopt);
    fields_.setFieldDraft(QString());
}

void TabModel::setFieldValue(const QString& value, const QString& fieldID, const QUrl& url)
{
    TabFields::Values values = fields_.fieldValues();
    QHash<QString, QString> fileValues;
    if (tarnwick::setFieldValue(value, fieldID, url)) {
        fileValues = values.value(url);
        const QString trimmed = value.trimmed();
        if (trimmed.isEmpty())
            fileValues.remove(fieldID);
        else
            fileValues.insert(fieldID, trimmed);
    } else {
        // The list shows what the file holds, never a value that was not stored.
        fileValues = fieldValues(localPath(url));
        Q_EMIT fieldWriteFailed(url);
    }
    if (fileValues.isEmpty())
        values.remove(url);
    else
        values.insert(url, std::move(fileValues));
    fields_.setFieldValues(std::move(values));
}

void TabModel::commitCommentEdit()
{
    const std::optional<QUrl> url = fields_.editingComment();
    if (!url)
        return;
    const bool written = writeFinderComment(fields_.commentDraft(), localPath(*url));
    fields_.setEditingComment(std::nullopt);
    fields_.setCommentDraft(QString());
    if (!written)
        Q_EMIT fieldWriteFailed(*url);
    refresh();
}

} // namespace tarnwick
