/*
 * Opens workbook files by their content, renders cell values as the text a user saw, and gathers
 * one sheet's cells into a trimmed grid. openWorkbook checks the path and size, sniffs the first
 * bytes, turns away password-protected files, and hands the bytes or the path to the reader for
 * the format. numberText and serialText give the General-format text of numbers and date serials.
 * SheetBuilder takes cells through set or setNoResult, both ending in place, which enforces the
 * limits and tracks the used range; take then pads each row to that range and resets the builder
 * for another sheet.
 */
#include "base/workbook/workbook.h"
#include "base/workbook/cell_marks.h"
#include "base/numbers.h"
#include "base/text_safe.h"
#include "base/workbook/xls_reader.h"
#include "base/workbook/xlsx_reader.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace Workbook {

// The message goes both to what(), as a std::string, and to message(), as the QString.
Error::Error(ErrorKind kind, const QString &message)
    : std::runtime_error(message.toStdString()), m_kind(kind), m_message(message)
{
}

QString errorMessage(ErrorKind kind)
{
    switch (kind) {
    case ErrorKind::NotFound: return QStringLiteral("文件不存在或不能打开！");
    case ErrorKind::NotWorkbook: return QStringLiteral("导入文件不是Excel文件！");
    case ErrorKind::Corrupt: return QStringLiteral("Excel文件已损坏，不能读取！");
    case ErrorKind::Encrypted: return QStringLiteral("Excel文件设有密码，请取消密码后再导入！");
    case ErrorKind::NoSheet: return QStringLiteral("Excel文件中没有工作表！");
    case ErrorKind::TooLarge: return QStringLiteral("Excel工作表太大，不能读取！");
    case ErrorKind::WriteFailed: return QStringLiteral("不能写入文件，请检查文件是否被其他程序打开！");
    case ErrorKind::TooManyRows: return QStringLiteral("记录太多，超出了该文件格式的行数上限，请导出为xlsx格式！");
    case ErrorKind::BadText: return QStringLiteral("Excel文件中含有不能保存的字符，不能导入！");
    }
    // Reached only for a value outside the enum, which gets an empty message.
    return {};
}

Format sniff(const QByteArray &head)
{
    // Either zip signature marks an .xlsx package; four bytes decide it.
    if (head.startsWith(QByteArray("PK\x03\x04", 4)) || head.startsWith(QByteArray("PK\x05\x06", 4)))
        return Format::Xlsx;
    if (head.startsWith(QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8))) {
        // A password-protected .xlsx is a compound file holding the package
        // encrypted; its directory names the streams in UTF-16.
        const QByteArray encInfo = QByteArray("E\0n\0c\0r\0y\0p\0t\0i\0o\0n\0I\0n\0f\0o\0", 28);
        const QByteArray encPkg = QByteArray("E\0n\0c\0r\0y\0p\0t\0e\0d\0P\0a\0c\0k\0a\0g\0e\0", 32);
        // An 8-byte head can never contain these names, so this test only matters when
        // openWorkbook passes the whole file.
        if (head.contains(encInfo) || head.contains(encPkg)) return Format::EncryptedPackage;
        return Format::Xls;
    }
    return Format::Unknown;
}

// A password-protected .xls carries a FILEPASS record among the first records
// of its workbook globals (and freexl cannot read it).
static bool hasFilePass(const QByteArray &file)
{
    // Records follow the BOF as a 2-byte type and a 2-byte length, both little-endian; the first
    // step skips the BOF itself by its own length.
    const QByteArray bof("\x09\x08\x10\x00\x00\x06\x05\x00", 8); // BIFF8 BOF of the globals
    const qsizetype at = file.indexOf(bof);
    if (at < 0) return false;
    qsizetype p = at;
    const auto *d = reinterpret_cast<const unsigned char *>(file.constData());
    // At most 8 records are walked, and a record header is read only when all 4 of its bytes lie
    // inside the file.
    for (int i = 0; i < 8 && p + 4 <= file.size(); ++i) {
        const int type = d[p] | (d[p + 1] << 8);
        const int len = d[p + 2] | (d[p + 3] << 8);
        if (type == 0x002F) return true;
        if (type == 0x0085) return false; // sheet list reached
        p += 4 + len;
    }
    return false;
}

