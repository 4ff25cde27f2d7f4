#pragma once

#include <QFloat16>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace tarnwick {

// One loaded encoder of the image-text model, as the semantic encoder sees
// it: the inputs it declares (a picture of a fixed size, or an array of a
// declared element type and shape), the names of its outputs, and one
// prediction from named inputs to named outputs. The encoder discovers the
// inputs and feeds them; what runs inside is the backend's.
//
// Contract: read-only once loaded, so any number of predictions may run on
// one backend at once, on the callers' threads. A prediction's refusals
// (an input it does not know or of the wrong size) are its own exceptions,
// which the encoder passes on unchanged.
class EmbeddingBackend {
public:
    enum class ElementType { int32, int64, float16, float32, float64 };

    // A fixed-size array input's constraint.
    struct ArrayConstraint {
        ElementType type = ElementType::int32;
        std::vector<qint64> shape;
    };

    struct Input {
        enum class Kind { picture, multiArray };

        QString name;
        Kind kind = Kind::picture;
        // A picture input's width and height.
        QSize pictureSize;
        // An array input's constraint; none when it declares no fixed shape.
        std::optional<ArrayConstraint> constraint;
    };

    // An array given to a prediction: its shape and its elements in
    // row-major order, held in the element type the array was made with.
    struct MultiArray {
        std::vector<qint64> shape;
        std::variant<std::vector<qint32>, std::vector<qfloat16>, std::vector<float>, std::vector<double>> elements;

        ElementType type() const;
    };

    // A picture input is given as a picture of the declared size.
    using Feature = std::variant<QImage, MultiArray>;
    using Features = std::map<QString, Feature>;
    // The outputs of one prediction by name.
    using Prediction = std::map<QString, std::vector<float>>;

    // The tower a file is loaded as: one file may hold both. The published
    // weights do not record the attention head count, so the catalogue's
    // figure for the model comes along; none for a model it does not know.
    struct Tower {
        enum class Role { image, text };

        Role role = Role::image;
        QString model;  // the model's id, for messages
        std::optional<qint64> heads;
    };

    // Loads the backend of one tower from a model file; the semantic encoder
    // calls it for each encoder it loads. Tests give fakes.
    using Loader = std::function<std::shared_ptr<const EmbeddingBackend>(const QUrl& file, const Tower& tower)>;

    // The program's own loader: the forward pass over the file's weights
    // (SigLipForward).
    static std::shared_ptr<const EmbeddingBackend> load(const QUrl& file, const Tower& tower);

    virtual ~EmbeddingBackend() = default;

    virtual QList<Input> inputs() const = 0;
    virtual QStringList outputs() const = 0;
    virtual Prediction predict(const Features& features) const = 0;
};

} // namespace tarnwick
