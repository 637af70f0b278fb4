#include "engine/render/AffineBlit.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

// The row sampler has a version for AVX2, picked at run time where the processor has it (x86
// only; elsewhere, WebAssembly for one, the plain loop alone).
#if defined(__x86_64__) || defined(__i386__)
#define PLUMORA_AFFINE_AVX2 1
#include <immintrin.h>
#endif

namespace engine {
namespace {

// Where a pixel row samples the picture: at pixel x, (u, v) = (uBase, vBase) + (du, dv)·(x + ½),
// shown when inside [u0, u1) × [v0, v1).
struct RowSampling {
    double uBase, vBase, du, dv;
    double u0, u1, v0, v1;
};

// The texels of the pixels [x, x + count) of a row, each worked out on its own as above (so no
// rounding piles up along the row); transparent black, which blends to no change, where the
// pixel shows none. The picture is read only at texels inside it.
void sampleRowPlain(const RowSampling& s, const uint32_t* texels, ptrdiff_t stride, int maxTexelX,
                    int maxTexelY, int x, int count, uint32_t* out) {
    for (int i = 0; i < count; ++i) {
        double px = double(x + i) + 0.5;
        double u = s.uBase + s.du * px, v = s.vBase + s.dv * px;
        if (!(u >= s.u0 && u < s.u1 && v >= s.v0 && v < s.v1)) {  // NaN too
            out[i] = 0;
            continue;
        }
        int tx = std::min(static_cast<int>(u), maxTexelX);
        int ty = std::min(static_cast<int>(v), maxTexelY);
        out[i] = texels[ptrdiff_t(ty) * stride + tx];
    }
}

#ifdef PLUMORA_AFFINE_AVX2
// The same, four pixels at a time: the same double operations on each (the products are exact,
// the sums rounded once), so the same texels.
__attribute__((target("avx2"))) void sampleRowAvx2(const RowSampling& s, const uint32_t* texels,
                                                   ptrdiff_t stride, int maxTexelX, int maxTexelY,
                                                   int x, int count, uint32_t* out) {
    const __m256d uBase = _mm256_set1_pd(s.uBase), vBase = _mm256_set1_pd(s.vBase);
    const __m256d du = _mm256_set1_pd(s.du), dv = _mm256_set1_pd(s.dv);
    const __m256d u0 = _mm256_set1_pd(s.u0), u1 = _mm256_set1_pd(s.u1);
    const __m256d v0 = _mm256_set1_pd(s.v0), v1 = _mm256_set1_pd(s.v1);
    const __m128i maxX = _mm_set1_epi32(maxTexelX), maxY = _mm_set1_epi32(maxTexelY);
    const __m256i rowStride = _mm256_set1_epi64x(stride);
    const __m256i lowHalves = _mm256_setr_epi32(0, 2, 4, 6, 0, 2, 4, 6);
    const auto* base = reinterpret_cast<const int*>(texels);
    // Pixel centres x + ½ are small integers and a half: adding 4 keeps them exact.
    __m256d px = _mm256_add_pd(_mm256_setr_pd(x, x + 1, x + 2, x + 3), _mm256_set1_pd(0.5));
    const __m256d four = _mm256_set1_pd(4);
    int i = 0;
    for (; i + 4 <= count; i += 4, px = _mm256_add_pd(px, four)) {
        __m256d u = _mm256_add_pd(uBase, _mm256_mul_pd(du, px));
        __m256d v = _mm256_add_pd(vBase, _mm256_mul_pd(dv, px));
        __m256d inside = _mm256_and_pd(
            _mm256_and_pd(_mm256_cmp_pd(u, u0, _CMP_GE_OQ), _mm256_cmp_pd(u, u1, _CMP_LT_OQ)),
            _mm256_and_pd(_mm256_cmp_pd(v, v0, _CMP_GE_OQ), _mm256_cmp_pd(v, v1, _CMP_LT_OQ)));
        // Outside, the first texel of the part is read and dropped.
        __m128i tx = _mm_min_epi32(_mm256_cvttpd_epi32(_mm256_blendv_pd(u0, u, inside)), maxX);
        __m128i ty = _mm_min_epi32(_mm256_cvttpd_epi32(_mm256_blendv_pd(v0, v, inside)), maxY);
        __m256i at = _mm256_add_epi64(_mm256_mul_epi32(_mm256_cvtepi32_epi64(ty), rowStride),
                                      _mm256_cvtepi32_epi64(tx));
        __m128i texel = _mm256_i64gather_epi32(base, at, 4);
        __m128i keep = _mm256_castsi256_si128(
            _mm256_permutevar8x32_epi32(_mm256_castpd_si256(inside), lowHalves));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_and_si128(texel, keep));
    }
    sampleRowPlain(s, texels, stride, maxTexelX, maxTexelY, x + i, count - i, out + i);
}
#endif

void sampleRow(const RowSampling& s, const uint32_t* texels, ptrdiff_t stride, int maxTexelX,
               int maxTexelY, int x, int count, uint32_t* out) {
#ifdef PLUMORA_AFFINE_AVX2
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2) {
        sampleRowAvx2(s, texels, stride, maxTexelX, maxTexelY, x, count, out);
        return;
    }
#endif
    sampleRowPlain(s, texels, stride, maxTexelX, maxTexelY, x, count, out);
}

