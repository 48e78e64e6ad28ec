/*
 * Splits one product into others and bundles several into one, on two wizard tabs built from the
 * same Entry layout, plus a pending tab and a query tab for each kind, run by DocTabSet. On an
 * entry tab the header (product, warehouse, quantity, batch) is chosen first. Step 2 then edits
 * lines stored in the kind's lines table under a provisional number, and step 3 previews the
 * effect in jxc_cfsptmp before splitdocs::save writes the document. Each header change goes
 * through keepHead, so initTab can restore the header together with the lines left under the
 * number. Each Entry points at the form's own datasets, and the signal handlers capture pointers
 * to the split and bundle members.
 */
#include "stock/tf_cfkb.h"
#include "base/clock.h"
#include "base/numbers.h"
#include "base/refusal.h"
#include "base/text_safe.h"
#include "books/line_owner.h"
#include "books/combos.h"
#include "books/data_module.h"
#include "books/doc_kinds.h"
#include "books/doc_lines.h"
#include "books/doc_refit.h"
#include "books/doc_rules.h"
#include "books/formats.h"
#include "books/login_state.h"
#include "books/rights.h"
#include "books/serials.h"
#include "engine/doc_pending.h"
#include "engine/stock_rows.h"
#include "printing/print_lines.h"
#include "printing/print_vars.h"
#include "printing/report.h"
#include "stock/tf_cfkb_add.h"
#include "stock/tf_cfkb_add2.h"
#include "stock/tf_cfkb_cx.h"
#include "stock/tf_cfkb_sele.h"
#include "stock/tf_cfkb_sele2.h"
#include "ui/data_grid.h"
#include "ui/doc_form/doc_form.h"
#include "ui/doc_form/doc_tab_set.h"
#include "ui/doc_form/line_editor.h"
#include "ui/doc_form/pending_tab.h"
#include "ui/doc_form/print_choice.h"
#include "ui/doc_form/query_tab.h"
#include "ui/keyed_combo.h"
#include "ui/msg_box.h"
#include "ui/typed_chars.h"
#include "ui/widget_kit.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDoubleValidator>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace splitdocs;

TF_Cfkb *F_Cfkb = nullptr;

namespace {
const QString kDay = QStringLiteral("yyyy-MM-dd");

// A blank or non-numeric text counts as 0.
double numberOf(const QLineEdit *e) { return e->text().trimmed().toDouble(); }
double numberOf(const QLabel *l) { return l->text().trimmed().toDouble(); }
QString amount(double v) { return roundText(v, csXsws); }

// fmt 1 applies the money format and fmt 2 the quantity format; 0 leaves the column unformatted.
// sum adds a footer total.
void addCol(DataGrid *g, const char *field, const char *caption, int width, int fmt = 0, bool sum = false)
{
    GridColumn &c = g->addColumn(QLatin1String(field), QString::fromUtf8(caption), width);
    NumberFormat f;
    if (fmt == 1) setJeColumnFormat(f);
    if (fmt == 2) setSlColumnFormat(f);
    if (fmt) applyColumnFormat(c, f);
    if (sum) c.footer = GridColumn::Summary::Sum;
}

// The field must already be a column of the grid, because its pointer is used without a check.
void countFooter(DataGrid *g, const char *field)
{
    g->column(QLatin1String(field))->footer = GridColumn::Summary::Count;
    g->column(QLatin1String(field))->footerPrefix = QStringLiteral("记录数：");
    g->columnsChanged();
}
} // namespace

TF_Cfkb::TF_Cfkb(QWidget *parent) : HvForm(parent)
{
    setObjectName(QStringLiteral("F_Cfkb"));
    setWindowTitle(QStringLiteral("商品拆分捆绑"));
    resize(1100, 568);
    auto *lay = new QVBoxLayout(this);
    cxPage = new QTabWidget(this);
    cxPage->setObjectName(QStringLiteral("cxPage"));
    lay->addWidget(cxPage);
    // The order matters: indices 0 and 1 are the entry tabs tested by shownEntry and tabChanged,
    // and indices 2 to 5 are handed to DocTabSet.
    const struct { QWidget **tab; const char *name, *caption; } pages[] = {
        {&cxTab1, "cxTab1", "商品拆分"},     {&cxTab2, "cxTab2", "商品捆绑"}, {&cxTab3, "cxTab3", "待审核拆分单"},
        {&cxTab4, "cxTab4", "待审核捆绑单"}, {&cxTab5, "cxTab5", "拆分查询"}, {&cxTab6, "cxTab6", "捆绑查询"}};
    for (const auto &t : pages) {
        *t.tab = new QWidget;
        (*t.tab)->setObjectName(QLatin1String(t.name));
        cxPage->addTab(*t.tab, QString::fromUtf8(t.caption));
    }
    // Each Entry is given its kind, tab and datasets before buildEntry, which reads e.kind->cols
    // and binds grids to e.goods, e.lines and e.preview.
    split.kind = &splitKind();
    split.tab = cxTab1;
    split.goods = &qGoods3;
    split.lines = &qCfsp;
    split.preview = &qCfspTmp;
    bundle.kind = &bundleKind();
    bundle.tab = cxTab2;
    bundle.goods = &qGoods4;
    bundle.lines = &qKbsp;
    bundle.preview = &qCfspTmp1;
    buildEntry(split, true);
    buildEntry(bundle, false);

    // %1 becomes "拆分" or "捆绑" for the matching pending tab.
    const QString notice = QStringLiteral("说明：“待审核”的商品%1单只有变成“已审核”状态后，才能使库存量、账务等信息发生变化。"
                                          "“已审核”状态的单据不允许再修改，“待审核”的允许修改。");
    tabs = new DocTabSet(this, cxPage);
    tabs->setQueriesResetOnShow(true);
    pendingCf = tabs->addPending(splitKind(), cxTab3);
    pendingKb = tabs->addPending(bundleKind(), cxTab4);
    queryCf = tabs->addQuery(splitKind(), cxTab5);
    queryKb = tabs->addQuery(bundleKind(), cxTab6);
    pendingCf->setNotice(notice.arg(QStringLiteral("拆分")));
    pendingKb->setNotice(notice.arg(QStringLiteral("捆绑")));
    for (DocPendingTab *t : {pendingCf, pendingKb}) {
        t->setDateForm(QStringLiteral("TF_ModiDate"));
        t->btn_Date->setText(QStringLiteral("更改日期"));
    }
    for (DocQueryTab *t : {queryCf, queryKb}) {
        connect(t->addFormButton("btn_Gjcx", QStringLiteral("高级查询")), &QPushButton::clicked, this, [this, t] {
            // Both query tabs share m_query. Each advanced query replaces it, and the narrow hook
            // reads it during the search that follows.
            m_query = TF_Cfkb_Cx::ask(this, t == queryKb);
            t->search();
        });
    }
    queryCf->setDocumentsTitle(QStringLiteral("商品拆分单据表"));
    queryKb->setDocumentsTitle(QStringLiteral("商品捆绑单据表"));
    // The query lists print as "拆分查询"/"捆绑查询".
    queryCf->setListTemplates(QStringLiteral("cfdcx"), QStringLiteral("cfdhzb"), QStringLiteral("cfdmxb"));
    queryKb->setListTemplates(QStringLiteral("kbdcx"), QStringLiteral("kbdhzb"), QStringLiteral("kbdmxb"));
    // The lower panels of tabs 3 to 6 follow the form's height.
    for (DocPendingTab *t : {pendingCf, pendingKb}) t->setDetailFollowsForm(this);
    for (DocQueryTab *t : {queryCf, queryKb}) t->setDetailFollowsForm(this);
    // DocTabSet asks for hooks per kind, so the pending and query tabs of each kind get the split
    // or bundle behaviour from tabHooks.
    tabs->setHooks([this](const DocKind *k) { return tabHooks(*k); });
    connect(cxPage, &QTabWidget::currentChanged, this, &TF_Cfkb::tabChanged);
}

