#include "purchase/tf_cgjh.h"
#include "base/clock.h"
#include "base/numbers.h"
#include "base/text_safe.h"
#include "base/workbook/workbook_writer.h"
#include "books/combos.h"
#include "books/data_module.h"
#include "books/doc_kinds.h"
#include "books/formats.h"
#include "books/login_state.h"
#include "books/rights.h"
#include "engine/balances.h"
#include "engine/un_check.h"
#include "masterdata/staff.h"
#include "masterdata/tf_user2.h"
#include "printing/print_lines.h"
#include "printing/print_vars.h"
#include "printing/report.h"
#include "purchase/tf_cgjh_add.h"
#include "purchase/tf_cgjh_sele.h"
#include "ui/data_grid.h"
#include "ui/date_ranges.h"
#include "ui/doc_form/doc_lines.h"
#include "ui/doc_form/entry_bar.h"
#include "ui/doc_form/header_fields.h"
#include "ui/doc_form/partner_panel.h"
#include "ui/doc_form/print_choice.h"
#include "ui/doc_form/tf_prinsele.h"
#include "ui/doc_form/tf_spxs_clsele.h"
#include "ui/form_registry.h"
#include "ui/keyed_combo.h"
#include "ui/modal.h"
#include "ui/msg_box.h"
#include "ui/typed_chars.h"
#include "ui/widget_kit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

TF_Cgjh *F_Cgjh = nullptr;

namespace {
const QString kDate = QStringLiteral("yyyy-MM-dd");

double numberOf(const QLineEdit *e) { return strToFloatDef(e->text().trimmed(), 0); }

} // namespace

TF_Cgjh::TF_Cgjh(QWidget *parent) : DocForm(*docKind(QStringLiteral("CJ")), parent), qGhsxx(partner->list)
{
    setObjectName(QStringLiteral("F_Cgjh"));
    dateEdit->setObjectName(QStringLiteral("dateCg"));
    resize(1100, 700);
    applyFontSize();
    auto *lay = new QVBoxLayout(this);
    auto *title = new QHBoxLayout;
    QFont f = Label1->font();
    f.setPointSize(f.pointSize() + 6);
    f.setBold(true);
    Label1->setFont(f);
    title->addWidget(Label1);
    title->addStretch();
    lay->addLayout(title);
    lay->addWidget(cxPage);
    buildEntryTab();
    buildPendingTab();
    buildQueryTab();
    tghs = partner->box;
    RzPanelGhs = partner->panel;
    RzPanel_Ghs2 = partner->filterPanel;
    partner->taken = [this] { comCk->setFocus(); };
    partner->attachFilter(tGhsName, btnSearchGhs, [this] { btnSearch2Click(); });
    partner->attachFilter(tGhsname3, btnGhsSele, [this] { btnSearch3Click(); });
    setTabCaptions(QStringLiteral("采购进货"), QStringLiteral("待审核采购单"), QStringLiteral("采购进货查询"));
}

TF_Cgjh::~TF_Cgjh() { delete m_picker; }

// ---------------------------------------------------------------- building

void TF_Cgjh::buildEntryTab()
{
    auto *lay = new QVBoxLayout(cxTab1);
    header = new DocHeaderFields(cxTab1, headerSpecOf(kind()));
    header->warehousesBound = [] { return receipt::ownWarehousesOnly(); };
    header->pickHandler = [this]() -> std::optional<QString> {
        if (const auto who = TF_User2::pick(this)) return who->name;
        return std::nullopt;
    };
    comCk = header->comCk;
    comUser = header->comUser;
    comJsfs = header->comJsfs;
    comYhzh = header->comYhzh;
    btnUser = header->btnUser;
    btnNote = header->btnNote;
    tyfje = header->tyfje;
    tsfje = header->tsfje;
    tnote = header->tnote;
    tfpno = header->tfpno;
    tfpje = header->tfpje;
    tyf = header->tyf;
    tbzf = header->tbzf;
    tsn2 = header->tsn2;
    chkYf = header->chkYf;
    RzPanel_Yhzh = header->RzPanel_Yhzh;
    auto *head = new QGridLayout;
    int r = 0;
    head->addWidget(new QLabel(QStringLiteral("单据编号："), cxTab1), r, 0);
    head->addWidget(jsn, r, 1);
    head->addWidget(new QLabel(QStringLiteral("开单日期："), cxTab1), r, 2);
    head->addWidget(dateEdit, r, 3);
    head->addWidget(header->lsn2, r, 4);
    head->addWidget(tsn2, r, 5);
    ++r;
    head->addWidget(new QLabel(QStringLiteral("供 货 商："), cxTab1), r, 0);
    auto *ghsRow = new QHBoxLayout;
    ghsRow->addWidget(partner->box);
    ghsRow->addWidget(partner->button);
    head->addLayout(ghsRow, r, 1);
    head->addWidget(new QLabel(QStringLiteral("仓    库："), cxTab1), r, 2);
    head->addWidget(comCk, r, 3);
    head->addWidget(new QLabel(QStringLiteral("经 办 人："), cxTab1), r, 4);
    auto *userRow = new QHBoxLayout;
    userRow->addWidget(comUser);
    userRow->addWidget(btnUser);
    head->addLayout(userRow, r, 5);
    ++r;
    head->addWidget(new QLabel(QStringLiteral("结算方式："), cxTab1), r, 0);
    head->addWidget(comJsfs, r, 1);
    head->addWidget(header->lYfje, r, 2);
    head->addWidget(tyfje, r, 3);
    head->addWidget(header->lSfje, r, 4);
    head->addWidget(tsfje, r, 5);
    ++r;
    head->addWidget(RzPanel_Yhzh, r, 4, 1, 2);
    head->addWidget(new QLabel(QStringLiteral("备    注："), cxTab1), r, 0);
    auto *noteRow = new QHBoxLayout;
    noteRow->addWidget(tnote);
    noteRow->addWidget(btnNote);
    head->addLayout(noteRow, r, 1, 1, 3);
    ++r;
    head->addWidget(header->lFp, r, 0);
    head->addWidget(tfpno, r, 1);
    head->addWidget(header->lFpje, r, 2);
    head->addWidget(tfpje, r, 3);
    auto *feeRow = new QHBoxLayout;
    feeRow->addWidget(header->lYf);
    feeRow->addWidget(tyf);
    feeRow->addWidget(header->lBzf);
    feeRow->addWidget(tbzf);
    feeRow->addWidget(chkYf);
    head->addLayout(feeRow, r, 4, 1, 2);
    lay->addLayout(head);

    cxGridView = new DataGrid(cxTab1);
    cxGridView->setObjectName(QStringLiteral("cxGridView"));
    cxGridView->setDataset(&qJhsp);
    setupLineGrid(cxGridView, entryColumns(kind()), kindLineVisibility(kind()));
    bindLineEdits(
        cxGridView, entryColumns(kind()),
        [](qint64 id, const QString &key, const QString &typed) { return receipt::setChange(id, key, typed); },
        [this](qint64 id) {
            openGridViewData(docNo());
            qJhsp.locateId(id);
            updateBottomJe();
        });

    EntryBarSpec spec;
    spec.importCaption = "从Excel导入采购进货单(&E)";
    spec.importForm = "TF_Cgjh_Import";
    spec.exportCaption = "导出采购进货单到Excel(&X)";
    entry = new DocEntryBar(this, cxTab1, cxGridView, qJhsp, spec);
    entry->addOld = [this] { btnAddOldClick(); };
    entry->addNew = [this] { btnAddNewClick(); };
    entry->modify = [this] { btnModiClick(); };
    entry->afterDelete = [this] {
        openGridViewData(docNo());
        if (qJhsp.isEmpty()) entry->showLineButtons(false);
        updateBottomJe();
    };
    entry->afterImport = [this] {
        openGridViewData(docNo());
        updateBottomJe();
    };
    entry->exportLines = [this] { exportLines(); };
    entry->print = [this](bool preview) { printEntry(preview); };
    entry->scanRule = [this](const QString &code, bool noDuplicates) {
        return receipt::scanBarcode(docNo(), docDate(), code, noDuplicates, handlerName());
    };
    entry->scanned = [this](qint64 lineId) {
        openGridViewData(docNo());
        qJhsp.locateId(lineId);
        showLineButtons();
        updateBottomJe();
    };
    RzGroupBox_Btns = entry->RzGroupBox_Btns;
    RzPanel_Tm = entry->RzPanel_Tm;
    btnAddOld = entry->btnAddOld;
    btnAddNew = entry->btnAddNew;
    btnImport = entry->btnImport;
    btnModi = entry->btnModi;
    btnDel = entry->btnDel;
    btnPrin = entry->btnPrin;
    tSptm = entry->tSptm;
    btnPanelAdd = entry->btnPanelAdd;
    btnPanelModi = entry->btnPanelModi;
    btnRTm = entry->btnRTm;
    btnCgdImport = entry->addButton("btnCgdImport", QStringLiteral("导入订单"));
    btnImportCl = entry->addButton("btnImportCl", QStringLiteral("材料套料入库"));
    btnImportCl->hide();
    connect(btnImportCl, &QPushButton::clicked, this, &TF_Cgjh::btnImportClClick);
    lay->addWidget(RzGroupBox_Btns);
    lay->addWidget(cxGridView, 1);
    lay->addWidget(RzPanel_Tm);

    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    btnOK = addButton(cxTab1, bottom, "btnOK", QStringLiteral("保存(F5)"));
    btnCancel = addButton(cxTab1, bottom, "btnCancel", QStringLiteral("退出(Esc)"));
    lay->addLayout(bottom);

    connect(btnOK, &QPushButton::clicked, this, &TF_Cgjh::runSave);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    btnCgdImport->setEnabled(formRegistered(QStringLiteral("TF_Cgjh_ImportDD")));
    connect(btnCgdImport, &QPushButton::clicked, this, [this] {
        openForm(QStringLiteral("TF_Cgjh_ImportDD"), this, docNo());
        openGridViewData(docNo());
        updateBottomJe();
    });
}

