#pragma once
// The kit's pending and query tabs of one form, wired the same way for
// every form: each fills its host page of the form's tab widget, its "退出"
// closes the form, the partner's filter picker serves it, a page shown
// activates its tab, F2 there searches it, and the form's activation sets
// rights, column visibility and the query periods. A form may hold one of
// each (DocForm), one per kind (split and bundle), a pending tab listing two
// kinds, or query tabs of several kinds on one page behind the kind chooser
// "单据类型：" (damage and overflow).
#include "ui/doc_form/doc_tabs.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <functional>

class DocPartner;
class DocPendingTab;
class DocQueryTab;
class QComboBox;
class QDialog;
class QStackedWidget;
class QTabWidget;
class QWidget;
struct DocKind;

class DocTabSet : public QObject {
    Q_OBJECT
public:
    DocTabSet(QDialog *form, QTabWidget *page);

    // A pending tab of `kind` on page `host`; `also` another kind listed in
    // it (DocPendingTab::listAlso).
    DocPendingTab *addPending(const DocKind &kind, QWidget *host, DocPartner *partner = nullptr,
                              const DocKind *also = nullptr);
    // A query tab of `kind` on page `host`; `onAllPartners` as the filter
    // picker's "查询全部…" while its filter is shown.
    DocQueryTab *addQuery(const DocKind &kind, QWidget *host, DocPartner *partner = nullptr,
                          std::function<void()> onAllPartners = {});
    // Query tabs of `kinds` on page `host`, one shown at a time by the
    // chooser comType (items `captions`); showing the page shows the first
    // kind's, every one of them reset.
    QList<DocQueryTab *> addQueriesByKind(const QList<const DocKind *> &kinds, const QStringList &captions, QWidget *host);
    QComboBox *kindChooser() const { return m_chooser; }
    // A query tab's period goes back to this month whenever its page is shown.
    void setQueriesResetOnShow(bool on) { m_resetOnShow = on; }

    // Each tab takes hooksOf(its kind); a pending tab listing two kinds
    // takes hooksOf(nullptr), its hooks finding the kind by the number.
    void setHooks(const std::function<DocTabHooks(const DocKind *kind)> &hooksOf);
    // At the form's activation: rights, column visibility, periods back to this month.
    void activate();
    // The page at `index` shown: its tab activated.
    void shown(int index);
    // F2 on the page at `index`: its tab searched; false when it holds none.
    bool search(int index);
    bool searchPending(int index);

    const QList<DocPendingTab *> &pendingTabs() const { return m_pending; }
    const QList<DocQueryTab *> &queryTabs() const { return m_queries; }

signals:
    // A query tab's hand-off (DocQueryTab::handOff).
    void handOff(const QString &key, const QString &no);

private:
    int pageOf(const QWidget *tab) const;
    QDialog *m_form;
    QTabWidget *m_page;
    QList<DocPendingTab *> m_pending;
    QList<const DocPendingTab *> m_mixed;
    QList<DocQueryTab *> m_queries;
    QList<DocQueryTab *> m_chosen; // behind the kind chooser
    QComboBox *m_chooser = nullptr;
    QStackedWidget *m_stack = nullptr;
    bool m_resetOnShow = false;
};
