/*
 * Rewrites user text so that characters that matter inside SQL statements become full-width
 * look-alikes or vanish, renders doubles through display pictures, spells amounts in Chinese
 * capitals, labels key codes and finds the n-th match in a text. The three cleaners share one
 * character loop whose cases widen with the kind. Picture rendering splits the picture into
 * sections, parses one into a Section, then turns the value into decimal digits with decimalParts
 * and roundDigits, so rounding works on digit text. moneyToChinese reuses roundDigits to bring the
 * amount to two decimals before spelling it digit by digit.
 */
#include "base/text_safe.h"
#include "base/numbers.h"
#include "base/sql_conn.h"

#include <cmath>
#include <cstdio>

// ---------------------------------------------------------------- cleaning

namespace {

// The kinds nest: every character Spec handles is handled the same way by Name and Full, and every
// one Name handles, by Full.
enum class Clean { Full, Name, Spec };

// One pass: each character is replaced, dropped (continue without appending) or copied at the end
// of the loop; every replacement is still one UTF-16 unit, so the reserved size holds.
QString clean(const QString &s, Clean kind)
{
    QString out;
    out.reserve(s.size());
    for (const QChar ch : s) {
        const char16_t c = ch.unicode();
        switch (c) {
        case u'\'': out += QChar(0x2018); continue;
        case u'?': out += QChar(0xFF1F); continue;
        case u'%': out += QChar(0xFF05); continue;
        case u'`': continue;
        default: break;
        }
        // Skipped only for Spec, so product specifications keep ! $ & , @ ~ " and ^ as typed.
        if (kind != Clean::Spec) {
            switch (c) {
            case u'!': out += QChar(0xFF01); continue;
            case u'$': out += QChar(0xFFE5); continue;
            case u'&': out += QChar(0xFF06); continue;
            case u',': out += QChar(0xFF0C); continue;
            case u'@': out += QChar(0xFF20); continue;
            case u'~': out += QChar(0xFF5E); continue;
            case u'"': out += QChar(0x201C); continue;
            case u'^': continue;
            default: break;
            }
        }
        // Only Full widens brackets, plus, minus and slash; names and notes keep them.
        if (kind == Clean::Full) {
            switch (c) {
            case u'(': out += QChar(0xFF08); continue;
            case u')': out += QChar(0xFF09); continue;
            case u'+': out += QChar(0xFF0B); continue;
            case u'-': out += QChar(0xFF0D); continue;
            case u'/': out += QChar(0xFF0F); continue;
            default: break;
            }
        }
        out += ch;
    }
    return out;
}

} // namespace

// Example: sqlSafe("a-b's") turns both the hyphen and the quote into full-width forms, while
// sqlSafeName("a-b's") keeps the hyphen and changes only the quote.
QString sqlSafe(const QString &s) { return clean(s, Clean::Full); }
QString sqlSafeName(const QString &s) { return clean(s, Clean::Name); }
QString sqlSafeSpec(const QString &s) { return clean(s, Clean::Spec); }

// ---------------------------------------------------------------- display formats

static QString zeros(int n) { return n > 0 ? QStringLiteral(".") + QString(n, QLatin1Char('0')) : QString(); }

// An empty symbol falls back to '#', which parseSection reads as an optional digit, not as literal
// text; n=2 with symbol "￥" gives "￥,0.00;-￥,0.00".
QString jeFormat(int n, const QString &symbol)
{
    const QString s = symbol.isEmpty() ? QStringLiteral("#") : symbol;
    return s + QStringLiteral(",0") + zeros(n) + QStringLiteral(";-") + s + QStringLiteral(",0") + zeros(n);
}

QString footerFormat(int n) { return QStringLiteral("#,0") + zeros(n) + QStringLiteral(";-#,0") + zeros(n); }

// With n=0 every placeholder is optional, so zero renders as the empty text; with n>0 the negative
// section forces no integer digit, so -0.5 at n=2 shows "-.50".
QString slFormat(int n)
{
    return n == 0 ? QStringLiteral("#;-#") : QStringLiteral("#0") + zeros(n) + QStringLiteral(";-#") + zeros(n);
}

// Unlike slFormat, n=0 forces one digit in both sections, so zero shows "0".
QString slColumnFormat(int n)
{
    return n == 0 ? QStringLiteral("#0;-#0") : QStringLiteral("#0") + zeros(n) + QStringLiteral(";-#") + zeros(n);
}

