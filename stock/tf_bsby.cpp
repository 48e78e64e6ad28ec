/*
 * Runs one window for both damage (BS) and overflow (BY) documents, with the kind chosen by
 * comDjlx on the entry tab. The entry tab's lines are the window's own lines of the current kind
 * under a provisional number; openGridViewData reloads them after each change, and setButtons
 * locks the kind and warehouse once any exist. The pending tab lists both kinds together. Two
 * query tabs, one per kind, share m_query from the advanced query dialog and apply it through the
 * narrow hook. tabHooks supplies the other tabs' callbacks, each working on the document's own
 * kind, and printing goes through setPrinPara from either stored variables or the entry tab's
 * header.
 */
#include "stock/tf_bsby.h"
#include "base/clock.h"
#include "books/doc_refit.h"
#include "books/combos.h"
#include "books/data_module.h"
#include "books/doc_kinds.h"
#include "books/doc_rules.h"
#include "books/login_state.h"
#include "books/rights.h"
#include "masterdata/staff.h"
#include "printing/print_lines.h"
#include "printing/print_vars.h"
#include "printing/report.h"
#include "stock/stock_docs.h"
#include "stock/stock_form.h"
#include "stock/tf_bsby_add.h"
#include "stock/tf_bsby_cx.h"
#include "stock/tf_bsby_sele.h"
#include "ui/data_grid.h"
#include "ui/doc_form/doc_lines.h"
#include "ui/doc_form/doc_tab_set.h"
#include "ui/doc_form/entry_bar.h"
#include "ui/doc_form/header_fields.h"
#include "ui/doc_form/header_rows.h"
#include "ui/doc_form/pending_tab.h"
#include "ui/doc_form/print_choice.h"
#include "ui/doc_form/query_tab.h"
#include "ui/keyed_combo.h"
#include "ui/msg_box.h"
#include "ui/typed_chars.h"
#include "ui/widget_kit.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

// Starts null; nothing in this file assigns it.
TF_Bsby *F_Bsby = nullptr;

namespace {

// dj, sl, zje and dnote are the aliases openGridViewData gives the kind's own line columns. dj and
// zje follow LineVis::Jj; the rest always show.
const LineColumn kCols[] = {
    {"g_sn", "商品编号", 80, LineVis::Always, LineFmt::Text, nullptr, false},
    {"g_name", "商品名称", 140, LineVis::Always, LineFmt::Text, nullptr, false},
    {"dw_name", "单位", 50, LineVis::Always, LineFmt::Text, nullptr, false},
    {"gg_name", "规格型号", 90, LineVis::Always, LineFmt::Text, nullptr, false},
    {"dj", "单价", 70, LineVis::Jj, LineFmt::Amount, nullptr, false},
    {"sl", "数量", 60, LineVis::Always, LineFmt::Qty, nullptr, true},
    {"zje", "总金额", 80, LineVis::Jj, LineFmt::Amount, nullptr, true},
    {"t_ph", "生产批号", 90, LineVis::Always, LineFmt::Text, nullptr, false},
    {"t_scrq", "生产日期", 80, LineVis::Always, LineFmt::Text, nullptr, false},
    {"t_yxq", "有效期至", 80, LineVis::Always, LineFmt::Text, nullptr, false},
    {"t_mjph", "灭菌批号", 90, LineVis::Always, LineFmt::Text, nullptr, false},
    {"g_sccs", "生产厂商", 120, LineVis::Always, LineFmt::Text, nullptr, false},
    {"dnote", "备注", 120, LineVis::Always, LineFmt::Text, nullptr, false},
};

const DocKind &kBs() { return *docKind(QStringLiteral("BS")); }
const DocKind &kBy() { return *docKind(QStringLiteral("BY")); }
// Damage is told from overflow by the kind's prefix alone, so any kind other than BS counts as
// overflow.
bool isDamage(const DocKind &k) { return QLatin1String(k.prefix) == QLatin1String("BS"); }

} // namespace

