/*
 * Lists a document kind's headers awaiting audit in one grid and the lines of the current header
 * in another, with actions to audit, delete, change the date, preview, print, export and add, edit
 * or delete lines. qShdj holds the headers that search finds, and qShsp holds the current header's
 * lines, which showLines reopens whenever the header row changes. listAlso lets the tab list
 * several kinds; rowKind then gives the current row's kind, which line queries, totals and deletes
 * follow. Each action uses its m_hooks entry when set and a docs:: default otherwise. Afterwards
 * it rereads and relocates by header id, or reruns search when refused.
 */
#include "ui/doc_form/pending_tab.h"
#include "base/text_safe.h"
#include "books/data_module.h"
#include "books/doc_kinds.h"
#include "books/doc_lines.h"
#include "books/doc_rules.h"
#include "books/login_state.h"
#include "books/rights.h"
#include "engine/audit.h"
#include "engine/doc_pending.h"
#include "printing/print_lines.h"
#include "printing/print_vars.h"
#include "printing/report.h"
#include "ui/data_grid.h"
#include "ui/doc_form/detail_height.h"
#include "ui/doc_form/doc_lines.h"
#include "ui/form.h"
#include "ui/form_registry.h"
#include "ui/msg_box.h"
#include "ui/query_form/stored_preview.h"
#include "ui/typed_chars.h"
#include "ui/widget_kit.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

// Loads the kind's template once and prints each number without preview, taking lines from
// printLines or else from the prefix. A load error shows its message and prints nothing; a print
// error shows its message and skips the remaining numbers. Q_GoodsPrin is closed after the loop,
// also after a print error.
void printStoredDocuments(const DocKind &k, const QStringList &numbers)
{
    if (numbers.isEmpty()) return;
    Report rep;
    try {
        rep.load(docTemplateFile(k));
    } catch (const ReportError &e) {
        Msg::info(e.message());
        return;
    }
    for (const QString &no : numbers) {
        openPrintLines(rep, printDocLines(no, QString::fromLatin1(k.printLines ? k.printLines : k.prefix)));
        printDocVars(rep, no, L(k.printVars));
        try {
            rep.print();
        } catch (const ReportError &e) {
            Msg::info(e.message());
            break;
        }
    }
    dataModule()->Q_GoodsPrin.close();
}