// Narrows [from, to] to where value = base + slope·X lies inside [lo, hi).
void narrowSpan(double base, double slope, double lo, double hi, double& from, double& to) {
    if (slope == 0) {
        if (base < lo || base >= hi) to = from - 1;  // empty
        return;
    }
    double a = (lo - base) / slope, b = (hi - base) / slope;
    if (a > b) std::swap(a, b);
    from = std::max(from, a);
    to = std::min(to, b);
}

}  // namespace

void blitAffine(const SDL_Surface& picture, const AffineTransform& toTexel, const Rect& texels,
                SDL_Surface& target, const SDL_Rect& box, const PixelBlend& blend,
                std::vector<uint32_t>& row) {
    if (box.w <= 0 || box.h <= 0) return;
    PixelBlend scaled = blend;
    scaled.scaled = true;
    const int x0 = box.x, x1 = box.x + box.w;
    RowSampling sampling{
        0, 0, toTexel.a, toTexel.b, texels.minX(), texels.maxX(), texels.minY(), texels.maxY()};
    const auto* pictureTexels = static_cast<const uint32_t*>(picture.pixels);
    const ptrdiff_t stride = picture.pitch / ptrdiff_t(sizeof(uint32_t));
    row.resize(size_t(box.w));
    for (int y = box.y; y < box.y + box.h; ++y) {
        double py = y + 0.5;
        sampling.uBase = double(toTexel.c) * py + toTexel.tx;
        sampling.vBase = double(toTexel.d) * py + toTexel.ty;
        // Only the span of the row that can show texels is visited.
        double from = x0 + 0.5, to = x1 - 0.5;
        narrowSpan(sampling.uBase, toTexel.a, sampling.u0, sampling.u1, from, to);
        narrowSpan(sampling.vBase, toTexel.b, sampling.v0, sampling.v1, from, to);
        if (to < from) continue;
        int xa = std::max(x0, static_cast<int>(std::floor(from - 0.5)));
        int xb = std::min(x1 - 1, static_cast<int>(std::ceil(to - 0.5)));
        sampleRow(sampling, pictureTexels, stride, picture.w - 1, picture.h - 1, xa, xb - xa + 1,
                  row.data());
        auto* pixels = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target.pixels) +
                                                   ptrdiff_t(y) * target.pitch);
        blendRow(row.data(), pixels + xa, xb - xa + 1, scaled);
    }
}

}  // namespace engine
