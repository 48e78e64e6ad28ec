#include "accounts/tf_yskgl.h"
#include "accounts/form_kit.h"
#include "accounts/partner_panel.h"
#include "accounts/tf_yskgl_js.h"
#include "books/data_module.h"
#include "books/doc_kinds.h"
#include "books/formats.h"
#include "books/login_state.h"
#include "base/clock.h"
#include "printing/print_lines.h"
#include "printing/print_vars.h"
#include "printing/report.h"
#include "ui/data_grid.h"
#include "ui/date_ranges.h"
#include "ui/doc_form/tf_prinsele.h"
#include "ui/form_registry.h"
#include "ui/grid_layouts.h"
#include "ui/keyed_combo.h"
#include "ui/msg_box.h"
#include "ui/widget_kit.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TF_Yskgl *F_Yskgl = nullptr;
TF_Yfkgl *F_Yfkgl = nullptr;

namespace {

Dataset &qRows() { return dmSet(QStringLiteral("Q_Ysk")); }
Dataset &qSummary() { return dmSet(QStringLiteral("Q_Yskhz")); }
Dataset &qDetail() { return dmSet(QStringLiteral("Q_Jhsp2")); }

// The receivable captions; the payable window reads them for suppliers.
using C = GridCol;
const GridCol kRowCols[] = {
    {"k_ghskh", "客户编号", 70, C::Text, "记录数："}, {"kh_name", "客户名称", 150}, {"gl_djh", "单据号", 110},
    {"k_rq", "开单日期", 120}, {"k_fkfs", "收款方式", 80}, {"k_djtxt", "单据类型", 90},
    {"k_qcje", "期初应收", 90, C::Balance}, {"k_yfje", "本期应收", 90, C::Amount}, {"k_sfje", "本期已收", 90, C::Amount},
    {"k_ljje", "期末应收", 90, C::Balance}, {"u_name", "经办人", 70}, {"k_note", "备注", 160},
    {"dsort", "dsort", 40, C::Hidden}, {"id", "id", 40, C::Hidden}};
const GridCol kSummaryCols[] = {
    {"k_ghskh", "客户编号", 80, C::Text, "记录数："}, {"kh_name", "客户名称", 200}, {"qcje", "期初应收", 110, C::Amount},
    {"yfje", "本期应收", 110, C::Amount}, {"sfje", "本期已收", 110, C::Amount}, {"wfje", "期末应收", 110, C::Amount}};
const GridCol kDetailCols[] = {
    {"k_ghskh", "客户编号", 70, C::Text, "记录数："}, {"kh_name", "客户名称", 140}, {"k_rq", "开单日期", 120},
    {"gl_djh", "单据号", 110}, {"djlx", "单据类型", 80}, {"g_sn", "商品编号", 80}, {"g_name", "商品名称", 120},
    {"gg_name", "规格型号", 90}, {"color_name", "注册证号", 100}, {"dw_name", "单位", 50}, {"gl_dj", "单价", 80, C::Balance},
    {"gl_dzl", "打折率", 60}, {"gl_sl", "数量", 60}, {"gl_je", "金额", 90, C::Amount}, {"gl_tax", "税率", 60},
    {"gl_taxdj", "含税单价", 80, C::Balance}, {"gl_taxje", "税额", 80, C::Amount}, {"gl_zje", "应收金额", 100, C::Amount},
    {"u_name", "经办人", 70}, {"a_name", "操作员", 70}, {"gl_bz", "备注", 140}};

// The payable reading of a receivable caption.
QString forSide(LedgerSide side, const char *caption)
{
    QString c = QString::fromUtf8(caption);
    if (side == LedgerSide::Payable)
        c.replace(QStringLiteral("应收"), QStringLiteral("应付"))
            .replace(QStringLiteral("已收"), QStringLiteral("已付"))
            .replace(QStringLiteral("收款"), QStringLiteral("付款"))
            .replace(QStringLiteral("客户"), QStringLiteral("供货商"));
    return c;
}

template <int N>
DataGrid *ledgerGrid(QWidget *parent, const char *name, Dataset &ds, LedgerSide side, const GridCol (&cols)[N])
{
    auto *g = new DataGrid(parent);
    g->setObjectName(QLatin1String(name));
    g->setDataset(&ds);
    addColumns(g, cols);
    for (const GridCol &c : cols) {
        GridColumn *col = g->column(QLatin1String(c.field));
        col->caption = forSide(side, c.caption);
        if (side == LedgerSide::Payable && col->field == QLatin1String("kh_name")) col->field = QStringLiteral("ghs_name");
    }
    g->columnsChanged();
    return g;
}

QWidget *panelOf(QWidget *parent, const char *name, DataGrid *grid)
{
    auto *p = new QWidget(parent);
    p->setObjectName(QLatin1String(name));
    auto *l = new QVBoxLayout(p);
    l->setContentsMargins(0, 0, 0, 0);
    grid->setParent(p);
    l->addWidget(grid);
    return p;
}

} // namespace

