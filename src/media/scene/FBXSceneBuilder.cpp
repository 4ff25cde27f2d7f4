#include "media/scene/FBXSceneBuilder.h"

#include "media/formats/FBXError.h"
#include "media/formats/FBXScene.h"

#include <QHash>

#include <numeric>
#include <optional>
#include <utility>

namespace tarnwick {

namespace {

// What one "Model" object becomes until the tree is put together: its node
// (children added in link order, models among them as empty places to be
// filled) and where it goes.
struct Model {
    SceneNode node;
    bool marker = false;
    bool camera = false;
    std::optional<size_t> parent;
    size_t place = 0;  // in the parent's children, or among the "fbx" node's
    std::vector<size_t> childModels;
};

std::optional<QString> objectID(const FBXValue& value)
{
    if (const auto* integer = std::get_if<std::int64_t>(&value))
        return QString::number(*integer);
    if (const auto* text = std::get_if<QString>(&value))
        return *text;
    return std::nullopt;
}

QVector3D narrowed(const FBXScene::Vector& vector)
{
    return {float(vector[0]), float(vector[1]), float(vector[2])};
}

std::shared_ptr<const SceneGeometry> geometryOf(const std::vector<FBXNode>& children)
{
    const std::optional<FBXScene::Mesh> mesh = FBXScene::mesh(children);
    if (!mesh)
        return nullptr;
    return meshGeometry(mesh->positions, mesh->triangles);
}

Model model(const FBXNode& object)
{
    Model made;
    if (object.props.size() >= 2) {
        if (const auto* name = std::get_if<QString>(&object.props[1]))
            made.node.name = *name;
    }
    QString kind;
    for (const FBXValue& value : object.props) {
        if (const auto* text = std::get_if<QString>(&value))
            kind = *text;
    }
    made.marker = kind == QLatin1String("Null") || kind == QLatin1String("Marker");
    made.camera = kind == QLatin1String("Camera");
    const FBXScene::LocalTransform transform = FBXScene::localTransform(object.children);
    made.node.translation = narrowed(transform.translation);
    made.node.rotation = FBXScene::rotation(transform.preRotation) * FBXScene::rotation(transform.rotation);
    made.node.scale = narrowed(transform.scaling);
    // Older files keep a model's mesh in the model itself.
    made.node.geometry = geometryOf(object.children);
    return made;
}

// The trees that links have made so far, to tell in near constant time
// whether a model lies below another: the child of a link has no parent
// yet, so it is the top of its tree, and the link closes a cycle exactly
// when the parent lies in that tree.
class Forest {
public:
    explicit Forest(size_t count) : set_(count), top_(count)
    {
        std::iota(set_.begin(), set_.end(), size_t(0));
        std::iota(top_.begin(), top_.end(), size_t(0));
    }

    size_t top(size_t model) { return top_[find(model)]; }

    // `child` (the top of its own tree) goes under `parent`.
    void join(size_t child, size_t parent)
    {
        const size_t above = find(parent);
        const size_t below = find(child);
        set_[below] = above;
    }

private:
    size_t find(size_t model)
    {
        size_t root = model;
        while (set_[root] != root)
            root = set_[root];
        while (set_[model] != root)
            model = std::exchange(set_[model], root);
        return root;
    }

