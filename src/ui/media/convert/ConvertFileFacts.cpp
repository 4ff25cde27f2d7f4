#include "ui/media/convert/ConvertFileFacts.h"

#include "platform/threads/WorkPool.h"

#include <QCoro/QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

#include <QSet>

#include <algorithm>

namespace tarnwick {

void ConvertFileFacts::setFiles(const QList<QUrl>& files)
{
    if (QSet<QUrl>(files.begin(), files.end()) == QSet<QUrl>(files_.begin(), files_.end()))
        return;
    files_ = files;
    known_ = false;
    read(this, files, ++generation_);
}

const FileItem* ConvertFileFacts::item(const QUrl& file) const
{
    const auto found = items_.constFind(file);
    return found == items_.constEnd() ? nullptr : &*found;
}

qint64 ConvertFileFacts::total(const QList<QUrl>& files) const
{
    qint64 sum = 0;
    for (const QUrl& file : files) {
        if (const FileItem* found = item(file); found && !found->isDirectory)
            sum += found->size;
    }
    return sum;
}

QCoro::Task<> ConvertFileFacts::read(QPointer<ConvertFileFacts> facts, QList<QUrl> files, quint64 generation)
{
    // A named future: an awaited call's temporary argument is not to be
    // trusted with the list it holds.
    auto reading = QtConcurrent::run(&workPool(), [files] { return FileItem::items(files); });
    const QList<FileItem> items = co_await reading;
    if (!facts || facts->generation_ != generation)
        co_return;
    facts->items_.clear();
    // One item per file, in order; keyed by the URL asked, whatever form
    // the reader gave its own.
    for (qsizetype index = 0; index < std::min(files.size(), items.size()); ++index)
        facts->items_.insert(files.at(index), items.at(index));
    facts->known_ = true;
    Q_EMIT facts->changed();
}

} // namespace tarnwick
