#include "HartreeFockAtom.h"

#include "SymmetricEigen.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <map>
#include <sstream>
#include <stdexcept>

namespace {

constexpr double kSpeedOfLight = 137.035999084;  // atomic units (CODATA 2018)

double Factorial(int n)
{
    double f = 1.0;
    for (int i = 2; i <= n; ++i)
        f *= i;
    return f;
}

// Row-major dense products: (rows x inner) times (inner x cols).
std::vector<double> Product(const std::vector<double>& a, int rows, int inner, const std::vector<double>& b,
                            int cols)
{
    std::vector<double> out(static_cast<size_t>(rows) * cols, 0.0);
    for (int i = 0; i < rows; ++i)
        for (int k = 0; k < inner; ++k) {
            const double aik = a[static_cast<size_t>(i) * inner + k];
            if (aik == 0.0)
                continue;
            for (int j = 0; j < cols; ++j)
                out[static_cast<size_t>(i) * cols + j] += aik * b[static_cast<size_t>(k) * cols + j];
        }
    return out;
}

std::vector<double> Transpose(const std::vector<double>& a, int rows, int cols)
{
    std::vector<double> out(a.size());
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j)
            out[static_cast<size_t>(j) * rows + i] = a[static_cast<size_t>(i) * cols + j];
    return out;
}

// c^T M c for a dense n x n matrix M.
double Expectation(const std::vector<double>& m, const std::vector<double>& c, int n)
{
    double sum = 0.0;
    for (int i = 0; i < n; ++i) {
        double row = 0.0;
        for (int j = 0; j < n; ++j)
            row += m[static_cast<size_t>(i) * n + j] * c[j];
        sum += c[i] * row;
    }
    return sum;
}

// Damped Fock matrix: stored <- damping * fresh + (1 - damping) * stored.
void Mix(std::vector<double>& stored, const std::vector<double>& fresh, double damping)
{
    if (stored.empty()) {
        stored = fresh;
        return;
    }
    for (size_t i = 0; i < fresh.size(); ++i)
        stored[i] = damping * fresh[i] + (1.0 - damping) * stored[i];
}

}  // namespace

double ThreeJZeroSquared(int l1, int l2, int l3)
{
    const int big = l1 + l2 + l3;
    if (big % 2 != 0 || l3 < std::abs(l1 - l2) || l3 > l1 + l2)
        return 0.0;
    const int g = big / 2;
    const double root =
        Factorial(big - 2 * l1) * Factorial(big - 2 * l2) * Factorial(big - 2 * l3) / Factorial(big + 1);
    const double ratio = Factorial(g) / (Factorial(g - l1) * Factorial(g - l2) * Factorial(g - l3));
    return root * ratio * ratio;
}

HartreeFockAtom::HartreeFockAtom(int z, double massNumber, std::vector<AtomicShell> shells,
                                 HartreeFockOptions options)
    : m_z(z),
      m_shells(std::move(shells)),
      m_options(options),
      m_nucleus(z, massNumber),
      m_basis(options.order, BSplineBasis::ExponentialBreakpoints(1e-3 / z, options.rMax, options.intervals),
              options.pointsPerInterval)
{
    m_n = m_basis.Size();
    const auto& r = m_basis.Points();
    const auto& w = m_basis.Weights();
    const int nq = m_basis.PointCount();
    const int k = m_basis.Order();
    m_overlap.assign(static_cast<size_t>(m_n) * m_n, 0.0);
    for (int q = 0; q < nq; ++q) {
        const int first = m_basis.First(q);
        const double* v = m_basis.Values(q);
        for (int s = 0; s < k; ++s)
            for (int t = 0; t < k; ++t) {
                const int i = first + s, j = first + t;
                if (i >= 0 && j >= 0 && i < m_n && j < m_n)
                    m_overlap[static_cast<size_t>(i) * m_n + j] += w[q] * v[s] * v[t];
            }
    }
    m_cholesky = CholeskyFactor(m_overlap, m_n);
    m_nuclear.resize(nq);
    for (int q = 0; q < nq; ++q)
        m_nuclear[q] = NuclearPotential(r[q]);
    m_powK.assign(7, std::vector<double>(nq));
    m_powInvK1.assign(7, std::vector<double>(nq));
    for (int kk = 0; kk <= 6; ++kk)
        for (int q = 0; q < nq; ++q) {
            m_powK[kk][q] = std::pow(r[q], kk);
            m_powInvK1[kk][q] = std::pow(r[q], -(kk + 1));
        }
    m_coefficients.assign(m_shells.size(), std::vector<double>(m_n, 0.0));
    m_values.assign(m_shells.size(), std::vector<double>(nq, 0.0));
    m_energies.assign(m_shells.size(), 0.0);
}