void TF_Cfkb::buildEntry(Entry &e, bool isSplit)
{
    // The suffix gives each kind its own object names; for the split, named("tname") yields
    // "tnameCf".
    const QString s = isSplit ? QStringLiteral("Cf") : QStringLiteral("Kb");
    const auto named = [&s](const char *base) { return (QLatin1String(base) + s).toLatin1(); };
    auto *lay = new QVBoxLayout(e.tab);
    auto *head = new QGridLayout;
    int row = 0;
    // Each call puts a label at col and the widget at col+1, spanning span columns, in the current
    // value of row.
    const auto put = [&](const QString &caption, QWidget *w, int col, int span = 1) {
        head->addWidget(new QLabel(caption, e.tab), row, col);
        head->addWidget(w, row, col + 1, 1, span);
    };
    e.gldjh = labelNamed(e.tab, isSplit ? "gldjh" : "gldjhkb");
    e.date = dateEdit(e.tab, isSplit ? "dateCf" : "dateKb", sysToday());
    e.comCk = keyedCombo(e.tab, isSplit ? "comCkCf" : "comCkKb");
    e.comUser = keyedCombo(e.tab, isSplit ? "comUserCf" : "comUserKb");
    put(QStringLiteral("单据编号："), e.gldjh, 0);
    put(isSplit ? QStringLiteral("拆分日期：") : QStringLiteral("捆绑日期："), e.date, 2);
    put(isSplit ? QStringLiteral("出库仓库：") : QStringLiteral("入库仓库："), e.comCk, 4);
    ++row;
    e.tsp = lineEdit(e.tab, isSplit ? "tspcf" : "tspkb");
    e.tsp->setReadOnly(true);
    e.btnGoods = new QPushButton(QStringLiteral("..."), e.tab);
    e.btnGoods->setObjectName(isSplit ? QStringLiteral("btnGoodsSele") : QStringLiteral("btnSpeedKb1"));
    auto *codeRow = new QHBoxLayout;
    codeRow->addWidget(e.tsp);
    codeRow->addWidget(e.btnGoods);
    head->addWidget(new QLabel(isSplit ? QStringLiteral("被拆商品编号：") : QStringLiteral("捆绑成商品编号："), e.tab), row, 0);
    head->addLayout(codeRow, row, 1);
    put(QStringLiteral("商品名称："), e.tname = labelNamed(e.tab, named("tname").constData()), 2);
    put(QStringLiteral("当前库存："), e.tkc = labelNamed(e.tab, named("tkc").constData()), 4);
    ++row;
    put(QStringLiteral("规格型号："), e.tgg = labelNamed(e.tab, named("tgg").constData()), 0);
    put(QStringLiteral("单位："), e.tdw = labelNamed(e.tab, named("tdw").constData()), 2);
    put(QStringLiteral("生产厂商："), e.tsccs = labelNamed(e.tab, named("tsccs").constData()), 4);
    ++row;
    e.tsl = lineEdit(e.tab, isSplit ? "tslcf" : "tslkb");
    e.tsl->setValidator(new QDoubleValidator(e.tsl));
    put(isSplit ? QStringLiteral("拆分数量：") : QStringLiteral("捆绑数量："), e.tsl, 0);
    e.tcbj = labelNamed(e.tab, named("tcbj").constData());
    e.tzje = labelNamed(e.tab, named("tzje").constData());
    head->addWidget(e.lcbj = new QLabel(QStringLiteral("成本价："), e.tab), row, 2);
    head->addWidget(e.tcbj, row, 3);
    head->addWidget(e.lzje = new QLabel(isSplit ? QStringLiteral("拆分总额：") : QStringLiteral("捆绑总额："), e.tab), row, 4);
    head->addWidget(e.tzje, row, 5);
    ++row;
    // The split shows the source batch as read-only labels; its mjph label stays hidden but still
    // feeds headOf. The bundle types its batch.
    if (isSplit) {
        put(QStringLiteral("批号："), e.tphShown = labelNamed(e.tab, "tphcf"), 0);
        put(QStringLiteral("有效期至："), e.tyxqShown = labelNamed(e.tab, "tyxqcf"), 2);
        put(QStringLiteral("生产日期："), e.tscrqShown = labelNamed(e.tab, "tscrqcf"), 4);
        e.tmjphShown = labelNamed(e.tab, "tmjphcf");
        e.tmjphShown->hide();
    } else {
        e.tph = lineEdit(e.tab, "tph");
        e.tmjph = lineEdit(e.tab, "tmjph");
        for (QLineEdit *l : {e.tph, e.tmjph}) l->setMaxLength(32);
        put(QStringLiteral("批号："), e.tph, 0);
        put(QStringLiteral("灭菌批号："), e.tmjph, 2);
        e.tdate1 = dateEdit(e.tab, "tdate1", sysToday());
        put(QStringLiteral("生产日期："), e.tdate1, 4);
        ++row;
        auto *yl = new QHBoxLayout;
        e.tyxq = dateEdit(e.tab, "tyxq", sysToday());
        e.chkYxq = new QCheckBox(QStringLiteral("空"), e.tab);
        e.chkYxq->setObjectName(QStringLiteral("chkYxq"));
        yl->addWidget(e.tyxq, 1);
        yl->addWidget(e.chkYxq);
        head->addWidget(new QLabel(QStringLiteral("有效期至："), e.tab), row, 0);
        head->addLayout(yl, row, 1);
        // These handlers refer to bundle directly, because only the bundle builds these widgets.
        connect(e.tdate1, &QDateEdit::dateChanged, this, [this] {
            bundle.tyxq->setDate(expiryFrom(bundle.tdate1->date(), bundle.shelfMonths, isTrue(csPosrq)));
        });
        // The batch as typed goes with the lines.
        for (QLineEdit *l : {e.tph, e.tmjph}) connect(l, &QLineEdit::editingFinished, this, [this] { keepHead(bundle); });
        connect(e.tyxq, &QDateEdit::dateChanged, this, [this] { keepHead(bundle); });
        connect(e.chkYxq, &QCheckBox::toggled, this, [this] { keepHead(bundle); });
    }
    ++row;
    e.tnote = lineEdit(e.tab, isSplit ? "tnotecf" : "tnotekb");
    e.tnote->setMaxLength(100);
    dropTypedChars(e.tnote);
    put(QStringLiteral("经办人："), e.comUser, 0);
    put(QStringLiteral("备注："), e.tnote, 2, 3);
    lay->addLayout(head);

    // The product chooser over stock batches.
    e.RzPanel_Goods = new QWidget(e.tab);
    e.RzPanel_Goods->setObjectName(QString::fromLatin1(named("RzPanel_Goods")));
    auto *gl = new QVBoxLayout(e.RzPanel_Goods);
    auto *keyRow = new QHBoxLayout;
    keyRow->addWidget(new QLabel(QStringLiteral("查找商品："), e.RzPanel_Goods));
    e.tGoods = lineEdit(e.RzPanel_Goods, isSplit ? "tGoods" : "tGoodsKb");
    dropTypedChars(e.tGoods);
    keyRow->addWidget(e.tGoods, 1);
    e.btnGoodsOk = addButton(e.RzPanel_Goods, keyRow, named("btnGoodsOk").constData(), QStringLiteral("确定(F5)"));
    e.btnGoodsExit = addButton(e.RzPanel_Goods, keyRow, named("btnGoodsExit").constData(), QStringLiteral("退出(Esc)"));
    gl->addLayout(keyRow);
    e.goodsGrid = new DataGrid(e.RzPanel_Goods);
    e.goodsGrid->setObjectName(isSplit ? QStringLiteral("cxGridGoodsView") : QStringLiteral("cxGridGoodsKbView"));
    e.goodsGrid->setDataset(e.goods);
    addCol(e.goodsGrid, "g_sn", "商品编号", 90);
    addCol(e.goodsGrid, "g_name", "商品名称", 160);
    addCol(e.goodsGrid, "dw_name", "单位", 50);
    addCol(e.goodsGrid, "gg_name", "规格型号", 90);
    addCol(e.goodsGrid, "kc", "库存数量", 70, 2);
    addCol(e.goodsGrid, "g_sccs", "生产厂商", 120);
    addCol(e.goodsGrid, "t_ph", "产品批号", 90);
    addCol(e.goodsGrid, "t_yxq", "有效期至", 80);
    // g_jm and ck_sn are added only to be hidden; g_jm still takes part in the search filter.
    for (const char *h : {"g_jm", "ck_sn"}) addCol(e.goodsGrid, h, h, 10);
    e.goodsGrid->column(QStringLiteral("g_jm"))->visible = false;
    e.goodsGrid->column(QStringLiteral("ck_sn"))->visible = false;
    e.goodsGrid->columnsChanged();
    gl->addWidget(e.goodsGrid);
    lay->addWidget(e.RzPanel_Goods, 1);
    e.RzPanel_Goods->hide();

    // Step 2: the lines.
    e.step2 = new QWidget(e.tab);
    e.step2->setObjectName(isSplit ? QStringLiteral("RzPanel_Cf2") : QStringLiteral("RzPanel_Kb2"));
    auto *s2 = new QVBoxLayout(e.step2);
    auto *b2 = new QHBoxLayout;
    e.btnAdd = addButton(e.step2, b2, named("btnAdd").constData(), QStringLiteral("新增商品(F2)"));
    e.btnModi = addButton(e.step2, b2, isSplit ? "btnModiCf" : "btnModikb", QStringLiteral("修改"));
    e.btnDele = addButton(e.step2, b2, isSplit ? "btnDeleCf" : "btnDelekb", QStringLiteral("删除"));
    e.btnPrin = addButton(e.step2, b2, isSplit ? "btnPrinCf" : "btnPrinKb", QStringLiteral("打印"));
    auto *menu = new QMenu(e.btnPrin);
    QAction *printIt = menu->addAction(QStringLiteral("打印单据(&Y)"));
    QAction *previewIt = menu->addAction(QStringLiteral("预览单据(&Z)"));
    e.btnPrin->setMenu(menu);
    b2->addStretch();
    e.btnNext = addButton(e.step2, b2, isSplit ? "btnNextCf2" : "btnNextKb2", QStringLiteral("下一步(&N)"));
    QPushButton *cancel2 = addButton(e.step2, b2, named("btnCancel2").constData(), QStringLiteral("取消(Esc)"));
    s2->addLayout(b2);
    e.linesGrid = new DataGrid(e.step2);
    e.linesGrid->setObjectName(isSplit ? QStringLiteral("cxGrid11View") : QStringLiteral("cxGrid21View"));
    e.linesGrid->setDataset(e.lines);
    // p is the kind's column prefix, so the price, quantity and amount columns are p_dj, p_sl and
    // p_zje.
    const QString p = L(e.kind->cols);
    addCol(e.linesGrid, "g_sn", "商品编号", 90);
    addCol(e.linesGrid, "g_name", isSplit ? "拆分成商品的名称" : "被捆绑的商品名称", 160);
    addCol(e.linesGrid, "dw_name", "单位", 50);
    addCol(e.linesGrid, "gg_name", "规格型号", 90);
    addCol(e.linesGrid, "t_yxq", "有效期至", 80);
    addCol(e.linesGrid, "t_ph", "生产批号", 90);
    addCol(e.linesGrid, "g_sccs", "生产厂商", 120);
    addCol(e.linesGrid, (p + QStringLiteral("_dj")).toLatin1().constData(), isSplit ? "拆分单价" : "捆绑单价", 70, 1);
    addCol(e.linesGrid, (p + QStringLiteral("_sl")).toLatin1().constData(), isSplit ? "拆分数量" : "捆绑数量", 70, 2, true);
    addCol(e.linesGrid, (p + QStringLiteral("_zje")).toLatin1().constData(), "总金额", 80, 1, true);
    addCol(e.linesGrid, "ck_name", isSplit ? "入库仓库" : "出库仓库", 90);
    countFooter(e.linesGrid, "g_sn");
    s2->addWidget(e.linesGrid);
    lay->addWidget(e.step2, 1);

    // Step 3: the preview.
    e.step3 = new QWidget(e.tab);
    e.step3->setObjectName(isSplit ? QStringLiteral("RzPanel_Cf3") : QStringLiteral("RzPanel_Kb3"));
    auto *s3 = new QVBoxLayout(e.step3);
    auto *note = new QLabel(isSplit ? QStringLiteral("在确定拆分结果没有错误后，点击“确定”按钮完成拆分。\n"
                                                     "仓库金额与入库金额不相符时，差价将写入营业费用--拆分差价中，可在营业情况表中查询。")
                                    : QStringLiteral("在确定拆分结果没有错误后，点击“确定”按钮完成捆绑。\n"
                                                     "仓库金额与入库金额不相符时，差价将写入营业费用--捆绑差价中，可在营业情况表中查询。"),
                            e.step3);
    note->setStyleSheet(QStringLiteral("color: blue;"));
    s3->addWidget(note);
    e.previewGrid = new DataGrid(e.step3);
    e.previewGrid->setObjectName(isSplit ? QStringLiteral("cxGrid12View") : QStringLiteral("cxGrid22View"));
    e.previewGrid->setDataset(e.preview);
    addCol(e.previewGrid, "g_sn", "商品编号", 90);
    addCol(e.previewGrid, "g_name", "商品名称", 160);
    addCol(e.previewGrid, "tmp_cksl", "出库数量", 70, 2, true);
    addCol(e.previewGrid, "tmp_ckje", "出库金额", 80, 1, true);
    addCol(e.previewGrid, "tmp_rksl", "入库数量", 70, 2, true);
    addCol(e.previewGrid, "tmp_rkje", "入库金额", 80, 1, true);
    addCol(e.previewGrid, "tmp_currkc", "当前库存数量", 90, 2);
    addCol(e.previewGrid, "tmp_kc", isSplit ? "拆分后库存数量" : "捆绑后库存数量", 100, 2);
    countFooter(e.previewGrid, "g_sn");
    s3->addWidget(e.previewGrid);
    auto *b3 = new QHBoxLayout;
    b3->addStretch();
    e.btnPrev = addButton(e.step3, b3, isSplit ? "btnPrevCf3" : "btnPrevKb3", QStringLiteral("上一步(&P)"));
    e.btnOk = addButton(e.step3, b3, isSplit ? "btnOkCf3" : "btnOkKb3", QStringLiteral("确定(F5)"));
    QPushButton *cancel3 = addButton(e.step3, b3, named("btnCancel3").constData(), QStringLiteral("取消(Esc)"));
    s3->addLayout(b3);
    lay->addWidget(e.step3, 1);
    e.step3->hide();

    // The Entry members live as long as the form, so the captured pointer stays valid for every
    // handler.
    Entry *ep = &e;
    connect(e.btnGoods, &QPushButton::clicked, this, [this, ep] { openGoodsChooser(*ep); });
    // The upper-cased key filters rows whose name, g_jm or code contains it; an empty key shows
    // all rows.
    connect(e.tGoods, &QLineEdit::textChanged, this, [ep] {
        const QString key = ep->tGoods->text().trimmed().toUpper();
        ep->goodsGrid->setFilter(RowFilter::containsAny({QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("g_sn")}, key));
    });
    connect(e.btnGoodsOk, &QPushButton::clicked, this, [this, ep] { confirmGoods(*ep); });
    connect(e.goodsGrid, &DataGrid::rowDoubleClicked, this, [this, ep](int) { confirmGoods(*ep); });
    connect(e.btnGoodsExit, &QPushButton::clicked, this, [ep] { ep->RzPanel_Goods->hide(); ep->step2->show(); });
    // While initTab resets the quantity to 1, this handler is skipped so it does not rescale lines
    // or save the header.
    connect(e.tsl, &QLineEdit::textChanged, this, [this, ep] {
        if (!ep->initialising) quantityChanged(*ep);
    });
    connect(e.comCk, &QComboBox::currentIndexChanged, this, [this, ep] { warehouseChanged(*ep); });
    connect(e.date, &QDateEdit::dateChanged, this, [this, ep] { dateChanged(*ep); });
    connect(e.btnAdd, &QPushButton::clicked, this, [this, ep] { addLines(*ep); });
    connect(e.btnModi, &QPushButton::clicked, this, [this, ep] { modifyLine(*ep); });
    connect(e.btnDele, &QPushButton::clicked, this, [this, ep] { deleteLine(*ep); });
    // Double-clicking edits a line only on the bundle tab; the split edits lines only through the
    // button.
    if (!isSplit) connect(e.linesGrid, &DataGrid::rowDoubleClicked, this, [this, ep](int) { modifyLine(*ep); });
    connect(printIt, &QAction::triggered, this, [this, ep] { printEntry(*ep, false); });
    connect(previewIt, &QAction::triggered, this, [this, ep] { printEntry(*ep, true); });
    connect(e.btnNext, &QPushButton::clicked, this, [this, ep] { next(*ep); });
    connect(e.btnPrev, &QPushButton::clicked, this, [this, ep] { previous(*ep); });
    connect(e.btnOk, &QPushButton::clicked, this, [this, ep] { save(*ep); });
    // Both cancel buttons close the whole form, not just the current step.
    for (QPushButton *c : {cancel2, cancel3}) connect(c, &QPushButton::clicked, this, &QDialog::reject);
}

