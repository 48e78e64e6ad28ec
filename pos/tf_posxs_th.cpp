/*
 * Runs the till return: a sale is loaded, its return lines are trimmed, and the refund is
 * confirmed and posted. FormActivate resumes any open return through pos::openReturn. setPosxsd,
 * fed by Enter in the sale number or by the TF_Posxs_ThImport picker, loads a sale with
 * pos::loadSale. Delete and the quantity panel change single lines through pos calls, and after
 * each change the grid reloads from the shared Q_Posth dataset. btnOkClick gets the refund from
 * TF_Posxs_Thje, posts it with pos::postReturn and may print a receipt. m_closing keeps done and
 * btnOkClick from re-entering each other while the form closes.
 */
#include "pos/tf_posxs_th.h"
#include "base/numbers.h"
#include "base/text_safe.h"
#include "books/login_state.h"
#include "engine/post_docs.h"
#include "pos/tf_posxs_thimport.h"
#include "pos/tf_posxs_thje.h"
#include "printing/pos_print.h"
#include "printing/report.h"
#include "ui/data_grid.h"
#include "ui/dataset.h"
#include "ui/msg_box.h"
#include "ui/query_form/query_columns.h"
#include "ui/typed_chars.h"
#include "ui/widget_kit.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
using F = ColFormat;
using S = ColFooter;
const QueryColumn kCols[] = {
    {"g_sn", "商品编号", 90, F::Text, S::Count, "记录数："},
    {"g_name", "商品名称", 160},
    {"dw_name", "单位", 50},
    {"gg_name", "规格型号", 90},
    {"th_dj", "单价", 80, F::Amount},
    {"th_zhje", "销售数量", 80, F::Quantity, S::Sum},
    {"th_sl", "退货数量", 80, F::Quantity, S::Sum},
    {"th_zje", "总金额", 90, F::Amount, S::Sum},
    {"color_name", "注册证号", 110},
    {"t_ph", "生产批号", 90},
    {"t_scrq", "生产日期", 80},
    {"t_yxq", "有效期至", 80},
};
// Every method reaches the same named dataset through this, so the grid, the line checks and the
// edits all work on one record set.
Dataset &posth() { return dmSet(QStringLiteral("Q_Posth")); }
} // namespace

TF_Posxs_Th::TF_Posxs_Th(QWidget *parent) : HvForm(parent)
{
    setObjectName(QStringLiteral("F_Posxs_Th"));
    setWindowTitle(QStringLiteral("退货"));
    resize(980, 620);
    auto *lay = new QVBoxLayout(this);
    auto *head = new QHBoxLayout;
    gldjh = labelNamed(this, "gldjh");
    txsdh = lineEdit(this, "txsdh");
    dropTypedChars(txsdh);
    hybh = labelNamed(this, "hybh");
    xsrq = labelNamed(this, "xsrq");
    head->addWidget(new QLabel(QStringLiteral("退货单号："), this));
    head->addWidget(gldjh);
    head->addWidget(new QLabel(QStringLiteral("销售单号(F6)："), this));
    head->addWidget(txsdh);
    head->addWidget(new QLabel(QStringLiteral("会员卡号："), this));
    head->addWidget(hybh);
    head->addWidget(new QLabel(QStringLiteral("销售日期："), this));
    head->addWidget(xsrq);
    head->addStretch();
    lay->addLayout(head);
    auto *filter = new QHBoxLayout;
    tspbh = lineEdit(this, "tspbh");
    filter->addWidget(new QLabel(QStringLiteral("商品编号/名称/简码(F2)："), this));
    filter->addWidget(tspbh);
    filter->addStretch();
    lay->addLayout(filter);
    cxGrid = new DataGrid(this);
    cxGrid->setObjectName(QStringLiteral("cxGrid"));
    // The dataset is bound before the columns are added, so the columns map onto its fields.
    cxGrid->setDataset(&posth());
    addQueryColumns(cxGrid, kCols);
    lay->addWidget(cxGrid, 1);

    RzPanel_Sl = new QFrame(this);
    RzPanel_Sl->setObjectName(QStringLiteral("RzPanel_Sl"));
    RzPanel_Sl->setFrameShape(QFrame::StyledPanel);
    auto *pl = new QGridLayout(RzPanel_Sl);
    g_name = labelNamed(RzPanel_Sl, "g_name");
    ysl = labelNamed(RzPanel_Sl, "ysl");
    xsl = lineEdit(RzPanel_Sl, "xsl");
    // The validator only admits whole numbers within ±99999999; whether a given quantity is
    // acceptable is decided later by pos::quantityRefusal.
    xsl->setValidator(new QIntValidator(-99999999, 99999999, xsl));
    pl->addWidget(g_name, 0, 0, 1, 2);
    pl->addWidget(new QLabel(QStringLiteral("原  数  量："), RzPanel_Sl), 1, 0);
    pl->addWidget(ysl, 1, 1);
    pl->addWidget(new QLabel(QStringLiteral("新  数  量："), RzPanel_Sl), 2, 0);
    pl->addWidget(xsl, 2, 1);
    auto *pb = new QHBoxLayout;
    btnOk2 = addButton(RzPanel_Sl, pb, "btnOk2", QStringLiteral("确定(F7)"));
    btnExit2 = addButton(RzPanel_Sl, pb, "btnExit2", QStringLiteral("退出(Esc)"));
    pl->addLayout(pb, 3, 0, 1, 2);
    lay->addWidget(RzPanel_Sl);
    // The panel stays hidden until btnSlClick opens it; while it is visible, FormKeyDown routes
    // the function keys to it.
    RzPanel_Sl->hide();

    auto *bar = new QHBoxLayout;
    bar->addStretch();
    btnImport = addButton(this, bar, "btnImport", QStringLiteral("查找(F8)"));
    btnDel = addButton(this, bar, "btnDel", QStringLiteral("删除(F3)"));
    btnSl = addButton(this, bar, "btnSl", QStringLiteral("数量(F4)"));
    btnOk = addButton(this, bar, "btnOk", QStringLiteral("确定(F5)"));
    btnExit = addButton(this, bar, "btnExit", QStringLiteral("退出(Esc)"));
    lay->addLayout(bar);

    bindKey(Qt::Key_Escape, btnExit); // the panel's own Esc is taken in FormKeyDown
    connect(txsdh, &QLineEdit::returnPressed, this, &TF_Posxs_Th::setPosxsd);
    connect(tspbh, &QLineEdit::textChanged, this, &TF_Posxs_Th::tspbhChange);
    connect(btnImport, &QPushButton::clicked, this, &TF_Posxs_Th::btnImportClick);
    connect(btnDel, &QPushButton::clicked, this, &TF_Posxs_Th::btnDelClick);
    connect(btnSl, &QPushButton::clicked, this, &TF_Posxs_Th::btnSlClick);
    connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnOk2, &QPushButton::clicked, this, &TF_Posxs_Th::btnOk2Click);
    connect(btnExit2, &QPushButton::clicked, this, &TF_Posxs_Th::btnExit2Click);
    // Enter in the new quantity confirms the same way F7 or the panel's OK button does.
    connect(xsl, &QLineEdit::returnPressed, this, &TF_Posxs_Th::btnOk2Click);
}

