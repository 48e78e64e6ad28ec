/*
 * Implements the sales order steps, each acting on the order's document kind found by kPrefix
 * through xd(): line edits, save checks and saving, audit, void, the warehouse check and barcode
 * scanning. Most steps hand xd() to shared docs:: helpers; the rest write jxc_xsd headers and
 * jxc_xssp lines directly. The writing steps open a Transaction and commit only after their last
 * statement, so an early return or a thrown Refusal skips the commit. scanBarcode fills
 * docs::ScanHooks with lambdas that find goods, admit them against batch expiry, price them and
 * insert the lines.
 */
#include "sales/orders.h"
#include "books/unit_pieces.h"
#include "engine/line_numbers.h"
#include "base/clock.h"
#include "base/numbers.h"
#include "base/prompter.h"
#include "base/refusal.h"
#include "books/unsaved_lines.h"
#include "books/batch_expiry.h"
#include "books/data_module.h"
#include "books/doc_kinds.h"
#include "books/doc_lines.h"
#include "books/doc_refit.h"
#include "books/doc_rules.h"
#include "books/line_cost.h"
#include "books/login_state.h"
#include "books/rights.h"
#include "engine/doc_orders.h"
#include "engine/doc_pending.h"
#include "engine/stock_rows.h"
#include "sales/sales_docs.h"

