// Matrices and vectors: known and random inverses against the elimination
// written out literally, singular and interrupted inversions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "core/Matrix.h"

// The column count comes from the first row, so the list needs at least one row and no later row
// may be longer. Elements that a shorter row leaves out stay 0.
static void Fill(CMatrix& m, std::initializer_list<std::initializer_list<double>> rows)
{
    int r = 0;
    m.Create(static_cast<int>(rows.size()), static_cast<int>(rows.begin()->size()), 0.0);
    for (auto& row : rows) {
        int c = 0;
        for (double v : row) m[r][c++] = v;
        ++r;
    }
}

TEST(Matrix, KnownInverses)
{
    // Invert works in place: it returns the determinant and leaves the inverse in the matrix. Here
    // 2*3 - 1*1 = 5, so the inverse is {{3, -1}, {-1, 2}} / 5.
    CMatrix m;
    Fill(m, {{2, 1}, {1, 3}});
    EXPECT_DOUBLE_EQ(m.Invert(), 5.0);
    EXPECT_FALSE(m.WasSingular());
    EXPECT_NEAR(m[0][0], 0.6, 1e-15);
    EXPECT_NEAR(m[0][1], -0.2, 1e-15);
    EXPECT_NEAR(m[1][0], -0.2, 1e-15);
    EXPECT_NEAR(m[1][1], 0.4, 1e-15);

    // A zero diagonal can only be inverted by exchanging rows or columns. The matrix is its own
    // inverse, and the single exchange gives the determinant -1.
    Fill(m, {{0, 1}, {1, 0}});
    EXPECT_EQ(m.Invert(), -1.0);
    EXPECT_EQ(m[0][0], 0.0);
    EXPECT_EQ(m[0][1], 1.0);
    EXPECT_EQ(m[1][0], 1.0);
    EXPECT_EQ(m[1][1], 0.0);

    // The second row is twice the first, so the determinant is 0. The message goes to stderr,
    // which is captured to compare its exact text.
    Fill(m, {{1, 2}, {2, 4}});
    testing::internal::CaptureStderr();
    EXPECT_EQ(m.Invert(), 0.0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Matrix can not be inverted !!!\n");
    EXPECT_TRUE(m.WasSingular());

    Fill(m, {{4}});
    EXPECT_EQ(m.Invert(), 4.0);
    EXPECT_EQ(m[0][0], 0.25);

    // With no pivots to multiply, the determinant stays at the empty product, 1.
    CMatrix empty;
    EXPECT_EQ(empty.Invert(), 1.0);

    // A matrix that is not square is refused with 0 and its elements stay as they were.
    Fill(m, {{1, 2, 3}, {4, 5, 6}});
    EXPECT_EQ(m.Invert(), 0.0);
    EXPECT_EQ(m[1][2], 6.0);

    // Determinant of a permuted triangular matrix, sign included.
    Fill(m, {{0, 0, 2}, {0, 3, 1}, {5, 1, 1}});
    // Only 2 * 3 * 5 has no zero factor. Its elements lie on the other diagonal, which is one
    // exchange away from the main one, hence the minus sign.
    EXPECT_DOUBLE_EQ(m.Invert(), -30.0);
}

TEST(Matrix, RandomInverseAndUnderflowingDeterminant)
{
    const int n = 200;
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> u(-1, 1);
    // The inversion overwrites its matrix, so a keeps the original numbers for the product below.
    CMatrix a(n, n, 0.0), inv(n, n, 0.0);
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) inv[r][c] = a[r][c] = u(rng);
    inv.Invert();
    ASSERT_FALSE(inv.WasSingular());
    double worst = 0;
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) {
            double s = 0;
            for (int k = 0; k < n; ++k) s += a[r][k] * inv[k][c];
            // The largest deviation of a * inv from the unit matrix.
            worst = std::max(worst, std::fabs(s - (r == c ? 1.0 : 0.0)));
        }
    EXPECT_LT(worst, 1e-10);

    // The determinant is 0.1 to the power 400, or 1e-400, less than the smallest double. A result
    // of 0 alone therefore does not mean singular; WasSingular tells the two apart.
    CMatrix d(400, 400, 0.0);
    for (int i = 0; i < 400; ++i) d[i][i] = 0.1;
    double det = d.Invert();
    EXPECT_EQ(det, 0.0);  // underflows
    EXPECT_FALSE(d.WasSingular());
    EXPECT_DOUBLE_EQ(d[17][17], 10.0);
}

