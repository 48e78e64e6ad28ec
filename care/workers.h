#pragma once
// Maintenance workers (jxc_azg): the search, the checks and writes behind the
// worker list and its dialog, usable without a window. Records of care and
// service name a worker by az_name, so a rename rewrites them too.
#include <QString>

class Dataset;

inline const QString kAzgNameRequired = QStringLiteral("维护员姓名必须填写！");
inline const QString kAzgNameTaken = QStringLiteral("维护员姓名不能重复！");
inline const QString kAzgBuiltIn = QStringLiteral("系统内置维护员，不能删除！");
inline const QString kAzgInUse = QStringLiteral("该维护员已发生过业务，不能删除！");
inline const QString kAzgGone = QStringLiteral("该维护员已被删除，不能修改！");
inline const QString kAzgDeleteQuestion = QStringLiteral("您确定要删除当前维护员吗！");
inline const QString kAzgBuiltInSn = QStringLiteral("100001");

struct WorkerFields {
    QString name, duty, tele, address; // as typed
};

// Opens the list on the workers whose code, name, short code, telephone or
// address begins with the trimmed key (an empty key lists every worker).
void searchWorkers(Dataset &q, const QString &key);
// Adds a worker with the next code; the name check and the insert run under
// one write lock. Returns the refusal, or "" when stored (the new row is then
// the dataset's current row).
QString addWorker(Dataset &q, const WorkerFields &f);
// Changes the worker with this id; a changed name is rewritten in the
// maintenance and service records in the same transaction. Returns the
// refusal, or "" when stored; a worker deleted meanwhile is refused and no
// record is touched.
// `seen` is the stamp the dialog read the worker with (readWorker; "" checks
// nothing): a worker another workstation changed meanwhile is refused with
// kRowChangedElsewhere, nothing written.
QString modifyWorker(Dataset &q, qlonglong id, const WorkerFields &f, const QString &seen = {});
// The worker `id` as stored now (name, duty, phone, address; empty when
// gone) for the dialog, returning its stamp.
QString readWorker(qlonglong id, WorkerFields *f);
// The refusal of deleting the worker, or "".
QString workerDeleteRefusal(const QString &sn, const QString &name);
// Deletes the dataset's current worker after the guards, tested again under
// the write lock so that no record names him meanwhile. Returns the refusal,
// or "" when deleted.
QString deleteWorker(Dataset &q);
// Previews the list as it is shown, through the template azg.fr3.
void printWorkers(Dataset &q);
