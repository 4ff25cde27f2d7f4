#include "media/compressor/ReduceProgress.h"

namespace tarnwick::Compressor {

double passFraction(int pass, double fraction)
{
    if (pass <= 0)
        return fraction * 0.7;
    if (pass == 1)
        return 0.7 + fraction * 0.2;
    return 0.9 + fraction * 0.1;
}

} // namespace tarnwick::Compressor
