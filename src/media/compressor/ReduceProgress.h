#pragma once

namespace tarnwick::Compressor {

// The share of a reduction's whole progress that `fraction` of pass `pass`
// (0 for the first) has reached: the first pass fills 0…0.7, the second
// 0.7…0.9 and every later one 0.9…1.0, since most reductions end after the
// first.
double passFraction(int pass, double fraction);

} // namespace tarnwick::Compressor