std::unique_ptr<Reader> openWorkbook(const QString &path, const Limits &limits)
{
    QFile f(path);
    // A missing path, a directory and an unreadable file all count as not found.
    if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly))
        throw Error(ErrorKind::NotFound, errorMessage(ErrorKind::NotFound));
    // Checked before anything is read, so an oversized file is never loaded.
    if (f.size() > limits.maxFileBytes) throw Error(ErrorKind::TooLarge, errorMessage(ErrorKind::TooLarge));
    // peek leaves the position at the start, so the readAll below still gets the whole file.
    const QByteArray head = f.peek(8);
    switch (sniff(head)) {
    case Format::Xlsx: {
        QByteArray data = f.readAll();
        // A short read is reported as not found.
        if (data.size() != f.size()) throw Error(ErrorKind::NotFound, errorMessage(ErrorKind::NotFound));
        return std::make_unique<XlsxReader>(std::move(data), limits);
    }
    case Format::Xls: {
        // The directory of a compound file may sit anywhere; look for the
        // encrypted-package streams in the whole file before handing it on.
        const QByteArray all = f.readAll();
        if (sniff(all) == Format::EncryptedPackage || hasFilePass(all))
            throw Error(ErrorKind::Encrypted, errorMessage(ErrorKind::Encrypted));
        // Closed before XlsReader opens the same path itself.
        f.close();
        return std::make_unique<XlsReader>(path, limits);
    }
    case Format::EncryptedPackage:
        throw Error(ErrorKind::Encrypted, errorMessage(ErrorKind::Encrypted));
    // Falls out of the switch to the NotWorkbook throw.
    case Format::Unknown:
        break;
    }
    throw Error(ErrorKind::NotWorkbook, errorMessage(ErrorKind::NotWorkbook));
}

QString numberText(double v)
{
    if (!std::isfinite(v)) return nonFiniteText(v);
    // Also catches -0, which would otherwise print as "-0".
    if (v == 0) return QStringLiteral("0");
    // Whole numbers of up to 15 digits are the common case.
    if (std::fabs(v) < 1e15 && v == std::trunc(v)) return QString::number(qint64(v));
    if (std::fabs(v) >= 1e-4 && std::fabs(v) < 1e15) {
        // in this range the shortest form of 15 significant digits has no exponent
        char buf[40];
        // For example 0.1 gives "0.1" and 1.0/3 gives "0.333333333333333".
        const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
        if (res.ec == std::errc()) return QString::fromLatin1(buf, res.ptr - buf);
    }
    char buf[64];
    // Very small or very large values are spelled out in plain decimal from the 15-digit
    // scientific form: 1.5e-5 prints as "1.50000000000000e-05", giving digits "15" after the
    // trailing zeros are chopped, exponent -5 and point -4, hence "0.000015"; 1e20 gives digits
    // "1" and point 21, hence "1" followed by twenty zeros.
    std::snprintf(buf, sizeof buf, "%.14e", v);
    QByteArray s(buf);
    const bool neg = s.startsWith('-');
    if (neg) s.remove(0, 1);
    const int epos = s.indexOf('e');
    const int exp = s.mid(epos + 1).toInt();
    // The mantissa's first digit sits at s[0] and its point at s[1], so this joins the lead digit
    // to the 14 that follow.
    QByteArray digits = s.left(1) + s.mid(2, epos - 2);
    while (digits.size() > 1 && digits.endsWith('0')) digits.chop(1);
    const int point = exp + 1;
    QByteArray out;
    if (point <= 0)
        out = "0." + QByteArray(-point, '0') + digits;
    else if (point >= digits.size())
        out = digits + QByteArray(point - digits.size(), '0');
    else
        out = digits.left(point) + "." + digits.mid(point);
    if (neg) out.prepend('-');
    return QString::fromLatin1(out);
}

