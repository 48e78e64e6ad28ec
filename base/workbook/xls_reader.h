#pragma once
// Reader of .xls workbooks (BIFF, up to the 97-2003 format) on freexl.
#include "base/workbook/workbook.h"

namespace Workbook {

class XlsReader : public Reader {
public:
    // Opens the file. Throws Error.
    XlsReader(const QString &path, const Limits &limits = {});
    ~XlsReader() override;
    XlsReader(const XlsReader &) = delete;
    XlsReader &operator=(const XlsReader &) = delete;

    QStringList sheetNames() override;
    SheetData readSheet(int index) override;

private:
    const void *m_handle = nullptr;
    Limits m_limits;
    QStringList m_names;
};

} // namespace Workbook
