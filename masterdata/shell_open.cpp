/*
 * Finds an import template beside the program, writes it again when it is absent, and hands its
 * path to the desktop opener. importTemplatePath indexes a fixed name table by the enum's value,
 * so the names must stay in the enum's order. A missing template is rebuilt as a header-only
 * workbook whose captions come from templateHeaders.
 */
#include "masterdata/shell_open.h"
#include "masterdata/small_imports.h"
#include "base/workbook/workbook.h"
#include "ui/msg_box.h"
#include "ui/desktop_open.h"
#include "base/paths.h"
#include "base/workbook/workbook_writer.h"
#include "books/data_module.h"

#include <QDir>
#include <QFile>
#include <QUrl>

namespace {
QStringList templateHeaders(ImportTemplate t)
{
    switch (t) {
    case ImportTemplate::Products: {
        // The product wizard maps a header by the vocabulary's caption.
        const ResultSet rs =
            openSelect(QStringLiteral("select i_fieldname from jxc_import where i_tablename='jxc_goods' order by id"));
        QStringList h;
        // One caption per jxc_import row for the goods table, in id order; with no such rows the
        // written template has no columns.
        for (int r = 0; r < rs.rowCount(); ++r) h << rs.text(r, 0);
        return h;
    }
    case ImportTemplate::AuxUnits: return auxUnitHeadings();
    case ImportTemplate::Prices: return priceHeadings();
    case ImportTemplate::Locations: return locationHeadings();
    }
    return {};
}
} // namespace

void shellOpen(const QString &path) { openFileWithDesktop(path); }

void setShellOpener(std::function<void(const QString &)> opener)
{
    // An empty opener clears the override, while a set one is wrapped so it receives the URL as a
    // local file path.
    if (!opener) setDesktopOpener(nullptr);
    else setDesktopOpener([opener](const QUrl &url) { opener(url.toLocalFile()); });
}

QString importTemplatePath(ImportTemplate t)
{
    static const char *const names[] = {"商品信息模板.xlsx", "商品辅助单位模板.xlsx", "商品单价模板.xlsx", "商品库位信息模板.xlsx"};
    // For Prices (enum value 2) this gives exeDir() + 模板文件/商品单价模板.xlsx.
    return exeDir() + QStringLiteral("模板文件/") + QString::fromUtf8(names[int(t)]);
}

void openImportTemplate(ImportTemplate t)
{
    const QString path = importTemplatePath(t);
    if (!QFile::exists(path)) {
        // The folder is created first so the writer has somewhere to put the file.
        QDir().mkpath(exeDir() + QStringLiteral("模板文件"));
        Workbook::ExportGrid g;
        for (const QString &h : templateHeaders(t)) {
            Workbook::ExportColumn c;
            c.caption = h;
            g.columns << c;
        }
        // No rows and a callback that yields null, so the sheet holds only the header row.
        g.rowCount = 0;
        g.value = [](int, int) { return QVariant(); };
        Workbook::exportGrid(path, g);
    }
    shellOpen(path);
}
