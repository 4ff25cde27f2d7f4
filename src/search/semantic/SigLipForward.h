#pragma once

#include "search/semantic/EmbeddingBackend.h"
#include "search/semantic/SigLipPass.h"

#include <memory>

namespace tarnwick {

class SafeTensors;

// One tower of the SigLIP 2 image-text model, run by our own forward pass
// over a safetensors file: the tower asked for, the vision tower's tensors
// under "vision_model.", the text tower's under "text_model.". A file may
// hold one tower or both (the hub's "model.safetensors", with the shared
// "logit_scale" and "logit_bias", which are not used: the manifest gives
// them).
//
// A file with a "__metadata__" table takes "num_attention_heads",
// "layer_norm_eps", "num_hidden_layers", for the vision tower "patch_size"
// and "image_size", for the text tower "token_type" (int32, int64, float16,
// float32 or float64: how the token input is declared) from it, every one
// required. A file without any (as the hub publishes them) has its layer
// count from the highest "encoder.layers.N." present, the patch size from
// the patch embedding, the image size from the positions' side × patch,
// the norm epsilon 1e-6, int64 tokens, and the head count from the tower's
// `heads` (the catalogue's); without that it is refused. Every other size
// is read from the tensors' shapes and checked against the others.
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
// extra (in the tower's part of the file, or in a file of one tower) or
// inconsistent is SemanticModel::Failure::badShape. A prediction
// refuses (badShape) an input it does not declare, a picture of another
// size, a row of another length and a token outside the table.
class SigLipForward : public EmbeddingBackend {
public:
    // `pass` is the build of the arithmetic to run; tests run each.
    SigLipForward(const QUrl& file, const Tower& tower, const SigLipPass::Kernels& pass = SigLipPass::kernels());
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
