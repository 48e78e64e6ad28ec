/*
 * Builds a query dialog over a trading kind and its return kind, on top of a DocQueryTab. The
 * constructor adds a date-field combo, a sort combo, a kind-filter menu, extra buttons and popup
 * actions, then routes the tab's SQL through the pairq statements. Those statements are fed by
 * filter(), which merges the tab's own conditions with the window's PairQueryMemory. FormActivate
 * resets that memory as the spec allows, resets the tab, applies rights and finally searches. The
 * payment and header-edit buttons open registered forms, then re-search and relocate the document;
 * the whole return instead stores the number and accepts the dialog.
 */
#include "ui/doc_form/pair_query_form.h"
#include "base/text_safe.h"
#include "books/doc_kinds.h"
#include "books/login_state.h"
#include "books/rights.h"
#include "ui/data_grid.h"
#include "ui/doc_form/doc_tabs.h"
#include "ui/doc_form/query_tab.h"
#include "ui/form_registry.h"
#include "ui/msg_box.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

DocPairQueryForm::DocPairQueryForm(PairQuerySpec spec, QWidget *parent) : HvForm(parent), m_spec(std::move(spec))
{
    // Both kinds are looked up by the pair's codes and dereferenced unchecked, so the pair must
    // name kinds that docKind knows.
    const DocKind &fw = *docKind(QLatin1String(m_spec.pair->forward)), &bk = *docKind(QLatin1String(m_spec.pair->back));
    setObjectName(QLatin1String(m_spec.objectName));
    setWindowTitle(QString::fromUtf8(m_spec.title));
    resize(m_spec.width, m_spec.height);
    auto *lay = new QVBoxLayout(this);
    query = new DocQueryTab(fw, this);
    lay->addWidget(query);
    query->setDocumentsTitle(m_spec.documentsTitle);
    query->setListTemplates(m_spec.lists[0], m_spec.lists[1], m_spec.lists[2]);
    query->setExportMenus(m_spec.exportMenus[0], m_spec.exportMenus[1], m_spec.exportMenus[2], m_spec.exportMenus[3]);
    query->btn_Export3->setObjectName(QStringLiteral("btn_Export"));
    if (!m_spec.cancelViewRefusal.isEmpty()) query->setCancelViewRefusal(m_spec.cancelViewRefusal);
    query->setDetailFollowsForm(this);
    // Without a partner box, the partner label is found by exact text (the partner table's word
    // plus "："); filter() then leaves the partner empty and the key box carries the partner
    // search.
    if (!m_spec.partnerBox) {
        // One search box for partner, number and note.
        const QString word = partnerTable(fw).word + QStringLiteral("：");
        if (query->tGhsname3) query->tGhsname3->hide();
        if (query->partnerButton()) query->partnerButton()->hide();
        for (QLabel *l : query->findChildren<QLabel *>())
            if (l->text() == word) l->hide();
        query->tKey3->setObjectName(QStringLiteral("tchkKey"));
    }
    comRq = new QComboBox(this);
    comRq->setObjectName(QStringLiteral("comRq"));
    comRq->addItems({QStringLiteral("开单日期"), QStringLiteral("审核日期")});
    comSort = new QComboBox(this);
    comSort->setObjectName(QStringLiteral("comSort"));
    comSort->addItems({QStringLiteral("倒序"), QStringLiteral("顺序")});
    query->addFilterWidget(comRq);
    query->addFilterWidget(comSort);
    // Each change of either combo reruns the search; filter() reads their current indexes at
    // search time, so no value is cached here.
    connect(comRq, &QComboBox::currentIndexChanged, query, &DocQueryTab::search);
    connect(comSort, &QComboBox::currentIndexChanged, query, &DocQueryTab::search);

    btn_GuoLv = query->addFormButton("btn_GuoLv", QStringLiteral("数据过滤"));
    PopupMenu_Filter = new QMenu(btn_GuoLv);
    PopupMenu_Filter->setObjectName(QStringLiteral("PopupMenu_Filter"));
    // The menu entries map in order to filterCaptions: "" for all, the forward kind's flag, the
    // back kind's flag, then "qk"; the chosen type is stored in the shared memory, not in the tab.
    const QString types[] = {QString(), QLatin1String(fw.flag), QLatin1String(bk.flag), QStringLiteral("qk")};
    for (int i = 0; i < 4; ++i) {
        const QString type = types[i];
        // The type is captured by value per iteration, so each action keeps its own filter string.
        connect(PopupMenu_Filter->addAction(m_spec.filterCaptions[i]), &QAction::triggered, this, [this, type] { setType(type); });
    }
    btn_GuoLv->setMenu(PopupMenu_Filter);
    btn_ChaZhao = query->addFormButton("btn_ChaZhao", QStringLiteral("高级查询"));
    btn_Lxdy = query->addFormButton("btn_Lxdy", QStringLiteral("连续打印"));
    btn_Zdth = query->addFormButton("btn_Zdth", QStringLiteral("整单退货"));
    btn_Fukuan = query->addFormButton("btn_Fukuan", m_spec.payCaption);
    btn_Date = query->addFormButton("btn_Date", QStringLiteral("修改"));
    connect(btn_ChaZhao, &QPushButton::clicked, this, &DocPairQueryForm::btnChaZhaoClick);
    connect(btn_Lxdy, &QPushButton::clicked, this, &DocPairQueryForm::btnLxdyClick);
    connect(btn_Zdth, &QPushButton::clicked, this, &DocPairQueryForm::btnZdthClick);
    connect(btn_Fukuan, &QPushButton::clicked, this, &DocPairQueryForm::btnFukuanClick);
    connect(btn_Date, &QPushButton::clicked, this, &DocPairQueryForm::btnDateClick);
    connect(query, &DocQueryTab::exitRequested, this, &QDialog::reject);

    // The popup actions call the same slots as the buttons; those slots test the buttons' state,
    // so disabling a button also silences its popup twin.
    QMenu *popup = query->cxGrid1View->popupMenu();
    btnRZdth = popup->addAction(QStringLiteral("整单退货(&X)"));
    btnRZdth->setObjectName(QStringLiteral("btnRZdth"));
    connect(btnRZdth, &QAction::triggered, this, &DocPairQueryForm::btnZdthClick);
    btnRSk = popup->addAction(m_spec.payPopup);
    btnRSk->setObjectName(QStringLiteral("btnRSk"));
    connect(btnRSk, &QAction::triggered, this, &DocPairQueryForm::btnFukuanClick);
    // A document returned whole reads red in its type, an amount settled
    // later blue, an open amount red.
    const QString returned = headerColumn(fw, "th");
    // Example: gtype is red when the returned column reads "1"; hkje 0 stays plain, hkje 12.5
    // turns blue, and wfje 12.5 turns red.
    query->cxGrid1View->setCellStyler([returned](const Dataset &q, int row, const QString &field) {
        if (field == QLatin1String("gtype"))
            return q.textAt(row, returned) == QLatin1String("1") ? RowStyle::red() : RowStyle();
        if (field == QLatin1String("hkje") || field == QLatin1String("wfje")) {
            if (q.numAt(row, field) == 0) return RowStyle();
            return field == QLatin1String("hkje") ? RowStyle{QColor(Qt::blue), {}, false} : RowStyle::red();
        }
        return RowStyle();
    });

    DocTabHooks h;
    // Restricted to the operator's warehouses only when that parameter is "1" and the role is not
    // the admin role.
    h.ownWarehouses = [] { return csCgyh == QLatin1String("1") && roleSn != kAdminRole; };
    // The tab's DocFilter argument is ignored and rebuilt through filter(), so the combos and the
    // remembered advanced filter apply. Documents maps to documentsSql, Summary to summarySql, and
    // every other view to linesSql.
    h.querySql = [this](docs::QueryView v, const docs::DocFilter &, Params &ps) {
        const pairq::Filter f = filter();
        return v == docs::QueryView::Documents ? pairq::documentsSql(*m_spec.pair, f, ps)
               : v == docs::QueryView::Summary ? pairq::summarySql(*m_spec.pair, f, ps)
                                               : pairq::linesSql(*m_spec.pair, f, ps);
    };
    h.productLinesSql = [this](const QString &gSn, const docs::DocFilter &, Params &ps) {
        return pairq::productLinesSql(*m_spec.pair, gSn, filter(), ps);
    };
    // Each document prints with its own kind's template.
    h.printStored = [](const QStringList &numbers) {
        // Numbers whose kind docKindOf cannot resolve are skipped; each number is printed on its
        // own call.
        for (const QString &no : numbers)
            if (const DocKind *k = docKindOf(no)) printStoredDocuments(*k, {no});
    };
    query->setHooks(h);
}

