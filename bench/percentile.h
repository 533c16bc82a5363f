#pragma once
// The value below which the given share of the timings fall (p 0.5: the median).

#include <algorithm>
#include <vector>

inline double Percentile(std::vector<double> values, double p) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5))];
}
