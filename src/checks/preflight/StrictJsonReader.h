#pragma once

#include "platform/Error.h"

#include <QByteArrayView>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>
#include <vector>

// Reading the preflight documents (measurement sets, report items, delivery
// profiles) strictly by type and leniently by absence: a key that is missing
// or null is absent, a value of another JSON type rejects the document, keys
// nobody asks for are ignored. Plain values; any thread.
namespace tarnwick::Preflight {

// Why a document was not read; the message names the key, from the top of
// the document ("video.colour.isHDR", "audio[1].codec").
class JsonReadError : public Error {
public:
    using Error::Error;
};

// How a document writes a real number that is not finite. Measurement sets
// of damaged files hold them as the texts "-Infinity", "Infinity" and "NaN";
// profiles are written by people and hold numbers only.
enum class NonFiniteReals { rejected, asText };

// One JSON object of a document being read. The value kinds:
//   QString              a JSON string
//   qint64               a JSON number that is whole and fits 64 bits (2.0
//                        counts, 2.5 and 1e19 do not)
//   double               a JSON number (and, with NonFiniteReals::asText,
//                        one of the three texts above)
//   bool                 true or false only
//   StrictJsonObject     a JSON object, read under the same rules
//   QList<T>             a JSON array whose every element is a T
//   QJsonObject          a JSON object as it stands, for a nested record
//                        with a coding of its own
// Every getter throws JsonReadError.
class StrictJsonObject {
public:
    explicit StrictJsonObject(QJsonObject object, NonFiniteReals reals = NonFiniteReals::rejected);

    // The document's top-level object; anything else is rejected.
    static StrictJsonObject parse(QByteArrayView json, NonFiniteReals reals = NonFiniteReals::rejected);

    // The value of a key that must be there and must not be null.
    template <typename T>
    T get(const QString& key) const;
    // The value of a key that may be missing or null.
    template <typename T>
    std::optional<T> find(const QString& key) const;

    const QJsonObject& json() const { return object_; }
    // Where this object lies in its document; empty for the top.
    QString path() const;
    // The path of one of its keys.
    QString pathOf(const QString& key) const;

private:
    friend struct StrictJsonConverter;

    struct Member {
        QString key;
        qsizetype place;  // in the object's order
    };
    // The value of `key`, none when the object has none. Read in place:
    // a value copied out of the object costs more than converting it.
    std::optional<QJsonValueConstRef> valueOf(const QString& key) const;

    // The path is put together only for an error message: a document
    // that reads spends nothing on it.
    QJsonObject object_;
    // The keys, taken out once with their places: a reader asks for every
    // key it knows, most of them absent, and a search here costs a
    // fraction of one in the object.
    std::vector<Member> members_;
    NonFiniteReals reals_;
    QString parentPath_;
    QString key_;
    qsizetype index_ = -1;  // the element's place when it is one of a list
};

} // namespace tarnwick::Preflight