DocPairQueryForm::~DocPairQueryForm() = default;

// Combo index 1 selects the audit date. Index 0 ("倒序") means descending. Partner and key pass
// through sqlSafe before reaching the statements; partner is filled only with a partner box.
pairq::Filter DocPairQueryForm::filter() const
{
    const docs::DocFilter d = query->filter();
    const PairQueryMemory &m = *m_spec.memory;
    pairq::Filter f;
    f.type = m.type;
    f.byCheckDate = comRq->currentIndex() == 1;
    f.descending = comSort->currentIndex() == 0;
    f.from = d.from;
    f.toExclusive = d.toExclusive;
    if (m_spec.partnerBox) f.partner = sqlSafe(d.partner);
    f.key = sqlSafe(d.key);
    f.ownWarehouses = d.ownWarehouses;
    f.ckSn = m.ckSn;
    f.operatorName = m.operatorName;
    f.classSn = m.classSn;
    return f;
}

void DocPairQueryForm::FormActivate()
{
    // The memory is cleared before query->reset so that the first search of this opening already
    // sees the defaults.
    PairQueryMemory &m = *m_spec.memory;
    m.showing = true;
    // A whole-return choice from an earlier opening must not survive into this one.
    m_whole.reset();
    if (!m_spec.keepType) m.type.clear();
    // The comma expression clears all three advanced fields together, only when the spec does not
    // keep them.
    if (!m_spec.keepAdvanced) m.ckSn.clear(), m.operatorName.clear(), m.classSn.clear();
    resetOwn();
    query->reset();
    query->applyRights();
    query->applyVisibility();
    const QString module = QLatin1String(m_spec.module);
    // With an empty rights list, all starts false, and any stays false. Example: rights {1,3} with
    // only right 1 held enables cancel-one but not cancel-all.
    bool any = false, all = !m_spec.cancelRights.isEmpty();
    for (int r : m_spec.cancelRights) {
        const bool has = hasRight(module, r);
        any = any || has;
        all = all && has;
    }
    query->btn_UnChk->setEnabled(any);
    query->btn_UnChkAll->setEnabled(all);
    btn_Zdth->setEnabled(hasRight(module, m_spec.wholeRight));
    btnRZdth->setEnabled(btn_Zdth->isEnabled());
    btn_Date->setEnabled(canModiDate && formRegistered(m_spec.modiForm));
    const bool pay = m_spec.payAllowed && m_spec.payAllowed();
    btn_Fukuan->setVisible(pay);
    btn_Fukuan->setEnabled(pay && formRegistered(m_spec.payForm));
    btnRSk->setVisible(pay);
    btnRSk->setEnabled(btn_Fukuan->isEnabled());
    // The settled-amount column shows only when payment is allowed and the kind shows prices.
    query->cxGrid1View->setColumnVisible(QStringLiteral("hkje"), pay && kindPricesShown(query->kind()));
    applyOwnRights();
    query->activate();
}