// The form is built on the BS kind; the entry tab switches kind only through comDjlx. The pending
// tab gets BY as an extra kind, so both appear in one list.
TF_Bsby::TF_Bsby(QWidget *parent) : StockDocForm(kBs(), parent)
{
    setObjectName(QStringLiteral("F_Bsby"));
    dateEdit->setObjectName(QStringLiteral("dateCg"));
    resize(1000, 640);
    applyFontSize();
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(cxPage);
    buildEntryTab();

    // Pending documents of both kinds in one list, audited ones by the kind chosen.
    pendingTab = docTabs()->addPending(kBs(), cxTab2, nullptr, &kBy());
    pendingTab->setNotice(QStringLiteral("说明：“待审核”的报损报溢单只有变成“已审核”状态后，才能使库存量、账务等信息发生变化。"
                                         "“已审核”状态的单据不允许再修改，“待审核”的允许修改。"));
    pendingTab->setDateForm(QStringLiteral("TF_ModiDate"));
    pendingTab->btn_Date->setText(QStringLiteral("更改日期"));
    // The two query tabs come back in the order of the kinds, BS first.
    const QList<DocQueryTab *> queries =
        docTabs()->addQueriesByKind({&kBs(), &kBy()}, {QStringLiteral("商品报损"), QStringLiteral("商品报溢")}, cxTab3);
    queryBs = queries.at(0);
    queryBy = queries.at(1);
    comType = docTabs()->kindChooser();
    for (DocQueryTab *t : queries) {
        // Each query tab has its own button. The dialog is told whether it serves BY, and only an
        // accepted dialog replaces m_query and runs the search.
        connect(t->addFormButton("btn_Gjcx", QStringLiteral("高级查询")), &QPushButton::clicked, this, [this, t] {
            if (const auto q = TF_Bsby_Cx::ask(this, t == queryBy)) {
                m_query = *q;
                t->search();
            }
        });
    }
    queryBs->setDocumentsTitle(QStringLiteral("商品报损单据表"));
    queryBy->setDocumentsTitle(QStringLiteral("商品报溢单据表"));
    // The lower panels follow the form's height.
    pendingTab->setDetailFollowsForm(this);
    queryBs->setDetailFollowsForm(this);
    queryBy->setDetailFollowsForm(this);
    // fixed is the kind a tab serves, or null for the pending tab that holds both.
    setDocTabHooks([this](const DocKind *fixed) { return tabHooks(fixed); });
    setTabCaptions(QStringLiteral("报损/报溢"), QStringLiteral("报损/报溢审核"), QStringLiteral("报损/报溢查询"));
    setWindowTitle(QStringLiteral("商品报损/报溢"));
}