namespace {

// Rounds the decimal digits intD.fracD half away from zero to dec decimals:
// afterwards fracD holds exactly dec digits and intD no leading zeros.
void roundDigits(QByteArray &intD, QByteArray &fracD, int dec)
{
    if (fracD.size() > dec) {
        const bool up = fracD.at(dec) >= '5';
        fracD.truncate(dec);
        if (up) {
            // The carry runs over integer and fraction digits together: intD "9", fracD "996", dec
            // 2 gives all "999", which becomes "1000" and splits into intD "10" and fracD "00".
            QByteArray all = intD + fracD;
            int i = all.size() - 1;
            while (i >= 0 && all[i] == '9') all[i--] = '0';
            if (i >= 0) all[i] = char(all[i] + 1);
            else all.prepend('1');
            intD = all.left(all.size() - dec);
            fracD = all.right(dec);
        }
    }
    while (fracD.size() < dec) fracD.append('0');
    // A zero integer part ends as the empty array; render and roundsToZero rely on that, and
    // render adds back only the forced zeros.
    int lead = 0;
    while (lead < intD.size() && intD[lead] == '0') ++lead;
    intD.remove(0, lead);
}

// |v| as decimal digits (15 significant), rounded half away from zero to dec
// decimals: integer digits without leading zeros, exactly dec fraction digits.
void decimalParts(double v, int dec, QByteArray &intD, QByteArray &fracD)
{
    // The caller supplies the sign; only the magnitude becomes digits.
    v = std::fabs(v);
    intD.clear();
    fracD.clear();
    // Zero skips the conversion; roundDigits then pads the fraction with dec zeros.
    if (v != 0) {
        char buf[64];
        // One digit before the point and 14 after gives 15 significant digits plus the exponent:
        // 1234.5 yields digits "123450000000000" and point 4, so intD "1234" and fracD "5" with
        // ten zeros.
        std::snprintf(buf, sizeof buf, "%.14e", v);
        const QByteArray s(buf);
        const int e = s.indexOf('e');
        const int exp = s.mid(e + 1).toInt();
        const QByteArray digits = s.left(1) + s.mid(2, e - 2);
        const int point = exp + 1;
        // Below 1 the point lies left of every digit: 0.005 has exponent -3, point -2, so fracD is
        // "00" followed by the digits.
        if (point <= 0) {
            fracD = QByteArray(-point, '0') + digits;
        } else if (point >= digits.size()) {
            intD = digits + QByteArray(point - digits.size(), '0');
        } else {
            intD = digits.left(point);
            fracD = digits.mid(point);
        }
    }
    roundDigits(intD, fracD, dec);
}

// minInt counts integer placeholders from the first '0' onward, so "#0" forces one digit and "0#"
// forces two.
struct Section {
    QString prefix, suffix;
    int minInt = 0;    // forced integer digits
    int minDec = 0;    // forced decimals
    int maxDec = 0;    // decimals shown at most
    bool thousands = false;
    bool hasDigits = false;
};

// Literal text before the first placeholder or point becomes the prefix and text after the last
// placeholder the suffix; literals between placeholders are cleared and not shown. Quote
// characters are removed and their contents kept as literal text, and a second '.' counts as a
// literal.
Section parseSection(const QString &pic)
{
    Section s;
    bool afterPoint = false;
    bool seenZero = false;
    int decPos = 0;
    QString pendingLiteral; // literal text since the last placeholder
    QChar quote;
    for (int i = 0; i < pic.size(); ++i) {
        const QChar c = pic.at(i);
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
            else pendingLiteral += c;
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
            continue;
        }
        if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            if (!s.hasDigits) s.prefix = pendingLiteral;
            pendingLiteral.clear();
            s.hasDigits = true;
            if (afterPoint) {
                ++decPos;
                s.maxDec = decPos;
                // A '0' after the point sets minDec to its position: ".0#" gives minDec 1 and
                // maxDec 2, ".#0" forces both decimals.
                if (c == QLatin1Char('0')) s.minDec = decPos;
            } else {
                if (c == QLatin1Char('0')) seenZero = true;
                if (seenZero) ++s.minInt;
            }
        } else if (c == QLatin1Char('.') && !afterPoint) {
            if (!s.hasDigits) {
                s.prefix = pendingLiteral;
                pendingLiteral.clear();
                s.hasDigits = true;
            }
            afterPoint = true;
        } else if (c == QLatin1Char(',')) {
            // A comma counts wherever it stands and only switches grouping on.
            s.thousands = true;
        } else {
            pendingLiteral += c;
        }
    }
    // A section without placeholders keeps all its text as prefix, which render shows alone after
    // the sign.
    if (s.hasDigits) s.suffix = pendingLiteral;
    else s.prefix = pendingLiteral;
    return s;
}

