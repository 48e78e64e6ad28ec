#include "purchase/purchase_import.h"
#include "base/clock.h"
#include "base/paths.h"
#include "base/workbook/workbook_writer.h"
#include "books/doc_kinds.h"
#include "books/login_state.h"
#include "masterdata/import_wizard.h"
#include "masterdata/workbook_sheet.h"
#include "ui/msg_box.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace pimport {

QString templatePath() { return exeDir() + QStringLiteral("模板文件/采购进货单模板.xlsx"); }

void openTemplate()
{
    const QString path = templatePath();
    if (!QFile::exists(path)) {
        Workbook::ExportGrid g;
        for (const char *h : {"商品编号", "商品名称", "单位", "单价", "数量", "批号", "生产日期", "有效期", "灭菌批号"}) {
            Workbook::ExportColumn c;
            c.caption = QString::fromUtf8(h);
            g.columns << c;
        }
        g.rowCount = 0;
        g.value = [](int, int) { return QVariant(); };
        QDir().mkpath(QFileInfo(path).absolutePath());
        try {
            Workbook::exportGrid(path, g);
        } catch (const Workbook::Error &e) {
            Msg::info(e.message());
            return;
        }
    }
    documentOpener()(path);
}

BatchCells batchCells(const QString &ph, const QString &scrq, const QString &yxq, const QString &mjph)
{
    BatchCells b;
    b.ph = ph;
    if (ph.isEmpty()) return b;
    b.scrq = docimport::dateCell(scrq);
    QString e = yxq;
    if (e.size() < 10) e += QStringLiteral("-01");
    e = docimport::dateCell(e);
    b.yxq = isTrue(csPosrq) ? e : e.left(7);
    b.mjph = mjph;
    return b;
}

namespace {
std::optional<ResultSet> read(const QString &path, QString *why) { return readFirstSheet(path, false, why); }
QString cell(const QStringList &cells, int i) { return i < cells.size() ? cells.at(i) : QString(); }
} // namespace

LineImportSpec receiptSpec()
{
    LineImportSpec s;
    s.objectName = "F_Cgjh_Import";
    s.kind = docKind(QStringLiteral("CJ"));
    s.columns = {0, 1, 3, 4};
    s.extra = [](const LineImportTarget &t) -> docimport::ExtraColumns {
        const QString today = sysToday().toString(QStringLiteral("yyyy-MM-dd")), inspector = t.handler;
        return [today, inspector](const QStringList &cells, QStringList &cols, Params &values) {
            const BatchCells b = batchCells(cell(cells, 5), cell(cells, 6), cell(cells, 7), cell(cells, 8));
            cols << QStringLiteral("t_ph") << QStringLiteral("t_scrq") << QStringLiteral("t_yxq") << QStringLiteral("t_mjph")
                 << QStringLiteral("t_jhrq") << QStringLiteral("t_ccbg") << QStringLiteral("t_zlzk") << QStringLiteral("t_ysjl")
                 << QStringLiteral("t_ysr") << QStringLiteral("t_ysrq");
            values << b.ph << b.scrq << b.yxq << b.mjph << today << QStringLiteral("有出厂报告") << QStringLiteral("良好")
                   << QStringLiteral("验收合格") << inspector << today;
        };
    };
    s.copy.acceptance = true;
    s.explanation = QStringLiteral("新的商品需要在系统设置--商品管理先导入\r商品基础资料，然后再做采购进货业务。");
    s.readSheet = read;
    s.openTemplate = openTemplate;
    return s;
}

LineImportSpec orderSpec()
{
    LineImportSpec s;
    s.objectName = "F_Cgd_Import";
    s.kind = docKind(QStringLiteral("CD"));
    s.columns = {0, 1, 2, 3};
    s.extra = [](const LineImportTarget &) -> docimport::ExtraColumns {
        return [](const QStringList &cells, QStringList &cols, Params &values) {
            cols << QStringLiteral("t_ph");
            values << cell(cells, 4);
        };
    };
    s.copy.noteFrom = QStringLiteral("t_ph");
    s.readSheet = read;
    s.openTemplate = openTemplate;
    return s;
}

} // namespace pimport