QString serialText(double serial, bool date1904, bool withTime, bool timeOnly)
{
    // Day 0 of the 1900 system is 1899-12-31 and the system counts a
    // 29 February 1900 that never was (day 60); from day 61 on, counting from
    // 1899-12-30 gives the true date.
    if (!(serial >= 0) || serial > 2958465.99999) return numberText(serial);
    qint64 days = qint64(std::floor(serial));
    // Rounding to the nearest second can reach 86400, as for a fraction of 0.999999, which then
    // carries into the next day at 00:00:00.
    qint64 secs = qint64(std::llround((serial - double(days)) * 86400.0));
    if (secs >= 86400) {
        ++days;
        secs -= 86400;
    }
    const QString time = QStringLiteral("%1:%2:%3")
                             .arg(secs / 3600, 2, 10, QLatin1Char('0'))
                             .arg((secs / 60) % 60, 2, 10, QLatin1Char('0'))
                             .arg(secs % 60, 2, 10, QLatin1Char('0'));
    if (timeOnly) return time;
    QDate d;
    // In the 1900 system day 59 is 1899-12-31 + 59 = 1900-02-28, the phantom day 60 is also shown
    // as 1900-02-28, and day 61 is 1899-12-30 + 61 = 1900-03-01; in the 1904 system day 0 is
    // 1904-01-01.
    if (date1904)
        d = QDate(1904, 1, 1).addDays(days);
    else if (days >= 61)
        d = QDate(1899, 12, 30).addDays(days);
    else if (days == 0)
        d = QDate(1900, 1, 1).addDays(-1);
    else
        d = QDate(1899, 12, 31).addDays(days == 60 ? 59 : days);
    QString text = d.toString(QStringLiteral("yyyy-MM-dd"));
    // A date-time at exactly midnight shows the date alone.
    if (withTime && secs != 0) text += QLatin1Char(' ') + time;
    return text;
}

// ---------------------------------------------------------------- SheetBuilder

// The markers are byte arrays: "=" and the formula for a formula without its
// result, "!" and what can be shown of a text that cannot be stored.
bool isNoFormulaResult(const QVariant &cell)
{
    // Every byte-array cell not starting with '!' counts as a formula marker, which is why the '='
    // markers qualify.
    return cell.typeId() == QMetaType::QByteArray && !cell.toByteArray().startsWith('!');
}

QString shownText(const QVariant &cell)
{
    if (cell.typeId() != QMetaType::QByteArray) return cell.toString();
    const QByteArray b = cell.toByteArray();
    // The '!' of an unstorable mark is stripped, while a formula marker is shown with its '='.
    return isNoFormulaResult(cell) ? QString::fromUtf8(b) : QString::fromUtf8(b.mid(1));
}

QString cellRefusal(const QVariant &cell)
{
    if (cell.typeId() != QMetaType::QByteArray) return {};
    // A non-marker cell gets an empty string, meaning no refusal.
    return isNoFormulaResult(cell) ? kNoFormulaResult : kUnstorableCell;
}

void SheetBuilder::set(int row, int col, const QString &text)
{
    if (text.isEmpty()) return;
    if (hasLoneSurrogate(text)) {
        // The mark keeps what can be shown, each lone half as U+FFFD.
        QString shown;
        shown.reserve(text.size());
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            // A well-formed pair is kept as both of its units; only unpaired halves are replaced.
            if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
                shown += c;
                shown += text[++i];
            } else {
                shown += c.isSurrogate() ? QChar(QChar::ReplacementCharacter) : c;
            }
        }
        // The charge is the original length plus one for the '!'.
        place(row, col, QByteArray("!") + shown.toUtf8(), text.size() + 1);
        return;
    }
    place(row, col, text, text.size());
}

