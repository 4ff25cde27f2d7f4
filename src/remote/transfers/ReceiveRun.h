#pragma once

#include "remote/transfers/ByteRangeSet.h"
#include "remote/transfers/ReceiveFolder.h"
#include "remote/transfers/TransferChannel.h"
#include "remote/transfers/TransferRecords.h"

#include <QByteArray>
#include <QList>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <map>
#include <set>
#include <utility>

#include <sys/types.h>

// One received offer: what is held of each file, its part file, and the
// disk work of receiving — resume points, writing pieces where they belong,
// asking for gaps again, and moving each complete file into place.
//
// Contract:
// - Everything the peer names is reached through the ReceiveFolder: a
//   part file is made only where no entry is, only an old part of ours
//   (a regular file with the part attribute, not delivered by this run) is
//   ever removed at its place, else the part takes a free name; a complete file is renamed to a free name
//   without replacing anything, also when a name is taken meanwhile.
// - The disk work blocks; the receive loop runs it off the main thread,
//   one call at a time. `askAgain` is the one coroutine: it sends.
// - Failures are Failure: `badPath` before the answer, `write` after it.
namespace tarnwick::DirectTransfer {

// A range of one file the receiver asks for again.
struct Ask {
    int file = 0;
    ByteRange range;

    bool operator==(const Ask&) const = default;
};

class ReceiveRun {
public:
    // The prefix attribute is refreshed each time the contiguous prefix has
    // grown this much, so the work of resuming does not grow with pieces.
    static constexpr qint64 kPrefixStep = 1'048'576;
    // The most ranges one resend carries.
    static constexpr qsizetype kMostAsks = 200;
    // The most part files named in the log as they are made.
    static constexpr int kLoggedCreations = 5;
    static constexpr int kLoggedAsks = 20;

    // The accepted offer, its paths already checked as safe, into the
    // chosen folder (native path).
    ReceiveRun(QList<FileEntry> files, const QByteArray& folder);
    ~ReceiveRun();
    ReceiveRun(const ReceiveRun&) = delete;
    ReceiveRun& operator=(const ReceiveRun&) = delete;

    // Before the answer: every path walked (a link or a file where a folder
    // should be is `badPath`), the already-present flags and resume points
    // found, and the bytes still to come checked against the free space.
    void prepare();
    // After the answer: finishes the files that need no data — those
    // already here, the empty ones and those whose kept prefix is whole.
    void finishComplete();

    bool isAlreadyHere(int index) const;
    qint64 resumableBytes(int index) const;
    qint64 answerHave(int index) const;

    // Writes a piece of file `index` at `offset` that is not held yet and
    // finishes the file once it is whole; the bytes it added.
    qint64 writePiece(int index, qint64 offset, QByteArrayView data);

    // The gaps an in-order piece at (index, offset) leaves behind the
    // position the last one ended at, which then moves past this one.
    QList<Ask> passExpected(int index, qint64 offset, qint64 length);
    // What is still missing of the unfinished files, the first kMostAsks.
    QList<Ask> missingRanges() const;
    // Sends a resend for the first kMostAsks of `asks`; nothing for none.
    QCoro::Task<> askAgain(QList<Ask> asks, TransferChannel& channel);

    qint64 contiguousPrefix(int index) const;
    // After a failure: the prefix of every open unfinished file written
    // when it moved, then every part file closed.
    void savePrefixes();
    void closeAll();

    int count() const { return int(files_.size()); }
    const FileEntry& file(int index) const { return files_[index]; }
    // The offered size, a negative one counting as 0.
    qint64 size(int index) const;
    bool already(int index) const { return already_[index]; }
    bool finished(int index) const { return finished_[index]; }
    bool holds(int index, qint64 start, qint64 end) const { return received_[index].contains(start, end); }
    bool allFinished() const;
    const QList<qint64>& have() const { return have_; }
    const QList<QUrl>& saved() const { return saved_; }
    int requests() const { return askCount_; }

private:
    struct PartHandle {
        FileDescriptor file;
        ReceiveFolder::Place place;
        bool prefixed = false; // carries the prefix attribute
    };

    // A fresh part written whole at once (`whole`) carries the part
    // attribute only: its prefix would never be read, and a second
    // attribute may not fit in the inode, whose removal then frees a block
    // of its own for every small file.
    PartHandle& openPartFile(int index, bool whole = false);
    void finish(int index);
    QByteArray partPath(int index) const;
    QByteArray folderOf(int index) const;
    void setPrefix(int index, PartHandle& handle, qint64 prefix);
    // Whether the regular file at `place` is a part of ours left by an
    // earlier run: it carries the part attribute and is no file this run
    // delivered.
    bool isStalePart(const ReceiveFolder::Place& place) const;
    // Moves the part of file `index` to a free name beside the taken one.
    void takeFreePartName(int index, ReceiveFolder::Place& place);

    QList<FileEntry> files_;
    QList<QByteArray> names_;     // native relative paths
    QList<QByteArray> partNames_; // native relative paths
    ReceiveFolder folder_;
    QList<bool> already_;
    QList<qint64> have_;
    QList<ByteRangeSet> received_;
    QList<bool> finished_;
    QList<qint64> prefixes_;
    std::map<int, PartHandle> handles_;
    QList<QUrl> saved_;
    std::set<std::pair<dev_t, ino_t>> delivered_; // identities of the files delivered so far
    int expectedFile_ = 0;
    qint64 expectedOffset_ = 0;
    int finishedCount_ = 0;
    int createdCount_ = 0;
    int askCount_ = 0;
};

} // namespace tarnwick::DirectTransfer
