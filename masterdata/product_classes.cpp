/*
 * Edits the product class tree in jxc_goodsclass, where a class has a row id, a numeric gc_key,
 * its parent's key in gc_pid, and a code gc_sn that products in jxc_goods copy. Each public change
 * opens a transaction on db() and rereads the rows it needs with classById, so changes saved at
 * another workstation are seen. It commits only when no refusal text is returned. kSubtree's
 * recursive query yields a class key and every key below it, and renumber carries a new code
 * prefix into the classes and their products.
 */
#include "masterdata/product_classes.h"
#include "books/data_module.h"
#include "books/serials.h"

namespace {
// An empty result leaves id at -1, which callers treat as a missing class.
GoodsClass fromRow(const ResultSet &rs)
{
    GoodsClass c;
    if (rs.isEmpty()) return c;
    c.id = rs.value(0, QStringLiteral("id")).toLongLong();
    c.key = rs.text(0, QStringLiteral("gc_key")).toInt();
    c.pid = rs.text(0, QStringLiteral("gc_pid")).toInt();
    c.cid = rs.text(0, QStringLiteral("gc_cid")).toInt();
    c.sn = rs.text(0, QStringLiteral("gc_sn"));
    c.name = rs.text(0, QStringLiteral("gc_name"));
    return c;
}

// The query takes the starting key as its one parameter. Rows whose gc_pid equals their own gc_key
// are not followed, so such a row cannot make the recursion loop.
const QString kSubtree = QStringLiteral(
    "with recursive sub(k) as (select ? union all select c.gc_key from jxc_goodsclass c join sub on c.gc_pid=sub.k "
    "where c.gc_key<>c.gc_pid) ");

// Every code starting with the old one takes the new one in its place, in the
// classes and in their products.
void renumber(Connection &c, const QString &oldSn, const QString &newSn)
{
    if (oldSn == newSn) return;
    // Example: with old "1001" and new "1002", the class code "100105" becomes "100205"; the first
    // occurrence is the prefix, since the code starts with it.
    const ResultSet rs = c.select(QStringLiteral("select id,gc_sn from jxc_goodsclass where gc_sn like ? order by id"),
                                  {oldSn + QLatin1Char('%')});
    for (int r = 0; r < rs.rowCount(); ++r) {
        const QString before = rs.text(r, 1);
        QString after = before;
        after.replace(after.indexOf(oldSn), oldSn.size(), newSn);
        c.exec(QStringLiteral("update jxc_goodsclass set gc_sn=? where id=?"), {after, rs.value(r, 0)});
        // Products are matched by their class's old code one class at a time, so each product
        // follows exactly its own class.
        c.exec(QStringLiteral("update jxc_goods set gc_sn=? where gc_sn=?"), {after, before});
    }
}

// Gives the row a new key and repoints its children to that key. Callers shift rows in key order
// into a freed key, so no two rows ever share a key.
void shiftKey(Connection &c, qint64 id, int from, int to)
{
    c.exec(QStringLiteral("update jxc_goodsclass set gc_key=? where id=?"), {to, id});
    c.exec(QStringLiteral("update jxc_goodsclass set gc_pid=? where gc_pid=?"), {to, from});
}
} // namespace

GoodsClass classById(qint64 id) { return fromRow(openSelect(QStringLiteral("select * from jxc_goodsclass where id=?"), {id})); }

QString createClass(qint64 parentId, qint64 *newId)
{
    Connection &c = db();
    Transaction tx(c);
    const GoodsClass parent = classById(parentId);
    // A parent deleted at another workstation meanwhile would make the new
    // class a second root.
    if (parent.id < 0) return kClassChoose;
    // A parent whose code is 16 or more characters long gets no children.
    if (parent.sn.size() >= 16) return kClassTooDeep;
    // The new key is one above the current highest. Example: a maximum of 29 gives 30, which the
    // next line bumps to 31; 10 itself stays allowed.
    int key = c.scalar(QStringLiteral("select coalesce(max(gc_key),0) from jxc_goodsclass")).toInt() + 1;
    // Class numbers 20, 30, ... would give the product codes of 2, 3, ...
    if (key > 10 && key % 10 == 0) ++key;
    c.exec(QStringLiteral("insert into jxc_goodsclass (gc_name,gc_pid,gc_key) values (?,?,?)"), {kNewClassName, parent.key, key});
    const qint64 id = c.lastInsertId();
    setGcCodes(id);
    tx.commit();
    // newId may be null; it is filled only on success.
    if (newId) *newId = id;
    return {};
}

void renameClass(qint64 id, const QString &name) { renameGc(id, name); }

QString classDeleteRefusal(qint64 id)
{
    const GoodsClass g = classById(id);
    if (g.id < 0) return {};
    if (g.isRoot() || g.sn == QLatin1String("1000")) return kClassBuiltIn;
    // Any product whose class code starts with this code, that is, a product in the class or any
    // sub-class, blocks the delete.
    if (!queryScalar(QStringLiteral("select g_sn from jxc_goods where gc_sn like ? limit 1"), {g.sn + QLatin1Char('%')}).isEmpty())
        return kClassHasGoods;
    return {};
}

