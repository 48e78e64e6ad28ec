/*
 * Shows the jxc_goodsclass rows as a tree and runs the class commands on it. reload rebuilds every
 * item from the table in gc_key order, hangs each item under the item whose key equals its gc_pid,
 * and stores id, key and code in item roles. selected() reads the class again by that id, so
 * callers always get stored values rather than the item text. m_loading stops the change signals
 * from acting while items are built. Each command calls the class functions, shows any refusal
 * text, then reloads and reselects by key. queryClassSource wraps a read-only tree for a query
 * window's class panel.
 */
#include "masterdata/class_tree.h"
#include "books/data_module.h"
#include "ui/msg_box.h"

#include <QAction>
#include <QHash>
#include <QMenu>
#include <QMouseEvent>

namespace {
// Item data roles for the class id, its gc_key and its gc_sn, kept past Qt::UserRole so they do
// not clash with the display text.
enum { kId = Qt::UserRole, kKey, kSn };
}

ClassTree::ClassTree(Place place, QWidget *parent) : QTreeWidget(parent), m_place(place)
{
    setObjectName(QStringLiteral("classTree"));
    setHeaderHidden(true);
    m_menu = new QMenu(this);
    const bool list = place == Place::List;
    // The list and the dialogs use different mnemonic letters. A ReadOnly tree builds the menu
    // too, but never shows it, because only other places set the custom context menu policy.
    actCreate = m_menu->addAction(list ? QStringLiteral("创建类别(&W)") : QStringLiteral("创建类别(&X)"));
    actRename = m_menu->addAction(list ? QStringLiteral("重命名(&X)") : QStringLiteral("重命名(&Y)"));
    actDelete = m_menu->addAction(list ? QStringLiteral("删除类别(&Y)") : QStringLiteral("删除类别(&Z)"));
    if (list) {
        actMove = m_menu->addAction(QStringLiteral("类别移动(&Z)"));
        connect(actMove, &QAction::triggered, this, &ClassTree::moveRequested);
    }
    connect(actCreate, &QAction::triggered, this, &ClassTree::createClass);
    // Items are made editable only when rename is chosen, and only for the current item;
    // committing the edit fires itemChanged.
    connect(actRename, &QAction::triggered, this, [this] {
        if (QTreeWidgetItem *it = currentItem()) {
            it->setFlags(it->flags() | Qt::ItemIsEditable);
            editItem(it);
        }
    });
    connect(actDelete, &QAction::triggered, this, &ClassTree::deleteSelected);
    connect(m_menu, &QMenu::aboutToShow, this, &ClassTree::updateMenu);
    connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *now, QTreeWidgetItem *before) {
        styleSelection(now, before);
        // No classChosen while reload clears and rebuilds, since that moves the current item many
        // times.
        if (!m_loading && now) emit classChosen(selected());
    });
    connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *it, int) {
        if (m_loading) return;
        const qint64 id = it->data(0, kId).toLongLong();
        // styleSelection's font and colour changes also emit itemChanged, so a rename only runs
        // when the text differs from the stored name.
        if (it->text(0) != classById(id).name) renameSelected(it->text(0));
    });
    if (place != Place::ReadOnly) {
        setContextMenuPolicy(Qt::CustomContextMenu);
        connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
            if (QTreeWidgetItem *it = itemAt(pos)) setCurrentItem(it);
            m_menu->popup(viewport()->mapToGlobal(pos));
        });
    }
}

void ClassTree::updateMenu()
{
    const bool root = selected().isRoot();
    // On the root only create stays enabled; on any other class every action is enabled.
    for (QAction *a : m_menu->actions()) a->setEnabled(!root || a == actCreate);
}

void ClassTree::styleSelection(QTreeWidgetItem *now, QTreeWidgetItem *before)
{
    if (before) {
        QFont f = before->font(0);
        f.setBold(false);
        before->setFont(0, f);
        before->setForeground(0, palette().text());
    }
    if (now) {
        QFont f = now->font(0);
        f.setBold(true);
        now->setFont(0, f);
        now->setForeground(0, QColor(255, 0, 0));
    }
}

void ClassTree::reload(int selectKeyAfter)
{
    m_loading = true;
    clear();
    // Rows in key order, so a parent usually comes before its children.
    const ResultSet rs = openSelect(QStringLiteral("select id,gc_key,gc_pid,gc_sn,gc_name from jxc_goodsclass order by gc_key"));
    QHash<int, QTreeWidgetItem *> byKey;
    QList<std::pair<int, QTreeWidgetItem *>> orphans;
    for (int r = 0; r < rs.rowCount(); ++r) {
        const int key = rs.text(r, 1).toInt(), pid = rs.text(r, 2).toInt();
        auto *item = new QTreeWidgetItem;
        item->setText(0, rs.text(r, 4));
        item->setData(0, kId, rs.value(r, 0));
        item->setData(0, kKey, key);
        item->setData(0, kSn, rs.text(r, 3));
        byKey.insert(key, item);
        // A missing key gives nullptr. gc_pid 0 marks a top-level class, and a parent not yet seen
        // is kept for the second pass.
        if (QTreeWidgetItem *parent = byKey.value(pid)) parent->addChild(item);
        else if (pid == 0) addTopLevelItem(item);
        else orphans.append({pid, item}); // a parent with a higher key
    }
    // Second pass: the children whose parent came later are attached. A parent that never appears
    // puts the child at top level, so no row is lost.
    for (const auto &[pid, item] : orphans) {
        if (QTreeWidgetItem *parent = byKey.value(pid)) parent->addChild(item);
        else addTopLevelItem(item);
    }
    expandAll();
    // Cleared before selecting, so the selection below emits classChosen. For example, reload()
    // with -1 makes selectKey fail and selects the first top-level item.
    m_loading = false;
    if (!selectKey(selectKeyAfter) && topLevelItemCount() > 0) setCurrentItem(topLevelItem(0));
}

