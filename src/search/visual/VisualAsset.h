#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

namespace tarnwick {

// What the visual analysis learnt of one picture, video or document: the
// record the visual index keeps and query matching scores phrases against.
// Its JSON form is the one the index's columns and its export hold, so the
// keys are the field names and a reader refuses a record that lacks one.
struct VisualAsset {
    // What the classifier sees: its identifier and its confidence, 0 to 1.
    struct Label {
        QString name;
        double confidence = 0;

        QJsonObject toJson() const;
        static std::optional<Label> fromJson(const QJsonObject& json);
        friend bool operator==(const Label&, const Label&) = default;
    };

    // One line of text read from the file, its box normalised to the picture
    // or page with the origin at the lower-left corner and y growing
    // upwards; a time for a line read from a video frame.
    struct TextBox {
        QString text;
        double x = 0;
        double y = 0;
        double width = 0;
        double height = 0;
        std::optional<double> time;

        QJsonObject toJson() const;
        static std::optional<TextBox> fromJson(const QJsonObject& json);
        friend bool operator==(const TextBox&, const TextBox&) = default;
    };

    // One dominant colour of a picture: "#" and six upper-case hexadecimal
    // digits, the part of the measured pixels it covers (0 to 1) and one of
    // the fourteen colour names of VisualAnalysis::colorName.
    struct Swatch {
        QString hex;
        double share = 0;
        QString name;

        QJsonObject toJson() const;
        static std::optional<Swatch> fromJson(const QJsonObject& json);
        friend bool operator==(const Swatch&, const Swatch&) = default;
    };

    // The file's path text, links resolved.
    QString path;
    // Seconds since 1970; 0 when the file system gives none.
    double mtime = 0;
    qint64 size = 0;
    // As displayed: pixels with the orientation applied, points of a page,
    // display pixels of a video; 0 when unknown.
    qint32 width = 0;
    qint32 height = 0;
    // The capture or creation time, seconds since 1970.
    std::optional<double> created;
    // Most confident first.
    QList<Label> labels;
    QList<TextBox> text;
    QList<Swatch> colors;
    // A video's length in seconds.
    std::optional<double> duration;
    // A video's label names, each with the time of the frame where it was
    // most confident.
    QMap<QString, double> labelTimes;
    // Made from the system thumbnail instead of the file's own content.
    bool lowRes = false;

    // The twelve keys; "created", "duration" and a text box's "time" only
    // when present.
    QJsonObject toJson() const;
    // None when a key other than those three is missing or of another type,
    // also inside a label, text box or swatch.
    static std::optional<VisualAsset> fromJson(const QJsonObject& json);

    // A list of labels, text boxes or swatches as a JSON array, and read
    // back: none when the value is no array or one element is unreadable.
    template <typename Record>
    static QJsonArray jsonArray(const QList<Record>& records)
    {
        QJsonArray array;
        for (const Record& record : records)
            array.append(record.toJson());
        return array;
    }
    template <typename Record>
    static std::optional<QList<Record>> fromJsonArray(const QJsonValue& value)
    {
        if (!value.isArray())
            return std::nullopt;
        QList<Record> records;
        for (const QJsonValue& element : value.toArray()) {
            std::optional<Record> record = element.isObject() ? Record::fromJson(element.toObject()) : std::nullopt;
            if (!record)
                return std::nullopt;
            records.append(std::move(*record));
        }
        return records;
    }

    friend bool operator==(const VisualAsset&, const VisualAsset&) = default;
};

} // namespace tarnwick