void DocPairQueryForm::FormClose() { m_spec.memory->showing = false; }

void DocPairQueryForm::setType(const QString &type)
{
    m_spec.memory->type = type;
    query->search();
}

void DocPairQueryForm::btnChaZhaoClick()
{
    // Ignored while the tab's own view is shown. The dialog's partner lands in the key box, and
    // the advanced fields go to memory before the search reads them.
    if (query->ownViewShown() || !m_spec.search) return;
    const auto s = m_spec.search(this);
    if (!s) return;
    query->tdate1->setDate(s->from);
    query->tdate2->setDate(s->to);
    query->tKey3->setText(s->partner);
    PairQueryMemory &m = *m_spec.memory;
    m.ckSn = s->ckSn;
    m.operatorName = s->operatorName;
    m.classSn = s->classSn;
    query->search();
}

void DocPairQueryForm::btnLxdyClick() { query->printListed(QStringLiteral("连续打印只能在“单据表”进行。")); }

void DocPairQueryForm::btnFukuanClick()
{
    // Also guards direct calls, since the popup action only mirrors the enabled state.
    if (!btn_Fukuan->isVisible() || !btn_Fukuan->isEnabled()) return;
    if (query->ownViewShown() || query->view() != docs::QueryView::Documents) {
        Msg::info(m_spec.payWrongView);
        return;
    }
    Dataset &q = query->qGhsDJ;
    if (q.isEmpty() || q.currentRow() < 0) return;
    const QString no = q.text(QStringLiteral("djh"));
    // Only documents of this pair may be paid; any other number returns without a message.
    if (!no.startsWith(QLatin1String(m_spec.pair->forward)) && !no.startsWith(QLatin1String(m_spec.pair->back))) return;
    const QString refusal = m_spec.payRefusal ? m_spec.payRefusal(no, q.num(QStringLiteral("yfje")), q.num(QStringLiteral("sfje")),
                                                                  q.num(QStringLiteral("yhje")), q.num(QStringLiteral("hkje")))
                                              : QString();
    if (!refusal.isEmpty()) {
        Msg::info(refusal);
        return;
    }
    // A valid result means the pay form completed; the search reloads the dataset, so the row is
    // found again by number.
    if (openForm(m_spec.payForm, this, no).isValid()) {
        query->search();
        q.locate(QStringLiteral("djh"), no);
    }
}

