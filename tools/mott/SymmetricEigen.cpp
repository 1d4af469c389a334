#include "SymmetricEigen.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <stdexcept>

namespace {

double& At(std::vector<double>& m, int n, int i, int j) { return m[static_cast<size_t>(i) * n + j]; }

// One Householder step k: A <- H A H with H = I - 2 v v^T acting on rows and
// columns k+1..n-1, accumulated into Z. v, p and q are work vectors of length n.
void HouseholderStep(std::vector<double>& a, std::vector<double>& z, int n, int k, std::vector<double>& v,
                     std::vector<double>& p, std::vector<double>& q)
{
    auto A = [&](int i, int j) -> double& { return At(a, n, i, j); };
    auto Z = [&](int i, int j) -> double& { return At(z, n, i, j); };
    double norm = 0.0;
    for (int i = k + 1; i < n; ++i)
        norm += A(i, k) * A(i, k);
    norm = std::sqrt(norm);
    if (norm == 0.0)
        return;
    const double alpha = (A(k + 1, k) > 0.0) ? -norm : norm;
    for (int i = 0; i < n; ++i)
        v[i] = 0.0;
    for (int i = k + 1; i < n; ++i)
        v[i] = A(i, k);
    v[k + 1] -= alpha;
    double vnorm = 0.0;
    for (int i = k + 1; i < n; ++i)
        vnorm += v[i] * v[i];
    vnorm = std::sqrt(vnorm);
    if (vnorm == 0.0)
        return;
    for (int i = k + 1; i < n; ++i)
        v[i] /= vnorm;
    // p = A v over rows k..n-1 (column k included), gamma = v^T p.
    double gamma = 0.0;
    for (int i = k; i < n; ++i) {
        double sum = 0.0;
        for (int j = k + 1; j < n; ++j)
            sum += A(i, j) * v[j];
        p[i] = sum;
    }
    for (int i = k + 1; i < n; ++i)
        gamma += v[i] * p[i];
    for (int i = k; i < n; ++i)
        q[i] = 2.0 * p[i] - 2.0 * gamma * v[i];
    // v is zero at k, so row/column k only get the q v^T term.
    for (int i = k; i < n; ++i)
        for (int j = k; j < n; ++j)
            A(i, j) -= v[i] * q[j] + q[i] * v[j];
    for (int i = 0; i < n; ++i) {
        double sum = 0.0;
        for (int j = k + 1; j < n; ++j)
            sum += Z(i, j) * v[j];
        sum *= 2.0;
        for (int j = k + 1; j < n; ++j)
            Z(i, j) -= sum * v[j];
    }
}

// Householder reduction of A to tridiagonal form, the transformations
// accumulated into Z (the identity on entry).
void ReduceToTridiagonal(std::vector<double>& a, std::vector<double>& z, int n)
{
    std::vector<double> v(n), p(n), q(n);
    for (int k = 0; k + 2 < n; ++k)
        HouseholderStep(a, z, n, k, v, p, q);
}

// First m >= l where the off-diagonal e[m] is negligible (n - 1 when none is).
int SplitIndex(const std::vector<double>& d, const std::vector<double>& e, int n, int l)
{
    int m = l;
    for (; m < n - 1; ++m) {
        const double dd = std::fabs(d[m]) + std::fabs(d[m + 1]);
        if (std::fabs(e[m]) <= 1e-15 * dd)
            break;
    }
    return m;
}

// One implicit QL sweep with Wilkinson-type shift on the block l..m; the
// rotations are accumulated into Z.
void QlSweep(std::vector<double>& d, std::vector<double>& e, std::vector<double>& z, int n, int l, int m)
{
    auto Z = [&](int i, int j) -> double& { return At(z, n, i, j); };
    double g = (d[l + 1] - d[l]) / (2.0 * e[l]);
    double r = std::hypot(g, 1.0);
    g = d[m] - d[l] + e[l] / (g + std::copysign(r, g));
    double s = 1.0, c = 1.0, pp = 0.0;
    for (int i = m - 1; i >= l; --i) {
        double f = s * e[i];
        const double b = c * e[i];
        r = std::hypot(f, g);
        e[i + 1] = r;
        if (r == 0.0) {
            d[i + 1] -= pp;
            e[m] = 0.0;
            return;
        }
        s = f / r;
        c = g / r;
        g = d[i + 1] - pp;
        r = (d[i] - g) * s + 2.0 * c * b;
        pp = s * r;
        d[i + 1] = g + pp;
        g = c * r - b;
        for (int k = 0; k < n; ++k) {
            f = Z(k, i + 1);
            Z(k, i + 1) = s * Z(k, i) + c * f;
            Z(k, i) = c * Z(k, i) - s * f;
        }
    }
    d[l] -= pp;
    e[l] = g;
    e[m] = 0.0;
}

// Implicit QL on the tridiagonal matrix (diagonal d, e[i] coupling i and i+1):
// d becomes the eigenvalues, Z gathers the eigenvectors.
void DiagonaliseTridiagonal(std::vector<double>& d, std::vector<double>& e, std::vector<double>& z, int n)
{
    for (int l = 0; l < n; ++l) {
        for (int iteration = 0;; ++iteration) {
            const int m = SplitIndex(d, e, n, l);
            if (m == l)
                break;
            if (iteration > 60)
                throw std::runtime_error("SolveSymmetric: no convergence");
            QlSweep(d, e, z, n, l, m);
        }
    }
}

// Eigenvalues in ascending order with their eigenvectors (columns of Z).
EigenSystem SortedEigenSystem(const std::vector<double>& d, std::vector<double>& z, int n)
{
    std::vector<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int x, int y) { return d[x] < d[y]; });
    EigenSystem result;
    result.values.resize(n);
    result.vectors.resize(static_cast<size_t>(n) * n);
    for (int j = 0; j < n; ++j) {
        result.values[j] = d[order[j]];
        for (int i = 0; i < n; ++i)
            result.vectors[static_cast<size_t>(i) * n + j] = At(z, n, i, order[j]);
    }
    return result;
}

}  // namespace

