#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace tarnwick {

// One family of the Google Fonts catalogue, a plain record whose identity is
// its name. A variant key is a weight in decimal digits, followed by "i"
// for the italic ("700i").
struct GoogleFamily {
    QString family;
    QString category;
    QStringList designers;
    QStringList variants; // in variant order
    qint64 popularity = 9999;

    friend bool operator==(const GoogleFamily&, const GoogleFamily&) = default;

    // From one element of the service's family list; none without a string
    // "family". Missing or mistyped fields take their defaults.
    static std::optional<GoogleFamily> fromMetadata(const QJsonObject& metadata);

    // The variant whose file previews the family: "400" when the family has
    // it or has no variants, else its first upright key, else its first key.
    QString previewVariant() const;

    struct VariantInfo {
        qint64 weight = 400;
        bool italic = false;
        friend bool operator==(const VariantInfo&, const VariantInfo&) = default;
    };
    // Italic when the key ends in "i"; the rest read as a signed decimal
    // integer, 400 when it is not one.
    static VariantInfo variantInfo(const QString& key);
    // "Bold", "Italic", "Light Italic", "450 Italic".
    static QString styleName(const QString& key);
    // Ascending weight, the upright before the italic at equal weight.
    static bool variantLess(const QString& first, const QString& second);
    static void sortVariants(QStringList& keys);
};

} // namespace tarnwick
