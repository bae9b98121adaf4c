#pragma once
// A polynomial in one letter with int32 coefficients, indexed by power.

#include <vector>

class MIntegerPolynomial
{
public:
    MIntegerPolynomial() = default;
    // coefficients[i] is the coefficient of the power i.
    explicit MIntegerPolynomial(std::vector<int> coefficients)
        : m_coefficients(std::move(coefficients))
    {
    }

    // The highest power held (0 for the empty polynomial), whether or not its coefficient is 0.
    int degree() const { return m_coefficients.empty() ? 0 : static_cast<int>(m_coefficients.size()) - 1; }
    int coefficient(int power) const
    {
        return power >= 0 && power < static_cast<int>(m_coefficients.size())
            ? m_coefficients[static_cast<size_t>(power)]
            : 0;
    }
    void setCoefficient(int power, int value)
    {
        if (power < 0)
            return;
        if (power >= static_cast<int>(m_coefficients.size()))
            m_coefficients.resize(static_cast<size_t>(power) + 1, 0);
        m_coefficients[static_cast<size_t>(power)] = value;
    }

private:
    std::vector<int> m_coefficients;
};
