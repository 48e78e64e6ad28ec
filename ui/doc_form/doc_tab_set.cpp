/*
 * Builds a form's pending and query tabs and keeps them in lists so that page changes, activation
 * and F2 reach the right tab. Each add method fills its host page, connects the tab's exit to the
 * form's reject and a query tab's hand-off to this object's handOff, and attaches the partner's
 * filter picker when a partner is given and the tab has a partner box. pageOf climbs a tab's
 * parents to the tab widget's page, and shown and search use it to find a page's tabs. setHooks
 * and activate reach only tabs already added.
 */
#include "ui/doc_form/doc_tab_set.h"
#include "ui/doc_form/partner_panel.h"
#include "ui/doc_form/pending_tab.h"
#include "ui/doc_form/query_tab.h"

#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

DocTabSet::DocTabSet(QDialog *form, QTabWidget *page) : QObject(form), m_form(form), m_page(page) {}

DocPendingTab *DocTabSet::addPending(const DocKind &kind, QWidget *host, DocPartner *partner, const DocKind *also)
{
    auto *t = new DocPendingTab(kind, host);
    (new QVBoxLayout(host))->addWidget(t);
    if (also) {
        t->listAlso(*also);
        // m_mixed marks this tab so setHooks hands it hooksOf(nullptr) rather than its own kind.
        m_mixed.append(t);
    }
    connect(t, &DocPendingTab::exitRequested, m_form, &QDialog::reject);
    if (partner && t->partnerBox()) partner->attachFilter(t->partnerBox(), t->partnerButton(), [t] { t->search(); });
    m_pending.append(t);
    return t;
}

DocQueryTab *DocTabSet::addQuery(const DocKind &kind, QWidget *host, DocPartner *partner, std::function<void()> onAllPartners)
{
    auto *t = new DocQueryTab(kind, host);
    (new QVBoxLayout(host))->addWidget(t);
    connect(t, &DocQueryTab::exitRequested, m_form, &QDialog::reject);
    connect(t, &DocQueryTab::handOff, this, &DocTabSet::handOff);
    if (partner && t->partnerBox())
        partner->attachFilter(t->partnerBox(), t->partnerButton(), [t] { t->search(); }, std::move(onAllPartners));
    m_queries.append(t);
    return t;
}

QList<DocQueryTab *> DocTabSet::addQueriesByKind(const QList<const DocKind *> &kinds, const QStringList &captions,
                                                 QWidget *host)
{
    auto *lay = new QVBoxLayout(host);
    auto *typeRow = new QHBoxLayout;
    typeRow->addWidget(new QLabel(QStringLiteral("单据类型："), host));
    m_chooser = new QComboBox(host);
    m_chooser->setObjectName(QStringLiteral("comType"));
    m_chooser->addItems(captions);
    typeRow->addWidget(m_chooser);
    typeRow->addStretch();
    lay->addLayout(typeRow);
    m_stack = new QStackedWidget(host);
    lay->addWidget(m_stack);
    for (const DocKind *k : kinds) {
        // These tabs are kept in m_chosen in the chooser's item order, so one index picks both the
        // stack page and its tab.
        auto *t = new DocQueryTab(*k);
        m_stack->addWidget(t);
        connect(t, &DocQueryTab::exitRequested, m_form, &QDialog::reject);
        connect(t, &DocQueryTab::handOff, this, &DocTabSet::handOff);
        m_queries.append(t);
        m_chosen.append(t);
    }
    connect(m_chooser, &QComboBox::currentIndexChanged, this, [this](int i) {
        // Skips -1 (no current item) and any caption beyond the count of kinds.
        if (i < 0 || i >= m_chosen.size()) return;
        m_stack->setCurrentIndex(i);
        m_chosen.at(i)->activate();
    });
    return m_chosen;
}

void DocTabSet::setHooks(const std::function<DocTabHooks(const DocKind *)> &hooksOf)
{
    for (DocPendingTab *t : m_pending) t->setHooks(hooksOf(m_mixed.contains(t) ? nullptr : &t->kind()));
    for (DocQueryTab *t : m_queries) t->setHooks(hooksOf(&t->kind()));
}

void DocTabSet::activate()
{
    for (DocPendingTab *t : m_pending) {
        t->applyRights();
        t->applyVisibility();
    }
    for (DocQueryTab *t : m_queries) {
        t->reset();
        t->applyRights();
        t->applyVisibility();
    }
}

int DocTabSet::pageOf(const QWidget *tab) const
{
    // A tab sits below the page widget rather than being it, so the walk climbs until the tab
    // widget knows an ancestor; -1 when none is a page.
    for (const QWidget *w = tab; w; w = w->parentWidget())
        if (const int i = m_page->indexOf(w); i >= 0) return i;
    return -1;
}

void DocTabSet::shown(int index)
{
    for (DocPendingTab *t : m_pending)
        if (pageOf(t) == index) t->activate();
    // The chooser's tabs share one page: showing it resets every one of them and shows the first
    // kind.
    if (!m_chosen.isEmpty() && pageOf(m_chosen.first()) == index) {
        {
            // The blocker keeps this change from running the chooser's handler, which would
            // activate the first tab before the resets below.
            const QSignalBlocker quiet(m_chooser);
            m_chooser->setCurrentIndex(0);
        }
        m_stack->setCurrentIndex(0);
        for (DocQueryTab *t : m_chosen) t->reset();
        m_chosen.first()->activate();
    }
    for (DocQueryTab *t : m_queries) {
        // Chooser tabs were handled above; activating them here would activate the hidden kinds
        // too.
        if (m_chosen.contains(t) || pageOf(t) != index) continue;
        if (m_resetOnShow) t->reset();
        t->activate();
    }
}

bool DocTabSet::searchPending(int index)
{
    for (DocPendingTab *t : m_pending)
        if (pageOf(t) == index) {
            t->search();
            return true;
        }
    return false;
}

bool DocTabSet::search(int index)
{
    // A pending tab wins when the page holds both kinds of tab.
    if (searchPending(index)) return true;
    for (DocQueryTab *t : m_queries)
        if (pageOf(t) == index && t->isVisibleTo(m_page)) {
            t->search();
            return true;
        }
    return false;
}