TF_Yskgl::TF_Yskgl(LedgerSide side, QWidget *parent) : HvForm(parent), m_side(side)
{
    const bool kh = side == LedgerSide::Receivable;
    setObjectName(kh ? QStringLiteral("F_Yskgl") : QStringLiteral("F_Yfkgl"));
    setWindowTitle(kh ? QStringLiteral("应收款管理") : QStringLiteral("应付款管理"));
    resize(1100, 650);
    auto *lay = new QVBoxLayout(this);

    auto *bar = new QHBoxLayout;
    btn_Cxjs = addButton(this, bar, "btn_Cxjs", QStringLiteral("重新计算"));
    btn_Fukuan = addButton(this, bar, "btn_Fukuan", kh ? QStringLiteral("销售收款") : QStringLiteral("采购付款"));
    btn_ChaKan = addButton(this, bar, "btn_ChaKan", QStringLiteral("查看单据"));
    btn_Export = addButton(this, bar, "btn_Export", QStringLiteral("导出"));
    btn_Prin = addButton(this, bar, "btn_Prin", QStringLiteral("打印"));
    btn_Exit = addButton(this, bar, "btn_Exit", QStringLiteral("退出"));
    bar->addStretch();
    lay->addLayout(bar);

    auto *filters = new QHBoxLayout;
    const PartnerFilterRow fr = partnerFilterRow(this, filters, side);
    tdate11 = fr.from, tdate12 = fr.to, btnMenu1 = fr.presets, btnGhsSele = fr.panelButton;
    partnerBox = fr.partnerBox, keyBox = fr.keyBox;
    filters->addWidget(new QLabel(QStringLiteral("经办人："), this));
    comUser = keyedCombo(this, "comUser");
    filters->addWidget(comUser);
    btnSearch1 = addButton(this, filters, "btnSearch1", QStringLiteral("查询(F2)"));
    filters->addStretch();
    lay->addLayout(filters);

    auto *views = new QHBoxLayout;
    rDjb = new QRadioButton(QStringLiteral("单据表"), this);
    rDjb->setObjectName(QStringLiteral("rDjb"));
    rHzb = new QRadioButton(QStringLiteral("汇总表"), this);
    rHzb->setObjectName(QStringLiteral("rHzb"));
    rMxb = new QRadioButton(QStringLiteral("明细表"), this);
    rMxb->setObjectName(QStringLiteral("rMxb"));
    chkZero = new QCheckBox(kh ? QStringLiteral("期末应收为零的客户不显示") : QStringLiteral("期末应付为零的供货商不显示"), this);
    chkZero->setObjectName(QStringLiteral("chkZero"));
    chkAll = new QCheckBox(kh ? QStringLiteral("所有客户") : QStringLiteral("所有供货商"), this);
    chkAll->setObjectName(QStringLiteral("chkAll"));
    for (QWidget *w : {static_cast<QWidget *>(rDjb), static_cast<QWidget *>(rHzb), static_cast<QWidget *>(rMxb),
                       static_cast<QWidget *>(chkZero), static_cast<QWidget *>(chkAll)})
        views->addWidget(w);
    views->addStretch();
    lay->addLayout(views);

    panel = new PartnerPanel(side, this);
    lay->addWidget(panel);
    cxGrid1 = ledgerGrid(this, "cxGrid1", qRows(), side, kRowCols);
    cxGrid2 = ledgerGrid(this, "cxGrid2", qSummary(), side, kSummaryCols);
    cxGrid3 = ledgerGrid(this, "cxGrid3", qDetail(), side, kDetailCols);
    RzPanel_Dj = panelOf(this, "RzPanel_Dj", cxGrid1);
    RzPanel_Hz = panelOf(this, "RzPanel_Hz", cxGrid2);
    RzPanel_Mx = panelOf(this, "RzPanel_Mx", cxGrid3);
    for (QWidget *p : {RzPanel_Dj, RzPanel_Hz, RzPanel_Mx}) lay->addWidget(p, 1);
    // The closing balance stands out while it is not settled.
    const auto redWhenOwed = [](const char *field) {
        return [f = QString::fromLatin1(field)](const Dataset &ds, int row) {
            RowStyle s;
            if (ds.numAt(row, f) != 0) s.foreground = Qt::red;
            return s;
        };
    };
    cxGrid1->setRowStyler(redWhenOwed("k_ljje"));
    cxGrid2->setRowStyler(redWhenOwed("wfje"));

    btnRSk = cxGrid1->popupMenu()->addAction(kh ? QStringLiteral("单据收款(&Z)") : QStringLiteral("单据付款(&Z)"), this,
                                             &TF_Yskgl::btnFukuanClick);
    btnRSk->setObjectName(QStringLiteral("btnRSk"));
    addGridLayoutCommand(cxGrid1, kh ? QStringLiteral("yskgl") : QStringLiteral("yfkgl"));
    connect(cxGrid1, &DataGrid::popupAboutToShow, this, [this] {
        const QString djh = qRows().currentRow() >= 0 ? qRows().text(QStringLiteral("gl_djh")) : QString();
        const QStringList prefixes = m_side == LedgerSide::Receivable ? QStringList{"XS", "XT"} : QStringList{"CJ", "CT"};
        btnRSk->setVisible(btn_Fukuan->isVisible());
        btnRSk->setEnabled(btn_Fukuan->isEnabled() && prefixes.contains(djh.left(2)));
    });

    auto click = [this](QPushButton *b, void (TF_Yskgl::*fn)()) { connect(b, &QPushButton::clicked, this, fn); };
    click(btnSearch1, &TF_Yskgl::runQuery);
    click(btn_Fukuan, &TF_Yskgl::btnFukuanClick);
    click(btn_ChaKan, &TF_Yskgl::btnChaKanClick);
    click(btn_Cxjs, &TF_Yskgl::btnCxjsClick);
    click(btn_Prin, &TF_Yskgl::btnPrinClick);
    click(btn_Export, &TF_Yskgl::btnExportClick);
    connect(btn_Exit, &QPushButton::clicked, this, &QDialog::reject);
    connect(cxGrid1, &DataGrid::rowDoubleClicked, this, [this](int) { btnChaKanClick(); });
    for (QRadioButton *r : {rDjb, rHzb, rMxb}) connect(r, &QRadioButton::clicked, this, &TF_Yskgl::showView);
    for (QCheckBox *c : {chkZero, chkAll})
        connect(c, &QCheckBox::clicked, this, [this] {
            if (!m_activating) runQuery();
        });
    panel->attach(partnerBox, btnGhsSele, [this](const QString &code) {
        m_partner = code;
        runQuery();
    });
    attachDateMenu(btnMenu1, tdate11, tdate12, [this] { runQuery(); });
    applyFontSize();
}

