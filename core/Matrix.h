// CVector and CMatrix: dense doubles; CMatrix inverts in place by
// Gauss-Jordan elimination with full pivoting and yields the determinant.
#pragma once
#include <functional>

class CVector {
public:
    CVector() = default;
    ~CVector() { Free(); }
    CVector(const CVector&) = delete;
    CVector& operator=(const CVector&) = delete;

    void Free();
    void Create(int n);
    void Resize(int n, double fill);
    int Count() const { return count; }
    double& operator[](int i) { return values[i]; }
    double operator[](int i) const { return values[i]; }
    double* Data() { return values; }

private:
    int count = 0;
    double* values = nullptr;
};

class CMatrix {
public:
    CMatrix(int rows = 0, int cols = 0, double fill = 0.0);
    ~CMatrix() { Destroy(); }
    CMatrix(const CMatrix&) = delete;
    CMatrix& operator=(const CMatrix&) = delete;

    void Clear();
    void Destroy();
    void Create(int rows, int cols, double fill);
    void Create(int rows, int cols);

    // Inverts in place and returns the determinant; 0.0 for a matrix that is
    // not square or is singular. Singular means that the pivot search found
    // no non-zero pivot; that status is kept apart from the determinant
    // (which may underflow to 0.0 for a perfectly regular matrix) and is
    // read with WasSingular(). A non-square matrix also counts as singular.
    double Invert();
    bool WasSingular() const { return singular; }
    // The same, asking interrupted() every few elimination steps; when it
    // answers true the inversion stops, returns 0.0 and WasInterrupted()
    // holds (the content is then of no use).
    double Invert(const std::function<bool()>& interrupted);
    bool WasInterrupted() const { return interruptedFlag; }

    // Factorises the symmetric matrix in place by Cholesky with diagonal
    // pivoting (it reads only the elements on and above the diagonal) and
    // returns its smallest pivot over its largest diagonal element: 1 for a
    // diagonal matrix, about 0 (or below) when its columns are linearly
    // dependent. The factorisation stops at the first pivot that is not
    // positive and returns it. 0.0 for an empty or non-square matrix.
    // interrupted as in Invert (then 0.0 and WasInterrupted()). The content
    // is of no use afterwards.
    double SmallestCholeskyPivot(const std::function<bool()>& interrupted = std::function<bool()>());

    int Rows() const { return rows; }
    int Cols() const { return cols; }
    CVector& operator[](int r) { return rowArray[r]; }
    const CVector& operator[](int r) const { return rowArray[r]; }

private:
    int rows = 0;
    int cols = 0;
    CVector* rowArray = nullptr;
    bool singular = false;
    bool interruptedFlag = false;
};
