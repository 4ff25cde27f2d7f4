#pragma once

#include "media/formats/HipScene.h"
#include "media/formats/MayaInfo.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace tarnwick {

// The card shown for a scene file that has nothing to draw here (a Maya
// scene built by history or from references, a Maya Binary file, a Houdini
// scene), and the caption parts of a Maya scene that is drawn. Labels and
// titles are the card's texts before translation; values are shown as they
// are. Built on the main thread after the reading; pure.
struct SceneSummary {
    using Pair = std::pair<QString, QString>;
    struct List {
        QString title;
        std::vector<Pair> rows;
    };

    QString title;
    // Short facts joined by "  ·  "; not shown when empty.
    QString subtitle;
    std::vector<Pair> facts;
    std::vector<List> lists;
    std::vector<HipScene::Reference> files;
    std::optional<QString> footnote;

    static SceneSummary maya(const MayaInfo& info, const QString& title, bool isBinary);
    static SceneSummary houdini(const HipScene& scene, const QString& title);
    static QStringList mayaCaptionParts(const MayaInfo& info);

    // "1–240": both bounds truncated towards zero; a bound that is no
    // finite whole number in range reads "?".
    static QString frameRangeText(std::pair<double, double> range);
    // "Windows", "macOS" and "Linux" for texts that begin "windows",
    // "macos" and "linux"; any other as stored.
    static QString platformText(const QString& stored);

    static constexpr int kMostNodeTypes = 12;
};

} // namespace tarnwick
