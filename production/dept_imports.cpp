/*
 * Builds the two LineImportSpec values that set up the kit's line import wizard for requisitions
 * and production receipts. A shared helper fills in what both imports have in common: the sheet
 * reader, the template opener, the extra columns written with each staged row and the note copied
 * from t_ph. Each public function then sets its own caption, column positions, staging rules,
 * template file and headings. The specs are plain values holding lambdas, so separate calls share
 * no state.
 */
#include "production/dept_imports.h"
#include "books/doc_kinds.h"
#include "engine/stock_rows.h"
#include "masterdata/import_wizard.h"
#include "masterdata/workbook_sheet.h"

namespace deptimport {

namespace {
// Adapts readFirstSheet to the reader signature the spec expects, always passing false as its
// second argument.
std::optional<ResultSet> read(const QString &path, QString *why, QStringList *skipped) { return readFirstSheet(path, false, why, skipped); }
// Gives an empty string for a column the row is too short to have, so a row without a note still
// stages; for example, noteColumn 4 on a three-cell row yields "".
QString cell(const QStringList &cells, int i) { return i < cells.size() ? cells.at(i) : QString(); }

// Both wizards: reader, template opener and the note in t_ph until the copy.
LineImportSpec deptSpec(const char *objectName, const char *kind, int noteColumn)
{
    LineImportSpec s;
    s.objectName = objectName;
    s.kind = docKind(QLatin1String(kind));
    s.readSheet = read;
    s.openFile = [](const QString &path) { documentOpener()(path); };
    // The target is ignored. The returned function appends four column names and four values in
    // matching order, so both lists must change together: the note cell goes to t_ph, 1 to
    // ts_zhdj, an empty gl_djh2 and 0 to idck.
    s.extra = [noteColumn](const LineImportTarget &) -> docimport::ExtraColumns {
        return [noteColumn](const docimport::StagedRow &row, QStringList &cols, Params &values) {
            cols << QStringLiteral("t_ph") << QStringLiteral("ts_zhdj") << QStringLiteral("gl_djh2") << QStringLiteral("idck");
            values << cell(row.cells, noteColumn) << 1 << QString() << 0;
        };
    };
    s.copy.noteFrom = QStringLiteral("t_ph");
    s.numberedGuide = true;
    return s;
}
} // namespace

LineImportSpec requisitionSpec()
{
    LineImportSpec s = deptSpec("F_Bmly_Import", "LY", 3);
    s.caption = QStringLiteral("部门领用单数据导入");
    s.rowsCaption = QStringLiteral("选择要导入的商品");
    // No price column: every found product is priced at its cost.
    s.columns = {0, 1, -1, 2};
    // The rules are rebuilt for each target. The warehouse and date are copied into the pricing
    // lambda by value, so it does not depend on the target outliving this call.
    s.rules = [](const LineImportTarget &t) {
        docimport::StageRules r;
        r.stockedIn = t.ckSn;
        r.disabledGoods = true;
        const QString ck = t.ckSn, date = t.date;
        r.zeroPrice = [ck, date](const QString &gSn) { return costPrice(gSn, ck, date); };
        return r;
    };
    s.templateFile = QStringLiteral("模板文件/部门领用单模板.xlsx");
    for (const char *h : {"商品编号", "商品名称", "数量", "备注"}) s.templateHeadings << QString::fromUtf8(h);
    return s;
}

LineImportSpec productionSpec()
{
    LineImportSpec s = deptSpec("F_Scrk_Import", "SC", 4);
    s.caption = QStringLiteral("采购单据导入");
    s.columns = {0, 1, 2, 3};
    // No stockedIn warehouse is set, so a product qualifies whatever its stock; disabled goods are
    // admitted as well.
    s.rules = [](const LineImportTarget &) {
        docimport::StageRules r;
        r.disabledGoods = true;
        return r;
    };
    s.rowNumbers = true;
    s.templateFile = QStringLiteral("模板文件/生产入库单模板.xlsx");
    for (const char *h : {"商品编号", "商品名称", "单价", "数量", "备注"}) s.templateHeadings << QString::fromUtf8(h);
    return s;
}

} // namespace deptimport
