#include "RiccatiBessel.h"

#include <algorithm>
#include <cmath>

void RiccatiBessel(double x, int lMax, std::vector<double>& j, std::vector<double>& y)
{
    j.resize(lMax + 1);
    y.resize(lMax + 1);
    const double s = std::sin(x), c = std::cos(x);
    y[0] = -c;
    if (lMax >= 1)
        y[1] = -c / x - s;
    for (int l = 1; l < lMax; ++l)
        y[l + 1] = (2.0 * l + 1.0) / x * y[l] - y[l - 1];

    j[0] = s;
    // Upward recurrence is safe while l < x; above, the ratio
    // j_l / j_(l-1) from the downward recurrence and the Wronskian
    // j_l y_(l-1) - j_(l-1) y_l = 1 give j_l without loss.
    int upTo = (x >= 1.0) ? std::min(lMax, static_cast<int>(x)) : 0;
    if (upTo >= 1)
        j[1] = s / x - c;
    for (int l = 1; l < upTo; ++l)
        j[l + 1] = (2.0 * l + 1.0) / x * j[l] - j[l - 1];
    if (upTo < lMax) {
        const int top = lMax + 30 + static_cast<int>(std::sqrt(40.0 * (lMax + 1)));
        double ratio = x / (2.0 * top + 3.0);
        std::vector<double> ratios(lMax + 1, 0.0);
        for (int l = top; l > upTo; --l) {
            ratio = 1.0 / ((2.0 * l + 1.0) / x - ratio);
            if (l <= lMax)
                ratios[l] = ratio;
        }
        for (int l = upTo + 1; l <= lMax; ++l)
            j[l] = 1.0 / (y[l - 1] - y[l] / ratios[l]);
    }
}

double BarrierStart(int l, double level)
{
    if (l == 0)
        return 0.0;
    const double nu = l + 0.5;
    const double target = -std::log(level);
    // g(x) = nu acosh(nu / x) - sqrt(nu^2 - x^2), decreasing in x on (0, nu).
    auto g = [&](double x) { return nu * std::acosh(nu / x) - std::sqrt(nu * nu - x * x); };
    double lo = 1e-300, hi = nu;
    if (g(nu * 1e-12) < target) {
        // Extremely deep start; solve on a log scale.
        lo = 1e-300;
    }
    for (int i = 0; i < 200; ++i) {
        const double mid = (lo > 0.0 && hi / lo > 10.0) ? std::sqrt(lo * hi) : 0.5 * (lo + hi);
        if (g(mid) > target)
            lo = mid;
        else
            hi = mid;
    }
    return lo;
}