void TF_Bsby::buildEntryTab()
{
    auto *lay = new QVBoxLayout(cxTab1);
    LabelTitle = labelNamed(cxTab1, "LabelTitle");
    QFont f = LabelTitle->font();
    f.setPointSize(f.pointSize() + 6);
    f.setBold(true);
    LabelTitle->setFont(f);
    LabelTitle->setText(QStringLiteral("商品报损"));
    lay->addWidget(LabelTitle);
    header = makeHeader(cxTab1, headerSpecOf(kind()));
    auto *head = new QGridLayout;
    head->addWidget(new QLabel(QStringLiteral("单据类型："), cxTab1), 0, 0);
    comDjlx = new QComboBox(cxTab1);
    comDjlx->setObjectName(QStringLiteral("comDjlx"));
    comDjlx->addItems({QStringLiteral("商品报损"), QStringLiteral("商品报溢")});
    // No type is chosen at first, so chosenKind stays null until the operator picks one, and
    // pickRefused holds the picker back until then.
    comDjlx->setCurrentIndex(-1);
    head->addWidget(comDjlx, 0, 1);
    head->addWidget(new QLabel(QStringLiteral("单号："), cxTab1), 0, 2);
    head->addWidget(jsn, 0, 3);
    head->addWidget(new QLabel(QStringLiteral("仓库名称："), cxTab1), 1, 0);
    head->addWidget(comCk, 1, 1);
    LabelRq = labelNamed(cxTab1, "LabelRq");
    LabelRq->setText(QStringLiteral("报损日期："));
    head->addWidget(LabelRq, 1, 2);
    head->addWidget(dateEdit, 1, 3);
    head->addWidget(new QLabel(QStringLiteral("经办人："), cxTab1), 2, 0);
    head->addLayout(handlerRow(*header), 2, 1);
    head->addWidget(new QLabel(QStringLiteral("备         注："), cxTab1), 2, 2);
    head->addLayout(noteRow(*header), 2, 3);
    lay->addLayout(head);

    makeGrid(cxTab1, qBsby);
    // Visibility follows BS here; applyColumns redoes it for the kind in use.
    setupLineGrid(cxGridView, kCols, kindLineVisibility(kBs()));
    EntryBarSpec spec;
    spec.addOldCaption = "添加商品(F2)";
    spec.addNewCaption = nullptr;
    spec.entryModule = "kcgl";
    spec.entryRight = 8;
    spec.barcodePanel = false;
    // The bar's callbacks edit the current line, reload the lines under the current number, and
    // print or preview.
    entry = DocEntryControls::makeEntryBar(*this, cxTab1, qBsby, spec, [this] { btnModiClick(); }, [this] { openGridViewData(docNo()); },
                         [this](bool preview) { printEntry(preview); });
    lay->addWidget(RzGroupBox_Btns);
    lay->addWidget(cxGridView, 1);

    btnCancel = addSaveRow(lay);
    // A change of type renumbers the sheet and reloads its lines through comDjlxChange.
    connect(comDjlx, &QComboBox::currentIndexChanged, this, [this] { comDjlxChange(); });
    connect(cxGridView, &DataGrid::rowDoubleClicked, this, [this](int) { btnModiClick(); });
}

DocTabHooks TF_Bsby::tabHooks(const DocKind *fixed)
{
    DocTabHooks h;
    // Without a fixed kind, the document's number decides its kind; an unknown number makes each
    // hook return false.
    const auto kindOf = [fixed](const QString &no) { return fixed ? fixed : docKindOf(no); };
    h.ownWarehouses = [] { return boundToWarehouses(); };
    h.addLines = [this, kindOf](const PendingDoc &d) {
        const DocKind *kind = kindOf(d.no);
        if (!kind) return false;
        // The pending document's own kind, whichever the entry tab shows.
        TF_Bsby_Add picker(*kind, this);
        // True when the picker added anything.
        return !picker.pick(pendingPickTarget(d)).isEmpty();
    };
    h.modifyLine = [this, kindOf](const PendingDoc &d, qint64 lineId, const QString &gSn) {
        const DocKind *kind = kindOf(d.no);
        if (!kind) return false;
        TF_Bsby_Sele dlg({kind, stockdocs::DamageLineMode::PendingLine, lineId, gSn, d.ckSn}, this);
        // True only when the line dialog was accepted.
        return dlg.showModal() == QDialog::Accepted;
    };
    h.preview = [this](const QString &no) {
        Report rep;
        // Flag "2" prints from the stored document; Q_GoodsPrin is closed whether or not the
        // preview ran.
        if (setPrinPara(rep, no, QStringLiteral("2"))) rep.preview(this);
        dataModule()->Q_GoodsPrin.close();
    };
    // Stocktake losses are booked as damage documents; the damage summary leaves them out.
    h.narrow = [this, fixed](docs::DocFilter &f) {
        // The advanced query's warehouse and handler narrow every query; only the damage tab drops
        // documents whose summary note is the stocktake loss.
        f.ckSn = m_query.ckSn;
        f.uSn = m_query.uSn;
        if (fixed && isDamage(*fixed)) f.summaryNoteNot = QStringLiteral("盘点库存报损");
        f.summaryOfLines = true;
    };
    return h;
}