    std::vector<size_t> set_;
    std::vector<size_t> top_;
};

} // namespace

SceneGraph buildFBXScene(const std::vector<FBXNode>& topLevel)
{
    std::vector<Model> models;
    QHash<QString, size_t> modelIDs;
    std::vector<std::shared_ptr<const SceneGeometry>> geometries;
    QHash<QString, size_t> geometryIDs;

    if (const FBXNode* objects = FBXScene::node(QStringLiteral("Objects"), topLevel)) {
        for (const FBXNode& object : objects->children) {
            if (object.props.empty())
                continue;
            const std::optional<QString> id = objectID(object.props.front());
            if (!id)
                continue;
            if (object.name == QLatin1String("Model")) {
                // A later object of the same ID takes the place of the earlier.
                modelIDs.insert(*id, models.size());
                models.push_back(model(object));
            } else if (object.name == QLatin1String("Geometry")) {
                if (auto geometry = geometryOf(object.children)) {
                    if (const auto earlier = geometryIDs.constFind(*id); earlier != geometryIDs.constEnd())
                        geometries[*earlier] = nullptr;
                    geometryIDs.insert(*id, geometries.size());
                    geometries.push_back(std::move(geometry));
                }
            }
        }
    }

    Forest forest(models.size());
    for (const FBXScene::Link& link : FBXScene::connections(topLevel)) {
        const auto parent = modelIDs.constFind(link.parent);
        if (parent == modelIDs.constEnd())
            continue;
        Model& above = models[*parent];
        const auto geometry = geometryIDs.constFind(link.child);
        if (geometry != geometryIDs.constEnd() && geometries[*geometry]) {
            auto& held = geometries[*geometry];
            if (above.node.geometry) {
                SceneNode extra;
                extra.geometry = std::move(held);
                above.node.children.push_back(std::move(extra));
            } else {
                above.node.geometry = std::move(held);
            }
            held = nullptr;
            continue;
        }
        const auto child = modelIDs.constFind(link.child);
        if (child == modelIDs.constEnd() || *child == *parent || models[*child].parent)
            continue;
        if (forest.top(*parent) == *child)
            continue;
        Model& below = models[*child];
        below.parent = *parent;
        below.place = above.node.children.size();
        above.node.children.emplace_back();
        above.childModels.push_back(*child);
        forest.join(*child, *parent);
    }

    SceneGraph scene;
    scene.root.children.emplace_back();
    SceneNode& fbx = scene.root.children.back();
    fbx.name = QStringLiteral("fbx");
    if (FBXScene::upAxis(topLevel) == 2)
        fbx.rotation = kZUpTurn;

    // The models in the scene, parents before children; the tops in file order.
    std::vector<bool> current(models.size(), false);
    for (const size_t index : modelIDs)
        current[index] = true;
    std::vector<size_t> order;
    for (size_t index = 0; index < models.size(); ++index) {
        if (!current[index] || models[index].parent)
            continue;
        models[index].place = fbx.children.size();
        fbx.children.emplace_back();
        std::vector<size_t> pending{index};
        while (!pending.empty()) {
            const size_t next = pending.back();
            pending.pop_back();
            order.push_back(next);
            pending.insert(pending.end(), models[next].childModels.rbegin(), models[next].childModels.rend());
        }
    }
    for (auto& geometry : geometries) {
        if (!geometry)
            continue;
        SceneNode holder;
        holder.geometry = std::move(geometry);
        fbx.children.push_back(std::move(holder));
    }
    // Every model's subtree is whole before it moves into its place.
    for (auto index = order.rbegin(); index != order.rend(); ++index) {
        Model& each = models[*index];
        SceneNode& place = each.parent ? models[*each.parent].node.children[each.place] : fbx.children[each.place];
        place = std::move(each.node);
    }
    std::vector<SceneNode*> where(models.size(), nullptr);
    std::vector<SceneNode*> markers, cameras;
    for (const size_t index : order) {
        const Model& each = models[index];
        where[index] = each.parent ? &where[*each.parent]->children[each.place] : &fbx.children[each.place];
    }
    for (size_t index = 0; index < models.size(); ++index) {
        if (!where[index] || where[index]->geometry)
            continue;
        if (models[index].marker)
            markers.push_back(where[index]);
        if (models[index].camera)
            cameras.push_back(where[index]);
    }
    addMarkerAndCameraShapes(scene, markers, cameras, {1, 0, 0});

    const SceneCounts counts = sceneCounts(scene);
    if (counts.triangles == 0 && counts.locators == 0 && counts.cameras == 0)
        throw FBXError::noGeometry();
    return scene;
}

} // namespace tarnwick
