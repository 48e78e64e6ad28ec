/*
 * Indexes a zip archive held in memory and unpacks members on demand. The constructor finds the
 * end-of-central-directory record and walks the central directory into m_entries and a lowercased
 * name index; a Stream then locates a member's data through its local header and yields stored or
 * raw-deflated bytes in chunks, checking size and CRC when the member is exhausted. A Stream
 * refers to the reader's buffer and entry, so it must not outlive the ZipReader.
 */
#include "base/workbook/zip_reader.h"
#include "base/workbook/workbook.h"

#include <zlib.h>
#include <algorithm>
#include <cstring>

namespace Workbook {

namespace {

[[noreturn]] void fail(ErrorKind k) { throw Error(k, errorMessage(k)); }

// Little-endian, the byte order of every zip field.
quint16 u16(const char *p)
{
    const auto *b = reinterpret_cast<const unsigned char *>(p);
    return quint16(b[0] | (b[1] << 8));
}

quint32 u32(const char *p)
{
    const auto *b = reinterpret_cast<const unsigned char *>(p);
    return quint32(b[0]) | (quint32(b[1]) << 8) | (quint32(b[2]) << 16) | (quint32(b[3]) << 24);
}

} // namespace

ZipReader::ZipReader(QByteArray data, qint64 maxEntryBytes) : m_data(std::move(data)), m_maxEntryBytes(maxEntryBytes)
{
    const qint64 n = m_data.size();
    const char *d = m_data.constData();
    // 22 bytes is the smallest end record; a short input starting with "PK" counts as a damaged
    // zip, anything else as not a workbook.
    if (n < 22) fail(n >= 4 && m_data.startsWith("PK") ? ErrorKind::Corrupt : ErrorKind::NotWorkbook);

    // End of central directory: the last record, followed by a comment of
    // at most 64 KiB.
    qint64 eocd = -1;
    // Searches backward at most 65535 bytes for the comment; a match counts only if its comment
    // length stays within the data.
    for (qint64 p = n - 22; p >= 0 && p >= n - 22 - 65535; --p) {
        if (u32(d + p) == 0x06054b50 && p + 22 + u16(d + p + 20) <= n) {
            eocd = p;
            break;
        }
    }
    if (eocd < 0) fail(ErrorKind::Corrupt);
    const quint16 count = u16(d + eocd + 10);
    const quint32 cdSize = u32(d + eocd + 12);
    const quint32 cdOffset = u32(d + eocd + 16);
    // All-ones values mark ZIP64 fields, which are not read.
    if (count == 0xFFFF || cdSize == 0xFFFFFFFF || cdOffset == 0xFFFFFFFF) fail(ErrorKind::Corrupt); // ZIP64
    if (qint64(cdOffset) + qint64(cdSize) > eocd) fail(ErrorKind::Corrupt);

    m_entries.reserve(count);
    qint64 p = cdOffset;
    const qint64 end = qint64(cdOffset) + cdSize;
    for (int i = 0; i < count; ++i) {
        if (p + 46 > end || u32(d + p) != 0x02014b50) fail(ErrorKind::Corrupt);
        Entry e;
        e.flags = u16(d + p + 8);
        e.method = u16(d + p + 10);
        e.crc = u32(d + p + 16);
        e.packedSize = u32(d + p + 20);
        e.size = u32(d + p + 24);
        const quint16 nameLen = u16(d + p + 28);
        const quint16 extraLen = u16(d + p + 30);
        const quint16 commentLen = u16(d + p + 32);
        e.localOffset = u32(d + p + 42);
        if (p + 46 + nameLen + extraLen + commentLen > end) fail(ErrorKind::Corrupt);
        const QByteArray rawName(d + p + 46, nameLen);
        // Flag bit 11 marks UTF-8 names; others are read as Latin-1.
        e.name = (e.flags & 0x0800) ? QString::fromUtf8(rawName) : QString::fromLatin1(rawName);
        p += 46 + nameLen + extraLen + commentLen;
        // With two names differing only in case, the later entry wins the lookup.
        m_byName.insert(e.name.toLower(), int(m_entries.size()));
        m_entries.append(e);
    }
}

const ZipReader::Entry *ZipReader::find(const QString &name) const
{
    QString key = name.toLower();
    // "/xl/workbook.xml" finds the member "xl/workbook.xml".
    if (key.startsWith(QLatin1Char('/'))) key.remove(0, 1);
    auto it = m_byName.constFind(key);
    return it == m_byName.constEnd() ? nullptr : &m_entries[*it];
}

ZipReader::Stream::Stream(const ZipReader &zip, const Entry &e) : m_e(e)
{
    if (e.flags & 0x0001) fail(ErrorKind::Encrypted);
    // The declared size is checked before unpacking; read then fails on output past it.
    if (qint64(e.size) > zip.m_maxEntryBytes) fail(ErrorKind::TooLarge);
    const qint64 n = zip.m_data.size();
    const char *d = zip.m_data.constData();
    const qint64 lh = qint64(e.localOffset);
    if (lh + 30 > n || u32(d + lh) != 0x04034b50) fail(ErrorKind::Corrupt);
    // Name and extra lengths come from the local header, which may differ from the central one.
    const qint64 start = lh + 30 + u16(d + lh + 26) + u16(d + lh + 28);
    if (start + qint64(e.packedSize) > n) fail(ErrorKind::Corrupt);
    m_src = d + start;
    m_crc = crc32(0L, Z_NULL, 0);
    if (e.method == 0) {
        if (e.packedSize != e.size) fail(ErrorKind::Corrupt);
        return;
    }
    if (e.method != 8) fail(ErrorKind::Corrupt);
    auto *zs = new z_stream{};
    // Negative window bits select raw deflate without a zlib header, as zip stores it.
    if (inflateInit2(zs, -MAX_WBITS) != Z_OK) {
        delete zs;
        fail(ErrorKind::Corrupt);
    }
    zs->next_in = reinterpret_cast<Bytef *>(const_cast<char *>(m_src));
    zs->avail_in = uInt(e.packedSize);
    m_z = zs;
}

ZipReader::Stream::~Stream()
{
    if (auto *zs = static_cast<z_stream *>(m_z)) {
        inflateEnd(zs);
        delete zs;
    }
}

qsizetype ZipReader::Stream::read(char *buf, qsizetype max)
{
    if (m_end || max <= 0) return 0;
    qsizetype got = 0;
    if (!m_z) {
        got = qsizetype(std::min<quint64>(quint64(max), m_e.size - m_pos));
        memcpy(buf, m_src + m_pos, size_t(got));
    } else {
        auto *zs = static_cast<z_stream *>(m_z);
        zs->next_out = reinterpret_cast<Bytef *>(buf);
        // avail_out is a uInt, so one call yields at most 1 GiB.
        zs->avail_out = uInt(std::min<qsizetype>(max, 1 << 30));
        while (zs->avail_out > 0) {
            const uInt before = zs->avail_out;
            const int rc = inflate(zs, Z_NO_FLUSH);
            if (rc == Z_STREAM_END) break;
            if (rc != Z_OK) fail(ErrorKind::Corrupt); // damaged, or the data ends before the stream
            // No output and no input left means the data ends before the deflate stream does.
            if (zs->avail_out == before && zs->avail_in == 0) fail(ErrorKind::Corrupt);
        }
        got = qsizetype(std::min<qsizetype>(max, 1 << 30) - zs->avail_out);
        if (m_pos + quint64(got) > m_e.size) fail(ErrorKind::Corrupt); // more than it said
    }
    m_crc = crc32_z(m_crc, reinterpret_cast<const Bytef *>(buf), size_t(got));
    m_pos += quint64(got);
    // Size and CRC are checked only on the call returning 0, so callers must read until then.
    if (got == 0) {
        m_end = true;
        if (m_pos != m_e.size || m_crc != m_e.crc) fail(ErrorKind::Corrupt);
    }
    return got;
}

QByteArray ZipReader::readAll(const Entry &e) const
{
    Stream s(*this, e);
    // The declared size is not trusted for the allocation: grow as data comes.
    QByteArray all;
    // A 200 MiB entry reserves 16 MiB and grows from there; a small one reserves its exact size.
    all.reserve(qsizetype(std::min<quint64>(e.size, 16u << 20)));
    char buf[64 * 1024];
    for (;;) {
        const qsizetype got = s.read(buf, sizeof buf);
        if (got == 0) break;
        all.append(buf, got);
    }
    return all;
}

} // namespace Workbook
