/*
 * Builds the import specs for purchase receipts and orders on one base from purchaseSpec (caption,
 * kind, first-sheet reader, opener, receipt template). Each spec then picks the cell positions
 * read as the line and installs a factory that, given the wizard's target, returns a per-row
 * function appending extra column names and their values in step.
 */
#include "purchase/purchase_import.h"
#include "base/clock.h"
#include "books/doc_kinds.h"
#include "books/login_state.h"
#include "masterdata/import_wizard.h"
#include "masterdata/workbook_sheet.h"

namespace pimport {

QString templatePath() { return lineTemplatePath(receiptSpec()); }

// No batch number leaves every other field empty. An expiry under ten characters is read as
// year-month plus "-01"; left(7) then keeps only year-month unless csPosrq is on, and that holds
// for full dates too.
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
std::optional<ResultSet> read(const QString &path, QString *why, QStringList *skipped) { return readFirstSheet(path, false, why, skipped); }
// A short row gives an empty cell rather than an out-of-range read.
QString cell(const QStringList &cells, int i) { return i < cells.size() ? cells.at(i) : QString(); }

// Both wizards: the caption, the reader and the template of the receipt
// layout.
LineImportSpec purchaseSpec(const char *objectName, const char *kind)
{
    LineImportSpec s;
    s.objectName = objectName;
    s.caption = QStringLiteral("采购单据导入");
    s.kind = docKind(QLatin1String(kind));
    s.readSheet = read;
    s.templateFile = QStringLiteral("模板文件/采购进货单模板.xlsx");
    for (const char *h : {"商品编号", "商品名称", "单位", "单价", "数量", "批号", "生产日期", "有效期", "灭菌批号"})
        s.templateHeadings << QString::fromUtf8(h);
    s.openFile = [](const QString &path) { documentOpener()(path); };
    return s;
}
} // namespace

LineImportSpec receiptSpec()
{
    LineImportSpec s = purchaseSpec("F_Cgjh_Import", "CJ");
    // Positions of the template's headings read as the line are 0, 1, 3 and 4, skipping position
    // 2; positions 5 to 8 go to batchCells below.
    s.columns = {0, 1, 3, 4};
    s.extra = [](const LineImportTarget &t) -> docimport::ExtraColumns {
        // Today and the handler are taken once per import, so every row gets the same acceptance
        // date and inspector.
        const QString today = sysToday().toString(QStringLiteral("yyyy-MM-dd")), inspector = t.handler;
        return [today, inspector](const docimport::StagedRow &row, QStringList &cols, Params &values) {
            const QStringList &cells = row.cells;
            const BatchCells b = batchCells(cell(cells, 5), cell(cells, 6), cell(cells, 7), cell(cells, 8));
            // Names and values are appended in the same order and must stay paired.
            cols << QStringLiteral("t_ph") << QStringLiteral("t_scrq") << QStringLiteral("t_yxq") << QStringLiteral("t_mjph")
                 << QStringLiteral("t_jhrq") << QStringLiteral("t_ccbg") << QStringLiteral("t_zlzk") << QStringLiteral("t_ysjl")
                 << QStringLiteral("t_ysr") << QStringLiteral("t_ysrq");
            values << b.ph << b.scrq << b.yxq << b.mjph << today << QStringLiteral("有出厂报告") << QStringLiteral("良好")
                   << QStringLiteral("验收合格") << inspector << today;
        };
    };
    s.copy.acceptance = true;
    s.explanation = QStringLiteral("新的商品需要在系统设置--商品管理先导入\r商品基础资料，然后再做采购进货业务。");
    return s;
}

LineImportSpec orderSpec()
{
    LineImportSpec s = purchaseSpec("F_Cgd_Import", "CD");
    s.columns = {0, 1, 2, 3};
    s.extra = [](const LineImportTarget &) -> docimport::ExtraColumns {
        return [](const docimport::StagedRow &row, QStringList &cols, Params &values) {
            cols << QStringLiteral("t_ph");
            values << cell(row.cells, 4);
        };
    };
    // Cell 4 is staged as t_ph and copied into the line note from there.
    s.copy.noteFrom = QStringLiteral("t_ph");
    // Its own layout (no unit, no batch; the note after the quantity), so
    // its own template: the receipt's would put the unit where the price is read.
    s.templateFile = QStringLiteral("模板文件/采购订单模板.xlsx");
    // The receipt's nine headings are cleared first, else the order's five would follow them.
    s.templateHeadings.clear();
    for (const char *h : {"商品编号", "商品名称", "单价", "数量", "备注"}) s.templateHeadings << QString::fromUtf8(h);
    return s;
}

} // namespace pimport
