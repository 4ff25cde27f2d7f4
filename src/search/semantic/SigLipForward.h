#pragma once

#include "search/semantic/EmbeddingBackend.h"
#include "search/semantic/SigLipPass.h"

#include <memory>

namespace tarnwick {

class SafeTensors;

// One tower of the SigLIP 2 image-text model, run by our own forward pass
// over its safetensors file: the vision tower when the file holds
// "vision_model.*" tensors, the text tower for "text_model.*".
//
// The file's "__metadata__" gives "num_attention_heads", "layer_norm_eps",
// "num_hidden_layers", and for the vision tower "patch_size" and
// "image_size", for the text tower "token_type" (int32, int64, float16,
// float32 or float64: how the token input is declared). Every other size is
// read from the tensors' shapes and checked against the others.
//
// - Vision: input "pixel_values", a picture of image_size × image_size; each
//   value becomes x / 127.5 − 1; patches are unfolded and multiplied by the
//   patch embedding; learned positions are added; then the blocks, the post
//   norm and the attention-pooling head, and an optional projection
//   "vision_model.head.projection" to the embedding size. Output
//   "image_embeds".
// - Text: input "input_ids", an array of shape 1 × positions; token and
//   position embeddings (the token table is read a row at a time from the
//   mapped file, never widened whole), the blocks, the final norm, the last
//   position, the linear head. Output "text_embeds".
//
// Loading reads and widens every weight; anything missing, misshapen,
// extra or inconsistent is SemanticModel::Failure::badShape. A prediction
// refuses (badShape) an input it does not declare, a picture of another
// size, a row of another length and a token outside the table.
class SigLipForward : public EmbeddingBackend {
public:
    // `pass` is the build of the arithmetic to run; tests run each.
    explicit SigLipForward(const QUrl& file, const SigLipPass::Kernels& pass = SigLipPass::kernels());
    ~SigLipForward() override;

    QList<Input> inputs() const override;
    QStringList outputs() const override;
    Prediction predict(const Features& features) const override;

private:
    struct Vision;
    struct Text;

    std::vector<float> embedPicture(const QImage& picture) const;
    std::vector<float> embedTokens(const MultiArray& ids) const;

    const SigLipPass::Kernels& pass_;
    std::shared_ptr<SafeTensors> file_;
    SigLipPass::Encoder encoder_;
    SigLipPass::Norm finalNorm_;
    std::unique_ptr<Vision> vision_;
    std::unique_ptr<Text> text_;
};

} // namespace tarnwick
