#pragma once

#include "platform/Error.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>
#include <utility>

namespace tarnwick {

// One brand guide: a brand's colours, typefaces, logo files, type and layout
// rules, legal and forbidden texts and free-form rules, with where it was
// read from and when it was last saved. A plain value, copied freely and
// compared member by member (reals numerically, so a NaN is unequal to
// itself); only BrandStore reads and writes it on disk. Everything here is
// pure and callable from any thread.
//
// brand.json (fromJson, toJson): one object, each field under its own name.
// Reading never fails on a bad member, only without a text `id`: every other
// key that is missing, null or of another kind takes its read default alone;
// `colors`, `typography` and `rules` keep the elements that read (a list of
// another kind gives an empty palette, an absent typography or rules);
// `typeRules`, `layout` and `analysis` are read whole (one bad member, or for
// `analysis` a missing one, makes them absent); lists of texts and numbers
// are read whole (one element of another kind spoils the list, and so the
// colour or record holding it). Integers are JSON numbers that are whole and
// fit 64 bits; reals any number. A missing `updated` is the moment of
// reading. A key written twice counts by its last value; a leading UTF-8
// byte-order mark is skipped. Writing is indented with the keys in
// code-point order at every level; an absent optional leaves its key out
// (never a null), and a real that is not finite fails the write. Unknown
// keys are dropped.
struct BrandGuide {
    struct Color {
        QString hex;  // "#" and six upper-case hex digits as written; any text as read
        QString name;
        std::optional<QList<qint64>> cmyk;  // C, M, Y, K percentages, unchecked as read
        std::optional<QString> pantone;
        std::optional<QString> role;  // "primary", "secondary", "text", ...
        std::optional<QString> usage;
        std::optional<double> minShare;  // of a layout's area, 0-1
        std::optional<double> maxShare;

        // The hex, which two colours of one hex share.
        QString identity() const { return hex; }
        // The Pantone name, the CMYK text and the hex, those present, joined
        // by " · "; the hex always. A CMYK list of fewer than four values has
        // no CMYK text and is left out.
        QString specLine() const;

        friend bool operator==(const Color&, const Color&) = default;
    };

    struct Typeface {
        QString family;
        QString role;  // "headline", "subhead", "body", "caption", "ui", "accent", "fallback"
        qint64 priority = 1;  // 1 the main choice for the role, 2 an alternative
        std::optional<QString> usage;

        // The role, "·" and the family.
        QString identity() const;

        friend bool operator==(const Typeface&, const Typeface&) = default;
    };

    struct TypeRules {
        std::optional<QList<double>> subheadOfHeadline;  // smallest and largest share
        std::optional<QList<double>> bodyOfSubhead;
        std::optional<QString> allCaps;   // "avoid", "allowed", "headlines"
        std::optional<QString> italic;    // "avoid", "allowed"
        std::optional<QString> textCase;  // "sentence", "title", "any"

        friend bool operator==(const TypeRules&, const TypeRules&) = default;
    };

    struct LayoutRules {
        std::optional<QString> logoName;
        std::optional<double> logoClearSpace;  // of the logo's width
        std::optional<qint64> logoMinPx;
        std::optional<double> logoMinMM;
        std::optional<QList<QString>> logoPositions;
        std::optional<qint64> maxLogosPerView;
        std::optional<double> edgeGridSquares;
        std::optional<double> edgeRatio;  // of the layout's width
        std::optional<qint64> gridColumns;
        std::optional<qint64> gridRows;
        std::optional<QList<qint64>> digitalColumns;
        std::optional<QList<double>> cornerRadiusPx;
        std::optional<QList<QString>> notes;

        friend bool operator==(const LayoutRules&, const LayoutRules&) = default;
    };

    struct Rule {
        QString topic;  // "colour", "type", "logo", "layout", "imagery"
        QString kind;   // "do" or "dont"
        QString text;

        // The three fields joined with nothing between them.
        QString identity() const { return topic + kind + text; }

        friend bool operator==(const Rule&, const Rule&) = default;
    };

    struct Analysis {
        QString model;
        double date = 0;  // seconds since 1970 UTC
        QList<QString> documents;

        friend bool operator==(const Analysis&, const Analysis&) = default;
    };

    // CIE L*a*b* with the D65 white.
    struct Lab {
        double L = 0;
        double a = 0;
        double b = 0;

        friend bool operator==(const Lab&, const Lab&) = default;
    };

    // Writing a guide whose reals are not all finite; the sentence names the
    // guide.
    class WriteError : public Error {
    public:
        using Error::Error;
    };

