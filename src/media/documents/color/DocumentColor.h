#pragma once

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>
#include <variant>

namespace tarnwick {

// Which colour families a document's pages (or an office document's
// pictures) use and which colour values they set how often, with the two
// texts the file views show of it. A plain value.
struct DocumentColor {
    // Pages (pictures, for a census) on which each family occurs.
    qint64 cmyk = 0;
    qint64 rgb = 0;
    qint64 gray = 0;
    // Spot colour names, each once, in the order they first appear.
    QStringList spots;
    // CMYK key ("0/100/100/0"), RGB key ("#FF8000") and spot name → the
    // number of colour-setting operations that set it.
    QMap<QString, qint64> cmykUses;
    QMap<QString, qint64> rgbUses;
    QMap<QString, qint64> spotUses;

    friend bool operator==(const DocumentColor&, const DocumentColor&) = default;

    // The colour family of one colour space; a spot carries its name.
    struct Spot {
        QString name;
        friend bool operator==(const Spot&, const Spot&) = default;
    };
    enum class Device { cmyk, rgb, gray, unknown };
    using Family = std::variant<Device, Spot>;
    // "DeviceCMYK"/"CMYK", "DeviceRGB"/"RGB", "DeviceGray"/"G"; any other
    // name (case counts) is unknown.
    static Family family(const QString& deviceName);

    // The state of one page's scan: fill and stroke start gray, as a page's
    // graphics state does.
    struct PageColors {
        bool cmyk = false;
        bool rgb = false;
        bool gray = false;
        QSet<QString> spots;
        Family fill = Device::gray;
        Family stroke = Device::gray;
        QMap<QString, qint64> cmykUses;
        QMap<QString, qint64> rgbUses;
        QMap<QString, qint64> spotUses;

        // Marks the family as used on the page without counting a use (a
        // colour space selected, an image drawn in it).
        void mark(const Family& family);
        // One colour-setting operation in the family with its components:
        // CMYK needs four, RGB three (only those enter the key); gray only
        // marks; a spot counts whatever its components.
        void record(const Family& family, const QList<double>& components);
    };

    // Adds another value into this one: the counts and uses summed, the
    // other's new spot names appended in its order.
    void add(const DocumentColor& other);
    // Folds a finished page in: one for each family it used, its spot names
    // sorted (code points) and appended when new, its uses summed.
    void add(const PageColors& page);

    bool hasUses() const { return !cmykUses.isEmpty() || !rgbUses.isEmpty() || !spotUses.isEmpty(); }

    // "CMYK + RGB", "CMYK + Spot", "Gray" (only when no other family is
    // there) or "—".
    QString shortLabel() const;
    // "CMYK ×3 · Gray ×5 · Spot: Black, Varnish"; empty for the empty value.
    QString detailLabel() const;

    // The key of a CMYK or an RGB value from its first four or three
    // components, each at least 0 and at most 100 % (255), rounded half
    // away from zero.
    static QString cmykKey(const QList<double>& components);
    static QString rgbKey(const QList<double>& components);
    // The integers of a key split at "/" (empty pieces dropped, pieces that
    // are no number skipped): four percentages for a CMYK key.
    static QList<qint64> cmykValues(const QString& key);

    // The value as JSON and back: how the PDF colour helper hands pages over.
    QJsonObject toJson() const;
    static DocumentColor fromJson(const QJsonObject& object);

    // The sum of perPage with a limit of 40 pages; none when perPage gives
    // none.
    static std::optional<DocumentColor> analyze(const QUrl& pdf);
    // One value per page for pages 1 to the smaller of `limit` and the page
    // count, read by the PDF colour helper outside the application; none
    // when the file is no PDF that opens or has no pages. A page whose
    // content unpacks past the helper's bound adds nothing. Blocking; never
    // on the main thread.
    static std::optional<QList<DocumentColor>> perPage(const QUrl& pdf, int limit);

    // The census of a document's pictures: how many of the first ten are
    // CMYK, RGB or gray by their file heads. Packages (key, pages,
    // numbers) are read from their folder "Data" (jpg, jpeg, png, tif,
    // tiff, heic, gif; sorted by name); any other document as a zip archive
    // whose pictures lie under "ppt/media/" or "word/media/" (jpg, jpeg,
    // png, tif, tiff, gif; in the archive's order). None when a zip
    // container is no zip archive. Blocking; never on the main thread.
    static std::optional<DocumentColor> analyzePictures(const QUrl& document);
};

} // namespace tarnwick
