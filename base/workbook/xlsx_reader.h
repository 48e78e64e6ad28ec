#pragma once
// Reader of .xlsx workbooks: the package is opened with our zip reader and
// each XML part is read as a stream, so a large sheet is never held unpacked.
#include "base/workbook/workbook.h"
#include "base/workbook/zip_reader.h"

namespace Workbook {

class XlsxReader : public Reader {
public:
    // Reads the workbook part, its relationships and the styles; shared
    // strings are read with the first sheet. Throws Error.
    XlsxReader(QByteArray data, const Limits &limits = {});

    QStringList sheetNames() override;
    SheetData readSheet(int index) override;

    // How a number with a given number format shows.
    enum class NumKind : quint8 { Number, Date, DateTime, Time };
    static NumKind classifyFormat(int numFmtId, const QString &code);

private:
    struct SheetRef {
        QString name;
        QString part;
    };
    // A small part read whole; a null array when the package has none.
    QByteArray part(const QString &name);
    void loadSharedStrings();

    ZipReader m_zip;
    Limits m_limits;
    QVector<SheetRef> m_sheets;
    QString m_sharedPart;
    QString m_stylesPart;
    bool m_date1904 = false;
    QVector<NumKind> m_xfKinds;   // by cell style index
    QVector<QString> m_shared;
    bool m_sharedLoaded = false;
};

} // namespace Workbook