// Builds the pending and query tabs' line actions for one kind. The bundle recomputes its header
// cost through updateBundleCost after each add, change or successful delete. The split passes the
// source product's g_clxs coefficient to its picker and to its line editor.
DocTabHooks TF_Cfkb::tabHooks(const DocKind &k)
{
    DocTabHooks h;
    const DocKind *kind = &k;
    const bool isBundle = !isSplit(k);
    h.ownWarehouses = [] { return boundToWarehouses(); };
    h.addLines = [this, kind, isBundle](const PendingDoc &d) {
        // The product comes from the stored header row, because the pending list carries only its
        // id.
        const QString product = queryScalar(QStringLiteral("select g_sn from %1 where id=?").arg(L(kind->header)), {d.headerId});
        PickTarget t;
        t.docNo = d.no;
        t.date = d.date;
        t.ckSn = d.ckSn;
        // Marks the target as a stored document, unlike the entry tab's provisional number.
        t.saved = true;
        t.headerId = d.headerId;
        bool added = false;
        if (isBundle) {
            TF_Cfkb_Add2 picker({product, 0}, this);
            added = !picker.pick(t).isEmpty();
            updateBundleCost(d.headerId);
        } else {
            const double c = queryScalar(QStringLiteral("select g_clxs from jxc_goods where g_sn=?"), {product}).toDouble();
            TF_Cfkb_Add picker({product, c}, this);
            added = !picker.pick(t).isEmpty();
        }
        return added;
    };
    h.modifyLine = [this, kind, isBundle](const PendingDoc &d, qint64 lineId, const QString &gSn) {
        bool ok = false;
        if (isBundle) {
            // The bundle's line editor needs the line's own warehouse, which is read from
            // jxc_kbsp.
            const QString ck = queryScalar(QStringLiteral("select ck_sn from jxc_kbsp where id=?"), {lineId});
            TF_Cfkb_Sele2 dlg({LineMode::PendingLine, lineId, gSn, ck, d.date}, this);
            ok = dlg.showModal() == QDialog::Accepted;
            updateBundleCost(d.headerId);
        } else {
            const QString source = queryScalar(QStringLiteral("select g_sn from %1 where id=?").arg(L(kind->header)), {d.headerId});
            const double c = queryScalar(QStringLiteral("select g_clxs from jxc_goods where g_sn=?"), {source}).toDouble();
            TF_Cfkb_Sele dlg({LineMode::PendingLine, lineId, gSn, source, c}, this);
            ok = dlg.showModal() == QDialog::Accepted;
        }
        return ok;
    };
    // Only the bundle sets deleteLine; the split leaves this hook unset.
    if (isBundle)
        h.deleteLine = [kind](qint64 headerId, qint64 lineId) {
            const QString r = docs::deletePendingLine(*kind, headerId, lineId, false);
            // The cost is recomputed only when the delete succeeded, that is, when no refusal text
            // came back.
            if (r.isEmpty()) updateBundleCost(headerId);
            return r;
        };
    h.updateTotals = [isBundle](qint64 headerId) {
        if (isBundle) updateBundleCost(headerId);
    };
    // The preview prints the stored document (stored is true), then closes Q_GoodsPrin.
    h.preview = [this](const QString &no) {
        Report rep;
        if (setPrinPara(rep, no, true)) rep.preview(this);
        dataModule()->Q_GoodsPrin.close();
    };
    // The advanced query's warehouse and handler narrow the search.
    h.narrow = [this](docs::DocFilter &f) {
        f.ckSn = m_query.ckSn;
        f.uSn = m_query.uSn;
    };
    return h;
}