const DocKind *TF_Bsby::chosenKind() const
{
    // Index -1 (no choice) gives null.
    if (comDjlx->currentIndex() == 0) return &kBs();
    if (comDjlx->currentIndex() == 1) return &kBy();
    return nullptr;
}

void TF_Bsby::FormActivate()
{
    btnOK->setEnabled(true);
    header->fillLists();
    {
        // The blocker keeps the reset to no type from reaching comDjlxChange.
        const QSignalBlocker quiet(comDjlx);
        comDjlx->setCurrentIndex(-1);
    }
    // The kind goes back to BS before initTab, which numbers the sheet by kind(); applyColumns
    // then matches it.
    setKind(kBs());
    initTab();
    entry->applyRights();
    applyColumns();
    activateDocTabs();
}

void TF_Bsby::applyColumns() { applyLineVisibility(cxGridView, kCols, int(std::size(kCols)), kindLineVisibility(kind())); }

void TF_Bsby::initTab()
{
    // Any advanced query conditions are dropped.
    m_query = {};
    btnOK->setEnabled(true);
    showTab(0);
    header->reset();
    // The labels change only when a type is chosen; with none they keep their text.
    if (const DocKind *k = chosenKind()) {
        LabelTitle->setText(k->nameText().left(4));
        LabelRq->setText(isDamage(*k) ? QStringLiteral("报损日期：") : QStringLiteral("报溢日期："));
    }
    setDocDate(sysToday());
    // The provisional number depends on kind and date, so it is taken after the date is set, and
    // the lines shown are those under it.
    setDocNo(docs::provisionalNo(kind(), docDate()));
    openGridViewData(docNo());
}

void TF_Bsby::comDjlxChange()
{
    const DocKind *k = chosenKind();
    // With no type chosen nothing changes.
    if (!k) return;
    // Reachable only while there are no lines, since setButtons disables comDjlx when any exist;
    // the new kind gets a new number, whose lines load below.
    setKind(*k);
    LabelTitle->setText(k->nameText().left(4));
    LabelRq->setText(isDamage(*k) ? QStringLiteral("报损日期：") : QStringLiteral("报溢日期："));
    setDocDate(sysToday());
    setDocNo(docs::provisionalNo(kind(), docDate()));
    openGridViewData(docNo());
    applyColumns();
}

void TF_Bsby::FormClose()
{
    qBsby.close();
    dataModule()->Q_GoodsPrin.close();
}

// The count of lines shown, which are only the window's own.
int TF_Bsby::operatorLineCount() const { return qBsby.recordCount(); }

void TF_Bsby::openGridViewData(const QString &no)
{
    // p is the kind's line column stem, so b.<p>_sl, _dj, _zje and _note read as sl, dj, zje and
    // dnote whatever the kind. windowLines restricts b to this window's lines under no.
    const QString p = L(kind().lineCols);
    const OwnLines w = windowLines(kind(), no, QStringLiteral("b"));
    qBsby.open(QStringLiteral("select b.*,a.g_name,a.g_jm,a.dw_name,a.gg_name,a.color_name,a.g_sccs,b.%1_sl as sl,b.%1_dj as dj,"
                              "b.%1_zje as zje,b.%1_note as dnote from jxc_goods a,%2 b where a.g_sn=b.g_sn and %3 order by b.id")
                   .arg(p, L(kind().lines), w.cond),
               w.params);
    // The buttons follow every reload.
    setButtons();
}

void TF_Bsby::setButtons()
{
    const bool lines = !qBsby.isEmpty();
    entry->showLineButtons(lines);
    // With lines present, the type and warehouse are fixed, since the lines were made for one kind
    // and warehouse.
    comDjlx->setEnabled(!lines);
    comCk->setEnabled(!lines);
}

void TF_Bsby::tabShown(int index)
{
    // The advanced query's conditions hold while the query tab shows.
    if (index != 2) m_query = {};
    // Showing the entry tab reloads its lines under the current number.
    if (index == 0) openGridViewData(docNo());
}


