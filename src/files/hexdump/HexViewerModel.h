#pragma once

#include "files/hexdump/HexDump.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <optional>

namespace tarnwick {

// What the hex viewer shows of one file: a page of at most 4096 bytes from
// an offset that is a multiple of 16, the offset and find fields, the
// status line, and a forward search through the whole file.
//
// Contract:
// - `open` takes the first source that is a regular file (a link is
//   followed); folders, named pipes, devices and sources that cannot be
//   looked at are passed over, so nothing waits on them. Its size is read
//   once, then the page at 0 is loaded. Only the first call counts.
// - `load` clamps the offset into the file (0 for an empty one), rounds it
//   down to 16, writes "0x…" into the offset field and reads the page; the
//   status becomes "Read-only · showing N bytes at O". A page that cannot
//   be read is empty. Only the newest load's page is applied.
// - `goToOffset` loads at what HexDump::offset reads in the field (an
//   unreadable text does nothing); the pages go 4096 back (not below 0) or
//   forward.
// - `findNext` searches for HexDump::pattern of the query from one byte
//   after the page's start; a match loads its page and says "Found at
//   0x… (…)", none (or a failure to read) says "Not found after N". Several
//   searches may run; only the newest one's answer is applied, and none
//   after the model is gone.
// - Every read happens on the work pool, one page or one 4 MiB window at a
//   time; `changed` tells every change. Main thread.
class HexViewerModel : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kPageSize = 4096;
    static constexpr qint64 kLineAlignment = 16;
    // The room beside a dump's three columns: the two column gaps of 12,
    // the padding of 8 on both sides and the 4 extra points of the hex column.
    static constexpr double kMargin = 44;

    explicit HexViewerModel(QObject* parent = nullptr);
    ~HexViewerModel() override;

    void open(const QList<QUrl>& sources);

    const std::optional<QUrl>& file() const { return file_; }
    qint64 size() const { return size_; }
    qint64 offset() const { return offset_; }
    const QByteArray& page() const { return page_; }
    const QString& offsetText() const { return offsetText_; }
    void setOffsetText(const QString& text);
    const QString& query() const { return query_; }
    void setQuery(const QString& text);
    const QString& message() const { return message_; }
    bool searching() const { return searching_; }
    // A page or the file is being read.
    bool loading() const { return loading_; }

    bool canGoBack() const { return offset_ > 0; }
    bool canGoForward() const { return offset_ + kPageSize < size_; }
    bool canFind() const { return !query_.isEmpty() && !searching(); }
    // "1 KB · 1000 bytes".
    QString sizeText() const;
    // The page's lines at the longest length whose columns fit `width`.
    QList<HexDump::Line> lines(double width, double digitWidth) const;

    void load(qint64 at);
    void goToOffset();
    void previousPage();
    void nextPage();
    void findNext();

Q_SIGNALS:
    void changed();

private:
    // Loads at `at`; `note`, when given, replaces the status line once the
    // page is in.
    void load(qint64 at, std::optional<QString> note);
    static QCoro::Task<> opening(QPointer<HexViewerModel> self, QList<QUrl> sources);
    static QCoro::Task<> reading(QPointer<HexViewerModel> self, quint64 load, QUrl file, qint64 at,
                                 std::optional<QString> note);
    static QCoro::Task<> finding(QPointer<HexViewerModel> self, quint64 search, QUrl file, QByteArray pattern,
                                 qint64 start);

    std::optional<QUrl> file_;
    qint64 size_ = 0;
    qint64 offset_ = 0;
    QByteArray page_;
    QString offsetText_ = QStringLiteral("0");
    QString query_;
    QString message_;
    bool searching_ = false;
    bool loading_ = false;
    bool opened_ = false;
    quint64 loads_ = 0;
    quint64 searches_ = 0;
};

} // namespace tarnwick
