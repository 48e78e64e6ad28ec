// libFuzzer target of the .xlsx reader: any bytes must give sheets or a
// Workbook::Error, never a crash, a hang or unbounded memory.
//
// An input starting with "PK" is a whole package; any other is the XML of a
// sheet and its shared strings (split at the first NUL byte), packed here with
// valid checksums so that the fuzzer reaches the XML readers.
#include "base/workbook/xlsx_reader.h"

#include <zlib.h>
#include <cstddef>
#include <cstdint>

namespace {

void put16(QByteArray &b, quint32 v) { b.append(char(v & 0xff)).append(char((v >> 8) & 0xff)); }
void put32(QByteArray &b, quint32 v) { put16(b, v & 0xffff); put16(b, v >> 16); }

// A package of stored (uncompressed) members.
QByteArray storedZip(const QList<QPair<QByteArray, QByteArray>> &parts)
{
    QByteArray out, cd;
    for (const auto &p : parts) {
        const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef *>(p.second.constData()), uInt(p.second.size())));
        const quint32 offset = quint32(out.size());
        put32(out, 0x04034b50); put16(out, 20); put16(out, 0); put16(out, 0); put32(out, 0);
        put32(out, crc); put32(out, quint32(p.second.size())); put32(out, quint32(p.second.size()));
        put16(out, quint32(p.first.size())); put16(out, 0);
        out += p.first + p.second;
        put32(cd, 0x02014b50); put16(cd, 20); put16(cd, 20); put16(cd, 0); put16(cd, 0); put32(cd, 0);
        put32(cd, crc); put32(cd, quint32(p.second.size())); put32(cd, quint32(p.second.size()));
        put16(cd, quint32(p.first.size())); put16(cd, 0); put16(cd, 0); put16(cd, 0); put16(cd, 0); put32(cd, 0);
        put32(cd, offset);
        cd += p.first;
    }
    const quint32 cdOffset = quint32(out.size());
    out += cd;
    put32(out, 0x06054b50); put16(out, 0); put16(out, 0); put16(out, quint32(parts.size())); put16(out, quint32(parts.size()));
    put32(out, quint32(cd.size())); put32(out, cdOffset); put16(out, 0);
    return out;
}

QByteArray packageAround(const QByteArray &sheet, const QByteArray &shared)
{
    const QByteArray rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    return storedZip({
        {"xl/workbook.xml", "<workbook xmlns:r=\"r\"><workbookPr date1904=\"0\"/><sheets><sheet name=\"S\" r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels", "<Relationships><Relationship Id=\"rId1\" Type=\"" + rel + "worksheet\" Target=\"s.xml\"/>"
                                       "<Relationship Id=\"rId2\" Type=\"" + rel + "sharedStrings\" Target=\"ss.xml\"/>"
                                       "<Relationship Id=\"rId3\" Type=\"" + rel + "styles\" Target=\"st.xml\"/></Relationships>"},
        {"xl/st.xml", "<styleSheet><numFmts><numFmt numFmtId=\"164\" formatCode=\"yyyy-mm-dd\"/></numFmts>"
                      "<cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"164\"/><xf numFmtId=\"21\"/></cellXfs></styleSheet>"},
        {"xl/s.xml", sheet},
        {"xl/ss.xml", shared},
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Workbook::Limits limits;
    limits.maxCells = 200000;
    limits.maxPartBytes = 16 << 20;
    const QByteArray rest(reinterpret_cast<const char *>(data), qsizetype(size));
    QByteArray input = rest;
    if (!rest.startsWith("PK")) {
        const qsizetype nul = rest.indexOf('\0');
        input = packageAround(nul < 0 ? rest : rest.left(nul), nul < 0 ? QByteArray("<sst/>") : rest.mid(nul + 1));
    }
    try {
        Workbook::XlsxReader reader(input, limits);
        const QStringList names = reader.sheetNames();
        for (int i = 0; i < names.size() && i < 4; ++i) reader.readSheet(i);
    } catch (const Workbook::Error &) {
    }
    return 0;
}
