#pragma once

// The transfer curves between linear light and display values, in single
// precision, as the frame decoders and the frame viewer use them.
namespace tarnwick::TransferCurves {

// IEC 61966-2-1: linear to sRGB-encoded (12.92·v up to 0.0031308, then
// 1.055·v^(1/2.4) − 0.055), and back. Negative values keep their sign.
float srgbEncode(float linear);
float srgbDecode(float encoded);

// ITU-R BT.709's camera curve: 4.5·v below 0.018, then 1.099·v^0.45 − 0.099.
float rec709Encode(float linear);
float rec709Decode(float encoded);

} // namespace tarnwick::TransferCurves
