// The 97-2003 workbook format: a BIFF8 "Workbook" stream (globals with fonts,
// formats, cell styles, the sheet list and the shared strings, then one
// worksheet) inside a compound file of 512-byte sectors.
#include "base/workbook/export_plan.h"

#include <QFile>
#include <QHash>
#include <cstring>

namespace Workbook::detail {

namespace {

[[noreturn]] void fail(ErrorKind k) { throw Error(k, errorMessage(k)); }

// Writes the low 16 bits of v low byte first, the little-endian order that both BIFF and the
// compound file use.
void put16(QByteArray &b, quint32 v)
{
    b.append(char(v & 0xff));
    b.append(char((v >> 8) & 0xff));
}
void put32(QByteArray &b, quint32 v)
{
    put16(b, v & 0xffff);
    put16(b, v >> 16);
}
// The double's IEEE bits are copied, not converted, and written low word first: the 8-byte layout
// a NUMBER record holds.
void putDouble(QByteArray &b, double v)
{
    quint64 bits;
    std::memcpy(&bits, &v, 8);
    put32(b, quint32(bits & 0xffffffffu));
    put32(b, quint32(bits >> 32));
}
void putUtf16(QByteArray &b, QStringView s)
{
    for (const QChar ch : s) put16(b, ch.unicode());
}

// Each record is its 16-bit type, its 16-bit body length and the body; the shared strings and the
// merged ranges are split over several records to keep each body within kMaxRecord.
void record(QByteArray &out, quint16 type, const QByteArray &body)
{
    put16(out, type);
    put16(out, quint32(body.size()));
    out += body;
}

// 1027 merged ranges take 2 + 1027 × 8 = 8218 bytes, within this bound.
constexpr int kMaxRecord = 8224;

QByteArray bof(quint16 kind)
{
    QByteArray b;
    put16(b, 0x0600); // BIFF8
    put16(b, kind);   // 0x0005 globals, 0x0010 worksheet
    put16(b, 0x0DBB); // build
    put16(b, 0x07CC); // year
    put32(b, 0);
    put32(b, 0x00000006);
    return b;
}

// FONT record; only fonts 0 (plain) and 1 (bold) are referred to, the name stored as UTF-16 after
// its character count in one byte.
QByteArray font(bool bold)
{
    QByteArray b;
    put16(b, 220);           // 11 pt in twips
    put16(b, 0);             // attributes
    put16(b, 0x7FFF);        // automatic colour
    put16(b, bold ? 700 : 400);
    put16(b, 0);             // no super/subscript
    b.append(char(0));       // no underline
    b.append(char(0));       // family
    b.append(char(134));     // GB2312 character set
    b.append(char(0));
    const QString name = QStringLiteral("宋体");
    b.append(char(name.size()));
    b.append(char(1));       // UTF-16
    putUtf16(b, name);
    return b;
}

// XF record of 20 bytes; style makes a style record, otherwise a cell record whose font, number
// format and alignment the caller chooses.
QByteArray xf(int fontIndex, int formatIndex, int align, bool style)
{
    QByteArray b;
    put16(b, quint32(fontIndex));
    put16(b, quint32(formatIndex));
    // locked; a style record has no parent (0xFFF), a cell record has style 0
    put16(b, style ? 0xFFF5 : 0x0001);
    b.append(char(0x20 | align)); // bottom, horizontal alignment
    b.append(char(0));            // rotation
    b.append(char(0));            // indent
    b.append(char(style ? 0x00 : 0xF8)); // attributes a cell record sets itself
    put32(b, 0);                  // borders
    put32(b, 0);                  // border colours, fill pattern
    put16(b, 0x20C0);             // fill colours: automatic
    return b;
}

// Centre is tested before right and left, so AlignHCenter | AlignLeft gives 2; justify or no
// horizontal flag gives 0, the general alignment.
int alignCode(Qt::Alignment a)
{
    const Qt::Alignment h = a & Qt::AlignHorizontal_Mask;
    if (h & Qt::AlignHCenter) return 2;
    if (h & Qt::AlignRight) return 3;
    if (h & Qt::AlignLeft) return 1;
    return 0;
}

// The compound file around one stream named "Workbook".
QByteArray compoundFile(QByteArray stream)
{
    constexpr quint32 kFree = 0xFFFFFFFF, kEnd = 0xFFFFFFFE, kFatSect = 0xFFFFFFFD, kDifSect = 0xFFFFFFFC;
    // Streams under 4096 bytes would belong in the mini stream; padding keeps
    // the file to ordinary sectors (readers stop at the last EOF record).
    if (stream.size() < 4096) stream.append(QByteArray(4096 - stream.size(), '\0'));
    // The directory records the size after the 4096-byte padding but before the sector padding:
    // 1000 bytes are recorded as 4096, 5000 bytes as 5000 in 10 sectors.
    const quint32 streamSize = quint32(stream.size());
    if (stream.size() % 512) stream.append(QByteArray(512 - stream.size() % 512, '\0'));
    const quint32 w = quint32(stream.size() / 512);
    // The FAT also maps its own and the DIF sectors, so its size is iterated to a fixed point: 128
    // stream sectors give a total of 130 and two FAT sectors, then 131, still two. Past 109 FAT
    // sectors the header's list is full and each DIF sector lists 127 more.
    quint32 fat = 1, dif = 0;
    for (;;) {
        const quint32 total = w + 1 + fat + dif;
        const quint32 needFat = (total + 127) / 128;
        const quint32 needDif = needFat > 109 ? (needFat - 109 + 126) / 127 : 0;
        if (needFat == fat && needDif == dif) break;
        fat = needFat;
        dif = needDif;
    }
    // Sectors: the stream from 0, one directory sector, the FAT, then the DIF; sector n lies at
    // file offset 512 × (n + 1), after the 512-byte header.
    const quint32 dirSector = w, fatStart = w + 1, difStart = w + 1 + fat;
    const quint32 total = w + 1 + fat + dif;

    QVector<quint32> table(int(fat * 128), kFree);
    // The stream is one contiguous chain, each sector pointing at the next and the last ending it;
    // the directory is a chain of one sector.
    for (quint32 i = 0; i < w; ++i) table[int(i)] = i + 1 < w ? i + 1 : kEnd;
    table[int(dirSector)] = kEnd;
    for (quint32 i = 0; i < fat; ++i) table[int(fatStart + i)] = kFatSect;
    for (quint32 i = 0; i < dif; ++i) table[int(difStart + i)] = kDifSect;
    Q_ASSERT(total <= fat * 128);

    QByteArray out;
    out.reserve(int(512 * (total + 1)));
    // header
    out.append("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    out.append(QByteArray(16, '\0'));
    put16(out, 0x003E);
    put16(out, 0x0003);
    put16(out, 0xFFFE);
    put16(out, 9);  // 512-byte sectors
    put16(out, 6);  // 64-byte mini sectors
    out.append(QByteArray(6, '\0'));
    put32(out, 0);  // directory sectors (version 3: 0)
    put32(out, fat);
    put32(out, dirSector);
    put32(out, 0);
    // 4096 is the mini stream cutoff, the same bound the padding above keeps the stream at or
    // over.
    put32(out, 4096);
    put32(out, kEnd); // no mini FAT
    put32(out, 0);
    put32(out, dif ? difStart : kEnd);
    put32(out, dif);
    // The header lists the first 109 FAT sectors; the rest are listed by the DIF chain written at
    // the end.
    for (quint32 i = 0; i < 109; ++i) put32(out, i < fat ? fatStart + i : kFree);

    out += stream;

    // directory: root, Workbook, two unused entries
    auto entry = [&](const QString &name, int type, quint32 child, quint32 start, quint32 size) {
        // Each entry is 128 bytes: the UTF-16 name in 64 bytes, its byte length with the
        // terminator ("Workbook" gives 18), type, colour, siblings, child, 36 zero bytes, start
        // sector, size and a zero word, so four entries fill the directory sector.
        QByteArray e;
        putUtf16(e, name);
        e.append(QByteArray(64 - e.size(), '\0'));
        put16(e, name.isEmpty() ? 0 : quint32(2 * (name.size() + 1)));
        e.append(char(type));
        e.append(char(type ? 1 : 0)); // black
        put32(e, kFree);               // left sibling
        put32(e, kFree);               // right sibling
        put32(e, child);
        e.append(QByteArray(16 + 4 + 8 + 8, '\0')); // class id, state, times
        put32(e, start);
        put32(e, size);
        put32(e, 0);
        out += e;
    };
    // The root (type 5) has no stream and the Workbook entry, index 1, as its child.
    entry(QStringLiteral("Root Entry"), 5, 1, kEnd, 0);
    entry(QStringLiteral("Workbook"), 2, kFree, 0, streamSize);
    entry(QString(), 0, kFree, 0, 0);
    entry(QString(), 0, kFree, 0, 0);

    // The FAT follows the directory; each DIF sector then holds 127 further FAT sector numbers and
    // the next DIF sector, or kEnd on the last.
    for (quint32 v : table) put32(out, v);
    for (quint32 i = 0; i < dif; ++i) {
        for (quint32 k = 0; k < 127; ++k) {
            const quint32 n = 109 + i * 127 + k;
            put32(out, n < fat ? fatStart + n : kFree);
        }
        put32(out, i + 1 < dif ? difStart + i + 1 : kEnd);
    }
    return out;
}

} // namespace

// Builds the worksheet first, gathering the shared strings and the XFs its cells need, then the
// globals, whose BOUNDSHEET offset is patched once their length is final; the two are joined and
// wrapped in a compound file.
void writeXls(const QString &path, const ExportGrid &g, const Plan &plan)
{
    // Number formats: built-in where one fits, else our own from 164 on.
    QHash<QString, int> formats{{QString(), 0}, {QStringLiteral("0"), 1}, {QStringLiteral("0.00"), 2},
                                {QStringLiteral("#,##0"), 3}, {QStringLiteral("#,##0.00"), 4}};
    // Codes beyond the five built-ins get ids from 164 in first-use order: "0.000" then "0.0" give
    // 164 and 165, each written as a FORMAT record in the globals.
    QVector<QPair<int, QString>> customFormats;
    auto formatIndex = [&](const QString &code) {
        auto it = formats.constFind(code);
        if (it != formats.constEnd()) return *it;
        const int id = 164 + int(customFormats.size());
        customFormats.append({id, code});
        formats.insert(code, id);
        return id;
    };
    // Cell styles: 0-14 style records, 15 the default cell style, ours from 16.
    QVector<QByteArray> cellXfs;
    // One XF per distinct bold, format id and alignment, so alike columns share one; cell records
    // name these indexes, so the globals must write the fixed XFs before cellXfs in this order.
    QHash<QString, int> xfIndex;
    auto xfFor = [&](bool bold, const QString &code, int align) {
        const int fmt = formatIndex(code);
        const QString key = QStringLiteral("%1/%2/%3").arg(bold).arg(fmt).arg(align);
        auto it = xfIndex.constFind(key);
        if (it != xfIndex.constEnd()) return *it;
        const int idx = 16 + int(cellXfs.size());
        cellXfs.append(xf(bold ? 1 : 0, fmt, align, false));
        xfIndex.insert(key, idx);
        return idx;
    };
    struct ColXf { int head, body, foot; };
    QVector<ColXf> colXf;
    // Per column: a bold caption XF with the general format, a body XF with the column's number
    // format, and a bold footer XF using the footer format when there is one.
    for (const ColumnPlan &cp : plan.cols) {
        const int a = alignCode(cp.col->alignment);
        colXf.append({xfFor(true, QString(), a), xfFor(false, cp.numFormat, a),
                      xfFor(true, cp.footFormat.isEmpty() ? cp.numFormat : cp.footFormat, a)});
    }
    // Band captions are bold and centred (code 2); with no bands the value is never used.
    const int bandXf = plan.bands.isEmpty() ? 0 : xfFor(true, QString(), 2);

    // The worksheet, collecting the shared strings as it goes.
    QVector<QString> strings;
    QHash<QString, quint32> stringIndex;
    // Counts every LABELSST written while strings holds each text once; the SST header carries
    // both.
    quint32 stringRefs = 0;
    QByteArray sheet;
    record(sheet, 0x0809, bof(0x0010));
    {
        QByteArray dim;
        put32(dim, 0);
        put32(dim, quint32(plan.sheetRows));
        put16(dim, 0);
        put16(dim, quint32(plan.cols.size()));
        put16(dim, 0);
        record(sheet, 0x0200, dim);
    }
    for (int c = 0; c < plan.cols.size(); ++c) {
        // COLINFO: the width in 1/256 of a character, capped at 255 characters (65280), with the
        // default cell XF 15.
        QByteArray ci;
        put16(ci, quint32(c));
        put16(ci, quint32(c));
        put16(ci, quint32(std::min(255.0, plan.cols[c].width) * 256));
        put16(ci, 15);
        put16(ci, 0);
        put16(ci, 0);
        record(sheet, 0x007D, ci);
    }
    auto put = [&](int r, int c, const CellOut &cell, int xfi) {
        // Each cell record starts with row, column and XF; an Empty cell and a text that
        // storedText leaves empty write no record, so the cell stays blank.
        QByteArray b;
        put16(b, quint32(r));
        put16(b, quint32(c));
        put16(b, quint32(xfi));
        switch (cell.type) {
        case CellOut::Text: {
            const QString s = storedText(cell.text);
            if (s.isEmpty()) break;
            auto it = stringIndex.constFind(s);
            quint32 idx;
            if (it == stringIndex.constEnd()) {
                idx = quint32(strings.size());
                strings.append(s);
                stringIndex.insert(s, idx);
            } else {
                idx = *it;
            }
            ++stringRefs;
            put32(b, idx);
            record(sheet, 0x00FD, b); // LABELSST
            break;
        }
        case CellOut::Number:
            putDouble(b, cell.num);
            record(sheet, 0x0203, b); // NUMBER
            break;
        case CellOut::Bool:
            b.append(char(cell.num != 0 ? 1 : 0));
            b.append(char(0));
            record(sheet, 0x0205, b); // BOOLERR
            break;
        case CellOut::Empty: break;
        }
    };
    // The band row: the caption in the run's first cell, blanks styled alike
    // under the rest of the run (merged below).
    for (const Plan::Band &b : plan.bands) {
        CellOut t;
        t.type = CellOut::Text;
        t.text = b.caption;
        put(0, b.first, t, bandXf);
        for (int c = b.first + 1; c <= b.last; ++c) {
            QByteArray blank;
            put16(blank, 0);
            put16(blank, quint32(c));
            put16(blank, quint32(bandXf));
            record(sheet, 0x0201, blank); // BLANK
        }
    }
    // The caption row is the last head row, under band row 0 when there is one; data rows start at
    // headRows and the footer follows the last of them.
    const int head = plan.headRows - 1;
    for (int c = 0; c < plan.cols.size(); ++c) {
        CellOut h;
        h.type = plan.cols[c].col->caption.isEmpty() ? CellOut::Empty : CellOut::Text;
        h.text = plan.cols[c].col->caption;
        put(head, c, h, colXf[c].head);
    }
    for (int r = 0; r < g.rowCount; ++r)
        for (int c = 0; c < plan.cols.size(); ++c)
            put(r + plan.headRows, c, cellFor(plan.cols[c], g.value(r, plan.cols[c].index)), colXf[c].body);
    if (plan.hasFooter)
        for (int c = 0; c < plan.cols.size(); ++c)
            put(g.rowCount + plan.headRows, c, footerFor(plan.cols[c]), colXf[c].foot);
    {
        QByteArray w2;
        put16(w2, 0x06B6); // grid lines, headers, zeros, selected, active
        put16(w2, 0);
        put16(w2, 0);
        put32(w2, 64);
        put16(w2, 0);
        put16(w2, 0);
        put32(w2, 0);
        record(sheet, 0x023E, w2);
    }
    {
        // Only bands over two or more columns are merged, each as row 0 from first to last column;
        // 2500 ranges would give records of 1027, 1027 and 446.
        QVector<const Plan::Band *> merged;
        for (const Plan::Band &b : plan.bands)
            if (b.last > b.first) merged << &b;
        // At most 1027 ranges a record.
        for (qsizetype at = 0; at < merged.size(); at += 1027) {
            const qsizetype n = std::min<qsizetype>(1027, merged.size() - at);
            QByteArray m;
            put16(m, quint32(n));
            for (qsizetype i = at; i < at + n; ++i) {
                put16(m, 0);
                put16(m, 0);
                put16(m, quint32(merged[i]->first));
                put16(m, quint32(merged[i]->last));
            }
            record(sheet, 0x00E5, m); // MERGEDCELLS
        }
    }
    record(sheet, 0x000A, {});

    // The workbook globals.
    QByteArray wb;
    record(wb, 0x0809, bof(0x0005));
    {
        QByteArray b;
        put16(b, 1200); // UTF-16
        record(wb, 0x0042, b);
    }
    {
        QByteArray b;
        put16(b, 0); put16(b, 0); put16(b, 0x3A5C); put16(b, 0x2328);
        put16(b, 0x0038); put16(b, 0); put16(b, 0); put16(b, 1); put16(b, 0x0258);
        record(wb, 0x003D, b); // WINDOW1
    }
    {
        QByteArray b;
        put16(b, 0);
        record(wb, 0x0022, b); // 1900 date system
    }
    // fonts 0-3 (font 4 is never used by BIFF readers), 0 plain, 1 bold
    for (int i = 0; i < 4; ++i) record(wb, 0x0031, font(i == 1));
    for (const auto &f : customFormats) {
        QByteArray b;
        put16(b, quint32(f.first));
        put16(b, quint32(f.second.size()));
        b.append(char(1));
        putUtf16(b, f.second);
        record(wb, 0x041E, b);
    }
    for (int i = 0; i < 15; ++i) record(wb, 0x00E0, xf(0, 0, 0, true));
    record(wb, 0x00E0, xf(0, 0, 0, false));
    for (const QByteArray &x : cellXfs) record(wb, 0x00E0, x);
    {
        QByteArray b;
        put16(b, 0x8000); // built-in style "Normal" on style record 0
        b.append(char(0));
        b.append(char(0xFF));
        record(wb, 0x0293, b);
    }
    // Where the BOUNDSHEET record starts; its body, and the offset placeholder with it, begin 4
    // bytes later past the record header.
    const qsizetype boundSheetAt = wb.size();
    {
        QByteArray b;
        put32(b, 0); // stream offset of the sheet, set below
        b.append(char(0));
        b.append(char(0));
        b.append(char(plan.sheetName.size()));
        b.append(char(1));
        putUtf16(b, plan.sheetName);
        record(wb, 0x0085, b);
    }
    // Shared strings, continued over CONTINUE records; a string's characters
    // may be split, each continuation starting with its encoding flag.
    // every dsst-th string: stream position, offset in its record (at most 128 buckets)
    const int dsst = std::max<int>(8, int((strings.size() + 127) / 128));
    QVector<QPair<quint32, quint16>> buckets;
    {
        QByteArray cur;
        quint16 curType = 0x00FC;
        put32(cur, stringRefs);
        put32(cur, quint32(strings.size()));
        auto flush = [&] {
            record(wb, curType, cur);
            cur.clear();
            curType = 0x003C;
        };
        for (int i = 0; i < strings.size(); ++i) {
            const QString &s = strings[i];
            // A string's 3-byte header and its first character need 5 bytes; when they would not
            // fit, a CONTINUE record begins before the header.
            if (cur.size() + 5 > kMaxRecord) flush();
            // Taken before the string is written: its stream offset is wb's end plus the 4-byte
            // record header plus what cur holds.
            if (i % dsst == 0) buckets.append({quint32(wb.size() + 4 + cur.size()), quint16(4 + cur.size())});
            put16(cur, quint32(s.size()));
            cur.append(char(1));
            qsizetype at = 0;
            while (at < s.size()) {
                // Characters that still fit, 2 bytes each; a fresh CONTINUE starts with its flag
                // byte, leaving (8224 - 1) / 2 = 4111 characters.
                qsizetype room = (kMaxRecord - cur.size()) / 2;
                if (room <= 0) {
                    flush();
                    cur.append(char(1));
                    room = (kMaxRecord - 1) / 2;
                }
                const qsizetype n = std::min(room, s.size() - at);
                putUtf16(cur, QStringView(s).mid(at, n));
                at += n;
            }
        }
        // The last record is always written, so with no strings the SST still holds both counts as
        // 0.
        flush();
    }
    {
        QByteArray b;
        put16(b, quint32(dsst));
        for (const auto &bk : buckets) {
            put32(b, bk.first);
            put16(b, bk.second);
            put16(b, 0);
        }
        record(wb, 0x00FF, b);
    }
    record(wb, 0x000A, {});

    // The sheet follows the globals.
    const quint32 sheetPos = quint32(wb.size());
    for (int i = 0; i < 4; ++i) wb[boundSheetAt + 4 + i] = char((sheetPos >> (8 * i)) & 0xff);
    wb += sheet;
    sheet.clear();

    const QByteArray file = compoundFile(std::move(wb));
    QFile f(path);
    // A failed open, a short write or a failed flush closes the file and throws WriteFailed.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(file) != file.size() || !f.flush()) {
        f.close();
        fail(ErrorKind::WriteFailed);
    }
    f.close();
}

} // namespace Workbook::detail