// Resets both entry tabs to step 2 and applies showJj to the price labels and columns. It then
// returns to the split tab without triggering tabChanged, reinitialises both entries and activates
// the other tabs.
void TF_Cfkb::FormActivate()
{
    for (Entry *e : {&split, &bundle}) {
        e->step2->show();
        e->step3->hide();
        const bool jj = showJj;
        for (QWidget *w : {static_cast<QWidget *>(e->tcbj), static_cast<QWidget *>(e->tzje),
                           static_cast<QWidget *>(e->lcbj), static_cast<QWidget *>(e->lzje)})
            w->setVisible(jj);
        // Both kinds' column names are tried, because each grid has only its own kind's columns,
        // and absent names are skipped.
        for (DataGrid *g : {e->linesGrid, e->previewGrid})
            for (const char *c : {"cf_dj", "cf_zje", "kb_dj", "kb_zje", "tmp_ckje", "tmp_rkje"})
                if (g->column(QLatin1String(c))) g->setColumnVisible(QLatin1String(c), jj);
    }
    bundle.tyxq->setDisplayFormat(isTrue(csPosrq) ? kDay : QStringLiteral("yyyy-MM"));
    {
        // Not a change of the header: initTab below takes back the one kept with the lines.
        const QSignalBlocker quiet(bundle.chkYxq);
        bundle.chkYxq->setChecked(false);
    }
    {
        // The blocker keeps tabChanged from running initTab, because both entries are initialised
        // explicitly just below.
        const QSignalBlocker quiet(cxPage);
        cxPage->setCurrentIndex(0);
    }
    initTab(split);
    initTab(bundle);
    tabs->activate();
}