QString deleteClass(qint64 id)
{
    Connection &c = db();
    Transaction tx(c);
    // Checked again under the write lock: a product stored in the class at
    // another workstation meanwhile would lose its class, and a class deleted
    // there meanwhile has nothing left to delete.
    const GoodsClass g = classById(id);
    if (g.id < 0) return {};
    const QString refusal = classDeleteRefusal(id);
    if (!refusal.isEmpty()) return refusal;
    // The whole subtree is removed in one statement, by keys starting from this class's key;
    // products need no change because the check found none below.
    c.exec(kSubtree + QStringLiteral("delete from jxc_goodsclass where gc_key in (select k from sub)"), {g.key});
    tx.commit();
    return {};
}

QString moveClass(qint64 sourceId, qint64 targetId, MovePlace place)
{
    Connection &c = db();
    Transaction tx(c);
    const GoodsClass s = classById(sourceId), t = classById(targetId);
    // The root cannot move, though it may serve as a target parent.
    if (s.id < 0 || s.isRoot() || t.id < 0) return kClassChoose;
    if (t.sn == s.sn) return kMoveSame;
    // A target with an empty code accepts only Child.
    if (t.sn.isEmpty() && place != MovePlace::Child) return kMoveRootSibling;
    // A class cannot go below (or beside) one of its own sub-classes.
    if (!c.scalar(kSubtree + QStringLiteral("select 1 from sub where k=?"), {s.key, t.key}).isEmpty()) return kMoveIntoOwn;
    QString newSn;
    if (place == MovePlace::Child) {
        // Refused when any class in the source subtree would pass 15 characters once the target
        // code's length is added. Example: an 8-character target plus an 8-character subtree code
        // gives 16, which is refused; the first such class is named.
        const QString deep = c.scalar(QStringLiteral("select gc_name from jxc_goodsclass where len(gc_sn)+?>15 and gc_sn like ? limit 1"),
                                      {int(t.sn.size()), s.sn + QLatin1Char('%')});
        if (!deep.isEmpty()) return QStringLiteral("类别‘") + deep + QStringLiteral("’ 层数移动之后超过底层，不能移动到下级类别！");
        c.exec(QStringLiteral("update jxc_goodsclass set gc_pid=? where id=?"), {t.key, s.id});
        newSn = nextGcSn(QString::number(s.key));
    } else {
        if (s.pid != t.pid) c.exec(QStringLiteral("update jxc_goodsclass set gc_pid=? where id=?"), {t.pid, s.id});
        // -9999 parks the source key and marks its children. This frees s.key for the shift and
        // lets the children be repointed to the final key afterwards.
        c.exec(QStringLiteral("update jxc_goodsclass set gc_key=-9999 where id=?"), {s.id});
        c.exec(QStringLiteral("update jxc_goodsclass set gc_pid=-9999 where gc_pid=?"), {s.key});
        const bool after = place == MovePlace::After;
        const bool down = s.key < t.key; // rows between move down by one
        QString where;
        int newKey = 0;
        if (after) {
            where = down ? QStringLiteral("gc_key>? and gc_key<=? order by gc_key") : QStringLiteral("gc_key>? and gc_key<? order by gc_key desc");
            // Example, down with s.key 3 and t.key 6: for After, rows 4..6 move to 3..5 and the
            // source takes 6; for Before, rows 4..5 move to 3..4 and the source takes 5, just
            // above the target.
            newKey = down ? t.key : t.key + 1;
        } else {
            where = down ? QStringLiteral("gc_key>? and gc_key<? order by gc_key") : QStringLiteral("gc_key>=? and gc_key<? order by gc_key desc");
            newKey = down ? t.key - 1 : t.key;
        }
        // The lower key always comes first, to match the where clauses.
        const Params bounds = down ? Params{s.key, t.key} : Params{t.key, s.key};
        const ResultSet rows = c.select(QStringLiteral("select id,gc_key from jxc_goodsclass where ") + where, bounds);
        for (int r = 0; r < rows.rowCount(); ++r) {
            const int k = rows.text(r, 1).toInt();
            shiftKey(c, rows.value(r, 0).toLongLong(), k, down ? k - 1 : k + 1);
        }
        c.exec(QStringLiteral("update jxc_goodsclass set gc_key=? where id=?"), {newKey, s.id});
        c.exec(QStringLiteral("update jxc_goodsclass set gc_pid=? where gc_pid=-9999"), {newKey});
        // The target's parent is set to the source's parent as now stored, so the two stay
        // siblings after the key shift.
        if (s.pid == t.pid)
            c.exec(QStringLiteral("update jxc_goodsclass set gc_pid=(select gc_pid from jxc_goodsclass where id=?) where id=?"),
                   {s.id, t.id});
        newSn = nextGcSn(QString::number(newKey));
    }
    // Runs in both cases once keys and parents are final, and does nothing when the new code
    // equals the old one.
    renumber(c, s.sn, newSn);
    tx.commit();
    return {};
}