void TF_Yskgl::FormActivate()
{
    m_activating = true;
    panel->hide();
    fillUserCombo(*comUser, QString(), QStringLiteral("所有经办人"));
    comUser->setCurrentIndex(comUser->count() ? 0 : -1);
    const QDate today = sysToday();
    tdate11->setDate(QDate(today.year(), today.month(), 1));
    tdate12->setDate(today);
    partnerBox->clear();
    keyBox->clear();
    m_partner.clear();
    panel->reload();
    loadGridLayout(m_side == LedgerSide::Receivable ? QStringLiteral("yskgl") : QStringLiteral("yfkgl"), cxGrid1);
    btn_Fukuan->setVisible(isTrue(m_side == LedgerSide::Receivable ? csZerocost : csBarunique));
    // The settlement dialog belongs to the sales or purchase side: usable once registered.
    btn_Fukuan->setEnabled(formRegistered(settleFormName(m_side)));
    detailColumns();
    rDjb->setChecked(true);
    chkZero->setChecked(false);
    chkAll->setChecked(false);
    m_activating = false;
    showView();
}

void TF_Yskgl::detailColumns()
{
    const bool tax = m_side == LedgerSide::Receivable ? isTrue(csHs) : priceVisible(csHs, QStringLiteral("cj"));
    for (const char *f : {"gl_taxdj", "gl_je", "gl_taxje", "gl_tax"}) cxGrid3->column(QLatin1String(f))->visible = tax;
    cxGrid3->column(QStringLiteral("gl_dzl"))->visible = isTrue(csJhzk);
    NumberFormat sl;
    setSlColumnFormat(sl);
    applyColumnFormat(*cxGrid3->column(QStringLiteral("gl_sl")), sl);
    cxGrid3->columnsChanged();
}