void TF_Cfkb::FormClose()
{
    for (Dataset *d : {&qGoods3, &qGoods4, &qCfsp, &qKbsp, &qCfspTmp, &qCfspTmp1}) d->close();
    dataModule()->Q_GoodsPrin.close();
}

TF_Cfkb::Entry *TF_Cfkb::shownEntry()
{
    // Returns null for tabs 2 to 5, the pending and query tabs.
    if (cxPage->currentIndex() == 0) return &split;
    if (cxPage->currentIndex() == 1) return &bundle;
    return nullptr;
}

void TF_Cfkb::FormKeyDown(int &key, Qt::KeyboardModifiers)
{
    Entry *e = shownEntry();
    if (!e) {
        // On a pending or query tab, F2 runs that tab's search and nothing else is handled.
        if (key == Qt::Key_F2) {
            key = 0;
            tabs->search(cxPage->currentIndex());
        }
        return;
    }
    // While the chooser panel is open, only F5 (confirm) and Esc (back to step 2) are handled.
    if (e->RzPanel_Goods->isVisible()) {
        if (key == Qt::Key_F5) confirmGoods(*e);
        if (key == Qt::Key_Escape) {
            e->RzPanel_Goods->hide();
            e->step2->show();
        }
        if (key == Qt::Key_F5 || key == Qt::Key_Escape) key = 0;
        return;
    }
    // Both entry tabs carry the same captions: the keys act on the one shown.
    switch (key) {
    case Qt::Key_F2:
        // The bundle's F2 adds nothing.
        if (e == &split && e->step2->isVisible() && e->btnAdd->isEnabled()) addLines(*e);
        break;
    case Qt::Key_F5:
        if (e->step3->isVisible()) save(*e);
        break;
    // Esc closes the whole form from either step.
    case Qt::Key_Escape: reject(); break;
    default: return;
    }
    // Setting key to 0 marks the key as handled.
    key = 0;
}

void TF_Cfkb::tabChanged(int index)
{
    switch (index) {
    case 0:
    case 1: {
        Entry &e = index == 0 ? split : bundle;
        e.step2->show();
        e.step3->hide();
        initTab(e);
        break;
    }
    // Tabs 2 to 5 are handed to DocTabSet.
    default: tabs->shown(index); break;
    }
}

// Resets one entry for a new document: a provisional number for today, refilled combos, cleared
// header fields and quantity 1. The header kept under the number is restored, the lines are
// reloaded, and the header fields are enabled again. initialising stays true throughout, so the
// quantity, warehouse and keepHead handlers do not react to these resets.
void TF_Cfkb::initTab(Entry &e)
{
    e.initialising = true;
    e.chosen.clear();
    e.batchStock = 0;
    e.tGoods->clear();
    e.RzPanel_Goods->hide();
    e.step2->show();
    e.step3->hide();
    {
        const QSignalBlocker quiet(e.date);
        // The date is set with signals blocked, so dateChanged does not redate the number being
        // replaced.
        e.date->setDate(sysToday());
    }
    e.dateText = todayText();
    // A wizard started again takes back its own lines left by a window
    // that stopped, whatever their number, with the header they were
    // chosen for.
    e.gldjh->setText(docs::provisionalNo(*e.kind, todayText()));
    fillUserCombo(*e.comUser, QStringLiteral("u_kc"), QString());
    if (e.comUser->count() > 0) e.comUser->setCurrentIndex(0);
    e.tnote->clear();
    fillWarehouses(*e.comCk);
    if (e.comCk->count() > 0) e.comCk->setCurrentIndex(0);
    for (QLabel *l : {e.tcbj, e.tname, e.tkc, e.tgg, e.tdw, e.tsccs, e.tzje}) l->clear();
    e.tsp->clear();
    e.tsl->setText(QStringLiteral("1"));
    if (isSplit(*e.kind)) {
        for (QLabel *l : {e.tphShown, e.tyxqShown, e.tscrqShown, e.tmjphShown}) l->clear();
    } else {
        e.tph->clear();
        e.tmjph->clear();
        e.tdate1->setDate(sysToday());
        e.chkYxq->setChecked(false);
    }
    // The kept header is restored after the combos are filled, so selectKey can find its
    // warehouse.
    if (const auto kept = keptHead(*e.kind, e.gldjh->text())) restoreHead(e, *kept);
    openLines(e);
    for (QWidget *w : {static_cast<QWidget *>(e.comCk), static_cast<QWidget *>(e.tsl), static_cast<QWidget *>(e.date),
                       static_cast<QWidget *>(e.btnGoods)})
        w->setEnabled(true);
    e.initialising = false;
}

void TF_Cfkb::openLines(Entry &e)
{
    // windowLines gives the condition and parameters that select this window's lines for the
    // number, with the table alias "a".
    const OwnLines w = windowLines(*e.kind, e.gldjh->text(), QStringLiteral("a"));
    e.lines->open(QStringLiteral("select a.*,b.g_name,b.dw_name,b.gg_name,b.color_name,c.ck_name,b.g_sccs from %1 a "
                                 "join jxc_goods b on a.g_sn=b.g_sn join jxc_ckxx c on a.ck_sn=c.ck_sn "
                                 "where %2 order by b.id,a.id")
                      .arg(L(e.kind->lines), w.cond),
                  w.params);
    setButtons(e);
}

