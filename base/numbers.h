#pragma once
// Rounding and the numbers carried between statements as text.
#include <QString>
#include <stdexcept>

// R(x, n): adds 0.000000001 to x, then rounds half away from zero to n
// decimals (n from 0 to 15; a negative n counts as 0). Inside SQL the same
// rounding is written round(x+0.000000001, n).
double roundN(double x, int n);
// numText(roundN(x, n)): the rounded value as plain decimal text.
QString roundText(double x, int n);

// Conversion of a text that must hold a number; anything else raises
// ConvertError with the message "'<text>' is not a valid integer value"
// (or "... floating point value"). Leading and trailing blanks are allowed.
class ConvertError : public std::runtime_error {
public:
    explicit ConvertError(const QString &message);
    QString message() const { return m_message; }

private:
    QString m_message;
};
int strToInt(const QString &s);
double strToFloat(const QString &s);
// The same with a fallback instead of an error.
int strToIntDef(const QString &s, int def);
double strToFloatDef(const QString &s, double def);
// Integer of a stored value: "" (NULL or no row) gives 0, anything else as strToInt.
int intOfText(const QString &s);