void TF_Cgjh::buildPendingTab()
{
    auto *lay = new QVBoxLayout(cxTab2);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("供货商："), cxTab2));
    tGhsName = lineEdit(cxTab2, "tGhsName");
    dropTypedChars(tGhsName);
    top->addWidget(tGhsName);
    btnSearchGhs = addButton(cxTab2, top, "btnSearchGhs", QStringLiteral("..."));
    top->addWidget(new QLabel(QStringLiteral("单据编号或备注："), cxTab2));
    tchkKey = lineEdit(cxTab2, "tchkKey");
    dropTypedChars(tchkKey);
    top->addWidget(tchkKey);
    comSort = new QComboBox(cxTab2);
    comSort->setObjectName(QStringLiteral("comSort"));
    comSort->addItems({QStringLiteral("顺序"), QStringLiteral("倒序")});
    top->addWidget(comSort);
    btnSearch2 = addButton(cxTab2, top, "btnSearch2", QStringLiteral("查询(F2)"));
    top->addStretch();
    lay->addLayout(top);
    cxGrid2View = new DataGrid(cxTab2);
    cxGrid2View->setObjectName(QStringLiteral("cxGrid2View"));
    cxGrid2View->setDataset(&qShdj);
    setupListGrid(cxGrid2View, pendingColumns(kind()), kindLineVisibility(kind()));
    lay->addWidget(cxGrid2View, 1);
    auto *mid = new QHBoxLayout;
    btn_Check = addButton(cxTab2, mid, "btn_Check", QStringLiteral("审核全部"));
    btn_Dele = addButton(cxTab2, mid, "btn_Dele", QStringLiteral("删除单据"));
    btn_Date = addButton(cxTab2, mid, "btn_Date", QStringLiteral("修改"));
    btn_ChaKan = addButton(cxTab2, mid, "btn_ChaKan", QStringLiteral("查看单据"));
    btn_Prin = addButton(cxTab2, mid, "btn_Prin", QStringLiteral("打印"));
    btn_Lxdy = addButton(cxTab2, mid, "btn_Lxdy", QStringLiteral("连续打印"));
    btn_Export = addButton(cxTab2, mid, "btn_Export", QStringLiteral("导出"));
    btn_Exit = addButton(cxTab2, mid, "btn_Exit", QStringLiteral("退出"));
    mid->addStretch();
    lay->addLayout(mid);
    auto *notice = new QLabel(QStringLiteral("说明：“待审核”的采购单只有变成“已审核”状态后，才能使库存量、账务等信息发生变化。“已审核”状态的单据不允许再修改，“待审核”的允许修改。"),
                              cxTab2);
    notice->setWordWrap(true);
    lay->addWidget(notice);
    auto *lines = new QHBoxLayout;
    ghsname = labelNamed(cxTab2, "ghsname", QString());
    lines->addWidget(ghsname);
    lines->addStretch();
    btnAdd = addButton(cxTab2, lines, "btnAdd", QStringLiteral("新增商品"));
    btnTab2Modi = addButton(cxTab2, lines, "btnTab2Modi", QStringLiteral("修改商品"));
    btnDele = addButton(cxTab2, lines, "btnDele", QStringLiteral("删除商品"));
    lay->addLayout(lines);
    cxGrid3View = new DataGrid(cxTab2);
    cxGrid3View->setObjectName(QStringLiteral("cxGrid3View"));
    cxGrid3View->setDataset(&qShsp);
    static const LineColumn kExtra[] = {{"gl_djh", "单据号", 120, LineVis::Always, LineFmt::Text, nullptr, false},
                                        {"a_name", "操作员", 70, LineVis::Always, LineFmt::Text, nullptr, false}};
    setupLineGrid(cxGrid3View, kExtra, LineVisibility());
    setupLineGrid(cxGrid3View, entryColumns(kind()), kindLineVisibility(kind()));
    bindLineEdits(
        cxGrid3View, entryColumns(kind()),
        [this](qint64 id, const QString &key, const QString &typed) { return receipt::setChange(id, key, typed, pendingNo()); },
        [this](qint64 id) {
            qShsp.refresh();
            qShsp.locateId(id);
            updateCheckShdjYfje();
        });
    lay->addWidget(cxGrid3View, 1);

    connect(btnSearch2, &QPushButton::clicked, this, &TF_Cgjh::btnSearch2Click);
    connect(comSort, &QComboBox::currentIndexChanged, this, &TF_Cgjh::btnSearch2Click);
    connect(tchkKey, &QLineEdit::returnPressed, this, &TF_Cgjh::btnSearch2Click);
    connect(tGhsName, &QLineEdit::returnPressed, this, &TF_Cgjh::btnSearch2Click);
    connect(cxGrid2View, &DataGrid::currentRowChanged, this, &TF_Cgjh::setShspList);
    connect(cxGrid2View, &DataGrid::rowDoubleClicked, this, [this](int) { previewPending(); });
    connect(btn_Check, &QPushButton::clicked, this, &TF_Cgjh::checkAll);
    connect(btn_Dele, &QPushButton::clicked, this, &TF_Cgjh::deleteSelected);
    btn_Date->setEnabled(false);
    connect(btn_Date, &QPushButton::clicked, this, [this] {
        if (qShdj.isEmpty()) return;
        openForm(QStringLiteral("TF_ModiDateJh"), this, pendingNo());
        btnSearch2Click();
    });
    connect(btn_ChaKan, &QPushButton::clicked, this, &TF_Cgjh::previewPending);
    connect(btn_Prin, &QPushButton::clicked, this, &TF_Cgjh::printPendingList);
    connect(btn_Lxdy, &QPushButton::clicked, this, &TF_Cgjh::printContinuous);
    connect(btn_Export, &QPushButton::clicked, this, [this] {
        if (!qShdj.isEmpty()) exportGridAs(cxGrid2View);
    });
    connect(btn_Exit, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnAdd, &QPushButton::clicked, this, &TF_Cgjh::pendingAddLines);
    connect(btnTab2Modi, &QPushButton::clicked, this, [this] {
        if (qShsp.isEmpty() || qShsp.currentRow() < 0) return;
        LineTarget t;
        t.mode = LineEditMode::PendingModi;
        t.gSn = qShsp.text(QStringLiteral("g_sn"));
        t.rowId = qShsp.integer(QStringLiteral("id"));
        t.docNo = pendingNo();
        t.ckSn = qShdj.text(QStringLiteral("ck_sn"));
        t.ghsSn = qShdj.text(QStringLiteral("ghs_sn"));
        TF_Cgjh_Sele dlg(t, this);
        if (dlg.showModal() != QDialog::Accepted && !receipt::pendingRefusal(t.docNo).isEmpty()) {
            btnSearch2Click(); // audited or deleted meanwhile
            return;
        }
        qShsp.refresh();
        qShsp.locateId(t.rowId);
        updateCheckShdjYfje();
    });
    connect(cxGrid3View, &DataGrid::rowDoubleClicked, btnTab2Modi, &QPushButton::click);
    connect(btnDele, &QPushButton::clicked, this, &TF_Cgjh::pendingDeleteLine);
    btnRChk = cxGrid2View->popupMenu()->addAction(QStringLiteral("单据审核(&W)"));
    btnRChk->setObjectName(QStringLiteral("btnRChk"));
    connect(btnRChk, &QAction::triggered, this, &TF_Cgjh::checkSelected);
    connect(cxGrid2View->popupMenu()->addAction(QStringLiteral("查看单据(&X)")), &QAction::triggered, this, &TF_Cgjh::previewPending);
    auto *rDel2 = cxGrid2View->popupMenu()->addAction(QStringLiteral("删除单据(&Y)"));
    rDel2->setObjectName(QStringLiteral("btnRDel2"));
    connect(rDel2, &QAction::triggered, this, &TF_Cgjh::deleteSelected);
    auto *rDate = cxGrid2View->popupMenu()->addAction(QStringLiteral("更改日期(&Z)"));
    rDate->setObjectName(QStringLiteral("btnRDate"));
    connect(rDate, &QAction::triggered, btn_Date, &QPushButton::click);
    connect(cxGrid2View->popupMenu()->addAction(QStringLiteral("导出Excel表(&E)")), &QAction::triggered, btn_Export, &QPushButton::click);
    connect(cxGrid2View, &DataGrid::popupAboutToShow, this, [this, rDel2, rDate] {
        rDel2->setEnabled(btn_Dele->isEnabled());
        rDate->setEnabled(btn_Date->isEnabled());
    });
    // The lines of the selected pending receipt.
    auto *lAdd = cxGrid3View->popupMenu()->addAction(QStringLiteral("增加商品(&X)"));
    connect(lAdd, &QAction::triggered, btnAdd, &QPushButton::click);
    auto *lModi = cxGrid3View->popupMenu()->addAction(QStringLiteral("修改商品(&Y)"));
    connect(lModi, &QAction::triggered, btnTab2Modi, &QPushButton::click);
    auto *lDel = cxGrid3View->popupMenu()->addAction(QStringLiteral("删除商品 (&Z)"));
    connect(lDel, &QAction::triggered, btnDele, &QPushButton::click);
    connect(cxGrid3View, &DataGrid::popupAboutToShow, this, [this, lAdd, lModi, lDel] {
        lAdd->setEnabled(btnAdd->isEnabled());
        lModi->setEnabled(btnTab2Modi->isEnabled());
        lDel->setEnabled(btnDele->isEnabled());
    });
}