void TF_Cfkb::setButtons(Entry &e)
{
    const bool lines = !e.lines->isEmpty();
    e.btnModi->setVisible(lines);
    e.btnDele->setVisible(lines);
    // Printing from the entry tab is offered only when there are lines and csBcqdy is false.
    e.btnPrin->setVisible(lines && !isTrue(csBcqdy));
    e.btnNext->setEnabled(lines);
    // The bundle's totals follow its lines, so they are recomputed on every reload.
    if (&e == &bundle) setKbdZje();
}

void TF_Cfkb::setKbdZje()
{
    // bundleTotals gives the amount and cost for the bundle's number and quantity, both rounded to
    // csXsws decimals.
    const Totals t = bundleTotals(bundle.gldjh->text(), numberOf(bundle.tsl));
    bundle.tzje->setText(amount(t.zje));
    bundle.tcbj->setText(amount(t.cbj));
}

void TF_Cfkb::openGoodsChooser(Entry &e)
{
    // Without any warehouse the chooser does not open.
    if (e.comCk->count() == 0) {
        Msg::info(QStringLiteral("请添加仓库信息！"));
        return;
    }
    // The split lists batches in the chosen warehouse with stock above 0 and g_clxs above 0. The
    // bundle lists batches in every warehouse that has a jxc_kcsp row. Both lists leave out
    // products that are already lines of this number.
    if (isSplit(*e.kind))
        e.goods->open(QStringLiteral("select a.*,c.t_yxq,c.t_ph,c.t_scrq,c.t_mjph,c.t_sl as kc,c.ck_sn from jxc_goods a,jxc_tkc c "
                                     "where a.g_sn=c.g_sn and a.g_sn<>'00000000' and a.g_jy=0 and a.g_clxs>0 and c.t_sl>0 "
                                     "and c.ck_sn=? and a.g_sn not in (select g_sn from jxc_cfsp where gl_djh=?) order by a.g_sn"),
                      {e.comCk->currentKey(), e.gldjh->text()});
    else
        e.goods->open(QStringLiteral("select a.*,b.kc_cbj,c.t_yxq,c.t_ph,c.t_scrq,c.t_mjph,c.t_sl as kc,c.ck_sn from jxc_goods a,"
                                     "jxc_kcsp b,jxc_tkc c where a.g_sn=b.g_sn and a.g_sn=c.g_sn and b.ck_sn=c.ck_sn and "
                                     "a.g_sn<>'00000000' and a.g_jy=0 and a.g_sn not in (select g_sn from jxc_kbsp where gl_djh=?) "
                                     "order by a.g_sn"),
                      {e.gldjh->text()});
    e.tGoods->clear();
    // The previous search filter is dropped together with the key.
    e.goodsGrid->setFilter(RowFilter());
    e.step2->hide();
    e.RzPanel_Goods->show();
    e.tGoods->setFocus();
}

void TF_Cfkb::confirmGoods(Entry &e)
{
    Dataset &g = *e.goods;
    // Does nothing when the grid is empty or has no current row.
    if (e.goodsGrid->rowCount() == 0 || g.currentRow() < 0) return;
    Chosen c;
    const std::pair<QString *, const char *> columns[] = {{&c.gSn, "g_sn"},     {&c.gName, "g_name"}, {&c.gg, "gg_name"},
                                                         {&c.dw, "dw_name"},   {&c.sccs, "g_sccs"},  {&c.ph, "t_ph"},
                                                         {&c.yxq, "t_yxq"},    {&c.scrq, "t_scrq"},  {&c.mjph, "t_mjph"}};
    for (const auto &[to, col] : columns) *to = g.text(QLatin1String(col));
    c.coefficient = g.num(QStringLiteral("g_clxs"));
    c.shelfMonths = g.value(QStringLiteral("g_bzq")).toInt();
    c.batchStock = g.num(QStringLiteral("kc"));
    showChoice(e, c);
    if (!isSplit(*e.kind)) {
        // The bundle proposes the batch's production date and the expiry it gives.
        e.tdate1->setDate(storedDateOrToday(c.scrq));
        // Uses e.shelfMonths, which showChoice has just set from the chosen row.
        e.tyxq->setDate(expiryFrom(e.tdate1->date(), e.shelfMonths, isTrue(csPosrq)));
    }
    e.RzPanel_Goods->hide();
    e.step2->show();
    // The choice is saved with the header, so a restarted wizard brings it back.
    keepHead(e);
}

// Copies the chosen product to the header. The split costs it through costPrice at the entry's
// warehouse and date, shows the batch's stock and sets the amount to cost × quantity. For the
// bundle, the warehouse's jxc_kcsp stock and cost (or zeros without a row) are what remain shown
// in the stock, cost and amount fields.
void TF_Cfkb::showChoice(Entry &e, const Chosen &c)
{
    const QString &code = c.gSn;
    e.tsp->setText(code);
    e.tname->setText(c.gName);
    e.tgg->setText(c.gg);
    e.tdw->setText(c.dw);
    e.tsccs->setText(c.sccs);
    e.chosen = code;
    if (isSplit(*e.kind)) {
        const double cost = costPrice(code, e.comCk->currentKey(), e.date->date().toString(kDay));
        e.batchStock = c.batchStock;
        e.tkc->setText(numText(e.batchStock));
        e.tcbj->setText(numText(cost));
        e.tphShown->setText(c.ph);
        e.tyxqShown->setText(c.yxq);
        e.tscrqShown->setText(c.scrq);
        e.tmjphShown->setText(c.mjph);
        e.coefficient = c.coefficient;
        // With cost 12.5 and quantity 4, lineAmount gives 50, shown rounded to csXsws decimals.
        e.tzje->setText(amount(lineAmount(cost, numberOf(e.tsl))));
    } else {
        e.shelfMonths = c.shelfMonths;
        e.tph->setText(c.ph);
        e.tmjph->setText(c.mjph);
        setKbdZje();
        e.tkc->setText(QStringLiteral("0"));
        e.tcbj->setText(QStringLiteral("0"));
        e.tzje->setText(QStringLiteral("0"));
        const ResultSet r = openSelect(QStringLiteral("select kc_cbj,kc_sl from jxc_kcsp where g_sn=? and ck_sn=?"),
                                       {code, e.comCk->currentKey()});
        if (!r.isEmpty()) {
            e.tkc->setText(r.text(0, 1));
            e.tcbj->setText(r.text(0, 0));
            e.tzje->setText(amount(lineAmount(r.num(0, 0), numberOf(e.tsl))));
        }
    }
}

// Rebuilds the Chosen from the product's current row and the kept batch, and recounts the batch's
// stock. If the product row is gone, only the warehouse and quantity come back.
void TF_Cfkb::restoreHead(Entry &e, const Head &kept)
{
    e.comCk->selectKey(kept.ckSn);
    e.tsl->setText(numText(kept.sl));
    const ResultSet g = openSelect(QStringLiteral("select g_name,gg_name,dw_name,g_sccs,g_clxs,g_bzq from jxc_goods where g_sn=?"),
                                   {kept.gSn});
    if (g.isEmpty()) return;
    Chosen c{kept.gSn, g.text(0, 0), g.text(0, 1), g.text(0, 2), g.text(0, 3), kept.ph, kept.yxq, kept.scrq, kept.mjph,
             g.num(0, 4), g.value(0, 5).toInt(), batchStock(kept.gSn, kept.ckSn, kept.ph, kept.yxq)};
    showChoice(e, c);
    if (!isSplit(*e.kind)) {
        e.tdate1->setDate(storedDateOrToday(kept.scrq));
        // A kept empty expiry ticks "空"; otherwise the kept text sets the editor.
        e.chkYxq->setChecked(kept.yxq.isEmpty());
        if (!kept.yxq.isEmpty()) e.tyxq->setDate(storedExpiry(kept.yxq));
    }
}

