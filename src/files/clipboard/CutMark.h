#pragma once

#include <QList>
#include <QObject>
#include <QSet>
#include <QTimer>
#include <QUrl>

#include <optional>

namespace tarnwick {

// The files the user cut: the clipboard only ever holds copied files, so a
// cut is our own knowledge of which files were cut and at which clipboard
// change count (Clipboard::changeCount). While the clipboard still holds
// them a paste moves them and the views dim them. The mark is forgotten
// when the clipboard changes to anything else (looked at once a second),
// when a paste moves by it, and when we put new files on the clipboard.
// Main thread only; equal writes of `urls` or `changeCount` notify nothing.
class CutMark : public QObject {
    Q_OBJECT

public:
    // The application's one mark, empty at first and never saved.
    static CutMark& shared();

    explicit CutMark(QObject* parent = nullptr);

    // The cut items, standardised; empty when nothing is cut.
    const QSet<QUrl>& urls() const { return urls_; }
    // The clipboard change count the mark belongs to; none when empty.
    const std::optional<qint64>& changeCount() const { return changeCount_; }

    // Remembers `urls` as cut at `changeCount`, the count right after they
    // were written, and (re)starts the once-a-second watch.
    void mark(const QList<QUrl>& urls, qint64 changeCount);
    // Forgets the mark and stops the watch.
    void clear();
    // Whether the mark still describes the clipboard at `changeCount`: the
    // same count, or a clipboard rewritten with exactly the cut files (then
    // the mark follows that count). Never clears the mark.
    bool isCurrent(qint64 changeCount);
    // Whether the item at `url` is marked as cut.
    bool isCut(const QUrl& url) const;

Q_SIGNALS:
    void urlsChanged();
    void changeCountChanged();

private:
    void setChangeCount(std::optional<qint64> value);
    void watch();

    QSet<QUrl> urls_;
    std::optional<qint64> changeCount_;
    QTimer timer_; // runs only while a mark is held
};

} // namespace tarnwick
