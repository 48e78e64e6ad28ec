/*
 * Reads a workbook as a set of tables. The reader is opened lazily by connect on the first call
 * that needs it. Each sheet is turned into a ResultSet once and cached by its sheet index until
 * close or setPath. select accepts only a narrow "select * from [sheet]" form.
 */
#include "books/excel_conn.h"
#include "base/workbook/workbook.h"

#include <QRegularExpression>

ExcelConnection::ExcelConnection() = default;
ExcelConnection::~ExcelConnection() = default;

void ExcelConnection::setPath(const QString &path)
{
    // Closing first drops the reader and the cached sheets, so the next call opens the new
    // workbook.
    close();
    m_path = path;
}

void ExcelConnection::close()
{
    m_reader.reset();
    m_sheets.clear();
}

void ExcelConnection::connect()
{
    if (!m_reader) m_reader = Workbook::openWorkbook(m_path);
}

QStringList ExcelConnection::tableNames()
{
    connect();
    return m_reader->sheetNames();
}

ResultSet ExcelConnection::select(const QString &sql)
{
    static const QRegularExpression re(
        QStringLiteral("^\\s*select\\s+\\*\\s+from\\s+\\[([^\\]]*)\\]\\s*(?:where\\s+(.*?))?\\s*;?\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = re.match(sql);
    // Spaces are stripped, so "1 > 2" is accepted the same as "1>2".
    const QString where = m.captured(2).remove(QLatin1Char(' '));
    if (!m.hasMatch() || !(where.isEmpty() || where == QLatin1String("1>2") || where == QLatin1String("1=0")))
        throw SqlError(1, 1, QStringLiteral("不支持的Excel查询：") + sql, sql);

    connect();
    const QStringList names = m_reader->sheetNames();
    QString table = m.captured(1);
    int index = int(names.indexOf(table));
    // A name like [Sheet1$] falls back to the sheet Sheet1 when no sheet is named with the dollar
    // sign.
    if (index < 0 && table.endsWith(QLatin1Char('$'))) index = int(names.indexOf(table.chopped(1)));
    if (index < 0) throw Workbook::Error(Workbook::ErrorKind::NoSheet, Workbook::errorMessage(Workbook::ErrorKind::NoSheet));

    auto it = m_sheets.find(index);
    if (it == m_sheets.end()) {
        Workbook::SheetData sheet = m_reader->readSheet(index);
        ResultSet rs;
        if (!sheet.rows.isEmpty()) {
            const QVector<QVariant> &head = sheet.rows.first();
            for (int c = 0; c < sheet.width; ++c) {
                const QString caption = head[c].toString();
                // For example, an uncaptioned third column is named F3.
                rs.columns << (caption.isEmpty() ? QStringLiteral("F%1").arg(c + 1) : caption);
                // The name made up for a column without a caption is told by its empty type.
                rs.declTypes << (caption.isEmpty() ? QByteArray() : QByteArrayLiteral("text"));
            }
            // The caption row becomes column names only and is not returned as a record.
            sheet.rows.removeFirst();
            rs.rows = std::move(sheet.rows);
        }
        it = m_sheets.insert(index, rs);
    }
    // Even a "where 1>2" query reads and caches the whole sheet, then returns only its column
    // names and types.
    if (!where.isEmpty()) {
        ResultSet headers;
        headers.columns = it->columns;
        headers.declTypes = it->declTypes;
        return headers;
    }
    return *it;
}