double HartreeFockAtom::NuclearPotential(double r) const
{
    return m_options.pointNucleus ? -m_z / r : m_nucleus.Potential(r);
}

std::vector<double> HartreeFockAtom::YFunction(const std::vector<double>& f, int k) const
{
    const int nq = m_basis.PointCount();
    std::vector<double> g1(nq), g2(nq), c1(nq), c2(nq), y(nq);
    for (int q = 0; q < nq; ++q) {
        g1[q] = m_powK[k][q] * f[q];
        g2[q] = m_powInvK1[k][q] * f[q];
    }
    m_basis.CumulativeIntegral(g1.data(), 0, nq, c1.data());
    m_basis.TailIntegral(g2.data(), 0, nq, c2.data());
    for (int q = 0; q < nq; ++q)
        y[q] = m_powInvK1[k][q] * c1[q] + m_powK[k][q] * c2[q];
    return y;
}

void HartreeFockAtom::BuildOneBody(int l, const std::vector<double>& local, const std::vector<double>& zora,
                                   std::vector<double>& f) const
{
    const auto& r = m_basis.Points();
    const auto& w = m_basis.Weights();
    const int k = m_basis.Order();
    const double ll = l * (l + 1.0);
    f.assign(static_cast<size_t>(m_n) * m_n, 0.0);
    for (int q = 0; q < m_basis.PointCount(); ++q) {
        const int first = m_basis.First(q);
        const double* v = m_basis.Values(q);
        const double* d = m_basis.Derivatives(q);
        const double inv = 1.0 / r[q];
        for (int s = 0; s < k; ++s) {
            const int i = first + s;
            if (i < 0 || i >= m_n)
                continue;
            const double gi = d[s] - v[s] * inv;
            for (int t = 0; t < k; ++t) {
                const int j = first + t;
                if (j < 0 || j >= m_n)
                    continue;
                const double gj = d[t] - v[t] * inv;
                const double kinetic = zora[q] * (gi * gj + ll * v[s] * v[t] * inv * inv);
                f[static_cast<size_t>(i) * m_n + j] += w[q] * (kinetic + local[q] * v[s] * v[t]);
            }
        }
    }
}

void HartreeFockAtom::AddLocal(const std::vector<double>& potential, std::vector<double>& f) const
{
    const auto& w = m_basis.Weights();
    const int k = m_basis.Order();
    for (int q = 0; q < m_basis.PointCount(); ++q) {
        const int first = m_basis.First(q);
        const double* v = m_basis.Values(q);
        for (int s = 0; s < k; ++s) {
            const int i = first + s;
            if (i < 0 || i >= m_n)
                continue;
            for (int t = 0; t < k; ++t) {
                const int j = first + t;
                if (j >= 0 && j < m_n)
                    f[static_cast<size_t>(i) * m_n + j] += w[q] * potential[q] * v[s] * v[t];
            }
        }
    }
}

std::vector<HartreeFockAtom::ExchangeTerm> HartreeFockAtom::ExchangeTerms(int l) const
{
    // Closed-shell form: every shell b acts with (w_b / 2) (l k l_b; 000)^2 K^k_b.
    std::vector<ExchangeTerm> terms;
    for (size_t b = 0; b < m_shells.size(); ++b) {
        const int lb = m_shells[b].l;
        for (int k = std::abs(l - lb); k <= l + lb; k += 2) {
            const double a = ThreeJZeroSquared(l, k, lb);
            if (a > 0.0)
                terms.push_back({static_cast<int>(b), k, 0.5 * m_shells[b].occupation * a});
        }
    }
    return terms;
}