EigenSystem SolveSymmetric(std::vector<double> a, int n)
{
    std::vector<double> z(static_cast<size_t>(n) * n, 0.0);
    for (int i = 0; i < n; ++i)
        At(z, n, i, i) = 1.0;
    ReduceToTridiagonal(a, z, n);
    std::vector<double> d(n), e(n, 0.0);
    for (int i = 0; i < n; ++i)
        d[i] = At(a, n, i, i);
    for (int i = 0; i + 1 < n; ++i)
        e[i] = At(a, n, i + 1, i);
    DiagonaliseTridiagonal(d, e, z, n);
    return SortedEigenSystem(d, z, n);
}

std::vector<double> CholeskyFactor(const std::vector<double>& s, int n)
{
    std::vector<double> l(static_cast<size_t>(n) * n, 0.0);
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j <= i; ++j) {
            double sum = s[static_cast<size_t>(i) * n + j];
            for (int k = 0; k < j; ++k)
                sum -= l[static_cast<size_t>(i) * n + k] * l[static_cast<size_t>(j) * n + k];
            if (i == j) {
                if (sum <= 0.0)
                    throw std::runtime_error("CholeskyFactor: matrix not positive definite");
                l[static_cast<size_t>(i) * n + i] = std::sqrt(sum);
            } else {
                l[static_cast<size_t>(i) * n + j] = sum / l[static_cast<size_t>(j) * n + j];
            }
        }
    }
    return l;
}

EigenSystem SolveGeneralised(const std::vector<double>& a, const std::vector<double>& L, int n)
{
    auto Lm = [&](int i, int j) { return L[static_cast<size_t>(i) * n + j]; };
    // B = L^-1 A (forward substitution on columns), then C = B L^-T.
    std::vector<double> b(a);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            double sum = b[static_cast<size_t>(i) * n + j];
            for (int k = 0; k < i; ++k)
                sum -= Lm(i, k) * b[static_cast<size_t>(k) * n + j];
            b[static_cast<size_t>(i) * n + j] = sum / Lm(i, i);
        }
    std::vector<double> c(b);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            double sum = c[static_cast<size_t>(i) * n + j];
            for (int k = 0; k < j; ++k)
                sum -= c[static_cast<size_t>(i) * n + k] * Lm(j, k);
            c[static_cast<size_t>(i) * n + j] = sum / Lm(j, j);
        }
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < i; ++j) {
            const double avg = 0.5 * (c[static_cast<size_t>(i) * n + j] + c[static_cast<size_t>(j) * n + i]);
            c[static_cast<size_t>(i) * n + j] = c[static_cast<size_t>(j) * n + i] = avg;
        }
    EigenSystem es = SolveSymmetric(std::move(c), n);
    // x = L^-T y for every column.
    for (int col = 0; col < n; ++col)
        for (int i = n - 1; i >= 0; --i) {
            double sum = es.vectors[static_cast<size_t>(i) * n + col];
            for (int k = i + 1; k < n; ++k)
                sum -= Lm(k, i) * es.vectors[static_cast<size_t>(k) * n + col];
            es.vectors[static_cast<size_t>(i) * n + col] = sum / Lm(i, i);
        }
    return es;
}