TEST(Vector, CreateAndResize)
{
    CMatrix m;
    // Zero rows are allowed, and a later Create gives the same object a new size and fill.
    m.Create(0, 5, 1.0);
    EXPECT_EQ(m.Rows(), 0);
    m.Create(2, 3, 1.0);
    EXPECT_EQ(m.Rows(), 2);
    EXPECT_EQ(m[1][2], 1.0);
    CVector v;
    v.Resize(3, 0.0);
    v[0] = 1;
    v[1] = 2;
    v[2] = 3;
    // Growing from 3 to 5 keeps 1, 2, 3 and puts the fill value 7 only into the two new places.
    // Shrinking cuts from the end, and a negative count gives an empty vector.
    v.Resize(5, 7.0);
    ASSERT_EQ(v.Count(), 5);
    EXPECT_EQ(v[2], 3.0);
    EXPECT_EQ(v[4], 7.0);
    v.Resize(2, 7.0);
    EXPECT_EQ(v.Count(), 2);
    EXPECT_EQ(v[1], 2.0);
    v.Create(-1);
    EXPECT_EQ(v.Count(), 0);
}

// The elimination written out literally, element by element, as the method
// is defined; the optimised inversion must give the same numbers, also with
// many ties in the pivot search.
static double LiteralInvert(std::vector<std::vector<double>>& A)
{
    const int n = static_cast<int>(A.size());
    double det = 1.0;
    std::vector<int> pc(n), pr(n);
    for (int k = 0; k < n; ++k) {
        // The pivot is the largest magnitude in the square not yet eliminated, kept with its sign.
        // Because of the <=, the last of several equal candidates in row order wins; another
        // choice could round differently and break the exact comparison.
        double best = 0.0;
        for (int r = k; r < n; ++r)
            for (int c = k; c < n; ++c)
                if (std::fabs(best) <= std::fabs(A[r][c])) {
                    best = A[r][c];
                    pc[k] = c;
                    pr[k] = r;
                }
        // Nothing but zeros is left. A is then half transformed and holds no inverse.
        if (best == 0.0) return 0.0;
        // Each exchange also negates one of the two columns or rows. The two sign changes cancel,
        // so the determinant is simply the product of the pivots, with no count of exchanges.
        if (pc[k] > k)
            for (int r = 0; r < n; ++r) {
                double t = A[r][k];
                A[r][k] = A[r][pc[k]];
                A[r][pc[k]] = -t;
            }
        if (pr[k] > k)
            for (int c = 0; c < n; ++c) {
                double t = A[k][c];
                A[k][c] = A[pr[k]][c];
                A[pr[k]][c] = -t;
            }
        // The order of the next steps matters: row k is scaled first because the update uses it,
        // while column k must keep its old values until the update is done and is divided only
        // then.
        for (int c = 0; c < n; ++c)
            if (c != k) A[k][c] = A[k][c] * (-1 / best);
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c)
                if (r != k && c != k) A[r][c] = A[r][c] + A[r][k] * A[k][c];
        for (int r = 0; r < n; ++r)
            if (r != k) A[r][k] = A[r][k] * (1 / best);
        det = best * det;
        A[k][k] = 1 / best;
    }
    // Undoes the exchanges, last one first. In the inverse, rows and columns trade places: a
    // column exchange of the elimination is undone on rows, and a row exchange on columns.
    for (int k = n - 1; k >= 0; --k) {
        if (pc[k] > k)
            for (int c = 0; c < n; ++c) {
                double t = A[pc[k]][c];
                A[pc[k]][c] = A[k][c];
                A[k][c] = -t;
            }
        if (pr[k] > k)
            for (int r = 0; r < n; ++r) {
                double t = A[r][pr[k]];
                A[r][pr[k]] = A[r][k];
                A[r][k] = -t;
            }
    }
    return det;
}

