#pragma once

#include "render/ShrinkRows.h"

// The row sums over a vector type V (V::kWidth lanes of doubles); included by one source file
// per vector unit, each built for that unit.
template <typename V>
bool SumRowWith(const RowJob& job) {
    const auto area = V::Broadcast(job.area);
    const auto reciprocal = V::Broadcast(1.0 / job.area);
    auto nearHalf = V::NoneNear();
    for (int i = 0; i < job.lanes; i += V::kWidth) {
        auto sum = V::Zero();
        for (int j = 0; j < job.rowTaps; ++j) {
            const auto wy = V::Broadcast(job.rowWeights[j]);
            const uchar* row = job.rows[j] + i;
            const double* wx = job.weights + i;
            for (int k = 0; k < job.taps; ++k) {
                const auto w = V::Mul(V::Load(wx + static_cast<size_t>(k) * job.lanes), wy);
                sum = V::Add(sum, V::Mul(w, V::LoadBytes(row + static_cast<size_t>(k) * job.lanes)));
            }
        }
        const auto quotient = job.exact ? V::Div(sum, area) : V::Mul(sum, reciprocal);
        const auto rounded = V::RoundHalfEven(quotient);
        nearHalf = V::AddNearHalf(nearHalf, quotient, rounded);
        V::StoreBytes(job.out + i, rounded);
    }
    return job.exact || V::IsNoneNear(nearHalf);
}

// A quotient this close to a half may round the other way than the true quotient.
inline constexpr double kNearHalf = 0.5 - 1e-9;