void TF_Posxs_Th::FormActivate()
{
    // Starts from a blank sale and clears the closing flag, so a reopened form does not carry the
    // last return; the open return, if any, then replaces it.
    m_sale = {};
    m_closing = false;
    // A till started again takes back its return lines with their sale.
    const pos::OpenReturn open = pos::openReturn();
    m_sale = open.sale;
    gldjh->setText(open.thDjh);
    txsdh->setText(m_sale.saleNo);
    // The search text is cleared before the reload, so tspbhChange inside openGridViewData removes
    // any filter.
    tspbh->clear();
    hybh->setText(m_sale.cardNo);
    xsrq->setText(m_sale.date);
    RzPanel_Sl->hide();
    openGridViewData();
    txsdh->setFocus();
}

void TF_Posxs_Th::FormClose() { posth().close(); }

void TF_Posxs_Th::openGridViewData()
{
    // Lines are those of the return number shown in gldjh; after each reload tspbhChange reapplies
    // the product filter, so the typed search survives deletes and quantity changes.
    const pos::Query q = pos::returnLines(gldjh->text());
    posth().open(q.sql, q.params);
    tspbhChange();
}

bool TF_Posxs_Th::hasLines() const { return posth().recordCount() > 0; }

void TF_Posxs_Th::FormKeyDown(int &key, Qt::KeyboardModifiers)
{
    // While the quantity panel is open, F7 and Esc act on the panel and every other function key
    // is swallowed, so the main shortcuts cannot act under it; ordinary keys pass through. Setting
    // key to 0 marks a key as handled.
    if (RzPanel_Sl->isVisible()) {
        if (key == Qt::Key_F7) btnOk2Click();
        else if (key == Qt::Key_Escape) btnExit2Click();
        else if (key >= Qt::Key_F1 && key <= Qt::Key_F12) {}
        else return;
        key = 0;
        return;
    }
    switch (key) {
    case Qt::Key_F2: tspbh->setFocus(); break;
    case Qt::Key_F6:
        txsdh->setFocus();
        txsdh->selectAll();
        break;
    // Outside the panel F7 is swallowed and does nothing.
    case Qt::Key_F7: break;
    default: return;
    }
    key = 0;
}

void TF_Posxs_Th::setPosxsd()
{
    // The sale number is trimmed and passed through sqlSafe, together with the current return
    // number. A non-empty refusal only informs; just the no-sale refusal also clears the header
    // and puts focus back on the number.
    const pos::LoadedSale l = pos::loadSale(sqlSafe(txsdh->text().trimmed()), gldjh->text());
    if (!l.refusal.isEmpty()) {
        Msg::info(l.refusal);
        if (l.refusal == pos::kNoSale) {
            txsdh->clear();
            hybh->clear();
            xsrq->clear();
            txsdh->setFocus();
        }
        return;
    }
    m_sale = l.sale;
    gldjh->setText(l.thDjh);
    hybh->setText(m_sale.cardNo);
    xsrq->setText(m_sale.date);
    openGridViewData();
}