void TF_Cgjh::buildQueryTab()
{
    auto *lay = new QVBoxLayout(cxTab3);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("日期："), cxTab3));
    tdate1 = ::dateEdit(cxTab3, "tdate1");
    top->addWidget(tdate1);
    top->addWidget(new QLabel(QStringLiteral("至"), cxTab3));
    tdate2 = ::dateEdit(cxTab3, "tdate2");
    top->addWidget(tdate2);
    btnDate = new QToolButton(cxTab3);
    btnDate->setObjectName(QStringLiteral("btnDate"));
    btnDate->setText(QStringLiteral("▼"));
    btnDate->setPopupMode(QToolButton::InstantPopup);
    attachDateMenu(btnDate, tdate1, tdate2, [this] { btnSearch3Click(); });
    btnDate->menu()->setObjectName(QStringLiteral("PopupMenu_Date"));
    top->addWidget(btnDate);
    top->addWidget(new QLabel(QStringLiteral("供货商："), cxTab3));
    tGhsname3 = lineEdit(cxTab3, "tGhsname3");
    dropTypedChars(tGhsname3);
    top->addWidget(tGhsname3);
    btnGhsSele = addButton(cxTab3, top, "btnGhsSele", QStringLiteral("..."));
    lKey3 = labelNamed(cxTab3, "lKey3", QStringLiteral("单据编号或备注："));
    top->addWidget(lKey3);
    tKey3 = lineEdit(cxTab3, "tKey3");
    dropTypedChars(tKey3);
    top->addWidget(tKey3);
    btnSearch3 = addButton(cxTab3, top, "btnSearch3", QStringLiteral("查询(F2)"));
    lay->addLayout(top);
    auto *views = new QHBoxLayout;
    btnView1 = addButton(cxTab3, views, "btnView1", QStringLiteral("单据表"));
    btnView2 = addButton(cxTab3, views, "btnView2", QStringLiteral("汇总表"));
    btnView3 = addButton(cxTab3, views, "btnView3", QStringLiteral("明细表"));
    for (QPushButton *b : {btnView1, btnView2, btnView3}) b->setCheckable(true);
    views->addStretch();
    ldjmsg = labelNamed(cxTab3, "ldjmsg", QString());
    views->addWidget(ldjmsg);
    lay->addLayout(views);
    auto *stack = new QStackedWidget(cxTab3);
    stack->setObjectName(QStringLiteral("queryViews"));
    const LineVisibility vis = kindLineVisibility(kind());
    auto *docPage = new QWidget;
    auto *dl = new QVBoxLayout(docPage);
    dl->setContentsMargins(0, 0, 0, 0);
    cxGrid1View = new DataGrid(docPage);
    cxGrid1View->setObjectName(QStringLiteral("cxGrid1View"));
    cxGrid1View->setDataset(&qGhsDJ);
    setupListGrid(cxGrid1View, documentColumns(kind()), vis);
    dl->addWidget(cxGrid1View, 2);
    cxGrid11View = new DataGrid(docPage);
    cxGrid11View->setObjectName(QStringLiteral("cxGrid11View"));
    cxGrid11View->setDataset(&qJhsp2);
    setupListGrid(cxGrid11View, ledgerColumns(kind()), vis);
    dl->addWidget(cxGrid11View, 1);
    stack->addWidget(docPage);
    auto *sumPage = new QWidget;
    auto *sl = new QVBoxLayout(sumPage);
    sl->setContentsMargins(0, 0, 0, 0);
    cxGrid21View = new DataGrid(sumPage);
    cxGrid21View->setObjectName(QStringLiteral("cxGrid21View"));
    cxGrid21View->setDataset(&qGoodsHZ);
    setupListGrid(cxGrid21View, summaryColumns(), vis);
    sl->addWidget(cxGrid21View, 2);
    gname = labelNamed(sumPage, "gname", QString());
    sl->addWidget(gname);
    cxGrid22View = new DataGrid(sumPage);
    cxGrid22View->setObjectName(QStringLiteral("cxGrid22View"));
    cxGrid22View->setDataset(&qGoodsList);
    setupListGrid(cxGrid22View, ledgerColumns(kind()), vis);
    sl->addWidget(cxGrid22View, 1);
    stack->addWidget(sumPage);
    cxGrid35View = new DataGrid;
    cxGrid35View->setObjectName(QStringLiteral("cxGrid35View"));
    cxGrid35View->setDataset(&qGoodsList);
    setupListGrid(cxGrid35View, ledgerColumns(kind()), vis);
    stack->addWidget(cxGrid35View);
    lay->addWidget(stack, 1);
    auto *bottom = new QHBoxLayout;
    btn_UnChk = addButton(cxTab3, bottom, "btn_UnChk", QStringLiteral("取消审核"));
    btn_UnChkAll = addButton(cxTab3, bottom, "btn_UnChkAll", QStringLiteral("全部取消"));
    btn_Chakan3 = addButton(cxTab3, bottom, "btn_Chakan3", QStringLiteral("查看单据"));
    btn_Prin3 = addButton(cxTab3, bottom, "btn_Prin3", QStringLiteral("打印"));
    btn_Export3 = addButton(cxTab3, bottom, "btn_Export3", QStringLiteral("导出"));
    btn_Zdth = addButton(cxTab3, bottom, "btn_Zdth", QStringLiteral("整单退货"));
    btn_Zdly = addButton(cxTab3, bottom, "btn_Zdly", QStringLiteral("整单领用"));
    btn_Exit3 = addButton(cxTab3, bottom, "btn_Exit3", QStringLiteral("退出"));
    bottom->addStretch();
    lay->addLayout(bottom);

    connect(btnSearch3, &QPushButton::clicked, this, &TF_Cgjh::btnSearch3Click);
    connect(btnView1, &QPushButton::clicked, this, [this] { showView(receipt::QueryView::Documents); });
    connect(btnView2, &QPushButton::clicked, this, [this] { showView(receipt::QueryView::Summary); });
    connect(btnView3, &QPushButton::clicked, this, [this] { showView(receipt::QueryView::Lines); });
    connect(cxGrid1View, &DataGrid::currentRowChanged, this, [this] {
        qJhsp2.close();
        ldjmsg->clear();
        if (qGhsDJ.isEmpty() || qGhsDJ.currentRow() < 0) return;
        const QString no = qGhsDJ.text(QStringLiteral("djh"));
        ldjmsg->setText(no + QLatin1Char(' ') + qGhsDJ.text(QStringLiteral("ghs_name")));
        qJhsp2.open(receipt::documentLinesSql(), {no});
    });
    connect(cxGrid1View, &DataGrid::rowDoubleClicked, this, [this](int) { previewQuery(); });
    connect(cxGrid21View, &DataGrid::currentRowChanged, this, &TF_Cgjh::setProductDetail);
    connect(cxGrid22View, &DataGrid::rowDoubleClicked, this, [this](int) { previewQuery(); });
    connect(cxGrid35View, &DataGrid::rowDoubleClicked, this, [this](int) { previewQuery(); });
    connect(btn_UnChk, &QPushButton::clicked, this, &TF_Cgjh::unCheckSelected);
    connect(btn_UnChkAll, &QPushButton::clicked, this, &TF_Cgjh::unCheckAll);
    connect(btn_Chakan3, &QPushButton::clicked, this, &TF_Cgjh::previewQuery);
    connect(btn_Prin3, &QPushButton::clicked, this, &TF_Cgjh::printQueryView);
    connect(btn_Export3, &QPushButton::clicked, this, [this] {
        DataGrid *g = m_view == receipt::QueryView::Documents ? cxGrid1View
                      : m_view == receipt::QueryView::Summary ? cxGrid21View
                                                              : cxGrid35View;
        if (g->rowCount() > 0) exportGridAs(g);
    });
    connect(btn_Zdth, &QPushButton::clicked, this, &TF_Cgjh::wholeReturn);
    connect(btn_Zdly, &QPushButton::clicked, this, &TF_Cgjh::wholeIssue);
    connect(btn_Exit3, &QPushButton::clicked, this, &QDialog::reject);
    auto *unChk = cxGrid1View->popupMenu()->addAction(QStringLiteral("取消审核(&Z)"));
    unChk->setObjectName(QStringLiteral("btnRUnChk"));
    connect(unChk, &QAction::triggered, this, &TF_Cgjh::unCheckSelected);
    connect(cxGrid1View->popupMenu()->addAction(QStringLiteral("查看单据(&Y)")), &QAction::triggered, this, &TF_Cgjh::previewQuery);
}