void TF_Cfkb::keepHead(Entry &e)
{
    // Skipped while initialising, so the resets in initTab cannot overwrite the kept header before
    // it is restored.
    if (!e.initialising) splitdocs::keepHead(*e.kind, headOf(e));
}

// For the split, the amount becomes cost × quantity and the lines are rescaled by the coefficient.
// For the bundle, the cost becomes amount / quantity; with an amount of 120 and a quantity of 4 it
// shows 30, and a quantity of 0 or less leaves the cost unchanged.
void TF_Cfkb::quantityChanged(Entry &e)
{
    const double q = numberOf(e.tsl);
    if (isSplit(*e.kind)) {
        if (!e.tcbj->text().isEmpty() && !e.tkc->text().isEmpty()) e.tzje->setText(amount(lineAmount(numberOf(e.tcbj), q)));
        if (!e.chosen.isEmpty()) {
            // rescaleResults changes the stored lines under the number, and reopening the lines
            // shows the new quantities.
            rescaleResults(e.gldjh->text(), e.coefficient, q);
            openLines(e);
        }
    } else if (!e.tcbj->text().isEmpty() && !e.tkc->text().isEmpty() && q > 0) {
        e.tcbj->setText(amount(numberOf(e.tzje) / q));
    }
    keepHead(e);
}

void TF_Cfkb::warehouseChanged(Entry &e)
{
    // Does nothing during initTab or before a product is chosen.
    if (e.initialising || e.tsp->text().trimmed().isEmpty()) return;
    const QString code = e.tsp->text().trimmed();
    const QString ck = e.comCk->currentKey();
    const ResultSet r = openSelect(QStringLiteral("select b.kc_sl,b.kc_cbj from jxc_goods a,jxc_kcsp b where a.g_sn=b.g_sn "
                                                  "and b.ck_sn=? and a.g_sn=?"),
                                   {ck, code});
    if (isSplit(*e.kind)) {
        // The chosen batch is looked up in the new warehouse; without it the choice is cleared.
        const double stock = batchStock(code, ck, e.tphShown->text(), e.tyxqShown->text());
        // A missing stock row, or no positive stock for the batch in the new warehouse, clears the
        // whole choice and resets the quantity to 1.
        if (r.isEmpty() || stock <= 0) {
            for (QLabel *l : {e.tkc, e.tcbj, e.tzje, e.tname, e.tdw, e.tgg, e.tsccs, e.tphShown, e.tyxqShown, e.tscrqShown,
                              e.tmjphShown})
                l->clear();
            e.tsp->clear();
            e.tsl->setText(QStringLiteral("1"));
            e.chosen.clear();
            e.batchStock = 0;
            keepHead(e);
            return;
        }
        e.batchStock = stock;
        e.tkc->setText(numText(e.batchStock));
        e.tcbj->setText(r.text(0, 1));
        e.tzje->setText(amount(lineAmount(r.num(0, 1), numberOf(e.tsl))));
        keepHead(e);
        return;
    }
    // For the bundle, a warehouse without a stock row for the product clears the product and shows
    // zeros.
    if (r.isEmpty()) {
        for (QLabel *l : {e.tname, e.tgg, e.tdw}) l->clear();
        e.tsp->clear();
        for (QLabel *l : {e.tkc, e.tcbj, e.tzje}) l->setText(QStringLiteral("0"));
        e.tph->clear();
        e.tdate1->setDate(sysToday());
        keepHead(e);
        return;
    }
    e.tkc->setText(r.text(0, 0));
    e.tcbj->setText(r.text(0, 1));
    e.tzje->setText(amount(lineAmount(r.num(0, 1), numberOf(e.tsl))));
    keepHead(e);
}

// A date that confirmDocDate rejects is replaced by today with signals blocked. The number is
// redated only when the day text really changes, so choosing the same day again leaves both the
// number and the lines unchanged.
void TF_Cfkb::dateChanged(Entry &e)
{
    if (e.initialising) return;
    const QDate d = e.date->date();
    if (!confirmDocDate(d)) {
        const QSignalBlocker quiet(e.date);
        e.date->setDate(sysToday());
    }
    const QString text = e.date->date().toString(kDay);
    if (text == e.dateText) return;
    e.dateText = text;
    e.gldjh->setText(redateDocNo(*e.kind, e.gldjh->text(), text));
    // The lines are reloaded because they belong to the redated number.
    openLines(e);
}

// Adding requires a chosen product and a quantity above 0. The picker may return another number
// for the document, which then replaces the shown one.
void TF_Cfkb::addLines(Entry &e)
{
    const bool s = isSplit(*e.kind);
    if (e.chosen.isEmpty()) {
        Msg::info(s ? QStringLiteral("请选择被拆分商品！") : QStringLiteral("请选择捆绑成的商品！"));
        return;
    }
    if (numberOf(e.tsl) <= 0) {
        Msg::info(s ? QStringLiteral("被拆分商品数量必须大于0！") : QStringLiteral("捆绑成的商品数量必须大于0！"));
        return;
    }
    PickTarget t;
    t.docNo = e.gldjh->text();
    t.date = e.date->date().toString(kDay);
    t.ckSn = e.comCk->currentKey();
    QString no;
    if (s) {
        TF_Cfkb_Add picker({e.chosen, e.coefficient}, this);
        no = picker.pick(t);
        // A quick pick counts a coefficient of 0 as 1, and so does the split afterwards.
        if (e.coefficient == 0) e.coefficient = 1;
    } else {
        TF_Cfkb_Add2 picker({e.chosen, 0}, this);
        no = picker.pick(t);
    }
    // An empty result leaves the shown number as it is.
    if (!no.isEmpty()) e.gldjh->setText(no);
    keepHead(e);
    openLines(e);
}

void TF_Cfkb::modifyLine(Entry &e)
{
    // Does nothing without a current line.
    if (e.lines->isEmpty() || e.lines->currentRow() < 0) return;
    const qint64 id = e.lines->integer(QStringLiteral("id"));
    const QString gSn = e.lines->text(QStringLiteral("g_sn"));
    if (isSplit(*e.kind)) {
        // The split's line editor receives the source product and coefficient; the bundle's
        // receives the line's own warehouse and the entry date.
        TF_Cfkb_Sele dlg({LineMode::Line, id, gSn, e.chosen, e.coefficient, e.gldjh->text()}, this);
        dlg.showModal();
    } else {
        TF_Cfkb_Sele2 dlg({LineMode::Line, id, gSn, e.lines->text(QStringLiteral("ck_sn")), e.date->date().toString(kDay), e.gldjh->text()},
                          this);
        dlg.showModal();
    }
    openLines(e);
    // After the reload, the edited line is selected again by its id.
    e.lines->locateId(id);
}

