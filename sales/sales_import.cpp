/*
 * Builds the workbook line-import specs for sales and sales orders from one shared base. salesSpec
 * fills what both share: the sheet reader, template, headings, column positions and a hook that
 * appends retail price, cost and note to each staged row. saleSpec and orderSpec add their own
 * staging rules on top of it. The wizard calls `rules` and `extra` per target document, so the
 * warehouse, date and customer are captured by value in the lambdas.
 */
#include "sales/sales_import.h"
#include "base/numbers.h"
#include "books/data_module.h"
#include "books/doc_kinds.h"
#include "books/line_cost.h"
#include "books/login_state.h"
#include "books/prices.h"
#include "engine/stock_rows.h"
#include "masterdata/import_wizard.h"
#include "masterdata/workbook_sheet.h"

namespace simport {

namespace {

// Both wizards: caption, reader, template, the sheet's positions and the
// staged note, retail price and cost.
LineImportSpec salesSpec(const char *objectName, const char *caption, const char *kind)
{
    LineImportSpec s;
    s.objectName = objectName;
    s.caption = QString::fromUtf8(caption);
    s.kind = docKind(QLatin1String(kind));
    s.columns = {0, 1, 2, 4, 3};
    s.readSheet = [](const QString &path, QString *why, QStringList *skipped) { return readFirstSheet(path, false, why, skipped); };
    s.templateFile = QStringLiteral("模板文件/商品销售单模板.xlsx");
    for (const char *h : {"商品编号", "商品名称", "单价", "打折率", "数量", "备注"}) s.templateHeadings << QString::fromUtf8(h);
    s.openFile = [](const QString &path) { documentOpener()(path); };
    s.extra = [](const LineImportTarget &t) -> docimport::ExtraColumns {
        // Copied out of `t` so the row hook returned below needs nothing from the target once
        // `extra` returns.
        const QString ck = t.ckSn, date = t.date;
        return [ck, date](const docimport::StagedRow &row, QStringList &cols, Params &values) {
            // A row without a product code gets retail price 0 and makes no query.
            const double lsj = row.gSn.isEmpty()
                                   ? 0
                                   : queryScalar(QStringLiteral("select ifnull(g_lsj,0) from jxc_goods where g_sn=?"), {row.gSn}).toDouble();
            // Only rows marked ok are costed; any other row carries cost 0 and so total cost 0.
            const double cost = row.ok ? costPrice(row.gSn, ck, date) : 0;
            const double total = lineCost(row.qty, cost);
            // Names and values are appended in the same order, eight each. t_ph takes the sixth
            // cell when the row has one; a five-cell row stores an empty text.
            cols << QStringLiteral("ts_lsj") << QStringLiteral("ts_cbj") << QStringLiteral("ts_cbj2") << QStringLiteral("ts_zcb")
                 << QStringLiteral("ts_zhdj") << QStringLiteral("t_zp") << QStringLiteral("idck") << QStringLiteral("t_ph");
            values << lsj << cost << cost << total << 1 << QString() << 0 << (row.cells.size() > 5 ? row.cells.at(5) : QString());
        };
    };
    // The copy step takes the line's note from the t_ph column written by the hook above.
    s.copy.noteFrom = QStringLiteral("t_ph");
    return s;
}

} // namespace

LineImportSpec saleSpec()
{
    LineImportSpec s = salesSpec("F_Spxs_Import", "销售单数据导入", "XS");
    s.rules = [](const LineImportTarget &t) {
        docimport::StageRules r;
        r.stockedIn = t.ckSn;
        r.price = docimport::PriceCheck::NotNegative;
        // csTax converted with default 0, so an empty or non-numeric setting means no tax.
        r.taxRate = strToFloatDef(csTax, 0);
        const QString kh = t.partner;
        // Captures the customer by value; a zero price is replaced by that customer's price for
        // the product.
        r.zeroPrice = [kh](const QString &gSn) { return khSalePrice(kh, gSn).toDouble(); };
        return r;
    };
    return s;
}

LineImportSpec orderSpec()
{
    LineImportSpec s = salesSpec("F_Spdd_Import", "销售订单数据导入", "XD");
    s.rules = [](const LineImportTarget &t) {
        docimport::StageRules r;
        r.stockedIn = t.ckSn;
        // Orders refuse a price of 0, where sales accept it and fill it from the customer's price.
        r.price = docimport::PriceCheck::Positive;
        return r;
    };
    s.copy.receivedAll = true;
    return s;
}

} // namespace simport