void TF_Yskgl::FormClose()
{
    qRows().close();
    qSummary().close();
    qDetail().close();
    panel->closeData();
}

void TF_Yskgl::FormKeyDown(int &key, Qt::KeyboardModifiers) { panel->windowKey(this, key, [this] { runQuery(); }); }

void TF_Yskgl::showView()
{
    RzPanel_Dj->setVisible(rDjb->isChecked());
    RzPanel_Hz->setVisible(rHzb->isChecked());
    RzPanel_Mx->setVisible(rMxb->isChecked());
    chkZero->setVisible(!rMxb->isChecked());
    chkAll->setVisible(rHzb->isChecked());
    {
        const QSignalBlocker a(chkZero), b(chkAll);
        chkZero->setChecked(false);
        chkAll->setChecked(false);
    }
    runQuery();
}

LedgerFilter TF_Yskgl::filter() const
{
    LedgerFilter f;
    f.from = tdate11->date().toString(QStringLiteral("yyyy-MM-dd"));
    f.to = tdate12->date().toString(QStringLiteral("yyyy-MM-dd"));
    f.partner = partnerBox->text().trimmed().isEmpty() ? QString() : m_partner;
    f.key = keyBox->text();
    f.staff = comUser->currentKey().isEmpty() ? QStringLiteral("-1") : comUser->currentKey();
    f.staffName = comUser->currentText();
    f.hideZero = chkZero->isChecked();
    f.allPartners = chkAll->isChecked();
    return f;
}

void TF_Yskgl::runQuery()
{
    if (m_activating) return;
    if (rHzb->isChecked())
        openLedgerSummary(qSummary(), m_side, filter());
    else if (rMxb->isChecked())
        openLedgerDetail(qDetail(), m_side, filter());
    else
        openLedgerRows(qRows(), m_side, filter());
}