TEST(Matrix, SameNumbersAsTheLiteralElimination)
{
    std::mt19937 rng(11);
    for (int trial = 0; trial < 40; ++trial) {
        // Sizes run from 1 to 9, and the elements are whole numbers from -2 to 2, which gives many
        // equal pivot candidates and some singular matrices.
        const int n = 1 + trial % 9;
        std::vector<std::vector<double>> ref(n, std::vector<double>(n));
        CMatrix m(n, n, 0.0);
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c) m[r][c] = ref[r][c] = static_cast<double>(static_cast<int>(rng() % 5) - 2);
        // Keeps the message about singular matrices out of the test output.
        testing::internal::CaptureStderr();
        double det = m.Invert();
        testing::internal::GetCapturedStderr();
        double refDet = LiteralInvert(ref);
        // Compared exactly, not within a tolerance: the same operations on the same pivots must
        // round alike. Singular matrices take part too, with 0 on both sides.
        ASSERT_EQ(det, refDet) << "trial " << trial;
        if (m.WasSingular()) continue;
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c) ASSERT_EQ(m[r][c], ref[r][c]) << trial << " " << r << "," << c;
    }
}

TEST(Matrix, InversionCanBeInterrupted)
{
    const int n = 64;
    CMatrix m(n, n, 0.0);
    for (int i = 0; i < n; ++i) m[i][i] = 2.0;
    int polls = 0;
    // The callback is polled during the work, and true stops it. The count of 2 shows that nothing
    // polls again after the stop, and the 0 returned is not reported as singular.
    EXPECT_EQ(m.Invert([&] { return ++polls == 2; }), 0.0);
    EXPECT_TRUE(m.WasInterrupted());
    EXPECT_FALSE(m.WasSingular());
    EXPECT_EQ(polls, 2);
    // Every element is written anew, so the second run does not depend on what the interrupted one
    // left behind. That run must also clear the interrupted flag.
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) m[r][c] = r == c ? 2.0 : 0.0;
    EXPECT_EQ(m.Invert([] { return false; }), std::pow(2.0, n));
    EXPECT_FALSE(m.WasInterrupted());
    EXPECT_EQ(m[5][5], 0.5);
}

namespace {

using Real = long double;

// The smallest pivot of a Cholesky factorisation with diagonal pivoting of
// the Gram matrix of the columns, relative to its largest diagonal: by
// Gram-Schmidt with column pivoting, the smallest squared norm of the
// column chosen at each step (what is left of it after the earlier ones
// are projected out) over the largest squared column norm.
double GramSchmidtPivot(std::vector<std::vector<Real>> columns)
{
    // The first column chosen is the longest, so its ratio is 1, and smallest can start there.
    Real largest = 0.0L, smallest = 1.0L;
    auto norm2 = [](const std::vector<Real>& v) {
        Real s = 0.0L;
        for (Real x : v) s += x * x;
        return s;
    };
    for (const auto& c : columns) largest = std::max(largest, norm2(c));
    while (!columns.empty()) {
        size_t best = 0;
        for (size_t k = 1; k < columns.size(); ++k)
            if (norm2(columns[k]) > norm2(columns[best])) best = k;
        // A copy, because the column is erased while the others still need it.
        std::vector<Real> q = columns[best];
        const Real qq = norm2(q);
        smallest = std::min(smallest, qq / largest);
        columns.erase(columns.begin() + static_cast<long>(best));
        for (auto& c : columns) {
            Real dot = 0.0L;
            for (size_t i = 0; i < c.size(); ++i) dot += c[i] * q[i];
            // Takes out the part of c along q, so what remains is orthogonal to all columns chosen
            // so far.
            for (size_t i = 0; i < c.size(); ++i) c[i] -= dot / qq * q[i];
        }
    }
    return static_cast<double>(smallest);
}

void FillGram(CMatrix& m, const std::vector<std::vector<Real>>& columns)
{
    const int n = static_cast<int>(columns.size());
    m.Create(n, n, 0.0);
    for (int a = 0; a < n; ++a)
        for (int b = 0; b < n; ++b) {
            // Summed in long double and rounded to double once per element, which keeps the input
            // error small beside the tolerances.
            Real s = 0.0L;
            for (size_t i = 0; i < columns[a].size(); ++i) s += columns[a][i] * columns[b][i];
            m[a][b] = static_cast<double>(s);
        }
}

}  // namespace