// ---------------------------------------------------------------- activation and a new document

bool TF_Cgjh::acceptance() const { return isTrue(csCs007); }

void TF_Cgjh::FormActivate()
{
    if (m_batchPrinting || batchPrinting()) return;
    btnOK->setEnabled(true);
    m_handOff.clear();
    const bool acc = acceptance();
    if (acc)
        setTabCaptions(QStringLiteral("验收入库"), QStringLiteral("待审核验收入库单"), QStringLiteral("验收入库查询"));
    else
        setTabCaptions(QStringLiteral("采购进货"), QStringLiteral("待审核采购单"), QStringLiteral("采购进货查询"));
    const QDate today = sysToday();
    tdate1->setDate(QDate(today.year(), today.month(), 1));
    tdate2->setDate(today);
    tKey3->clear();
    lKey3->setText(QStringLiteral("单据编号或备注："));
    const bool ysdh = isTrue(csYsdh);
    btnCgdImport->setVisible(acc);
    showTab(0);
    setDocDate(today);
    docDateText = today.toString(kDate);
    header->fillLists();
    partner->search();
    initTab();
    applyRights();
    // Visibility by parameter and right.
    const LineVisibility vis = kindLineVisibility(kind());
    applyLineVisibility(cxGridView, entryColumns(kind()), vis);
    applyLineVisibility(cxGrid3View, entryColumns(kind()), vis);
    applyLineVisibility(cxGrid2View, pendingColumns(kind()), vis);
    applyLineVisibility(cxGrid1View, documentColumns(kind()), vis);
    applyLineVisibility(cxGrid21View, summaryColumns(), vis);
    for (DataGrid *g : {cxGrid11View, cxGrid35View, cxGrid22View}) applyLineVisibility(g, ledgerColumns(kind()), vis);
    const bool kddy = isTrue(csKddy);
    for (const char *c : {"j_yf", "j_bzf"}) {
        cxGrid2View->setColumnVisible(QString::fromLatin1(c), kddy);
        cxGrid1View->setColumnVisible(QString::fromLatin1(c), kddy);
    }
    cxGrid2View->setColumnVisible(QStringLiteral("j_yffs"), false);
    cxGrid2View->setColumnVisible(QStringLiteral("gl_djh2"), ysdh);
    cxGrid1View->setColumnVisible(QStringLiteral("gl_djh2"), ysdh);
    header->applyVisibility(kindPricesShown(kind()));
    const bool fit = !(isTrue(csBarcode) && isTrue(csHs));
    cxGridView->setAutoColumnWidth(fit);
    cxGrid3View->setAutoColumnWidth(fit);
    cxGrid11View->setAutoColumnWidth(fit);
}