void HartreeFockAtom::AddExchange(int l, std::vector<double>& f) const
{
    const std::vector<ExchangeTerm> terms = ExchangeTerms(l);
    const int nq = m_basis.PointCount();
    const int order = m_basis.Order();
    const auto& w = m_basis.Weights();
    std::vector<double> x(nq), g1(nq), g2(nq), c1(nq), c2(nq), bj(nq, 0.0);
    std::vector<double> kx(static_cast<size_t>(m_n) * m_n, 0.0);
    for (int j = 0; j < m_n; ++j) {
        const int sb = m_basis.SupportBegin(j), se = m_basis.SupportEnd(j);
        for (int q = sb; q < se; ++q) {
            const int s = j - m_basis.First(q);
            bj[q] = (s >= 0 && s < order) ? m_basis.Values(q)[s] : 0.0;
        }
        std::fill(x.begin(), x.end(), 0.0);
        for (const ExchangeTerm& term : terms) {
            const std::vector<double>& pb = m_values[term.shell];
            const std::vector<double>& rk = m_powK[term.k];
            const std::vector<double>& rk1 = m_powInvK1[term.k];
            double total1 = 0.0, total2 = 0.0;
            for (int q = sb; q < se; ++q) {
                const double prod = pb[q] * bj[q];
                g1[q] = rk[q] * prod;
                g2[q] = rk1[q] * prod;
                total1 += w[q] * g1[q];
                total2 += w[q] * g2[q];
            }
            m_basis.CumulativeIntegral(g1.data(), sb, se, c1.data());
            m_basis.TailIntegral(g2.data(), sb, se, c2.data());
            const double cf = term.coefficient;
            for (int q = 0; q < sb; ++q)
                x[q] += cf * pb[q] * rk[q] * total2;
            for (int q = sb; q < se; ++q)
                x[q] += cf * pb[q] * (rk1[q] * c1[q] + rk[q] * c2[q]);
            for (int q = se; q < nq; ++q)
                x[q] += cf * pb[q] * rk1[q] * total1;
        }
        for (int q = 0; q < nq; ++q) {
            const int first = m_basis.First(q);
            const double* v = m_basis.Values(q);
            const double wx = w[q] * x[q];
            for (int s = 0; s < order; ++s) {
                const int i = first + s;
                if (i >= 0 && i < m_n)
                    kx[static_cast<size_t>(i) * m_n + j] += v[s] * wx;
            }
        }
    }
    for (int i = 0; i < m_n; ++i)
        for (int j = 0; j < m_n; ++j)
            f[static_cast<size_t>(i) * m_n + j] -=
                0.5 * (kx[static_cast<size_t>(i) * m_n + j] + kx[static_cast<size_t>(j) * m_n + i]);
}

double HartreeFockAtom::OverlapProduct(const std::vector<double>& a, const std::vector<double>& b) const
{
    // The overlap matrix is banded: B-splines of indices farther apart than
    // the order do not meet.
    double dot = 0.0;
    for (int i = 0; i < m_n; ++i)
        for (int j = std::max(0, i - m_basis.Order()); j < std::min(m_n, i + m_basis.Order() + 1); ++j)
            dot += a[i] * m_overlap[static_cast<size_t>(i) * m_n + j] * b[j];
    return dot;
}

double HartreeFockAtom::ShellOverlapChange(const std::vector<double>& a, const std::vector<double>& b) const
{
    return std::sqrt(std::max(0.0, 2.0 - 2.0 * std::fabs(OverlapProduct(a, b))));
}

void HartreeFockAtom::InitialOrbitals()
{
    // Thomas-Fermi screening (Moliere's fit) with the -1/r tail.
    const auto& r = m_basis.Points();
    const int nq = m_basis.PointCount();
    const double b = 0.88534 * std::pow(static_cast<double>(m_z), -1.0 / 3.0);
    const double electrons = [&] {
        double s = 0;
        for (auto& sh : m_shells)
            s += sh.occupation;
        return s;
    }();
    std::vector<double> v(nq), zora(nq);
    for (int q = 0; q < nq; ++q) {
        const double x = r[q] / b;
        const double phi = 0.1 * std::exp(-6.0 * x) + 0.55 * std::exp(-1.2 * x) + 0.35 * std::exp(-0.3 * x);
        double screened = m_nuclear[q] + electrons / m_z * m_z * (1.0 - phi) / r[q];
        screened = std::min(screened, -(m_z - electrons + 1.0) / r[q]);
        v[q] = screened;
        zora[q] = m_options.relativistic
                      ? kSpeedOfLight * kSpeedOfLight / (2.0 * kSpeedOfLight * kSpeedOfLight - v[q])
                      : 0.5;
    }
    for (int l = 0; l <= 3; ++l) {
        std::vector<double> f;
        BuildOneBody(l, v, zora, f);
        const EigenSystem es = SolveGeneralised(f, m_cholesky, m_n);
        for (size_t a = 0; a < m_shells.size(); ++a) {
            if (m_shells[a].l != l)
                continue;
            const int index = m_shells[a].n - l - 1;
            for (int i = 0; i < m_n; ++i)
                m_coefficients[a][i] = es.vectors[static_cast<size_t>(i) * m_n + index];
            m_values[a] = m_basis.Expand(m_coefficients[a]);
            m_energies[a] = es.values[index];
        }
    }
}