GoodsClass ClassTree::selected() const
{
    const QTreeWidgetItem *it = currentItem();
    return it ? classById(it->data(0, kId).toLongLong()) : GoodsClass{};
}

QTreeWidgetItem *ClassTree::itemOfKey(int key) const
{
    // QTreeWidgetItemIterator needs a non-const tree; the walk only reads.
    for (QTreeWidgetItemIterator it(const_cast<ClassTree *>(this)); *it; ++it)
        if ((*it)->data(0, kKey).toInt() == key) return *it;
    return nullptr;
}

bool ClassTree::selectKey(int key)
{
    // A negative key is "no request", and it returns false without searching.
    QTreeWidgetItem *it = key < 0 ? nullptr : itemOfKey(key);
    if (!it) return false;
    setCurrentItem(it);
    return true;
}

bool ClassTree::selectSn(const QString &sn)
{
    for (QTreeWidgetItemIterator it(this); *it; ++it)
        if ((*it)->data(0, kSn).toString() == sn) {
            setCurrentItem(*it);
            return true;
        }
    return false;
}

bool ClassTree::selectName(const QString &name)
{
    for (QTreeWidgetItemIterator it(this); *it; ++it)
        if ((*it)->text(0) == name) {
            setCurrentItem(*it);
            (*it)->setExpanded(true);
            return true;
        }
    return false;
}

void ClassTree::createClass()
{
    const GoodsClass parent = selected();
    // A negative id means no usable class is selected, and nothing is created.
    if (parent.id < 0) return;
    qint64 id = -1;
    // The global class function, not this method. It returns refusal text (empty on success) and
    // fills the new id.
    const QString refusal = ::createClass(parent.id, &id);
    if (!refusal.isEmpty()) {
        Msg::info(refusal);
        return;
    }
    // The new class is selected through its key after the tree is read again.
    reload(classById(id).key);
}

void ClassTree::renameSelected(const QString &name)
{
    const GoodsClass g = selected();
    // An empty name is not stored; reload brings back the old text in the item.
    if (g.id < 0 || name.trimmed().isEmpty()) {
        reload(g.key);
        return;
    }
    renameClass(g.id, name.trimmed());
    // The tree is rebuilt before renamed is emitted, so listeners see the new name.
    reload(g.key);
    emit renamed();
}

void ClassTree::deleteSelected()
{
    const GoodsClass g = selected();
    if (g.id < 0) return;
    const QString refusal = classDeleteRefusal(g.id);
    if (!refusal.isEmpty()) {
        Msg::info(refusal);
        return;
    }
    // deleteClass can still refuse after the question; that text is shown, and the tree is
    // reloaded either way.
    if (!Msg::yesNo(kClassDeleteQuestion)) return;
    const QString late = deleteClass(g.id);
    if (!late.isEmpty()) Msg::info(late);
    // Reselects by the deleted class's parent.
    reload(g.pid);
}

void ClassTree::searchClass(const QString &text)
{
    const QString t = text.trimmed();
    // Prefix match on the initials or the name, leaving out rows with gc_pid 0; the lowest key
    // wins. For example, text "ab" binds "ab%" twice.
    const QString name = t.isEmpty() ? QString()
                                     : queryScalar(QStringLiteral("select gc_name from jxc_goodsclass where (gc_jm like ? or "
                                                                  "gc_name like ?) and gc_pid<>0 order by gc_key limit 1"),
                                                   {t + QLatin1Char('%'), t + QLatin1Char('%')});
    // With no text, no match, or a name not found in the tree, the first top-level item is
    // selected and expanded.
    if (name.isEmpty() || !selectName(name)) {
        if (topLevelItemCount() > 0) {
            setCurrentItem(topLevelItem(0));
            topLevelItem(0)->setExpanded(true);
        }
    }
}

QueryClassSource queryClassSource(QWidget *parent)
{
    auto *t = new ClassTree(ClassTree::Place::ReadOnly, parent);
    t->reload();
    QueryClassSource s;
    s.tree = t;
    s.selected = [t] {
        const GoodsClass c = t->selected();
        // The root reports an empty code but keeps its name.
        return c.isRoot() ? QueryClass{QString(), c.name} : QueryClass{c.sn, c.name};
    };
    s.select = [t](const QString &sn) {
        // An empty or unknown code falls back to the first top-level item.
        if (sn.isEmpty() || !t->selectSn(sn)) t->setCurrentItem(t->topLevelItem(0));
    };
    s.onChosen = [t](std::function<void()> chosen) {
        // Each onChosen call adds one more connection; a double-click runs every callback given.
        QObject::connect(t, &QTreeWidget::itemDoubleClicked, t, [chosen] { chosen(); });
    };
    s.reload = [t] { t->reload(); };
    return s;
}