void TF_Cfkb::deleteLine(Entry &e)
{
    if (e.lines->isEmpty() || e.lines->currentRow() < 0) return;
    if (!Msg::yesNo(QStringLiteral("您确定要删除该商品信息吗！"))) return;
    // A false result means the line was no longer there; the message comes after the reload, so
    // the grid is already current.
    const bool deleted = deleteWindowLine(*e.kind, e.gldjh->text(), e.lines->integer(QStringLiteral("id")));
    openLines(e);
    if (!deleted) Msg::info(kLineGone);
}

// Collects the header from the entry's widgets. The split takes its batch from the shown labels,
// and the bundle from its editors, with the expiry text built by expiryText, which takes the "空"
// box into account.
splitdocs::Head TF_Cfkb::headOf(const Entry &e) const
{
    Head h;
    h.djh = e.gldjh->text();
    h.date = e.date->date().toString(kDay);
    h.ckSn = e.comCk->currentKey();
    h.uSn = e.comUser->currentKey();
    h.gSn = e.chosen;
    h.gName = e.tname->text();
    h.cbj = numberOf(e.tcbj);
    h.sl = numberOf(e.tsl);
    h.note = e.tnote->text();
    if (isSplit(*e.kind)) {
        h.ph = e.tphShown->text();
        h.yxq = e.tyxqShown->text();
        h.scrq = e.tscrqShown->text();
        h.mjph = e.tmjphShown->text();
    } else {
        h.ph = e.tph->text();
        h.mjph = e.tmjph->text();
        h.scrq = e.tdate1->date().toString(kDay);
        h.yxq = expiryText(e.tyxq->date(), e.chkYxq->isChecked());
    }
    return h;
}

void TF_Cfkb::next(Entry &e)
{
    const Head h = headOf(e);
    // Only the split checks the header against the chosen batch's stock.
    const QString refusal = isSplit(*e.kind) ? splitNextRefusal(h, e.comCk->count(), e.batchStock)
                                             : bundleNextRefusal(h, e.comCk->count());
    if (!refusal.isEmpty()) {
        Msg::info(refusal);
        return;
    }
    // The preview rows are built from the header and the shown stock, and the dataset opens only
    // this window's scratch rows.
    fillPreview(*e.kind, h, numberOf(e.tkc));
    e.preview->open(QStringLiteral("select * from jxc_cfsptmp where %1 order by id").arg(ownScratchRows()), ownScratchParams());
    e.step2->hide();
    e.step3->show();
    // The header is locked during step 3 so it cannot drift from the preview; previous unlocks it
    // again.
    for (QWidget *w : {static_cast<QWidget *>(e.comCk), static_cast<QWidget *>(e.tsl), static_cast<QWidget *>(e.date),
                       static_cast<QWidget *>(e.btnGoods)})
        w->setEnabled(false);
}

void TF_Cfkb::previous(Entry &e)
{
    e.step3->hide();
    e.step2->show();
    for (QWidget *w : {static_cast<QWidget *>(e.comCk), static_cast<QWidget *>(e.tsl), static_cast<QWidget *>(e.date),
                       static_cast<QWidget *>(e.btnGoods)})
        w->setEnabled(true);
}

// A handler and a warehouse are required before asking. The question depends on auditOnSave, and
// in the pending wording the kind's word is split across the line break: its first character is
// placed before it and the rest after it.
void TF_Cfkb::save(Entry &e)
{
    if (e.comUser->currentKey().isEmpty()) {
        Msg::info(QStringLiteral("请选择经办人！"));
        return;
    }
    if (e.comCk->currentKey().isEmpty()) {
        Msg::info(QStringLiteral("请选择仓库！"));
        return;
    }
    const bool s = isSplit(*e.kind);
    const QString what = s ? QStringLiteral("拆分") : QStringLiteral("捆绑");
    const QString confirm =
        auditOnSave() ? QStringLiteral("单据保存后将直接审核，是否确认保存？\r\n\r\n保存后如果有问题可以在“%1查询”功能中取消审核！").arg(what)
                      : QStringLiteral("单据保存后处于“未审核”状态，是否确认保存？\r\n\r\n处于“未审核”状态的%1单，可以在“待审核%2"
                                       "\r\n\r\n%3单”面板中，进行修改及审核操作！")
                            .arg(what, what.left(1), what.mid(1));
    if (!Msg::yesNo(confirm)) return;
    try {
        // On success the entry is reset for a new document. A Refusal is shown and the entry keeps
        // everything as entered.
        const Saved saved = splitdocs::save(*e.kind, headOf(e), sysNow().toString(QStringLiteral("HH:mm")));
        if (!saved.notice.isEmpty()) Msg::info(saved.notice);
    } catch (const Refusal &r) {
        Msg::refused(r);
        return;
    }
    initTab(e);
}

// The kind is taken from the number, and an unknown number or a template that fails to load gives
// false. With stored set, the stored document's variables are printed. Otherwise the variables are
// built from the entry tab of that kind, so a document not yet saved prints like a stored one.
bool TF_Cfkb::setPrinPara(Report &rep, const QString &no, bool stored)
{
    const DocKind *k = docKindOf(no);
    if (!k) return false;
    try {
        rep.load(docTemplateFile(*k));
    } catch (const ReportError &err) {
        Msg::info(err.message());
        return false;
    }
    openPrintLines(rep, printDocLines(no, L(k->prefix)));
    if (stored) {
        printDocVars(rep, no, isSplit(*k) ? QStringLiteral("spcf") : QStringLiteral("spkb"));
        return true;
    }
    // As the stored document prints, from the entry tab's header.
    const Entry &e = isSplit(*k) ? split : bundle;
    const EntryHeader h{{L(k->date), e.date->date().toString(kDay)},
                        {QStringLiteral("a_name"), adminName},
                        {QStringLiteral("ck_sn"), e.comCk->currentKey()},
                        {QStringLiteral("u_sn"), e.comUser->currentKey()},
                        {QStringLiteral("g_sn"), e.chosen},
                        {headerColumn(*k, "cbj"), numberOf(e.tcbj)},
                        {headerColumn(*k, "sl"), numberOf(e.tsl)},
                        {headerColumn(*k, "note"), e.tnote->text()},
                        {QStringLiteral("t_ph"), isSplit(*k) ? e.tphShown->text() : e.tph->text().trimmed()},
                        {QStringLiteral("t_yxq"), isSplit(*k) ? e.tyxqShown->text() : e.tyxq->date().toString(QStringLiteral("yyyy-MM"))}};
    printEntryVars(rep, no, L(k->prefix), h);
    return true;
}

// Does nothing without lines. Printing asks for a print choice first and does nothing if it is
// cancelled. Q_GoodsPrin is closed in every case.
void TF_Cfkb::printEntry(Entry &e, bool preview)
{
    if (e.lines->isEmpty()) return;
    Report rep;
    if (preview) {
        if (setPrinPara(rep, e.gldjh->text(), false)) rep.preview(this);
    } else if (const auto choice = TF_PrintChoice::ask(this)) {
        if (setPrinPara(rep, e.gldjh->text(), false)) printWithChoice(rep, *choice);
    }
    dataModule()->Q_GoodsPrin.close();
}