// Splits on ';' outside quotes; quote characters stay in the section so parseSection still reads
// the quoted text as literal. A trailing ';' leaves an empty section, which formatFloat treats as
// absent.
QStringList splitSections(const QString &picture)
{
    QStringList out;
    QString cur;
    QChar quote;
    for (const QChar c : picture) {
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char(';')) {
            out << cur;
            cur.clear();
            continue;
        }
        cur += c;
    }
    out << cur;
    return out;
}

QString render(const Section &s, double v, const QString &sign)
{
    if (!s.hasDigits) return sign + s.prefix;
    QByteArray intD, fracD;
    decimalParts(v, s.maxDec, intD, fracD);
    while (intD.size() < s.minInt) intD.prepend('0');
    while (fracD.size() > s.minDec && fracD.endsWith('0')) fracD.chop(1);
    QString ip = QString::fromLatin1(intD);
    if (s.thousands)
        for (int i = ip.size() - 3; i > 0; i -= 3) ip.insert(i, QLatin1Char(','));
    QString out = sign + s.prefix + ip;
    if (!fracD.isEmpty()) out += QLatin1Char('.') + QString::fromLatin1(fracD);
    return out + s.suffix;
}

// Uses the rounded digits, so 0.004 under a two-decimal section counts as zero.
bool roundsToZero(const Section &s, double v)
{
    QByteArray intD, fracD;
    decimalParts(v, s.maxDec, intD, fracD);
    return intD.isEmpty() && fracD.count('0') == fracD.size();
}

} // namespace

QString formatFloat(const QString &picture, double value)
{
    if (!std::isfinite(value)) return nonFiniteText(value);
    if (picture.isEmpty()) return numText(value);
    const QStringList secs = splitSections(picture);
    const Section first = parseSection(secs.value(0));
    // A negative or zero section counts only when present and non-empty.
    const bool hasNeg = secs.size() > 1 && !secs.at(1).isEmpty();
    const bool hasZero = secs.size() > 2 && !secs.at(2).isEmpty();
    Section chosen = first;
    if (value < 0 && hasNeg) chosen = parseSection(secs.at(1));
    // The test uses the section that would render the value, so -0.004 under "0.00;(0.00)" shows
    // "0.00" from the first section and never "-0.00".
    if (value == 0 || roundsToZero(chosen, value)) {
        if (hasZero) return render(parseSection(secs.at(2)), 0, QString());
        return render(first, 0, QString());
    }
    // A negative section writes its own sign characters as literals, so no '-' is added; without
    // one, the magnitude goes through the first section behind '-'.
    if (value < 0) return hasNeg ? render(chosen, value, QString()) : render(first, value, QStringLiteral("-"));
    return render(first, value, QString());
}

// Reads the section formatFloat uses for positive values; -1 marks the empty picture, which
// formatFloat renders with numText.
void pictureDigits(const QString &picture, int *decimals, bool *thousands)
{
    if (picture.isEmpty()) {
        *decimals = -1;
        *thousands = false;
        return;
    }
    const Section first = parseSection(splitSections(picture).value(0));
    *decimals = first.maxDec;
    *thousands = first.thousands;
}

// ---------------------------------------------------------------- moneyToChinese