void TF_Cgjh::applyRights()
{
    entry->applyRights();
    btnAddNew->setVisible(hasRight(QStringLiteral("cggl"), 17) && entry->entryAllowed());
    btnAddNew->setEnabled(formRegistered(QStringLiteral("TF_Spxxgl_Add")));
    partner->applyRights();
    btn_Check->setEnabled(hasRight(QStringLiteral("cggl"), 2));
    btnRChk->setEnabled(btn_Check->isEnabled());
    const bool unchk = hasRight(QStringLiteral("cggl"), 3);
    btn_UnChk->setEnabled(unchk);
    btn_UnChkAll->setEnabled(unchk);
    btn_Dele->setEnabled(hasRight(QStringLiteral("cggl"), 16));
    btnAdd->setEnabled(hasRight(QStringLiteral("cggl"), 15));
    btn_Zdth->setEnabled((hasRight(QStringLiteral("cggl"), 4) || hasRight(QStringLiteral("cggl"), 5) ||
                          hasRight(QStringLiteral("cggl"), 6)));
    btn_Zdly->setEnabled(hasRight(QStringLiteral("xsgl"), 10) || hasRight(QStringLiteral("xsgl"), 11) ||
                         hasRight(QStringLiteral("xsgl"), 12));
    btn_Date->setEnabled(canModiDate && formRegistered(QStringLiteral("TF_ModiDateJh")));
    btn_Prin->setEnabled(showJj);
    btn_Prin3->setEnabled(showJj);
}

void TF_Cgjh::initTab()
{
    btnOK->setEnabled(true);
    showTab(0);
    entry->showLineButtons(false);
    partner->resetToDefault();
    header->reset();
    if (csDjrq == QLatin1String("0")) setDocDate(sysToday());
    setDocNo(receipt::provisionalNo(docDate()));
    docDateText = docDate();
    openGridViewData(docNo());
    if (!qJhsp.isEmpty()) {
        showLineButtons();
        updateBottomJe();
    }
}

void TF_Cgjh::showLineButtons() { entry->showLineButtons(true); }

void TF_Cgjh::openGridViewData(const QString &no) { qJhsp.open(receipt::linesSql(), {no, adminName}); }

int TF_Cgjh::operatorLineCount() const { return qJhsp.isActive() ? qJhsp.recordCount() : 0; }

QString TF_Cgjh::handlerName() const { return header->handlerName(); }

void TF_Cgjh::updateBottomJe()
{
    const double pay = receipt::payable(docNo());
    tyfje->setText(amountText(pay));
    if (csCgje == QLatin1String("0")) tsfje->setText(amountText(pay));
}

void TF_Cgjh::updateCheckShdjYfje()
{
    if (qShdj.isEmpty() || qShdj.currentRow() < 0) return;
    // Keyed by the header: another pending header may share its number.
    const qint64 id = qShdj.integer(QStringLiteral("id"));
    receipt::updatePendingTotals(id);
    qShdj.refresh();
    qShdj.locateId(id);
}

QString TF_Cgjh::pendingNo() const { return qShdj.currentRow() >= 0 ? qShdj.text(QStringLiteral("gl_djh")) : QString(); }

void TF_Cgjh::FormClose()
{
    for (Dataset *d : {&qGhsxx, &qJhsp, &qShdj, &qShsp, &qGhsDJ, &qJhsp2, &qGoodsHZ, &qGoodsList}) d->close();
    dataModule()->Q_GoodsPrin.close();
    if (!contract.isEmpty()) {
        deleteContract(contract);
        contract.clear();
    }
}

void TF_Cgjh::FormKeyDown(int &key, Qt::KeyboardModifiers shift)
{
    if (partner->keyDown(key)) return;
    if (key == Qt::Key_F9) {
        key = 0;
        if (hasRight(QStringLiteral("cggl"), 1)) btnAddNewClick();
        return;
    }
    if (key == Qt::Key_Escape) {
        key = 0;
        reject();
        return;
    }
    DocForm::FormKeyDown(key, shift);
}

void TF_Cgjh::f2OnEntryTab()
{
    if (hasRight(QStringLiteral("cggl"), 1)) btnAddOldClick();
}

void TF_Cgjh::f2OnPendingTab() { btnSearch2Click(); }

void TF_Cgjh::tabShown(int index)
{
    if (index == 1) {
        tGhsName->clear();
        tchkKey->clear();
        btnSearch2Click();
    } else if (index == 2) {
        tGhsname3->clear();
        showView(receipt::QueryView::Documents);
    }
}

// ---------------------------------------------------------------- supplier and handler

QString TF_Cgjh::ghsSn() const { return partner->code(); }

// ---------------------------------------------------------------- lines

TF_Cgjh_Add &TF_Cgjh::picker()
{
    if (!m_picker) m_picker = new TF_Cgjh_Add(this);
    return *m_picker;
}

void TF_Cgjh::btnAddOldClick()
{
    if (!RzGroupBox_Btns->isEnabled()) return;
    PickTarget t;
    t.docNo = docNo();
    t.date = docDate();
    t.ckSn = comCk->currentKey();
    t.ghsSn = ghsSn();
    t.inspector = handlerName();
    const QString no = picker().pick(t);
    if (!no.isEmpty()) {
        setDocNo(no);
        openGridViewData(no);
        comUser->setFocus();
        if (!qJhsp.isEmpty()) showLineButtons();
    }
    updateBottomJe();
}

