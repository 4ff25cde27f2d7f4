/*
 * Answers the hex viewer's commands by starting coroutines that do the file work on the work pool
 * and write their results into the model afterwards. Opening looks up the file and its size, then
 * goes through the same load as paging, go-to and a found match. Each coroutine holds the model by
 * QPointer and checks it after its co_await, before touching a member. Page loads and searches
 * each have a counter, so an answer that has been overtaken is recognised and dropped.
 */
#include "files/hexdump/HexViewerModel.h"

#include "core/files/FileFormatting.h"
#include "platform/Error.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"
#include "platform/threads/OnWorkPool.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

struct Opened {
    std::optional<QUrl> file;
    qint64 size = 0;
};

// The first regular file among the sources and its size, with nothing
// opened: a pipe or a device is never read.
Opened firstFile(const QList<QUrl>& sources)
{
    for (const QUrl& source : sources) {
        const std::optional<EntryStatus> status = targetStatus(nativePath(source));
        if (status && status->type == EntryStatus::Type::file)
            return {source, status->size};
    }
    return {};
}

QByteArray readPage(const QUrl& file, qint64 at)
{
    // An Error becomes an empty page, which the status line then reports as 0 bytes. It is caught
    // here so that it does not surface at the co_await in reading, which would skip the code that
    // clears loading_.
    try {
        return HexDump::read(file, at, HexViewerModel::kPageSize);
    } catch (const Error&) {
        return {};
    }
}

QString hexOffset(qint64 value) { return u"0x"_s + QString::number(quint64(value), 16); }

} // namespace

HexViewerModel::HexViewerModel(QObject* parent) : QObject(parent) {}

HexViewerModel::~HexViewerModel() = default;

void HexViewerModel::open(const QList<QUrl>& sources)
{
    if (opened_)
        return;
    opened_ = true;
    loading_ = true;
    Q_EMIT changed();
    opening(this, sources);
}

QCoro::Task<> HexViewerModel::opening(QPointer<HexViewerModel> self, QList<QUrl> sources)
{
    // The pool task gets only a pointer; the list itself is a parameter held in the coroutine's
    // frame, which stays alive while the task is awaited.
    const QList<QUrl>* asked = &sources;
    QCoro::Task<Opened> looking = onWorkPool([asked] { return firstFile(*asked); });
    const Opened opened = co_await looking;
    if (!self)
        co_return;
    self->file_ = opened.file;
    self->size_ = opened.size;
    self->loading_ = false;
    // With a file, load emits the change itself and sets loading_ again before anyone is told it
    // was false; without one, the signal has to come from here.
    if (self->file_)
        self->load(0);
    else
        Q_EMIT self->changed();
}

void HexViewerModel::setOffsetText(const QString& text)
{
    if (text == offsetText_)
        return;
    offsetText_ = text;
    Q_EMIT changed();
}

void HexViewerModel::setQuery(const QString& text)
{
    if (text == query_)
        return;
    query_ = text;
    Q_EMIT changed();
}

QString HexViewerModel::sizeText() const
{
    // Both values go through one arg call, so a percent sign in the first could not be taken for a
    // placeholder of the second.
    return localized(u"%1 · %2 bytes"_s).arg(formatBytes(size_), QString::number(size_));
}

QList<HexDump::Line> HexViewerModel::lines(double width, double digitWidth) const
{
    return HexDump::lines(page_, offset_, HexDump::bytesPerLine(width, digitWidth, kMargin));
}

void HexViewerModel::load(qint64 at) { load(at, std::nullopt); }

void HexViewerModel::load(qint64 at, std::optional<QString> note)
{
    if (!file_)
        return;
    // An empty file is handled apart because std::clamp needs its upper bound not to be below the
    // lower one, and size_ - 1 would be -1. In a file of 10000 bytes, 5000 rounds down to 4992
    // (0x1380), while 20000 is first clamped to 9999 and then gives 9984.
    const qint64 clamped = size_ - 1 < 0 ? 0 : std::clamp<qint64>(at, 0, size_ - 1);
    offset_ = clamped - clamped % kLineAlignment;
    offsetText_ = hexOffset(offset_);
    loading_ = true;
    Q_EMIT changed();
    reading(this, ++loads_, *file_, offset_, std::move(note));
}

QCoro::Task<> HexViewerModel::reading(QPointer<HexViewerModel> self, quint64 load, QUrl file, qint64 at,
                                      std::optional<QString> note)
{
    const QUrl* shown = &file;
    QCoro::Task<QByteArray> read = onWorkPool([shown, at] { return readPage(*shown, at); });
    const QByteArray bytes = co_await read;
    // A later page asked for meanwhile wins.
    if (!self || load != self->loads_)
        co_return;
    // An overtaken load returns before this point and leaves loading_ set, because the newer load
    // is still under way and will clear it.
    self->page_ = bytes;
    self->loading_ = false;
    self->message_ = note ? *note
                          : pseudoMarked(localizedNumbers(u"Read-only · showing %lld bytes at %lld"_s,
                                                          {qint64(bytes.size()), at}));
    Q_EMIT self->changed();
}

void HexViewerModel::goToOffset()
{
    if (const std::optional<qint64> at = HexDump::offset(offsetText_))
        load(*at);
}

void HexViewerModel::previousPage() { load(offset_ - kPageSize > 0 ? offset_ - kPageSize : 0); }

void HexViewerModel::nextPage() { load(offset_ + kPageSize); }

void HexViewerModel::findNext()
{
    const std::optional<QByteArray> pattern = HexDump::pattern(query_);
    if (!file_ || !pattern)
        return;
    // A search already running is not stopped: raising searches_ below only makes its answer count
    // for nothing. Loading a page leaves searches_ alone, so a match can still move the view after
    // the user has paged on.
    searching_ = true;
    Q_EMIT changed();
    finding(this, ++searches_, *file_, *pattern, offset_ + 1);
}

QCoro::Task<> HexViewerModel::finding(QPointer<HexViewerModel> self, quint64 search, QUrl file, QByteArray pattern,
                                      qint64 start)
{
    const QUrl* searched = &file;
    const QByteArray* sought = &pattern;
    QCoro::Task<std::optional<qint64>> finding = onWorkPool([searched, sought, start]() -> std::optional<qint64> {
        try {
            return HexDump::find(*sought, *searched, start);
        } catch (const Error&) {
            return std::nullopt;
        }
    });
    const std::optional<qint64> found = co_await finding;
    // Only the newest search speaks, and only to a model that still lives.
    if (!self || search != self->searches_)
        co_return;
    self->searching_ = false;
    if (found) {
        // The text travels with the load because reading sets message_ when its page arrives and
        // would overwrite anything written here. If another load overtakes this one, the note is
        // dropped with its page.
        self->load(*found, pseudoMarked(localized(u"Found at %1 (%2)"_s).arg(hexOffset(*found), QString::number(*found))));
    } else {
        self->message_ = pseudoMarked(localizedNumbers(u"Not found after %lld"_s, {start}));
        Q_EMIT self->changed();
    }
}

} // namespace tarnwick
