#pragma once
// A small reader of zip archives held in memory: the central directory, and
// the members stored or deflated, unpacked in chunks with their size and CRC
// checked. Enough for the packages of office documents; no ZIP64, no
// encryption (an encrypted member is reported as such).
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVector>

namespace Workbook {

class ZipReader {
public:
    struct Entry {
        QString name;
        quint16 flags = 0;
        quint16 method = 0;
        quint32 crc = 0;
        quint64 packedSize = 0;
        quint64 size = 0;
        quint64 localOffset = 0;
    };

    // Reads the directory. Throws Error (NotWorkbook, Corrupt, Encrypted).
    explicit ZipReader(QByteArray data, qint64 maxEntryBytes);

    const QVector<Entry> &entries() const { return m_entries; }
    // Member by name; OPC part names compare without regard to ASCII case.
    const Entry *find(const QString &name) const;

    // Unpacks one member on demand. Throws Error(Corrupt) on damaged data,
    // Error(Encrypted) for an encrypted member, Error(TooLarge) past the limit.
    class Stream {
    public:
        Stream(const ZipReader &zip, const Entry &e);
        ~Stream();
        Stream(const Stream &) = delete;
        Stream &operator=(const Stream &) = delete;
        // Up to max bytes; 0 at the end (size and CRC checked by then).
        qsizetype read(char *buf, qsizetype max);

    private:
        const Entry &m_e;
        const char *m_src = nullptr;
        quint64 m_pos = 0;      // bytes handed out
        unsigned long m_crc = 0;
        void *m_z = nullptr;    // z_stream when deflated
        bool m_end = false;
    };

    QByteArray readAll(const Entry &e) const;

private:
    QByteArray m_data;
    qint64 m_maxEntryBytes;
    QVector<Entry> m_entries;
    QHash<QString, int> m_byName;
};

} // namespace Workbook
