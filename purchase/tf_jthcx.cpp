#include "purchase/tf_jthcx.h"
#include "base/text_safe.h"
#include "books/doc_kinds.h"
#include "books/login_state.h"
#include "books/rights.h"
#include "purchase/receipts.h"
#include "purchase/tf_cgth_zdth_search.h"
#include "ui/data_grid.h"
#include "ui/doc_form/doc_tabs.h"
#include "ui/doc_form/query_tab.h"
#include "ui/form_registry.h"
#include "ui/msg_box.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The advanced filter's warehouse, operator and class, kept between openings.
QString g_ckSn, g_operator, g_classSn;
bool g_showing = false;
} // namespace

TF_Jthcx::TF_Jthcx(QWidget *parent) : HvForm(parent)
{
    setObjectName(QStringLiteral("F_Jthcx"));
    setWindowTitle(QStringLiteral("进退货查询"));
    resize(1000, 640);
    auto *lay = new QVBoxLayout(this);
    query = new DocQueryTab(*docKind(QStringLiteral("CJ")), this);
    lay->addWidget(query);
    query->setDocumentsTitle(QStringLiteral("采购进退货单据表"));
    query->setListTemplates(QStringLiteral("jthcxdjb"), QStringLiteral("jthcxhzb"), QStringLiteral("jthmxb"));
    query->btn_Export3->setObjectName(QStringLiteral("btn_Export"));
    query->setExportMenus(QStringLiteral("采购单据表(&Y)"), QStringLiteral("单据的详细信息(&Z)"), QStringLiteral("汇总表(&Y)"),
                          QStringLiteral("商品采购明细表(&Z)"));
    comRq = new QComboBox(this);
    comRq->setObjectName(QStringLiteral("comRq"));
    comRq->addItems({QStringLiteral("开单日期"), QStringLiteral("审核日期")});
    comSort = new QComboBox(this);
    comSort->setObjectName(QStringLiteral("comSort"));
    comSort->addItems({QStringLiteral("倒序"), QStringLiteral("顺序")});
    query->addFilterWidget(comRq);
    query->addFilterWidget(comSort);
    connect(comRq, &QComboBox::currentIndexChanged, query, &DocQueryTab::search);
    connect(comSort, &QComboBox::currentIndexChanged, query, &DocQueryTab::search);

    btn_GuoLv = query->addFormButton("btn_GuoLv", QStringLiteral("数据过滤"));
    PopupMenu_Filter = new QMenu(btn_GuoLv);
    PopupMenu_Filter->setObjectName(QStringLiteral("PopupMenu_Filter"));
    const struct {
        const char *caption, *type;
    } types[] = {{"所有单据(&W)", ""}, {"进货单(&X)", "cj"}, {"退货单(&Y)", "ct"}, {"欠款单据查询(&Z)", "qk"}};
    for (const auto &t : types) {
        const QString type = QString::fromLatin1(t.type);
        connect(PopupMenu_Filter->addAction(QString::fromUtf8(t.caption)), &QAction::triggered, this, [this, type] { setType(type); });
    }
    btn_GuoLv->setMenu(PopupMenu_Filter);
    btn_ChaZhao = query->addFormButton("btn_ChaZhao", QStringLiteral("高级查询"));
    btn_Lxdy = query->addFormButton("btn_Lxdy", QStringLiteral("连续打印"));
    btn_Zdth = query->addHandOffButton("btn_Zdth", QStringLiteral("整单退货"), QStringLiteral("整单退货只能在单据表进行！"),
                                       QStringLiteral("returnWhole"), [](const QString &no) { return pquery::wholeReturnRefusal(no); });
    btn_Fukuan = query->addFormButton("btn_Fukuan", QStringLiteral("采购付款"));
    btn_Date = query->addFormButton("btn_Date", QStringLiteral("修改"));
    connect(btn_ChaZhao, &QPushButton::clicked, this, &TF_Jthcx::btnChaZhaoClick);
    connect(btn_Lxdy, &QPushButton::clicked, this, &TF_Jthcx::btnLxdyClick);
    connect(btn_Fukuan, &QPushButton::clicked, this, &TF_Jthcx::btnFukuanClick);
    connect(btn_Date, &QPushButton::clicked, this, &TF_Jthcx::btnDateClick);
    connect(query, &DocQueryTab::exitRequested, this, &QDialog::reject);
    connect(query, &DocQueryTab::handOff, this, [this](const QString &, const QString &no) {
        m_whole = no;
        accept();
    });
    auto *pay = query->cxGrid1View->popupMenu()->addAction(QStringLiteral("单据付款(&Y)"));
    pay->setObjectName(QStringLiteral("btnRSk"));
    connect(pay, &QAction::triggered, this, &TF_Jthcx::btnFukuanClick);
    auto *whole = query->cxGrid1View->popupMenu()->addAction(QStringLiteral("整单退货(&X)"));
    whole->setObjectName(QStringLiteral("btnRZdth"));
    connect(whole, &QAction::triggered, btn_Zdth, &QPushButton::click);
    // The kind of a receipt returned whole reads in red, an amount paid
    // later in blue, an open amount in red.
    query->cxGrid1View->setCellStyler([](const Dataset &q, int row, const QString &field) {
        if (field == QLatin1String("gtype"))
            return q.textAt(row, QStringLiteral("j_th")) == QLatin1String("1") ? RowStyle::red() : RowStyle();
        if (field == QLatin1String("hkje") || field == QLatin1String("wfje")) {
            if (q.numAt(row, field) == 0) return RowStyle();
            return field == QLatin1String("hkje") ? RowStyle{QColor(Qt::blue), {}, false} : RowStyle::red();
        }
        return RowStyle();
    });

    DocTabHooks h;
    h.ownWarehouses = [] { return receipt::ownWarehousesOnly(); };
    h.querySql = [this](docs::QueryView v, const docs::DocFilter &, Params &ps) {
        const pquery::Filter f = filter();
        return v == docs::QueryView::Documents ? pquery::documentsSql(f, ps)
               : v == docs::QueryView::Summary ? pquery::summarySql(f, ps)
                                               : pquery::linesSql(f, ps);
    };
    h.productLinesSql = [this](const QString &gSn, const docs::DocFilter &, Params &ps) {
        return pquery::productLinesSql(gSn, filter(), ps);
    };
    // Each document prints with its own kind's template.
    h.printStored = [](const QStringList &numbers) {
        for (const QString &no : numbers)
            if (const DocKind *k = docKindOf(no)) printStoredDocuments(*k, {no});
    };
    query->setHooks(h);
}