void TF_Cgjh::btnAddNewClick()
{
    if (!btnAddNew->isVisible() || !btnAddNew->isEnabled()) return;
    const QString gSn = openForm(QStringLiteral("TF_Spxxgl_Add"), this, QStringLiteral("cgjh")).toString();
    if (!gSn.isEmpty()) {
        LineTarget t;
        t.mode = LineEditMode::DocNew;
        t.gSn = gSn;
        t.docNo = docNo();
        t.date = docDate();
        t.ckSn = comCk->currentKey();
        t.ghsSn = ghsSn();
        TF_Cgjh_Sele dlg(t, this);
        dlg.showModal();
        if (dlg.written() && dlg.docNo() != docNo()) setDocNo(dlg.docNo());
        openGridViewData(docNo());
    }
    if (!qJhsp.isEmpty()) showLineButtons();
    updateBottomJe();
}

TF_Spxs_Clsele &TF_Cgjh::kitChooser()
{
    if (!m_kits) m_kits = new TF_Spxs_Clsele(this);
    return *m_kits;
}

void TF_Cgjh::btnImportClClick()
{
    KitChoice kit;
    if (!kitChooser().choose(QStringLiteral("spxs"), &kit)) return;
    const QString no = receipt::insertKit(docNo(), docDate(), kit.gSn, kit.qty, handlerName());
    setDocNo(no);
    tnote->setText(kit.gName + QStringLiteral("：【数量：") + QString::number(kit.qty, 'g', 15) + QStringLiteral("】  配料入库。"));
    openGridViewData(no);
    updateBottomJe();
    if (!qJhsp.isEmpty()) showLineButtons();
}

void TF_Cgjh::btnModiClick()
{
    if (qJhsp.isEmpty() || qJhsp.currentRow() < 0) return;
    LineTarget t;
    t.mode = LineEditMode::DocModi;
    t.gSn = qJhsp.text(QStringLiteral("g_sn"));
    t.rowId = qJhsp.integer(QStringLiteral("id"));
    t.docNo = docNo();
    t.date = docDate();
    t.ckSn = comCk->currentKey();
    t.ghsSn = ghsSn();
    TF_Cgjh_Sele dlg(t, this);
    dlg.showModal();
    openGridViewData(docNo());
    qJhsp.locateId(t.rowId);
    updateBottomJe();
}

void TF_Cgjh::btnDelClick() { entry->deleteCurrentLine(); }

void TF_Cgjh::scanBarcode() { entry->scan(); }

void TF_Cgjh::exportLines(const QString &path)
{
    if (path.isEmpty())
        exportGridAs(cxGridView, true);
    else
        exportGridTo(cxGridView, path, true);
}

// ---------------------------------------------------------------- saving

void TF_Cgjh::btnOKClick() { runSave(); }

receipt::ReceiptHeader TF_Cgjh::headerOfForm() const
{
    receipt::ReceiptHeader h;
    h.docNo = docNo();
    h.date = docDate();
    h.ghsSn = ghsSn();
    h.ghsName = tghs->text();
    h.ckSn = header->warehouseSn();
    h.ckName = header->warehouseName();
    h.uSn = header->handlerSn();
    h.uName = handlerName();
    h.payable = header->payable();
    h.paid = header->paid();
    h.settle = header->settleIndex() == 1 ? 1 : 0;
    h.account = header->account();
    h.note = header->note();
    h.origNo = header->origNo();
    h.invoiceNo = header->invoiceNo();
    h.invoiceAmount = header->invoiceAmount();
    h.freight = header->freight();
    h.packing = header->packing();
    h.contract = contract;
    return h;
}

QString TF_Cgjh::saveRefusal() { return receipt::saveRefusal(headerOfForm(), operatorLineCount()); }

bool TF_Cgjh::auditOnSave() const { return receipt::auditOnSave(); }

QString TF_Cgjh::saveQuestion(bool audit) const
{
    return audit ? QStringLiteral("单据保存后将直接审核，是否确认保存？\r\n\r\n保存后如果有问题可以在“进退货查询”功能中取消审核！")
                 : QStringLiteral("单据保存后处于“未审核”状态，是否确认保存？\r\n\r\n处于“未审核”状态的采购单，可以在“待审核采\r\n\r\n购单”面板中，进行修改及审核操作！");
}

DocForm::Written TF_Cgjh::writeDocument()
{
    Written w;
    w.no = receipt::saveReceipt(headerOfForm(), &w.headerId);
    contract.clear();
    return w;
}

QString TF_Cgjh::auditDocument(qint64 headerId, const QString &no) { return receipt::checkDj(headerId, no); }

void TF_Cgjh::newDocument() { initTab(); }

// ---------------------------------------------------------------- pending tab

void TF_Cgjh::btnSearch2Click()
{
    Params ps;
    const QString sql = receipt::pendingSql(sqlSafe(tGhsName->text().trimmed()), sqlSafe(tchkKey->text().trimmed()),
                                            comSort->currentIndex() == 1, ps);
    qShdj.open(sql, ps);
    setShspList();
    if (currentTab() == 1) cxGrid2View->setFocus();
}

void TF_Cgjh::setShspList()
{
    qShsp.close();
    if (qShdj.isEmpty() || qShdj.currentRow() < 0) {
        ghsname->clear();
        btnAdd->setEnabled(false);
        btnTab2Modi->setEnabled(false);
        btnDele->setEnabled(false);
        return;
    }
    btnAdd->setEnabled(hasRight(QStringLiteral("cggl"), 15));
    btnTab2Modi->setEnabled(true);
    btnDele->setEnabled(btn_Dele->isEnabled());
    ghsname->setText(qShdj.text(QStringLiteral("ghs_name")));
    qShsp.open(receipt::allLinesSql(), {pendingNo()});
}

void TF_Cgjh::checkAll()
{
    if (qShdj.isEmpty()) return;
    if (!Msg::yesNo(QStringLiteral("您的操作将审核当前列表中所有未审核的单据，确认吗？\r\n\r\n（如需审核某个单据，请按右键！）"))) return;
    QStringList numbers, dates;
    QVector<qint64> ids;
    for (int r = 0; r < qShdj.recordCount(); ++r) {
        numbers << qShdj.textAt(r, QStringLiteral("gl_djh"));
        dates << qShdj.textAt(r, QStringLiteral("j_jhrq"));
        ids << qShdj.textAt(r, QStringLiteral("id")).toLongLong();
    }
    for (int i = 0; i < numbers.size(); ++i) {
        const QString veto = verifyDjDate(numbers[i], dates[i].left(10));
        if (veto != QLatin1String("ok")) {
            Msg::info(veto);
            continue;
        }
        const QString r = receipt::checkDj(ids[i], numbers[i]);
        if (!r.isEmpty()) Msg::info(r);
    }
    btnSearch2Click();
}

