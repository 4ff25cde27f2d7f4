#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <variant>
#include <vector>

// The plain tree both forms of an FBX file are read into: named nodes with
// typed property lists, in file order. The scene queries (FBXScene.h) pick
// meshes, transforms and links out of it.
namespace tarnwick {

// One property: in this order an integer, a number, a text, an integer
// array, a number array, or bytes as read.
using FBXValue = std::variant<std::int64_t, double, QString, std::vector<std::int64_t>, std::vector<double>, QByteArray>;

struct FBXNode {
    QString name;
    std::vector<FBXValue> props;
    std::vector<FBXNode> children;

    bool operator==(const FBXNode&) const = default;
};

} // namespace tarnwick
