#pragma once

#include "render/ShrinkRows.h"

// The row sums over a vector type V (V::kWidth lanes of doubles, at most half of
// kMostLanesAtOnce); included by one source file per vector unit, each built for that unit.
// Two groups of lanes go through the taps side by side, so that each group's chain of
// additions waits less on the other's.
template <typename V>
bool SumRowWith(const RowJob& job) {
    const auto area = V::Broadcast(job.area);
    const auto reciprocal = V::Broadcast(1.0 / job.area);
    auto nearHalf = V::NoneNear();
    const auto finish = [&](uchar* out, decltype(V::Zero()) sum) {
        const auto quotient = job.exact ? V::Div(sum, area) : V::Mul(sum, reciprocal);
        const auto rounded = V::RoundHalfEven(quotient);
        nearHalf = V::AddNearHalf(nearHalf, quotient, rounded);
        V::StoreBytes(out, rounded);
    };
    for (int i = 0; i < job.lanes; i += 2 * V::kWidth) {
        auto first = V::Zero(), second = V::Zero();
        for (int j = 0; j < job.rowTaps; ++j) {
            const auto wy = V::Broadcast(job.rowWeights[j]);
            const uchar* row = job.rows[j] + i;
            const double* wx = job.weights + i;
            for (int k = 0; k < job.taps; ++k) {
                const size_t at = static_cast<size_t>(k) * job.lanes;
                const auto w1 = V::Mul(V::Load(wx + at), wy);
                const auto w2 = V::Mul(V::Load(wx + at + V::kWidth), wy);
                first = V::Add(first, V::Mul(w1, V::LoadBytes(row + at)));
                second = V::Add(second, V::Mul(w2, V::LoadBytes(row + at + V::kWidth)));
            }
        }
        finish(job.out + i, first);
        finish(job.out + i + V::kWidth, second);
    }
    return job.exact || V::IsNoneNear(nearHalf);
}

// A quotient this close to a half may round the other way than the true quotient.
inline constexpr double kNearHalf = 0.5 - 1e-9;
