#pragma once
// Eigenvalues and eigenvectors of real symmetric matrices (dense, row-major
// n x n), plain and generalised A x = e S x with S symmetric positive definite.
#include <vector>

struct EigenSystem {
    std::vector<double> values;   // ascending
    std::vector<double> vectors;  // column j (element i at i * n + j) belongs to values[j]
};

// Symmetric A: Householder reduction to tridiagonal form, then implicit QL.
EigenSystem SolveSymmetric(std::vector<double> a, int n);

// Cholesky factor of a symmetric positive definite matrix (lower, row-major).
std::vector<double> CholeskyFactor(const std::vector<double>& s, int n);

// A x = e S x with S = L L^T given by its Cholesky factor L; eigenvectors are
// S-orthonormal.
EigenSystem SolveGeneralised(const std::vector<double>& a, const std::vector<double>& choleskyL, int n);
