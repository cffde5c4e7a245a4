#include "core/Matrix.h"

#include <cmath>
#include <iostream>
#include <utility>
#include <vector>

#include "core/TargetCpu.h"

#if LUMIVAR7_X86
#include <emmintrin.h>
#endif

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

namespace {
// Largest magnitude among row[from..n-1]; NaN never wins.
// (SSE2 pairs on x86, where the larger of a NaN and m is m, as below.)
inline double RowMaxAbs(const double* row, int from, int n)
{
    double m = 0.0;
    int c = from;
#if LUMIVAR7_X86
    const __m128d signMask = _mm_set1_pd(-0.0);
    __m128d m2 = _mm_setzero_pd();
    for (; c + 2 <= n; c += 2) m2 = _mm_max_pd(_mm_andnot_pd(signMask, _mm_loadu_pd(row + c)), m2);
    double lanes[2];
    _mm_storeu_pd(lanes, m2);
    m = lanes[0] > lanes[1] ? lanes[0] : lanes[1];
#endif
    for (; c < n; ++c) {
        double a = std::fabs(row[c]);
        m = a > m ? a : m;
    }
    return m;
}

// row[c] += f * pivotRow[c] for c in [from, to), returning the largest
// magnitude of the new values (same rounding as the plain loop).
inline double EliminateAndMax(double* row, const double* pivotRow, double f, int from, int to)
{
    double m = 0.0;
    int c = from;
#if LUMIVAR7_X86
    const __m128d signMask = _mm_set1_pd(-0.0);
    const __m128d f2 = _mm_set1_pd(f);
    __m128d m2 = _mm_setzero_pd();
    for (; c + 2 <= to; c += 2) {
        __m128d v = _mm_add_pd(_mm_loadu_pd(row + c), _mm_mul_pd(f2, _mm_loadu_pd(pivotRow + c)));
        _mm_storeu_pd(row + c, v);
        m2 = _mm_max_pd(_mm_andnot_pd(signMask, v), m2);
    }
    double lanes[2];
    _mm_storeu_pd(lanes, m2);
    m = lanes[0] > lanes[1] ? lanes[0] : lanes[1];
#endif
    for (; c < to; ++c) {
        row[c] += f * pivotRow[c];
        double a = std::fabs(row[c]);
        m = a > m ? a : m;
    }
    return m;
}

// Last column in row[from..n-1] whose magnitude equals m.
inline int LastAtMagnitude(const double* row, int from, int n, double m)
{
    for (int c = n - 1; c >= from; --c)
        if (std::fabs(row[c]) == m) return c;
    return from;
}
}  // namespace

double CMatrix::Invert() { return Invert(std::function<bool()>()); }

double CMatrix::Invert(const std::function<bool()>& interrupted)
{
    singular = false;
    interruptedFlag = false;
    if (rows != cols) {
        singular = true;
        return 0.0;
    }
    const int n = rows;
    double det = 1.0;
    std::vector<int> pc(n), pr(n);
    std::vector<double*> A(n);
    for (int r = 0; r < n; ++r) A[r] = rowArray[r].Data();
    // Largest magnitude of each row over the columns still to be pivoted;
    // the elimination keeps it up to date, so the full pivot search costs
    // one pass over the rows per step.
    std::vector<double> rowMax(n);
    for (int r = 0; r < n; ++r) rowMax[r] = RowMaxAbs(A[r], 0, n);

    for (int k = 0; k < n; ++k) {
        if (interrupted && k % 16 == 15 && interrupted()) {
            interruptedFlag = true;
            return 0.0;
        }
        // The last element of largest magnitude in row-major order wins
        // (with only zeros, the last element).
        double bestAbs = 0.0;
        int bestRow = n - 1;
        for (int r = k; r < n; ++r)
            if (bestAbs <= rowMax[r]) {
                bestAbs = rowMax[r];
                bestRow = r;
            }
        const int bestCol = bestAbs > 0.0 ? LastAtMagnitude(A[bestRow], k, n, bestAbs) : n - 1;
        const double best = A[bestRow][bestCol];
        pc[k] = bestCol;
        pr[k] = bestRow;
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
            std::swap(rowMax[k], rowMax[pr[k]]);
            double* other = A[pr[k]];
            for (int c = 0; c < n; ++c) other[c] = -other[c];
        }
        double* __restrict rowk = A[k];
        const double m = -1.0 / best;
        for (int c = 0; c < n; ++c)
            if (c != k) rowk[c] *= m;
        for (int r = 0; r < n; ++r) {
            if (r == k) continue;
            double* __restrict row = A[r];
            const double f = row[k];
            if (f != 0.0) {
                for (int c = 0; c < k; ++c) row[c] += f * rowk[c];
                if (r > k)
                    rowMax[r] = EliminateAndMax(row, rowk, f, k + 1, n);
                else
                    for (int c = k + 1; c < n; ++c) row[c] += f * rowk[c];
            } else if (r > k) {
                rowMax[r] = RowMaxAbs(row, k + 1, n);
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
    std::vector<std::vector<double>> copy(n);
    for (int r = 0; r < n; ++r) copy[r].assign(A[r], A[r] + n);
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) rowArray[r][c] = copy[r][c];
    return det;
}

double CMatrix::SmallestCholeskyPivot(const std::function<bool()>& interrupted)
{
    singular = false;
    interruptedFlag = false;
    if (rows != cols || rows == 0) return 0.0;
    const int n = rows;
    std::vector<double*> A(n);
    for (int r = 0; r < n; ++r) A[r] = rowArray[r].Data();
    double largest = 0.0;
    for (int k = 0; k < n; ++k)
        if (A[k][k] > largest) largest = A[k][k];
    if (!(largest > 0.0) || !std::isfinite(largest)) return 0.0;
    double smallest = 1.0;
    for (int k = 0; k < n; ++k) {
        if (interrupted && k % 16 == 15 && interrupted()) {
            interruptedFlag = true;
            return 0.0;
        }
        // The largest diagonal element left is the pivot. Exchanging index
        // k with p in the upper triangle of what is left: the diagonal
        // elements, row k's elements before column p with column p's
        // below row k, and the two rows after column p.
        int p = k;
        for (int r = k + 1; r < n; ++r)
            if (A[r][r] > A[p][p]) p = r;
        if (p != k) {
            std::swap(A[k][k], A[p][p]);
            for (int i = k + 1; i < p; ++i) std::swap(A[k][i], A[i][p]);
            for (int j = p + 1; j < n; ++j) std::swap(A[k][j], A[p][j]);
        }
        const double d = A[k][k];
        const double relative = d / largest;
        if (!(relative > 0.0)) return std::isnan(relative) ? 0.0 : relative;
        if (relative < smallest) smallest = relative;
        // What is left after index k, upper triangle only.
        const double* __restrict rowk = A[k];
        for (int i = k + 1; i < n; ++i) {
            const double f = rowk[i] / d;
            if (f == 0.0) continue;
            double* __restrict row = A[i];
            for (int j = i; j < n; ++j) row[j] -= f * rowk[j];
        }
    }
    return smallest;
}