// Dereferences chosenKind(), so a type must already be chosen; pickRefused refuses when none is.
DocGoodsPicker *TF_Bsby::makePicker() { return new TF_Bsby_Add(*chosenKind(), this); }

// Returns true to refuse; the type is checked before the warehouse.
bool TF_Bsby::pickRefused()
{
    if (!chosenKind()) {
        Msg::info(QStringLiteral("请选择单据类型！"));
        comDjlx->setFocus();
        return true;
    }
    return warehouseMissing();
}

void TF_Bsby::btnModiClick()
{
    // Nothing to edit without a current line or a chosen type.
    if (qBsby.isEmpty() || qBsby.currentRow() < 0 || !chosenKind()) return;
    const qint64 id = qBsby.integer(QStringLiteral("id"));
    // Uses Line mode with the current number and warehouse, so the dialog edits only a line that
    // is still this window's.
    TF_Bsby_Sele dlg({&kind(), stockdocs::DamageLineMode::Line, id, qBsby.text(QStringLiteral("g_sn")), comCk->currentKey(), docNo()},
                     this);
    dlg.showModal();
    // Reloads and puts the cursor back on the edited line by its id.
    openGridViewData(docNo());
    qBsby.locateId(id);
}



// chosenKind() may be null here; damageRefusal gets it together with the entry header and the line
// count.
QString TF_Bsby::saveRefusal() { return stockdocs::damageRefusal(chosenKind(), stockform::entryHead(*this), qBsby.recordCount()); }

QString TF_Bsby::saveQuestion(bool audit) const
{
    // audit picks the text for a save that audits at once.
    return audit ? QStringLiteral("单据保存后将直接审核，是否确认保存？\r\n\r\n保存后如果有问题可以取消审核！")
                 : QStringLiteral("单据保存后处于“未审核”状态，是否确认保存？\r\n\r\n处于“未审核”状态的报损报溢单，可以在“待审核报损\r\n\r\n"
                                  "报溢单”面板中，进行修改及审核操作！");
}

bool TF_Bsby::setPrinPara(Report &rep, const QString &no, const QString &flag)
{
    // The kind comes from the number, not from the window's current kind; an unknown number prints
    // nothing.
    const DocKind *k = docKindOf(no);
    if (!k) return false;
    try {
        rep.load(docTemplateFile(*k));
    } catch (const ReportError &e) {
        Msg::info(e.message());
        return false;
    }
    openPrintLines(rep, printDocLines(no, L(k->prefix)));
    // Flag "2" uses the stored document's variables, with the last argument chosen by kind.
    if (flag == QLatin1String("2")) {
        printDocVars(rep, no, isDamage(*k) ? QStringLiteral("spbs") : QStringLiteral("spby"));
        return true;
    }
    // As the stored document prints, from the entry tab's header.
    const EntryHeader h{{L(k->date), docDate()},
                        {headerColumn(*k, "note"), tnote->text().trimmed()},
                        {QStringLiteral("a_name"), adminName},
                        {QStringLiteral("ck_sn"), comCk->currentKey()},
                        {QStringLiteral("u_sn"), comUser->currentKey()}};
    // Otherwise the variables come from the entry tab's unsaved header: date, note, operator,
    // warehouse and handler, under the kind's own column names.
    printEntryVars(rep, no, L(k->prefix), h);
    return true;
}

void TF_Bsby::printEntry(bool preview)
{
    // Nothing is printed without lines.
    if (qBsby.isEmpty()) return;
    Report rep;
    if (preview) {
        if (setPrinPara(rep, docNo(), QStringLiteral("1"))) rep.preview(this);
    } else if (const auto choice = TF_PrintChoice::ask(this)) {
        if (setPrinPara(rep, docNo(), QStringLiteral("1"))) printWithChoice(rep, *choice);
    }
    // Closed after either path.
    dataModule()->Q_GoodsPrin.close();
}