void DocPairQueryForm::btnDateClick()
{
    if (!btn_Date->isEnabled() || query->ownViewShown() || query->view() != docs::QueryView::Documents) return;
    Dataset &q = query->qGhsDJ;
    if (q.isEmpty() || q.currentRow() < 0) return;
    // The header editor returns the number to relocate; an invalid result leaves the list
    // untouched.
    const QVariant no = openForm(m_spec.modiForm, this, q.text(QStringLiteral("djh")));
    if (no.isValid()) {
        query->search();
        q.locate(QStringLiteral("djh"), no.toString());
    }
}

void DocPairQueryForm::btnZdthClick()
{
    if (!btn_Zdth->isEnabled()) return;
    if (query->ownViewShown()) {
        Msg::info(QStringLiteral("整单退货不能在统计图界面完成！"));
        return;
    }
    QString no;
    // The documents view takes djh from the header dataset. Lines views take gl_djh from the line
    // dataset only when the spec allows it.
    if (query->view() == docs::QueryView::Documents) {
        Dataset &q = query->qGhsDJ;
        if (q.isEmpty() || q.currentRow() < 0) return;
        no = q.text(QStringLiteral("djh"));
    } else if (m_spec.wholeFromLines) {
        Dataset &q = query->qGoodsList;
        if (q.isEmpty() || q.currentRow() < 0) return;
        no = q.text(QStringLiteral("gl_djh"));
    } else {
        Msg::info(QStringLiteral("整单退货只能在单据表进行！"));
        return;
    }
    const QString refusal = m_spec.wholeRefusal ? m_spec.wholeRefusal(no) : QString();
    if (!refusal.isEmpty()) {
        Msg::info(refusal);
        return;
    }
    // A missing source ends the action silently, as the spec requires.
    if (m_spec.wholeFound && !m_spec.wholeFound(no)) return;
    // The number is stored before accept so the opener can read it through wholeReturn() after the
    // dialog closes.
    m_whole = no;
    accept();
}
