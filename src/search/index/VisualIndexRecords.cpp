/*
 * Reads and writes the visual index's rows in SQLite: asset records, full-text rows, vectors,
 * captions, parts and the notes on files that gave no result. Public calls turn their arguments
 * into JSON or little-endian blobs, then run the SQL inside onQueue, writeOnQueue or postWrite.
 * Three large reads, allAssets, vectorSet and partSet, keep their last result. Such a result is
 * reused while two numbers stand still: a generation counter that writes on this connection raise,
 * and dataVersion, which moves when another connection commits. A new write to a table behind one
 * of these results must therefore raise the matching counter.
 */
#include "search/index/VisualIndex.h"

#include "media/documents/IndexedText.h"
#include "platform/files/NativePath.h"
#include "platform/store/SqliteStatement.h"
#include "search/index/VisualIndexLog.h"
#include "search/visual/VisualAnalysis.h"

#include <QDateTime>
#include <QFloat16>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QtEndian>

#include <cmath>

namespace tarnwick {
namespace {

using namespace Qt::StringLiterals;

// Adds chaining to the base statement: each call returns a Statement, so path() can follow bind()
// in one expression. Paths go in through nativePath and come back through pathText, and a path
// column has to be written and compared through this same pair, or WHERE path = ? could compare
// two different forms of one name.
class Statement : public SqliteStatement {
public:
    Statement(sqlite3* db, SqliteStatements& kept, const char* sql) : SqliteStatement(db, kept, sql, lcVisualIndex()) {}

    template <typename... Value>
    Statement& bind(Value&&... value)
    {
        SqliteStatement::bind(std::forward<Value>(value)...);
        return *this;
    }
    Statement& bindBlob(int index, const QByteArray& blob)
    {
        SqliteStatement::bindBlob(index, blob.constData(), blob.size());
        return *this;
    }
    Statement& bindNull(int index)
    {
        SqliteStatement::bindNull(index);
        return *this;
    }

    Statement& path(int index, const QString& pathText)
    {
        bind(index, nativePath(pathText));
        return *this;
    }
    QString pathAt(int column) const { return pathText(bytes(column)); }
};

// Seconds since the epoch with milliseconds as the fraction: 1700000000250 ms becomes
// 1700000000.25.
double now()
{
    return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
}

QByteArray compact(const QJsonArray& array)
{
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

// A JSON column read back: what it holds when it parses as an array of
// readable records, else nothing (a NULL or damaged column reads as empty).
template <typename Record>
QList<Record> recordsOf(const QByteArray& json)
{
    const QJsonDocument document = QJsonDocument::fromJson(json);
    return VisualAsset::fromJsonArray<Record>(document.array()).value_or(QList<Record>());
}

// One value that is not a number empties the whole map: {"cat":1.5,"dog":"x"} gives nothing, not
// just the entry for cat. Text that does not parse gives an empty object and so an empty map too.
QMap<QString, double> labelTimesOf(const QByteArray& json)
{
    QMap<QString, double> times;
    const QJsonObject object = QJsonDocument::fromJson(json).object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!it.value().isDouble())
            return {};
        times.insert(it.key(), it.value().toDouble());
    }
    return times;
}

// All or nothing, as with the label times: ["sea",3] gives an empty list, because a partly read
// list could not be told from a complete one.
QStringList stringsOf(const QByteArray& json)
{
    QStringList strings;
    for (const QJsonValue& value : QJsonDocument::fromJson(json).array()) {
        if (!value.isString())
            return {};
        strings.append(value.toString());
    }
    return strings;
}

// The name as the full-text row keeps it: without its extension, "_", "-"
// and "." read as blanks, so summer_trip-rome.final.jpg is found by "trip".
QString searchName(const QString& path)
{
    // Only the part after the last slash counts. The example above loses ".jpg" and ends as
    // "summer trip rome final".
    QString name = displayText(nativePath(path.section(u'/', -1)));
    // A dot at position 0 does not start an extension, so ".profile" keeps its text and becomes "
    // profile", while "a.jpg" becomes "a". With no dot the position is -1 and the name stays
    // whole.
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot > 0)
        name.truncate(dot);
    static const QRegularExpression separators(u"[_\\-.]"_s);
    return name.replace(separators, u" "_s);
}

