#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// How a delivered file's name nearly matches the name a row of a delivery
// sheet expects: names cut into tokens at "_", "-", " " and "." in their
// folded form, compared token by token when they have as many tokens, else
// as whole texts by edit distance. Pure; any thread.
namespace tarnwick::SpecCheck {

struct NearMiss {
    // One difference, in folded form; "—" stands for a token one side lacks.
    struct Token {
        QString expected;  // the row's
        QString found;     // the file's
        QString kind;      // "size", "duration", "vendor" or "name"

        friend bool operator==(const Token&, const Token&) = default;
    };

    QString row;  // the row's name as the row holds it
    QList<Token> tokens;

    // “did you mean “Spot_A”? Differs: size “1080x1920” → “1920x1080””,
    // localised; without tokens the question alone.
    QString suggestion() const;

    friend bool operator==(const NearMiss&, const NearMiss&) = default;
};

// The folded text cut at "_", "-", " " and ".", without empty pieces.
QStringList tokens(const QString& text);

// The kind of a difference between the row's token and the file's (either
// may be empty): "size" when one is a frame size such as 1920x1080,
// "duration" when both are such as 15 or 30s, "vendor" when one is a
// vendor token, else "name".
QString tokenKind(const QString& rowToken, const QString& fileToken, const QSet<QString>& vendors);

// A name made ready for comparing with many others.
class ComparedName {
public:
    explicit ComparedName(const QString& name);

    const QString& name() const { return name_; }
    const QString& folded() const { return folded_; }
    const QStringList& tokens() const { return tokens_; }
    qsizetype characters() const { return characters_; }

private:
    QString name_;
    QString folded_;
    QStringList tokens_;
    qsizetype characters_ = 0;
};

// A differing token of each side, empty where that side lacks it.
struct Difference {
    QString rowToken;
    QString fileToken;
};

// The differences of a near miss before their kinds are told, so that many
// candidates are weighed by count cheaply; none when the names are not
// close. nearMissOf then tells the kinds.
std::optional<QList<Difference>> differences(const ComparedName& file, const ComparedName& row);
NearMiss nearMissOf(const ComparedName& row, const QList<Difference>& differences, const QSet<QString>& vendors);

// The near miss of the file's name (without extension, as on disk) to the
// row's name, or none when they are not close (or fold alike).
std::optional<NearMiss> nearMiss(const QString& name, const QString& row, const QSet<QString>& vendors);

} // namespace tarnwick::SpecCheck
