/*
 * Builds zip archives in memory from a list of named parts. Each part is raw-deflated and written
 * as a local header followed by its data, while a matching central directory record collects in a
 * second buffer. That buffer is appended after all entries and closed with the end record. The
 * flags and claimed size of a part go verbatim into both of its headers. workbookParts assembles
 * the smallest part list for one sheet, which is passed to makeZip.
 */
#pragma once
// Builds small zip packages in memory for workbook tests: hand-written parts
// that a spreadsheet program would not produce, and damaged packages.
#include <QByteArray>
#include <QString>
#include <QVector>
#include <zlib.h>

struct ZipPart {
    QString name;
    QByteArray data;
    quint16 flags = 0;          // general purpose flags to write (bit 0: encrypted)
    qint64 declaredSize = -1;   // size to claim, when not the real one
};

// Negative window bits make zlib write a bare deflate stream with no zlib header or trailer, which
// is what zip method 8 stores. deflateBound sizes the buffer so that a single Z_FINISH call can
// finish the stream. The buffer is then cut to total_out.
inline QByteArray rawDeflate(const QByteArray &in)
{
    z_stream zs{};
    deflateInit2(&zs, Z_BEST_SPEED, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    QByteArray out(int(deflateBound(&zs, uLong(in.size()))), Qt::Uninitialized);
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(in.constData()));
    zs.avail_in = uInt(in.size());
    zs.next_out = reinterpret_cast<Bytef *>(out.data());
    zs.avail_out = uInt(out.size());
    deflate(&zs, Z_FINISH);
    out.resize(int(zs.total_out));
    deflateEnd(&zs);
    return out;
}

inline QByteArray makeZip(const QVector<ZipPart> &parts)
{
    // Zip fields are little-endian, so the low byte is appended first; u32 is two u16 writes, low
    // half first.
    auto u16 = [](QByteArray &b, quint16 v) { b.append(char(v & 0xff)).append(char(v >> 8)); };
    auto u32 = [&](QByteArray &b, quint32 v) { u16(b, quint16(v & 0xffff)); u16(b, quint16(v >> 16)); };
    QByteArray out, cd;
    for (const ZipPart &p : parts) {
        const QByteArray name = p.name.toUtf8();
        const QByteArray packed = rawDeflate(p.data);
        // The CRC is taken over the uncompressed bytes, never over the packed ones.
        const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef *>(p.data.constData()), uInt(p.data.size())));
        // The compressed size always stays real. Only the uncompressed size can be overridden, and
        // it goes into both headers, so a reader that trusts it sees a mismatch.
        const quint32 size = quint32(p.declaredSize >= 0 ? p.declaredSize : p.data.size());
        // The offset is read before this entry's local header is appended; the central record
        // points back to it.
        const quint32 offset = quint32(out.size());
        // Local header: version 20, the part's flags, method 8 (deflate), and a time and date of
        // zero.
        u32(out, 0x04034b50); u16(out, 20); u16(out, p.flags); u16(out, 8); u32(out, 0);
        u32(out, crc); u32(out, quint32(packed.size())); u32(out, size);
        u16(out, quint16(name.size())); u16(out, 0);
        out += name;
        out += packed;
        // The central record repeats the local fields, then adds version-made-by 20, zero extra,
        // comment, disk, internal and external attributes, and the local offset.
        u32(cd, 0x02014b50); u16(cd, 20); u16(cd, 20); u16(cd, p.flags); u16(cd, 8); u32(cd, 0);
        u32(cd, crc); u32(cd, quint32(packed.size())); u32(cd, size);
        u16(cd, quint16(name.size())); u16(cd, 0); u16(cd, 0); u16(cd, 0); u16(cd, 0); u32(cd, 0);
        u32(cd, offset);
        cd += name;
    }
    // The central directory starts right after the last entry's data.
    const quint32 cdOffset = quint32(out.size());
    out += cd;
    // End record: disk numbers 0, the entry count twice (this disk and total), the directory size
    // and offset, and no comment.
    u32(out, 0x06054b50); u16(out, 0); u16(out, 0);
    u16(out, quint16(parts.size())); u16(out, quint16(parts.size()));
    u32(out, quint32(cd.size())); u32(out, cdOffset); u16(out, 0);
    return out;
}

// A minimal workbook package around one sheet's XML.
inline QVector<ZipPart> workbookParts(const QByteArray &sheetXml, const QByteArray &sharedXml = {},
                                      const QByteArray &stylesXml = {}, const QByteArray &workbookPr = {})
{
    const QByteArray ns = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                          "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";
    const QByteArray rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    QVector<ZipPart> parts;
    // The package root relationship points to xl/workbook.xml; the one sheet relates to the
    // workbook as rId1.
    parts.append({"_rels/.rels", "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                                 "<Relationship Id=\"rId1\" Type=\"" + rel + "officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"});
    parts.append({"xl/workbook.xml", "<?xml version=\"1.0\"?><workbook " + ns + ">" + workbookPr +
                                         "<sheets><sheet name=\"Data\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"});
    QByteArray rels = "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                      "<Relationship Id=\"rId1\" Type=\"" + rel + "worksheet\" Target=\"worksheets/sheet1.xml\"/>";
    // The shared strings and styles relationships are listed only when their content is given, so
    // their parts and relations are present or absent together. The styles target is written as an
    // absolute part name, while the others are relative to xl/.
    if (!sharedXml.isEmpty()) rels += "<Relationship Id=\"rId2\" Type=\"" + rel + "sharedStrings\" Target=\"sharedStrings.xml\"/>";
    if (!stylesXml.isEmpty()) rels += "<Relationship Id=\"rId3\" Type=\"" + rel + "styles\" Target=\"/xl/styles.xml\"/>";
    rels += "</Relationships>";
    parts.append({"xl/_rels/workbook.xml.rels", rels});
    // sheetXml goes inside sheetData, so callers pass only row elements.
    parts.append({"xl/worksheets/sheet1.xml", "<?xml version=\"1.0\"?><worksheet " + ns + "><sheetData>" + sheetXml + "</sheetData></worksheet>"});
    if (!sharedXml.isEmpty()) parts.append({"xl/sharedStrings.xml", "<?xml version=\"1.0\"?><sst " + ns + ">" + sharedXml + "</sst>"});
    if (!stylesXml.isEmpty()) parts.append({"xl/styles.xml", "<?xml version=\"1.0\"?><styleSheet " + ns + ">" + stylesXml + "</styleSheet>"});
    return parts;
}
