/*
 * Builds a standalone dialog that edits one gift line. It shows product facts, stock, quantity,
 * batch texts and note over two tabs: the customer's ten newest sales lines and the warehouse's
 * batches. FormActivate fills it: a new cart row takes sale::giftProposal, and an existing row
 * reads its cart or document row. btnOKClick checks a copy of the GiftLine against stock and
 * against the sales expiry rule for each batch, then writes it with sale::writeGift. written()
 * reports success to the caller. m_proposed records whether the shown batch came from the proposal
 * or from a click.
 */
#include "sales/tf_spxs_sele2.h"
#include "base/clock.h"
#include "base/numbers.h"
#include "base/prompter.h"
#include "base/refusal.h"
#include "books/doc_lines.h"
#include "books/batch_expiry.h"
#include "books/data_module.h"
#include "books/formats.h"
#include "books/login_state.h"
#include "engine/stock_rows.h"
#include "ui/data_grid.h"
#include "ui/doc_form/batch_page.h"
#include "ui/msg_box.h"

#include <QDoubleValidator>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

TF_Spxs_Sele2::TF_Spxs_Sele2(const sale::GiftLine &g, const QString &khSn, const QString &pendingNo, QWidget *parent)
    : HvForm(parent), m_g(g), m_khSn(khSn), m_pendingNo(pendingNo)
{
    setObjectName(QStringLiteral("F_Spxs_Sele2"));
    setWindowTitle(QStringLiteral("商品信息(商品赠送)"));
    setEnterMovesFocus(true);
    auto *lay = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    int n = 0;
    // Lays out caption and field three pairs to a row: field n goes to row n/3, caption column
    // (n%3)*2; the fourth field (n=3) lands at row 1, column 0.
    auto place = [&](const char *caption, QWidget *w, const char *name) {
        w->setObjectName(QLatin1String(name));
        grid->addWidget(new QLabel(QString::fromUtf8(caption), this), n / 3, (n % 3) * 2);
        grid->addWidget(w, n / 3, (n % 3) * 2 + 1);
        ++n;
    };
    place("商品编号：", gsn = new QLabel(this), "gsn");
    place("商品名称：", gname = new QLabel(this), "gname");
    place("规格型号：", ggname = new QLabel(this), "ggname");
    place("单        位：", dwname = new QLabel(this), "dwname");
    place("生产厂商：", gsccs = new QLabel(this), "gsccs");
    place("注册证号：", colorname = new QLabel(this), "colorname");
    place("备        注：", gbz = new QLabel(this), "gbz");
    place("当前库存：", gkc = new QLabel(this), "gkc");
    place("数量：", tsl = new QLineEdit(this), "tsl");
    place("产品批号：", tph = new QLineEdit(this), "tph");
    place("灭菌批号：", tmjph = new QLineEdit(this), "tmjph");
    place("有效期至：", tyxq = new QLabel(this), "tyxq");
    place("生产日期：", tscrq = new QLabel(this), "tscrq");
    place("备注：", tnote = new QLineEdit(this), "tnote");
    // Only numbers can be typed as the quantity; batch and sterilisation numbers are read only, so
    // the batch changes only through the proposal, the stored row or a click on the batch tab.
    tsl->setValidator(new QDoubleValidator(tsl));
    tph->setReadOnly(true);
    tmjph->setReadOnly(true);
    tph->setMaxLength(32);
    tmjph->setMaxLength(32);
    tnote->setMaxLength(64);
    lay->addLayout(grid);

    cxPage = new QTabWidget(this);
    cxPage->setObjectName(QStringLiteral("cxPage"));
    historyGrid = new DataGrid;
    historyGrid->setObjectName(QStringLiteral("cxGridView"));
    historyGrid->setDataset(&qXsLs);
    NumberFormat je, sl;
    setJeColumnFormat(je);
    setSlColumnFormat(sl);
    historyGrid->addColumn(QStringLiteral("ls_xsrq"), QStringLiteral("销售日期"), 130);
    historyGrid->addColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 120);
    applyColumnFormat(historyGrid->addColumn(QStringLiteral("ls_dj"), QStringLiteral("销售单价"), 80), je);
    applyColumnFormat(historyGrid->addColumn(QStringLiteral("ls_sl"), QStringLiteral("数量"), 70), sl);
    applyColumnFormat(historyGrid->addColumn(QStringLiteral("ls_zje"), QStringLiteral("总金额"), 90), je);
    historyGrid->columnsChanged();
    cxPage->addTab(historyGrid, QStringLiteral("客户消费该商品记录"));
    batches = new DocBatchPage;
    cxPage->addTab(batches, QStringLiteral("库存批次选择"));
    lay->addWidget(cxPage);
    // A click shows the batch and its stock, sets the quantity back to 1 and clears the proposal
    // mark.
    connect(batches, &DocBatchPage::taken, this, [this](const StockBatch &b) {
        tph->setText(b.ph);
        tmjph->setText(b.mjph);
        tyxq->setText(b.yxq);
        tscrq->setText(b.scrq);
        gkc->setText(numText(b.sl));
        tsl->setText(QStringLiteral("1"));
        m_proposed = false; // picked by hand
    });

    auto *bar = new QHBoxLayout;
    bar->addStretch();
    btnOK = addButton(this, bar, "btnOK", QStringLiteral("确定(F5)"));
    btnCancel = addButton(this, bar, "btnCancel", QStringLiteral("退出(Esc)"));
    lay->addLayout(bar);
    connect(btnOK, &QPushButton::clicked, this, &TF_Spxs_Sele2::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_Spxs_Sele2::FormActivate()
{
    const ResultSet g = openSelect(QStringLiteral("select * from jxc_goods where g_sn=?"), {m_g.gSn});
    // When the product is not found, its labels keep their earlier texts.
    if (!g.isEmpty()) {
        gsn->setText(g.text(0, QStringLiteral("g_sn")));
        gname->setText(g.text(0, QStringLiteral("g_name")));
        ggname->setText(g.text(0, QStringLiteral("gg_name")));
        dwname->setText(g.text(0, QStringLiteral("dw_name")));
        gsccs->setText(g.text(0, QStringLiteral("g_sccs")));
        colorname->setText(g.text(0, QStringLiteral("color_name")));
        gbz->setText(g.text(0, QStringLiteral("g_bz")));
    }
    // The warehouse total shows first; a new cart row's proposal replaces it below with its
    // batch's stock, or 0 when none is found.
    gkc->setText(numText(strToFloatDef(getKcsl(m_g.ckSn, m_g.gSn), 0)));
    tsl->setText(QStringLiteral("1"));
    tnote->clear();
    // With customerHistory on, the history is limited to this customer; the ten newest lines by id
    // are shown either way.
    const bool byCustomer = sysParams.customerHistory;
    QString sql = QStringLiteral("select b.ls_xsrq,a.* from jxc_lsxssp a,jxc_lsxsd b where a.gl_djh=b.gl_djh and a.g_sn=?");
    Params ps{m_g.gSn};
    if (byCustomer) {
        sql += QStringLiteral(" and b.kh_sn=?");
        ps << m_khSn;
    }
    qXsLs.open(sql + QStringLiteral(" order by a.id desc limit 10"), ps);
    // Price and amount columns follow showSj.
    historyGrid->setColumnVisible(QStringLiteral("ls_dj"), showSj);
    historyGrid->setColumnVisible(QStringLiteral("ls_zje"), showSj);
    batches->load(m_g.gSn, m_g.ckSn);
    if (m_g.target == sale::GiftTarget::CartAdd) {
        const OutboundBatch b = sale::giftProposal(m_g);
        m_proposed = b.found;
        tph->setText(b.ph);
        tmjph->setText(b.mjph);
        tyxq->setText(b.yxq);
        tscrq->setText(b.scrq);
        gkc->setText(numText(b.found ? b.sl : 0));
    } else {
        // CartModi reads jxc_tempspxf2 with ts_ columns, otherwise jxc_lsxssp with ls_ columns;
        // only a Line target passes its document number.
        const bool cart = m_g.target == sale::GiftTarget::CartModi;
        const ResultSet r = lineRowValues(cart ? QStringLiteral("jxc_tempspxf2") : QStringLiteral("jxc_lsxssp"), QStringLiteral("*"),
                                          m_g.rowId, cart, m_g.target == sale::GiftTarget::Line ? m_g.docNo : QString());
        // An empty result leaves quantity 1 and the cleared note.
        if (!r.isEmpty()) {
            tsl->setText(numText(r.num(0, cart ? QStringLiteral("ts_sl") : QStringLiteral("ls_sl"))));
            tnote->setText(r.text(0, cart ? QStringLiteral("ts_note") : QStringLiteral("ls_bz")));
            tph->setText(r.text(0, QStringLiteral("t_ph")));
            tmjph->setText(r.text(0, QStringLiteral("t_mjph")));
            tyxq->setText(r.text(0, QStringLiteral("t_yxq")));
            tscrq->setText(r.text(0, QStringLiteral("t_scrq")));
        }
    }
    // The history tab opens first, with focus in the quantity and its text selected so typing
    // replaces it.
    cxPage->setCurrentIndex(0);
    tsl->setFocus();
    tsl->selectAll();
}

void TF_Spxs_Sele2::btnOKClick()
{
    // Works on a copy of m_g, so a refused or declined attempt leaves the dialog's line unchanged.
    sale::GiftLine g = m_g;
    // An unreadable quantity becomes 0.
    g.qty = strToFloatDef(tsl->text().trimmed(), 0);
    g.note = tnote->text();
    g.ph = tph->text();
    g.yxq = tyxq->text();
    g.scrq = tscrq->text();
    g.mjph = tmjph->text();
    g.proposed = m_proposed;
    Msg::BoxPrompter ask;
    bool declined = false;
    // A gift more than its batch holds takes the next batches: checked
    // against what they all still hold, each share's batch for expiry.
    const QVector<BatchShare> shares = sale::giftShares(g);
    // With more than one share, the stock is what all batches still hold (sale::giftAvailable);
    // with one share, the figure shown.
    const double stock = shares.size() > 1 ? sale::giftAvailable(g) : strToFloatDef(gkc->text(), 0);
    QString refusal = sale::giftRefusal(g.qty, stock, ask, &declined);
    if (refusal.isEmpty() && !declined) {
        try {
            if (shares.size() > 1) {
                // The shares are asked in turn until one is declined; a share with a blank batch
                // number is tested with no expiry.
                for (const BatchShare &s : shares)
                    if (!declined && !salesExpiryAllows(s.ph, s.ph.trimmed().isEmpty() ? QString() : s.yxq, sysToday(), ask))
                        declined = true;
            } else {
                declined = !salesExpiryAllows(g.ph, g.yxq, sysToday(), ask);
            }
        } catch (const Refusal &r) {
            refusal = r.text();
        }
    }
    if (!refusal.isEmpty()) {
        Msg::info(refusal);
        return;
    }
    if (declined) return;
    // A failed write shows its text and closes the dialog rejected, so written() stays false.
    const QString r = sale::writeGift(g, m_pendingNo);
    if (!r.isEmpty()) {
        Msg::info(r);
        reject();
        return;
    }
    // Only a successful write sets written, closes the history and accepts.
    m_written = true;
    qXsLs.close();
    accept();
}
