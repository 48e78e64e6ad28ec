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

// Quantities, prices and amounts are kept as doubles (SQLite REAL). A double
// holds every whole number below 2^53 (about 9.007e15) exactly; past that,
// 1e17 + 1 is stored as 1e17. An amount keeps its cents exactly while it
// counts fewer than 2^53 cents (about 9.007e13): 99,999,999,999,999.99 is
// already stored as ...984. So every figure a document, a partner's balance
// or a card carries stays below 9e13 (90万亿) in size; anything at or past
// the limit, and NaN or an infinity, is refused before it is written.
inline constexpr double kNumberLimit = 9e13;
// The limit as the refusals state it.
inline const QString kNumberLimitText = QStringLiteral("90万亿");
// Finite and |v| < kNumberLimit.
bool isStorableNumber(double v);
// The visible text of a value that is not finite: "NaN", "Inf", "-Inf"
// (numText, formatFloat and workbook cells all show these, never "0").
QString nonFiniteText(double v);
// Text (a typed field or a workbook cell, trimmed) that reads as a number no
// column can carry: a decimal or exponent form at or past kNumberLimit, or
// NaN / Inf / Infinity in any case and sign. Returns the refusal naming
// `where` (e.g. "第3行的数量"), "" for a storable number or for text that is
// no number at all (the caller judges that as it always did).
QString impossibleNumberText(const QString &text, const QString &where);
// The refusal of a typed text that is no number at all, naming `where`
// (e.g. "数量"): "数量“1e”不是有效的数值，请重新输入！".
QString notANumberText(const QString &text, const QString &where);
// The refusal of an impossible value already converted: "" when storable.
QString impossibleNumber(double v, const QString &where);
