// Cost of the maths a frame leans on most: transform composition (TRS and matrix products), Euler
// conversions, rotating vectors, blends, the four-colour derivation and the smoothing spring. Each figure
// is per call; the frame budget at 60 Hz is 16.67 ms.
#include <benchmark/benchmark.h>

#include "platform/math/Color.h"
#include "platform/math/Mathf.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"

namespace {

using namespace loom;

void BM_TrsTimesParent(benchmark::State& state) {
    const Matrix4x4 parent = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {1, 2, 1});
    Vector3 pos(0, 0, 0);
    for (auto _ : state) {
        pos.z += 0.001f;
        Matrix4x4 world = parent * Matrix4x4::TRS(pos, Quaternion::Euler(0, pos.z, 0), Vector3::one());
        benchmark::DoNotOptimize(world);
    }
}
BENCHMARK(BM_TrsTimesParent);

void BM_MatrixInverse(benchmark::State& state) {
    Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {1, 2, 1});
    for (auto _ : state) {
        benchmark::DoNotOptimize(m);
        Matrix4x4 inv = m.inverse();
        benchmark::DoNotOptimize(inv);
    }
}
BENCHMARK(BM_MatrixInverse);

void BM_EulerRoundTrip(benchmark::State& state) {
    Vector3 e(10, 20, 30);
    for (auto _ : state) {
        e.y += 0.01f;
        Vector3 back = Quaternion::Euler(e).eulerAngles();
        benchmark::DoNotOptimize(back);
    }
}
BENCHMARK(BM_EulerRoundTrip);

void BM_RotateVector(benchmark::State& state) {
    const Quaternion q = Quaternion::Euler(10, 20, 30);
    Vector3 v(1, 2, 3);
    for (auto _ : state) {
        v = q * v;
        benchmark::DoNotOptimize(v);
    }
}
BENCHMARK(BM_RotateVector);

void BM_SlerpAndLookRotation(benchmark::State& state) {
    Quaternion q = Quaternion::identity();
    Vector3 dir(0.3f, -0.2f, 1.0f);
    for (auto _ : state) {
        dir.x += 0.0001f;
        q = Quaternion::Slerp(q, Quaternion::LookRotation(dir), 0.1f);
        benchmark::DoNotOptimize(q);
    }
}
BENCHMARK(BM_SlerpAndLookRotation);

// Shadow (value 0.6) and rim (saturation 0.25) from a main colour, as every colour setter does.
void BM_FourColourRule(benchmark::State& state) {
    Color main(0.8f, 0.3f, 0.5f, 1.0f);
    for (auto _ : state) {
        main.g += 1e-6f;
        float h, s, v;
        Color::RGBToHSV(main, h, s, v);
        Color shadow = Color::HSVToRGB(h, s, 0.6f);
        Color rim = Color::HSVToRGB(h, 0.25f, v);
        benchmark::DoNotOptimize(shadow);
        benchmark::DoNotOptimize(rim);
    }
}
BENCHMARK(BM_FourColourRule);

void BM_SmoothDamp(benchmark::State& state) {
    float value = 0.0f, velocity = 0.0f, target = 10.0f;
    for (auto _ : state) {
        value = Mathf::SmoothDamp(value, target, velocity, 0.3f, Mathf::Infinity, 1.0f / 60.0f);
        if (value > 9.99f) target = -target;
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_SmoothDamp);

}  // namespace