void HartreeFockAtom::GroupShellsByL()
{
    // Shells per l: the closed ones must be n = l+1, l+2, ..., an open one the next.
    m_closedOf.clear();
    m_openOf.clear();
    for (size_t a = 0; a < m_shells.size(); ++a) {
        const AtomicShell& s = m_shells[a];
        const double full = 2.0 * (2 * s.l + 1);
        (s.occupation >= full ? m_closedOf : m_openOf)[s.l].push_back(static_cast<int>(a));
    }
    for (auto& [l, list] : m_closedOf)
        for (size_t i = 0; i < list.size(); ++i)
            if (m_shells[list[i]].n != l + 1 + static_cast<int>(i))
                throw std::runtime_error("HartreeFockAtom: closed shells of one l must be consecutive");
    for (auto& [l, list] : m_openOf) {
        const int closed = m_closedOf.count(l) ? static_cast<int>(m_closedOf[l].size()) : 0;
        if (list.size() != 1 || m_shells[list[0]].n != l + 1 + closed)
            throw std::runtime_error("HartreeFockAtom: one open shell per l, above the closed ones");
    }
}

void HartreeFockAtom::DirectPotential(std::vector<double>& local, std::vector<double>& zora) const
{
    // Direct potential of all electrons and the ZORA weight.
    const int nq = m_basis.PointCount();
    const double c2 = kSpeedOfLight * kSpeedOfLight;
    std::vector<double> density(nq, 0.0);
    for (size_t a = 0; a < m_shells.size(); ++a)
        for (int q = 0; q < nq; ++q)
            density[q] += m_shells[a].occupation * m_values[a][q] * m_values[a][q];
    const std::vector<double> hartree = YFunction(density, 0);
    local.resize(nq);
    zora.resize(nq);
    for (int q = 0; q < nq; ++q) {
        local[q] = m_nuclear[q] + hartree[q];
        zora[q] = m_options.relativistic ? c2 / (2.0 * c2 - local[q]) : 0.5;
    }
}

std::vector<double> HartreeFockAtom::SelfInteractionPotential(int l, int a) const
{
    // Local self-interaction terms of the open shell a's operator acting on P_a.
    const int nq = m_basis.PointCount();
    const double wa = m_shells[a].occupation;
    std::vector<double> pa2(nq);
    for (int q = 0; q < nq; ++q)
        pa2[q] = m_values[a][q] * m_values[a][q];
    const double alpha0 = 0.5 * wa / (2 * l + 1) - 1.0;
    const double alpha1 = 0.5 * wa - (wa - 1.0) * (2 * l + 1) / (4 * l + 1.0);
    std::vector<double> delta(nq, 0.0);
    const std::vector<double> y0 = YFunction(pa2, 0);
    for (int q = 0; q < nq; ++q)
        delta[q] += alpha0 * y0[q];
    for (int k = 2; k <= 2 * l; k += 2) {
        const std::vector<double> yk = YFunction(pa2, k);
        const double a3 = ThreeJZeroSquared(l, k, l);
        for (int q = 0; q < nq; ++q)
            delta[q] += alpha1 * a3 * yk[q];
    }
    return delta;
}

void HartreeFockAtom::AddOpenShellCoupling(int l, int a, const std::vector<double>& dv,
                                           std::vector<double>& closedOperator) const
{
    // Coupling operator for the closed shells: with
    // M = F_c + mu (|a><a| dV + dV |a><a|), mu = -w_a / (w_c - w_a),
    // eigenvectors of M and the open shell solved in their
    // complement satisfy w_c <a|F_c|c> = w_a <c|F_a|a>, the
    // symmetry of the off-diagonal Lagrange multipliers.
    const double wa = m_shells[a].occupation;
    const double wc = 2.0 * (2 * l + 1);
    const double mu = -wa / (wc - wa);
    const std::vector<double>& ca = m_coefficients[a];
    std::vector<double> sa(m_n, 0.0), va(m_n, 0.0);
    for (int i = 0; i < m_n; ++i)
        for (int j = 0; j < m_n; ++j) {
            sa[i] += m_overlap[static_cast<size_t>(i) * m_n + j] * ca[j];
            va[i] += dv[static_cast<size_t>(i) * m_n + j] * ca[j];
        }
    for (int i = 0; i < m_n; ++i)
        for (int j = 0; j < m_n; ++j)
            closedOperator[static_cast<size_t>(i) * m_n + j] += mu * (sa[i] * va[j] + va[i] * sa[j]);
}

