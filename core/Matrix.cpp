#include "Matrix.h"

#include <cmath>
#include <iostream>
#include <vector>

void CVector::Free()
{
    delete[] values;
    values = nullptr;
    count = 0;
}

void CVector::Create(int n)
{
    Free();
    if (n > 0) {
        values = new double[n];
        count = n;
    }
}

void CVector::Resize(int n, double fill)
{
    if (n <= 0) {
        Free();
        return;
    }
    double* fresh = new double[n];
    int keep = count < n ? count : n;
    for (int i = 0; i < keep; ++i) fresh[i] = values[i];
    for (int i = keep; i < n; ++i) fresh[i] = fill;
    delete[] values;
    values = fresh;
    count = n;
}

CMatrix::CMatrix(int r, int c, double fill)
{
    Clear();
    Create(r, c, fill);
}

void CMatrix::Clear()
{
    rows = 0;
    cols = 0;
    rowArray = nullptr;
}

void CMatrix::Destroy()
{
    delete[] rowArray;
    Clear();
}

void CMatrix::Create(int r, int c, double fill)
{
    Destroy();
    if (r <= 0 || c <= 0) return;
    rowArray = new CVector[r];
    for (int i = 0; i < r; ++i) rowArray[i].Resize(c, fill);
    rows = r;
    cols = c;
}

void CMatrix::Create(int r, int c)
{
    if (r < 0 || c < 0) {
        Destroy();
        return;
    }
    Create(r, c, 0.0);
}

double CMatrix::Invert()
{
    singular = false;
    if (rows != cols) {
        singular = true;
        return 0.0;
    }
    const int n = rows;
    double det = 1.0;
    std::vector<int> pc(n), pr(n);
    std::vector<double*> A(n);
    for (int r = 0; r < n; ++r) A[r] = rowArray[r].Data();

    for (int k = 0; k < n; ++k) {
        double best = 0.0;
        for (int r = k; r < n; ++r) {
            const double* row = A[r];
            for (int c = k; c < n; ++c) {
                if (std::fabs(best) <= std::fabs(row[c])) {
                    best = row[c];
                    pc[k] = c;
                    pr[k] = r;
                }
            }
        }
        if (best == 0.0 || std::isnan(best)) {
            std::cerr << "Matrix can not be inverted !!!" << std::endl;
            singular = true;
            return 0.0;
        }
        if (pc[k] > k) {
            const int j = pc[k];
            for (int r = 0; r < n; ++r) {
                double t = A[r][k];
                A[r][k] = A[r][j];
                A[r][j] = -t;
            }
        }
        if (pr[k] > k) {
            std::swap(A[k], A[pr[k]]);
            double* row = A[k];
            double* other = A[pr[k]];
            (void)row;
            for (int c = 0; c < n; ++c) other[c] = -other[c];
        }
        double* rowk = A[k];
        const double m = -1.0 / best;
        for (int c = 0; c < n; ++c)
            if (c != k) rowk[c] *= m;
        for (int r = 0; r < n; ++r) {
            if (r == k) continue;
            double* row = A[r];
            const double f = row[k];
            if (f != 0.0) {
                for (int c = 0; c < k; ++c) row[c] += f * rowk[c];
                for (int c = k + 1; c < n; ++c) row[c] += f * rowk[c];
            }
        }
        const double inv = 1.0 / best;
        for (int r = 0; r < n; ++r)
            if (r != k) A[r][k] *= inv;
        det = best * det;
        A[k][k] = inv;
    }
    for (int k = n - 1; k >= 0; --k) {
        if (pc[k] > k) {
            const int j = pc[k];
            // (A[j], A[k]) := (A[k], -A[j])
            double* rj = A[j];
            double* rk = A[k];
            for (int c = 0; c < n; ++c) rj[c] = -rj[c];
            A[j] = rk;
            A[k] = rj;
        }
        if (pr[k] > k) {
            const int j = pr[k];
            for (int r = 0; r < n; ++r) {
                double t = A[r][j];
                A[r][j] = A[r][k];
                A[r][k] = -t;
            }
        }
    }
    // The rows were exchanged as pointers; write them back in order.
    std::vector<double> tmp;
    std::vector<std::vector<double>> copy(n);
    for (int r = 0; r < n; ++r) copy[r].assign(A[r], A[r] + n);
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) rowArray[r][c] = copy[r][c];
    return det;
}
