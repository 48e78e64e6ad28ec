#pragma once
// Text routines nearly every form uses: cleaning user text before it goes into
// SQL, the display formats of amount and quantity editors and grid columns,
// the amount in Chinese capitals, the labels of function keys and the
// position routine for editing statement texts.
#include <QString>

// Half-width characters that could break a statement become their full-width
// forms: ' ? % ! $ & , ( ) + - / @ ~ " -> ‘ ？ ％ ！ ￥ ＆ ， （ ） ＋ － ／ ＠ ～ “;
// ^ and ` are deleted.
QString sqlSafe(const QString &s);
// Names and notes (and the stored form of passwords): as sqlSafe but keeps
// ( ) + - /.
QString sqlSafeName(const QString &s);
// Product specifications: only ' ? % are replaced, ` is deleted.
QString sqlSafeSpec(const QString &s);

// ---------------------------------------------------------------- display formats
// What a format setter configures on an editor, a grid column or a footer.
// A setter whose decimal count lies outside 0..8 leaves it as it is.
struct NumberFormat {
    QString displayFormat;       // picture, e.g. "￥,0.00;-￥,0.00"
    int decimals = -1;           // decimal places of the editor (-1: not set)
    int maxLength = -1;          // maximum input length (-1: not set)
    bool currencyEditor = false; // the column edits with a decimal-number editor
};

// The pictures themselves, for n decimals (0..8) and symbol s.
QString jeFormat(int n, const QString &symbol);
QString footerFormat(int n);     // "#,0.00;-#,0.00"
QString slFormat(int n);         // "#;-#" / "#0.00;-#.00"
QString slColumnFormat(int n);   // "#0;-#0" / "#0.00;-#.00"

// Renders a value through a picture: "0" a forced digit, "#" an optional
// digit, "," anywhere before the point switches on thousands separators, "."
// the decimal point, ";" separates the sections for positive, negative and
// zero values (a value that rounds to zero takes the zero section, else the
// first); any other character is shown as it is; text in quotes is literal.
// Rounds half away from zero. An empty picture gives the plain number; a
// value that is not finite gives "NaN", "Inf" or "-Inf", as numText does.
QString formatFloat(const QString &picture, double value);
// The decimals formatFloat shows at most and whether it groups thousands, read
// from the picture's first section; -1 and false for the empty picture.
void pictureDigits(const QString &picture, int *decimals, bool *thousands);

// ---------------------------------------------------------------- Chinese text
// The amount in Chinese capitals ("壹仟贰佰叁拾肆元伍角陆分"); "负" in front of
// a negative amount; "零元整" for zero; the empty text for anything that is
// not a plain decimal number. Amounts with more than two decimals are rounded
// to the fen (half away from zero), as they are printed.
QString moneyToChinese(const QString &amount);

// Label of a virtual-key code ("F5", "Page Up", ...); empty for other codes.
QString keyName(int vk);
// Position (from 1) of the n-th occurrence of part in text, overlapping
// matches counting; the last one found when there are fewer; 0 when none.
int posOfNth(const QString &part, const QString &text, int n);

// ---------------------------------------------------------------- text that cannot be stored
// True when the text holds half of a surrogate pair without its other half:
// stored, it would turn into "?" and two different codes could become one.
inline bool hasLoneSurrogate(const QString &s)
{
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s.at(i).isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate()) ++i;
        else if (s.at(i).isSurrogate()) return true;
    }
    return false;
}
inline const QString kUnstorableTextMessage =
    QStringLiteral("输入的内容中含有不能保存的字符，请删除后重新输入！");
