#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QSet>
#include <QString>
#include <QVariant>

#include <memory>
#include <mutex>
#include <optional>

namespace tarnwick {

// The user-defaults store: settings under the key names the rest of the
// system uses (`showHidden`, `leftTabs`, `VLPseudoLanguage` ...). Values keep
// their type - flag, integer, number, text, list, dictionary or data - so a
// reader can tell an absent value from false and a text from a number. The
// store is one JSON document written whole and atomically, shortly after a
// change and once more when the store is destroyed or flushed. The file is
// read once; a write holds an flock on "<file>.lock", reads the file again
// and changes only the keys this store set or removed since its last write,
// so stores of other programs (or other stores) on the same file lose
// nothing. What they write is not read back into this store.
//
// Readers follow the usual defaults rules: flag, integer and number give
// false or zero when the key is absent or of another type; the optional
// readers give nothing then. Numbers convert between integer and number, as
// JSON does not keep the difference for whole numbers, and a text is read as
// the number it spells. A number that is not finite ("nan", "inf" as text),
// or one read as an integer that lies beyond qint64, counts as absent.
//
// Thread-safe; the change signal is emitted on the thread that made the change.
class Defaults : public QObject {
    Q_OBJECT
public:
    // The application's store, at AppFolders::configuration()/defaults.json.
    static Defaults& standard();

    explicit Defaults(const QString& filePath, QObject* parent = nullptr);
    ~Defaults() override;

    const QString& filePath() const { return filePath_; }

    // Switches the store to another file, writing pending changes first.
    void open(const QString& filePath);

    bool contains(const QString& key) const;
    QVariant value(const QString& key) const; // invalid when absent

    bool flag(const QString& key) const;
    qint64 integer(const QString& key) const;
    double number(const QString& key) const;
    // The integer and number readings where the key holds a value that
    // counts: none when it is absent, not finite or beyond qint64; a value
    // of another type reads as zero, as above. Settings that clamp a stored
    // value read it through these, so that nothing absent is clamped.
    std::optional<qint64> storedInteger(const QString& key) const;
    std::optional<double> storedNumber(const QString& key) const;
    // The value only when it is stored as a flag: a text "yes" or a number
    // is not one.
    std::optional<bool> boolean(const QString& key) const;
    std::optional<QString> text(const QString& key) const;
    std::optional<QVariantList> list(const QString& key) const;
    std::optional<QVariantMap> dictionary(const QString& key) const;
    std::optional<QByteArray> data(const QString& key) const;

    // Stores a value: bool, any integer, double, QString, QByteArray, or a
    // QVariantList/QVariantMap of those. An invalid QVariant removes the key.
    void set(const QString& key, const QVariant& value);
    void remove(const QString& key);

    // Writes pending changes now.
    void flush();

Q_SIGNALS:
    // The stored value of `key` changed (set to a different value or removed).
    void changed(const QString& key);

private:
    void load();
    void scheduleSave();
    // The file's settings; an empty object when there is none or it was set
    // aside as damaged, none when an unreadable file must stay as it is.
    std::optional<QJsonObject> readFile() const;

    mutable std::mutex mutex_;
    QString filePath_;
    QHash<QString, QVariant> values_;
    QSet<QString> changed_; // keys set or removed since the last write
    bool writable_ = true; // false while an unreadable file must be kept as it is
    bool saveScheduled_ = false;
};

// The number truncated toward zero; none when it is not finite or the whole
// number lies beyond qint64, where a plain conversion is undefined.
std::optional<qint64> truncatedInteger(double number);

} // namespace tarnwick
