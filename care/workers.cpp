/*
 * Keeps the worker table jxc_azg: search, add, read, change, delete and print. Names are trimmed
 * and made safe with sqlSafeName before they are compared or written, and the short code az_jm
 * comes from the pinyin initials of the name. Service records (jxc_fwjl) and maintenance records
 * (jxc_yhjl) refer to a worker by name, which is why a rename is carried into both tables and a
 * name still used there cannot be deleted. Every write checks and changes inside one transaction.
 */
#include "care/workers.h"
#include "base/pinyin.h"
#include "base/text_safe.h"
#include "books/data_module.h"
#include "books/row_stamp.h"
#include "books/serials.h"
#include "care/care_records.h"
#include "printing/print_vars.h"
#include "printing/report.h"
#include "ui/dataset.h"

namespace {
const QString kTable = QStringLiteral("jxc_azg");

struct Stored {
    QString name, jm, duty, tele, address;
};

// The values as they are stored: trimmed and made safe like every name.
Stored storedForm(const WorkerFields &f)
{
    const QString name = f.name.trimmed();
    return {sqlSafeName(name), sqlSafeName(pinyinInitialsAnsi(name)), sqlSafeName(f.duty.trimmed()),
            sqlSafeName(f.tele.trimmed()), sqlSafeName(f.address.trimmed())};
}

// Names are compared as they are stored, so "甲,乙" typed twice is one name.
bool nameTaken(Connection &c, const QString &storedName, qlonglong exceptId)
{
    // exceptId lets a worker keep its own name when changed. addWorker passes -1, so every row
    // counts.
    return !c.scalar(QStringLiteral("select id from jxc_azg where az_name=? and id<>? limit 1"), {storedName, exceptId})
                .isEmpty();
}
} // namespace

void searchWorkers(Dataset &q, const QString &key)
{
    // The trimmed key is matched as a prefix, with its LIKE wildcards escaped. An empty key
    // becomes "%" and lists every worker.
    const QString pattern = likeEscaped(key.trimmed()) + QLatin1Char('%');
    q.setTable(kTable);
    q.open(QStringLiteral("select * from jxc_azg where az_sn like ? escape '\\' or az_name like ? escape '\\' or "
                          "az_jm like ? escape '\\' or az_tele like ? escape '\\' or az_address like ? escape '\\'"),
           {pattern, pattern, pattern, pattern, pattern});
}

QString addWorker(Dataset &q, const WorkerFields &f)
{
    // A name that is empty after trimming is refused before any database work starts.
    if (f.name.trimmed().isEmpty()) return kAzgNameRequired;
    const Stored s = storedForm(f);
    Connection &c = q.connection();
    Transaction tx(c); // the write lock: no other workstation adds the name meanwhile
    if (nameTaken(c, s.name, -1)) return kAzgNameTaken;
    // The new code comes from insertWithSerialOn and is used to find the new row's id. The dataset
    // is given that id only after the commit.
    const QString sn = insertWithSerialOn(c, kTable, QStringLiteral("az_sn"),
                                          {QStringLiteral("az_name"), QStringLiteral("az_jm"), QStringLiteral("az_duty"),
                                           QStringLiteral("az_tele"), QStringLiteral("az_address")},
                                          {s.name, s.jm, s.duty, s.tele, s.address});
    const qlonglong id = c.scalar(QStringLiteral("select id from jxc_azg where az_sn=?"), {sn}).toLongLong();
    tx.commit();
    q.appendStored(id);
    return {};
}

namespace {
// az_jm is left out of the watched columns because it is always derived from the name.
const EditedRow kEdited{kTable,
                        {QStringLiteral("az_name"), QStringLiteral("az_duty"), QStringLiteral("az_tele"),
                         QStringLiteral("az_address")},
                        QStringLiteral("id")};
} // namespace

QString readWorker(qlonglong id, WorkerFields *f)
{
    ResultSet row;
    const QString stamp = kEdited.read(id, &row);
    *f = row.isEmpty() ? WorkerFields{} : WorkerFields{row.text(0, 0), row.text(0, 1), row.text(0, 2), row.text(0, 3)};
    return stamp;
}

QString modifyWorker(Dataset &q, qlonglong id, const WorkerFields &f, const QString &seen)
{
    if (f.name.trimmed().isEmpty()) return kAzgNameRequired;
    const Stored s = storedForm(f);
    Connection &c = q.connection();
    {
        Transaction tx(c);
        // The checks run in this order: a duplicate name, a vanished row, then a change made
        // elsewhere since the stamp in seen was read. Each refusal returns before anything is
        // written.
        if (nameTaken(c, s.name, id)) return kAzgNameTaken;
        const ResultSet old = c.select(QStringLiteral("select az_name from jxc_azg where id=?"), {id});
        if (old.isEmpty()) return kAzgGone;
        const QString changed = kEdited.changedRefusal(seen, id);
        if (!changed.isEmpty()) return changed;
        const QString oldName = old.text(0, 0);
        c.exec(QStringLiteral("update jxc_azg set az_name=?,az_jm=?,az_duty=?,az_tele=?,az_address=? where id=?"),
               {s.name, s.jm, s.duty, s.tele, s.address, id});
        // Records keep the worker's name rather than its code, so a rename is copied into both
        // record tables. Without it, old records would lose their worker, and the delete check
        // below would no longer find them.
        if (oldName != s.name) {
            c.exec(QStringLiteral("update jxc_fwjl set az_name=? where az_name=?"), {s.name, oldName});
            c.exec(QStringLiteral("update jxc_yhjl set az_name=? where az_name=?"), {s.name, oldName});
        }
        tx.commit();
    }
    // The dataset is reread after the commit and returned to the changed row.
    q.refresh();
    q.locateId(id);
    return {};
}

QString workerDeleteRefusal(const QString &sn, const QString &name)
{
    // The built-in worker is refused by its code. Any other worker is refused while its name
    // appears in either record table.
    if (sn == kAzgBuiltInSn) return kAzgBuiltIn;
    if (!queryScalar(QStringLiteral("select az_name from jxc_yhjl where az_name=? union select az_name from jxc_fwjl where az_name=?"),
                     {name, name})
             .isEmpty())
        return kAzgInUse;
    return {};
}

QString deleteWorker(Dataset &q)
{
    Connection &c = q.connection();
    Transaction tx(c);
    // The checks read the dataset's current row inside the transaction, so that row is the one
    // deleted.
    const QString refusal = workerDeleteRefusal(q.text(QStringLiteral("az_sn")), q.text(QStringLiteral("az_name")));
    if (!refusal.isEmpty()) return refusal;
    q.deleteCurrent();
    tx.commit();
    return {};
}

void printWorkers(Dataset &q)
{
    Report rep;
    rep.load(QStringLiteral("azg.fr3"));
    // The report is given the dataset's filtered rows, so the printout lists the workers currently
    // shown.
    rep.setDataset(QStringLiteral("frxDBDataset1"), q.filteredResult());
    setCompanyVars(rep);
    rep.preview();
}