    QString id;
    QString name;
    QList<Color> colors;
    double colorTolerance = 6;  // ΔE
    double cmykTolerance = 6;   // percentage points of one ink
    QList<QString> fonts;
    QList<QString> forbiddenFonts;
    QList<QString> logoFiles;  // names inside the guide's folder, in the order added
    std::optional<qint64> minLogoWidthPx;
    std::optional<double> clearSpaceRatio;
    QList<QString> legalText;
    QList<QString> forbiddenText;
    QString notes;
    std::optional<QString> sourceName;
    double updated = 0;  // the last save, seconds since 1970 UTC
    std::optional<QList<Typeface>> typography;
    std::optional<TypeRules> typeRules;
    std::optional<LayoutRules> layout;
    std::optional<QList<Rule>> rules;
    std::optional<Analysis> analysis;
    // Colour keys of the mark: "cmyk:" and four percentages joined by "/",
    // "rgb:" and a hex, or "spot:" and the name with every space as "%20"
    // (readers also take "#20" and plain spaces).
    QList<QString> markColors;
    std::optional<QString> cardLogo;

    // A new guide: empty lists, both tolerances 6, `updated` now, every
    // optional absent.
    BrandGuide(QString id, QString name);

    // A fresh guide id: a UUID in its upper-case 36-character form.
    static QString newId();
    // The current time as `updated` keeps it.
    static double now();

    QString identity() const { return id; }
    friend bool operator==(const BrandGuide&, const BrandGuide&) = default;

    // None when the document is not JSON, not an object, or has no text `id`.
    static std::optional<BrandGuide> fromJson(QByteArrayView json);
    // Throws WriteError.
    QByteArray toJson() const;

    // Colour operations.

    // Lab of a hex colour: spaces and tabs trimmed, one leading "#" dropped,
    // then exactly six hex digits of either case; none otherwise.
    static std::optional<Lab> lab(const QString& hex);
    // The CIE 1976 difference, unweighted.
    static double deltaE(const Lab& first, const Lab& second);
    // None when either hex has no Lab.
    static std::optional<double> deltaE(const QString& first, const QString& second);
    // The naive conversion without a profile, halves rounded away from
    // zero; "#000000" for fewer than four values. Values outside 0-100 are
    // clamped to it, so every channel stays a byte.
    static QString hex(const QList<qint64>& cmyk);
    // The largest difference of one ink; 999 when either list has fewer
    // than four values. Values after the fourth are ignored.
    static qint64 cmykDistance(const QList<qint64>& first, const QList<qint64>& second);
    // Incomplete lists, C, M and Y all below 9, or a spread of at most 8
    // with K at least 50.
    static bool isNeutral(const QList<qint64>& cmyk);

    // Comparison keys: letters and numbers only, after the steps each names.
    // "%20" and "#20" as spaces, lower case, "pantone" and "®" removed: 185c.
    static QString pantoneKey(const QString& name);
    // A six-character subset tag and its "+" dropped, lower case.
    static QString fontKey(const QString& name);
    // The subset tag dropped, the text before the first "-" and then the
    // first ",", a final upper-case "MT" removed, lower case.
    static QString familyKey(const QString& name);

    // The role order of the key colours: primary 0, secondary 1, text 2,
    // anything else 9.
    static int roleRank(const std::optional<QString>& role);
    // With any role present, the primary, secondary and text colours by
    // rank (stable); else every colour; the first of each hex (compared in
    // upper case).
    QList<Color> keyColors() const;
    // The typography's families (else the fonts) cleaned by familyName,
    // the first of each case- and space-blind key.
    QList<QString> fontFamilies() const;
    // "4 colours · 2 typefaces", "3 swatches", "0 colours · 1 logo".
    QString summary() const;

    // Logo files: the extensions compared in lower case, and the score of a
    // name (main words +2, reversed or single-colour words −3, +1 for svg
    // and pdf).
    static const QList<QString>& logoExtensions();
    static int logoScore(const QUrl& file);
    // The best-scoring file with a logo extension, the first of equal
    // scores; none without one.
    static std::optional<QUrl> primaryLogo(const QList<QUrl>& files);

    // Lookups.

    // The colours whose role is exactly `role`, in palette order.
    QList<Color> colorsWithRole(const QString& role) const;
    // The typography's faces of exactly `role`, by priority, stable.
    QList<Typeface> typefaces(const QString& role) const;
    // The palette colour nearest by ΔE and its distance, the earlier of
    // equal distances; colours without Lab take no part.
    std::optional<std::pair<Color, double>> nearestColor(const QString& hex) const;
    // The colour with a CMYK list nearest by cmykDistance, the earlier of
    // equal differences.
    std::optional<std::pair<Color, qint64>> nearestColor(const QList<qint64>& cmyk) const;
    // The first colour whose Pantone key equals that of `pantone`; none for
    // an empty key.
    std::optional<Color> color(const QString& pantone) const;
    // "C100 M70 Y0 K10" of the first four values; empty for fewer.
    static QString cmykText(const QList<qint64>& cmyk);
    // The family of a font name with its style words cut off its end.
    static QString familyName(const QString& fontName);
    // The style words familyName cuts, compounds before their short forms.
    static const QList<QString>& styleWords();
    // Whether the picture drawn 48 pixels wide is mostly light: the mean
    // luminance of its pixels with alpha above 128 is above 0.72.
    static bool isLightLogo(const QImage& picture);
};

} // namespace tarnwick