void SheetBuilder::setNoResult(int row, int col, const QByteArray &formula)
{
    // The '=' is counted along with the formula's bytes towards the text limit.
    place(row, col, QByteArray('=' + formula), formula.size() + 1);
}

void SheetBuilder::place(int row, int col, const QVariant &value, qint64 chars)
{
    // These bounds are the .xlsx sheet size, 1048576 rows by 16384 columns.
    if (row < 0 || col < 0 || row >= 1048576 || col >= 16384)
        throw Error(ErrorKind::TooLarge, errorMessage(ErrorKind::TooLarge));
    // The range this cell would make is checked before it is stored, and the range fields change
    // only after both checks pass.
    const int minRow = m_minRow < 0 ? row : std::min(m_minRow, row);
    const int maxRow = std::max(m_maxRow, row);
    const int minCol = m_minCol < 0 ? col : std::min(m_minCol, col);
    const int maxCol = std::max(m_maxCol, col);
    // The bounding box is charged rather than the cells held: cells at (0,0) and (999,5999) alone
    // make 1000 x 6000 = 6,000,000, the default limit.
    if (qint64(maxRow - minRow + 1) * qint64(maxCol - minCol + 1) > m_limits.maxCells)
        throw Error(ErrorKind::TooLarge, errorMessage(ErrorKind::TooLarge));
    m_textChars += chars;
    if (m_textChars > m_limits.maxTextChars) throw Error(ErrorKind::TooLarge, errorMessage(ErrorKind::TooLarge));
    m_minRow = minRow;
    m_maxRow = maxRow;
    m_minCol = minCol;
    m_maxCol = maxCol;
    // Rows above that were never used stay as empty vectors.
    if (row >= m_rows.size()) {
        m_rows.resize(row + 1);
        m_rowStart.resize(row + 1);
    }
    QVector<QVariant> &r = m_rows[row];
    int &start = m_rowStart[row];
    if (r.isEmpty()) {
        start = col;
        // Reserving up to the sheet's rightmost column so far spares reallocations as the row
        // grows to the right.
        r.reserve(m_maxCol - col + 1);
    } else if (col < start) {
        // A cell left of the row's start shifts the held cells right: with start 5 and col 2,
        // three nulls go in, start becomes 2 and the cell lands at 0.
        r.insert(0, start - col, QVariant());
        start = col;
    }
    const int at = col - start;
    // A gap to the right is filled with null QVariants.
    if (at >= r.size()) r.resize(at + 1);
    r[at] = value;
}

SheetData SheetBuilder::take()
{
    SheetData out;
    // With no cell ever placed, the result has no rows and width 0.
    if (m_maxRow < 0) {
        m_rows.clear();
        return out;
    }
    out.firstRow = m_minRow;
    out.firstColumn = m_minCol;
    out.width = m_maxCol - m_minCol + 1;
    // Afterwards m_rows and m_rowStart are indexed from the first used row.
    if (m_minRow > 0) {
        m_rows.remove(0, m_minRow);
        m_rowStart.remove(0, m_minRow);
    }
    m_rows.resize(m_maxRow - m_minRow + 1);
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        QVector<QVariant> &r = m_rows[i];
        // Each row is padded on the left to the first used column and then cut or padded to the
        // width: with minCol 2 and a row starting at 4, two nulls go in front; an empty row
        // becomes width nulls.
        if (!r.isEmpty() && m_rowStart[i] > m_minCol) r.insert(0, m_rowStart[i] - m_minCol, QVariant());
        r.resize(out.width);
    }
    out.rows = std::move(m_rows);
    // Reset so the same builder can collect another sheet.
    m_rows = {};
    m_rowStart = {};
    m_textChars = 0;
    m_minRow = m_maxRow = m_minCol = m_maxCol = -1;
    return out;
}

} // namespace Workbook
