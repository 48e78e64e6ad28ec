/*
 * Opens a .xls file through freexl, turns each freexl failure into an ErrorKind, and keeps the
 * handle and the sheet names for later calls. readSheet selects one worksheet on that handle,
 * reads every cell of its declared rectangle as text and passes it to a SheetBuilder, whose take()
 * gives the result. Sheets are chosen by index into the names listed at construction.
 */
#include "base/workbook/xls_reader.h"

#include <QFile>
#include <freexl.h>

namespace Workbook {

namespace {
[[noreturn]] void fail(ErrorKind k) { throw Error(k, errorMessage(k)); }
} // namespace

XlsReader::XlsReader(const QString &path, const Limits &limits) : m_limits(limits)
{
    const int rc = freexl_open(QFile::encodeName(path).constData(), &m_handle);
    // A handle returned with an error code is closed here, so a failed open leaves m_handle null
    // for the destructor.
    if (rc != FREEXL_OK || !m_handle) {
        if (m_handle) freexl_close(m_handle);
        m_handle = nullptr;
        if (rc == FREEXL_FILE_NOT_FOUND) fail(ErrorKind::NotFound);
        // freexl also refuses without a handle and without an error code when
        // it cannot make sense of the records; a password was caught before.
        if (rc == FREEXL_OK) fail(ErrorKind::Corrupt);
        if (rc == FREEXL_INSUFFICIENT_MEMORY) fail(ErrorKind::TooLarge);
        if (rc == FREEXL_INVALID_CFBF_HEADER || rc == FREEXL_BIFF_WORKBOOK_NOT_FOUND) fail(ErrorKind::NotWorkbook);
        fail(ErrorKind::Corrupt);
    }
    unsigned int info = 0;
    if (freexl_get_info(m_handle, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info == FREEXL_BIFF_OBFUSCATED)
        fail(ErrorKind::Encrypted);
    unsigned int count = 0;
    if (freexl_get_info(m_handle, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK) fail(ErrorKind::Corrupt);
    // The index is narrowed to unsigned short for freexl, so at most 65535 names are read.
    for (unsigned int i = 0; i < count && i < 0xFFFF; ++i) {
        const char *name = nullptr;
        if (freexl_get_worksheet_name(m_handle, static_cast<unsigned short>(i), &name) != FREEXL_OK) fail(ErrorKind::Corrupt);
        m_names << QString::fromUtf8(name ? name : "");
    }
    if (m_names.isEmpty()) fail(ErrorKind::NoSheet);
}

XlsReader::~XlsReader()
{
    if (m_handle) freexl_close(m_handle);
}

QStringList XlsReader::sheetNames() { return m_names; }

SheetData XlsReader::readSheet(int index)
{
    if (index < 0 || index >= m_names.size()) fail(ErrorKind::NoSheet);
    if (freexl_select_active_worksheet(m_handle, static_cast<unsigned short>(index)) != FREEXL_OK)
        fail(ErrorKind::Corrupt);
    unsigned int rows = 0;
    unsigned short cols = 0;
    if (freexl_worksheet_dimensions(m_handle, &rows, &cols) != FREEXL_OK) fail(ErrorKind::Corrupt);
    // A sheet whose declared area is over four times maxCells is refused before any cell is read:
    // with maxCells 1000000, a 5000 by 1000 sheet (5000000) fails.
    if (qint64(rows) * qint64(cols) > m_limits.maxCells * 4) fail(ErrorKind::TooLarge);

    SheetBuilder grid(m_limits);
    for (unsigned int r = 0; r < rows; ++r) {
        for (unsigned short c = 0; c < cols; ++c) {
            FreeXL_CellValue v;
            if (freexl_get_cell_value(m_handle, r, c, &v) != FREEXL_OK) fail(ErrorKind::Corrupt);
            QString text;
            switch (v.type) {
            case FREEXL_CELL_INT: text = QString::number(v.value.int_value); break;
            case FREEXL_CELL_DOUBLE: text = numberText(v.value.double_value); break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_TIME:
                text = QString::fromUtf8(v.value.text_value ? v.value.text_value : "");
                break;
            case FREEXL_CELL_DATETIME:
                text = QString::fromUtf8(v.value.text_value ? v.value.text_value : "");
                // A date-time at midnight keeps only its date, the 9 characters of " 00:00:00"
                // being cut.
                if (text.endsWith(QLatin1String(" 00:00:00"))) text.chop(9);
                break;
            // Empty and other cell types leave the text empty, and that empty text is still passed
            // to the builder.
            default: break;
            }
            grid.set(int(r), int(c), text);
        }
    }
    return grid.take();
}

} // namespace Workbook