// m_kinds starts with the tab's own kind. The partner filter box and its button are built only for
// kinds with a partner table, and later code tests tGhsName first.
DocPendingTab::DocPendingTab(const DocKind &kind, QWidget *parent) : QWidget(parent), m_kind(&kind), m_kinds{&kind}
{
    const PartnerTable p = partnerTable(kind);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    auto *top = new QHBoxLayout;
    if (!p.isEmpty()) {
        top->addWidget(new QLabel(p.word + QStringLiteral("："), this));
        tGhsName = lineEdit(this, "tGhsName");
        dropTypedChars(tGhsName);
        top->addWidget(tGhsName);
        btnSearchGhs = addButton(this, top, "btnSearchGhs", QStringLiteral("..."));
    }
    top->addWidget(new QLabel(QStringLiteral("单据编号或备注："), this));
    tchkKey = lineEdit(this, "tchkKey");
    dropTypedChars(tchkKey);
    top->addWidget(tchkKey);
    comSort = new QComboBox(this);
    comSort->setObjectName(QStringLiteral("comSort"));
    comSort->addItems({QStringLiteral("顺序"), QStringLiteral("倒序")});
    top->addWidget(comSort);
    btnSearch2 = addButton(this, top, "btnSearch2", QStringLiteral("查询(F2)"));
    top->addStretch();
    lay->addLayout(top);
    cxGrid2View = new DataGrid(this);
    cxGrid2View->setObjectName(QStringLiteral("cxGrid2View"));
    cxGrid2View->setDataset(&qShdj);
    setupListGrid(cxGrid2View, pendingColumns(kind), kindLineVisibility(kind));
    lay->addWidget(cxGrid2View, 1);
    auto *mid = new QHBoxLayout;
    btn_Check = addButton(this, mid, "btn_Check", QStringLiteral("审核全部"));
    btn_Dele = addButton(this, mid, "btn_Dele", QStringLiteral("删除单据"));
    btn_Date = addButton(this, mid, "btn_Date", QStringLiteral("修改"));
    btn_ChaKan = addButton(this, mid, "btn_ChaKan", QStringLiteral("查看单据"));
    btn_Prin = addButton(this, mid, "btn_Prin", QStringLiteral("打印"));
    btn_Lxdy = addButton(this, mid, "btn_Lxdy", QStringLiteral("连续打印"));
    btn_Export = addButton(this, mid, "btn_Export", QStringLiteral("导出"));
    btn_Exit = addButton(this, mid, "btn_Exit", QStringLiteral("退出"));
    mid->addStretch();
    lay->addLayout(mid);
    notice = new QLabel(this);
    notice->setWordWrap(true);
    notice->hide();
    lay->addWidget(notice);
    auto *lines = new QHBoxLayout;
    ghsname = labelNamed(this, "ghsname", QString());
    lines->addWidget(ghsname);
    lines->addStretch();
    // Kept so addLineButton can insert extra add buttons just after btnAdd.
    m_lineButtons = lines;
    btnAdd = addButton(this, lines, "btnAdd", QStringLiteral("新增商品"));
    btnTab2Modi = addButton(this, lines, "btnTab2Modi", QStringLiteral("修改商品"));
    btnDele = addButton(this, lines, "btnDele", QStringLiteral("删除商品"));
    lay->addLayout(lines);
    cxGrid3View = new DataGrid(this);
    cxGrid3View->setObjectName(QStringLiteral("cxGrid3View"));
    cxGrid3View->setDataset(&qShsp);
    // The number and operator columns go before the kind's entry columns.
    static const LineColumn kExtra[] = {{"gl_djh", "单据号", 120, LineVis::Always, LineFmt::Text, nullptr, false},
                                        {"a_name", "操作员", 70, LineVis::Always, LineFmt::Text, nullptr, false}};
    setupLineGrid(cxGrid3View, kExtra, LineVisibility());
    setupLineGrid(cxGrid3View, entryColumns(kind), kindLineVisibility(kind));
    // An edit goes to the editLine hook when set. Otherwise it is written to the row kind's line
    // table, with the key mapped from the tab's kind to that kind, two-step rounding, and a check
    // that asks pendingLineRefusal about the current number and line. Afterwards the lines are
    // reread, the edited line is found again and the header totals are recomputed.
    bindLineEdits(
        cxGrid3View, entryColumns(kind),
        [this](qint64 id, const QString &key, const QString &typed) {
            const QString no = currentNo();
            if (m_hooks.editLine) return m_hooks.editLine(id, key, typed, no);
            const DocKind &k = rowKind();
            return editLineValue(docLineTable(k), id, docs::kindColumnAs(*m_kind, k, key, true), typed, LineRounding::TwoStep,
                                 [&] { return docs::pendingLineRefusal(k, no, id); });
        },
        [this](qint64 id) {
            qShsp.refresh();
            qShsp.locateId(id);
            updateTotals();
        });
    lay->addWidget(cxGrid3View, 1);

    connect(btnSearch2, &QPushButton::clicked, this, &DocPendingTab::search);
    connect(comSort, &QComboBox::currentIndexChanged, this, &DocPendingTab::search);
    connect(tchkKey, &QLineEdit::returnPressed, this, &DocPendingTab::search);
    if (tGhsName) connect(tGhsName, &QLineEdit::returnPressed, this, &DocPendingTab::search);
    connect(cxGrid2View, &DataGrid::currentRowChanged, this, &DocPendingTab::showLines);
    connect(cxGrid2View, &DataGrid::rowDoubleClicked, this, [this](int) { preview(); });
    connect(btn_Check, &QPushButton::clicked, this, &DocPendingTab::checkAll);
    connect(btn_Dele, &QPushButton::clicked, this, &DocPendingTab::deleteSelected);
    // Stays disabled until applyRights finds canModiDate, a date form name and that form
    // registered.
    btn_Date->setEnabled(false);
    // After the date form closes, the list is searched again so the header shows as stored.
    connect(btn_Date, &QPushButton::clicked, this, [this] {
        if (qShdj.isEmpty() || m_dateForm.isEmpty()) return;
        openForm(m_dateForm, window(), currentNo());
        search();
    });
    connect(btn_ChaKan, &QPushButton::clicked, this, &DocPendingTab::preview);
    connect(btn_Prin, &QPushButton::clicked, this, &DocPendingTab::printList);
    connect(btn_Lxdy, &QPushButton::clicked, this, &DocPendingTab::printContinuous);
    connect(btn_Export, &QPushButton::clicked, this, [this] {
        if (!qShdj.isEmpty()) exportGridAs(cxGrid2View);
    });
    connect(btn_Exit, &QPushButton::clicked, this, &DocPendingTab::exitRequested);
    connect(btnAdd, &QPushButton::clicked, this, &DocPendingTab::addLines);
    connect(btnTab2Modi, &QPushButton::clicked, this, &DocPendingTab::modifyLine);
    // click() does nothing on a disabled button, so double-clicks and the menu actions below obey
    // the buttons' enabled state.
    connect(cxGrid3View, &DataGrid::rowDoubleClicked, btnTab2Modi, &QPushButton::click);
    connect(btnDele, &QPushButton::clicked, this, &DocPendingTab::deleteLine);
    btnRChk = cxGrid2View->popupMenu()->addAction(QStringLiteral("单据审核(&W)"));
    btnRChk->setObjectName(QStringLiteral("btnRChk"));
    connect(btnRChk, &QAction::triggered, this, &DocPendingTab::checkSelected);
    connect(cxGrid2View->popupMenu()->addAction(QStringLiteral("查看单据(&X)")), &QAction::triggered, this, &DocPendingTab::preview);
    btnRDel2 = cxGrid2View->popupMenu()->addAction(QStringLiteral("删除单据(&Y)"));
    btnRDel2->setObjectName(QStringLiteral("btnRDel2"));
    connect(btnRDel2, &QAction::triggered, this, &DocPendingTab::deleteSelected);
    btnRDate = cxGrid2View->popupMenu()->addAction(QStringLiteral("更改日期(&Z)"));
    btnRDate->setObjectName(QStringLiteral("btnRDate"));
    connect(btnRDate, &QAction::triggered, btn_Date, &QPushButton::click);
    btnRExport = cxGrid2View->popupMenu()->addAction(QStringLiteral("导出Excel表(&E)"));
    connect(btnRExport, &QAction::triggered, btn_Export, &QPushButton::click);
    // The delete and date actions mirror their buttons each time the menu opens; the audit action
    // is set by applyRights.
    connect(cxGrid2View, &DataGrid::popupAboutToShow, this, [this] {
        btnRDel2->setEnabled(btn_Dele->isEnabled());
        btnRDate->setEnabled(btn_Date->isEnabled());
    });
    // The lines of the selected pending document.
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

QAbstractButton *DocPendingTab::partnerButton() const { return btnSearchGhs; }

void DocPendingTab::setDetailFollowsForm(QWidget *form) { followFormHeight(form, {cxGrid3View}); }

// Duplicates are ignored. Adding the second kind adds the djlx type column to the header grid, and
// later kinds find it already there.
void DocPendingTab::listAlso(const DocKind &other)
{
    if (m_kinds.contains(&other)) return;
    m_kinds << &other;
    if (m_kinds.size() == 2) {
        static const LineColumn kType[] = {{"djlx", "单据类型", 80, LineVis::Always, LineFmt::Text, nullptr, false}};
        setupLineGrid(cxGrid2View, kType, LineVisibility());
    }
}

const DocKind &DocPendingTab::rowKind() const
{
    // With several kinds, the current number's kind is used only when it is listed. Otherwise, and
    // always with one kind, the tab's own kind is used.
    if (m_kinds.size() > 1)
        if (const DocKind *k = docKindOf(currentNo()); k && m_kinds.contains(k)) return *k;
    return *m_kind;
}

void DocPendingTab::setNotice(const QString &text)
{
    notice->setText(text);
    // An empty text hides the label.
    notice->setVisible(!text.isEmpty());
}

// Inserted just after btnAdd and disabled until a header row is current. showLines and applyRights
// enable it by the add-line right alone, not also by a hook as for btnAdd. Its click runs
// addLinesBy with `add`.
QPushButton *DocPendingTab::addLineButton(const char *objectName, const QString &caption,
                                          std::function<bool(const PendingDoc &)> add)
{
    auto *b = new QPushButton(caption, this);
    b->setObjectName(QString::fromLatin1(objectName));
    m_lineButtons->insertWidget(m_lineButtons->indexOf(btnAdd) + 1, b);
    b->setEnabled(false);
    connect(b, &QPushButton::clicked, this, [this, add = std::move(add)] { addLinesBy(add); });
    m_extraAdd.push_back(b);
    return b;
}

// Right 0 needs no right; any other is checked in the kind's module.
bool DocPendingTab::may(int right) const { return right == 0 || hasRight(L(m_kind->module), right); }

bool DocPendingTab::mayAudit()
{
    if (may(m_kind->auditRight)) return true;
    Msg::info(QStringLiteral("您没有审核") + m_kind->nameText() + QStringLiteral("的权限！"));
    // Reapplies rights so the audit controls become disabled after the refusal.
    applyRights();
    return false;
}

void DocPendingTab::applyRights()
{
    // Auditing needs a kind that audits and the audit right; btnRChk follows btn_Check.
    btn_Check->setEnabled(kindAudits(*m_kind) && may(m_kind->auditRight));
    btnRChk->setEnabled(btn_Check->isEnabled());
    btn_Dele->setEnabled(may(m_kind->deleteRight));
    // btnAdd also needs an addLines hook; showLines resets these line buttons according to the
    // current row.
    btnAdd->setEnabled(bool(m_hooks.addLines) && may(m_kind->addLineRight));
    for (QPushButton *b : m_extraAdd) b->setEnabled(may(m_kind->addLineRight));
    btn_Date->setEnabled(canModiDate && !m_dateForm.isEmpty() && formRegistered(m_dateForm));
    // Printing the list needs prices shown and a list template.
    btn_Prin->setEnabled(kindPricesShown(*m_kind) && m_kind->listTemplate);
}

void DocPendingTab::applyVisibility()
{
    const LineVisibility vis = kindLineVisibility(*m_kind);
    applyLineVisibility(cxGrid3View, entryColumns(*m_kind), vis);
    applyLineVisibility(cxGrid2View, pendingColumns(*m_kind), vis);
    const bool kddy = isTrue(csKddy);
    // yf and bzf follow csKddy, and yffs always hides. gl_djh2 follows csYsdh, and auto column
    // width is off only when csBarcode and csHs are both true.
    for (const char *c : {"yf", "bzf"}) cxGrid2View->setColumnVisible(headerColumn(*m_kind, c), kddy);
    cxGrid2View->setColumnVisible(headerColumn(*m_kind, "yffs"), false);
    cxGrid2View->setColumnVisible(QStringLiteral("gl_djh2"), isTrue(csYsdh));
    cxGrid3View->setAutoColumnWidth(!(isTrue(csBarcode) && isTrue(csHs)));
}

// Clears both search texts so the tab opens on every pending document.
void DocPendingTab::activate()
{
    if (tGhsName) tGhsName->clear();
    tchkKey->clear();
    search();
}

QAction *DocPendingTab::addPopupAction(const QString &caption, std::function<void(const PendingDoc &)> act)
{
    auto *a = new QAction(caption, cxGrid2View->popupMenu());
    // Placed before the export action; it runs only with a current document whose number is not
    // empty.
    cxGrid2View->popupMenu()->insertAction(btnRExport, a);
    connect(a, &QAction::triggered, this, [this, act = std::move(act)] {
        if (const PendingDoc d = current(); !d.no.isEmpty()) act(d);
    });
    return a;
}

QString DocPendingTab::currentNo() const
{
    // Empty without a current row.
    return qShdj.currentRow() >= 0 ? qShdj.text(L(m_kind->number)) : QString();
}

qint64 DocPendingTab::currentHeaderId() const
{
    // 0 without a current row, which updateTotals treats as no header.
    return qShdj.currentRow() >= 0 ? qShdj.text(QStringLiteral("id")).toLongLong() : 0;
}

PendingDoc DocPendingTab::current() const
{
    PendingDoc d;
    if (qShdj.isEmpty() || qShdj.currentRow() < 0) return d;
    d.headerId = currentHeaderId();
    d.no = currentNo();
    // Keeps only the first ten characters of the date field.
    d.date = qShdj.text(L(m_kind->date)).left(10);
    d.ckSn = qShdj.text(L(m_kind->warehouse));
    // The partner is filled only for kinds with a partner field.
    if (*m_kind->partner) d.partner = qShdj.text(L(m_kind->partner));
    return d;
}

void DocPendingTab::search()
{
    docs::DocFilter f;
    // Both texts pass through sqlSafe, and ownWarehouses holds only when its hook exists and
    // returns true. Several kinds use the mixed query. showLines then loads the lines of the new
    // current row, and focus moves only when the tab is visible.
    if (tGhsName) f.partner = sqlSafe(tGhsName->text().trimmed());
    f.key = sqlSafe(tchkKey->text().trimmed());
    f.descending = comSort->currentIndex() == 1;
    f.ownWarehouses = m_hooks.ownWarehouses && m_hooks.ownWarehouses();
    f.hidePos = m_hidesPos;
    Params ps;
    const QString sql = m_kinds.size() > 1 ? docs::mixedPendingSql(m_kinds, f, ps) : docs::pendingSql(*m_kind, f, ps);
    qShdj.open(sql, ps);
    showLines();
    if (isVisible()) cxGrid2View->setFocus();
}

void DocPendingTab::showLines()
{
    // Lines close first, so they never show a previous header's rows. With no row, the partner
    // label clears and every line button is disabled.
    qShsp.close();
    if (qShdj.isEmpty() || qShdj.currentRow() < 0) {
        ghsname->clear();
        btnAdd->setEnabled(false);
        for (QPushButton *b : m_extraAdd) b->setEnabled(false);
        btnTab2Modi->setEnabled(false);
        btnDele->setEnabled(false);
        return;
    }
    btnAdd->setEnabled(bool(m_hooks.addLines) && may(m_kind->addLineRight));
    for (QPushButton *b : m_extraAdd) b->setEnabled(may(m_kind->addLineRight));
    btnTab2Modi->setEnabled(bool(m_hooks.modifyLine));
    // Deleting a line follows the document delete right already applied to btn_Dele.
    btnDele->setEnabled(btn_Dele->isEnabled());
    const PartnerTable p = partnerTable(*m_kind);
    ghsname->setText(p.isEmpty() ? QString() : qShdj.text(p.name));
    // The lines query is built from the row's kind and the tab's kind and bound to the current
    // number.
    qShsp.open(docs::allLinesSqlAs(rowKind(), *m_kind), {currentNo()});
}

void DocPendingTab::updateTotals()
{
    const qint64 id = currentHeaderId();
    // Nothing is totalled without a header row. keepPaid below counts only when its hook exists
    // and returns true.
    if (qShdj.isEmpty() || id == 0) return;
    // Keyed by the header: another pending header may share its number.
    if (m_hooks.updateTotals)
        m_hooks.updateTotals(id);
    else
        docs::updatePendingTotals(rowKind(), id, m_hooks.keepPaid && m_hooks.keepPaid());
    // The header list is reread and the same header is found again by id.
    qShdj.refresh();
    qShdj.locateId(id);
}

void DocPendingTab::checkAll()
{
    if (qShdj.isEmpty() || !kindAudits(*m_kind) || !mayAudit()) return;
    if (!Msg::yesNo(QStringLiteral("您的操作将审核当前列表中所有未审核的单据，确认吗？\r\n\r\n（如需审核某个单据，请按右键！）"))) return;
    // Numbers, dates and ids of every listed row are collected first. Each row then passes
    // verifyDjDate, and any answer other than "ok" is shown and skips that row. Refusals are
    // joined into one message when joinAuditRefusals is set, and that message is shown after the
    // list is reread.
    QStringList numbers, dates;
    QVector<qint64> ids;
    for (int r = 0; r < qShdj.recordCount(); ++r) {
        numbers << qShdj.textAt(r, L(m_kind->number));
        dates << qShdj.textAt(r, L(m_kind->date));
        ids << qShdj.textAt(r, QStringLiteral("id")).toLongLong();
    }
    QString joined;
    for (int i = 0; i < numbers.size(); ++i) {
        const QString veto = verifyDjDate(numbers[i], dates[i].left(10));
        if (veto != QLatin1String("ok")) {
            Msg::info(veto);
            continue;
        }
        // A fresh prompter is used for each document's audit questions.
        Msg::BoxPrompter ask;
        const QString r = auditDoc(ids[i], numbers[i], ask).refusal;
        if (r.isEmpty()) continue;
        if (m_hooks.joinAuditRefusals)
            joined += r;
        else
            Msg::info(r);
    }
    search();
    if (!joined.isEmpty()) Msg::info(joined);
}

void DocPendingTab::checkSelected()
{
    // Rechecks the menu action's state, the kind and the right; m_auditOne holds the confirm
    // question.
    if (qShdj.isEmpty() || qShdj.currentRow() < 0 || !btnRChk->isEnabled() || !kindAudits(*m_kind) || !mayAudit()) return;
    if (!Msg::yesNo(m_auditOne)) return;
    Msg::BoxPrompter ask;
    const AuditOutcome a = auditDoc(currentHeaderId(), currentNo(), ask);
    if (a.refused()) Msg::info(a.refusal);
    // The list is reread even after a refusal.
    search();
}

void DocPendingTab::deleteSelected()
{
    if (qShdj.isEmpty() || qShdj.currentRow() < 0 || !btn_Dele->isEnabled()) return;
    QString refusal;
    // A refusal shows only when deletion was tried; the list is reread either way, even after No.
    if (Msg::yesNo(QStringLiteral("您确定要删除“待审核”单据吗！"))) {
        const qint64 id = currentHeaderId();
        refusal = m_hooks.deletePending ? m_hooks.deletePending(id) : docs::deletePending(rowKind(), id);
    }
    if (!refusal.isEmpty()) Msg::info(refusal);
    search();
}

void DocPendingTab::addLines()
{
    // Does nothing without an addLines hook.
    if (m_hooks.addLines) addLinesBy(m_hooks.addLines);
}

void DocPendingTab::addLinesBy(const std::function<bool(const PendingDoc &)> &add)
{
    if (qShdj.isEmpty() || qShdj.currentRow() < 0) return;
    const PendingDoc d = current();
    // Success rereads lines and totals. A failure with a pending refusal rereads the whole list,
    // while a failure without one changes nothing.
    if (add(d)) {
        qShsp.refresh();
        updateTotals();
        showLines();
    } else if (!docs::pendingRefusal(rowKind(), d.no).isEmpty()) {
        search(); // audited or deleted meanwhile
    }
}

void DocPendingTab::modifyLine()
{
    if (qShsp.isEmpty() || qShsp.currentRow() < 0 || !m_hooks.modifyLine) return;
    const PendingDoc d = current();
    const qint64 lineId = qShsp.text(QStringLiteral("id")).toLongLong();
    // The hook gets the document, the line id and g_sn. A failure without a pending refusal still
    // rereads the lines and totals, as success does.
    if (!m_hooks.modifyLine(d, lineId, qShsp.text(QStringLiteral("g_sn"))) && !docs::pendingRefusal(rowKind(), d.no).isEmpty()) {
        search(); // audited or deleted meanwhile
        return;
    }
    qShsp.refresh();
    qShsp.locateId(lineId);
    updateTotals();
}

void DocPendingTab::deleteLine()
{
    if (qShsp.isEmpty() || qShsp.currentRow() < 0) return;
    if (!Msg::yesNo(QStringLiteral("您确定要删除当前选中的商品吗！"))) return;
    // The delete is keyed by header and line ids, and keepPaid counts as in updateTotals.
    const qint64 id = currentHeaderId(), lineId = qShsp.text(QStringLiteral("id")).toLongLong();
    const QString refusal = m_hooks.deleteLine
                                ? m_hooks.deleteLine(id, lineId)
                                : docs::deletePendingLine(rowKind(), id, lineId, m_hooks.keepPaid && m_hooks.keepPaid());
    if (!refusal.isEmpty()) {
        Msg::info(refusal);
        search();
        return;
    }
    // On success the header is reread and relocated, then showLines reloads its lines.
    qShdj.refresh();
    qShdj.locateId(id);
    showLines();
}

void DocPendingTab::preview()
{
    if (qShdj.isEmpty() || qShdj.currentRow() < 0) return;
    if (m_hooks.preview)
        m_hooks.preview(currentNo());
    else
        previewStoredDocument(currentNo(), window());
    // Closed after either kind of preview.
    dataModule()->Q_GoodsPrin.close();
}

void DocPendingTab::printList()
{
    if (qShdj.isEmpty() || !m_kind->listTemplate) return;
    // A listTemplate of "abc" loads "abcdsh.fr3" and names the report dataset "abcdsh", filled
    // from the rows the header grid holds.
    const QString base = QString::fromLatin1(m_kind->listTemplate) + QStringLiteral("dsh");
    Report rep;
    try {
        rep.load(base + QStringLiteral(".fr3"));
    } catch (const ReportError &e) {
        Msg::info(e.message());
        return;
    }
    setCompanyVars(rep);
    rep.setDataset(base, cxGrid2View->rows()->result());
    rep.preview(window());
}

void DocPendingTab::printContinuous()
{
    if (qShdj.isEmpty()) return;
    if (!Msg::yesNo(QStringLiteral("您的操作将打印当前查询中的所有单据，\r\n\r\n将直接打印不做预览，确认打印吗?"))) return;
    QStringList numbers;
    // Numbers are read through the tab kind's number field for every row, and the printStored hook
    // gets them all.
    for (int r = 0; r < qShdj.recordCount(); ++r) numbers << qShdj.textAt(r, L(m_kind->number));
    if (m_hooks.printStored) {
        m_hooks.printStored(numbers);
        return;
    }
    // Each kind of a mixed list with its own template, in list order per kind.
    for (const DocKind *k : m_kinds) {
        QStringList own;
        // With one kind every number belongs to it. With several, each number goes to the kind
        // docKindOf gives it, so a number of an unlisted kind is printed by none.
        for (const QString &no : numbers)
            if (m_kinds.size() == 1 || docKindOf(no) == k) own << no;
        printStoredDocuments(*k, own);
    }
}