void TF_Cgjh::checkSelected()
{
    if (qShdj.isEmpty() || qShdj.currentRow() < 0 || !btnRChk->isEnabled()) return;
    if (!Msg::yesNo(QStringLiteral("您的操作将审核当前选中的单据，确认吗？"))) return;
    const QString r = receipt::checkDj(qShdj.text(QStringLiteral("id")).toLongLong(), pendingNo());
    if (!r.isEmpty()) Msg::info(r);
    btnSearch2Click();
}

void TF_Cgjh::deleteSelected()
{
    if (qShdj.isEmpty() || qShdj.currentRow() < 0 || !btn_Dele->isEnabled()) return;
    const QString refusal = Msg::yesNo(QStringLiteral("您确定要删除“待审核”单据吗！")) ? receipt::deletePending(qShdj.integer(QStringLiteral("id"))) : QString();
    if (!refusal.isEmpty()) Msg::info(refusal);
    btnSearch2Click();
}

void TF_Cgjh::pendingAddLines()
{
    if (qShdj.isEmpty() || qShdj.currentRow() < 0) return;
    PickTarget t;
    t.docNo = pendingNo();
    t.date = qShdj.text(QStringLiteral("j_jhrq")).left(10);
    t.ckSn = qShdj.text(QStringLiteral("ck_sn"));
    t.ghsSn = qShdj.text(QStringLiteral("ghs_sn"));
    t.inspector = handlerName();
    t.saved = true;
    if (!picker().pick(t).isEmpty()) {
        qShsp.refresh();
        updateCheckShdjYfje();
        setShspList();
    } else if (!receipt::pendingRefusal(t.docNo).isEmpty()) {
        btnSearch2Click(); // audited or deleted meanwhile
    }
}

void TF_Cgjh::pendingDeleteLine()
{
    if (qShsp.isEmpty() || qShsp.currentRow() < 0) return;
    if (!Msg::yesNo(QStringLiteral("您确定要删除当前选中的商品吗！"))) return;
    const qint64 id = qShdj.integer(QStringLiteral("id"));
    const QString refusal = receipt::deletePendingLine(id, qShsp.integer(QStringLiteral("id")));
    if (!refusal.isEmpty()) {
        Msg::info(refusal);
        btnSearch2Click();
        return;
    }
    qShdj.refresh();
    qShdj.locateId(id);
    setShspList();
}

// ---------------------------------------------------------------- printing

bool TF_Cgjh::setPrinPara(Report &rep, const QString &no, const QString &flag) { return preparePrint(rep, no, flag); }

void TF_Cgjh::formPrintVars(Report &rep)
{
    const ResultSet g = openSelect(QStringLiteral("select ghs_lxr,ghs_tele,ghs_address from jxc_ghsxx where ghs_sn=?"), {ghsSn()});
    const double pay = numberOf(tyfje), paid = numberOf(tsfje);
    const double balance = strToFloatDef(getYsyfkLjje(ghsSn(), QStringLiteral("ghs")), 0);
    const QList<QPair<QString, QString>> vars = {
        {QStringLiteral("ghsName"), tghs->text().trimmed()},
        {QStringLiteral("ghsLxr"), g.rowCount() ? g.text(0, 0) : QString()},
        {QStringLiteral("ghsTele"), g.rowCount() ? g.text(0, 1) : QString()},
        {QStringLiteral("ghsAddress"), g.rowCount() ? g.text(0, 2) : QString()},
        {QStringLiteral("ckName"), comCk->currentText()},
        {QStringLiteral("jhDate"), docDate()},
        {QStringLiteral("Note"), tnote->text()},
        {QStringLiteral("khqk"), amountText(balance)},
        {QStringLiteral("aName"), adminName},
        {QStringLiteral("gldjh2"), tsn2->text().trimmed()},
        {QStringLiteral("uName"), handlerName()},
        {QStringLiteral("Kmmc"), comYhzh->currentText()},
        {QStringLiteral("yunfei"), tyf->text()},
        {QStringLiteral("baozfei"), tbzf->text()},
        {QStringLiteral("fpno"), tfpno->text().trimmed()},
        {QStringLiteral("checker"), QString()},
        {QStringLiteral("chkrq"), QString()},
        {QStringLiteral("xxyh"), QString()},
        {QStringLiteral("xxyf"), amountText(pay)},
        {QStringLiteral("xxsf"), amountText(paid)},
        {QStringLiteral("ljqkje"), amountText(balance + pay - paid)},
        {QStringLiteral("yf"), moneyToChinese(formatFloat(QStringLiteral("#.00"), pay))},
        {QStringLiteral("sf"), moneyToChinese(formatFloat(QStringLiteral("#.00"), paid))},
    };
    for (const auto &v : vars) rep.setVariable(v.first, v.second);
}

void TF_Cgjh::previewPending()
{
    if (qShdj.isEmpty() || qShdj.currentRow() < 0) return;
    Report rep;
    if (setPrinPara(rep, pendingNo(), QStringLiteral("2"))) rep.preview(this);
    dataModule()->Q_GoodsPrin.close();
}

void TF_Cgjh::printPendingList()
{
    if (qShdj.isEmpty()) return;
    Report rep;
    try {
        rep.load(QStringLiteral("cgjhdsh.fr3"));
    } catch (const ReportError &e) {
        Msg::info(e.message());
        return;
    }
    setCompanyVars(rep);
    rep.setDataset(QStringLiteral("cgjhdsh"), cxGrid2View->rows()->result());
    rep.preview(this);
}

void TF_Cgjh::printContinuous()
{
    if (qShdj.isEmpty()) return;
    if (!Msg::yesNo(QStringLiteral("您的操作将打印当前查询中的所有单据，\r\n\r\n将直接打印不做预览，确认打印吗?"))) return;
    m_batchPrinting = true;
    struct Done {
        bool &flag;
        ~Done() { flag = false; }
    } done{m_batchPrinting};
    Report rep;
    const QString file = docTemplateFile(kind());
    try {
        rep.load(file);
    } catch (const ReportError &e) {
        Msg::info(e.message());
        return;
    }
    for (int r = 0; r < qShdj.recordCount(); ++r) {
        const QString no = qShdj.textAt(r, QStringLiteral("gl_djh"));
        openPrintLines(rep, printDocLines(no, QStringLiteral("CJ")));
        printDocVars(rep, no, QStringLiteral("cgjh"));
        try {
            rep.print();
        } catch (const ReportError &e) {
            Msg::info(e.message());
            break;
        }
    }
    dataModule()->Q_GoodsPrin.close();
}

// ---------------------------------------------------------------- query tab

void TF_Cgjh::showView(receipt::QueryView v)
{
    m_view = v;
    auto *stack = findChild<QStackedWidget *>(QStringLiteral("queryViews"));
    stack->setCurrentIndex(v == receipt::QueryView::Documents ? 0 : v == receipt::QueryView::Summary ? 1 : 2);
    btnView1->setChecked(v == receipt::QueryView::Documents);
    btnView2->setChecked(v == receipt::QueryView::Summary);
    btnView3->setChecked(v == receipt::QueryView::Lines);
    lKey3->setText(v == receipt::QueryView::Documents ? QStringLiteral("单据编号或备注：") : QStringLiteral("商品名称或编码："));
    btnSearch3Click();
}

