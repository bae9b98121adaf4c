#pragma once
// Curves fitted to paired data: polynomials by least squares (line, parabola), y = a * b^x and
// y = a + b ln x by a straight line through the transformed data.  A model is fitted once, in its
// constructor; one that cannot be fitted stays unfitted, gives no value, r-squared 0 and the model 0,
// and callers read fitted() before they use it (a failed fit is never a curve y = 0).
//
// The data sets are not owned and must outlive the model.  Without x values, the i-th y value
// (from 0) belongs to x = i + 1.
#include "expression/mexpression.h"

#include <QVector>

class MDataSet;
class MExactRatio;

class MRegression
{
public:
    MRegression(const MDataSet* y, const MDataSet* x);
    virtual ~MRegression();

    bool fitted() const { return m_fitted; }
    // The model's value at x; *ok false (and 0) when unfitted or x lies outside its domain.
    virtual double evaluate(double x, bool* ok = nullptr) const;
    // 1 - SSE / SST over the data; 1 when both are 0, -99 when only SST is; 0 when unfitted.
    virtual double rSquared() const;
    // The model in the letter x; the integer 0 when unfitted.
    virtual MExpression model() const = 0;

protected:
    double xAt(int i) const;

    const MDataSet* m_x;
    const MDataSet* m_y;
    bool m_fitted = false;
};

class MPolynomialRegression : public MRegression
{
public:
    MPolynomialRegression(int degree, const MDataSet* y, const MDataSet* x);

    double evaluate(double x, bool* ok = nullptr) const override;
    MExpression model() const override;
    // Coefficients rounded to multiples of 1 / scale (roundToScale).
    virtual MExpression roundedModel(int scale) const;
    // Coefficients rounded to significant digits; a zero coefficient stays 0.
    virtual MExpression modelToSignificantDigits(int digits) const;
    // The coefficients of that model, entry k multiplying x^k; all 0 when unfitted.
    QVector<double> coefficientsToSignificantDigits(int digits) const;
    // The model written with other coefficients (entry k multiplying x^k, degree + 1 of them); the
    // integer 0 when unfitted or the count differs.
    MExpression modelWithCoefficients(const QVector<double>& coefficients) const;
    // Entry k multiplies x^k.
    QVector<double> copyCoefficients() const { return m_coefficients; }
    int degree() const { return m_degree; }
    // The least-squares coefficients of the decimals the data print as, exactly (entry k
    // multiplying x^k); false when unfitted, when a value has no short decimal or past 128 bits.
    bool exactCoefficients(QVector<MExactRatio>& out) const;

private:
    bool fit();
    MExpression modelFrom(const QVector<double>& coefficients) const;

    qint32 m_degree;
    QVector<double> m_coefficients;
};

class MLinearRegression : public MPolynomialRegression
{
public:
    MLinearRegression(const MDataSet* y, const MDataSet* x)
        : MPolynomialRegression(1, y, x)
    {
    }
};

class MQuadraticRegression : public MPolynomialRegression
{
public:
    MQuadraticRegression(const MDataSet* y, const MDataSet* x)
        : MPolynomialRegression(2, y, x)
    {
    }
};

class MExponentialRegression : public MRegression
{
public:
    MExponentialRegression(const MDataSet* y, const MDataSet* x);

    double evaluate(double x, bool* ok = nullptr) const override;
    // The r-squared of ln y against x, the fit actually made.
    double rSquared() const override;
    MExpression model() const override;
    virtual MExpression modelToSignificantDigits(int digits) const;
    double a() const { return m_a; }
    double b() const { return m_b; }

private:
    bool fit();

    double m_a = 0.0;
    double m_b = 0.0;
    double m_fitRSquared = 0.0;
};

class MLogarithmicRegression : public MRegression
{
public:
    MLogarithmicRegression(const MDataSet* y, const MDataSet* x);

    double evaluate(double x, bool* ok = nullptr) const override;
    double rSquared() const override;
    MExpression model() const override;
    double a() const { return m_a; }
    double b() const { return m_b; }

private:
    bool fit();

    double m_a = 0.0;
    double m_b = 0.0;
    double m_fitRSquared = 0.0;
};
