/*
 * Rounds doubles the way the SQL statements do, converts text to int or double either with
 * ConvertError or with a fallback, and words the refusals of values no column can carry. The two
 * parse helpers feed both the throwing and the fallback converters, and impossibleMessage gives
 * both refusal builders one wording.
 */
#include "base/numbers.h"

#include <QLocale>
#include <QRegularExpression>
#include <cstdlib>
#include "base/sql_conn.h"

#include <cmath>

double roundN(double x, int n)
{
    if (!std::isfinite(x)) return x;
    if (n < 0) n = 0;
    if (n > 15) n = 15;
    static const long double pow10[] = {1e0L, 1e1L, 1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,
                                        1e8L, 1e9L, 1e10L, 1e11L, 1e12L, 1e13L, 1e14L, 1e15L};
    // The nudge lifts a value stored just below a half: 2.675 is held as 2.67499999…, plus 1e-9
    // and times 100 gives 267.5000001, rounded to 268, so 2.68. A negative half moves toward zero
    // instead: -2.675 gives -267.4999999, so -2.67.
    const double y = x + 0.000000001;
    const long double scaled = static_cast<long double>(y) * pow10[n];
    // Beyond the precision of the type every value is already whole.
    if (std::fabs(scaled) >= 1e18L) return y;
    const long double r = std::roundl(scaled); // half away from zero
    double out = static_cast<double>(r / pow10[n]);
    if (out == 0) out = 0; // no "-0"
    return out;
}

QString roundText(double x, int n) { return numText(roundN(x, n)); }

ConvertError::ConvertError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}

static bool parseInt(const QString &s, int *out)
{
    bool ok = false;
    // Base 10 only, so hex text is refused. Text outside the int range sets ok to false and counts
    // as no number.
    const int v = s.trimmed().toInt(&ok, 10);
    if (ok) *out = v;
    return ok;
}

static bool parseFloat(const QString &s, double *out)
{
    bool ok = false;
    const double v = s.trimmed().toDouble(&ok);
    // A non-finite result counts as no number, so callers never receive NaN or an infinity from
    // these converters.
    if (!ok || !std::isfinite(v)) return false;
    *out = v;
    return true;
}

int strToInt(const QString &s)
{
    int v = 0;
    if (!parseInt(s, &v)) throw ConvertError(QStringLiteral("'%1' is not a valid integer value").arg(s));
    return v;
}

double strToFloat(const QString &s)
{
    double v = 0;
    if (!parseFloat(s, &v)) throw ConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(s));
    return v;
}

int strToIntDef(const QString &s, int def)
{
    int v = 0;
    return parseInt(s, &v) ? v : def;
}

double strToFloatDef(const QString &s, double def)
{
    double v = 0;
    return parseFloat(s, &v) ? v : def;
}

int intOfText(const QString &s) { return s.isEmpty() ? 0 : strToInt(s); }

bool isStorableNumber(double v) { return std::isfinite(v) && std::fabs(v) < kNumberLimit; }

QString nonFiniteText(double v)
{
    if (std::isnan(v)) return QStringLiteral("NaN");
    return v < 0 ? QStringLiteral("-Inf") : QStringLiteral("Inf");
}

namespace {
QString impossibleMessage(const QString &where, const QString &shown)
{
    return QStringLiteral("%1“%2”不是有效的数值（绝对值须小于%3）").arg(where, shown, kNumberLimitText);
}
} // namespace

QString impossibleNumber(double v, const QString &where)
{
    if (isStorableNumber(v)) return QString();
    // A finite value past the limit is shown in the shortest form that reads back as the same
    // double.
    return impossibleMessage(where, std::isfinite(v) ? QString::number(v, 'g', QLocale::FloatingPointShortest) : nonFiniteText(v));
}

QString notANumberText(const QString &text, const QString &where)
{
    return QStringLiteral("%1“%2”不是有效的数值，请重新输入！").arg(where, text.trimmed());
}

QString impossibleNumberText(const QString &text, const QString &where)
{
    const QString t = text.trimmed();
    static const QRegularExpression word(QStringLiteral("^[+-]?(nan|inf|infinity)$"),
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression decimal(QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    // Checked first because the decimal pattern does not match these words. Text matching neither
    // pattern returns "", leaving the judgement to the caller.
    if (word.match(t).hasMatch()) return impossibleMessage(where, t);
    if (!decimal.match(t).hasMatch()) return QString();
    const QByteArray latin = t.toLatin1();
    // The pattern admits only ASCII, so the Latin-1 bytes are the whole text. "1e400" overflows to
    // an infinity, which isStorableNumber refuses.
    const double v = std::strtod(latin.constData(), nullptr); // overflow gives +-HUGE_VAL
    if (isStorableNumber(v)) return QString();
    return impossibleMessage(where, t);
}