void TF_Posxs_Th::btnImportClick()
{
    TF_Posxs_ThImport picker(this);
    picker.showModal();
    // An empty choice means the picker closed without a bill, and nothing changes.
    if (picker.chosen().isEmpty()) return;
    txsdh->setText(picker.chosen());
    setPosxsd();
}

void TF_Posxs_Th::tspbhChange()
{
    // The text is trimmed and upper-cased, then matched against the short code, name, product code
    // and specification; empty text removes the filter.
    const QString key = tspbh->text().trimmed().toUpper();
    if (key.isEmpty()) cxGrid->clearFilter();
    else cxGrid->setFilter(RowFilter::containsAny({QStringLiteral("g_jm"), QStringLiteral("g_name"), QStringLiteral("g_sn"),
                                                   QStringLiteral("gg_name")},
                                                  key));
}

void TF_Posxs_Th::btnDelClick()
{
    // Needs at least one line and a current row; the line is deleted by its id and the grid
    // reloaded to show the stored lines.
    if (!hasLines() || posth().recNo() < 0) return;
    if (!Msg::yesNo(QStringLiteral("您确定要删除该商品信息吗！"))) return;
    pos::deleteReturnLine(posth().text(QStringLiteral("id")).toLongLong());
    openGridViewData();
}

void TF_Posxs_Th::btnSlClick()
{
    if (!hasLines()) return;
    // With no current row the panel works on the first line.
    if (posth().recNo() < 0) posth().first();
    g_name->setText(posth().text(QStringLiteral("g_name")));
    // Both the original and the new quantity start at the line's th_sl, so the cashier edits from
    // the present value.
    const QString now = numText(posth().num(QStringLiteral("th_sl")));
    ysl->setText(now);
    xsl->setText(now);
    RzPanel_Sl->show();
    xsl->setFocus();
    xsl->selectAll();
}

void TF_Posxs_Th::btnOk2Click()
{
    if (!RzPanel_Sl->isVisible() || posth().recNo() < 0) return;
    // Unparsable text counts as 0 and goes to pos::quantityRefusal with the current quantity; on
    // refusal the panel stays open with the text selected.
    const double n = strToFloatDef(xsl->text().trimmed(), 0);
    const QString refusal = pos::quantityRefusal(posth().num(QStringLiteral("th_sl")), n);
    if (!refusal.isEmpty()) {
        Msg::info(refusal);
        xsl->setFocus();
        xsl->selectAll();
        return;
    }
    pos::setReturnQuantity(posth().text(QStringLiteral("id")).toLongLong(), n);
    openGridViewData();
    RzPanel_Sl->hide();
}

void TF_Posxs_Th::btnExit2Click() { RzPanel_Sl->hide(); }

bool TF_Posxs_Th::btnOkClick()
{
    // Does nothing and reports false unless there are lines and a sale is loaded.
    if (!hasLines() || !m_sale.loaded()) return false;
    // Never more than the sale took, less what earlier returns of it refunded.
    const QString due = pos::refundDue(gldjh->text(), m_sale.saleNo, csPosfkws);
    // The stored-value refund field is opened only when the sale has a member (hySn not empty).
    TF_Posxs_Thje dlg(due, !m_sale.hySn.isEmpty(), this);
    dlg.showModal();
    if (!dlg.confirmed()) return false;
    QString djh;
    try {
        djh = pos::postReturn(gldjh->text(), m_sale, dlg.refund());
    } catch (const Refusal &r) {
        Msg::refused(r);
        openGridViewData();
        return false;
    } catch (const std::exception &e) {
        // Nothing was written: the lines stay for another try.
        Msg::warning(QString::fromUtf8(e.what()));
        openGridViewData();
        return false;
    }
    // The return is already posted at this point, so a print error only informs and the method
    // still returns true.
    if (dlg.printReceipt()) {
        try {
            Report rep;
            printPosXp(rep, djh, 1);
        } catch (const ReportError &e) {
            Msg::info(e.message());
        }
    }
    // After a posting the form resets for the next return, except when done is closing it.
    if (!m_closing) FormActivate();
    return true;
}

void TF_Posxs_Th::done(int r)
{
    // Closing with lines still listed asks whether to return them: Cancel keeps the form open, Yes
    // posts them, No clears the return lines. m_closing is set first so that btnOkClick skips
    // FormActivate. The form then closes even if the posting was refused or the refund dialog was
    // cancelled.
    if (!m_closing && isVisible() && hasLines()) {
        const Msg::Answer a = Msg::yesNoCancel(QStringLiteral("列表中有退货商品，是否退货？"));
        if (a == Msg::Answer::Cancel) return;
        m_closing = true;
        if (a == Msg::Answer::Yes) btnOkClick();
        else pos::clearReturnLines(gldjh->text());
    }
    // Also set on the plain path, so a second call to done does not ask again.
    m_closing = true;
    HvForm::done(r);
}
