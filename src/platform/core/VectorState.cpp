/*
 * On x86-64 builds with GCC or Clang, clears the upper halves of the 256-bit registers when the
 * processor reports AVX, checking that only once. Any other build compiles ClearUpperVectorState
 * to nothing.
 */
#include "platform/core/VectorState.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>

namespace {

__attribute__((target("avx"))) void ZeroUpper() { _mm256_zeroupper(); }

}  // namespace

void ClearUpperVectorState() {
    static const bool wide = __builtin_cpu_supports("avx");
    if (wide) ZeroUpper();
}
#else
void ClearUpperVectorState() {}
#endif