std::vector<double> HartreeFockAtom::OpenShellOperator(int l, int a, const std::vector<double>& f,
                                                       const std::vector<double>& h,
                                                       std::vector<double>& closedOperator, double& energy) const
{
    // Open shell a of this l (at most one): its exact orbital operator
    // differs from the closed-shell form only by self-interaction terms,
    // which are local when acting on P_a.
    const size_t nn = static_cast<size_t>(m_n) * m_n;
    const double wa = m_shells[a].occupation;
    const std::vector<double> delta = SelfInteractionPotential(l, a);
    std::vector<double> dv(nn, 0.0);
    AddLocal(delta, dv);
    std::vector<double> fa = f;
    for (size_t i = 0; i < nn; ++i)
        fa[i] += dv[i];
    energy += 0.5 * wa * (Expectation(h, m_coefficients[a], m_n) + Expectation(fa, m_coefficients[a], m_n));
    if (m_closedOf.count(l) && m_options.openShellCoupling)
        AddOpenShellCoupling(l, a, dv, closedOperator);
    return fa;
}

void HartreeFockAtom::UpdateClosedShells(const std::vector<double>& closedOperator, const std::vector<int>& closed,
                                         std::vector<double>& fockIn, double damping, Orbitals& next)
{
    Mix(fockIn, closedOperator, damping);
    const EigenSystem es = SolveGeneralised(fockIn, m_cholesky, m_n);
    for (size_t i = 0; i < closed.size(); ++i) {
        const int c = closed[i];
        for (int p = 0; p < m_n; ++p)
            next[c][p] = es.vectors[static_cast<size_t>(p) * m_n + i];
        m_energies[c] = es.values[i];
    }
}

std::vector<double> HartreeFockAtom::ClosedShellComplement(const std::vector<double>& fain,
                                                           const std::vector<int>& closed,
                                                           const Orbitals& next) const
{
    // Project onto the S-orthogonal complement of the closed shells:
    // F' = Q^T F Q + sigma D^T D with D = C^T S, Q = I - C D.
    const size_t nn = static_cast<size_t>(m_n) * m_n;
    const int nc = static_cast<int>(closed.size());
    std::vector<double> fp = fain;
    if (nc == 0)
        return fp;
    std::vector<double> ct(static_cast<size_t>(nc) * m_n);  // C^T: closed vectors as rows
    for (int i = 0; i < nc; ++i)
        std::copy(next[closed[i]].begin(), next[closed[i]].end(), ct.begin() + static_cast<size_t>(i) * m_n);
    const std::vector<double> d = Product(ct, nc, m_n, m_overlap, m_n);                  // D = C^T S
    const std::vector<double> fc = Product(fain, m_n, m_n, Transpose(ct, nc, m_n), nc);  // F C
    std::vector<double> g = fain;                                                        // G = F - F C D
    const std::vector<double> fcd = Product(fc, m_n, nc, d, m_n);
    for (size_t i = 0; i < nn; ++i)
        g[i] -= fcd[i];
    std::vector<double> inner = Product(ct, nc, m_n, g, m_n);  // sigma D - C^T G
    const double sigma = 1e6;
    for (size_t i = 0; i < inner.size(); ++i)
        inner[i] = sigma * d[i] - inner[i];
    const std::vector<double> correction = Product(Transpose(d, nc, m_n), m_n, nc, inner, m_n);
    for (size_t i = 0; i < nn; ++i)
        fp[i] = g[i] + correction[i];
    for (int p = 0; p < m_n; ++p)
        for (int q = 0; q < p; ++q) {
            const double avg = 0.5 * (fp[static_cast<size_t>(p) * m_n + q] + fp[static_cast<size_t>(q) * m_n + p]);
            fp[static_cast<size_t>(p) * m_n + q] = fp[static_cast<size_t>(q) * m_n + p] = avg;
        }
    return fp;
}

