/*
 * Keeps the disk side of one accepted offer: what was there before, which byte ranges have arrived
 * and which must be asked for again. prepare has to run first, as it fills the kept byte counts
 * that the other steps build on. A piece then goes through writePiece, which opens the part file
 * on demand, records the range and passes a complete file to finish for the rename into place. The
 * same ranges yield the gaps that askAgain sends to the peer. After a failure savePrefixes must
 * come before closeAll, because it writes through the open handles.
 */
#include "remote/transfers/ReceiveRun.h"

#include "core/files/FreeNames.h"
#include "files/clipboard/NoteFiles.h"
#include "platform/PosixError.h"
#include "platform/files/ExtendedAttributes.h"
#include "platform/files/FileSystemFaults.h"
#include "platform/files/NativePath.h"
#include "platform/files/NewName.h"
#include "platform/text/Localization.h"
#include "remote/transfers/FilePayloads.h"
#include "remote/transfers/PartFile.h"
#include "remote/transfers/TransferFailure.h"
#include "remote/transfers/TransferLog.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <cerrno>
#include <cmath>

namespace tarnwick::DirectTransfer {

namespace {

using Call = FileSystemFaults::Call;

// Names another program keeps taking between our look and our rename: past
// this many lost races the move gives up.
constexpr int kRenameAttempts = 100;

QByteArray lastComponent(const QByteArray& relative)
{
    // Without a slash lastIndexOf gives -1, so the slice starts at 0 and the whole name comes
    // back.
    return relative.sliced(relative.lastIndexOf('/') + 1);
}

// "“path” could not be …": which of the offered files, as sent.
QString aboutFile(const QString& sentence, const QString& path)
{
    return pseudoMarked(localized(sentence)).arg(path);
}

// The entry `name` of `folder`, not following a final link.
std::optional<struct stat> statAt(int folder, const QByteArray& name)
{
    struct stat status;
    if (::fstatat(folder, name.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        return std::nullopt;
    return status;
}

// A free name for `name` in the open folder, found by the one rule of new
// names; the folder is named through its descriptor, so the look happens
// in the folder that was opened, wherever its path now leads.
QByteArray freeName(int folder, const QByteArray& name)
{
    const QByteArray inFolder = "/proc/self/fd/" + QByteArray::number(folder) + '/' + name;
    // Only the last component is kept: the folder part is the /proc path, which means nothing
    // outside this look.
    return lastComponent(nativePath(Clipboard::uniqueDestination(fileURL(inFolder))));
}

} // namespace

ReceiveRun::ReceiveRun(QList<FileEntry> files, const QByteArray& folder)
    : files_(std::move(files)), folder_(folder)
{
    for (const FileEntry& entry : files_)
        names_.append(nativePath(entry.path));
    // Needs the complete list of names, because a path offered twice gets a part name made from
    // its position. All the lists here share the offer's index.
    partNames_ = partNames(names_);
    const qsizetype count = files_.size();
    already_.fill(false, count);
    have_.fill(0, count);
    received_.resize(count);
    finished_.fill(false, count);
    prefixes_.fill(0, count);
}

ReceiveRun::~ReceiveRun() = default;

qint64 ReceiveRun::size(int index) const
{
    // A negative announced size counts as an empty file.
    return std::max<qint64>(0, files_[index].size);
}

bool ReceiveRun::allFinished() const
{
    return finishedCount_ == count();
}

QByteArray ReceiveRun::partPath(int index) const
{
    return folder_.path() + '/' + partNames_[index];
}

QByteArray ReceiveRun::folderOf(int index) const
{
    const qsizetype slash = names_[index].lastIndexOf('/');
    return slash < 0 ? folder_.path() : folder_.path() + '/' + names_[index].first(slash);
}

void ReceiveRun::prepare()
{
    if (folder_.error())
        throw Failure::write(errorReason(folder_.error()));
    for (int index = 0; index < count(); ++index) {
        // The one check of new names, on top of the safe-path check the
        // loop made: a name the disk would read otherwise never reaches it.
        for (const QByteArray& component : names_[index].split('/'))
            if (nameFault(QByteArrayView(component)) != NameFault::none)
                throw Failure::badPath(files_[index].path);
        // Looks without making anything. ENOENT passes, since missing folders are made when the
        // part file is opened; a link or a non-folder on the way refuses the whole offer before
        // any answer is sent.
        const int error = folder_.reach(names_[index], false).error;
        if (error == ELOOP || error == ENOTDIR)
            throw Failure::badPath(files_[index].path);
    }
    QList<qint64> needed;
    for (int index = 0; index < count(); ++index) {
        already_[index] = isAlreadyHere(index);
        have_[index] = answerHave(index);
        if (!already_[index])
            needed.append(size(index) - have_[index]);
        // The kept prefix is entered as received, so the gap searches never ask for it and a file
        // is complete once the rest has come.
        received_[index].insert(0, have_[index]);
        prefixes_[index] = have_[index];
    }
    // The sizes are the peer's word: a transfer that cannot fit stops
    // before the answer instead of filling the disk. A volume that tells no
    // size (ramfs) is not judged.
    struct statvfs volume;
    // Compares blocks, not bytes, so the free space of a huge volume is never multiplied out: 10
    // GiB still needed at 4 KiB a block is 2621440 blocks, refused when fewer are available.
    if (::fstatvfs(folder_.descriptor(), &volume) == 0 && volume.f_blocks > 0
        && quint64(totalBytes(needed)) / std::max<quint64>(1, volume.f_frsize) > quint64(volume.f_bavail))
        throw Failure::write(errorReason(ENOSPC));
    // The first piece in order is expected right after what the first file already has.
    expectedFile_ = 0;
    expectedOffset_ = have_.isEmpty() ? 0 : have_[0];
}

bool ReceiveRun::isAlreadyHere(int index) const
{
    const FileEntry& entry = files_[index];
    // Without a time the size alone would have to identify the file. The negated test also turns
    // away a NaN, which compares false with everything.
    if (!(entry.mtime > 0))
        return false;
    const ReceiveFolder::Reached reached = folder_.reach(names_[index], false);
    if (reached.error)
        return false;
    const auto status = statAt(reached.place.folder.get(), reached.place.name);
    if (!status || !S_ISREG(status->st_mode) || status->st_size != entry.size)
        return false;
    const double modified = double(status->st_mtim.tv_sec) + double(status->st_mtim.tv_nsec) / 1e9;
    // Allows for file systems that store coarser times: 100.0 on disk matches an offered 100.5,
    // but not 101.5.
    return std::abs(modified - entry.mtime) < 1.0;
}

qint64 ReceiveRun::resumableBytes(int index) const
{
    const FileEntry& entry = files_[index];
    const ReceiveFolder::Reached reached = folder_.reach(partNames_[index], false);
    if (reached.error)
        return 0;
    // Only a regular file is opened: a pipe or a device planted at the
    // part's place would block or act on the open.
    const int folder = reached.place.folder.get();
    const auto seen = statAt(folder, reached.place.name);
    if (!seen || !S_ISREG(seen->st_mode))
        return 0;
    // The entry may have been swapped since the look above, so the open neither follows a link nor
    // blocks, and the type is checked again on the descriptor itself.
    const FileDescriptor part(
        ::openat(folder, reached.place.name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat status;
    if (!part.isOpen() || ::fstat(part.get(), &status) != 0 || !S_ISREG(status.st_mode))
        return 0;
    const auto version = readXattrValue(part.get(), kPartAttribute);
    // A part of another version of the file counts as nothing, since its bytes may differ from
    // what the sender has now.
    if (!version || *version != partAttribute(entry.size, entry.mtime))
        return 0;
    if (status.st_size > entry.size)
        return 0;
    // Pieces land in any order, so the length may cover holes: without a
    // readable prefix nothing of the part is trusted.
    const auto prefix = readXattrValue(part.get(), kPrefixAttribute);
    if (!prefix || !xattrText(*prefix))
        return 0;
    const auto number = prefixNumber(*prefix);
    if (!number)
        return 0;
    // The attribute is capped by the real length, or bytes that are not there would be reported as
    // kept: "40" on a part of 25 bytes gives 25, and "-3" gives 0.
    return std::min<qint64>(std::max<qint64>(*number, 0), status.st_size);
}

qint64 ReceiveRun::answerHave(int index) const
{
    return already_[index] ? files_[index].size : resumableBytes(index);
}

void ReceiveRun::finishComplete()
{
    for (int index = 0; index < count(); ++index) {
        // A file found in place is reported under its offered name and left untouched; it has no
        // part to finish.
        if (already_[index]) {
            finished_[index] = true;
            ++finishedCount_;
            saved_.append(fileURL(folder_.path() + '/' + names_[index]));
        } else if (have_[index] >= size(index)) {
            // An empty file, or a part whose trusted prefix is already
            // whole: no piece will come to complete it.
            finish(index);
        }
    }
}

bool ReceiveRun::isStalePart(const ReceiveFolder::Place& place) const
{
    const FileDescriptor there(
        ::openat(place.folder.get(), place.name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat status;
    // Device and inode recognise a file this run delivered whatever name it now has, so an offered
    // name that equals a later part name cannot cost that file.
    if (!there.isOpen() || ::fstat(there.get(), &status) != 0 || !S_ISREG(status.st_mode)
        || delivered_.contains({status.st_dev, status.st_ino}))
        return false;
    // Only the attribute's presence counts, not its version: the caller asks when nothing of the
    // part is to be kept.
    return readXattrValue(there.get(), kPartAttribute).has_value();
}

void ReceiveRun::takeFreePartName(int index, ReceiveFolder::Place& place)
{
    try {
        place.name = freeName(place.folder.get(), place.name);
    } catch (const FileOps::NoFreeName& failure) {
        throw Failure::write(failure.message());
    }
    const qsizetype slash = partNames_[index].lastIndexOf('/');
    // Remembers the new name under the same folder, so that partPath follows it. Without a slash
    // first(0) is empty and the name stands alone.
    partNames_[index] = partNames_[index].first(slash + 1) + place.name;
}

void ReceiveRun::setPrefix(int index, PartHandle& handle, qint64 prefix)
{
    writeXattr(handle.file.get(), QByteArray::number(prefix), kPrefixAttribute, partPath(index));
    // Tells finish that there is an attribute to take off. prefixes_ is left to the callers.
    handle.prefixed = true;
}

// Returns the open handle or opens the part on first use. `whole` means that no partial state
// needs recording, because one piece brings the entire file or the file is empty. The reference is
// valid only until finish or closeAll removes the entry.
ReceiveRun::PartHandle& ReceiveRun::openPartFile(int index, bool whole)
{
    if (auto open = handles_.find(index); open != handles_.end())
        return open->second;
    const QString& path = files_[index].path;
    const QByteArray faultPath = partPath(index);
    ReceiveFolder::Reached reached = folder_.reach(partNames_[index], true);
    const auto notCreated = [&] {
        transferLog(QStringLiteral("receive: file %1 could not be created").arg(index + 1));
        return Failure::write(aboutFile(QStringLiteral("“%1” could not be created"), path));
    };
    if (reached.error)
        throw notCreated();
    ReceiveFolder::Place& place = reached.place;
    FileDescriptor file;
    if (have_[index] == 0) {
        if (statAt(place.folder.get(), place.name)) {
            // Only an old part of ours gives way; whatever else holds the
            // name (a user's file, a file this run delivered, a folder or a
            // link) stays, and the part takes a free name beside it.
            if (isStalePart(place) && !FileSystemFaults::errorFor(Call::remove, faultPath))
                ::unlinkat(place.folder.get(), place.name.constData(), 0);
            // Looks again instead of relying on the removal: this covers both an entry that was
            // not ours and an unlink that failed.
            if (statAt(place.folder.get(), place.name))
                takeFreePartName(index, place);
        }
        if (++createdCount_ <= kLoggedCreations)
            transferLog(QStringLiteral("receive: creating file %1 in the folder").arg(index + 1));
        // O_EXCL makes the open fail if something took the name after the look, so an existing
        // file is never opened for writing here.
        if (!FileSystemFaults::errorFor(Call::create, faultPath))
            file = FileDescriptor(::openat(place.folder.get(), place.name.constData(),
                                           O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (!file.isOpen())
            throw notCreated();
        // Written before the first byte, so a run that breaks off at any later point leaves a part
        // that can be recognised.
        writeXattr(file.get(), partAttribute(files_[index].size, files_[index].mtime), kPartAttribute, faultPath);
    } else {
        // Neither O_CREAT nor O_TRUNC: the kept bytes were already announced to the sender, so a
        // part that has vanished must fail, not start again empty.
        file = FileDescriptor(
            ::openat(place.folder.get(), place.name.constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat status;
        if (!file.isOpen() || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode))
            throw Failure::write(aboutFile(QStringLiteral("“%1” could not be opened"), path));
        // What was received never runs as a program.
        if (status.st_mode & 0111)
            ::fchmod(file.get(), status.st_mode & 0666);
    }
    PartHandle& handle = handles_[index] = PartHandle{std::move(file), std::move(place)};
    // A resumed part carries the prefix attribute on disk already, so it passes through setPrefix
    // even when `whole` is set; otherwise finish would leave the attribute on the delivered file.
    if (!whole || have_[index] > 0)
        setPrefix(index, handle, have_[index]);
    return handle;
}

qint64 ReceiveRun::writePiece(int index, qint64 offset, QByteArrayView data)
{
    PartHandle& handle = openPartFile(index, offset == 0 && data.size() == size(index));
    const QByteArray faultPath = partPath(index);
    qint64 at = 0;
    while (at < data.size()) {
        if (const int injected = FileSystemFaults::errorFor(Call::write, faultPath))
            throw Failure::write(errorReason(injected));
        const qint64 wanted = std::min(data.size() - at, FileSystemFaults::transferLimitFor(faultPath));
        // pwrite may take fewer bytes than asked, so the loop continues from what was written.
        // Positioned writes let pieces land in any order without a shared file offset.
        const ssize_t written = ::pwrite(handle.file.get(), data.data() + at, size_t(wanted), offset + at);
        if (written < 0 && errno == EINTR)
            continue;
        // A write of zero bytes is treated as an I/O error, since repeating it could loop forever.
        if (written <= 0)
            throw Failure::write(errorReason(written < 0 ? errno : EIO));
        at += written;
    }
    // Recorded only after all bytes are written, so a failed piece stays missing. Overlap is not
    // counted twice: with 0 to 40 held, a piece from 30 to 50 adds 10.
    const qint64 added = received_[index].insert(offset, offset + data.size());
    if (received_[index].contains(0, size(index))) {
        // finish removes the entry from handles_, so `handle` dangles from here on and must not be
        // used again.
        finish(index);
    } else if (const qint64 prefix = contiguousPrefix(index); prefix - prefixes_[index] >= kPrefixStep) {
        setPrefix(index, handle, prefix);
        prefixes_[index] = prefix;
    }
    return added;
}

void ReceiveRun::finish(int index)
{
    // Marked first: from here on further pieces of this file are skipped and savePrefixes passes
    // it over.
    finished_[index] = true;
    ++finishedCount_;
    // Called from writePiece this finds the open handle; from finishComplete it creates the empty
    // file or reopens the complete part. Taking the handle out of the map ties the descriptor to
    // this call, whichever way it ends.
    PartHandle handle = std::move(openPartFile(index, size(index) == 0));
    handles_.erase(index);
    const QByteArray faultPath = partPath(index);
    const int file = handle.file.get();
    // Whatever the part's length said, only what was written is delivered.
    struct stat status;
    if (::fstat(file, &status) != 0 || status.st_size != size(index))
        throw Failure::write(aboutFile(QStringLiteral("“%1” did not arrive whole"), files_[index].path));
    // Both attributes come off before the rename, so the file does not appear under its final name
    // marked as a part.
    removeXattr(file, kPartAttribute, faultPath);
    if (handle.prefixed)
        removeXattr(file, kPrefixAttribute, faultPath);
    delivered_.insert({status.st_dev, status.st_ino});
    if (files_[index].mtime > 0) {
        // Splits the time into whole seconds and nanoseconds: 100.25 becomes 100 s and 250000000
        // ns. It is set after the last write, which would move it again, and lets isAlreadyHere
        // know the file in a later transfer. The access time stays as it is.
        const double seconds = std::floor(files_[index].mtime);
        const struct timespec times[2] = {
            {0, UTIME_OMIT}, {time_t(seconds), long((files_[index].mtime - seconds) * 1e9)}};
        ::futimens(file, times);
    }
    handle.file.close();
    const int folder = handle.place.folder.get();
    const QByteArray wanted = lastComponent(names_[index]);
    for (int attempt = 0; attempt < kRenameAttempts; ++attempt) {
        QByteArray name;
        try {
            name = freeName(folder, wanted);
        } catch (const FileOps::NoFreeName& failure) {
            throw Failure::write(failure.message());
        }
        int error = FileSystemFaults::errorFor(Call::rename, faultPath);
        // Both names are resolved in the same open folder, so the move cannot leave it.
        // RENAME_NOREPLACE turns a name taken since the look into EEXIST instead of overwriting
        // its owner.
        if (!error && ::renameat2(folder, handle.place.name.constData(), folder, name.constData(), RENAME_NOREPLACE) != 0)
            error = errno;
        if (error == 0) {
            saved_.append(fileURL(folderOf(index) + '/' + name));
            return;
        }
        // Taken since we looked: look again.
        if (error != EEXIST)
            throw Failure::write(errorReason(error));
    }
    throw Failure::write(errorReason(EEXIST));
}

// Compares an in-order piece with the position expected next and returns the gaps it jumped over.
// With file 0 expected at 100 of 300 bytes, a piece of file 1 at 50 asks for 100 to 300 of file 0
// and 0 to 50 of file 1, if nothing of these is held.
QList<Ask> ReceiveRun::passExpected(int index, qint64 offset, qint64 length)
{
    QList<Ask> asks;
    if (index > expectedFile_ || (index == expectedFile_ && offset > expectedOffset_)) {
        for (int file = expectedFile_; file <= index && asks.size() < kMostAsks; ++file) {
            if (finished_[file])
                continue;
            // Files after the expected one are searched from their kept prefix, where the sender
            // starts them.
            const qint64 from = file == expectedFile_ ? expectedOffset_ : have_[file];
            const qint64 to = file == index ? offset : size(file);
            for (const ByteRange& gap : received_[file].missing(from, to, kMostAsks - asks.size()))
                asks.append({file, gap});
        }
    }
    // Moves even when the piece lies before the expected position. A later jump forward may then
    // search the same stretch again, but only bytes still missing are asked for.
    expectedFile_ = index;
    expectedOffset_ = offset + length;
    return asks;
}

// Searches unfinished files from byte 0, as kept prefixes are already in the ranges. Queued pieces
// must be written first, or they would be asked for again; the receive loop does so before each
// done round.
QList<Ask> ReceiveRun::missingRanges() const
{
    QList<Ask> asks;
    for (int file = 0; file < count() && asks.size() < kMostAsks; ++file)
        if (!finished_[file])
            for (const ByteRange& gap : received_[file].missing(0, size(file), kMostAsks - asks.size()))
                asks.append({file, gap});
    return asks;
}

QCoro::Task<> ReceiveRun::askAgain(QList<Ask> asks, TransferChannel& channel)
{
    if (asks.isEmpty())
        co_return;
    if (asks.size() > kMostAsks)
        asks.resize(kMostAsks);
    // The log counts files from 1, the message below from 0.
    if (++askCount_ <= kLoggedAsks)
        transferLog(QStringLiteral("receive: asked again for %1 pieces from file %2 at %3")
                        .arg(asks.size())
                        .arg(asks.first().file + 1)
                        .arg(asks.first().range.start));
    // Each pair is a value and its width in bytes: a count of 2 bytes, then 20 per gap, so three
    // gaps take 62 bytes. The end offset is exclusive.
    QList<std::pair<quint64, int>> fields{{quint64(asks.size()), 2}};
    for (const Ask& ask : asks) {
        fields.append({quint64(ask.file), 4});
        fields.append({quint64(ask.range.start), 8});
        fields.append({quint64(ask.range.end), 8});
    }
    co_await channel.send(TransferChannel::Kind::resend, packFields(fields));
}

qint64 ReceiveRun::contiguousPrefix(int index) const
{
    const auto first = received_[index].first();
    // Only a first range that starts at 0 counts: 0 to 40 with 60 to 80 gives 40, while 10 to 50
    // alone gives 0.
    return first && first->start == 0 ? first->end : 0;
}

void ReceiveRun::savePrefixes()
{
    for (auto& [index, handle] : handles_) {
        if (finished_[index])
            continue;
        const qint64 prefix = contiguousPrefix(index);
        // The attribute on disk already says this, so no write is needed.
        if (prefix == prefixes_[index])
            continue;
        setPrefix(index, handle, prefix);
        prefixes_[index] = prefix;
    }
}

void ReceiveRun::closeAll()
{
    // Dropping the handles closes their files; the parts stay on disk for a later transfer.
    handles_.clear();
}

} // namespace tarnwick::DirectTransfer