namespace sorder {

const DocKind &xd() { return *docKind(kPrefix); }

QString provisionalNo(const QString &date) { return docs::provisionalNo(xd(), date); }

// Returns the refusal text from editLineValue when there is one, otherwise a notice, possibly
// empty, to show; *written is true only once the edit is committed.
QString setChange(qint64 lineId, const QString &field, const QString &typed, bool *written, const docs::LineOf &of)
{
    if (written) *written = false;
    QString text = typed;
    QString notice;
    // A discount rate above zero but below csZdzk is stored as 1, no discount, and the notice
    // explains it; e.g. with csZdzk 0.8 a typed 0.5 becomes 1. Zero, negative or non-numeric text
    // passes on unchanged.
    if (field == QLatin1String("dzl")) {
        bool ok = false;
        const double v = typed.trimmed().toDouble(&ok);
        if (ok && v > 0 && v < strToFloatDef(csZdzk, 0)) {
            text = QStringLiteral("1");
            notice = sale::lowestDiscountMessage() + QStringLiteral("\r\n\r\n已恢复到无折扣状态！");
        }
    }
    const auto refusal = [&] { return docs::lineRefusal(xd(), lineId, of); };
    Transaction tx(db());
    const QString r = editLineValue(docLineTable(xd()), lineId, field, text, LineRounding::OneStep, refusal);
    if (!r.isEmpty()) return r;
    // After a quantity edit ls_cksl is set to 0 when csSpck is on, otherwise to the line's new
    // ls_sl.
    if (field == QLatin1String("sl"))
        execSql(QStringLiteral("update jxc_xssp set ls_cksl=%1 where id=?").arg(isTrue(csSpck) ? QStringLiteral("0") : QStringLiteral("ls_sl")),
                {lineId});
    tx.commit();
    if (written) *written = true;
    return notice;
}

double payable(const QString &docNo) { return docs::payable(xd(), docNo); }

QString saveRefusal(const OrderHeader &h, int operatorLines)
{
    // The checks run in this order and the first failing one is returned; the line check runs only
    // once the header is complete.
    if (operatorLines <= 0) return sale::kSaveNoLines;
    if (h.khName.trimmed().isEmpty()) return sale::kSaveNoCustomer;
    if (h.uName.isEmpty()) return sale::kSaveNoHandler;
    if (h.ckName.isEmpty()) return sale::kSaveNoWarehouse;
    return docs::linesRefusal(xd(), h.docNo);
}

QString saveConfirmation(bool audit)
{
    if (audit)
        return QStringLiteral("单据保存后将直接审核，是否确认保存？\r\n\r\n保存后如果有问题可以在“销售订单查询”功能中取消审核！");
    return QStringLiteral("单据保存后处于“未审核”状态，是否确认保存？\r\n\r\n处于“未审核”状态的销售订单，可以在“待审核\r\n\r\n"
                          "销售订单”面板中，进行修改及审核操作！");
}

QString saveOrder(const OrderHeader &h, bool audit, qint64 *headerId)
{
    // Bad amounts are refused before the transaction opens.
    if (const QString bad = headerNumbersRefusal({{"应收金额", h.payable}, {"实收金额", h.paid}}); !bad.isEmpty())
        throw Refusal(bad);
    Transaction tx(db());
    // The header is inserted under the number refitForSave gives, which is also the one returned,
    // not necessarily h.docNo.
    const QString no = ::refitForSave(xd(), h.docNo, h.date);
    // Customer, warehouse and handler must still exist when saving; any one missing throws before
    // the insert.
    if (queryScalar(QStringLiteral("select 1 from jxc_khxx where kh_sn=?"), {h.khSn}).isEmpty()) throw Refusal(sale::kSaveCustomerGone);
    if (queryScalar(QStringLiteral("select 1 from jxc_ckxx where ck_sn=?"), {h.ckSn}).isEmpty()) throw Refusal(sale::kSaveWarehouseGone);
    if (queryScalar(QStringLiteral("select 1 from jxc_user where u_sn=?"), {h.uSn}).isEmpty()) throw Refusal(sale::kSaveHandlerGone);
    double paid = h.paid;
    paid = roundTotal(paid);
    // With settle 0 and csXsjgts "0" the stored payable is the rounded paid amount; e.g. payable
    // 120 and paid 100 store ls_yfje 100.
    const double payableStored = (h.settle == 0 && csXsjgts == QLatin1String("0")) ? paid : h.payable;
    // ls_xsrq gets the date plus the current HH:mm; ls_qk and ls_status start at 0 and the checker
    // fields empty.
    execSql(QStringLiteral("insert into jxc_xsd (gl_djh,kh_sn,ck_sn,ls_xsrq,ls_yfje,ls_sfje,u_sn,ls_note,a_name,ls_qk,ls_status,"
                           "ls_checker,ls_chkrq,ls_jsfs,ls_kmmc,ls_th,ls_dhbz,gl_djh2) values (?,?,?,?,?,?,?,?,?,0,0,'','',?,?,0,0,?)"),
            {no, h.khSn, h.ckSn, h.date + QLatin1Char(' ') + sysNow().toString(QStringLiteral("HH:mm")), payableStored, paid, h.uSn,
             h.note.trimmed(), adminName, h.settle, h.account, h.origNo.trimmed()});
    if (headerId) *headerId = db().lastInsertId();
    // Only unaudited saves are logged here, with the line count read before the saved lines are
    // released.
    if (!audit) {
        const int lines = windowLineCount(xd(), no);
        writeLog(QStringLiteral("增加未审核销售订单") + no + QStringLiteral("，共") + QString::number(lines) + QStringLiteral("种商品"));
    }
    releaseSavedLines(xd(), no);
    tx.commit();
    return no;
}

QString checkDj(qint64 headerId, const QString &docNo) { return docs::checkOrder(xd(), headerId, docNo).refusal; }

QString unCheck(const QString &docNo) { return docs::unCheckOrder(xd(), docNo, kDeliveredAgainst); }

void setVoid(const QString &docNo, bool isVoid) { docs::setOrderVoid(xd(), docNo, isVoid); }

QString warehouseRefusal(const QString &docNo, const QString &ckSn)
{
    // Finds the first line by id whose goods, other than the code '00000000', have no stock row in
    // the new warehouse.
    const QString gSn = queryScalar(QStringLiteral("select g_sn from jxc_xssp where g_sn<>'00000000' and gl_djh=? and g_sn not in "
                                                   "(select g_sn from jxc_kcsp where ck_sn=?) order by id limit 1"),
                                    {docNo, ckSn});
    if (gSn.isEmpty()) return {};
    return QStringLiteral("当前仓库中不存在商品：“") + gSn + QStringLiteral("”，不能更换仓库！");
}

bool keepPaid() { return isTrue(csXsje); }

// Keeps the text before the first full-width comma, trimmed; e.g. " 6901，2 " gives "6901".
QString scanCode(const QString &typed)
{
    const QString t = typed.trimmed();
    const int comma = int(t.indexOf(QStringLiteral("，")));
    return (comma >= 0 ? t.left(comma) : t).trimmed();
}

docs::ScanResult scanBarcode(const ScanContext &c, const QString &code, Prompter &prompter)
{
    const QString b = scanCode(code);
    docs::ScanHooks h;
    h.noDuplicates = c.noDuplicates;
    h.newLineEachScan = true;
    h.notFound = kScanNotFound;
    // Looks up the main barcode, and with csFzdw also unit and extra barcodes, keeping goods with
    // a stock row in this warehouse and, unless csKc, stock above zero; the lowest g_sn wins.
    h.find = [&c](const QString &b) {
        QString inner = QStringLiteral("select g_sn from jxc_goods where g_sptm=?");
        Params ps{b};
        if (isTrue(csFzdw)) {
            inner += QStringLiteral(" union select g_sn from jxc_goodsdw where g_sptm=? union select g_sn from jxc_goodstm where g_sptm=?");
            ps << b << b;
        }
        ps << c.ckSn;
        return queryScalar(QStringLiteral("select a.g_sn from (%1) a,jxc_kcsp b where a.g_sn=b.g_sn and b.ck_sn=?%2 order by a.g_sn limit 1")
                               .arg(inner, isTrue(csKc) ? QString() : QStringLiteral(" and b.kc_sl>0")),
                           ps);
    };
    // The unit takes the first-expiring batches that still hold it after the
    // order's lines (one line per batch where it spreads).
    // A unit no batch gives whole goes in pieces (inBase).
    const auto sharesOf = [&c](const QString &gSn, const QString &no, double factor) {
        const DocLinesTaking lines{QStringLiteral("jxc_xssp"), QStringLiteral("ls_zsl"), QStringLiteral("gl_djh=?"), {no}};
        UnitShares u = allocateOutboundInUnits(gSn, c.ckSn, 1, factor, {lines});
        // Without batch shares the line gets one share of quantity 1 with empty batch fields.
        if (u.shares.isEmpty()) u.shares = {BatchShare{{}, {}, {}, {}, 1}};
        return u;
    };
    // The unit's factor comes from the unit barcode when csFzdw is on; every batch share must pass
    // the expiry check, and a Refusal from the allocation becomes the message.
    h.admit = [&](const QString &gSn, QString &message) {
        double factor = 1;
        if (isTrue(csFzdw)) {
            const QString f = queryScalar(QStringLiteral("select g_zhxs from jxc_goodsdw where g_sn=? and g_sptm=?"), {gSn, b});
            if (!f.isEmpty()) factor = strToFloatDef(f, 1);
        }
        try {
            for (const BatchShare &s : sharesOf(gSn, c.docNo, factor).shares)
                if (!salesExpiryAllows(s.ph, s.yxq, sysToday(), prompter)) return false;
            return true;
        } catch (const Refusal &r) {
            message = r.text();
            return false;
        }
    };
    h.price = [&c](const QString &gSn, const QString &auxCode) {
        QString unit;
        if (!auxCode.isEmpty())
            unit = queryScalar(QStringLiteral("select dw_name from jxc_goodsdw where g_sn=? and g_sptm=?"), {gSn, auxCode});
        return sale::customerPrice(c.khSn, gSn, unit);
    };
    h.insert = [&](const QString &no, const docs::ScannedLine &scanned) {
        const int P = csXsws;
        const double t = strToFloatDef(csTax, 0) / 100.0;
        const double cost = costPrice(scanned.gSn, c.ckSn, c.date);
        QString retail =
            queryScalar(QStringLiteral("select g_lsj from jxc_goodsdw where g_sn=? and g_sptm=?"), {scanned.gSn, scanned.barcode});
        // The unit's retail price is used only for a factor other than 1 and when found; otherwise
        // the goods' own g_lsj.
        if (scanned.factor == 1 || retail.isEmpty())
            retail = queryScalar(QStringLiteral("select g_lsj from jxc_goods where g_sn=?"), {scanned.gSn});
        const UnitShares units = sharesOf(scanned.gSn, no, scanned.factor);
        docs::ScannedLine l = scanned;
        if (units.inBase) {
            // The unit's pieces: the base unit, priced by the piece.
            retail = QString::number(piecePrice(strToFloatDef(retail, 0), l.factor), 'f', 8);
            l = docs::inPieces(l);
        }
        const double p = roundN(l.price, P);
        // The pieces come to the unit's amounts (pieceAmounts), as on the
        // sale's scan.
        QVector<double> pieces, jes, zjes;
        // In pieces, the unit's rounded amount and tax-inclusive amount are split over the batch
        // pieces, so the lines add up to one unit's amounts.
        if (units.inBase) {
            for (const BatchShare &s : units.shares) pieces << s.qty;
            const double unitDj = roundN(scanned.price, P);
            jes = pieceAmounts(roundTotal(unitDj), pieces, scanned.factor);
            zjes = pieceAmounts(roundTotal(roundN((1 + t) * unitDj, P)), pieces, scanned.factor);
        }
        for (int i = 0; i < units.shares.size(); ++i) {
            const BatchShare &s = units.shares[i];
            const double q = s.qty;
            const double je = units.inBase ? jes[i] : roundTotal(l.price * q);
            const double zje = units.inBase ? zjes[i] : roundTotal((1 + t) * p * q);
            // The tax is the difference of the split amounts, so je plus tax equals zje on each
            // line.
            const double taxje = units.inBase ? roundN(zje - je, 8) : roundTotal(p * t * q);
            const double zcb = lineCost(q, lineUnitCost(cost, l.factor));
            // Lines without a batch store empty expiry, production date and batch mark.
            const bool noBatch = s.ph.isEmpty();
            // Each share gets its own line with ls_dzl 1 and ls_cksl equal to its quantity.
            execSql(QStringLiteral("insert into jxc_xssp (gl_djh,ls_dj,ls_sl,ls_zje,ls_dzl,ls_zhje,g_sn,a_name,t_zp,ls_je,ls_tax,ls_taxdj,"
                                   "ls_taxje,ls_lsj,ls_cksl,ls_zsl,dw_name,g_sptm,ls_cbj,ls_zcb,ls_cbj2,g_zhxs,t_ph,t_yxq,t_scrq,t_mjph) "
                                   "values (?,?,?,?,1,?,?,?,'',?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                    {no, p, q, zje, p, l.gSn, adminName, je, t * 100, roundN((1 + t) * p, P), taxje, strToFloatDef(retail, 0), q,
                     baseQty(q, l.factor), l.unit, l.barcode, lineUnitCost(cost, l.factor), zcb, cost, l.factor, s.ph,
                     noBatch ? QString() : s.yxq, noBatch ? QString() : s.scrq, noBatch ? QString() : s.mjph});
        }
    };
    return docs::scanBarcode(xd(), c.docNo, c.date, b, h);
}

// Stock of 1 or more passes. Below 1 the pick is refused unless csKc is on; with csKc the user is
// asked and *declined is set when the answer is no. Either way no refusal text is returned.
QString pickStockRefusal(double stock, Prompter &prompter, bool *declined)
{
    if (declined) *declined = false;
    if (stock >= 1) return QString();
    if (!isTrue(csKc)) return sale::kPickShortRefused;
    if (!prompter.yesNo(sale::kShortAsk, kQuestionCaption) && declined) *declined = true;
    return QString();
}

} // namespace sorder