void HartreeFockAtom::UpdateOpenShell(int a, const std::vector<double>& fa, const std::vector<int>& closed,
                                      std::vector<double>& fockIn, double damping, Orbitals& next)
{
    Mix(fockIn, fa, damping);
    const std::vector<double> fp = ClosedShellComplement(fockIn, closed, next);
    const EigenSystem eo = SolveGeneralised(fp, m_cholesky, m_n);
    std::vector<double> v(m_n);
    for (int p = 0; p < m_n; ++p)
        v[p] = eo.vectors[static_cast<size_t>(p) * m_n];
    m_energies[a] = eo.values[0];
    // Clean S-orthogonalisation against the closed shells.
    for (int c : closed) {
        const double dot = OverlapProduct(next[c], v);
        for (int p = 0; p < m_n; ++p)
            v[p] -= dot * next[c][p];
    }
    const double norm = OverlapProduct(v, v);
    for (double& x : v)
        x /= std::sqrt(norm);
    next[a] = v;
}

void HartreeFockAtom::SolveShellsOfL(int l, const std::vector<double>& local, const std::vector<double>& zora,
                                     FockHistory& history, Orbitals& next, double& energy)
{
    std::vector<double> f;
    BuildOneBody(l, local, zora, f);
    // One-body part alone for the energy.
    std::vector<double> h;
    BuildOneBody(l, m_nuclear, zora, h);
    AddExchange(l, f);

    const std::vector<int> closed = m_closedOf.count(l) ? m_closedOf.at(l) : std::vector<int>{};
    for (int a : closed)
        energy += 0.5 * m_shells[a].occupation
                  * (Expectation(h, m_coefficients[a], m_n) + Expectation(f, m_coefficients[a], m_n));

    const int a = m_openOf.count(l) ? m_openOf.at(l)[0] : -1;
    std::vector<double> fa;
    std::vector<double> closedOperator = f;
    if (a >= 0)
        fa = OpenShellOperator(l, a, f, h, closedOperator, energy);
    UpdateClosedShells(closedOperator, closed, history.closed[l], history.damping, next);
    if (a >= 0)
        UpdateOpenShell(a, fa, closed, history.open[a], history.damping, next);
}

double HartreeFockAtom::AcceptOrbitals(Orbitals& next)
{
    double change = 0.0;
    for (size_t a = 0; a < m_shells.size(); ++a) {
        // Keep the sign of the previous iteration.
        double dot = 0.0;
        for (int i = 0; i < m_n; ++i)
            dot += next[a][i] * m_coefficients[a][i];
        if (dot < 0.0)
            for (double& x : next[a])
                x = -x;
        change = std::max(change, ShellOverlapChange(next[a], m_coefficients[a]));
        m_coefficients[a] = next[a];
        m_values[a] = m_basis.Expand(m_coefficients[a]);
    }
    return change;
}

void HartreeFockAtom::Solve()
{
    InitialOrbitals();
    GroupShellsByL();
    FockHistory history;
    double lastChange = 1e30;
    for (m_iterations = 1; m_iterations <= m_options.maxIterations; ++m_iterations) {
        std::vector<double> local, zora;
        DirectPotential(local, zora);
        double energy = 0.0;
        Orbitals next = m_coefficients;
        for (int l = 0; l <= 3; ++l)
            if (m_closedOf.count(l) || m_openOf.count(l))
                SolveShellsOfL(l, local, zora, history, next, energy);
        m_totalEnergy = energy;
        const double change = AcceptOrbitals(next);
        if (std::getenv("MOTT_HF_TRACE"))
            std::fprintf(stderr, "it %d change %.3e E %.8f damping %.2f\n", m_iterations, change, energy,
                         history.damping);
        if (change < m_options.tolerance)
            return;
        if (change > lastChange * 1.5 && history.damping > 0.1)
            history.damping *= 0.7;
        lastChange = change;
    }
    std::ostringstream message;
    message << "HartreeFockAtom: no convergence for Z = " << m_z << " (last change " << lastChange << ")";
    throw std::runtime_error(message.str());
}

double HartreeFockAtom::OrbitalValue(int shell, double r) const
{
    return m_basis.Evaluate(m_coefficients[shell], r);
}

double HartreeFockAtom::RadialDensity(double r) const
{
    double sum = 0.0;
    for (size_t a = 0; a < m_shells.size(); ++a) {
        const double p = m_basis.Evaluate(m_coefficients[a], r);
        sum += m_shells[a].occupation * p * p;
    }
    return sum;
}