TF_Jthcx::~TF_Jthcx() = default;

pquery::Filter TF_Jthcx::filter() const
{
    const docs::DocFilter d = query->filter();
    pquery::Filter f;
    f.type = m_type;
    f.byCheckDate = comRq->currentIndex() == 1;
    f.descending = comSort->currentIndex() == 0;
    f.from = d.from;
    f.toExclusive = d.toExclusive;
    f.supplier = sqlSafe(d.partner);
    f.key = sqlSafe(d.key);
    f.ownWarehouses = d.ownWarehouses;
    f.ckSn = g_ckSn;
    f.operatorName = g_operator;
    f.classSn = g_classSn;
    return f;
}

void TF_Jthcx::FormActivate()
{
    g_showing = true;
    m_type.clear();
    m_whole.reset();
    query->reset();
    query->applyRights();
    query->applyVisibility();
    // The query's own rights: cancel one with cggl 10 or 11, all with both.
    const bool c10 = hasRight(QStringLiteral("cggl"), 10), c11 = hasRight(QStringLiteral("cggl"), 11);
    query->btn_UnChk->setEnabled(c10 || c11);
    query->btn_UnChkAll->setEnabled(c10 && c11);
    btn_Zdth->setEnabled(hasRight(QStringLiteral("cggl"), 2));
    btn_Date->setEnabled(canModiDate && formRegistered(QStringLiteral("TF_ModiDateJh")));
    const bool pay = isTrue(csBarunique) && hasRight(QStringLiteral("wlzk"), 5);
    btn_Fukuan->setVisible(pay);
    btn_Fukuan->setEnabled(pay && formRegistered(QStringLiteral("TF_Yfkgl_Fk")));
    query->cxGrid1View->setColumnVisible(QStringLiteral("hkje"), pay && showJj);
    query->activate();
}

void TF_Jthcx::FormClose() { g_showing = false; }

void TF_Jthcx::setType(const QString &type)
{
    m_type = type;
    query->search();
}

void TF_Jthcx::btnChaZhaoClick()
{
    const auto s = TF_Cgth_Zdth_Search::ask(this);
    if (!s) return;
    query->tdate1->setDate(s->from);
    query->tdate2->setDate(s->to);
    query->tKey3->setText(s->supplier);
    g_ckSn = s->ckSn;
    g_operator = s->operatorName;
    g_classSn = s->classSn;
    query->search();
}

void TF_Jthcx::btnLxdyClick()
{
    if (query->view() != docs::QueryView::Documents) {
        Msg::info(QStringLiteral("连续打印只能在“单据表”进行。"));
        return;
    }
    Dataset &q = query->qGhsDJ;
    if (q.isEmpty()) return;
    if (!Msg::yesNo(QStringLiteral("您的操作将打印当前查询中的所有单据，\r\n\r\n将直接打印不做预览，确认打印吗？"))) return;
    QStringList numbers;
    for (int r = 0; r < q.recordCount(); ++r) numbers << q.textAt(r, QStringLiteral("djh"));
    for (const QString &no : numbers)
        if (const DocKind *k = docKindOf(no)) printStoredDocuments(*k, {no});
}

void TF_Jthcx::btnFukuanClick()
{
    if (!btn_Fukuan->isVisible() || !btn_Fukuan->isEnabled()) return;
    if (query->view() != docs::QueryView::Documents) {
        Msg::info(QStringLiteral("付款只能在“单据表”进行！"));
        return;
    }
    Dataset &q = query->qGhsDJ;
    if (q.isEmpty() || q.currentRow() < 0) return;
    const QString no = q.text(QStringLiteral("djh"));
    const QString refusal = pquery::paymentRefusal(no, q.num(QStringLiteral("yfje")), q.num(QStringLiteral("sfje")),
                                                   q.num(QStringLiteral("yhje")), q.num(QStringLiteral("hkje")));
    if (!refusal.isEmpty()) {
        Msg::info(refusal);
        return;
    }
    if (openForm(QStringLiteral("TF_Yfkgl_Fk"), this, no).isValid()) {
        query->search();
        q.locate(QStringLiteral("djh"), no);
    }
}

void TF_Jthcx::btnDateClick()
{
    if (!btn_Date->isEnabled() || query->view() != docs::QueryView::Documents) return;
    Dataset &q = query->qGhsDJ;
    if (q.isEmpty() || q.currentRow() < 0) return;
    const QVariant no = openForm(QStringLiteral("TF_ModiDateJh"), this, q.text(QStringLiteral("djh")));
    if (no.isValid()) {
        query->search();
        q.locate(QStringLiteral("djh"), no.toString());
    }
}

std::optional<QString> TF_Jthcx::pickWholeReturn(QWidget *parent)
{
    TF_Jthcx dlg(parent);
    dlg.showModal();
    return dlg.wholeReturn();
}

bool TF_Jthcx::isShowing() { return g_showing; }