QString moneyToChinese(const QString &amount)
{
    QString rest = amount;
    QString sign;
    if (rest.startsWith(QLatin1Char('-'))) {
        sign = QStringLiteral("负");
        rest.remove(0, 1);
    }
    // Only ASCII digits and points may follow one optional '-'; a space or a second '-' gives the
    // empty text. An empty amount passes and ends as "零元整".
    for (const QChar c : rest)
        if (!(c.isDigit() && c.unicode() < 128) && c != QLatin1Char('.')) return QString();
    if (rest.count(QLatin1Char('.')) > 1) return QString();

    QByteArray ip = rest.section(QLatin1Char('.'), 0, 0).toLatin1();
    // With no point the fraction is empty, and roundDigits pads it to "00".
    QByteArray fp = rest.section(QLatin1Char('.'), 1).toLatin1();
    // More decimals than fen: round to the fen as the figure is printed.
    roundDigits(ip, fp, 2);
    // Position p counted from the right is 1 for 分, 2 for 角, 3 for the 元 digit: "1234.56" gives d
    // "123456".
    const QString d = QString::fromLatin1(ip + fp); // the amount in fen

    static const QString capitals = QStringLiteral("零壹贰叁肆伍陆柒捌玖");
    // p=3 has no unit of its own because 元 follows in the loop; p=4, 5 and 6 are 拾, 佰 and 仟,
    // repeating every four places, with a group unit at 7, 11 and onward; past 30 no unit.
    auto unitOf = [](int p) -> QString {
        switch (p) {
        case 1: return QStringLiteral("分");
        case 2: return QStringLiteral("角");
        case 3: return QString();
        case 7: return QStringLiteral("万");
        case 11: return QStringLiteral("亿");
        case 15: return QStringLiteral("万亿");
        case 19: return QStringLiteral("亿亿");
        case 23: return QStringLiteral("万亿亿");
        case 27: return QStringLiteral("亿亿亿");
        default: break;
        }
        if (p < 4 || p > 30) return QString();
        switch (p % 4) {
        case 0: return QStringLiteral("拾");
        case 1: return QStringLiteral("佰");
        case 2: return QStringLiteral("仟");
        default: return QString();
        }
    };
    auto isGroup = [](int p) { return p == 7 || p == 11 || p == 15 || p == 19 || p == 23 || p == 27; };

    QString out;
    // A 零 waits until a nonzero digit follows, so a run of zeros reads as one 零 and trailing zeros
    // as none; groupOpen says whether a digit has been written since the last group unit, so in 壹亿
    // the empty group adds no 万. "1001.50" reads 壹仟零壹元伍角.
    bool zeroPending = false;
    bool groupOpen = true;
    for (int i = 0; i < d.size(); ++i) {
        const int p = d.size() - i;
        const int digit = d[i].unicode() - '0';
        if (digit != 0) {
            if (zeroPending) out += capitals[0];
            out += capitals[digit];
            out += unitOf(p);
            zeroPending = false;
            groupOpen = !isGroup(p);
        } else {
            zeroPending = true;
            if (isGroup(p) && groupOpen) {
                out += unitOf(p);
                zeroPending = false;
                groupOpen = false;
            }
        }
        // 元 is written even when the yuan digit is zero and drops a pending 零: "10.05" reads
        // 壹拾元零伍分.
        if (p == 3) {
            out += QStringLiteral("元");
            zeroPending = false;
        }
    }
    if (d.endsWith(QLatin1String("00"))) out += QStringLiteral("整");
    // A zero amount reads "零元整", also when it came with a sign ("-0.00").
    if (out.isEmpty() || out == QStringLiteral("整")) return QStringLiteral("零元整");
    return sign + out;
}

// ---------------------------------------------------------------- keys and positions

QString keyName(int vk)
{
    // Codes 112 to 123 label as F1 to F12 by subtracting 111.
    if (vk >= 112 && vk <= 123) return QStringLiteral("F%1").arg(vk - 111);
    switch (vk) {
    case 32: return QStringLiteral("Space");
    case 33: return QStringLiteral("Page Up");
    case 34: return QStringLiteral("Page Down");
    case 35: return QStringLiteral("End");
    case 36: return QStringLiteral("Home");
    case 37: return QStringLiteral("←");
    case 39: return QStringLiteral("→");
    case 45: return QStringLiteral("Insert");
    case 46: return QStringLiteral("Delete");
    case 107: return QStringLiteral("+");
    case 109: return QStringLiteral("-");
    case 111: return QStringLiteral("/");
    case 186: return QStringLiteral(";");
    case 187: return QStringLiteral("=");
    case 188: return QStringLiteral(",");
    case 189: return QStringLiteral("-");
    case 191: return QStringLiteral("/");
    case 192: return QStringLiteral("`");
    case 219: return QStringLiteral("[");
    case 220: return QStringLiteral("\\");
    case 221: return QStringLiteral("]");
    case 222: return QStringLiteral("'");
    default: return QString();
    }
}

int posOfNth(const QString &part, const QString &text, int n)
{
    if (part.isEmpty() || n < 1) return 0;
    int found = -1;
    int from = 0;
    // Each search starts one past the last match: "aa" in "aaa" is found at 1 and 2, and n=3
    // returns 2.
    for (int k = 0; k < n; ++k) {
        const int at = text.indexOf(part, from);
        if (at < 0) break;
        found = at;
        from = at + 1;
    }
    return found + 1;
}
