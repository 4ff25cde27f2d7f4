#pragma once

#include <QByteArray>
#include <QLatin1StringView>
#include <QString>
#include <QVarLengthArray>

#include <optional>

// Writes compact JSON with the keys in the order they are given, which
// QJsonObject (sorting its keys) cannot. Real numbers that are not finite
// are written as the texts "-Infinity", "Infinity" and "NaN", the form the
// strict reader takes back with NonFiniteReals::asText. Plain value; any
// thread.
namespace tarnwick::Preflight {

class OrderedJsonWriter {
public:
    // An object or an array, as a member of the object being written
    // (with a key) or as an element of the array being written or as the
    // whole document (without one); end() closes the innermost.
    void beginObject(QLatin1StringView key = {});
    void beginArray(QLatin1StringView key = {});
    void end();

    // A member of the object being written.
    void field(QLatin1StringView key, const QString& text);
    void field(QLatin1StringView key, qint64 number);
    void field(QLatin1StringView key, int number) { field(key, qint64(number)); }
    void field(QLatin1StringView key, double number);
    void field(QLatin1StringView key, bool flag);
    // An absent value leaves the key out.
    template <typename T>
    void field(QLatin1StringView key, const std::optional<T>& value)
    {
        if (value)
            field(key, *value);
    }
    // A member whose value is JSON text written by another coder.
    void rawField(QLatin1StringView key, const QByteArray& json);

    // An element of the array being written.
    void element(double number);

    const QByteArray& text() const { return out_; }
    QByteArray take() { return std::move(out_); }

private:
    void separate();
    void key(QLatin1StringView key);
    void number(double value);

    QByteArray out_;
    QVarLengthArray<char, 8> open_;  // the closing bracket of each open object or array
    bool first_ = true;
};

} // namespace tarnwick::Preflight