void TF_Cgjh::btnSearch3Click()
{
    ldjmsg->clear();
    cxGrid1View->clearFilter();
    const QString from = tdate1->date().toString(kDate);
    const QString toExclusive = tdate2->date().addDays(1).toString(kDate);
    Params ps;
    const QString s = sqlSafe(tGhsname3->text().trimmed()), k = sqlSafe(tKey3->text().trimmed());
    switch (m_view) {
    case receipt::QueryView::Documents:
        qGhsDJ.open(receipt::querySql(m_view, from, toExclusive, s, k, ps), ps);
        qJhsp2.close();
        if (!qGhsDJ.isEmpty()) {
            const QString no = qGhsDJ.text(QStringLiteral("djh"));
            ldjmsg->setText(no + QLatin1Char(' ') + qGhsDJ.text(QStringLiteral("ghs_name")));
            qJhsp2.open(receipt::documentLinesSql(), {no});
        }
        break;
    case receipt::QueryView::Summary:
        qGoodsHZ.open(receipt::querySql(m_view, from, toExclusive, s, k, ps), ps);
        setProductDetail();
        break;
    case receipt::QueryView::Lines:
        qGoodsList.open(receipt::querySql(m_view, from, toExclusive, s, k, ps), ps);
        break;
    }
}

void TF_Cgjh::setProductDetail()
{
    if (m_view != receipt::QueryView::Summary) return; // the line detail view holds the dataset then
    gname->clear();
    qGoodsList.close();
    if (qGoodsHZ.isEmpty() || qGoodsHZ.currentRow() < 0) return;
    gname->setText(qGoodsHZ.text(QStringLiteral("g_name")));
    Params ps;
    const QString sql = receipt::productLinesSql(qGoodsHZ.text(QStringLiteral("g_sn")), tdate1->date().toString(kDate),
                                                 tdate2->date().addDays(1).toString(kDate), tGhsname3->text(), ps);
    qGoodsList.open(sql, ps);
}

void TF_Cgjh::unCheckSelected()
{
    if (m_view != receipt::QueryView::Documents) {
        Msg::info(QStringLiteral("批量取消只能在单据表进行！"));
        return;
    }
    if (qGhsDJ.isEmpty() || qGhsDJ.currentRow() < 0 || !btn_UnChk->isEnabled()) return;
    Msg::BoxPrompter ask;
    try {
        if (unCheckCj(qGhsDJ.text(QStringLiteral("djh")), ask) == UnCheckResult::Cancelled) btnSearch3Click();
    } catch (const Refusal &r) {
        Msg::refused(r);
    }
}

void TF_Cgjh::unCheckAll()
{
    if (!btn_UnChk->isEnabled()) return;
    if (m_view != receipt::QueryView::Documents) {
        Msg::info(QStringLiteral("取消审核只能在单据表进行！"));
        return;
    }
    if (qGhsDJ.isEmpty()) return;
    if (!Msg::yesNo(QStringLiteral("您的操作将取消当前界面中所有已审核的单据，\r\n\r\n（如需取消审核某个单据，请按【否(N)】！），\r\n\r\n"
                                   "如果在取消审核结束后仍有未取消审核的单据，\r\n\r\n请单独取消审核！")))
        return;
    QStringList numbers;
    for (int r = 0; r < qGhsDJ.recordCount(); ++r) numbers << qGhsDJ.textAt(r, QStringLiteral("djh"));
    // Asked once for the run: no confirmation per document; a refusal is
    // shown and the run goes on.
    Msg::BoxPrompter ask;
    const UnCheckOptions bulk{.confirm = false};
    int done = 0;
    for (const QString &no : numbers) {
        try {
            if (unCheckCj(no, ask, bulk) == UnCheckResult::Cancelled) ++done;
        } catch (const Refusal &r) {
            Msg::refused(r);
        }
    }
    btnSearch3Click();
    Msg::info(QStringLiteral("取消审核完成，共 ") + QString::number(numbers.size()) + QStringLiteral(" 个单据，") +
              QStringLiteral("\r\n\r\n") + QStringLiteral("取消审核 ") + QString::number(done) + QStringLiteral(" 个单据，") +
              QStringLiteral("\r\n\r\n") + QStringLiteral("如果有未取消审核的单据，") + QStringLiteral("\r\n\r\n") +
              QStringLiteral("请单独取消审核！"));
}

void TF_Cgjh::previewQuery()
{
    QString no;
    if (m_view == receipt::QueryView::Documents) {
        if (qGhsDJ.isEmpty() || qGhsDJ.currentRow() < 0) return;
        no = qGhsDJ.text(QStringLiteral("djh"));
    } else {
        if (qGoodsList.isEmpty() || qGoodsList.currentRow() < 0) return;
        no = qGoodsList.text(QStringLiteral("gl_djh"));
    }
    Report rep;
    if (setPrinPara(rep, no, QStringLiteral("2"))) rep.preview(this);
}

void TF_Cgjh::printQueryView()
{
    Report rep;
    const char *file = m_view == receipt::QueryView::Documents ? "cgjhdjb.fr3"
                       : m_view == receipt::QueryView::Summary ? "cgjhhzb.fr3"
                                                               : "cgjhmxb.fr3";
    const char *set = m_view == receipt::QueryView::Documents ? "cgjhdjb" : m_view == receipt::QueryView::Summary ? "cgjhhzb" : "cgjhmxb";
    DataGrid *g = m_view == receipt::QueryView::Documents ? cxGrid1View
                  : m_view == receipt::QueryView::Summary ? cxGrid21View
                                                          : cxGrid35View;
    if (m_view == receipt::QueryView::Documents && g->rowCount() == 0) return;
    try {
        rep.load(QString::fromLatin1(file));
    } catch (const ReportError &e) {
        Msg::info(e.message());
        return;
    }
    setCompanyVars(rep);
    if (m_view == receipt::QueryView::Documents) rep.setVariable(QStringLiteral("bTitle"), QStringLiteral("供货商采购业务单据表"));
    rep.setVariable(QStringLiteral("date1"), tdate1->date().toString(kDate));
    rep.setVariable(QStringLiteral("date2"), tdate2->date().toString(kDate));
    rep.setDataset(QString::fromLatin1(set), g->rows()->result());
    rep.preview(this);
}

void TF_Cgjh::wholeReturn()
{
    if (m_view != receipt::QueryView::Documents) {
        Msg::info(QStringLiteral("整单退货只能在单据表进行！"));
        return;
    }
    if (qGhsDJ.isEmpty() || qGhsDJ.currentRow() < 0) return;
    const QString no = qGhsDJ.text(QStringLiteral("djh"));
    const QString refusal = receipt::wholeReturnRefusal(no);
    if (!refusal.isEmpty()) {
        Msg::info(refusal);
        return;
    }
    reject();
    if (!isVisible()) m_handOff.insert(QStringLiteral("returnWhole"), no);
}

void TF_Cgjh::wholeIssue()
{
    if (m_view != receipt::QueryView::Documents) {
        Msg::info(QStringLiteral("整单领用只能在单据表进行！"));
        return;
    }
    if (qGhsDJ.isEmpty() || qGhsDJ.currentRow() < 0) return;
    const QString no = qGhsDJ.text(QStringLiteral("djh"));
    reject();
    if (!isVisible()) m_handOff.insert(QStringLiteral("issueWhole"), no);
}
