// Reading a 50,000-row, 20-column first sheet (shared strings, numbers,
// dates), as a product import does; and exporting a grid of that size.
#include "base/workbook/workbook.h"
#include "base/workbook/workbook_writer.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include "base/workbook/xlsx_reader.h"
#include "base/workbook/zip_reader.h"
#include "tests/base/zip_maker.h"

#include <malloc.h>
#include <xlsxwriter.h>

namespace {

constexpr int kRows = 50000;
constexpr int kCols = 20;

// Static so that the sample and the export files share one directory, which stays until the
// process exits.
QTemporaryDir &tmp()
{
    static QTemporaryDir d;
    return d;
}

// Written once with libxlsxwriter in its ordinary mode (shared strings).
QString sampleFile()
{
    // Cached across calls: the first call writes the file, and later calls reuse the same path
    // without writing again.
    static QString path;
    if (!path.isEmpty()) return path;
    path = tmp().filePath("products.xlsx");
    lxw_workbook *wb = workbook_new(QFile::encodeName(path).constData());
    lxw_worksheet *ws = workbook_add_worksheet(wb, "商品资料");
    lxw_format *date = workbook_add_format(wb);
    format_set_num_format(date, "yyyy-mm-dd");
    // Row 0 holds the captions and rows 1 to kRows hold the data, so a reader should see kRows + 1
    // rows.
    for (int c = 0; c < kCols; ++c) worksheet_write_string(ws, 0, lxw_col_t(c), QStringLiteral("字段%1").arg(c).toUtf8().constData(), nullptr);
    for (int r = 1; r <= kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            // The column kind cycles every five columns. For example, r=3 and c=5 gives "00000026"
            // as a zero-padded code. Column 1 repeats a name every 997 rows, so shared strings are
            // reused. Kind 3 is a number with the date format, between 45000 and 47999. Other
            // kinds are plain numbers.
            switch (c % 5) {
            case 0: worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c), QStringLiteral("%1").arg(r * 7 + c, 8, 10, QLatin1Char('0')).toUtf8().constData(), nullptr); break;
            case 1: worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c), QStringLiteral("医用器械名称%1").arg(r % 997).toUtf8().constData(), nullptr); break;
            case 2: worksheet_write_number(ws, lxw_row_t(r), lxw_col_t(c), r * 1.25 + c, nullptr); break;
            case 3: worksheet_write_number(ws, lxw_row_t(r), lxw_col_t(c), 45000 + r % 3000, date); break;
            default: worksheet_write_number(ws, lxw_row_t(r), lxw_col_t(c), r % 100, nullptr); break;
            }
        }
    }
    // The file is written here, so nothing exists on disk until the workbook is closed.
    workbook_close(wb);
    return path;
}

// Heap in use (glibc), in KiB.
long heapKb()
{
    // Adds bytes in use in the arena and bytes in mmapped blocks. This counts only glibc-allocated
    // memory.
    const struct mallinfo2 m = mallinfo2();
    return long((m.uordblks + m.hblkhd) / 1024);
}

// Unpacked size of the sheet and shared-string parts.
double unpackedKb(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    Workbook::ZipReader zip(f.readAll(), 1LL << 30);
    double kb = 0;
    // Only the worksheet parts and the shared-string part are summed; styles and other parts are
    // left out.
    for (const auto &e : zip.entries())
        if (e.name.startsWith(QLatin1String("xl/worksheets/")) || e.name.endsWith(QLatin1String("sharedStrings.xml")))
            kb += double(e.size) / 1024.0;
    return kb;
}

void BM_ReadXlsx50kx20(benchmark::State &state)
{
    const QString path = sampleFile();
    long held = 0;
    for (auto _ : state) {
        // Taken before opening, and compared after the read while the reader and the rows are
        // still alive. The largest growth over the iterations is kept.
        const long before = heapKb();
        auto reader = Workbook::openWorkbook(path);
        Workbook::SheetData s = reader->readSheet(0);
        // Expects the header plus 50,000 rows, and 20 columns.
        if (s.rows.size() != kRows + 1 || s.width != kCols) state.SkipWithError("wrong size");
        held = std::max(held, heapKb() - before);
        benchmark::DoNotOptimize(s);
    }
    // Computed once after the loop, so re-reading and unpacking the file is not timed.
    state.counters["file_kb"] = double(QFileInfo(path).size()) / 1024.0;
    state.counters["unpacked_kb"] = unpackedKb(path);
    // memory held by the reader and the rows read, while both are alive
    state.counters["held_kb"] = double(held);
}
BENCHMARK(BM_ReadXlsx50kx20)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ExportGrid50kx20(benchmark::State &state)
{
    // Argument 0 writes export.xlsx and argument 1 writes export.xls; it only chooses the file
    // name.
    const bool xls = state.range(0) == 1;
    Workbook::ExportGrid g;
    for (int c = 0; c < kCols; ++c) {
        Workbook::ExportColumn col;
        col.caption = QStringLiteral("字段%1").arg(c);
        col.kind = c % 5 == 2 ? Workbook::ExportColumn::Kind::Number : Workbook::ExportColumn::Kind::Text;
        col.decimals = 2;
        g.columns << col;
    }
    g.rowCount = kRows;
    // Cells are made on demand. For example, r=3 and c=2 gives 3.75, and r=5001 and c=0 gives
    // "值1", so text repeats every 5,000 rows.
    g.value = [](int r, int c) -> QVariant {
        if (c % 5 == 2) return r * 1.25;
        return QStringLiteral("值%1").arg(r % 5000 + c);
    };
    const QString path = tmp().filePath(xls ? "export.xls" : "export.xlsx");
    // Each iteration overwrites the same file.
    for (auto _ : state) Workbook::exportGrid(path, g);
}
BENCHMARK(BM_ExportGrid50kx20)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

// A sheet whose cells stand at the far right columns, with a style sheet of
// a megabyte-long number format used by a thousand styles: reading it stays
// well under two seconds.
void BM_ReadFarColumnsAndHugeStyles(benchmark::State &state)
{
    // One cell per row, in column XFD on odd rows and XFC on even rows, holding the row number.
    QByteArray farRows;
    for (int r = 1; r <= 2000; ++r)
        farRows += "<row r=\"" + QByteArray::number(r) + "\"><c r=\"XF" + QByteArray(r % 2 ? "D" : "C") + QByteArray::number(r) +
                   "\"><v>" + QByteArray::number(r) + "</v></c></row>";
    // One number format of 1,048,576 zeros, referenced by each of 1,000 cell styles.
    const QByteArray styles = "<numFmts><numFmt numFmtId=\"164\" formatCode=\"" + QByteArray("0").repeated(1 << 20) +
                              "\"/></numFmts><cellXfs>" + QByteArray("<xf numFmtId=\"164\"/>").repeated(1000) + "</cellXfs>";
    const QByteArray file = makeZip(workbookParts(farRows, {}, styles));
    for (auto _ : state) {
        // Reads from the bytes in memory, so no disk access is timed, but parsing the styles is
        // timed on every iteration.
        Workbook::XlsxReader r(file, {});
        benchmark::DoNotOptimize(r.readSheet(0).rows.size());
    }
}
BENCHMARK(BM_ReadFarColumnsAndHugeStyles)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
