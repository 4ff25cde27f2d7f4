/*
 * Builds JSON by appending to one byte array. Members and containers go through key(), which calls
 * separate() for the comma, so a caller only has to nest its begin and end calls properly. One
 * flag serves all nesting levels: opening a container sets it, and closing one clears it, because
 * the closed container is itself a value in its parent.
 */
#include "checks/preflight/OrderedJsonWriter.h"

#include <QLocale>

#include <cmath>

namespace tarnwick::Preflight {

namespace {

// Escapes after the conversion to UTF-8; bytes of 0x80 and above match no case and are copied, so
// multi-byte characters stay whole.
void appendEscaped(QByteArray& out, const QString& text)
{
    out.append('"');
    for (const char byte : text.toUtf8()) {
        // Unsigned, because where char is signed a byte such as 0xC3 would be negative, pass the
        // test below 0x20 and index kHex out of range.
        const auto code = static_cast<unsigned char>(byte);
        switch (byte) {
        case '"': out.append("\\\""); break;
        case '\\': out.append("\\\\"); break;
        case '\b': out.append("\\b"); break;
        case '\f': out.append("\\f"); break;
        case '\n': out.append("\\n"); break;
        case '\r': out.append("\\r"); break;
        case '\t': out.append("\\t"); break;
        default:
            if (code < 0x20) {
                static constexpr char kHex[] = "0123456789abcdef";
                out.append("\\u00");
                out.append(kHex[code >> 4]);
                out.append(kHex[code & 0xf]);
            } else {
                out.append(byte);
            }
        }
    }
    out.append('"');
}

} // namespace

void OrderedJsonWriter::separate()
{
    if (!first_)
        out_.append(',');
    first_ = false;
}

void OrderedJsonWriter::key(QLatin1StringView name)
{
    separate();
    // A null name marks an array element or the root value. Names are written unescaped, so they
    // must hold no quotes, backslashes or control characters.
    if (!name.isNull()) {
        out_.append('"');
        out_.append(name.data(), name.size());
        out_.append("\":");
    }
}

void OrderedJsonWriter::beginObject(QLatin1StringView name)
{
    key(name);
    out_.append('{');
    open_.append('}');
    first_ = true;
}

void OrderedJsonWriter::beginArray(QLatin1StringView name)
{
    key(name);
    out_.append('[');
    open_.append(']');
    first_ = true;
}

void OrderedJsonWriter::end()
{
    // Each end() needs its own earlier begin call.
    Q_ASSERT(!open_.isEmpty());
    out_.append(open_.back());
    open_.pop_back();
    first_ = false;
}

void OrderedJsonWriter::field(QLatin1StringView name, const QString& text)
{
    key(name);
    appendEscaped(out_, text);
}

void OrderedJsonWriter::field(QLatin1StringView name, qint64 value)
{
    key(name);
    out_.append(QByteArray::number(value));
}

void OrderedJsonWriter::field(QLatin1StringView name, double value)
{
    key(name);
    number(value);
}

void OrderedJsonWriter::field(QLatin1StringView name, bool flag)
{
    key(name);
    out_.append(flag ? "true" : "false");
}

void OrderedJsonWriter::rawField(QLatin1StringView name, const QByteArray& json)
{
    key(name);
    out_.append(json);
}

void OrderedJsonWriter::element(double value)
{
    separate();
    number(value);
}

void OrderedJsonWriter::number(double value)
{
    if (std::isnan(value))
        out_.append("\"NaN\"");
    else if (std::isinf(value))
        out_.append(value > 0 ? "\"Infinity\"" : "\"-Infinity\"");
    else
        out_.append(QByteArray::number(value, 'g', QLocale::FloatingPointShortest));
}

} // namespace tarnwick::Preflight
