#pragma once
// Reading workbooks (.xlsx and .xls) into a plain grid of cell texts.
//
// A cell comes out as the text the user saw in it: numbers in plain decimal
// without a trailing ".0" (at most 15 significant digits), dates as
// "yyyy-MM-dd" (with " hh:mm:ss" when a date-time holds a time of day), times
// as "hh:mm:ss", booleans as "TRUE"/"FALSE", errors as their code ("#N/A").
// An empty cell is a null QVariant; every other cell a QString.
//
// The format is told by the file's content, not by its name. A file that is
// not a workbook, is damaged, is protected by a password, has no worksheet or
// is too large raises Workbook::Error with a message in the program's words;
// nothing is returned half-read.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>
#include <stdexcept>

namespace Workbook {

enum class ErrorKind { NotFound, NotWorkbook, Corrupt, Encrypted, NoSheet, TooLarge, WriteFailed, TooManyRows, BadText };

class Error : public std::runtime_error {
public:
    Error(ErrorKind kind, const QString &message);
    ErrorKind kind() const { return m_kind; }
    QString message() const { return m_message; }

private:
    ErrorKind m_kind;
    QString m_message;
};

// The messages of Error, by kind.
QString errorMessage(ErrorKind kind);

// Bounds that keep a hostile or runaway file from exhausting memory.
struct Limits {
    qint64 maxCells = 6'000'000;          // rows x columns of the grid read
    qint64 maxPartBytes = 1024LL << 20;   // unpacked size of one part of an .xlsx
    qint64 maxFileBytes = 512LL << 20;    // size of the file itself
    // Characters of text handed out over all cells of a sheet: a shared
    // string counts at every cell that uses it.
    qint64 maxTextChars = 256LL << 20;
};

// The used range of a sheet: from the first row and column holding a value to
// the last. Every row has `width` cells.
struct SheetData {
    QVector<QVector<QVariant>> rows;
    int width = 0;
    // Position of the grid's top-left cell in the sheet (0-based).
    int firstRow = 0;
    int firstColumn = 0;
};

enum class Format { Unknown, Xlsx, Xls, EncryptedPackage };
// Tells the format from the first bytes of a file.
Format sniff(const QByteArray &head);

class Reader {
public:
    virtual ~Reader() = default;
    // Worksheet names in workbook order (chart sheets are not listed).
    virtual QStringList sheetNames() = 0;
    virtual SheetData readSheet(int index) = 0;
};

// Opens a workbook file of either format. Throws Error.
std::unique_ptr<Reader> openWorkbook(const QString &path, const Limits &limits = {});

// A formula cell the file holds without its result (a sheet written by a
// script and never opened in a spreadsheet program): its value is unknown,
// so it reads neither as empty nor as 0 but as this marker, a QByteArray
// holding "=" and the formula. An import fails such a row with
// kNoFormulaResult, as it fails a text in a number cell.
inline const QString kNoFormulaResult = QStringLiteral("公式没有计算结果");
bool isNoFormulaResult(const QVariant &cell);

// Text of a number as a cell shows it in the General format; a cell holding
// a value that is not finite reads "NaN", "Inf" or "-Inf", which the imports
// refuse (impossibleNumberText in base/numbers.h), never "0".
QString numberText(double v);
// Text of a date serial number: "yyyy-MM-dd", plus " hh:mm:ss" when withTime
// and the serial has a time of day; timeOnly gives "hh:mm:ss". Serials
// outside the calendar come out as numbers.
QString serialText(double serial, bool date1904, bool withTime, bool timeOnly = false);

// Collects the cells of one sheet in any order and trims them to the used range.
class SheetBuilder {
public:
    explicit SheetBuilder(const Limits &limits) : m_limits(limits) {}
    // Sets a cell; an empty text is no value. Throws Error(TooLarge).
    void set(int row, int col, const QString &text);
    // A formula cell without its result (isNoFormulaResult).
    void setNoResult(int row, int col, const QByteArray &formula);
    SheetData take();

private:
    void place(int row, int col, const QVariant &value, qint64 chars);
    Limits m_limits;
    // By sheet row: the cells from the row's own first column on (held that
    // way so a row far to the right costs only its used width).
    QVector<QVector<QVariant>> m_rows;
    QVector<int> m_rowStart;
    qint64 m_textChars = 0;
    int m_minRow = -1, m_maxRow = -1, m_minCol = -1, m_maxCol = -1;
};

} // namespace Workbook