TEST(Matrix, SmallestCholeskyPivotOfKnownMatrices)
{
    struct Case {
        const char* what;
        std::vector<std::vector<double>> rows;
        double pivot;
    };
    // In the indefinite case the first pivot is 1 and leaves 1 - 2 * 2 = -3; the result keeps that
    // sign, so a negative value shows that the matrix is not positive semidefinite.
    const Case cases[] = {
        {"diagonal: the smallest over the largest element", {{4, 0, 0}, {0, 1, 0}, {0, 0, 9}}, 1.0 / 9.0},
        {"correlation 0.6: 1 - 0.36", {{1, 0.6}, {0.6, 1}}, 0.64},
        {"indefinite: stops at the negative pivot", {{1, 2}, {2, 1}}, -3.0},
        {"a zero row", {{1, 0}, {0, 0}}, 0.0},
        {"one element", {{5}}, 1.0},
    };
    for (const Case& c : cases) {
        const int n = static_cast<int>(c.rows.size());
        CMatrix m(n, n, 0.0);
        for (int r = 0; r < n; ++r)
            for (int k = 0; k < n; ++k) m[r][k] = c.rows[r][k];
        EXPECT_NEAR(m.SmallestCholeskyPivot(), c.pivot, 1e-15) << c.what;
        EXPECT_FALSE(m.WasInterrupted());
    }
    // Empty and non-square matrices give 0, the same value as a matrix with a zero pivot.
    CMatrix empty;
    EXPECT_EQ(empty.SmallestCholeskyPivot(), 0.0);
    CMatrix wide(2, 3, 1.0);
    EXPECT_EQ(wide.SmallestCholeskyPivot(), 0.0);
}

TEST(Matrix, SmallestCholeskyPivotAgainstGramSchmidt)
{
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    for (int trial = 0; trial < 30; ++trial) {
        // From 2 to 8 columns of 12 elements. The factor of 1 to 3 scales a whole trial, which the
        // relative pivot must not notice.
        const int n = 2 + trial % 7, rows = 12;
        std::vector<std::vector<Real>> columns(n, std::vector<Real>(rows));
        for (auto& c : columns)
            for (Real& x : c) x = u(rng) * (1 + trial % 3);
        // Every third trial: the last column almost the sum of the first two.
        if (trial % 3 == 0)
            for (int i = 0; i < rows; ++i) columns[n - 1][i] = columns[0][i] + columns[1][i] + 1e-5 * u(rng);
        CMatrix m;
        FillGram(m, columns);
        const double want = GramSchmidtPivot(columns);
        // The absolute part of the tolerance is for the nearly dependent columns, whose pivots are
        // so small that rounding in the Gram matrix outweighs a relative bound.
        EXPECT_NEAR(m.SmallestCholeskyPivot(), want, 1e-12 + 1e-9 * want) << "trial " << trial;
    }
    // Exactly dependent columns: nothing but rounding is left.
    std::vector<std::vector<Real>> columns = {{1, 2, 3, 4}, {0.5, -1, 2, 0.25}, {1.5, 1, 5, 4.25}};
    CMatrix m;
    FillGram(m, columns);
    EXPECT_LT(m.SmallestCholeskyPivot(), 1e-14);
}

TEST(Matrix, CholeskyPivotCanBeInterrupted)
{
    const int n = 64;
    CMatrix m(n, n, 0.0);
    for (int i = 0; i < n; ++i) m[i][i] = 2.0;
    int polls = 0;
    EXPECT_EQ(m.SmallestCholeskyPivot([&] { return ++polls == 2; }), 0.0);
    EXPECT_TRUE(m.WasInterrupted());
    EXPECT_EQ(polls, 2);
}