// Binary16 numbers little-endian, two bytes each.
QByteArray halfBlob(const std::vector<float>& vector)
{
    // The numbers are converted in one call into a buffer in the machine's own byte order, then
    // written low byte first, so the blob reads the same on any machine. 1.0 is 0x3C00 in binary16
    // and is stored as the bytes 00 3C. meanVector and vectorSet undo this, taking the count as
    // bytes / 2.
    std::vector<quint16> halves(vector.size());
    qFloatToFloat16(reinterpret_cast<qfloat16*>(halves.data()), vector.data(), qsizetype(vector.size()));
    QByteArray blob(qsizetype(vector.size() * 2), Qt::Uninitialized);
    for (size_t i = 0; i < halves.size(); ++i)
        qToLittleEndian(halves[i], blob.data() + 2 * i);
    return blob;
}

// Eight bytes for each word, low byte first; partSet reads them back the same way and accepts a
// row only at its exact length.
QByteArray wordBlob(const QList<quint64>& words)
{
    QByteArray blob(words.size() * 8, Qt::Uninitialized);
    for (qsizetype i = 0; i < words.size(); ++i)
        qToLittleEndian(words[i], blob.data() + 8 * i);
    return blob;
}

} // namespace

// Prepares the JSON and search text on the calling thread, so that the queue is held for the SQL
// alone. Returns true only when the asset row and its full-text row were both written and the
// savepoint was released; any failure undoes both.
bool VisualIndex::store(const VisualAsset& asset)
{
    QStringList boxes;
    for (const VisualAsset::TextBox& box : asset.text)
        boxes.append(box.text);
    QStringList labels;
    // The blanks are for the full-text row only: "traffic_light" is searched as "traffic light",
    // while labelsJson keeps the name as it was given.
    for (const VisualAsset::Label& label : asset.labels)
        labels.append(QString(label.name).replace(u'_', u' '));
    QJsonObject times;
    for (auto it = asset.labelTimes.begin(); it != asset.labelTimes.end(); ++it)
        times.insert(it.key(), it.value());
    const QByteArray labelsJson = compact(VisualAsset::jsonArray(asset.labels));
    const QByteArray textJson = compact(VisualAsset::jsonArray(asset.text));
    const QByteArray colorsJson = compact(VisualAsset::jsonArray(asset.colors));
    const QByteArray timesJson = QJsonDocument(times).toJson(QJsonDocument::Compact);
    const QString aspect = VisualAnalysis::aspectName(asset.width, asset.height);
    std::optional<qint64> year;
    // The year is taken in local time. Rounding down keeps moments before 1970 on their own side:
    // -0.0004 s is -0.4 ms and becomes -1 ms, still before the epoch, where cutting off the
    // fraction would give 0.
    if (asset.created)
        year = QDateTime::fromMSecsSinceEpoch(qint64(std::floor(*asset.created * 1000.0))).date().year();
    const QString name = searchName(asset.path);
    return writeOnQueue([&] {
        // The record and its full-text row go in together or not at all.
        if (!SqliteStatement::execute(db_, "SAVEPOINT store", lcVisualIndex()))
            return false;
        // REPLACE removes the old row and inserts a new one, so a column missing from this list
        // does not survive a second store. sampler is such a column: it falls back to its default
        // until setSampler writes it again.
        Statement upsert(db_, statements_, "INSERT OR REPLACE INTO assets(path, mtime, size, width, height, created, year, aspect, "
                              "labels, text, colors, indexed_at, duration, label_times, lowres)\n"
                              "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
        upsert.path(1, asset.path)
            .bind(2, asset.mtime)
            .bind(3, asset.size)
            .bind(4, asset.width)
            .bind(5, asset.height)
            .bind(6, asset.created);
        if (year)
            upsert.bind(7, *year);
        else
            upsert.bindNull(7);
        // The && chain stops at the first statement that fails, and the rollback below then takes
        // back what the earlier ones did. The search row is deleted before it is inserted because
        // a full-text table has no unique path for REPLACE to act on, and a second insert would
        // leave two rows for one file.
        const bool stored = upsert.bind(8, aspect)
                                .bind(9, labelsJson)
                                .bind(10, textJson)
                                .bind(11, colorsJson)
                                .bind(12, now())
                                .bind(13, asset.duration)
                                .bind(14, timesJson)
                                .bind(15, qint32(asset.lowRes ? 1 : 0))
                                .run()
            && Statement(db_, statements_, "DELETE FROM search WHERE path = ?").path(1, asset.path).run()
            && Statement(db_, statements_, "INSERT INTO search(path, name, ocr, labels) VALUES (?,?,?,?)")
                   .path(1, asset.path)
                   .bind(2, name)
                   .bind(3, boxes.join(u' '))
                   .bind(4, labels.join(u' '))
                   .run();
        // Raised even when the write failed. That costs one needless reread, whereas a missed
        // raise would leave allAssets serving old rows.
        ++assetsGeneration_;
        if (stored && SqliteStatement::execute(db_, "RELEASE store", lcVisualIndex()))
            return true;
        // ROLLBACK TO undoes the changes but leaves the savepoint open, so the RELEASE after it is
        // needed to close it. Without it the next store would run nested inside this one.
        SqliteStatement::execute(db_, "ROLLBACK TO store; RELEASE store", lcVisualIndex());
        return false;
    });
}

// Uses the connection without entering the queue itself, so it has to be called from code already
// running there, as the three cached reads do.
qint64 VisualIndex::dataVersion()
{
    // Moves whenever another connection, of this process or another one,
    // committed a change; this connection's own changes move the
    // generations instead. -1 when it cannot be read: no cache is trusted.
    Statement version(db_, statements_, "PRAGMA data_version");
    // Each failed read gives a new negative number, -2 and then -3 when the counter starts at 0.
    // Two failures in a row therefore never compare equal, and a result kept under one of them is
    // not reused.
    return version.step() ? version.integer(0) : -1 - ++unreadVersions_;
}

// Empty when the path has no row, and also when the query could not be run; a caller cannot tell
// the two apart.
std::optional<double> VisualIndex::storedModificationTime(const QUrl& file)
{
    const QString path = indexPath(file);
    return onQueue([&]() -> std::optional<double> {
        Statement select(db_, statements_, "SELECT mtime FROM assets WHERE path = ?");
        if (!select.path(1, path).step())
            return std::nullopt;
        return select.number(0);
    });
}

// Returns the colors along with the modification time they were stored under, both from one row,
// so the caller can judge whether they still fit the file. A damaged colors column gives an empty
// list, not an empty result.
std::optional<VisualIndex::StoredColors> VisualIndex::storedColors(const QUrl& file)
{
    const QString path = indexPath(file);
    return onQueue([&]() -> std::optional<StoredColors> {
        Statement select(db_, statements_, "SELECT mtime, colors FROM assets WHERE path = ?");
        if (!select.path(1, path).step())
            return std::nullopt;
        return StoredColors{select.number(0), recordsOf<VisualAsset::Swatch>(select.bytes(1))};
    });
}

// 0 stands for a path without a row, so that number cannot be told from a stored 0.
qint64 VisualIndex::sampler(const QString& path)
{
    return onQueue([&]() -> qint64 {
        Statement select(db_, statements_, "SELECT sampler FROM assets WHERE path = ?");
        return select.path(1, path).step() ? select.integer(0) : 0;
    });
}

// Changes an existing row only; for a path not yet in assets the UPDATE matches nothing. It has to
// come after store, which replaces the row. The assets counter stays as it is because allAssets
// does not read this column.
void VisualIndex::setSampler(qint32 sampler, const QString& path)
{
    writeOnQueue([&] { Statement(db_, statements_, "UPDATE assets SET sampler = ? WHERE path = ?").bind(1, sampler).path(2, path).run(); });
}

QList<VisualAsset> VisualIndex::allAssets()
{
    return onQueue([this] {
        // The version is read before the rows. If another connection commits in between, the
        // result is kept under the older number and the next call reads again; read afterwards,
        // the new number could be attached to old rows.
        const qint64 version = dataVersion();
        if (assetsCache_ && assetsCache_->generation == assetsGeneration_ && assetsCache_->dataVersion == version)
            return assetsCache_->assets;
        QList<VisualAsset> assets;
        Statement select(db_, statements_, "SELECT path, mtime, size, width, height, created, labels, text, colors, duration, "
                              "label_times, lowres FROM assets");
        while (select.step()) {
            VisualAsset asset;
            asset.path = select.pathAt(0);
            asset.mtime = select.number(1);
            asset.size = select.integer(2);
            asset.width = qint32(select.integer(3));
            asset.height = qint32(select.integer(4));
            // A NULL leaves the optional empty, so an unknown date stays distinct from 0, which is
            // a real moment. The duration below is read the same way.
            if (!select.isNull(5))
                asset.created = select.number(5);
            asset.labels = recordsOf<VisualAsset::Label>(select.bytes(6));
            asset.text = recordsOf<VisualAsset::TextBox>(select.bytes(7));
            asset.colors = recordsOf<VisualAsset::Swatch>(select.bytes(8));
            if (!select.isNull(9))
                asset.duration = select.number(9);
            asset.labelTimes = labelTimesOf(select.bytes(10));
            asset.lowRes = select.integer(11) == 1;
            assets.append(std::move(asset));
        }
        assetsCache_ = AssetsCache{assetsGeneration_, version, assets};
        return assets;
    });
}

std::optional<qint64> VisualIndex::assetCount()
{
    return onQueue([this]() -> std::optional<qint64> {
        Statement select(db_, statements_, "SELECT COUNT(*) FROM assets");
        // A statement that cannot be used gives an empty result, which keeps a failed count apart
        // from an empty table, whose count is 0.
        if (!select)
            return std::nullopt;
        return select.step() ? select.integer(0) : 0;
    });
}

QStringList VisualIndex::allAssetPaths()
{
    return onQueue([this] {
        QStringList paths;
        Statement select(db_, statements_, "SELECT path FROM assets");
        while (select.step())
            paths.append(select.pathAt(0));
        return paths;
    });
}

QSet<QString> VisualIndex::lowResolutionPaths()
{
    return onQueue([this] {
        QSet<QString> paths;
        Statement select(db_, statements_, "SELECT path FROM assets WHERE lowres = 1");
        while (select.step())
            paths.insert(select.pathAt(0));
        return paths;
    });
}

// Deletes the path from each of the eight tables that hold rows under it here. A new table keyed
// by path needs its own line in this list, or its rows would outlive the file.
void VisualIndex::forget(const QString& path)
{
    writeOnQueue([&] {
        for (const char* sql : {"DELETE FROM assets WHERE path = ?", "DELETE FROM search WHERE path = ?",
                                "DELETE FROM vectors WHERE path = ?", "DELETE FROM captions WHERE path = ?",
                                "DELETE FROM captions_fts WHERE path = ?", "DELETE FROM failures WHERE path = ?",
                                "DELETE FROM vector_misses WHERE path = ?", "DELETE FROM parts WHERE path = ?"})
            Statement(db_, statements_, sql).path(1, path).run();
        bumpAll();
    });
}

// Builds a full-text query that matches when at least one term begins a word: "cat" and "dog"
// become "cat"* OR "dog"*. The quotes make each term a literal phrase, so a word such as OR or a
// sign such as - is not read as an operator. Gives nothing when no term is left, since an empty
// MATCH expression is an error.
std::optional<QString> VisualIndex::matchExpression(const QStringList& terms, qsizetype minimumLength)
{
    QStringList phrases;
    for (QString term : terms) {
        // A quote inside the term would end the phrase early and break the query. A term made of
        // quotes alone becomes empty and is dropped, even with a minimum length of 0.
        term.remove(u'"');
        if (!term.isEmpty() && IndexedText::characterCount(term) >= minimumLength)
            phrases.append(u'"' + term + u"\"*"_s);
    }
    if (phrases.isEmpty())
        return std::nullopt;
    return phrases.join(u" OR "_s);
}

// Searches every indexed column of the row, so a hit may come from the name, the recognised text
// or the labels. One matching term is enough.
QSet<QString> VisualIndex::matchingPaths(const QStringList& terms)
{
    const std::optional<QString> expression = matchExpression(terms, 1);
    if (!expression)
        return {};
    return onQueue([&] {
        QSet<QString> paths;
        Statement select(db_, statements_, "SELECT path FROM search WHERE search MATCH ?");
        select.bind(1, *expression);
        while (select.step())
            paths.insert(select.pathAt(0));
        return paths;
    });
}

// Unlike matchingPaths, all words must be found, and in the name. Each word goes through
// matchExpression alone so that the pieces can be joined by AND: rome and trip give name :
// ("rome"* AND "trip"*). Words that come back empty are left out rather than failing the search.
QSet<QString> VisualIndex::filesNamed(const QStringList& words)
{
    QStringList phrases;
    for (const QString& word : words) {
        if (const std::optional<QString> phrase = matchExpression({word}, 1))
            phrases.append(*phrase);
    }
    if (phrases.isEmpty())
        return {};
    // A column filter keeps the words off the recognised text and labels.
    const QString expression = u"name : ("_s + phrases.join(u" AND "_s) + u')';
    return onQueue([&] {
        QSet<QString> paths;
        Statement select(db_, statements_, "SELECT path FROM search WHERE search MATCH ?");
        select.bind(1, expression);
        while (select.step())
            paths.insert(select.pathAt(0));
        return paths;
    });
}

// Replaces all vectors of the path, those of other models included, since the DELETE does not look
// at the model. An empty list of entries therefore just clears the path.
void VisualIndex::setVectors(const QString& path, const QList<VectorEntry>& entries, const QString& model)
{
    QList<QByteArray> blobs;
    QList<double> times;
    for (const VectorEntry& entry : entries) {
        blobs.append(halfBlob(entry.vector));
        // -1 marks an entry without a time, so the column always holds a number; readers of
        // vectorSet get the -1 as it is. setParts uses the same mark.
        times.append(entry.time.value_or(-1.0));
    }
    // The lambda owns copies of everything it uses, unlike the writers around it that capture by
    // reference, so it does not depend on the caller's arguments still being there when it runs.
    postWrite([this, path, model, blobs = std::move(blobs), times = std::move(times)] {
        Statement(db_, statements_, "DELETE FROM vectors WHERE path = ?").path(1, path).run();
        for (qsizetype i = 0; i < blobs.size(); ++i) {
            Statement(db_, statements_, "INSERT OR REPLACE INTO vectors(path, t, model, v) VALUES (?,?,?,?)")
                .path(1, path)
                .bind(2, times[i])
                .bind(3, model)
                .bindBlob(4, blobs[i])
                .run();
        }
        ++vectorsGeneration_;
    });
}

void VisualIndex::removeVectors(const QString& model)
{
    writeOnQueue([&] {
        Statement(db_, statements_, "DELETE FROM vectors WHERE model = ?").bind(1, model).run();
        // A connection's own commits do not move data_version, so without this step vectorSet
        // would go on returning the removed rows.
        ++vectorsGeneration_;
    });
}

QSet<QString> VisualIndex::vectorPaths(const QString& model)
{
    return onQueue([&] {
        QSet<QString> paths;
        Statement select(db_, statements_, "SELECT DISTINCT path FROM vectors WHERE model = ?");
        select.bind(1, model);
        while (select.step())
            paths.insert(select.pathAt(0));
        return paths;
    });
}

QStringList VisualIndex::pathsWithoutVectors(const QString& model)
{
    return onQueue([&] {
        QStringList paths;
        Statement select(db_, statements_, "SELECT path FROM assets WHERE path NOT IN (SELECT path FROM vectors WHERE model = ?)");
        select.bind(1, model);
        while (select.step())
            paths.append(select.pathAt(0));
        return paths;
    });
}

// Adds up the path's vectors and scales the sum to length 1. Dividing by the number of rows first
// would not change the direction, so it is left out. Rows (1,0) and (0,1) add to (1,1), whose
// length is 1.414, and give about (0.707,0.707). No usable row gives an empty result.
std::optional<std::vector<float>> VisualIndex::meanVector(const QString& path, const QString& model)
{
    return onQueue([&]() -> std::optional<std::vector<float>> {
        Statement select(db_, statements_, "SELECT v FROM vectors WHERE path = ? AND model = ?");
        select.path(1, path).bind(2, model);
        std::optional<std::vector<float>> sum;
        std::vector<float> row;
        std::vector<quint16> halves;
        while (select.step()) {
            const unsigned char* blob = select.blob(0);
            const qsizetype count = select.blobBytes(0) / 2;
            if (!blob || count == 0)
                continue;
            row.resize(size_t(count));
            halves.resize(size_t(count));
            for (qsizetype i = 0; i < count; ++i)
                halves[size_t(i)] = qFromLittleEndian<quint16>(blob + 2 * i);
            qFloatFromFloat16(row.data(), reinterpret_cast<const qfloat16*>(halves.data()), count);
            if (!sum) {
                sum = row;
                continue;
            }
            // The first usable row sets the length of the result. A longer row adds only its
            // leading numbers, and a shorter one leaves the tail as it was.
            for (size_t i = 0; i < std::min(sum->size(), row.size()); ++i)
                (*sum)[i] += row[i];
        }
        if (!sum)
            return std::nullopt;
        float squares = 0;
        for (const float value : *sum)
            squares += value * value;
        // A sum of zeros has no direction and is returned unscaled; dividing by its length would
        // fill it with NaN.
        if (squares > 0) {
            const float norm = std::sqrt(squares);
            for (float& value : *sum)
                value /= norm;
        }
        return sum;
    });
}

// Packs the model's vectors into one flat array for scanning: entry n has its path and time at n,
// and its numbers at n * dim up to (n + 1) * dim. Only the last model asked for is kept, so
// switching between two models reads the table each time.
VectorSet VisualIndex::vectorSet(const QString& model)
{
    return onQueue([&] {
        const qint64 version = dataVersion();
        if (vectorCache_ && vectorCache_->model == model && vectorCache_->generation == vectorsGeneration_
            && vectorCache_->dataVersion == version)
            return vectorCache_->set;
        VectorSet set;
        Statement select(db_, statements_, "SELECT path, t, v FROM vectors WHERE model = ?");
        select.bind(1, model);
        while (select.step()) {
            const unsigned char* blob = select.blob(2);
            const qsizetype count = select.blobBytes(2) / 2;
            if (!blob || count == 0)
                continue;
            if (set.dim == 0)
                set.dim = count;
            // The flat layout works only when all rows are equally long. The first usable row sets
            // dim, and a row of another length is skipped before anything is appended, which keeps
            // paths, times and halfs in step.
            if (count != set.dim)
                continue;
            set.paths.append(select.pathAt(0));
            set.times.append(select.number(1));
            const qsizetype start = set.halfs.size();
            set.halfs.resize(start + count);
            for (qsizetype i = 0; i < count; ++i)
                set.halfs[start + i] = qFromLittleEndian<quint16>(blob + 2 * i);
        }
        vectorCache_ = VectorCache{model, vectorsGeneration_, version, set};
        return set;
    });
}

QHash<QString, double> VisualIndex::misses(const QString& model)
{
    return onQueue([&] {
        QHash<QString, double> misses;
        Statement select(db_, statements_, "SELECT path, mtime FROM vector_misses WHERE model = ?");
        select.bind(1, model);
        while (select.step())
            misses.insert(select.pathAt(0), select.number(1));
        return misses;
    });
}

// With a time, notes that this model gave no vector for the file as it was then; without one,
// removes the note. Notes are kept per path and model, so clearing one leaves those of other
// models.
void VisualIndex::setMiss(const QString& path, const QString& model, std::optional<double> mtime)
{
    writeOnQueue([&] {
        if (mtime)
            Statement(db_, statements_, "INSERT OR REPLACE INTO vector_misses(path, model, mtime) VALUES (?, ?, ?)")
                .path(1, path)
                .bind(2, model)
                .bind(3, *mtime)
                .run();
        else
            Statement(db_, statements_, "DELETE FROM vector_misses WHERE path = ? AND model = ?").path(1, path).bind(2, model).run();
    });
}

std::optional<VisualIndex::FailureRecord> VisualIndex::failure(const QUrl& file)
{
    const QString path = indexPath(file);
    return onQueue([&]() -> std::optional<FailureRecord> {
        Statement select(db_, statements_, "SELECT mtime, tried FROM failures WHERE path = ?");
        if (!select.path(1, path).step())
            return std::nullopt;
        FailureRecord record{select.number(0), std::nullopt};
        if (!select.isNull(1))
            record.tried = select.number(1);
        return record;
    });
}

// An empty mtime removes the record, whatever tried holds. An empty tried beside a given mtime is
// a valid record, and failure reads it back as empty.
void VisualIndex::setFailure(const QUrl& file, std::optional<double> mtime, std::optional<double> tried)
{
    const QString path = indexPath(file);
    writeOnQueue([&] {
        if (mtime)
            Statement(db_, statements_, "INSERT OR REPLACE INTO failures(path, mtime, tried) VALUES (?, ?, ?)")
                .path(1, path)
                .bind(2, *mtime)
                .bind(3, tried)
                .run();
        else
            Statement(db_, statements_, "DELETE FROM failures WHERE path = ?").path(1, path).run();
    });
}

QStringList VisualIndex::failedPaths()
{
    return onQueue([this] {
        QStringList paths;
        Statement select(db_, statements_, "SELECT path FROM failures");
        while (select.step())
            paths.append(select.pathAt(0));
        return paths;
    });
}

std::optional<VisionDescription> VisualIndex::caption(const QString& path, const QString& lang, double mtime)
{
    return onQueue([&]() -> std::optional<VisionDescription> {
        Statement select(db_, statements_, "SELECT mtime, name, text, tags FROM captions WHERE path = ? AND lang = ?");
        if (!select.path(1, path).bind(2, lang).step())
            return std::nullopt;
        // A caption counts only for the file as it was when captioned, give or take less than a
        // second: stored 100.0 fits 100.6 but not 101.0. Written as a negated "less than" so that
        // a NaN is refused too.
        if (!(std::abs(select.number(0) - mtime) < 1.0))
            return std::nullopt;
        return VisionDescription{select.text(1), select.text(2), stringsOf(select.bytes(3))};
    });
}

// Keeps a caption twice: in captions with its fields apart for caption to read, and in
// captions_fts as one searchable text for captionMatches. Both are keyed by path and language, so
// captions in other languages stay.
void VisualIndex::storeCaption(const VisionDescription& caption, const QString& path, const QString& lang,
                               double mtime)
{
    const QByteArray tags = compact(QJsonArray::fromStringList(caption.tags));
    const QString text = caption.name + u". "_s + caption.description;
    writeOnQueue([&] {
        Statement(db_, statements_, "INSERT OR REPLACE INTO captions(path, lang, mtime, name, text, tags) VALUES (?,?,?,?,?,?)")
            .path(1, path)
            .bind(2, lang)
            .bind(3, mtime)
            .bind(4, caption.name)
            .bind(5, caption.description)
            .bind(6, tags)
            .run();
        // The full-text table cannot replace by path and language, so the old row has to go first
        // or each new caption would add another match.
        Statement(db_, statements_, "DELETE FROM captions_fts WHERE path = ? AND lang = ?").path(1, path).bind(2, lang).run();
        Statement(db_, statements_, "INSERT INTO captions_fts(path, lang, text, tags) VALUES (?,?,?,?)")
            .path(1, path)
            .bind(2, lang)
            .bind(3, text)
            .bind(4, caption.tags.join(u' '))
            .run();
    });
}

QHash<QString, QString> VisualIndex::captionMatches(const QStringList& terms)
{
    // Terms of a single character are dropped: as word beginnings they would match a large share
    // of the captions.
    const std::optional<QString> expression = matchExpression(terms, 2);
    if (!expression)
        return {};
    return onQueue([&] {
        QHash<QString, QString> matches;
        Statement select(db_, statements_, "SELECT path, text FROM captions_fts WHERE captions_fts MATCH ?");
        select.bind(1, *expression);
        // A path captioned in several languages keeps the first row's text.
        while (select.step())
            {
            const QString path = select.pathAt(0);
            if (!matches.contains(path))
                matches.insert(path, select.text(1));
        }
        return matches;
    });
}

// Replaces the path's parts under every tag, as setVectors does for models. Reading entries inside
// the lambda by reference relies on writeOnQueue finishing before it returns.
void VisualIndex::setParts(const QString& path, const QList<PartEntry>& entries, const QString& tag)
{
    QList<QByteArray> blobs;
    for (const PartEntry& entry : entries)
        blobs.append(wordBlob(entry.codes));
    writeOnQueue([&] {
        Statement(db_, statements_, "DELETE FROM parts WHERE path = ?").path(1, path).run();
        for (qsizetype i = 0; i < entries.size(); ++i) {
            Statement(db_, statements_, "INSERT OR REPLACE INTO parts(path, t, tag, codes, side) VALUES (?,?,?,?,?)")
                .path(1, path)
                .bind(2, entries[i].time.value_or(-1.0))
                .bind(3, tag)
                .bindBlob(4, blobs[i])
                .bind(5, entries[i].side)
                .run();
        }
        ++partsGeneration_;
    });
}

QSet<QString> VisualIndex::partPaths(const QString& tag)
{
    return onQueue([&] {
        QSet<QString> paths;
        Statement select(db_, statements_, "SELECT DISTINCT path FROM parts WHERE tag = ?");
        select.bind(1, tag);
        while (select.step())
            paths.insert(select.pathAt(0));
        return paths;
    });
}

void VisualIndex::removeParts(const QString& tag)
{
    writeOnQueue([&] {
        Statement(db_, statements_, "DELETE FROM parts WHERE tag = ?").bind(1, tag).run();
        ++partsGeneration_;
    });
}

PartSet VisualIndex::partSet(const QString& tag)
{
    return onQueue([&] {
        const qint64 version = dataVersion();
        if (partsCache_ && partsCache_->tag == tag && partsCache_->generation == partsGeneration_
            && partsCache_->dataVersion == version)
            return partsCache_->set;
        PartSet set;
        constexpr qsizetype kRowBytes = PartSet::kRowWords * 8;
        // The LEFT JOIN keeps parts whose path has no asset row; an inner join would drop them.
        Statement select(db_, statements_, "SELECT p.path, p.t, p.codes, p.side, a.lowres FROM parts p "
                              "LEFT JOIN assets a ON a.path = p.path WHERE p.tag = ?");
        select.bind(1, tag);
        while (select.step()) {
            const unsigned char* blob = select.blob(2);
            // Each row must fill exactly kRowWords words, because codes is one flat list in which
            // row n starts at n * kRowWords. A single short row would shift all the rows after it.
            if (!blob || select.blobBytes(2) != kRowBytes)
                continue;
            set.paths.append(select.pathAt(0));
            set.times.append(select.number(1));
            for (qsizetype i = 0; i < PartSet::kRowWords; ++i)
                set.codes.append(qFromLittleEndian<quint64>(blob + 8 * i));
            const qint64 side = select.integer(3);
            // A positive stored side is used as it is. Otherwise the asset decides: side 0 with
            // lowres 1 gives 128, and side 0 with anything else gives 512.
            set.sides.append(side > 0 ? qint32(side) : select.integer(4) == 1 ? 128 : 512);
        }
        partsCache_ = PartsCache{tag, partsGeneration_, version, set};
        return set;
    });
}

} // namespace tarnwick