void TF_Yskgl::btnFukuanClick()
{
    if (!btn_Fukuan->isVisible() || !btn_Fukuan->isEnabled()) return;
    if (!rDjb->isChecked()) {
        Msg::info(settleOutsideRowsRefusal(m_side));
        return;
    }
    Dataset &q = qRows();
    if (q.currentRow() < 0) return;
    const QString djh = q.text(QStringLiteral("gl_djh"));
    const QString refusal = settleRefusal(m_side, djh, q.num(QStringLiteral("k_yfje")), q.num(QStringLiteral("k_sfje")));
    if (!refusal.isEmpty()) {
        Msg::info(refusal);
        return;
    }
    // The dialog gives back the amount it saved (nothing when left without saving).
    const QVariant saved = openForm(settleFormName(m_side), this, djh);
    if (saved.isValid() && !saved.toString().isEmpty()) openLedgerRows(qRows(), m_side, filter());
}

void TF_Yskgl::btnChaKanClick()
{
    Dataset &q = qRows();
    if (!rDjb->isChecked() || q.currentRow() < 0) return;
    const QString djh = q.text(QStringLiteral("gl_djh"));
    const QStringList prefixes =
        m_side == LedgerSide::Receivable ? QStringList{"XS", "XT", "XH"} : QStringList{"CJ", "CT"};
    const DocKind *kind = docKind(djh.left(2));
    if (!prefixes.contains(djh.left(2)) || !kind) return;
    const bool pick = djh.startsWith(QLatin1String("XS")) ? isTrue(csCs010) : djh.startsWith(QLatin1String("CJ")) && isTrue(csCs011);
    if (pick) {
        TF_PrinSele dlg(djh.startsWith(QLatin1String("XS")) ? QStringLiteral("spxs") : QStringLiteral("cgjh"), this);
        dlg.showModal();
    }
    guarded([&] {
        Report rep;
        prepareDocPrint(rep, docTemplateFile(*kind), djh, QString::fromLatin1(kind->printVars));
        rep.preview(this);
    });
    dataModule()->Q_GoodsPrin.close();
}

void TF_Yskgl::btnCxjsClick()
{
    const QString from = tdate11->date().toString(QStringLiteral("yyyy-MM-dd"));
    const QString name = partnerBox->text().trimmed();
    TF_Yskgl_Js dlg(m_side, name.isEmpty() ? QString() : m_partner, name, from, this);
    dlg.showModal();
    if (dlg.recalculated()) runQuery();
}

void TF_Yskgl::btnPrinClick()
{
    const bool kh = m_side == LedgerSide::Receivable;
    Dataset &q = rHzb->isChecked() ? qSummary() : rMxb->isChecked() ? qDetail() : qRows();
    if (q.isEmpty()) return;
    const QString name = rHzb->isChecked() ? (kh ? QStringLiteral("yskglhzb") : QStringLiteral("yfkglhzb"))
                         : rMxb->isChecked() ? (kh ? QStringLiteral("yskglmxb") : QStringLiteral("yfkglmxb"))
                                             : (kh ? QStringLiteral("yskmxb") : QStringLiteral("yfkmxb"));
    guarded([&] {
        Report rep;
        rep.load(name + QStringLiteral(".fr3"));
        rep.setDataset(name, q.filteredResult());
        rep.setVariable(QStringLiteral("date1"), tdate11->date().toString(QStringLiteral("yyyy-MM-dd")));
        rep.setVariable(QStringLiteral("date2"), tdate12->date().toString(QStringLiteral("yyyy-MM-dd")));
        setCompanyVars(rep);
        if (rMxb->isChecked()) {
            const QString partner = partnerBox->text().trimmed();
            rep.setVariable(QStringLiteral("kh"),
                            partner.isEmpty() ? (kh ? QStringLiteral("所有客户") : QStringLiteral("所有供货商")) : partner);
        }
        rep.preview(this);
    });
}

void TF_Yskgl::btnExportClick()
{
    DataGrid *g = rHzb->isChecked() ? cxGrid2 : rMxb->isChecked() ? cxGrid3 : cxGrid1;
    if (g->rowCount() == 0) return;
    exportGridAs(g, true);
}
